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
// The [[HasInstance]] routine: 0 no, 1 yes, 2 the function has no prototype object.
using JSHasInstanceFn = int (*)(TZObjectBase* function, ScriptValue* value);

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
// The other built-in prototypes, kept for the objects their constructors make.
enum JSPrototypeKind { kJSProtoArray, kJSProtoString, kJSProtoBoolean, kJSProtoNumber, kJSProtoDate, kJSProtoRegExp, kJSProtoCount };
TZObjectBase* JS_BuiltinPrototype(JSPrototypeKind kind);
void JS_SetBuiltinPrototype(JSPrototypeKind kind, TZObjectBase* prototype);

// The property value a name reaches on one object (member, then slot), null when there is none;
// no getter runs.
ScriptValue* JS_FindOwnCell(TZObjectBase* object, const char* name);

// Shared storage helpers of the runtime's pieces.
// The member-table value of name (no slot looked at), null when absent.
ScriptValue* JS_FindMember(TZObjectBase* object, const char* name);
// The pointer of a member of kind ptr; found tells whether the member exists at all.
void* JS_MemberPointer(TZObjectBase* object, const char* name, bool* found);
// The value slot of an index when it was ever written, else null.
ScriptValue* JS_SlotCell(TZObjectBase* object, int32_t index);
// Stores a copy of value (references taken) with the attributes: in the name's slot when the name
// has one, else in the member table.
void JS_StoreProperty(TZObjectBase* object, const char* name, const ScriptValue* value, uint32_t attributes);
void JS_SetPointerMember(TZObjectBase* object, const char* name, void* pointer, uint32_t attributes = 0);
void JS_SetNumberMember(TZObjectBase* object, const char* name, double number, uint32_t attributes = 0);
void JS_SetObjectMember(TZObjectBase* object, const char* name, TZObjectBase* member, uint32_t attributes);
void JS_SetStringMember(TZObjectBase* object, const char* name, const char* text, uint32_t attributes);
bool JS_ClassIs(const TZObjectBase* object, const char* className);
bool JS_IsAccessorPair(const ScriptValue* value);
// The element store of an Array or Arguments object (value slot 1), null when it has none.
TZObjectBase* JS_ElementStore(TZObjectBase* object);
void JS_MakeUnset(ScriptValue* value);
inline void JS_MakeObject(ScriptValue* value, TZObjectBase* object, uint32_t attributes = 0) {
    value->obj = object;
    value->flags = attributes;
    value->kind = VALUE_OBJECT;
}
// The prototype companion of a constructor or function: a new object whose "constructor" is owner,
// with Object.prototype as its prototype, stored in owner's value slot 0 (attributes 6).
void JS_SetPrototypeCompanion(TZObjectBase* owner);
// A new function object around an engine routine with the built-in signature.
TZObjectBase* JS_NewNativeFunction(BuiltinFunctionPtr routine, int32_t length);
// Makes a native function and stores it in owner under name with the attributes.
TZObjectBase* JS_AddMethod(TZObjectBase* owner, const char* name, BuiltinFunctionPtr routine, int32_t length,
                           uint32_t attributes = kValueConfigurable | kValueWritable);

void JS_Object_Reset();
