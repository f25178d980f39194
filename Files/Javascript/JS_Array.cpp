/*
 * Builds script arrays as objects with two fixed slots: slot 0 holds a companion object and slot 1
 * the store with the elements. Names made of digits are sent to the store, while other names go
 * through the ordinary property code. Writing past the end grows the store through Reserve, and
 * the length is read from the store's slot count. JS_InitArray must run before arrays are made,
 * because NewArrayObject takes the prototype registered there.
 */
#include "Files/Javascript/JS_Array.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_ObjectConstructor.h"
#include "Platform/MemoryManager.h"

namespace {

TZObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<TZObjectBase*>(instance); }

// Only digits count, so "12" is an element, while "-1" and "1.5" are ordinary property names.
bool IsIndexName(const char* name) {
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// The index of an index name; names beyond the 32-bit range give -1 (never an element).
int32_t IndexOfName(const char* name) {
    // The largest 32-bit index, 2147483647, has ten digits, so longer names are refused before
    // conversion; ten digits fit easily in a long long.
    if (strlen(name) > 10) return -1;
    const long long value = atoll(name);
    return value > INT32_MAX ? -1 : int32_t(value);
}

// Gives null for an object of another class, which makes its length 0 and setting its length do
// nothing.
TZObjectBase* StoreOf(TZObjectBase* array) {
    return JS_ClassIs(array, "Array") ? JS_ElementStore(array) : nullptr;
}

// Gives the store a slot array of capacity slots, the new ones unset.
void Reserve(TZObjectBase* store, int32_t capacity) {
    // At least one slot is allocated, so slots is not left null when the length is set to 0.
    auto* slots = static_cast<ScriptValue*>(
        MemoryManager_Alloc(uint32_t(capacity > 0 ? capacity : 1) * sizeof(ScriptValue), __FILE__, __LINE__, true));
    const int32_t keep = store->slots ? (store->slot_capacity < capacity ? store->slot_capacity : capacity) : 0;
    // The values are moved as raw bytes, so the old copies must not be freed; below, only those
    // cut off by a smaller capacity are.
    if (keep > 0) memcpy(slots, store->slots, size_t(keep) * sizeof(ScriptValue));
    // An engine array remembers the value that owns it: follow the move.
    for (int32_t i = 0; i < keep; ++i)
        if (Value_Kind(&slots[i]) == VALUE_ARRAY && slots[i].arr && slots[i].arr->owner == &store->slots[i])
            slots[i].arr->owner = &slots[i];
    for (int32_t i = keep; i < capacity; ++i) JS_MakeUnset(&slots[i]);
    if (store->slots) {
        for (int32_t i = capacity; i < store->slot_capacity; ++i) Value_Free(&store->slots[i]);
        MemoryManager_Free(store->slots);
    }
    store->slots = slots;
    store->slot_capacity = capacity;
}

void SetElementCopy(ScriptValue* slot, const ScriptValue* value, uint32_t flags) {
    Value_CopyAssign(slot, value);
    // Set after the copy, so the caller's flags replace whatever the copy left there.
    slot->flags = flags;
}

void Length(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    Value_Free(result);
    Value_MakeReal(result, JS_ArrayLength(AsObject(self)));
}

}  // namespace

int32_t JS_ArrayLength(TZObjectBase* array) {
    TZObjectBase* store = StoreOf(array);
    return store ? store->slot_count : 0;
}

// Going from length 5 to 3 frees slots 3 and 4; going from 2 to 4 makes slots 2 and 3 undefined.
// The capacity becomes exactly n either way.
void JS_ArraySetLength(TZObjectBase* array, uint32_t n) {
    TZObjectBase* store = StoreOf(array);
    if (!store || int64_t(n) == store->slot_count) return;
    // Must come before n is cast to a signed 32-bit integer below.
    if (int64_t(n) > kJSArrayMostElements) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    const int32_t old = store->slot_count;
    for (int32_t i = int32_t(n); i < old; ++i) {
        Value_Free(store->GetSlot(i));
        // Reserve frees the slots beyond the new capacity, these among them, so they must be unset
        // first or their values would be released twice.
        JS_MakeUnset(store->GetSlot(i));
    }
    Reserve(store, int32_t(n));
    for (int32_t i = old; i < int32_t(n); ++i) Value_MakeUndefined(&store->slots[i]);
    store->slot_count = int32_t(n);
}

