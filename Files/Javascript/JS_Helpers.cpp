/*
 * Supplies the small value operations that scripts and the object runtime rely on: fetching this,
 * other and the global object, building accessor pairs and arrays, typeof, conversion to objects
 * and strict comparison. Built-ins write into a cell the caller provides; some replace only
 * payload and kind, others release the old content first. The three object conversions differ in
 * the kinds they wrap, in how they treat the target cell and in what they return, so one cannot
 * simply replace another.
 */
#include "Files/Javascript/JS_Helpers.h"

#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// The first helpers write only the payload and the kind: the flags word stays the caller's.
void SetObjectKeepingFlags(ScriptValue* result, void* object) {
    // The old payload is not released, so the cell must not own a string or an array at this
    // point.
    result->obj = static_cast<TZObjectBase*>(object);
    result->kind = VALUE_OBJECT;
}

}  // namespace

// A null self still gives the object kind, with a null pointer, so code that uses the value has to
// test obj as well.
void F_JS_This(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    SetObjectKeepingFlags(result, self);
}

void F_JS_Other(ScriptValue* result, CInstance*, CInstance* other, int, ScriptValue*) {
    SetObjectKeepingFlags(result, other);
}

void F_JS_Null(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // Clears the full 64 bits, so no earlier number or pointer remains under the null kind.
    result->v64 = 0;
    result->kind = VALUE_NULL;
}

void F_JS_GlobalScope(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    SetObjectKeepingFlags(result, Code_GlobalObject());
}

void F_JS_NewProperty(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    pair->object_kind = kObjectKindAccessorPair;
    // Argument 1 is the getter, argument 0 the setter; what is no function leaves its half empty.
    const int sources[2] = {1, 0};
    for (int half = 0; half < 2; ++half) {
        const int n = sources[half];
        // With one argument, the getter's index 1 is past the end and slot 0 stays empty, while
        // argument 0 still fills slot 1 as the setter.
        if (n >= argc || !JS_IsCallable(&args[n])) continue;
        ScriptValue* cell = pair->GetSlot(half);
        cell->obj = args[n].obj;
        cell->flags = 0;
        cell->kind = VALUE_ACCESSOR;
    }
    SetObjectKeepingFlags(result, pair);
}

// Reads argument 0 without looking at the count, so the caller must pass one. An unset value reads
// "undefined" rather than failing, and null reads "object" as in ECMAScript.
void F_JS_TypeOf(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text;
    switch (Value_Kind(&args[0])) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64: text = "number"; break;
        case VALUE_STRING: text = "string"; break;
        case VALUE_UNDEFINED:
        case VALUE_UNSET: text = "undefined"; break;
        case VALUE_OBJECT: text = JS_IsCallable(&args[0]) ? "function" : "object"; break;
        case VALUE_NULL: text = "object"; break;
        case VALUE_BOOL: text = "boolean"; break;
        default: text = "[[unknown]]"; break;
    }
    Value_SetString(result, text);
}

void F_JS_Error(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = Arg_String(args, 0);
    // The text goes in as an argument, not as the format, so percent signs in it are printed as
    // they are.
    Script_Error("%s", text ? text : "");
}

void F_JS_NewQVLArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->flags = 0;
    // The cell has to be a complete array value before the loop stores into it. Argument i becomes
    // element i, and no arguments give an empty array.
    result->kind = VALUE_ARRAY;
    for (int i = 0; i < argc; ++i) Array_StoreElement(result, &args[i], i);
}

void F_JS_Delete(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Built-in calls receive bitwise copies of the caller's values, which keep their references:
    // the copy is emptied without releasing what the caller still holds.
    if (argc > 0) Value_MakeUndefined(&args[0]);
    Value_Free(result);
}

