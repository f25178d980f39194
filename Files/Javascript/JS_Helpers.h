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

void F_JS_NewQVLArray(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_Delete(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ToObject: 0 when out holds an object, 1 when there is none (undefined, null, engine-only kinds).
int F_JS_ToObject(ScriptValue* out, const ScriptValue* value);
// ToObject of argument 0 with the built-in signature (the Object constructor called as a function).
int JS_ToObjectBuiltin(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// ToObject that passes objects through and wraps nothing.
int JS_ToObjectNoWrap(ScriptValue* out, const ScriptValue* value);

// The constructors that wrap a primitive value in an object.
void JS_Boolean_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Number_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_String_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

bool JS_StrictEquals(const ScriptValue* a, const ScriptValue* b);
bool JS_IsPrimitive(const ScriptValue* value);
bool JS_IsNonFinite(const ScriptValue* value);
