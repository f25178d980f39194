/*
 * Implements script arrays as a counted record of rows, where a row is its own block of values and
 * the record's owner pointer steers copy on write. Array_ElementForWrite and Array_SetElementAny
 * first detach a record that is shared and owned elsewhere, then the table grows until the element
 * exists. Reads stay within the present bounds, and two of the three readers also claim an
 * ownerless record for the value they read through. Engine reads and stores that miss leave their
 * details in one shared failure record, which stays until the next miss or an explicit clear.
 */
#include "Files/Code/Code_Array.h"

#include <cstring>

#include "Files/Code/Code_Main.h"
#include "Platform/MemoryManager.h"

namespace {

ArrayFailedIndex g_failedIndex;

// Index 64003 gives row 2, column 3. C++ division truncates toward zero, so -5 gives row 0, column
// -5; callers therefore have to test both parts for a negative sign.
void SplitIndex(int32_t index, int32_t& row, int32_t& column) {
    row = index / kArrayRowWidth;
    column = index % kArrayRowWidth;
}

void RecordFailure(const ValueArray* array, int32_t row, int32_t column) {
    g_failedIndex.failed = 1;
    g_failedIndex.row = row;
    g_failedIndex.column = column;
    g_failedIndex.rowCount = array ? array->rowCount : 0;
    // The row is checked against the table before its length is read, because a failed index may
    // name a row that does not exist.
    g_failedIndex.rowLength =
        (array && row >= 0 && row < array->rowCount) ? array->rows[row].length : -1;
}

// The memory manager's resize fills the new bytes with zeros, so new rows are empty and new
// elements read as the number 0.
void GrowRows(ValueArray* array, int32_t rowCount) {
    if (rowCount <= array->rowCount) return;
    // The block may move, so an ArrayRow pointer taken before this call must not be used after it.
    array->rows = static_cast<ArrayRow*>(Code_Realloc(array->rows, uint32_t(rowCount) * sizeof(ArrayRow)));
    array->rowCount = rowCount;
}

// Grows to exactly the requested length and never shrinks. Storing column 9 in an empty row makes
// ten elements, and columns 0 to 8 read as 0. Element pointers into the row are stale afterwards.
void GrowRow(ArrayRow* row, int32_t length) {
    if (length <= row->length) return;
    row->items = static_cast<ScriptValue*>(Code_Realloc(row->items, uint32_t(length) * sizeof(ScriptValue)));
    row->length = length;
}

void Destroy(ValueArray* array) {
    for (int32_t r = 0; r < array->rowCount; ++r) {
        ArrayRow& row = array->rows[r];
        // Release runs from the inside out: elements, their row block, the row table, then the
        // record, since an inner level is reached through the outer one.
        for (int32_t c = 0; c < row.length; ++c) Value_Free(&row.items[c]);
        Mem_Free(row.items);
    }
    Mem_Free(array->rows);
    Mem_Free(array);
}

// Makes value an array owned by value, dropping whatever it held.
void MakeArray(ScriptValue* value) {
    Value_Free(value);
    // The new record has a count of 1 and value as its owner, so the write that follows needs no
    // copy.
    value->arr = ValueArray_Create(value);
    value->kind = VALUE_ARRAY;
}

// The kind alone is not enough: a value can be marked as an array while its record pointer is
// null.
bool IsArrayWithRecord(const ScriptValue* value) { return Value_Kind(value) == VALUE_ARRAY && value->arr; }

}  // namespace

const ArrayFailedIndex& Array_FailedIndex() { return g_failedIndex; }
void Array_ClearFailedIndex() { g_failedIndex = ArrayFailedIndex{}; }

ValueArray* ValueArray_Create(ScriptValue* owner) {
    auto* array = static_cast<ValueArray*>(Code_AllocClear(sizeof(ValueArray)));
    array->refCount = 1;
    array->owner = owner;
    return array;
}

