// The methods of Array.prototype: those that reach elements through properties (and so work on
// any object with a "length") and those that work on an Array's element store directly.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Result.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_ObjectConstructor.h"
#include "Platform/MemoryManager.h"

namespace {

// JS_Call hands the this object to builtins cast to CInstance, so this cast only undoes that one.
TZObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<TZObjectBase*>(instance); }

// Elements are reached by decimal names. The widest uint32_t, 4294967295, takes 10 characters, so
// 32 is ample. The text lives inside the struct, so IndexName(k).text is valid only until the call
// it is passed to returns.
struct IndexName {
    char text[32];
    explicit IndexName(uint32_t n) { snprintf(text, sizeof text, "%u", n); }
};

uint32_t LengthOf(TZObjectBase* self) {
    ScriptValue length;
    JS_Object_Get(self, &length, "length");
    if (Value_Kind(&length) == VALUE_UNSET || Value_Kind(&length) == VALUE_UNDEFINED) return 0;
    return Arg_UInt32(&length, 0);
}

// The value comes back without a reference of its own. A caller that overwrites or deletes the
// element while still needing the value must first take one with Value_CopyAssign, as Pop, Reverse
// and Shift do.
ScriptValue Get(TZObjectBase* self, uint32_t k) {
    ScriptValue v;
    JS_Object_Get(self, &v, IndexName(k).text);
    return v;
}

// An element that holds undefined counts as present; only a lookup that yields VALUE_UNSET means a
// hole. The moving methods rely on this to keep holes as holes instead of turning them into
// undefined values.
bool Has(TZObjectBase* self, uint32_t k) {
    ScriptValue v;
    JS_Object_GetProperty(self, &v, IndexName(k).text);
    return Value_Kind(&v) != VALUE_UNSET;
}

void Put(TZObjectBase* self, uint32_t k, const ScriptValue& v) { JS_Object_Put(self, &v, IndexName(k).text, false); }

void Delete(TZObjectBase* self, uint32_t k) {
    ScriptValue out;
    JS_DefaultDelete(self, &out, IndexName(k).text, true);
}

void SetLength(TZObjectBase* self, double n) {
    ScriptValue v;
    Value_MakeReal(&v, n);
    JS_Object_Put(self, &v, "length", false);
}

void SetObject(ScriptValue* result, TZObjectBase* object) {
    Value_Free(result);
    JS_MakeObject(result, object);
}

// ---- through properties

void Join(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string separator = ",";
    if (argc > 0) {
        ScriptValue text;
        Value_MakeUndefined(&text);
        if (JS_ToString(&text, &args[0]) == 1)
            return JS_ThrowTypeError("Array.join : toString on seperator caused exception");
        separator = Value_StringText(&text) ? Value_StringText(&text) : "";
        Value_Free(&text);
    }
    TZObjectBase* o = AsObject(self);
    const uint32_t len = LengthOf(o);
    std::string out;
    bool previousAbsent = false;
    for (uint32_t k = 0; k < len; ++k) {
        // A hole drops the separator that would follow it, while undefined and null only add empty
        // text: with a comma, the elements a, hole, c give "a,c", but a, undefined, c give "a,,c".
        if (k > 0 && !previousAbsent) out += separator;
        ScriptValue v = Get(o, k);
        previousAbsent = Value_Kind(&v) == VALUE_UNSET;
        if (previousAbsent || Value_Kind(&v) == VALUE_UNDEFINED || Value_Kind(&v) == VALUE_NULL) continue;
        ScriptValue text;
        Value_MakeUndefined(&text);
        if (JS_ToString(&text, &v) == 1) return JS_ThrowTypeError("Array.join : toString on element caused exception");
        out += Value_StringText(&text) ? Value_StringText(&text) : "";
        Value_Free(&text);
    }
    Value_SetString(result, out.c_str());
}

void ToStringMethod(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    ScriptValue join;
    // The join is looked up on the object, so giving an object another join also changes its
    // toString.
    JS_Object_Get(AsObject(self), &join, "join");
    if (Value_Kind(&join) == VALUE_OBJECT && JS_IsCallable(&join)) {
        JS_Call(AsObject(self), result, join.obj, 0, nullptr);
        return;
    }
    JS_ObjectPrototype_ToString(result, self, other, argc, args);
}

void ToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    TZObjectBase* o = AsObject(self);
    const uint32_t len = LengthOf(o);
    std::string out;
    bool previousAbsent = false;
    for (uint32_t k = 0; k < len; ++k) {
        if (k > 0 && !previousAbsent) out += ",";
        ScriptValue v = Get(o, k);
        previousAbsent = Value_Kind(&v) == VALUE_UNSET;
        if (previousAbsent || Value_Kind(&v) == VALUE_UNDEFINED || Value_Kind(&v) == VALUE_NULL) continue;
        ScriptValue element;
        Value_MakeUndefined(&element);
        if (F_JS_ToObject(&element, &v) != 0)
            return JS_ThrowTypeError("Array.toLocaleString : toString on element caused exception");
        ScriptValue f;
        JS_Object_Get(element.obj, &f, "toLocaleString");
        if (Value_Kind(&f) != VALUE_OBJECT || !JS_IsCallable(&f)) continue;
        ScriptValue text;
        Value_MakeUndefined(&text);
        if (JS_Call(element.obj, &text, f.obj, 0, nullptr) == 2) {
            Value_Free(&text);
            return;
        }
        if (Value_Kind(&text) == VALUE_STRING && Value_StringText(&text)) out += Value_StringText(&text);
        Value_Free(&text);
    }
    Value_SetString(result, out.c_str());
}

void Concat(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    NewArrayObject(result, 0);
    TZObjectBase* store = JS_ElementStore(result->obj);
    int32_t n = 0;
    // Round -1 takes the this object itself and the rounds from 0 on take the arguments, so one
    // body appends them all in order.
    for (int i = -1; i < argc; ++i) {
        ScriptValue item;
        if (i < 0) JS_MakeObject(&item, AsObject(self));
        else item = args[i];
        if (Value_Kind(&item) == VALUE_OBJECT && JS_ClassIs(item.obj, "Array")) {
            TZObjectBase* from = JS_ElementStore(item.obj);
            for (int32_t k = 0; from && k < from->slot_count; ++k) {
                const ScriptValue* element = from->GetSlot(k);
                if (Value_Kind(element) == VALUE_UNSET) continue;
                if (!JS_ArrayStore_Set(store, n, element)) return JS_ThrowRangeError("NoMessage");
                ++n;
            }
            continue;
        }
        ScriptValue text;
        Value_MakeUndefined(&text);
        if (JS_ToString(&text, &item) == 1)
            return JS_ThrowTypeError("Array.concat : toString on element caused exception");
        JS_ArrayStore_Set(store, n++, &text);
        Value_Free(&text);
    }
}

void Pop(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    Value_Free(result);
    TZObjectBase* o = AsObject(self);
    const uint32_t len = LengthOf(o);
    if (len == 0) return;
    ScriptValue last = Get(o, len - 1);
    Value_CopyAssign(result, &last);
    Delete(o, len - 1);
    SetLength(o, len - 1);
}

void Push(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = AsObject(self);
    double n = LengthOf(o);
    // Appending starts at the current length: with length 3 and two arguments the writes go to 3
    // and 4, and both the result and the length become 5.
    for (int i = 0; i < argc; ++i) Put(o, uint32_t(n++), args[i]);
    Value_SetReal(result, n);
    SetLength(o, n);
}

void Reverse(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    TZObjectBase* o = AsObject(self);
    const uint32_t len = LengthOf(o);
    // Swaps pairs from the ends inward and leaves the middle of an odd length alone: with length 5
    // the pairs are 0 and 4, then 1 and 3, and index 2 stays.
    for (uint32_t lower = 0; lower < len / 2; ++lower) {
        const uint32_t upper = len - 1 - lower;
        // Both values are held with references while the two writes replace them.
        ScriptValue lowerValue, upperValue;
        Value_MakeUndefined(&lowerValue);
        Value_MakeUndefined(&upperValue);
        ScriptValue a = Get(o, lower), b = Get(o, upper);
        Value_CopyAssign(&lowerValue, &a);
        Value_CopyAssign(&upperValue, &b);
        const bool hasLower = Has(o, lower), hasUpper = Has(o, upper);
        // With one side absent, the value moves across and its old place is deleted, so the hole
        // ends up at the mirrored index. With both sides absent there is nothing to do.
        if (hasLower) {
            Put(o, upper, lowerValue);
            if (hasUpper) Put(o, lower, upperValue);
            else Delete(o, lower);
        } else if (hasUpper) {
            Put(o, lower, upperValue);
            Delete(o, upper);
        }
        Value_Free(&lowerValue);
        Value_Free(&upperValue);
    }
    SetObject(result, o);
}

