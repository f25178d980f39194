// The start-up of the built-in variables: the table is emptied and every variable registered in
// its fixed order (the instance variables first, so they take the lowest indices, then the
// game-level ones), which gives compiled code its indices.
#pragma once

#include <cstdint>

void Variable_BuiltIn_Init();
// The index of the first game-level variable (the number of instance variables, 86): the global
// variable built-ins treat only the variables from there on as global.
int32_t Variable_FirstGameBuiltin();
