/*
 * Checks how a script value is laid out and how copying and freeing keep reference counts and
 * ownership right for strings, arrays and owned pointers, then covers the text helpers and the
 * conversion of doubles to integers. The sharing tests build a value, copy it with
 * Value_CopyAssign, free the holders one at a time and read the counts in between. An array record
 * also names one owning value: freeing that value clears the name, and the next copy of the
 * ownerless array takes it over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Value.h"
#include "Platform/Double.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

TEST(ScriptValue, LayoutIsSixteenBytes) {
    EXPECT_EQ(sizeof(ScriptValue), 16u);
    EXPECT_EQ(offsetof(ScriptValue, flags), 8u);
    EXPECT_EQ(offsetof(ScriptValue, kind), 12u);
    // The address uses both 32-bit halves, so a copy that moved only the low half would be
    // noticed.
    ScriptValue v = Ptr(reinterpret_cast<void*>(uintptr_t(0x123456789ABCDEF0ull)));
    ScriptValue copy = Undefined();
    Value_CopyAssign(&copy, &v);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.ptr), uintptr_t(0x123456789ABCDEF0ull));
}

TEST(ScriptValue, KindNames) {
    // The position in this list is the number of the kind, so the order matters.
    const char* expected[] = {"number", "string", "array", "ptr",   "vec3",  "undefined", "object",  "int32",
                              "vec4",   "vec44",  "int64", "accessor", "null", "bool",      "iterator"};
    for (uint32_t k = 0; k < 15; ++k) {
        ScriptValue v = OfKind(k);
        EXPECT_STREQ(Value_Kind_Name(&v), expected[k]);
    }
    ScriptValue unset = OfKind(VALUE_UNSET);
    EXPECT_STREQ(Value_Kind_Name(&unset), "unknown");
    ScriptValue high = OfKind(0xAB000007);  // high byte is ignored
    EXPECT_STREQ(Value_Kind_Name(&high), "int32");
}

// If the copy released its target first, the count would fall from 1 to 0 and the text would be
// gone before it was copied.
TEST(ScriptValue, CopyOntoItselfKeepsCounts) {
    LeakCheck leaks;
    ScriptValue s = String("abc");
    Value_CopyAssign(&s, &s);
    EXPECT_EQ(s.str->refCount, 1);
    Value_Free(&s);
}

TEST(ScriptValue, StringSharedByThreeValuesFreedOnceAtTheLast) {
    LeakCheck leaks;
    // Taken before the first string exists, so a higher count later proves that the last holder
    // still keeps the text alive.
    int64_t before = MemoryManager_LiveBlocks();
    ScriptValue a = String("shared");
    ScriptValue b = Undefined();
    ScriptValue c = Undefined();
    Value_CopyAssign(&b, &a);
    Value_CopyAssign(&c, &b);
    EXPECT_EQ(a.str, c.str);
    EXPECT_EQ(a.str->refCount, 3);
    Value_Free(&a);
    Value_Free(&b);
    EXPECT_EQ(c.str->refCount, 1);
    EXPECT_STREQ(Value_StringText(&c), "shared");
    EXPECT_GT(MemoryManager_LiveBlocks(), before);
    Value_Free(&c);
    EXPECT_EQ(c.kind, uint32_t(VALUE_UNDEFINED));
}

TEST(ScriptValue, CopyOverOnlyReferenceFreesOldString) {
    LeakCheck leaks;
    ScriptValue a = String("old");
    ScriptValue b = String("new");
    // Counted once both strings exist. Sharing "new" allocates nothing, so the difference is just
    // what was freed.
    int64_t before = MemoryManager_LiveBlocks();
    Value_CopyAssign(&a, &b);
    EXPECT_EQ(MemoryManager_LiveBlocks(), before - 2);  // the old text and its record
    EXPECT_STREQ(Value_StringText(&a), "new");
    Value_Free(&a);
    Value_Free(&b);
}

TEST(ScriptValue, SetAndMakeString) {
    LeakCheck leaks;
    ScriptValue v = Real(3);
    Value_SetString(&v, "text");
    EXPECT_EQ(v.kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(v.str->length, 4);
    // A null text still gives a string value with a record of length 0. Value_StringText returns
    // null for it, as it does for a number, so only the kind tells the two apart.
    Value_SetString(&v, nullptr);
    EXPECT_EQ(Value_StringText(&v), nullptr);
    EXPECT_EQ(v.str->length, 0);
    Value_Free(&v);
    ScriptValue n = Real(1);
    EXPECT_EQ(Value_StringText(&n), nullptr);
}

namespace {
int g_deleted = 0;
struct Owned : COwnedObject {
    ~Owned() override { ++g_deleted; }
};
}  // namespace

TEST(ScriptValue, CopyOfOwningPointerNeverOwns) {
    // The counter is global, so it starts again from zero in case the test is repeated.
    g_deleted = 0;
    ScriptValue owner = Ptr(new Owned);
    owner.flags = kValueOwnsPointer | kValueNewVariableFlags;
    ScriptValue copy = Undefined();
    Value_CopyAssign(&copy, &owner);
    EXPECT_EQ(copy.ptr, owner.ptr);
    // The copy keeps the variable flags but drops the owning bit. If it kept that bit, both frees
    // would delete the same object.
    EXPECT_EQ(copy.flags, kValueNewVariableFlags);
    Value_Free(&copy);
    EXPECT_EQ(g_deleted, 0);
    Value_Free(&owner);
    EXPECT_EQ(g_deleted, 1);
}

TEST(ScriptValue, OwnerReleaseKeepsSharedArrayAlive) {
    LeakCheck leaks;
    ScriptValue a, b;
    MakeSharedRow(&a, &b, {1, 2});
    EXPECT_EQ(a.arr->owner, &a);  // the second copy leaves the owner alone
    // The count drops from 2 to 1 and the owner becomes null, because it must not point at a value
    // that let go of the array.
    Value_Free(&a);
    EXPECT_EQ(b.arr->owner, nullptr);
    EXPECT_EQ(b.arr->refCount, 1);
    Value_Free(&b);
}

TEST(ScriptValue, CopyOfOwnerlessArrayTakesOwnership) {
    LeakCheck leaks;
    ScriptValue a, b;
    MakeSharedRow(&a, &b, {1});
    // Freeing the owner leaves b holding the array without owning it. The first copy, c, then
    // becomes the owner, and the second, d, finds the place taken.
    Value_Free(&a);
    ScriptValue c = Undefined();
    Value_CopyAssign(&c, &b);
    EXPECT_EQ(c.arr->owner, &c);
    ScriptValue d = Undefined();
    Value_CopyAssign(&d, &b);
    EXPECT_EQ(d.arr->owner, &c);
    Value_Free(&b);
    Value_Free(&c);
    Value_Free(&d);
}

TEST(ScriptValue, DestroyingArrayReleasesNestedValues) {
    LeakCheck leaks;
    ScriptValue inner = Undefined();
    MakeRow(&inner, {7});
    ScriptValue outer = Undefined();
    ScriptValue s = String("x");
    Array_SetElement(&outer, &s, 0);
    Array_SetElement(&outer, &inner, 1);
    // Storing a value in an array shares its record, hence 2. Freeing the outer array must give
    // back exactly that one reference.
    EXPECT_EQ(inner.arr->refCount, 2);
    EXPECT_EQ(s.str->refCount, 2);
    Value_Free(&outer);
    EXPECT_EQ(inner.arr->refCount, 1);
    EXPECT_EQ(s.str->refCount, 1);
    Value_Free(&inner);
    Value_Free(&s);
}

TEST(ScriptValue, CopyFromElementOfArrayTheTargetHolds) {
    LeakCheck leaks;
    // v holds the only reference to an array whose element is copied into v itself.
    ScriptValue v = Undefined();
    ScriptValue s = String("inside");
    Array_SetElement(&v, &s, 0);
    Value_Free(&s);
    ScriptValue* element = Array_ElementForWrite(&v, 0);
    // Letting go of the old array first would destroy the element while it is still to be read, so
    // the copy has to secure the source before it releases the target.
    Value_CopyAssign(&v, element);
    EXPECT_STREQ(Value_StringText(&v), "inside");
    Value_Free(&v);
}

TEST(TextHelpers, ConcatCopyAndLength) {
    LeakCheck leaks;
    char* a = String_Concat(nullptr, "abc");
    EXPECT_STREQ(a, "abc");
    // Null counts as empty text when joined to something, but two nulls give null and no
    // allocation, so there is nothing to free here.
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    char* b = String_Concat("ab", "cd");
    EXPECT_STREQ(b, "abcd");
    EXPECT_EQ(String_Copy(nullptr), nullptr);
    // The limit bounds the count: 3 of "abcdef" gives 3, while "ab" ends before a limit of 10.
    EXPECT_EQ(String_LengthN("abcdef", 3), 3);
    EXPECT_EQ(String_LengthN("ab", 10), 2);
    Mem_Free(a);
    Mem_Free(b);
    Mem_Free(nullptr);
}

// A plain C++ cast is undefined for values out of range, so the helpers fix the answer as the
// lowest integer, also for NaN and infinity. The fraction is dropped before the range is judged:
// 2147483647.9 still fits, but 2147483648.0 does not.
TEST(DoubleToInt, UsesTheX86RuleOutOfRange) {
    struct Case {
        double d;
        int32_t i32;
        int64_t i64;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {3.99, 3, 3},
        {-3.99, -3, -3},
        {2147483647.9, 2147483647, 2147483647},
        {2147483648.0, INT32_MIN, 2147483648ll},
        {-2147483648.9, INT32_MIN, -2147483648ll},
        {-2147483649.0, INT32_MIN, -2147483649ll},
        {nan, INT32_MIN, INT64_MIN},
        {INFINITY, INT32_MIN, INT64_MIN},
        {-INFINITY, INT32_MIN, INT64_MIN},
        {9.3e18, INT32_MIN, INT64_MIN},
        {-9223372036854775808.0, INT32_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Double_ToInt32(c.d), c.i32) << c.d;
        EXPECT_EQ(Double_ToInt64(c.d), c.i64) << c.d;
    }
    // The unsigned conversion keeps the low 32 bits: 4294967301 is 2^32 + 5, which gives 5.
    EXPECT_EQ(Double_ToUInt32(4294967301.0), 5u);
}
