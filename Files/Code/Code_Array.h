// Script arrays: reference-counted two-level tables of values with an owning value that decides
// copy on write. An element index is row * 32000 + column.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

constexpr int32_t kArrayRowWidth = 32000;
// The index that means the whole value rather than an element.
constexpr int32_t kArrayNoIndex = INT32_MIN;

struct ArrayRow {
    int32_t length;
    ScriptValue* items;  // memory-manager block, null while the length is 0
};

struct ValueArray {
    int32_t refCount;
    ArrayRow* rows;      // memory-manager block, null while there are none
    ScriptValue* owner;  // compared, never read through
    uint32_t visitStamp;
    int32_t rowCount;
};

// What the last failed engine read or store of an element looked at.
struct ArrayFailedIndex {
    uint8_t failed;
    int32_t row;
    int32_t column;
    int32_t rowCount;   // 0 when there was no array record
    int32_t rowLength;  // -1 when the row does not exist
};
const ArrayFailedIndex& Array_FailedIndex();
void Array_ClearFailedIndex();

ValueArray* ValueArray_Create(ScriptValue* owner);
// Gives up holder's reference; destroys the array when it was the last.
void ValueArray_Release(ValueArray* array, ScriptValue* holder);
ValueArray* Array_Copy(ValueArray* array, ScriptValue* newOwner);

ScriptValue* Array_ElementForWrite(ScriptValue* value, int32_t index);
ScriptValue* Array_ElementForRead(ScriptValue* value, int32_t index);
const ScriptValue* Array_ElementPtr(const ScriptValue* value, int32_t index);
void Array_SetElementAny(ScriptValue* holder, const ScriptValue* value, int32_t index);
void Array_StoreElement(ScriptValue* holder, const ScriptValue* value, int32_t index);
bool Array_GetElementAny(ScriptValue* out, ScriptValue* holder, int32_t index);
// Stores value in holder, or in its element index (kArrayNoIndex: the whole value).
inline void Array_SetElement(ScriptValue* holder, const ScriptValue* value, int32_t index) {
    if (index == kArrayNoIndex && Value_Kind(value) != VALUE_ARRAY) {
        Value_CopyAssign(holder, value);
        return;
    }
    Array_SetElementAny(holder, value, index);
}
// Reads holder, or its element index, into out; false for an element that is not there.
inline bool Array_GetElement(ScriptValue* out, ScriptValue* holder, int32_t index) {
    if (index == kArrayNoIndex && Value_Kind(holder) != VALUE_ARRAY) {
        Value_CopyAssign(out, holder);
        return true;
    }
    return Array_GetElementAny(out, holder, index);
}
