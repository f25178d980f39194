// A built-in's numeric result.
#pragma once

#include "Files/Code/Code_Value.h"

// Whatever the result held is released first, so a result that held a string or an array
// does not leak.
inline void Value_SetReal(ScriptValue* v, double d) {
    Value_Free(v);
    Value_MakeReal(v, d);
}
