/*
 * Writes script values into a buffer, reads them back and checks that kind and content survive and
 * that damaged data makes the read return false. Reader and writer share one position, so the
 * buffer is rewound between the two. Strings and arrays come back as records of their own, which a
 * test frees separately from the originals.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

class Serialise : public ::testing::Test {
protected:
    // Starts at 8 bytes, less than the 12 that one real needs, so the tests also depend on the
    // buffer growing.
    Serialise() {
        buffer = new Buffer_Standard();
        buffer->InitAllocated(8, eBuffer_Grow, 1);
    }
    ~Serialise() override { delete buffer; }

    // Writes value, reads it back from the start and checks the reader ended where the writer did.
    ScriptValue RoundTrip(const ScriptValue& value) {
        buffer->Seek(0, 0);
        Value_Serialise(&value, buffer);
        const int32_t end = buffer->position;
        buffer->Seek(0, 0);
        ScriptValue back{};
        // The flags are not part of the stored form. This marker shows that the reader leaves them
        // alone, and it is cleared again before the value is handed out.
        back.flags = 0x55;
        EXPECT_TRUE(Value_Deserialise(&back, buffer));
        EXPECT_EQ(buffer->position, end);
        EXPECT_EQ(back.flags, 0x55u);
        back.flags = 0;
        return back;
    }

    ScriptErrorCapture errors;
    // The destructor body deletes the buffer before the members are destroyed, so the buffer is
    // already gone when this check ends.
    LeakCheck leaks;
    IBuffer* buffer;
};

}  // namespace

TEST_F(Serialise, ScalarsComeBackEqual) {
    // INT64_MIN + 5 needs more bits than a double can hold exactly, so a detour through a real
    // would change it.
    const ScriptValue cases[] = {Real(3.25), Real(-1e300), Bool(1), Int32(-123456), Int64(INT64_MIN + 5),
                                 Undefined(), OfKind(VALUE_NULL), OfKind(VALUE_UNSET)};
    for (const ScriptValue& c : cases) {
        ScriptValue back = RoundTrip(c);
        EXPECT_EQ(back.kind, c.kind);
        switch (Value_Kind(&c)) {
            case VALUE_REAL:
            case VALUE_BOOL: EXPECT_EQ(back.real, c.real); break;
            case VALUE_INT32: EXPECT_EQ(back.v32, c.v32); break;
            case VALUE_INT64: EXPECT_EQ(back.v64, c.v64); break;
            // Undefined, null and unset have no payload, and the value comes back as zero.
            default: EXPECT_EQ(back.v64, 0); break;
        }
    }
}

TEST_F(Serialise, ByteLayoutOfANumberAndAnInt32) {
    ScriptValue r = Real(1.5);
    Value_Serialise(&r, buffer);
    ScriptValue i = Int32(7);
    Value_Serialise(&i, buffer);
    ASSERT_EQ(buffer->position, 4 + 8 + 4 + 4);
    // The kind comes first in 4 little-endian bytes, then the payload. 1.5 is 0x3FF8000000000000,
    // which puts F8 3F last; the int32 has kind 7 and here also the value 7. That makes 12 + 8 =
    // 20 bytes.
    const uint8_t expected[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 7, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(memcmp(buffer->data, expected, sizeof expected), 0);
}

TEST_F(Serialise, StringsAndPointers) {
    ScriptValue s = String("héllo");
    ScriptValue back = RoundTrip(s);
    EXPECT_EQ(Text(back), "héllo");
    EXPECT_NE(back.str, s.str);
    Value_Free(&back);
    Value_Free(&s);

    // A string value without a record does not come back as null but as the one-character text
    // \x04.
    ScriptValue absent = Undefined();
    absent.kind = VALUE_STRING;
    absent.str = nullptr;
    back = RoundTrip(absent);
    EXPECT_EQ(Text(back), "\x04");
    Value_Free(&back);

    // A pointer travels as its address and not as what it points at, so it means something only
    // inside the same process.
    int local = 0;
    ScriptValue p = Ptr(&local);
    back = RoundTrip(p);
    EXPECT_EQ(back.kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(back.ptr, &local);
}

TEST_F(Serialise, NestedArraysKeepTheirShape) {
    ScriptValue inner = Undefined();
    MakeRow(&inner, {7, 8});
    ScriptValue outer = Undefined();
    ScriptValue one = Real(1);
    Array_SetElement(&outer, &one, 0);           // row 0: one element
    ScriptValue text = String("x");
    // The index packs row and column as row * 32000 + column, so 32000 is row 1, column 0 and
    // 32002 is row 1, column 2.
    Array_SetElement(&outer, &text, 32000);      // row 1: three elements
    Array_SetElement(&outer, &inner, 32002);
    Value_Free(&text);
    ASSERT_EQ(outer.arr->rows[1].length, 3);

    Value_Serialise(&outer, buffer);
    const int32_t end = buffer->position;
    buffer->Seek(0, 0);
    ScriptValue back{};
    ASSERT_TRUE(Value_Deserialise(&back, buffer));
    EXPECT_EQ(buffer->position, end);
    ASSERT_EQ(back.kind, uint32_t(VALUE_ARRAY));
    // The owner has to be the value that the caller passed in, not the one that was written.
    EXPECT_EQ(back.arr->owner, &back);
    EXPECT_EQ(back.arr->refCount, 1);
    ASSERT_EQ(back.arr->rowCount, 2);
    EXPECT_EQ(back.arr->rows[0].length, 1);
    EXPECT_EQ(back.arr->rows[0].items[0].real, 1.0);
    ASSERT_EQ(back.arr->rows[1].length, 3);
    EXPECT_EQ(Text(back.arr->rows[1].items[0]), "x");
    // Column 1 was never set; the gap reads as 0.
    EXPECT_EQ(back.arr->rows[1].items[1].real, 0.0);
    const ScriptValue& nested = back.arr->rows[1].items[2];
    ASSERT_EQ(nested.kind, uint32_t(VALUE_ARRAY));
    EXPECT_NE(nested.arr, inner.arr);
    EXPECT_EQ(nested.arr->rows[0].items[1].real, 8.0);
    Value_Free(&back);
    Value_Free(&outer);
    Value_Free(&inner);

    // An array value without a record writes only its kind.
    ScriptValue empty = OfKind(VALUE_ARRAY);
    buffer->Seek(0, 0);
    Value_Serialise(&empty, buffer);
    EXPECT_EQ(buffer->position, 4);
}

// Without a cut the writer would follow the array into itself without end. The inner occurrence is
// read back as undefined.
TEST_F(Serialise, AnArrayHoldingItselfIsCutWhereItRecurs) {
    ScriptValue a = Undefined();
    MakeRow(&a, {1, 2});
    // Element 1 takes a reference to the array itself.
    ScriptValue* e = Array_ElementForWrite(&a, 1);
    Value_Free(e);
    e->arr = a.arr;
    e->kind = VALUE_ARRAY;
    // The element's fields are filled in by hand, so the extra reference must be counted by hand
    // too, and taken back below before the array is freed.
    ++a.arr->refCount;
    Value_Serialise(&a, buffer);
    buffer->Seek(0, 0);
    ScriptValue back{};
    ASSERT_TRUE(Value_Deserialise(&back, buffer));
    EXPECT_EQ(back.arr->rows[0].items[1].kind, uint32_t(VALUE_UNDEFINED));
    Value_Free(&back);
    // Break the cycle so the array can go.
    e->kind = VALUE_UNDEFINED;
    e->arr = nullptr;
    --a.arr->refCount;
    Value_Free(&a);
}

TEST_F(Serialise, DamagedCountsStopTheRead) {
    // An array that claims far more rows than the buffer could hold.
    IBuffer_WriteInt32(buffer, VALUE_ARRAY);
    IBuffer_WriteInt32(buffer, 0x7FFFFFF0);
    buffer->Seek(0, 0);
    ScriptValue back{};
    // A failed read can still leave the value marked as an array, so it is freed like any other.
    EXPECT_FALSE(Value_Deserialise(&back, buffer));
    EXPECT_EQ(back.kind, uint32_t(VALUE_ARRAY));
    Value_Free(&back);

    // A cut-off buffer.
    auto* fixed = new Buffer_Standard();
    // Six bytes hold the 4-byte kind and only 2 of the 8 payload bytes, so the read runs out
    // inside the number.
    fixed->InitAllocated(6, eBuffer_Fixed, 1);
    IBuffer_WriteInt32(fixed, VALUE_REAL);
    fixed->Seek(0, 0);
    ScriptValue cut{};
    EXPECT_FALSE(Value_Deserialise(&cut, fixed));
    delete fixed;
}
