// Script vertex formats: the built-ins in their order, element layouts, misuse reports, the
// device declaration and the byte-order swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/FakeDevice.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/VertexTestSupport.h"

using fntest::Call;
using vertextest::MakeFormat;

namespace {

// Several tests expect the first format they make to get id 0x1000000, so each test has to start
// with no formats left over from another.
class VertexFormats : public fntest::LibraryTest {};

TEST_F(VertexFormats, TheBuiltinsAreRegisteredInOrderWithTheirArgumentCounts) {
    // The alternative spellings, colour and color, textcoord and texcoord, are separate entries
    // and need a row each.
    static const fntest::ExpectedRow kRows[] = {
        {"vertex_format_begin", 0},         {"vertex_format_delete", 1},          {"vertex_format_end", 0},
        {"vertex_format_add_position", 0},  {"vertex_format_add_position_3d", 0}, {"vertex_format_add_colour", 0},
        {"vertex_format_add_color", 0},     {"vertex_format_add_normal", 0},      {"vertex_format_add_textcoord", 0},
        {"vertex_format_add_texcoord", 0},  {"vertex_format_add_custom", 2},
    };
    vertextest::ExpectRowsInOrder(kRows);
}

TEST_F(VertexFormats, IdsCountUpFromTheFormatBitAndBeginAnswersMinusOne) {
    // No id exists until the format is ended, so begin answers -1 and vertex_format_end gives the
    // real one. 16777216 is 0x1000000.
    EXPECT_EQ(Call("vertex_format_begin").real(), -1.0);
    EXPECT_EQ(Call("vertex_format_end").real(), 16777216.0);
    // A format with no element still exists, with no size.
    ASSERT_NE(VertexFormat_Get(0x1000000), nullptr);
    EXPECT_EQ(VertexFormat_Get(0x1000000)->stride, 0);
    EXPECT_EQ(MakeFormat({"vertex_format_add_position"}), 0x1000001);
    // Deleting never gives an id back.
    Call("vertex_format_delete", 0x1000001);
    EXPECT_EQ(VertexFormat_Get(0x1000001), nullptr);
    // The deleted 0x1000001 is skipped and the count goes on, unlike vertex buffer ids, which are
    // reused. An old id therefore cannot come to mean a different format.
    EXPECT_EQ(MakeFormat({"vertex_format_add_position"}), 0x1000002);
    Call("vertex_format_delete", 12345);  // unknown: silent
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(VertexFormats, EachAdderAppendsItsElementAtTheRunningOffset) {
    struct Case {
        const char* adder;
        int32_t type, usage, size;
    };
    // The size column serves to work out the next element's expected offset. The two spellings of
    // an adder must give the same type and usage.
    static const Case kCases[] = {
        {"vertex_format_add_position", kVertexTypeFloat2, kVertexUsagePosition, 8},
        {"vertex_format_add_position_3d", kVertexTypeFloat3, kVertexUsagePosition, 12},
        {"vertex_format_add_colour", kVertexTypeColour, kVertexUsageColour, 4},
        {"vertex_format_add_color", kVertexTypeColour, kVertexUsageColour, 4},
        {"vertex_format_add_normal", kVertexTypeFloat3, kVertexUsageNormal, 12},
        {"vertex_format_add_textcoord", kVertexTypeFloat2, kVertexUsageTexcoord, 8},
        {"vertex_format_add_texcoord", kVertexTypeFloat2, kVertexUsageTexcoord, 8},
    };
    Call("vertex_format_begin");
    // All seven named adders go into one format, followed by six custom elements, which makes the
    // 13 expected below.
    for (const Case& c : kCases) Call(c.adder);
    // Custom elements of every type, each with a usage of its own.
    for (int32_t type = 1; type <= 6; ++type) Call("vertex_format_add_custom", type, 4 + type);
    const VertexFormat* f = VertexFormat_Get(uint32_t(Call("vertex_format_end").real()));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->elementCount, 13);
    int32_t offset = 0;
    // The expected offsets run 0, 8, 20, 24, 28, 40 and 48, and the custom elements start at 56.
    // Element k owns bit k.
    for (size_t k = 0; k < std::size(kCases); ++k) {
        SCOPED_TRACE(kCases[k].adder);
        EXPECT_EQ(f->elements[k].offset, offset);
        EXPECT_EQ(f->elements[k].type, kCases[k].type);
        EXPECT_EQ(f->elements[k].usage, kCases[k].usage);
        EXPECT_EQ(f->elements[k].bit, 1u << k);
        offset += kCases[k].size;
    }
    // Indexed by type - 1: one to four floats, then two four-byte types. Together they take 48
    // bytes, so the stride comes to 56 + 48 = 104.
    static const int32_t kCustomSizes[] = {4, 8, 12, 16, 4, 4};
    for (int32_t type = 1; type <= 6; ++type) {
        // The named elements fill indices 0 to 6, so the custom element of type 1 is at index 7.
        const VertexElement& e = f->elements[size_t(6 + type)];
        EXPECT_EQ(e.offset, offset) << type;
        EXPECT_EQ(e.type, type);
        EXPECT_EQ(e.usage, 4 + type);
        offset += kCustomSizes[type - 1];
    }
    EXPECT_EQ(f->stride, offset);
    // One bit for each of the 13 elements, 0x1FFF. The usage mask below is different: it has one
    // bit per usage, so the repeated colour and texcoord add nothing to it.
    EXPECT_EQ(f->elementBits, (1u << 13) - 1);
    uint32_t usages = 0;
    // Usages 1 to 4 come from the named adders and 5 to 10 from the custom elements, whose usage
    // was 4 + type. Bit 0 stays clear.
    for (int32_t u : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) usages |= 1u << u;
    EXPECT_EQ(f->usageMask, usages);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(VertexFormats, APositionColourTexcoordVertexIs24Bytes) {
    const VertexFormat* f =
        VertexFormat_Get(MakeFormat({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"}));
    ASSERT_NE(f, nullptr);
    // 12 bytes of position, 4 of colour and 8 of texcoord, with no padding between them.
    EXPECT_EQ(f->stride, 24);
    EXPECT_EQ(f->elements[1].offset, 12);
    EXPECT_EQ(f->elements[2].offset, 16);
    EXPECT_EQ(f->elementBits, 0b111u);
    EXPECT_EQ(VertexFormat_GetStride(uint32_t(f->id)), 24);
    // An id with no format behind it gives stride 0, so a caller that divides by the stride has to
    // check for zero first.
    EXPECT_EQ(VertexFormat_GetStride(0x1000000 + 99), 0);
}

TEST_F(VertexFormats, MisuseIsReportedWithItsText) {
    struct Case {
        const char* adder;
        const char* withoutFormat;
    };
    // Both spellings of an adder report under one name: color answers as colour and texcoord as
    // textcoord.
    static const Case kCases[] = {
        {"vertex_format_add_position", "vertex_format_add_position(): haven't started a new format."},
        {"vertex_format_add_position_3d", "vertex_format_add_position_3d(): haven't started a new format."},
        {"vertex_format_add_normal", "vertex_format_add_normal(): haven't started a new format."},
        {"vertex_format_add_colour", "vertex_format_add_colour(): haven't started a new format."},
        {"vertex_format_add_color", "vertex_format_add_colour(): haven't started a new format."},
        {"vertex_format_add_textcoord", "vertex_format_add_textcoord(): haven't started a new format."},
        {"vertex_format_add_texcoord", "vertex_format_add_textcoord(): haven't started a new format."},
    };
    for (const Case& c : kCases) {
        Call(c.adder);
        EXPECT_EQ(errors.Take(), c.withoutFormat);
    }
    Call("vertex_format_end");
    EXPECT_EQ(errors.Take(), "vertex_format_end(): Can't end format, you haven't started one yet.");
    Call("vertex_format_begin");
    // The second begin is refused, but the format opened by the first stays open. That is why the
    // custom calls below complain about their types and usages and not about a missing format.
    Call("vertex_format_begin");
    EXPECT_EQ(errors.Take(), "vertex_format_begin(): Can't start a new format, still creating another one.");
    // 7 and 0 lie just outside the valid types 1 to 6, and 15 and 0 just outside the valid usages
    // 1 to 14. In each call the other argument is valid, so it is clear which one was refused.
    Call("vertex_format_add_custom", 7, 1);
    EXPECT_EQ(errors.Take(), "vertex_format_add_custom(): illegal types");
    Call("vertex_format_add_custom", 0, 1);
    EXPECT_EQ(errors.Take(), "vertex_format_add_custom(): illegal types");
    Call("vertex_format_add_custom", 1, 15);
    EXPECT_EQ(errors.Take(), "vertex_format_add_custom(): illegal usage");
    Call("vertex_format_add_custom", 1, 0);
    EXPECT_EQ(errors.Take(), "vertex_format_add_custom(): illegal usage");
    // The refused calls added nothing to the format being made.
    const VertexFormat* f = VertexFormat_Get(uint32_t(Call("vertex_format_end").real()));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->elementCount, 0);
    // Type and usage are valid this time, and the format has been ended, so the missing format is
    // the one thing left to report.
    Call("vertex_format_add_custom", 1, 1);
    EXPECT_EQ(errors.Take(), "vertex_format_add_custom(): haven't started a new format.");
}

TEST_F(VertexFormats, TheThirtyThirdElementIsTooManyExceptForACustomOne) {
    Call("vertex_format_begin");
    // 32 elements use up the bits of the 32-bit element mask, one bit each. The limit counts
    // elements of any kind, so a normal is refused afterwards as well as another position.
    for (int k = 0; k < 32; ++k) Call("vertex_format_add_position");
    EXPECT_EQ(errors.Take(), "");
    Call("vertex_format_add_position");
    EXPECT_EQ(errors.Take(), "vertex_format_add_position(): Too many elements");
    Call("vertex_format_add_normal");
    EXPECT_EQ(errors.Take(), "vertex_format_add_normal(): Too many elements");
    // A custom element is still added, with no bit: no vertex is ever asked for it.
    Call("vertex_format_add_custom", 1, 1);
    EXPECT_EQ(errors.Take(), "");
    const VertexFormat* f = VertexFormat_Get(uint32_t(Call("vertex_format_end").real()));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->elementCount, 33);
    EXPECT_EQ(f->elements[32].bit, 0u);
    // The mask was full before the custom element came and must stay as it was: a vertex is
    // complete when its 32 bits are written.
    EXPECT_EQ(f->elementBits, 0xFFFFFFFFu);
    // The element without a bit still takes its room: 32 positions of 8 bytes and one float of 4
    // make 260.
    EXPECT_EQ(f->stride, 32 * 8 + 4);
}

// Gives each byte its own index as value, so a test can tell where a moved byte came from. Values
// repeat after 256 bytes, far more than the tests here use.
std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i);
    return bytes;
}

TEST_F(VertexFormats, SwappingReversesEachComponentAndStopsAtTheEnd) {
    // Three floats a vertex: 12 bytes. A 30-byte buffer holds two whole vertices.
    const VertexFormat* f = VertexFormat_Get(MakeFormat({"vertex_format_add_position_3d"}));
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes = Counting(30);
    // Three vertices are asked for, but the third would end at byte 36 of a 30-byte buffer, so the
    // swap stops after two.
    VertexFormat_SwapEndian(f, bytes.data(), 3, 0, 30, false);
    std::vector<uint8_t> expected = Counting(30);
    // Each float is turned round by itself: bytes 0 1 2 3 become 3 2 1 0. Bytes 24 to 29, the
    // start of a third vertex, keep their order.
    for (size_t c = 0; c < 24; c += 4) std::reverse(expected.begin() + long(c), expected.begin() + long(c) + 4);
    EXPECT_EQ(bytes, expected);
}

TEST_F(VertexFormats, SwappingWrapsAroundTheBufferWhenAsked) {
    // Two colour words: 8 bytes. Two vertices from offset 12 of a 16-byte buffer: the first
    // crosses the end (words at 12 and 0), the second follows at 4 (words at 4 and 8). Without
    // wrapping not one whole vertex would fit after offset 12.
    const VertexFormat* f = VertexFormat_Get(MakeFormat({"vertex_format_add_colour", "vertex_format_add_colour"}));
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes = Counting(16);
    VertexFormat_SwapEndian(f, bytes.data(), 2, 12, 16, true);
    // Each of the four words is reversed exactly once. A word swapped twice would be back in its
    // first order.
    const std::vector<uint8_t> expected = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
    EXPECT_EQ(bytes, expected);
    // A negative size with wrapping does nothing.
    VertexFormat_SwapEndian(f, bytes.data(), 2, 0, -1, true);
    EXPECT_EQ(bytes, expected);
    std::vector<uint8_t> straight = Counting(16);
    // The same call without wrapping: the first vertex would end at 12 + 8 = 20, past the 16
    // bytes, so nothing is swapped.
    VertexFormat_SwapEndian(f, straight.data(), 2, 12, 16, false);
    EXPECT_EQ(straight, Counting(16));
}

class VertexFormatDevice : public GraphicsFixture {};

TEST_F(VertexFormatDevice, AnEndedFormatHasADeviceDeclaration) {
    ASSERT_TRUE(m_started);
    // Registers the format built-ins for the length of this test, as this fixture comes from the
    // graphics side and not from the library tests.
    fntest::ScopedBuiltins builtins({{"vertex_format_begin", VertexFormat_RegisterBuiltins}});
    Call("vertex_format_begin");
    Call("vertex_format_add_position_3d");
    Call("vertex_format_add_texcoord");
    // The second texcoord repeats a usage. The device must be able to tell the two apart, or it
    // could refuse the declaration.
    Call("vertex_format_add_texcoord");
    const VertexFormat* f = VertexFormat_Get(uint32_t(Call("vertex_format_end").real()));
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->declaration, nullptr);
    // Formats hold device declarations, so they are dropped here, before the fixture's own
    // clean-up.
    VertexFormat_Reset();
}

