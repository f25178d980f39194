// Saved games: the load that game_load queues, restored between frames. Saved games are not
// offered yet: the null implementation (Run_SavedGameNull.cpp) never has a load queued.
#pragma once

// Restores a saved game queued by game_load; false when nothing was queued.
bool Game_ProcessQueuedLoad();
