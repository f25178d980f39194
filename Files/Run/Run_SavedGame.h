// Saved games: the whole running game (run globals, global variables, cameras, every stored room
// with its tiles, layers and instances, and the input state) written into a buffer or a file of
// the save area, and restored from one. A restore is queued and done at the start of the next
// frame step; the whole buffer is read and checked before any running state changes.
#pragma once

#include <cstdint>

class IBuffer;

// game_save_buffer: false when the id names no buffer.
bool Game_SaveToBuffer(int32_t bufferId);
// game_save: the file of that name in the save area; false when the name is refused (it would
// leave the save area) or the file cannot be written.
bool Game_Save(const char* name);
// game_load: queues the file (save area first, then the program's folder).
bool Game_Load(const char* name);
// game_load_buffer: queues a buffer.
bool Game_LoadFromBuffer(int32_t bufferId);
// Restores a queued saved game; false when nothing was queued or the saved game was refused.
bool Game_ProcessQueuedLoad();
// Back to an empty queue (tests, game end).
void Game_ResetSavedGames();

// The sections by themselves, for the buffer forms: every section is written at the buffer's
// position; Game_CheckSaved reads a whole saved game without changing anything and says whether
// Game_RestoreSaved would read it through.
void Game_WriteSaved(IBuffer* buffer);
bool Game_CheckSaved(IBuffer* buffer);
bool Game_RestoreSaved(IBuffer* buffer);
