/*
 * Assigns, releases and builds script values while keeping the reference counts of strings and
 * arrays in step. An assignment takes the new reference, gives up the old one through
 * Value_Release and then writes the payload. String texts and their records are both blocks of the
 * memory manager, so the text helpers, the makers and SharedString::Release must keep to that
 * allocator. An object held by pointer has a single owning value instead of a count.
 */
#include "Files/Code/Code_Value.h"

#include <cstring>
#include <new>

#include "Files/Code/Code_Array.h"
#include "Platform/MemoryManager.h"

void* Code_AllocAt(uint32_t size, bool clear, const char* file, int line) {
    return MemoryManager_Alloc(size, file, line, clear);
}

void* Code_ReallocAt(void* block, uint32_t size, const char* file, int line) {
    return MemoryManager_Realloc(block, size, file, line);
}

void Mem_Free(void* block) {
    if (block) MemoryManager_Free(block);
}

// ---------------------------------------------------------------------------------------------
// Text helpers

char* String_Copy(const char* text) {
    if (!text) return nullptr;
    Trace_Push("string copy");
    size_t length = strlen(text);
    // The block is cleared, so the byte after the copied text is already the closing zero.
    auto* copy = static_cast<char*>(Code_AllocClear(uint32_t(length + 1)));
    memcpy(copy, text, length);
    Trace_Pop();
    return copy;
}

char* String_Concat(const char* a, const char* b) {
    // A null side counts as absent, and two nulls give null; otherwise the result is a new block
    // even when only one side has text.
    if (!a) return String_Copy(b);
    if (!b) return String_Copy(a);
    size_t la = strlen(a);
    size_t lb = strlen(b);
    auto* joined = static_cast<char*>(Code_Alloc(uint32_t(la + lb + 1)));
    memcpy(joined, a, la);
    memcpy(joined + la, b, lb + 1);
    return joined;
}

// The limit is tested before the byte, so text needs no closing zero within max bytes.
int32_t String_LengthN(const char* text, int32_t max) {
    int32_t n = 0;
    while (n < max && text[n] != '\0') ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Shared strings

void SharedString::Init(const char* source) {
    length = source ? int32_t(strlen(source)) : 0;
    text = String_Copy(source);
    refCount = 1;
}

void SharedString::Release() {
    // Callers must drop their pointer after this, since the last release frees the record itself.
    if (--refCount > 0) return;
    Mem_Free(text);
    text = nullptr;
    length = 0;
    // The record comes from the memory manager too, so leak counts see it.
    MemoryManager_Free(this);
}

SharedString* SharedString_New(const char* text) {
    void* block = Code_AllocClear(sizeof(SharedString));
    auto* record = new (block) SharedString;
    record->Init(text);
    return record;
}

void String_Release(SharedString* record) {
    if (record) record->Release();
}

// ---------------------------------------------------------------------------------------------
// Copy and release

ScriptValue* Value_CopyAssignAny(ScriptValue* dst, const ScriptValue* src) {
    if (dst == src) return dst;
    // The source's references are taken before dst is released: dst may hold the last reference
    // to an array that src lives in.
    const ScriptValue source = *src;
    const uint32_t kind = Value_Kind(&source);
    if (kind == VALUE_STRING && source.str) ++source.str->refCount;
    if (kind == VALUE_ARRAY && source.arr) ++source.arr->refCount;
    // When dst and src share a string with count 2, the count goes to 3 above and back to 2 here,
    // never touching 0.
    if (Value_NeedsRelease(dst)) Value_Release(dst);
    dst->kind = source.kind;
    dst->flags = source.flags;
    switch (kind) {
        case VALUE_REAL:
        case VALUE_INT64:
        case VALUE_BOOL:
            dst->v64 = source.v64;
            break;
        case VALUE_STRING:
            dst->str = source.str;
            break;
        case VALUE_ARRAY:
            dst->arr = source.arr;
            // The first value to receive an ownerless array becomes its owner; later copies add a
            // reference and leave the owner alone.
            if (source.arr && !source.arr->owner) source.arr->owner = dst;
            break;
        case VALUE_PTR:
            dst->ptr = source.ptr;
            // Only one value may own the object: a copy never does.
            dst->flags &= ~kValueOwnsPointer;
            break;
        case VALUE_OBJECT:
        case VALUE_ITERATOR:
            dst->ptr = source.ptr;
            break;
        case VALUE_INT32:
            dst->v32 = source.v32;
            break;
        default:
            break;
    }
    return dst;
}

// Gives up what v holds but leaves kind and flags; the pointers given up are nulled so that a
// second release finds nothing to free. Value_Free does the full reset.
void Value_Release(ScriptValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_STRING:
            String_Release(v->str);
            v->str = nullptr;
            break;
        case VALUE_ARRAY:
            if (v->arr) {
                ValueArray_Release(v->arr, v);
                v->arr = nullptr;
            }
            break;
        case VALUE_PTR:
            // Without the flag the pointer is only borrowed and stays in place.
            if ((v->flags & kValueOwnsPointer) && v->ptr) {
                delete static_cast<COwnedObject*>(v->ptr);
                v->ptr = nullptr;
            }
            break;
        default:
            break;
    }
}

const char* Value_Kind_Name(const ScriptValue* v) {
    static const char* const kNames[] = {"number", "string", "array",   "ptr",   "vec3",
                                         "undefined", "object", "int32", "vec4",  "vec44",
                                         "int64",  "accessor", "null",  "bool",  "iterator"};
    uint32_t k = Value_Kind(v);
    // The bound turns kinds past 14, such as VALUE_UNSET, into "unknown".
    return k < sizeof kNames / sizeof kNames[0] ? kNames[k] : "unknown";
}

// ---------------------------------------------------------------------------------------------
// String values

void Value_SetString(ScriptValue* v, const char* text) {
    // The old value goes first, so text must not point into the string v holds.
    Value_Free(v);
    v->str = SharedString_New(text);
    v->kind = VALUE_STRING;
}

// v is overwritten without a release, so it must hold nothing; Value_SetString is the one for a
// live value.
void Value_MakeString(ScriptValue* v, const char* text) {
    v->v64 = 0;
    v->str = SharedString_New(text);
    v->kind = VALUE_STRING;
}

void Value_MakeStringFromBlock(ScriptValue* v, char* block) {
    auto* record = new (Code_AllocClear(sizeof(SharedString))) SharedString;
    record->text = block;
    record->length = block ? int32_t(strlen(block)) : 0;
    record->refCount = 1;
    // Clearing all 8 bytes first leaves no stale upper half where pointers are 4 bytes wide.
    v->v64 = 0;
    v->str = record;
    v->kind = VALUE_STRING;
}

// The pointer is borrowed and dies with the record's last reference; null means no string or a
// string without text.
const char* Value_StringText(const ScriptValue* v) {
    if (Value_Kind(v) != VALUE_STRING || !v->str) return nullptr;
    return v->str->text;
}
