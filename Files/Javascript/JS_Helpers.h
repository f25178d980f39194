// Helper built-ins through which compiled code reaches the script object runtime (the current
// objects, accessor pairs, typeof, the conformance tests' error reports) and the value-typing
// tests shared by the runtime and the value operators.
#pragma once

#include "Files/Code/Code_Value.h"

void F_JS_This(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_Other(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_Null(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_GlobalScope(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_NewProperty(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_TypeOf(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// "$ERROR", "ERROR" and "testFailed": argument 0 is the script error's whole text.
void F_JS_Error(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

bool JS_StrictEquals(const ScriptValue* a, const ScriptValue* b);
bool JS_IsPrimitive(const ScriptValue* value);
bool JS_IsNonFinite(const ScriptValue* value);
