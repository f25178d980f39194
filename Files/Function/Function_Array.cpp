// Type tests and array built-ins. The array built-ins work on the array record the argument
// shares with the caller, so a store is seen by every holder of that record.
#include <algorithm>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Main.h"
#include "Files/Function/Function_Math_Builtins.h"

namespace {

// The type tests compare the whole kind word, flag bits included.
void KindTest(ScriptValue* result, int argc, ScriptValue* args, uint32_t kind) {
    Value_MakeReal(result, argc > 0 && args[0].kind == kind ? 1.0 : 0.0);
}

// Array built-ins take a kind word of exactly 2 with a record, unless they say otherwise.
bool IsArrayRecord(const ScriptValue* v) { return v->kind == VALUE_ARRAY && v->arr; }
bool IsArrayMasked(const ScriptValue* v) { return Value_Kind(v) == VALUE_ARRAY; }

// Row and column of a script index, wrapped to 32 bits as the engine's indices are.
int32_t Index2D(int32_t row, int32_t column) {
    return int32_t(uint32_t(row) * uint32_t(kArrayRowWidth) + uint32_t(column));
}

int32_t WrapAdd(int32_t a, int64_t b) { return int32_t(uint32_t(a) + uint32_t(uint64_t(b))); }

// The checks of array_set and array_set_2D: an array record first, then the exact argument count.
bool CheckStoreArgs(int argc, ScriptValue* args, int wantArgc, const char* name) {
    if (argc < 1 || !IsArrayRecord(&args[0])) {
        Script_Error("%s :: argument 0 is not an array", name);
        return false;
    }
    if (argc != wantArgc) {
        Script_Error("%s :: takes %d arguments", name, wantArgc);
        return false;
    }
    return true;
}

// array_set and array_set_2D with their checks; the stored value is argument `valueArg`.
bool CheckedStore(int argc, ScriptValue* args, int wantArgc, const char* name, int32_t index, int valueArg) {
    if (!CheckStoreArgs(argc, args, wantArgc, name)) return false;
    Array_StoreElement(&args[0], &args[valueArg], index);
    return true;
}

// The index argument(s) of the set forms, read only when present.
int32_t Index1DArg(int argc, ScriptValue* args) { return argc > 1 ? Arg_Int32(args, 1) : 0; }
int32_t Index2DArg(int argc, ScriptValue* args) {
    int32_t row = argc > 1 ? Arg_Int32(args, 1) : 0;
    int32_t column = argc > 2 ? Arg_Int32(args, 2) : 0;
    return Index2D(row, column);
}

// The element before the store goes into the result (0 outside the array), then the store.
// Without the value argument there is nothing to store.
void StorePost(ScriptValue* result, int argc, ScriptValue* args, int valueArg, int32_t index) {
    if (argc < 1) return;
    Array_GetElement(result, &args[0], index);
    if (argc > valueArg && IsArrayRecord(&args[0])) Array_StoreElement(&args[0], &args[valueArg], index);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Type tests

void F_IsBool(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_BOOL);
}
void F_IsReal(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_REAL);
}
void F_IsString(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_STRING);
}
void F_IsArray(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_ARRAY);
}
void F_IsUndefined(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_UNDEFINED);
}
void F_IsInt32(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_INT32);
}
void F_IsInt64(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_INT64);
}
void F_IsPtr(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_PTR);
}
void F_IsVec3(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_VEC3);
}
void F_IsVec4(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_VEC4);
}
void F_IsMatrix(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KindTest(result, argc, args, VALUE_VEC44);
}

void F_Typeof(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetString(result, Value_Kind_Name(&args[0]));
}

// ---------------------------------------------------------------------------------------------
// Measuring

void F_ArrayLength1D(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const ScriptValue& a = args[0];
    bool hasRow = IsArrayRecord(&a) && a.arr->rowCount > 0;
    Value_MakeReal(result, hasRow ? double(a.arr->rows[0].length) : 0.0);
}

void F_ArrayLength2D(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, 0.0);
    if (!IsArrayRecord(&args[0])) return;
    int32_t row = Arg_Int32(args, 1);
    const ValueArray* array = args[0].arr;
    if (row >= 0 && row < array->rowCount) Value_MakeReal(result, double(array->rows[row].length));
}

