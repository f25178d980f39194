/*
 * Exercises the memory buffers through IBuffer: typed reads and writes at a moving position, peeks
 * and pokes at a given offset, seeks, raw transfers, copies, fills and digests. The buffer type
 * decides what happens at the end: a fixed buffer refuses, a growing one enlarges its block and a
 * wrapping one goes on at the start. The alignment moves the position up before a typed value is
 * placed or read. Values travel as ScriptValue, and the tests free those that hold text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

class Buffers : public ::testing::Test {
protected:
    // The destructor's body runs before the members are destroyed, so the buffers are deleted
    // while leaks and errors are still there.
    ~Buffers() override { Buffer_DeleteAll(); }

    // Buffer_Create answers an id and Buffer_Get turns it into the pointer. Tests must not delete
    // the result, since Buffer_DeleteAll does that; buffers made with new are the test's own to
    // delete.
    IBuffer* Make(int32_t size, int32_t type, int32_t alignment) {
        return Buffer_Get(Buffer_Create(size, type, alignment));
    }

    // Copies the whole block up to size, not just the part that has been written.
    static std::vector<uint8_t> Bytes(const IBuffer* b) { return std::vector<uint8_t>(b->data, b->data + b->size); }

    ScriptErrorCapture errors;
    LeakCheck leaks;
};

struct TypeCase {
    int dataType;
    ScriptValue value;
    double readBack;  // for the number results
    int32_t width;
};

double Number(const ScriptValue& v) { return v.real; }

}  // namespace

TEST_F(Buffers, EveryDataTypeRoundTripsInEveryBufferType) {
    // Values are converted to the data type on writing. 300 in a U8 keeps its low byte, 300 - 256
    // = 44, and 0.2 as a bool becomes 0.
    const TypeCase cases[] = {
        {eBuffer_U8, Real(200), 200, 1},           {eBuffer_S8, Real(-100), -100, 1},
        {eBuffer_U16, Real(65000), 65000, 2},      {eBuffer_S16, Real(-30000), -30000, 2},
        {eBuffer_U32, Real(4000000000.0), 4000000000.0, 4},
        {eBuffer_S32, Real(-2000000000), -2000000000, 4},
        {eBuffer_F32, Real(1.5), 1.5, 4},          {eBuffer_F64, Real(M_PI), M_PI, 8},
        {eBuffer_Bool, Real(1), 1, 1},             {eBuffer_U8, Int32(300), 44, 1},
        {eBuffer_S32, Int64(7), 7, 4},             {eBuffer_Bool, Real(0.2), 0, 1},
    };
    for (int32_t type : {int32_t(eBuffer_Fixed), int32_t(eBuffer_Grow), int32_t(eBuffer_Wrap), int32_t(eBuffer_VBuffer)}) {
        for (int32_t alignment : {1, 4, 8}) {
            // 256 bytes hold everything even at alignment 8. The twelve table values start at 0 to
            // 88, the two texts at 96 and 104, and the 64-bit number ends at 120. So no buffer
            // type reaches its end here.
            IBuffer* b = Make(256, type, alignment);
            for (const TypeCase& c : cases) {
                // WriteValue takes a pointer to a value that is not const, so it gets a copy of
                // the table entry.
                ScriptValue v = c.value;
                EXPECT_EQ(b->WriteValue(c.dataType, &v), 0);
            }
            ScriptValue s = String("text");
            EXPECT_EQ(b->WriteValue(eBuffer_String, &s), 0);
            EXPECT_EQ(b->WriteValue(eBuffer_Text, &s), 0);
            ScriptValue big = Int64(-5);
            EXPECT_EQ(b->WriteValue(eBuffer_U64, &big), 0);
            const int32_t end = b->position;

            // Reading has to start at the same offset and keep the same order as writing, because
            // the padding between values is worked out again from the position.
            b->Seek(0, 0);
            ScriptValue out = Undefined();
            for (const TypeCase& c : cases) {
                EXPECT_EQ(b->ReadValue(c.dataType, &out), 0);
                EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
                EXPECT_EQ(Number(out), c.readBack) << "type " << c.dataType << " buffer " << type << " align " << alignment;
                if (alignment == 1) {
                    EXPECT_EQ(Buffer_TypeSize(c.dataType), c.width);
                }
            }
            EXPECT_EQ(b->ReadValue(eBuffer_String, &out), 0);
            EXPECT_EQ(Text(out), "text");
            // The text type reads up to the next zero byte, which follows it only by chance.
            EXPECT_EQ(b->ReadValue(eBuffer_Text, &out), 0);
            // At alignment 1 the bytes of the 64-bit -5 follow directly and none of them is zero,
            // so the read runs on past "text". Only the first four characters are certain.
            EXPECT_EQ(Text(out).substr(0, 4), "text");
            b->Seek(0, 0);
            Value_Free(&out);
            (void)end;
            Value_Free(&s);
        }
    }
}

TEST_F(Buffers, SixtyFourBitValuesAndPeekPokeRoundTrip) {
    IBuffer* b = Make(32, eBuffer_Fixed, 1);
    ScriptValue big = Int64(0x123456789ABCDEF0LL);
    ASSERT_EQ(b->WriteValue(eBuffer_U64, &big), 0);
    b->Seek(0, 0);
    ScriptValue out = Undefined();
    ASSERT_EQ(b->ReadValue(eBuffer_U64, &out), 0);
    // The value comes back as a 64-bit integer and not as a real: it spans 57 significant bits,
    // and a double would round it to 53.
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(out.v64, 0x123456789ABCDEF0LL);

    struct PokeCase {
        int dataType;
        ScriptValue value;
    };
    const PokeCase pokes[] = {{eBuffer_F64, Real(-0.1)}, {eBuffer_F32, Real(0.5)}, {eBuffer_S16, Real(-2)},
                              {eBuffer_U32, Real(-1)},   {eBuffer_U8, Real(255)}};
    const double expected[] = {-0.1, 0.5, -2, 4294967295.0, 255};
    for (size_t k = 0; k < 5; ++k) {
        ScriptValue v = pokes[k].value;
        // Offset 9 is odd on purpose: peeks and pokes go to the exact offset given. They also
        // leave the position at 8, where the 64-bit read above ended.
        b->Poke(9, pokes[k].dataType, &v);
        b->Peek(9, pokes[k].dataType, &out);
        EXPECT_EQ(out.real, expected[k]) << k;
        EXPECT_EQ(b->position, 8);
    }
    b->Poke(20, eBuffer_U64, &big);
    b->Peek(20, eBuffer_U64, &out);
    EXPECT_EQ(out.v64, 0x123456789ABCDEF0LL);
    ScriptValue s = String("pk");
    b->Poke(28, eBuffer_String, &s);
    b->Peek(28, eBuffer_String, &out);
    EXPECT_EQ(Text(out), "pk");
    // Out of range: nothing is read and the value stays (as a number).
    Value_Free(&out);
    Value_MakeReal(&out, 17);
    // Eight bytes from offset 29 would end at 37 in a buffer of 32.
    b->Peek(29, eBuffer_F64, &out);
    EXPECT_EQ(out.real, 17.0);
    b->Peek(-1, eBuffer_U8, &out);
    EXPECT_EQ(out.real, 17.0);
    // This offset is in range but the type cannot be read, which gives 0, unlike the two failed
    // peeks above that kept 17.
    b->Peek(3, eBuffer_F16, &out);
    EXPECT_EQ(out.real, 0.0);
    b->Poke(31, eBuffer_S32, &big);  // does not fit: nothing written
    // Byte 31 itself lies inside the buffer, but a value is written whole or not at all.
    EXPECT_EQ(b->data[31], 0);
    Value_Free(&out);
    Value_Free(&s);
}

TEST_F(Buffers, AlignmentMovesTheSecondValue) {
    IBuffer* b = Make(16, eBuffer_Fixed, 4);
    ScriptValue one = Real(0xAA), word = Real(0x11223344);
    b->WriteValue(eBuffer_U8, &one);
    b->WriteValue(eBuffer_U32, &word);
    // After the first byte the position is 1 and moves up to 4 for the next value. The three bytes
    // skipped stay 0, and 0x11223344 is stored with its low byte first.
    const std::vector<uint8_t> expected = {0xAA, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(b), expected);
    EXPECT_EQ(b->position, 8);
    EXPECT_EQ(b->alignment, 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b->data) % 4, 0u);

    struct AlignCase {
        int32_t requested, alignment;
    };
    // The alignment is rounded up to a power of two: 3 gives 4 and 300 gives 512, while 512 stays
    // as it is. A request of 0 gives 1.
    for (const AlignCase& c : {AlignCase{0, 1}, AlignCase{3, 4}, AlignCase{100, 128}, AlignCase{300, 512},
                               AlignCase{512, 512}, AlignCase{600, 1024}, AlignCase{1024, 1024}})
        EXPECT_EQ(Buffer_AlignmentFor(c.requested), c.alignment) << c.requested;
}

TEST_F(Buffers, WrapBufferCarriesAlignmentRoundTheEnd) {
    IBuffer* b = Make(10, eBuffer_Wrap, 4);
    // Offset 8 is a multiple of 4, so the value starts right there and its four bytes go to 8, 9,
    // 0 and 1.
    b->Seek(0, 8);
    ScriptValue word = Real(0x44332211);
    ASSERT_EQ(b->WriteValue(eBuffer_U32, &word), 0);
    EXPECT_EQ(b->data[8], 0x11);
    EXPECT_EQ(b->data[9], 0x22);
    EXPECT_EQ(b->data[0], 0x33);
    EXPECT_EQ(b->data[1], 0x44);
    EXPECT_EQ(b->position, 2);
    // The size 10 is not a multiple of 4, so alignment is counted as if the buffer ran on without
    // end. Index 2 is then place 12, already aligned, and the next value starts at 2 without
    // padding. The offset kept for this is 10 mod 4 = 2.
    EXPECT_EQ(b->wrapOffset, 2);
    ASSERT_EQ(b->WriteValue(eBuffer_U32, &word), 0);
    EXPECT_EQ(b->data[2], 0x11);
    EXPECT_EQ(b->position, 6);

    // A byte in the last place leaves the position at the size; the next value wraps it.
    IBuffer* c = Make(4, eBuffer_Wrap, 1);
    c->Seek(0, 3);
    ScriptValue byte = Real(9);
    c->WriteValue(eBuffer_U8, &byte);
    EXPECT_EQ(c->position, 4);
    c->WriteValue(eBuffer_U8, &byte);
    EXPECT_EQ(c->position, 1);
    EXPECT_EQ(c->data[0], 9);
    // Reading wraps the same way.
    c->Seek(0, 2);
    c->Poke(2, eBuffer_S16, &word);
    ScriptValue out = Undefined();
    c->Seek(0, 3);
    ASSERT_EQ(c->ReadValue(eBuffer_U16, &out), 0);
    // The low byte comes from the last place and the high byte from the first, so the expected
    // number is put together from the stored bytes.
    EXPECT_EQ(out.real, double(uint16_t(c->data[3] | c->data[0] << 8)));
    EXPECT_EQ(c->position, 1);
}

TEST_F(Buffers, FixedAndGrowingEnds) {
    IBuffer* fixed = Make(8, eBuffer_Fixed, 4);
    fixed->Seek(0, 5);
    ScriptValue byte = Real(1);
    // Alignment 4 moves position 5 up to 8, which is the size, so there is no room left even for
    // one byte. The write fails, but the position stays moved.
    EXPECT_EQ(fixed->WriteValue(eBuffer_U8, &byte), -2);
    EXPECT_EQ(fixed->position, 8);

    IBuffer* grow = Make(16, eBuffer_Grow, 1);
    for (int k = 0; k < 16; ++k) grow->data[k] = uint8_t(k + 1);
    grow->Seek(0, 14);
    ScriptValue word = Real(0x0A0B0C0D);
    // Four bytes from 14 end at 18, more than the 16 there are, so the size doubles to 32. The
    // bytes before the write are kept, and those after it are zero.
    ASSERT_EQ(grow->WriteValue(eBuffer_U32, &word), 0);
    EXPECT_EQ(grow->size, 32);
    EXPECT_EQ(grow->position, 18);
    for (int k = 0; k < 14; ++k) EXPECT_EQ(grow->data[k], k + 1);
    for (int k = 18; k < 32; ++k) EXPECT_EQ(grow->data[k], 0) << k;

    // Types that cannot be written leave the buffer alone.
    ScriptValue notText = Real(3);
    // A text type needs a text value. The next two calls name types that have no way to write, and
    // all three return before the position moves.
    EXPECT_EQ(grow->WriteValue(eBuffer_String, &notText), -1);
    EXPECT_EQ(grow->WriteValue(eBuffer_F16, &notText), -1);
    EXPECT_EQ(grow->WriteValue(99, &notText), -1);
    EXPECT_EQ(grow->position, 18);

    // A single byte at the end of a growing buffer grows it rather than landing past the block.
    IBuffer* small = Make(2, eBuffer_Grow, 1);
    small->Seek(0, 2);
    ScriptValue nine = Real(9);
    ASSERT_EQ(small->WriteValue(eBuffer_U8, &nine), 0);
    // Doubling 2 gives 4, enough for the one byte at offset 2.
    EXPECT_EQ(small->size, 4);
    EXPECT_EQ(small->data[2], 9);
    EXPECT_EQ(small->position, 3);
    // A negative size is no size.
    small->Resize(-8);
    EXPECT_EQ(small->size, 4);

    // A growing buffer emptied by a resize grows again.
    grow->Resize(0);
    // Shrinking pulls the position back inside the buffer.
    EXPECT_EQ(grow->position, 0);
    ASSERT_EQ(grow->WriteValue(eBuffer_F64, &word), 0);
    // Doubling a size of 0 would stay at 0, so growth also has to cover the bytes needed, here 8.
    EXPECT_GE(grow->size, 8);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Buffers, ReadsPastTheEnd) {
    IBuffer* b = Make(8, eBuffer_Fixed, 1);
    ScriptValue out = Undefined();
    b->Seek(0, 6);
    // Four bytes from offset 6 do not fit in 8. The result is set to -3 and the position stays
    // put.
    EXPECT_EQ(b->ReadValue(eBuffer_U32, &out), -1);
    EXPECT_EQ(out.real, -3.0);
    EXPECT_EQ(b->position, 6);
    // This type fails in another way: there is room, but the value is set to 0 and the position
    // still moves on by two bytes, to 8.
    EXPECT_EQ(b->ReadValue(eBuffer_F16, &out), -1);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(b->position, 8);
    EXPECT_EQ(b->ReadValue(eBuffer_U8, &out), -1);
    EXPECT_EQ(out.real, -3.0);

    memset(b->data, 0xFF, 4);
    // The bool read below gives this byte as it stands, 7, and does not reduce it to 1.
    b->data[4] = 7;
    struct ReadCase {
        int32_t at;
        int dataType;
        double value;
    };
    for (const ReadCase& c : {ReadCase{0, eBuffer_U32, 4294967295.0}, ReadCase{0, eBuffer_S32, -1},
                              ReadCase{4, eBuffer_Bool, 7}, ReadCase{0, eBuffer_S8, -1}, ReadCase{0, eBuffer_U16, 65535}}) {
        b->Seek(0, c.at);
        EXPECT_EQ(b->ReadValue(c.dataType, &out), 0);
        EXPECT_EQ(out.real, c.value) << c.dataType;
    }
}

TEST_F(Buffers, TextReadsStopAtTheUsedSize) {
    // Made directly and not through Buffer_Create, so the test deletes it itself at the end.
    auto* b = new Buffer_Standard();
    b->InitAllocated(0, eBuffer_Grow, 1);
    EXPECT_EQ(b->usedSize, 0);
    ScriptValue s = String("abc");
    b->WriteValue(eBuffer_Text, &s);
    // The text type writes no terminator, so just the three characters count as used.
    EXPECT_EQ(b->usedSize, 3);
    b->Seek(0, 0);
    ScriptValue out = Undefined();
    ASSERT_EQ(b->ReadValue(eBuffer_String, &out), 0);
    EXPECT_EQ(Text(out), "abc");
    // There is no zero byte to find, so the read stops at the used size. The position still moves
    // one further, as if a terminator had followed: 3 + 1 = 4.
    EXPECT_EQ(b->position, 4);
    // Past the used size the text is empty.
    b->Seek(0, 3);
    ASSERT_EQ(b->ReadValue(eBuffer_String, &out), 0);
    EXPECT_EQ(Text(out), "");
    Value_Free(&out);
    Value_Free(&s);

    char* none = nullptr;
    b->Seek(0, 0);
    // A null is stored as the one-character text "\x04" with a terminator. The terminator replaces
    // the b of "abc", which is why the read below stops after one character.
    b->WriteString(nullptr);
    b->Seek(0, 0);
    none = b->ReadString();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(std::string(none), "\x04");
    // The caller owns the text from ReadString and releases it with Mem_Free.
    Mem_Free(none);
    delete b;
}

TEST_F(Buffers, SeekRules) {
    IBuffer* fixed = Make(10, eBuffer_Fixed, 1);
    IBuffer* wrap = Make(10, eBuffer_Wrap, 4);
    struct SeekCase {
        IBuffer* b;
        int32_t start, base, offset, result;
    };
    // Base 0 counts from the start, 1 from the position and 2 back from the end, so base 2 with
    // offset 3 gives 10 - 3 = 7. An unknown base leaves the position alone. Bases 1 and 2 hold a
    // fixed buffer's position within 0 to 10, but base 0 takes 50 as it is and stops only negative
    // offsets. A wrap buffer goes round: 8 + 5 gives 3, and 2 - 5 gives 7.
    const SeekCase cases[] = {
        {fixed, 0, 2, 3, 7},  {fixed, 0, 2, 50, 0}, {fixed, 4, 0, -5, 0}, {fixed, 0, 0, 50, 50},
        {wrap, 8, 1, 5, 3},   {fixed, 5, 7, 1, 5},  {fixed, 5, 1, -9, 0}, {wrap, 2, 1, -5, 7},
        {wrap, 0, 1, 35, 5},  {fixed, 0, 2, -4, 10},
    };
    for (const SeekCase& c : cases) {
        c.b->Seek(0, c.start);
        EXPECT_EQ(c.b->Seek(c.base, c.offset), c.result) << c.start << " " << c.base << " " << c.offset;
        EXPECT_EQ(c.b->position, c.result);
    }
    // Wrapping forward by 10 three times moves the alignment phase by 30 mod 4.
    wrap->Seek(0, 0);
    wrap->Seek(1, 35);
    EXPECT_EQ(wrap->wrapOffset, 2);
    wrap->Seek(0, 1);
    wrap->Seek(1, -2);
    EXPECT_EQ(wrap->wrapOffset, 2);
}

TEST_F(Buffers, FastBuffersMoveSingleBytes) {
    IBuffer* fast = Make(2, eBuffer_Fast, 4);
    ScriptValue v = Real(0x1FF);
    // U8 is the one type a fast buffer moves; others answer -4. Of 0x1FF only the low byte 0xFF is
    // stored.
    EXPECT_EQ(fast->WriteValue(eBuffer_U16, &v), -4);
    EXPECT_EQ(fast->WriteValue(eBuffer_U8, &v), 0);
    EXPECT_EQ(fast->WriteValue(eBuffer_U8, &v), 0);
    EXPECT_EQ(fast->WriteValue(eBuffer_U8, &v), -2);
    // Two writes fill the two places side by side although alignment 4 was asked for, so this type
    // uses no padding.
    EXPECT_EQ(fast->position, 2);
    EXPECT_EQ(fast->data[0], 0xFF);
    ScriptValue out = Undefined();
    EXPECT_EQ(fast->ReadValue(eBuffer_U8, &out), -2);
    EXPECT_EQ(out.real, 0.0);
    fast->Seek(0, 0);
    EXPECT_EQ(fast->ReadValue(eBuffer_U8, &out), 0);
    EXPECT_EQ(out.real, 255.0);
    EXPECT_EQ(fast->ReadValue(eBuffer_S8, &out), -4);
    ScriptValue seven = Real(7);
    fast->Poke(1, eBuffer_U8, &seven);
    // This poke is past the end and the next has the wrong type. Neither reports anything, and the
    // last check shows that byte 0 was not touched.
    fast->Poke(2, eBuffer_U8, &seven);
    fast->Poke(0, eBuffer_S16, &seven);
    fast->Peek(1, eBuffer_U8, &out);
    EXPECT_EQ(out.real, 7.0);
    fast->Peek(0, eBuffer_S16, &out);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(fast->data[0], 0xFF);
}

TEST_F(Buffers, RawTransfers) {
    IBuffer* grow = Make(2, eBuffer_Grow, 1);
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    grow->Seek(0, 1);
    EXPECT_EQ(grow->Write(bytes, 1, 5), 5);
    // A raw write grows the block to just what it needs, 1 + 5 = 6, where a typed write doubles
    // the size.
    EXPECT_EQ(grow->size, 6);
    EXPECT_EQ(grow->position, 6);
    IBuffer* fixed = Make(4, eBuffer_Fixed, 1);
    fixed->Seek(0, 2);
    // Only two bytes fit, and the count returned says so; a second call at the end moves nothing
    // and returns 0.
    EXPECT_EQ(fixed->Write(bytes, 1, 5), 2);
    EXPECT_EQ(fixed->Write(bytes, 1, 5), 0);
    IBuffer* wrap = Make(4, eBuffer_Wrap, 1);
    wrap->Seek(0, 3);
    EXPECT_EQ(wrap->Write(bytes, 1, 5), 5);
    // Byte 1 goes to index 3 and bytes 2 to 5 follow at 0 to 3, so the last one overwrites the
    // first. The position ends on the size and wraps to 0.
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{2, 3, 4, 5}));
    EXPECT_EQ(wrap->position, 0);
    uint8_t back[6] = {};
    wrap->Seek(0, 3);
    EXPECT_EQ(wrap->Read(back, 1, 6), 6);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 6), (std::vector<uint8_t>{5, 2, 3, 4, 5, 2}));
    fixed->Seek(0, 3);
    // Three elements of two bytes are asked for but one byte is left. The result 1 shows that
    // bytes are counted, not whole elements.
    EXPECT_EQ(fixed->Read(back, 2, 3), 1);
    EXPECT_EQ(fixed->Write(nullptr, 1, 1), 0);
    EXPECT_EQ(fixed->Write(bytes, 0, 1), 0);
}

TEST_F(Buffers, CopyFromMemory) {
    IBuffer* fixed = Make(8, eBuffer_Fixed, 1);
    const uint8_t src[] = {1, 2, 3, 4, 5, 6};
    // The result is the offset in the destination just after the copied bytes, or -1 if nothing
    // could be copied. A size of -1 takes the whole source, and the offset -5 is raised to 0.
    EXPECT_EQ(Buffer_CopyFromMemory(fixed, src, 6, 0, -1, -5, false, false, false), 6);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
    // The size is cut on both sides: the source has 4 bytes left after offset 2 and the
    // destination 2 after offset 6.
    EXPECT_EQ(Buffer_CopyFromMemory(fixed, src, 6, 2, 10, 6, false, false, false), 8);
    EXPECT_EQ(fixed->data[6], 3);
    EXPECT_EQ(fixed->data[7], 4);
    // Offset 8 is the end of the destination, so there is no room; the next call fails because its
    // source is empty.
    EXPECT_EQ(Buffer_CopyFromMemory(fixed, src, 6, 0, 2, 8, false, false, false), -1);
    EXPECT_EQ(Buffer_CopyFromMemory(fixed, src, 0, 0, 2, 0, false, false, false), -1);

    IBuffer* wrap = Make(4, eBuffer_Wrap, 1);
    // Six bytes from offset 3 go to 3, 0, 1, 2, 3 and 0. The bytes 5 and 6 overwrite 1 and 2, and
    // the end offset is (3 + 6) mod 4 = 1.
    EXPECT_EQ(Buffer_CopyFromMemory(wrap, src, 6, 0, 6, 3, false, true, false), 1);
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{6, 3, 4, 5}));
    // The source wraps too: 4 bytes from source offset 4 of 6.
    EXPECT_EQ(Buffer_CopyFromMemory(fixed, src, 6, 4, 4, 0, false, false, true), 4);
    EXPECT_EQ(std::vector<uint8_t>(fixed->data, fixed->data + 4), (std::vector<uint8_t>{5, 6, 1, 2}));

    IBuffer* grow = Make(2, eBuffer_Grow, 1);
    EXPECT_EQ(Buffer_CopyFromMemory(grow, src, 6, 0, -1, 3, true, false, false), 9);
    EXPECT_EQ(grow->size, 9);

    uint8_t plain[4] = {};
    // The same rules hold for plain memory: 2 and 3 land at offsets 2 and 3, then 4 wraps to 0, so
    // the copy ends at offset 1.
    EXPECT_EQ(Buffer_CopyMemory(plain, 4, src, 6, 1, 3, 2, true, false), 1);
    EXPECT_EQ(std::vector<uint8_t>(plain, plain + 4), (std::vector<uint8_t>{4, 0, 2, 3}));
    EXPECT_EQ(Buffer_CopyMemory(plain, 0, src, 6, 0, 1, 0, false, false), -1);

    // Copy between buffers keeps the positions; a grow destination of size 0 takes it all.
    fixed->Seek(0, 5);
    auto* empty = new Buffer_Standard();
    fixed->Copy(0, -1, empty, 0);
    EXPECT_EQ(empty->size, 8);
    EXPECT_EQ(empty->position, 0);
    EXPECT_EQ(fixed->position, 5);
    EXPECT_EQ(memcmp(empty->data, fixed->data, 8), 0);
    // Copying a buffer into itself moves the bytes as they were.
    fixed->Copy(0, 4, fixed, 2);
    EXPECT_EQ(std::vector<uint8_t>(fixed->data, fixed->data + 6), (std::vector<uint8_t>{5, 6, 5, 6, 1, 2}));
    delete empty;
}

TEST_F(Buffers, FillRepeatsAtTheAlignment) {
    struct FillCase {
        int32_t alignment, offset, size, dataType;
        double value;
        std::vector<uint8_t> bytes;
    };
    // Values start at multiples of the alignment and the gaps between them are filled with zeros.
    // In the third case offset 1 moves up to 4: byte 0 keeps its 9, bytes 1 to 3 become padding,
    // and the values go to 4 and 8. The fifth case ends after 7 bytes, in the middle of a gap, and
    // the last cuts 20 down to the 2 bytes that are left.
    const FillCase cases[] = {
        {1, 0, 10, eBuffer_U8, 255, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {4, 0, 10, eBuffer_U8, 255, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0}},
        {4, 1, -1, eBuffer_U8, 255, {9, 0, 0, 0, 255, 0, 0, 0, 255, 0}},
        {2, 0, 10, eBuffer_U16, 0x0102, {2, 1, 2, 1, 2, 1, 2, 1, 2, 1}},
        {4, 0, 7, eBuffer_U16, 0x0102, {2, 1, 0, 0, 2, 1, 0, 9, 9, 9}},
        {1, 8, 20, eBuffer_U8, 1, {9, 9, 9, 9, 9, 9, 9, 9, 1, 1}},
    };
    for (const FillCase& c : cases) {
        IBuffer* b = Make(10, eBuffer_Fixed, c.alignment);
        // The 9s tell bytes that were not touched from padding, which is written as 0.
        memset(b->data, 9, 10);
        ScriptValue v = Real(c.value);
        b->Fill(c.offset, c.size, c.dataType, &v, -1, true);
        EXPECT_EQ(Bytes(b), c.bytes) << "alignment " << c.alignment << " offset " << c.offset;
        EXPECT_EQ(b->position, 0);
    }
    // Texts, and a value length that spaces the values itself.
    IBuffer* b = Make(10, eBuffer_Fixed, 4);
    ScriptValue s = String("ab");
    // The value length 3 takes the place of the alignment 4: "ab" and a zero repeat every three
    // bytes. Three rounds fill 9 bytes, and no fourth starts in the one byte left.
    b->Fill(0, 10, eBuffer_Text, &s, 3, true);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{'a', 'b', 0, 'a', 'b', 0, 'a', 'b', 0, 0}));
    ScriptValue empty = String("");
    b->Fill(0, 10, eBuffer_Text, &empty, -1, true);  // nothing to repeat
    // A wrap buffer runs round the end.
    IBuffer* w = Make(4, eBuffer_Wrap, 1);
    ScriptValue seven = Real(7);
    // Offset 6 wraps to 2, so the three values go to 2, 3 and 0.
    w->Fill(6, 3, eBuffer_U8, &seven, -1, true);
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{7, 0, 7, 7}));
    Value_Free(&s);
    Value_Free(&empty);
}

TEST_F(Buffers, DigestsOfKnownTexts) {
    struct DigestCase {
        const char* text;
        const char* md5;
        const char* sha1;
    };
    // The last text is 56 bytes long. With its end mark and 8-byte length it no longer fits one
    // 64-byte block, so this case needs a second block just for the padding.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const DigestCase& c : cases) {
        const int32_t n = int32_t(strlen(c.text));
        // The empty text still gets a buffer of one byte, and the length 0 passed below keeps that
        // byte out of the digest.
        IBuffer* b = Make(n > 0 ? n : 1, eBuffer_Fixed, 1);
        memcpy(b->data, c.text, size_t(n));
        ScriptValue md5 = Undefined(), sha1 = Undefined();
        b->MD5(&md5, 0, n);
        b->SHA1(&sha1, 0, n);
        EXPECT_EQ(Text(md5), c.md5) << c.text;
        EXPECT_EQ(Text(sha1), c.sha1) << c.text;
        Value_Free(&md5);
        Value_Free(&sha1);
    }
    // A million "a": many blocks.
    IBuffer* big = Make(1000000, eBuffer_Fixed, 1);
    memset(big->data, 'a', 1000000);
    ScriptValue md5 = Undefined(), sha1 = Undefined();
    // The size -1 takes everything to the end. 1,000,000 is exactly 15,625 blocks of 64 bytes, so
    // the padding forms a block of its own.
    big->MD5(&md5, 0, -1);
    big->SHA1(&sha1, 0, -1);
    EXPECT_EQ(Text(md5), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(Text(sha1), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");

    // A wrap buffer's range runs round the end: offset 2 of "bca" reads "abc".
    IBuffer* wrap = Make(3, eBuffer_Wrap, 1);
    memcpy(wrap->data, "bca", 3);
    wrap->MD5(&md5, 2, 3);
    EXPECT_EQ(Text(md5), "900150983cd24fb0d6963f7d28e17f72");
    // Other buffers hold the range inside: offset -4 is 0 and the size is cut at the end.
    IBuffer* fixed = Make(3, eBuffer_Fixed, 1);
    memcpy(fixed->data, "abc", 3);
    fixed->SHA1(&sha1, -4, 100);
    EXPECT_EQ(Text(sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    Value_Free(&md5);
    Value_Free(&sha1);
}