// Returns false and leaves result untouched when the length is out of range, so each caller
// decides whether to throw.
bool NewArrayObject(ScriptValue* result, int32_t length) {
    if (length < 0 || length > kJSArrayMostElements) return false;
    JS_NewPlainObject(result, nullptr, nullptr, 0, nullptr);
    TZObjectBase* array = result->obj;
    array->prototype = JS_BuiltinPrototype(kJSProtoArray);
    array->class_name = "Array";
    array->get_own_property = JS_Array_GetOwnProperty;
    JS_SetPointerMember(array, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_Array_DefineOwnProperty));
    // length is an accessor over the store's slot count, so no second copy has to be kept in step.
    JS_SetObjectMember(array, "length", JS_NewNativeAccessor(Length, JS_Array_SetLength),
                       kValueWritable | kValueConfigurable);
    TZObjectBase* companion = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    companion->prototype = JS_ObjectPrototype();
    JS_SetObjectMember(companion, "constructor", array, kValueWritable | kValueConfigurable);
    ScriptValue v;
    JS_MakeObject(&v, companion);
    // Slot 0 is for the companion and slot 1 for the store, so the order of these two assignments
    // to fixed positions is part of the array's layout.
    Value_CopyAssign(array->GetSlot(0), &v);
    TZObjectBase* store = TZObjectBase_New(length, VALUE_UNSET, true);
    if (!store->slots) Reserve(store, length);
    JS_MakeObject(&v, store);
    Value_CopyAssign(array->GetSlot(1), &v);
    return true;
}

// Writes element i, growing the store as needed. value must not point into this store's own slots
// when it may grow, because Reserve releases the old block before the value is copied.
bool JS_ArrayStore_Set(TZObjectBase* store, int32_t i, const ScriptValue* value) {
    if (i < 0 || int64_t(i) >= kJSArrayMostElements) return false;
    if (!store->slots || i >= store->slot_capacity) {
        // Growing by half keeps repeated appends cheap: with capacity 10, writing index 10 gives
        // 15, and writing index 40 gives 41. Small capacities need the second line, since 1 * 3 /
        // 2 is still 1.
        int64_t capacity = int64_t(store->slot_capacity) * 3 / 2;
        if (capacity <= i) capacity = int64_t(i) + 1;
        if (capacity > kJSArrayMostElements) capacity = kJSArrayMostElements;
        Reserve(store, int32_t(capacity));
    }
    if (i >= store->slot_count) {
        // Fills the gap between the old end and i: with length 2, writing index 5 makes slots 2 to
        // 4 undefined and the length 6.
        for (int32_t k = store->slot_count; k < i; ++k)
            if (Value_Kind(&store->slots[k]) == VALUE_UNSET) Value_MakeUndefined(&store->slots[k]);
        store->slot_count = i + 1;
    }
    SetElementCopy(&store->slots[i], value, kValueWritable | kValueConfigurable);
    return true;
}

bool JS_Array_SetElement(ScriptValue* arrayValue, const ScriptValue* key, const ScriptValue* value) {
    if (!arrayValue || Value_Kind(arrayValue) != VALUE_OBJECT || !JS_ClassIs(arrayValue->obj, "Array")) return false;
    // Takes only whole, non-negative reals in 32-bit range. NaN passes the range tests but fails
    // the last one, as it is not equal to itself, so the later cast gets a valid number.
    if (Value_Kind(key) != VALUE_REAL || key->real < 0 || key->real > 2147483647.0 || std::floor(key->real) != key->real)
        return false;
    TZObjectBase* store = JS_ElementStore(arrayValue->obj);
    return store && JS_ArrayStore_Set(store, int32_t(key->real), value);
}

// An index beyond the 32-bit range becomes key -1, which JS_Array_SetElement refuses, so the write
// has no effect.
void JS_Array_PutByName(TZObjectBase* object, const ScriptValue* value, const char* name) {
    if (IsIndexName(name)) {
        ScriptValue array, key;
        JS_MakeObject(&array, object);
        Value_MakeReal(&key, IndexOfName(name));
        JS_Array_SetElement(&array, &key, value);
        return;
    }
    // The define call takes a pointer it may write through, so it gets a local copy and the
    // caller's value stays const.
    ScriptValue copy = *value;
    JS_Object_DefineOwnProperty(object, name, &copy, false);
}

// For an index, the flags carried by value are not kept, because the store marks its elements
// writable and configurable itself.
int JS_Array_DefineOwnProperty(TZObjectBase* object, const char* name, ScriptValue* value, bool throwOnRefusal) {
    if (IsIndexName(name)) {
        ScriptValue array, key;
        JS_MakeObject(&array, object);
        Value_MakeReal(&key, IndexOfName(name));
        JS_Array_SetElement(&array, &key, value);
        return kDefineDone;
    }
    return JS_DefaultDefineOwnProperty(object, name, value, throwOnRefusal);
}