// Decides by the count before the decrement, so 1 means that the last reference is going away.
void ValueArray_Release(ValueArray* array, ScriptValue* holder) {
    int32_t count = array->refCount--;
    // Forgetting the holder keeps its address, which a different value may occupy later, from
    // passing as the owner. A surviving record can then be claimed by the next value that reads
    // it.
    if (array->owner == holder) array->owner = nullptr;
    if (count <= 1) Destroy(array);
}

// Moves the caller's reference from the old record to the new one, which starts with a count of 1.
// The caller must replace its pointer with the result, as the writers here do, and must not
// release the old record as well.
ValueArray* Array_Copy(ValueArray* array, ScriptValue* newOwner) {
    if (!array) return nullptr;
    ValueArray* copy = ValueArray_Create(newOwner);
    if (array->rowCount > 0) {
        copy->rows = static_cast<ArrayRow*>(Code_AllocClear(uint32_t(array->rowCount) * sizeof(ArrayRow)));
        copy->rowCount = array->rowCount;
        for (int32_t r = 0; r < array->rowCount; ++r) {
            const ArrayRow& from = array->rows[r];
            ArrayRow& to = copy->rows[r];
            to.length = from.length;
            if (from.length <= 0) continue;
            to.items = static_cast<ScriptValue*>(Code_AllocClear(uint32_t(from.length) * sizeof(ScriptValue)));
            for (int32_t c = 0; c < from.length; ++c) Value_CopyAssign(&to.items[c], &from.items[c]);
        }
    }
    // The old record was shared, so it survives.
    --array->refCount;
    return copy;
}

ScriptValue* Array_ElementForWrite(ScriptValue* value, int32_t index) {
    int32_t row, column;
    SplitIndex(index, row, column);
    if (!IsArrayWithRecord(value)) {
        MakeArray(value);
    } else if (value->arr->owner != value && value->arr->refCount != 1) {
        // Reached when the record is shared and its owner is another value or null. If b shares
        // the record that a owns, a write through b copies it, while a write through a changes it
        // in place. With a count of 1 there is no other holder to protect, so no copy is made.
        value->arr = Array_Copy(value->arr, value);
    }
    ValueArray* array = value->arr;
    if (row >= array->rowCount) GrowRows(array, row + 1);
    if (row < 0) return nullptr;
    ArrayRow* r = &array->rows[row];
    if (column >= r->length) GrowRow(r, column + 1);
    // Index -5 splits into row 0, column -5 and ends here, so callers must be ready for null. A
    // valid result points into the row's block and lasts until that row grows or the record is
    // destroyed.
    if (column < 0) return nullptr;
    return &r->items[column];
}

void Array_SetElementAny(ScriptValue* holder, const ScriptValue* value, int32_t index) {
    if (index == kArrayNoIndex) {
        // Naming the source as owner before the assignment means that a later write through
        // holder, while the record is shared, makes a private copy.
        if (IsArrayWithRecord(value) && !value->arr->owner) value->arr->owner = const_cast<ScriptValue*>(value);
        Value_CopyAssign(holder, value);
        return;
    }
    if (!IsArrayWithRecord(holder)) {
        if (value == holder) {
            // Storing a variable into an element of itself stores its old content.
            ScriptValue keep{};
            keep.kind = VALUE_UNDEFINED;
            Value_CopyAssign(&keep, value);
            // MakeArray frees holder's content, which is the value being stored, so the copy in
            // keep has to exist by now.
            MakeArray(holder);
            Array_StoreElement(holder, &keep, index);
            Value_Free(&keep);
            return;
        }
        MakeArray(holder);
        Array_StoreElement(holder, value, index);
        return;
    }
    if (holder->arr->owner != holder && holder->arr->refCount != 1) {
        holder->arr = Array_Copy(holder->arr, holder);
    }
    // Only an unshared record can still lack an owner at this point; a shared one was just
    // replaced by a copy that holder owns.
    if (!holder->arr->owner) holder->arr->owner = holder;
    Array_StoreElement(holder, value, index);
}

