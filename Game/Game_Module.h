// The compiled game module: its code table, variable and function slots, and the game data file
// embedded in the executable.
#pragma once

#include <vector>

#include "Files/Code/Code_Link.h"

namespace game {
// The code table the runner gets, every code at its index: the module's codes from 0, the rooms'
// setup codes at 1945 to 3157, and unused entries (no name, no function) between them for the
// codes not written yet.
const std::vector<CodeEntry>& CodeTable_AtIndices();
}  // namespace game

void Game_FillCodeLinkRecord(CodeLinkRecord* record);
// The same module with another data file (or none): the game's tests load rooms of their own.
void Game_FillCodeLinkRecordWithData(CodeLinkRecord* record, const uint8_t* data, uint32_t size);
