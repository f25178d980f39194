/*
 * Turns script values into bytes in a buffer and back, through a recursive writer and a recursive
 * reader that must stay mirror images of each other. Both start with the kind word and choose the
 * rest by it, and arrays recurse into their elements. Single numbers travel through the buffer's
 * one scratch value, which is released before it is refilled and after it is read. The reader does
 * not trust counts found in the data: it checks them against the bytes left and stops at the first
 * failure.
 */
#include "Files/Code/Code_Serialise.h"

#include <algorithm>
#include <vector>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Array.h"
#include "Platform/Double.h"

namespace {

// Nested arrays deeper than this in a buffer are taken as damage, not recursed into.
constexpr int kMaxDepth = 4096;

// An upper bound on the items still in the buffer: each takes at least its 4-byte kind word.
int64_t ItemsLeft(const IBuffer* buffer) {
    // Reading a wrap buffer can go on from its start, so its whole size counts and not just the
    // rest. With size 100 and position 60 the bound is 10 items, or 25 for a wrap buffer.
    int64_t bytes = buffer->type == eBuffer_Wrap ? buffer->size : int64_t(buffer->size) - buffer->position;
    return bytes > 0 ? bytes / 4 : 0;
}

// path: the arrays being written around this value, so a cycle is cut instead of followed.
void WriteValue(const ScriptValue* value, IBuffer* buffer, std::vector<const ValueArray*>& path) {
    const uint32_t kind = Value_Kind(value);
    // The raw kind word is stored while the branch is chosen by Value_Kind. The reader does the
    // same with the word it gets back, so both sides take the same branch.
    IBuffer_WriteInt32(buffer, int32_t(value->kind));
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            IBuffer_WriteNumber(buffer, eBuffer_F64, value->real);
            break;
        case VALUE_STRING:
            buffer->WriteString(Value_StringText(value));
            break;
        case VALUE_ARRAY: {
            const ValueArray* array = value->arr;
            if (!array) break;
            path.push_back(array);
            // The order is row count, then for each row its length and its elements. One row of
            // two reals takes 4 + 4 + 4 + 2 * 12 = 36 bytes, leaving out any alignment padding.
            IBuffer_WriteInt32(buffer, array->rowCount);
            for (int32_t r = 0; r < array->rowCount; ++r) {
                const ArrayRow& row = array->rows[r];
                IBuffer_WriteInt32(buffer, row.length);
                for (int32_t c = 0; c < row.length; ++c) {
                    const ScriptValue* item = &row.items[c];
                    const bool cycle = Value_Kind(item) == VALUE_ARRAY &&
                                       std::find(path.begin(), path.end(), item->arr) != path.end();
                    // The depth limit matches the reader's. The deepest array written is number
                    // 4096 on the path, which is read at depth 4095, and its elements are all
                    // written as undefined, so the reader's limit is not reached by data written
                    // here.
                    if (cycle || path.size() >= size_t(kMaxDepth)) {
                        // An array holding itself is written as undefined where it recurs.
                        IBuffer_WriteInt32(buffer, VALUE_UNDEFINED);
                    } else {
                        WriteValue(item, buffer, path);
                    }
                }
            }
            // The path holds just the enclosing arrays, so an array used twice side by side is no
            // cycle. It is written out twice and comes back as two separate arrays.
            path.pop_back();
            break;
        }
        case VALUE_PTR:
            // Pointers keep all 64 bits; they mean something only within the same run.
            IBuffer_WriteUInt64(buffer, int64_t(reinterpret_cast<intptr_t>(value->ptr)));
            break;
        case VALUE_INT32:
            IBuffer_WriteInt32(buffer, value->v32);
            break;
        case VALUE_INT64:
            IBuffer_WriteUInt64(buffer, value->v64);
            break;
        // Undefined, and other kinds without a case, consist of the kind word alone; the reader's
        // default branch likewise reads nothing more.
        default:
            break;
    }
}