void Shift(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    Value_Free(result);
    TZObjectBase* o = AsObject(self);
    const uint32_t len = LengthOf(o);
    if (len == 0) return SetLength(o, 0);
    ScriptValue first = Get(o, 0);
    Value_CopyAssign(result, &first);
    // Goes upward so that each element is read before a later round overwrites it; going downward
    // would copy the last value over all the lower ones. The elements a, b, c become b, c, c, and
    // the delete after the loop removes the last one.
    for (uint32_t k = 1; k < len; ++k) {
        if (Has(o, k)) {
            ScriptValue v;
            Value_MakeUndefined(&v);
            ScriptValue got = Get(o, k);
            Value_CopyAssign(&v, &got);
            Put(o, k - 1, v);
            Value_Free(&v);
        } else {
            Delete(o, k - 1);
        }
    }
    Delete(o, len - 1);
    SetLength(o, len - 1);
}

// Turns a start or end argument into an index from 0 to len, counting negative ones from the end:
// for len 5, -2 gives 3, -9 gives 0 and 7 gives 5.
int64_t Relative(int64_t value, int64_t len) {
    if (value < 0) return len + value > 0 ? len + value : 0;
    return value < len ? value : len;
}

// v is taken by value, so the added flags land on the copy and the source element keeps its own.
void DefineCopy(TZObjectBase* target, uint32_t n, ScriptValue v) {
    v.flags |= kValueNewVariableFlags;
    JS_Object_DefineOwnProperty(target, IndexName(n).text, &v, false);
}

void Slice(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = AsObject(self);
    const int64_t len = LengthOf(o);
    const int64_t start = Relative(argc > 0 ? Arg_Int32(args, 0) : 0, len);
    const int64_t end = Relative(argc > 1 ? Arg_Int32(args, 1) : len, len);
    NewArrayObject(result, 0);
    TZObjectBase* out = result->obj;
    uint32_t n = 0;
    // n advances for holes too, so each copied element keeps its distance from start: slicing from
    // 1 puts source index 3 at index 2 even when source index 2 is absent.
    for (int64_t k = start; k < end; ++k, ++n)
        if (Has(o, uint32_t(k))) DefineCopy(out, n, Get(o, uint32_t(k)));
}

// Works in a fixed order: copy the removed elements to the new array, shift the tail, write the
// new items, then set the length. The copy has to come first, because both the shift and the new
// items can overwrite the removed places.
void Splice(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* o = AsObject(self);
    const int64_t len = LengthOf(o);
    NewArrayObject(result, 0);
    const int64_t start = Relative(argc > 0 ? Arg_Int32(args, 0) : 0, len);
    int64_t deleteCount = argc > 1 ? Arg_Int32(args, 1) : 0;
    if (deleteCount < 0) deleteCount = 0;
    // Relative keeps start at or below len, so this limit cannot be negative, and an overlarge
    // count removes everything from start on.
    if (deleteCount > len - start) deleteCount = len - start;
    const int64_t itemCount = argc > 2 ? argc - 2 : 0;
    for (int64_t k = 0; k < deleteCount; ++k)
        if (Has(o, uint32_t(start + k))) DefineCopy(result->obj, uint32_t(k), Get(o, uint32_t(start + k)));
    auto move = [o](int64_t from, int64_t to) {
        if (Has(o, uint32_t(from))) {
            ScriptValue v;
            Value_MakeUndefined(&v);
            ScriptValue got = Get(o, uint32_t(from));
            Value_CopyAssign(&v, &got);
            Put(o, uint32_t(to), v);
            Value_Free(&v);
        } else {
            Delete(o, uint32_t(to));
        }
    };
    // A shrinking tail moves down from its low end, so no source is overwritten before it is read.
    // With length 5, start 1, two removed and one item, 3 goes to 2 and 4 to 3, then the leftover
    // index 4 is deleted. The second condition is false when nothing lies after the removed part.
    if (itemCount < deleteCount && start < len - deleteCount) {
        for (int64_t k = start; k < len - deleteCount; ++k) move(k + deleteCount, k + itemCount);
        for (int64_t k = len - 1; k >= len - deleteCount + itemCount; --k) Delete(o, uint32_t(k));
    }
    // A growing tail moves up from its high end for the same reason. With length 4, start 1, none
    // removed and two items, 3 goes to 5, 2 to 4 and 1 to 3, which leaves 1 and 2 to the items.
    if (itemCount > deleteCount && start < len - deleteCount)
        for (int64_t k = len - deleteCount; k > start; --k) move(k + deleteCount - 1, k + itemCount - 1);
    for (int64_t i = 0; i < itemCount; ++i) Put(o, uint32_t(start + i), args[2 + i]);
    SetLength(o, double(len - deleteCount + itemCount));
}