int F_JS_ToObject(ScriptValue* out, const ScriptValue* value) {
    // The constructors take a writable argument list, so they get a bitwise copy of the const
    // value. It holds no reference of its own and is therefore not freed here.
    ScriptValue argument = *value;
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64: JS_Number_Construct(out, nullptr, nullptr, 1, &argument); return 0;
        case VALUE_STRING: JS_String_Construct(out, nullptr, nullptr, 1, &argument); return 0;
        case VALUE_BOOL: JS_Boolean_Construct(out, nullptr, nullptr, 1, &argument); return 0;
        case VALUE_OBJECT:
            Value_Free(out);
            *out = *value;
            return 0;
        case VALUE_UNDEFINED:
        // Out is left untouched; the caller decides what a value without an object form means.
        case VALUE_NULL: return 1;
        default: Script_Error("unhandled type (%d) for F_JS_ToObject", int(Value_Kind(value))); return 1;
    }
}

// A return of 1 means undefined, null or no argument. Other kinds without a case, VALUE_INT64
// among them, are reported and return 0, unlike in F_JS_ToObject.
int JS_ToObjectBuiltin(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    // The whole kind word counts: upper bits mark an engine-only kind.
    const uint32_t kind = argc > 0 ? args[0].kind : VALUE_UNDEFINED;
    switch (kind) {
        case VALUE_REAL:
        case VALUE_INT32: JS_Number_Construct(result, self, other, argc, args); return 0;
        case VALUE_STRING: JS_String_Construct(result, self, other, argc, args); return 0;
        case VALUE_BOOL: JS_Boolean_Construct(result, self, other, argc, args); return 0;
        case VALUE_OBJECT:
            Value_Free(result);
            *result = args[0];
            return 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL: return 1;
        default: Script_Error("Calling ToObject on an unhandled type %d", int(kind)); return 0;
    }
}

// Only objects succeed, and out is overwritten without being released first. Numbers and strings
// print a console note and return 1.
int JS_ToObjectNoWrap(ScriptValue* out, const ScriptValue* value) {
    switch (Value_Kind(value)) {
        case VALUE_OBJECT: *out = *value; return 0;
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            Console_Second().Output("should be converting this to a Boolean or Number but they don't exist yet\n");
            return 1;
        case VALUE_STRING:
            Console_Second().Output("should be converting this to a String but they don't exist yet\n");
            return 1;
        case VALUE_UNDEFINED:
        case VALUE_NULL: return 1;
        default: Script_Error("unhandled type for F_JS_ToObject"); return 1;
    }
}

bool JS_StrictEquals(const ScriptValue* a, const ScriptValue* b) {
    const uint32_t kind = Value_Kind(a);
    // No conversion takes place: the number 1 and the string "1" differ already by kind.
    if (kind != Value_Kind(b)) return false;
    switch (kind) {
        case VALUE_UNDEFINED:
        case VALUE_NULL: return true;
        case VALUE_REAL:
        // Booleans keep their value in the real field too. The comparison is the floating-point
        // one, so NaN differs from itself and 0 equals -0.
        case VALUE_BOOL: return a->real == b->real;
        case VALUE_STRING: {
            const char* x = Value_StringText(a);
            const char* y = Value_StringText(b);
            return strcmp(x ? x : "", y ? y : "") == 0;
        }
        // Compares identity: two separate objects with equal members are not equal.
        case VALUE_OBJECT: return a->obj == b->obj;
        default: return false;
    }
}

// Undefined and null count as primitives, so a true result does not promise that the value can be
// wrapped in an object.
bool JS_IsPrimitive(const ScriptValue* value) {
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL: return true;
        default: return false;
    }
}

bool JS_IsNonFinite(const ScriptValue* value) {
    constexpr uint64_t kExponent = 0x7FF0000000000000ull;
    // A double with all exponent bits set is an infinity or a NaN. For 1.0 the masked bits are
    // 0x3FF0000000000000, so the result is false. The kind is not checked: the payload must hold a
    // real.
    return (uint64_t(value->v64) & kExponent) == kExponent;
}
