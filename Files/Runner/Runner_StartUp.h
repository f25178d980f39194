// What happens between the process entry and the first frame, and after the last frame: the
// engine's initialisation, the logged start-up steps, the preparation of the loaded game, and
// the shutdown, freeing and relaunch that close each launch cycle.
#pragma once

#include <string>

bool Runner_InitSubsystems();
void Runner_StartUp();
// The last start-up stopped before the game could run: no graphics, or a game that would not
// load or prepare. The process then ends with exit code 1.
bool Runner_StartUpFailed();
bool PrepareGame();
// PrepareGame up to the start of the run: the chunk walk and every preparation step.
bool Runner_LoadAndPrepare();
// Registers every built-in function, group by group ("HighScore.." ... "Fini").
void InitQVLFunctions();

void Runner_ShutDown();
void Runner_FreeAll();
// Decides whether another game runs in this process: a pending relaunch request, else the game
// named with "-exit" (that this game returns to).
void Runner_Relaunch();

// tzg_player_run: the data file of the next game, its save folder, and the game to return to.
void Runner_RequestRelaunch(const std::string& dataFile, const std::string& saveFolder, const std::string& exitGame);
bool Runner_RelaunchPending();

// Back to the start: no relaunch requested, not in release mode.
void Runner_ResetStartUp();