// ---- on the element store

TZObjectBase* StoreOf(CInstance* self) {
    TZObjectBase* o = AsObject(self);
    // Null for anything but an Array; the callers below have to treat that as a length of 0 or
    // return at once.
    return JS_ClassIs(o, "Array") ? JS_ElementStore(o) : nullptr;
}

using Compare = int (*)(const ScriptValue* argument, const ScriptValue* x, const ScriptValue* y);

// Turns a failed JS_ToString into the codes QuickSort stops on: -5 for a failed conversion, -4 for
// an exception already unwinding. Both lie outside the -1, 0 and 1 of a finished comparison, so
// they cannot be mistaken for an order.
int SortConversionCode(int status) { return status == 1 ? -5 : status == 2 ? -4 : 0; }

int CompareDefault(const ScriptValue*, const ScriptValue* x, const ScriptValue* y) {
    // undefined sorts last and is not converted to text. Two undefined values give 1, which
    // QuickSort treats like 0 because it swaps only on negative results.
    if (Value_Kind(x) == VALUE_UNDEFINED) return 1;
    if (Value_Kind(y) == VALUE_UNDEFINED) return -1;
    ScriptValue tx, ty;
    Value_MakeUndefined(&tx);
    Value_MakeUndefined(&ty);
    int code = SortConversionCode(JS_ToString(&tx, x));
    if (code == 0) code = SortConversionCode(JS_ToString(&ty, y));
    int order = 0;
    if (code == 0) {
        const char* a = Value_StringText(&tx);
        const char* b = Value_StringText(&ty);
        // Orders by the bytes of the text, so 10 comes before 9. strcmp promises only a sign, and
        // the next line reduces it to -1, 0 or 1 so that it cannot collide with -4 or -5.
        order = strcmp(a ? a : "", b ? b : "");
        order = order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    Value_Free(&tx);
    Value_Free(&ty);
    return code != 0 ? code : order;
}

int CompareUser(const ScriptValue* function, const ScriptValue* x, const ScriptValue* y) {
    ScriptValue pair[2] = {*x, *y};
    ScriptValue out;
    Value_MakeUndefined(&out);
    if (JS_Call(nullptr, &out, function->obj, 2, pair) == 2) {
        Value_Free(&out);
        return -4;
    }
    const double d = Value_Kind(&out) == VALUE_REAL ? out.real : JS_NumberOf(&out);
    Value_Free(&out);
    const int32_t n = d >= -2147483648.0 && d < 2147483648.0 ? int32_t(d) : INT32_MIN;
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Quicksort with the middle element as pivot; the ranges still to sort are kept on a heap stack
// in the order recursion would take them, so a long array cannot exhaust the native stack.
int QuickSort(ScriptValue* a, int32_t lo, int32_t hi, const ScriptValue* argument, Compare compare) {
    std::vector<std::pair<int32_t, int32_t>> pending{{lo, hi}};
    while (!pending.empty()) {
        auto [l, h] = pending.back();
        pending.pop_back();
        if (l >= h) continue;
        // The pivot is parked at l during the pass. Indexes l + 1 to last hold the elements found
        // smaller than it, so the swap after the loop puts the pivot between the two parts.
        std::swap(a[l], a[(l + h) / 2]);
        int32_t last = l;
        for (int32_t i = l + 1; i <= h; ++i) {
            const int c = compare(argument, &a[i], &a[l]);
            if (c == -4 || c == -5) return c;
            if (c < 0) std::swap(a[++last], a[i]);
        }
        std::swap(a[l], a[last]);
        // The upper range is pushed first so that the lower one is popped and sorted first. Empty
        // and one-element ranges are dropped when popped.
        pending.emplace_back(last + 1, h);
        pending.emplace_back(l, last - 1);
    }
    return 0;
}

// Throws the TypeError itself, so a caller only has to return on false. A missing argument is
// refused too, which is why Sort asks only when it got one.
bool AcceptCallback(int argc, ScriptValue* args, const char* method) {
    if (argc > 0 && JS_IsCallable(&args[0])) return true;
    const std::string message = std::string("Could not call comparison function from Array.prototype.") + method;
    JS_ThrowTypeError(message.c_str());
    return false;
}

void Sort(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0 && !AcceptCallback(argc, args, "sort")) return;
    TZObjectBase* store = StoreOf(self);
    if (!store) return;
    const int code = store->slot_count > 1 && store->slots
                         ? QuickSort(store->slots, 0, store->slot_count - 1, argc > 0 ? &args[0] : nullptr,
                                     argc > 0 ? CompareUser : CompareDefault)
                         : 0;
    if (code == -4) return;
    if (code == -5) return JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
    SetObject(result, AsObject(self));
}

void Unshift(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    TZObjectBase* store = StoreOf(self);
    const int32_t len = store ? store->slot_count : 0;
    Value_SetReal(result, double(len) + argc);
    if (!store || argc == 0) return;
    if (int64_t(len) + argc > kJSArrayMostElements) return JS_ThrowRangeError("NoMessage");
    const int32_t count = len + argc;
    auto* slots = static_cast<ScriptValue*>(MemoryManager_Alloc(uint32_t(count) * sizeof(ScriptValue), __FILE__, __LINE__, true));
    // The values move as raw bytes, so their references pass to the new block as they are. With 3
    // elements and 2 arguments, old slots 0 to 2 land in 2 to 4.
    if (store->slots && len > 0) memcpy(slots + argc, store->slots, size_t(len) * sizeof(ScriptValue));
    // A nested array whose owner is the slot it sat in has to name its new slot instead. This must
    // run while store->slots is still the old block, since the old addresses are what is compared.
    for (int32_t i = 0; i < len; ++i)
        if (Value_Kind(&slots[argc + i]) == VALUE_ARRAY && slots[argc + i].arr &&
            slots[argc + i].arr->owner == &store->slots[i])
            slots[argc + i].arr->owner = &slots[argc + i];
    for (int i = 0; i < argc; ++i) {
        Value_MakeUndefined(&slots[i]);
        Value_CopyAssign(&slots[i], &args[i]);
        slots[i].flags = args[i].flags;
    }
    if (store->slots) {
        // Only the spare slots past the old length are released; the first len values now belong
        // to the new block, and freeing them here would drop references still in use.
        for (int32_t i = len; i < store->slot_capacity; ++i) Value_Free(&store->slots[i]);
        MemoryManager_Free(store->slots);
    }
    store->slots = slots;
    store->slot_capacity = count;
    store->slot_count = count;
}

void IndexOfMethod(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args, bool last) {
    Value_SetReal(result, -1);
    TZObjectBase* store = StoreOf(self);
    const int32_t len = store ? store->slot_count : 0;
    if (len == 0) return;
    ScriptValue search;
    Value_MakeUndefined(&search);
    if (argc > 0) search = args[0];
    const int32_t start = argc > 1 ? Arg_Int32(args, 1) : (last ? len - 1 : 0);
    if (last) {
        if (start < 0) return;
        // A start beyond the end is pulled back to the last element: with 4 elements, 10 becomes
        // 3.
        for (int32_t k = start < len ? start : len - 1; k >= 0; --k)
            if (JS_StrictEquals(&search, store->GetSlot(k))) return Value_SetReal(result, k);
    } else {
        for (uint32_t k = uint32_t(start); k < uint32_t(len); ++k)
            if (JS_StrictEquals(&search, store->GetSlot(int32_t(k)))) return Value_SetReal(result, k);
    }
}

void IndexOf(ScriptValue* r, CInstance* s, CInstance* o, int argc, ScriptValue* a) { IndexOfMethod(r, s, o, argc, a, false); }
void LastIndexOf(ScriptValue* r, CInstance* s, CInstance* o, int argc, ScriptValue* a) { IndexOfMethod(r, s, o, argc, a, true); }

// Calls the callback for element i: (element, i, the array). Status 2 when an exception unwinds.
int CallBack(CInstance* self, int argc, ScriptValue* args, const ScriptValue* element, int32_t i, ScriptValue* out) {
    // args[0] must have passed AcceptCallback already. A second argument that is missing or not an
    // object leaves the callback with a null this.
    TZObjectBase* thisArg = argc > 1 && Value_Kind(&args[1]) == VALUE_OBJECT ? args[1].obj : nullptr;
    ScriptValue callArgs[3];
    callArgs[0] = *element;
    Value_MakeReal(&callArgs[1], i);
    JS_MakeObject(&callArgs[2], AsObject(self));
    // out is made valid here, so the caller need not prepare it but has to free it whatever the
    // status.
    Value_MakeUndefined(out);
    return JS_Call(thisArg, out, args[0].obj, 3, callArgs);
}

// Calls the callback for each present element in order: visit(i, its result) says whether to go
// on, hole(i) sees the absent ones. False when an exception ended the walk.
template <typename Visit, typename Hole>
bool VisitElements(CInstance* self, int argc, ScriptValue* args, Visit visit, Hole hole) {
    TZObjectBase* store = StoreOf(self);
    // The length is read once, so elements that a callback appends are not visited.
    const int32_t len = store ? store->slot_count : 0;
    for (int32_t i = 0; i < len; ++i) {
        const ScriptValue* element = store->GetSlot(i);
        if (Value_Kind(element) == VALUE_UNSET) {
            hole(i, element);
            continue;
        }
        ScriptValue out;
        const int status = CallBack(self, argc, args, element, i, &out);
        const bool goOn = status != 2 && visit(i, &out);
        Value_Free(&out);
        if (status == 2) return false;
        if (!goOn) break;
    }
    // A walk that visit cut short also ends here, so a caller that cares has to note for itself
    // why it stopped, as WalkElements does with decided.
    return true;
}

void NoHole(int32_t, const ScriptValue*) {}

enum class Walk { Every, Some, ForEach };

void WalkElements(ScriptValue* result, CInstance* self, int argc, ScriptValue* args, Walk walk, const char* name) {
    Value_Free(result);
    // The answer for an early stop is stored first: false for Every, true for Some. Only a walk
    // that reaches the end flips it, so an empty Array gives true for Every and false for Some.
    // ForEach does not stop early.
    if (walk == Walk::Every) Value_MakeBool(result, false);
    if (walk == Walk::Some) Value_MakeBool(result, true);
    if (!AcceptCallback(argc, args, name)) return;
    bool decided = false;
    const bool finished = VisitElements(
        self, argc, args,
        [&](int32_t, ScriptValue* out) {
            const bool truth = JS_ToBoolean(out);
            decided = (walk == Walk::Every && !truth) || (walk == Walk::Some && truth);
            return !decided;
        },
        NoHole);
    if (!finished || decided) return;
    if (walk == Walk::Every) Value_MakeBool(result, true);
    if (walk == Walk::Some) Value_MakeBool(result, false);
}

void Every(ScriptValue* r, CInstance* s, CInstance*, int argc, ScriptValue* a) { WalkElements(r, s, argc, a, Walk::Every, "every"); }
void Some(ScriptValue* r, CInstance* s, CInstance*, int argc, ScriptValue* a) { WalkElements(r, s, argc, a, Walk::Some, "some"); }
void ForEach(ScriptValue* r, CInstance* s, CInstance*, int argc, ScriptValue* a) {
    WalkElements(r, s, argc, a, Walk::ForEach, "forEach");
}

void Map(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    Value_Free(result);
    if (!AcceptCallback(argc, args, "map")) return;
    NewArrayObject(result, 0);
    TZObjectBase* mapped = result->obj;
    // One lambda serves as both visit and hole: callback results and the unset values of holes are
    // written under their source index, so positions match the source.
    const auto put = [mapped](int32_t i, const ScriptValue* value) {
        JS_Array_PutByName(mapped, value, IndexName(uint32_t(i)).text);
        return true;
    };
    VisitElements(self, argc, args, put, put);
}

void Filter(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    if (!AcceptCallback(argc, args, "filter")) return;
    NewArrayObject(result, 0);
    TZObjectBase* kept = result->obj;
    TZObjectBase* store = StoreOf(self);
    VisitElements(
        self, argc, args,
        [kept, store](int32_t i, ScriptValue* out) {
            // Stores the element, not the callback's result, at the current length of kept, so the
            // kept elements close up: keeping 1 and 3 fills 0 and 1.
            if (JS_ToBoolean(out))
                JS_Array_PutByName(kept, store->GetSlot(i), IndexName(uint32_t(JS_ArrayLength(kept))).text);
            return true;
        },
        NoHole);
}

void Reduce(ScriptValue* result, CInstance* self, int argc, ScriptValue* args, bool right, const char* name) {
    if (!AcceptCallback(argc, args, name)) return;
    TZObjectBase* store = StoreOf(self);
    const int32_t len = store ? store->slot_count : 0;
    ScriptValue accumulator;
    JS_MakeUnset(&accumulator);
    int32_t i;
    if (argc >= 2) {
        Value_CopyAssign(&accumulator, &args[1]);
        i = right ? len - 1 : 0;
    } else {
        // Without a starting value the element at the near end becomes the accumulator and the
        // walk begins one further on: for 3 elements that is slot 0 with i at 1, or from the right
        // slot 2 with i at 1.
        if (len > 0) Value_CopyAssign(&accumulator, store->GetSlot(right ? len - 1 : 0));
        i = right ? len - 2 : 1;
    }
    for (; right ? i >= 0 : i < len; right ? --i : ++i) {
        const ScriptValue* element = store->GetSlot(i);
        if (Value_Kind(element) == VALUE_UNSET) continue;
        ScriptValue callArgs[4];
        callArgs[0] = accumulator;
        callArgs[1] = *element;
        Value_MakeReal(&callArgs[2], i);
        JS_MakeObject(&callArgs[3], AsObject(self));
        ScriptValue out;
        Value_MakeUndefined(&out);
        const int status = JS_Call(nullptr, &out, args[0].obj, 4, callArgs);
        // callArgs[0] shares the accumulator without a reference, so the old one may be freed only
        // after the call. The content of out is then taken over as it is, which is why out itself
        // is not freed.
        Value_Free(&accumulator);
        accumulator = out;
        if (status == 2) {
            Value_Free(&accumulator);
            return;
        }
    }
    // The accumulator's reference passes to result here, so the accumulator must not be freed
    // afterwards.
    Value_Free(result);
    *result = accumulator;
}

void ReduceLeft(ScriptValue* r, CInstance* s, CInstance*, int argc, ScriptValue* a) { Reduce(r, s, argc, a, false, "reduce"); }
void ReduceRight(ScriptValue* r, CInstance* s, CInstance*, int argc, ScriptValue* a) {
    Reduce(r, s, argc, a, true, "reduceRight");
}

}  // namespace

// The length column is passed on to JS_AddMethod and does not limit calls; the routines test argc
// themselves.
void JS_InstallArrayMethods(TZObjectBase* prototype) {
    const struct {
        const char* name;
        int32_t length;
        BuiltinFunctionPtr routine;
    } methods[] = {
        {"toString", 0, ToStringMethod}, {"toLocaleString", 0, ToLocaleString}, {"concat", 1, Concat},
        {"join", 0, Join},               {"pop", 0, Pop},                       {"push", 1, Push},
        {"reverse", 0, Reverse},         {"shift", 0, Shift},                   {"slice", 2, Slice},
        {"sort", 1, Sort},               {"splice", 2, Splice},                 {"unshift", 1, Unshift},
        {"indexOf", 1, IndexOf},         {"lastIndexOf", 1, LastIndexOf},       {"every", 1, Every},
        {"some", 1, Some},               {"forEach", 1, ForEach},               {"map", 1, Map},
        {"filter", 1, Filter},           {"reduce", 1, ReduceLeft},             {"reduceRight", 1, ReduceRight},
    };
    for (const auto& m : methods) JS_AddMethod(prototype, m.name, m.routine, m.length);
}