void F_ArrayHeight2D(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    bool one = argc == 1 && IsArrayRecord(&args[0]);
    Value_MakeReal(result, one ? double(args[0].arr->rowCount) : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Reading and storing

void F_ArrayGet(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    if (!IsArrayRecord(&args[0])) return;
    int32_t index = Arg_Int32(args, 1);
    if (Array_GetElement(result, &args[0], index)) return;
    const ArrayFailedIndex& failed = Array_FailedIndex();
    Script_Error("array_get :: Index [%d,%d] out of range [%d,%d]", index / kArrayRowWidth, index % kArrayRowWidth,
                 failed.rowCount, failed.rowLength);
}

void F_ArraySet(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CheckedStore(argc, args, 3, "array_set", Index1DArg(argc, args), 2);
}

void F_ArraySetPre(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CheckedStore(argc, args, 3, "array_set", Index1DArg(argc, args), 2)) Value_CopyAssign(result, &args[2]);
}

void F_ArraySetPost(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    StorePost(result, argc, args, 2, Index1DArg(argc, args));
}

void F_ArrayGet2D(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc != 3 || !IsArrayRecord(&args[0])) return;
    Array_GetElement(result, &args[0], Index2DArg(argc, args));
}

void F_ArraySet2D(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CheckedStore(argc, args, 4, "array_set_2d", Index2DArg(argc, args), 3);
}

void F_ArraySet2DPre(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CheckedStore(argc, args, 4, "array_set_2d", Index2DArg(argc, args), 3)) Value_CopyAssign(result, &args[3]);
}

void F_ArraySet2DPost(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!CheckStoreArgs(argc, args, 4, "array_set_2d")) return;
    StorePost(result, argc, args, 3, Index2DArg(argc, args));
}

// ---------------------------------------------------------------------------------------------
// Comparing, making and copying

void F_ArrayEquals(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc != 2) {
        Script_Error("array_equals :: takes 2 arguments");
        return;
    }
    if (!IsArrayMasked(&args[0]) || !IsArrayMasked(&args[1])) {
        Script_Error(args[0].kind == VALUE_ARRAY ? "array_equals :: argument 1 is not an array"
                                                 : "array_equals :: argument 0 is not an array");
        return;
    }
    const ValueArray* a = args[0].arr;
    const ValueArray* b = args[1].arr;
    const int32_t rowsA = a ? a->rowCount : 0;
    const int32_t rowsB = b ? b->rowCount : 0;
    bool equal = rowsA == rowsB;
    const double epsilon = Value_Epsilon();
    for (int32_t r = 0; equal && r < rowsA; ++r) {
        const ArrayRow& rowA = a->rows[r];
        const ArrayRow& rowB = b->rows[r];
        equal = rowA.length == rowB.length;
        for (int32_t c = 0; equal && c < rowA.length; ++c) equal = Value_Compare(&rowA.items[c], &rowB.items[c], epsilon) == 0;
    }
    Value_Free(result);
    Value_MakeBool(result, equal);
}

void F_ArrayCreate(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    int32_t size = argc > 0 ? Arg_Int32(args, 0) : 0;
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    if (size <= 0) return;
    if (argc >= 2) {
        for (int32_t i = size - 1; i >= 0; --i) Array_StoreElement(result, &args[1], i);
        return;
    }
    // Every element is the number 0: growing a row fills it with zeros, so one store at the last
    // index of each row, from the last row back, makes them all.
    ScriptValue zero;
    Value_MakeReal(&zero, 0.0);
    for (int32_t last = size - 1; last >= 0; last = (last / kArrayRowWidth) * kArrayRowWidth - 1) {
        Array_StoreElement(result, &zero, last);
    }
}

void F_ArrayCopy(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc != 5) {
        Script_Error("array_copy :: takes 5 arguments");
        return;
    }
    if (!IsArrayMasked(&args[0]) || Value_Kind(&args[2]) != Value_Kind(&args[0])) {
        Script_Error(args[0].kind == VALUE_ARRAY ? "array_copy :: argument 2 is not an array"
                                                 : "array_copy :: argument 0 is not an array");
        return;
    }
    const int32_t destIndex = Arg_Int32(args, 1);
    const int32_t srcIndex = Arg_Int32(args, 3);
    const int32_t length = Arg_Int32(args, 4);
    const ValueArray* source = args[2].arr;
    if (!source || !args[0].arr) return;
    // From the last element to the first, also within one array. Indices the source cannot hold
    // (before 0 or past its last row) are skipped: they would copy nothing.
    const int64_t sourceEnd = int64_t(source->rowCount) * kArrayRowWidth;
    int64_t k = std::min<int64_t>(int64_t(length) - 1, sourceEnd - 1 - srcIndex);
    const int64_t kFirst = std::max<int64_t>(0, -int64_t(srcIndex));
    for (; k >= kFirst; --k) {
        const ScriptValue* element = Array_ElementPtr(&args[2], int32_t(srcIndex + k));
        if (element) Array_StoreElement(&args[0], element, WrapAdd(destIndex, k));
    }
}
