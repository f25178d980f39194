// Text helpers of the string built-ins that other areas use too.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The last character of text equal to a or to b, searching back from the terminator (which is
// compared too, so a or b equal to 0 finds the end); null when there is none.
const char* Utf8_FindLastOfEither(const char* text, uint32_t a, uint32_t b);

// A new memory-manager block holding the value's text exactly as string() makes it; the caller
// frees it with Mem_Free.
char* Value_ToTextBlock(ScriptValue* value);