// Stores without any copy-on-write test, so the caller must have detached a shared record first.
// Each way out pops the trace entry pushed here.
void Array_StoreElement(ScriptValue* holder, const ScriptValue* value, int32_t index) {
    Trace_Push("Array Set Value");
    int32_t row, column;
    SplitIndex(index, row, column);
    ValueArray* array = IsArrayWithRecord(holder) ? holder->arr : nullptr;
    if (!array) {
        RecordFailure(nullptr, row, column);
        Trace_Pop();
        return;
    }
    // The value may be an element of this very array, which growing moves: work from a bitwise
    // snapshot (the records it points to stay alive while the array does).
    const ScriptValue source = *value;
    if (row >= array->rowCount) GrowRows(array, row + 1);
    if (row >= 0 && column >= 0) {
        ArrayRow* r = &array->rows[row];
        if (column >= r->length) GrowRow(r, column + 1);
        // The snapshot borrows the references of value and is therefore never freed; the element
        // takes its own through the assignment.
        Value_CopyAssign(&r->items[column], &source);
    } else {
        RecordFailure(array, row, column);
    }
    Trace_Pop();
}

bool Array_GetElementAny(ScriptValue* out, ScriptValue* holder, int32_t index) {
    if (Value_Kind(holder) == VALUE_ARRAY) {
        ValueArray* array = holder->arr;
        if (array && !array->owner) array->owner = holder;
        // The copy rule releases out first, after taking the source's references.
        if (index == kArrayNoIndex) {
            Value_CopyAssign(out, holder);
            return true;
        }
        int32_t row, column;
        SplitIndex(index, row, column);
        if (array && row >= 0 && row < array->rowCount && column >= 0 && column < array->rows[row].length) {
            Value_CopyAssign(out, &array->rows[row].items[column]);
            return true;
        }
        // A miss raises no script error: the details go to the failure record, out becomes the
        // number 0 and the result is false.
        RecordFailure(array, row, column);
        Value_Free(out);
        Value_MakeReal(out, 0.0);
        return false;
    }
    // After the error the index is ignored: out receives the whole value and the call still
    // reports true.
    if (index != kArrayNoIndex) Script_Error("trying to index a variable which is not an array");
    Value_CopyAssign(out, holder);
    return true;
}

// The strictly reading variant: it changes no ownership, raises an error just for an unset value,
// and answers other misses with a quiet null.
const ScriptValue* Array_ElementPtr(const ScriptValue* value, int32_t index) {
    if (Value_Kind(value) == VALUE_UNSET) {
        Script_Error("ARRAY argument is unset");
        return nullptr;
    }
    if (!IsArrayWithRecord(value)) return nullptr;
    int32_t row, column;
    SplitIndex(index, row, column);
    const ValueArray* array = value->arr;
    if (row < 0 || row >= array->rowCount) return nullptr;
    if (column < 0 || column >= array->rows[row].length) return nullptr;
    return &array->rows[row].items[column];
}

ScriptValue* Array_ElementForRead(ScriptValue* value, int32_t index) {
    if (!IsArrayWithRecord(value)) {
        Script_Error("trying to index variable that is not an array");
        // A value that is not an array stands in for its own element after the error, whereas an
        // index out of bounds gives null.
        return value;
    }
    int32_t row, column;
    SplitIndex(index, row, column);
    ValueArray* array = value->arr;
    if (!array->owner) array->owner = value;
    if (row < 0 || row >= array->rowCount) {
        Script_Error("first index out of bounds request %d maximum size is %d", row, array->rowCount);
        return nullptr;
    }
    if (column < 0 || column >= array->rows[row].length) {
        Script_Error("second index out of bounds request %d,%d maximum size is %d", row, column, array->rowCount);
        return nullptr;
    }
    return &array->rows[row].items[column];
}
