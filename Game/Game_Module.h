// The compiled game module: its code table, variable and function slots, and the game data file
// embedded in the executable.
#pragma once

#include "Files/Code/Code_Link.h"

void Game_FillCodeLinkRecord(CodeLinkRecord* record);
// The same module with another data file (or none): the game's tests load rooms of their own.
void Game_FillCodeLinkRecordWithData(CodeLinkRecord* record, const uint8_t* data, uint32_t size);
