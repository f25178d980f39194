// The compiled game module: its code table, variable and function slots, and the game data file
// embedded in the executable.
#pragma once

#include "Files/Code/Code_Link.h"

void Game_FillCodeLinkRecord(CodeLinkRecord* record);