// Runs on the fake device, which records the declarations it is given, so their elements can be
// compared one by one.
class VertexFormatDeclarations : public FakeDeviceFixture {};

TEST_F(VertexFormatDeclarations, EveryTypeAndUsageHasItsDeviceCodeAndRepeatedUsagesCountUp) {
    ASSERT_TRUE(Start());
    fntest::ScopedBuiltins builtins({{"vertex_format_begin", VertexFormat_RegisterBuiltins}});
    Call("vertex_format_begin");
    // Usages 1 to 14 with types 1 to 6 in turn, then a second texture coordinate and colour.
    for (int32_t usage = 1; usage <= 14; ++usage) Call("vertex_format_add_custom", 1 + (usage - 1) % 6, usage);
    Call("vertex_format_add_texcoord");
    Call("vertex_format_add_colour");
    Call("vertex_format_end");
    // One declaration for sixteen elements: it is made when the format is ended and not at each
    // added element.
    ASSERT_EQ(Fake().declarations.size(), 1u);
    const std::vector<GrVertexElement>& d = Fake().declarations[0];
    ASSERT_EQ(d.size(), 16u);
    // These tables are indexed by script usage and by script type. Both start at 1, so entry 0 is
    // a filler. For example, usage 2 must reach the device as 10, and type 6 as 5.
    static const uint8_t kUsages[15] = {0, 0, 10, 3, 5, 1, 2, 4, 6, 7, 8, 9, 11, 12, 13};
    static const uint8_t kTypes[7] = {0, 0, 1, 2, 3, 4, 5};
    static const uint16_t kSizes[7] = {0, 4, 8, 12, 16, 4, 4};
    uint16_t offset = 0;
    for (int32_t usage = 1; usage <= 14; ++usage) {
        const GrVertexElement& e = d[size_t(usage - 1)];
        // The same formula as in the adding loop: usage 7 starts again at type 1, and usage 14 has
        // type 2.
        const int32_t type = 1 + (usage - 1) % 6;
        EXPECT_EQ(e.usage, kUsages[usage]) << usage;
        EXPECT_EQ(e.type, kTypes[type]) << usage;
        EXPECT_EQ(e.offset, offset) << usage;
        EXPECT_EQ(e.stream, 0) << usage;
        EXPECT_EQ(e.method, 0) << usage;
        EXPECT_EQ(e.usageIndex, 0) << usage;
        // The offset is kept here from the sizes, apart from the code under test. Each round of
        // six types takes 48 bytes, so usage 13 is at 96 and usage 14 at 100.
        offset = uint16_t(offset + kSizes[type]);
    }
    EXPECT_EQ(d[14].usage, GRDECLUSAGE_TEXCOORD);
    // The loop already added one texcoord and one colour with index 0, so the second of each gets
    // index 1.
    EXPECT_EQ(d[14].usageIndex, 1);
    EXPECT_EQ(d[15].usage, GRDECLUSAGE_COLOR);
    EXPECT_EQ(d[15].usageIndex, 1);
    VertexFormat_Reset();
}

TEST_F(VertexFormats, AFormatStillBeingBuiltCannotBeWrittenOrDrawn) {
    fntest::ScopedBuiltins more({{"vertex_create_buffer", VertexBuffer_RegisterBuiltins}});
    Call("vertex_format_begin");
    Call("vertex_format_add_position");
    const double buffer = Call("vertex_create_buffer").real();
    // The format being built has no id yet: the first id is the one vertex_format_end will give.
    Call("vertex_begin", buffer, 0x1000000);
    EXPECT_EQ(errors.Take(), "vertex_create_buffer: Illegal vertex format specified");
    EXPECT_EQ(Call("vertex_format_end").real(), double(0x1000000));
    // The very call that was refused above now passes. What changed is that vertex_format_end has
    // given the format its id.
    Call("vertex_begin", buffer, 0x1000000);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
