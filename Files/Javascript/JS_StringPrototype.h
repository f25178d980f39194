// String.prototype and the String constructor: the methods on UTF-16 positions and split.
#pragma once

#include "Files/Code/Code_Value.h"

void JS_InitString();
void JS_String_Split(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
