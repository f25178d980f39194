// Whether the game has code to run (compiled code bound to its table, or bytecode from a CODE
// chunk), and the check of a code index that a data record names.
#pragma once

#include <cstdint>

// Compiled code is bound, or the data held a non-empty code chunk.
bool Code_GameHasCode();
// The number of code indices a record may name: the compiled table's entries, or the code
// chunk's entries for bytecode; 0 when the game has no code.
int32_t Code_IndexCount();
// True for an index inside that range; -1 ("no code") passes too when allowNone is set.
bool Code_IndexIsValid(int32_t index, bool allowNone);
