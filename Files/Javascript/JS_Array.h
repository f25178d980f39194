// Array objects: a dense element store in value slot 1 whose slot count is the length, index
// names redirected to it, and "length" as an accessor.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class TZObjectBase;

// The longest element store an Array may have: longer ones would ask for more memory than a game
// has, so the constructor refuses them with a RangeError and writes beyond it are dropped.
constexpr int64_t kJSArrayMostElements = int64_t(1) << 24;

void JS_InitArray();
// A new Array of length absent elements; false (and no array) when length is beyond the limit.
bool NewArrayObject(ScriptValue* result, int32_t length);
bool JS_ArrayStore_Set(TZObjectBase* store, int32_t index, const ScriptValue* value);
bool JS_Array_SetElement(ScriptValue* arrayValue, const ScriptValue* key, const ScriptValue* value);
void JS_Array_PutByName(TZObjectBase* object, const ScriptValue* value, const char* name);
int JS_Array_DefineOwnProperty(TZObjectBase* object, const char* name, ScriptValue* value, bool throwOnRefusal);
void JS_Array_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name);
void JS_Array_SetLength(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Array_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Array_IsArray(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_NewArray(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// The length of an Array (its store's slot count), 0 for anything else.
int32_t JS_ArrayLength(TZObjectBase* array);
// Sets the length of an Array's store (releasing what falls off, undefined for new slots).
void JS_ArraySetLength(TZObjectBase* array, uint32_t length);