bool ReadValue(ScriptValue* value, IBuffer* buffer, int depth) {
    // The old payload is overwritten without being released, which is why the caller must pass an
    // emptied value.
    value->v64 = 0;
    bool ok = true;
    value->kind = uint32_t(IBuffer_ReadInt32(buffer, &ok));
    if (!ok) {
        value->kind = VALUE_UNDEFINED;
        return false;
    }
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            value->real = IBuffer_ReadNumber(buffer, eBuffer_F64, &ok);
            return ok;
        case VALUE_STRING: {
            const uint32_t kind = value->kind;
            char* text = buffer->ReadString();
            // The text read is a separate block that is freed below. If it is null, the value
            // still gets an empty string, but the read counts as failed.
            value->str = SharedString_New(text ? text : "");
            value->kind = kind;
            Mem_Free(text);
            return text != nullptr;
        }
        case VALUE_ARRAY: {
            ValueArray* array = ValueArray_Create(value);
            value->arr = array;
            if (depth >= kMaxDepth) return false;
            int32_t rows = IBuffer_ReadInt32(buffer, &ok);
            if (!ok) return false;
            // Each row needs at least its 4-byte length, so a larger count must be damage. It is
            // refused before memory is allocated: with 40 bytes left, 11 rows are too many.
            if (rows < 0 || rows > ItemsLeft(buffer)) return false;
            if (rows > 0) {
                array->rows = static_cast<ArrayRow*>(Code_AllocClear(uint32_t(rows) * sizeof(ArrayRow)));
                // The count is set as soon as the cleared rows exist, so after a failure further
                // on the rows not yet read are simply empty.
                array->rowCount = rows;
            }
            for (int32_t r = 0; r < rows; ++r) {
                int32_t length = IBuffer_ReadInt32(buffer, &ok);
                if (!ok || length < 0 || length > ItemsLeft(buffer)) return false;
                ArrayRow& row = array->rows[r];
                if (length > 0) {
                    row.items = static_cast<ScriptValue*>(Code_AllocClear(uint32_t(length) * sizeof(ScriptValue)));
                    row.length = length;
                }
                for (int32_t c = 0; c < length; ++c)
                    if (!ReadValue(&row.items[c], buffer, depth + 1)) return false;
            }
            return true;
        }
        case VALUE_PTR:
            value->ptr = reinterpret_cast<void*>(intptr_t(IBuffer_ReadInt64(buffer, &ok)));
            return ok;
        case VALUE_INT32:
            value->v32 = IBuffer_ReadInt32(buffer, &ok);
            return ok;
        case VALUE_INT64:
            value->v64 = IBuffer_ReadInt64(buffer, &ok);
            return ok;
        default:
            return true;
    }
}

}  // namespace

int IBuffer_WriteNumber(IBuffer* buffer, int dataType, double n) {
    Value_Free(&buffer->scratch);
    Value_MakeReal(&buffer->scratch, n);
    return buffer->WriteValue(dataType, &buffer->scratch);
}

int IBuffer_WriteInt32(IBuffer* buffer, int32_t n) { return IBuffer_WriteNumber(buffer, eBuffer_S32, n); }

// The integer goes into the scratch value directly and not through IBuffer_WriteNumber, because a
// double is exact only up to 2^53: 9007199254740993 would come back as 9007199254740992.
int IBuffer_WriteUInt64(IBuffer* buffer, int64_t n) {
    Value_Free(&buffer->scratch);
    buffer->scratch.v64 = n;
    buffer->scratch.kind = VALUE_INT64;
    return buffer->WriteValue(eBuffer_U64, &buffer->scratch);
}

double IBuffer_ReadNumber(IBuffer* buffer, int dataType, bool* ok) {
    const int code = buffer->ReadValue(dataType, &buffer->scratch);
    double d = 0.0;
    // The buffer may hand back a real or a 64-bit integer depending on the data type; another kind
    // gives 0.
    switch (Value_Kind(&buffer->scratch)) {
        case VALUE_REAL: d = buffer->scratch.real; break;
        case VALUE_INT64: d = double(buffer->scratch.v64); break;
        default: break;
    }
    Value_Free(&buffer->scratch);
    if (ok) *ok = code == 0;
    return d;
}

int32_t IBuffer_ReadInt32(IBuffer* buffer, bool* ok) {
    // Going through a double loses nothing here, since it holds all 32-bit integers exactly.
    return Double_ToInt32(IBuffer_ReadNumber(buffer, eBuffer_S32, ok));
}

int64_t IBuffer_ReadInt64(IBuffer* buffer, bool* ok) {
    const int code = buffer->ReadValue(eBuffer_U64, &buffer->scratch);
    int64_t n = Value_Kind(&buffer->scratch) == VALUE_INT64 ? buffer->scratch.v64 : 0;
    Value_Free(&buffer->scratch);
    if (ok) *ok = code == 0;
    return n;
}

void Value_Serialise(const ScriptValue* value, IBuffer* buffer) {
    std::vector<const ValueArray*> path;
    WriteValue(value, buffer, path);
}

bool Value_Deserialise(ScriptValue* value, IBuffer* buffer) { return ReadValue(value, buffer, 0); }
