// The script object runtime's property operations: own-property answers, lookup along the
// prototype chain, [[Get]], [[CanPut]], element access, [[DefineOwnProperty]] with its descriptors,
// [[Delete]], and the calls that run accessors. A property lives in the object's value slot when
// the shared name-to-slot map knows its name, else in the member table; its attributes live in the
// flags word of the stored value.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class TZObjectBase;

constexpr int32_t kObjectKindPlain = 0;
constexpr int32_t kObjectKindInstance = 1;
constexpr int32_t kObjectKindAccessorPair = 2;

// [[DefineOwnProperty]] results.
constexpr int kDefineRefused = 0;
constexpr int kDefineDone = 1;
constexpr int kDefineRefusedThrow = 2;

using JSGetOwnPropertyFn = void (*)(TZObjectBase* object, ScriptValue* out, const char* name);
using JSDefineOwnPropertyFn = int (*)(TZObjectBase* object, const char* name, ScriptValue* descriptor,
                                      bool throwOnRefusal);
using JSDeleteFn = void (*)(TZObjectBase* object, ScriptValue* out, const char* name, bool throwOnRefusal);
// The built-in variable accessor signature (self, array index, value).
using JSBuiltinAccessorFn = bool (*)(CInstance* self, int32_t arrayIndex, ScriptValue* value);

// True when the name is one of the built-in variables that the global object carries rather than
// each instance.
bool JS_IsGlobalBuiltinVariable(const char* name);

void JS_Object_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name);
void JS_DefaultGetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name);
void JS_Object_GetProperty(TZObjectBase* object, ScriptValue* out, const char* name);
void JS_Object_Get(TZObjectBase* object, ScriptValue* out, const char* name);
bool JS_Object_CanPut(TZObjectBase* object, const char* name);
bool JS_GetElement(ScriptValue* objectValue, ScriptValue* key, ScriptValue* out);
int JS_Object_DefineOwnProperty(TZObjectBase* object, const char* name, ScriptValue* descriptor, bool throwOnRefusal);
int JS_DefaultDefineOwnProperty(TZObjectBase* object, const char* name, ScriptValue* descriptor, bool throwOnRefusal);
// 0 success, 1 not a valid descriptor object.
int JS_ToPropertyDescriptor(ScriptValue* out, ScriptValue* descriptorObject);
void JS_DefaultDelete(TZObjectBase* object, ScriptValue* out, const char* name, bool throwOnRefusal);
bool JS_IsDataDescriptor(const ScriptValue* value);
bool JS_IsGenericDescriptor(const ScriptValue* value);
bool JS_SameValue(const ScriptValue* a, const ScriptValue* b);

// Calls.
bool JS_IsCallable(const ScriptValue* value);
void JS_CallGetter(TZObjectBase* self, ScriptValue* out, ScriptValue* accessorValue);
void JS_CallSetter(TZObjectBase* self, ScriptValue* value, ScriptValue* accessorValue);

// Value typing.
bool JS_ToBoolean(const ScriptValue* value);

// Object creation.
void JS_NewPlainObject(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
TZObjectBase* JS_NewBuiltinFunction(JSBuiltinAccessorFn routine, int32_t length);
TZObjectBase* JS_NewBuiltinAccessor(JSBuiltinAccessorFn getter, JSBuiltinAccessorFn setter);
// Gives a new game instance, with the runtime switched on, an enumerable accessor property for each
// built-in variable that lives on instances rather than on the global object.
void JS_AddBuiltinAccessors(TZObjectBase* instance);
// The standard [[HasInstance]]: 0 no, 1 yes, 2 the function has no prototype object.
int JS_DefaultHasInstance(TZObjectBase* function, ScriptValue* value);

// Object.prototype and Function.prototype, set by the runtime set-up (null while dormant).
TZObjectBase* JS_ObjectPrototype();
TZObjectBase* JS_FunctionPrototype();
void JS_SetObjectPrototype(TZObjectBase* prototype);
void JS_SetFunctionPrototype(TZObjectBase* prototype);

// The property value a name reaches on one object (member, then slot), null when there is none;
// no getter runs.
ScriptValue* JS_FindOwnCell(TZObjectBase* object, const char* name);

void JS_Object_Reset();