void JS_Array_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name) {
    if (!IsIndexName(name)) {
        JS_DefaultGetOwnProperty(object, out, name);
        return;
    }
    TZObjectBase* store = JS_ElementStore(object);
    const int32_t index = IndexOfName(name);
    // An index past the end answers undefined and does not go on to the ordinary property lookup.
    if (!store || index < 0 || index >= store->slot_count) {
        Value_MakeUndefined(out);
        return;
    }
    // Like every own-property answer, a copy taking no reference; a hole copies as unset.
    *out = *store->GetSlot(index);
}

void JS_Array_SetLength(ScriptValue*, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    JS_ArraySetLength(AsObject(self), Arg_UInt32(args, 0));
}

// A single number is a length, anything else is contents: 3 gives three elements, "3" gives one
// element holding the text, and 1, 2 gives two elements.
void JS_Array_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc == 1) {
        const uint32_t kind = Value_Kind(&args[0]);
        // Stays at -1 when the number is negative, fractional or too large, so that the check
        // below throws for all of these in one place.
        double length = -1;
        bool isLength = false;
        if (kind == VALUE_REAL) {
            isLength = true;
            const double d = args[0].real;
            if (d >= 0 && d <= 4294967295.0 && std::floor(d) == d) length = d;
        } else if (kind == VALUE_INT32 || kind == VALUE_INT64) {
            isLength = true;
            const int64_t v = kind == VALUE_INT32 ? args[0].v32 : args[0].v64;
            if (v >= 0 && v <= 4294967295LL) length = double(v);
        }
        if (isLength) {
            // The range tests come before the cast, so only a length that fits is converted.
            if (length < 0 || length > double(kJSArrayMostElements) || !NewArrayObject(result, int32_t(length)))
                JS_ThrowRangeError("NoMessage");
            return;
        }
        NewArrayObject(result, 1);
        // A lone element keeps the argument's own flags, unlike the elements set in the loop at
        // the end.
        SetElementCopy(JS_ElementStore(result->obj)->GetSlot(0), &args[0], args[0].flags);
        return;
    }
    if (!NewArrayObject(result, argc)) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    TZObjectBase* store = JS_ElementStore(result->obj);
    for (int i = 0; i < argc; ++i) SetElementCopy(store->GetSlot(i), &args[i], kValueWritable | kValueConfigurable);
}

void JS_Array_IsArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The count and the kind are tested before obj is read, since obj has meaning only for an
    // object value.
    const bool isArray = argc > 0 && Value_Kind(&args[0]) == VALUE_OBJECT && JS_ClassIs(args[0].obj, "Array");
    Value_Free(result);
    Value_MakeBool(result, isArray);
}

// Every argument becomes an element, so a single number is stored as a value and not taken as a
// length as in JS_Array_Construct.
void F_JS_NewArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!NewArrayObject(result, argc)) return;
    TZObjectBase* store = JS_ElementStore(result->obj);
    for (int i = 0; i < argc; ++i) SetElementCopy(store->GetSlot(i), &args[i], kValueNewVariableFlags);
}

// The methods of Array.prototype, in their own files.
void JS_InstallArrayMethods(TZObjectBase* prototype);

void JS_InitArray() {
    ScriptValue v;
    Value_MakeUndefined(&v);
    JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
    TZObjectBase* prototype = v.obj;
    // Instances carry the class name "Array" instead; the prototype is a plain object and is given
    // no element store.
    prototype->class_name = "[[Array]]";
    prototype->prototype = JS_ObjectPrototype();
    // From here on NewArrayObject can find the prototype for the arrays it makes.
    JS_SetBuiltinPrototype(kJSProtoArray, prototype);
    JS_InstallArrayMethods(prototype);
    TZObjectBase* constructor = JS_NewNativeFunction(JS_Array_Construct, 0);
    JS_AddMethod(constructor, "isArray", JS_Array_IsArray, 0, 0);
    // JS_Array_Construct serves both as the plain call and as the construct hook.
    JS_SetPointerMember(constructor, "[[Construct]]", reinterpret_cast<void*>(&JS_Array_Construct));
    JS_SetObjectMember(prototype, "constructor", constructor, 0);
    JS_MakeObject(&v, prototype);
    // Links the two in both directions: the prototype names its constructor, and the constructor
    // holds the prototype in slot 0.
    Value_CopyAssign(constructor->GetSlot(0), &v);
    if (TZObjectBase* global = Code_GlobalObject()) JS_SetObjectMember(global, "Array", constructor, 0);
}
