// The script value: the one datum of every script variable, argument, result and array element,
// with its shared strings and the copy and release rules that keep their reference counts exact.
#pragma once

#include <cstdint>

class CInstance;
class TZObjectBase;
struct ValueArray;
struct SharedString;

enum ValueKind : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0xFFFFFF,
};

constexpr uint32_t kValueKindMask = 0xFFFFFF;

// Property bits of a value held as a variable or a member.
constexpr uint32_t kValueEnumerable = 0x1;
constexpr uint32_t kValueConfigurable = 0x2;
constexpr uint32_t kValueWritable = 0x4;
constexpr uint32_t kValueOwnsPointer = 0x8;
constexpr uint32_t kValueNewVariableFlags = 0x7;

// The root of records a pointer value may own (flags bit 0x8): releasing the value deletes it.
class COwnedObject {
public:
    virtual ~COwnedObject() = default;
};

struct ScriptValue {
    union {
        double real;        // number and bool
        int32_t v32;        // int32 (low half)
        int64_t v64;        // int64
        void* ptr;          // ptr and iterator; pointers use all 8 bytes
        SharedString* str;  // string
        ValueArray* arr;    // array
        TZObjectBase* obj;  // object
    };
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(ScriptValue) == 16, "compiled code relies on the 16-byte value");

inline uint32_t Value_Kind(const ScriptValue* v) { return v->kind & kValueKindMask; }
// Kinds 1 to 4 hold something that release must give up.
inline bool Value_NeedsRelease(const ScriptValue* v) {
    uint32_t k = Value_Kind(v);
    return k >= VALUE_STRING && k <= VALUE_VEC3;
}
// number, int32, int64 and bool.
inline bool Value_IsNumeric(const ScriptValue* v) {
    uint32_t k = Value_Kind(v);
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
}

// The text of a string value, shared by reference count. Strings are immutable.
struct SharedString {
    char* text;        // memory-manager block, may be null
    int32_t refCount;  // 1 when made
    int32_t length;    // strlen of the text when made

    void Init(const char* source);
    void Release();
};

// A new record holding a copy of text (null stays null), with one reference.
SharedString* SharedString_New(const char* text);
void String_Release(SharedString* record);

// Copies src into dst (dst released first, src's references taken before that).
ScriptValue* Value_CopyAssignAny(ScriptValue* dst, const ScriptValue* src);
// The common case inline: a number copied over a value that holds nothing to release.
inline ScriptValue* Value_CopyAssign(ScriptValue* dst, const ScriptValue* src) {
    const uint32_t kind = Value_Kind(src);
    if ((kind == VALUE_REAL || kind == VALUE_INT64 || kind == VALUE_BOOL) && !Value_NeedsRelease(dst)) {
        dst->v64 = src->v64;
        dst->flags = src->flags;
        dst->kind = src->kind;
        return dst;
    }
    return Value_CopyAssignAny(dst, src);
}
void Value_Release(ScriptValue* v);
// Release when needed, then undefined with flags 0.
inline void Value_Free(ScriptValue* v) {
    if (Value_NeedsRelease(v)) Value_Release(v);
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
    v->v64 = 0;
}
const char* Value_Kind_Name(const ScriptValue* v);

// Plain value makers for values that hold nothing.
inline void Value_MakeReal(ScriptValue* v, double d) {
    v->real = d;
    v->flags = 0;
    v->kind = VALUE_REAL;
}
inline void Value_MakeBool(ScriptValue* v, bool b) {
    v->real = b ? 1.0 : 0.0;
    v->flags = 0;
    v->kind = VALUE_BOOL;
}
inline void Value_MakeUndefined(ScriptValue* v) {
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

void Value_SetString(ScriptValue* v, const char* text);
void Value_MakeString(ScriptValue* v, const char* text);
// A string value that takes over a memory-manager block holding a zero-ended text instead of
// copying it (a text too large to be held twice); the value frees the block.
void Value_MakeStringFromBlock(ScriptValue* v, char* block);
const char* Value_StringText(const ScriptValue* v);

// Text helpers; blocks come from the memory manager and go back with Mem_Free.
char* String_Copy(const char* text);
char* String_Concat(const char* a, const char* b);
int32_t String_LengthN(const char* text, int32_t max);

// The execution core's own allocation helpers.
void* Code_AllocAt(uint32_t size, bool clear, const char* file, int line);
void* Code_ReallocAt(void* block, uint32_t size, const char* file, int line);
#define Code_Alloc(size) Code_AllocAt((size), false, __FILE__, __LINE__)
#define Code_AllocClear(size) Code_AllocAt((size), true, __FILE__, __LINE__)
#define Code_Realloc(block, size) Code_ReallocAt((block), (size), __FILE__, __LINE__)
void Mem_Free(void* block);

// The signature every built-in function has.
using BuiltinFunctionPtr = void (*)(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                   ScriptValue* args);
