// Line breaking and measuring in the block font (every glyph 6 pixels wide, lines 8 high),
// without a device: the unwrapped and wrapped modes, "#" line breaks, measuring built-ins,
// UTF-8 texts and the text state.
#include <gtest/gtest.h>

#include <cstdio>

#include "Files/Code/Code_Function.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/font/Font_TestSupport.h"
#include "tests/function/Function_TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The members are built before the constructor body runs, so the reset, console and error helpers
// already exist when the built-ins are registered and the fonts loaded. Each test starts with a
// freshly loaded block font.
class TextLayout : public ::testing::Test {
protected:
    TextLayout() {
        fonttest::RegisterTextBuiltins();
        Writer::CGameDataWriter file;
        fonttest::AddBlockFont(file);
        bytes = file.Build();
        EXPECT_TRUE(fonttest::LoadFonts(bytes, false));
        // The block font is the only one loaded, at index 0, and every test starts with it
        // selected.
        Text_SetFont(0);
    }
    fonttest::FontReset reset;
    fonttest::ConsoleRestore console;
    test::ScriptErrorCapture errors;
    // Held as a member so that the built font file lives as long as the test.
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST_F(TextLayout, UnwrappedTextsBreakOnlyAtTheirOwnLineEnds) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // CR LF and LF CR each count as one break, while LF LF counts as two and leaves an empty line
    // between. A break ends a line rather than opening one: "A\r\n" is one line, "\n" one empty
    // line and "" none at all. A backslash before "#" keeps it as a character.
    const Case cases[] = {
        {"A\r\nB", {"A", "B"}},
        {"A\n\rB", {"A", "B"}},
        {"A\n\nB", {"A", "", "B"}},
        {"A\r\n", {"A"}},
        {"\n", {""}},
        {"A\rB\n", {"A", "B"}},
        {"", {}},
        {"A#B", {"A", "B"}},
        {"A\\#B", {"A#B"}},
        {"  A B  ", {"  A B  "}},
        {"ABCDEFGHABCDEFGH", {"ABCDEFGHABCDEFGH"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fonttest::Lines(c.text, -1), c.lines) << c.text;
        // This width has to act like -1; as a real wrap width it would keep LF inside the line, as
        // the wrapped cases show.
        EXPECT_EQ(fonttest::Lines(c.text, 10000000), c.lines) << c.text << " (the unwrapped marker)";
    }
}

TEST_F(TextLayout, WrappedTextsBreakAtSpacesAndSplitLongWords) {
    // 18 pixels hold exactly three letters.
    struct Case {
        const char* text;
        int32_t width;
        Lines lines;
    };
    // A wrap uses up one space only, so "ABC  DEF" at 18 keeps its second space at the head of "
    // DEF". At 17 just two letters fit (12 pixels, a third needs 18), hence "AB", "C", "DE", "F".
    // A width below one letter yields no lines, though the "#" that opens "#A" still ends an empty
    // one.
    const Case cases[] = {
        {"ABC DEF", 18, {"ABC", "DEF"}},
        {"ABC  DEF", 18, {"ABC", " DEF"}},
        {"AB CD EF", 18, {"AB", "CD", "EF"}},
        {"A   B", 18, {"A", "  B"}},
        {"ABCDEFGH", 18, {"ABC", "DEF", "GH"}},
        {"A BCDEFG", 18, {"A", "BCD", "EFG"}},
        {"ABC DEF", 17, {"AB", "C", "DE", "F"}},
        {"ABC#", 18, {"ABC"}},
        {"ABC##", 18, {"ABC", ""}},
        {"AB#CD", 100, {"AB", "CD"}},
        {"A\nB", 100, {"A\nB"}},  // LF is an ordinary character when wrapping
        {"ABC", 0, {}},
        {"#A", 0, {""}},
        {"A", 5, {}},
        {"AB#   C", 5, {}},
        {"AB#C#D", 6, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fonttest::Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST_F(TextLayout, MeasuringFollowsTheLines) {
    // The width is that of the widest line: "AB" gives 2 * 6 = 12.
    EXPECT_EQ(Text_Width("AB#C", -1, -1), 12);
    EXPECT_EQ(Text_Width("ABC DEF", -1, 18), 18);
    EXPECT_EQ(Text_Width(nullptr, -1, -1), 0);
    EXPECT_EQ(Text_Height("AB#C", -1, -1), 16);
    // A given separation replaces the line height between lines, but the last line still adds its
    // own 8: 10 + 10 + 8 = 28. With -1 the step is 8.
    EXPECT_EQ(Text_Height("AB#C#D", 10, -1), 28);
    EXPECT_EQ(Text_Height("", -1, -1), 0);
    EXPECT_EQ(Text_Height("ABCDEFGH", -1, 18), 24);
    EXPECT_EQ(Text_Height(nullptr, -1, -1), 0);

    EXPECT_EQ(fntest::Call("string_width", "AB#C").real(), 12);
    EXPECT_EQ(fntest::Call("string_height", "AB#C").real(), 16);
    EXPECT_EQ(fntest::Call("string_width_ext", "ABC DEF", 0, 18).real(), 18);
    EXPECT_EQ(fntest::Call("string_height_ext", "ABC DEF", 20, 18).real(), 28);
    // Checked before the bad call, so that the message found next can come only from passing a
    // number.
    EXPECT_EQ(errors.Take(), "");
    fntest::Call("string_width", 5);
    EXPECT_NE(errors.Take().find("expecting a String"), std::string::npos);
}

TEST_F(TextLayout, Utf8TextsNeverReadPastTheirEnd) {
    struct Case {
        // Some literals are split because a hex escape takes in every hex digit after it, and "A"
        // and "B" are hex digits.
        const char* text;
        int32_t width;
    };
    // Characters the font lacks add nothing; cut-short and stray bytes decode to something the
    // font lacks, and the walk stops at the terminator (the sanitizer watches the copy's end).
    // A lead byte takes its continuation bytes as they come.
    const Case cases[] = {
        {"A\xE2\x86\x90" "B", 12},
        {"AB\xE2", 12},
        {"AB\xE2\x86", 12},
        {"A\xC3", 6},
        {"\xFF\xFF" "A", 0},  // a three-byte lead takes the "A" with it
        {"\x80\x80", 0},
        {"\xC3\xA9" "AB", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text_Width(c.text, -1, -1), c.width) << c.text;
        // A text with no drawable character still makes one line, unlike the empty string, which
        // measures 0.
        EXPECT_EQ(Text_Height(c.text, -1, -1), 8) << c.text;
    }
}

TEST_F(TextLayout, TheTextStateFallsBackToTheDefaultFont) {
    // Set away from 0 first, so that the zeros expected below prove the out-of-range values reset
    // the alignment instead of being ignored.
    Text_SetHAlign(2);
    Text_SetVAlign(1);
    EXPECT_EQ(Text_GetHAlign(), 2);
    EXPECT_EQ(Text_GetVAlign(), 1);
    fntest::Call("draw_set_halign", 3);
    fntest::Call("draw_set_valign", -1);
    EXPECT_EQ(Text_GetHAlign(), 0);
    EXPECT_EQ(Text_GetVAlign(), 0);

    // No font 5 is loaded, so the selection becomes -1 and measuring uses the default font.
    fntest::Call("draw_set_font", 5);
    EXPECT_EQ(Text_GetFont(), -1);
    // The default font: 105 glyphs from 32, each 12 wide, lines of 15.
    EXPECT_EQ(Text_Width("AB", -1, -1), 24);
    // Two lines of 15.
    EXPECT_EQ(Text_Height("A#B", -1, -1), 30);
    CFontQV* fallback = Text_ResolveFont();
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->GetFontName(), "debug");
    EXPECT_EQ(fallback->glyphs.size(), 105u);
    EXPECT_EQ(fallback->texelInset, 0.5f);

    // Widths tell the fonts apart: "AB" is 12 in the block font and 24 in the default one.
    Draw_SetFont(0);
    EXPECT_EQ(Text_Width("AB", -1, -1), 12);
    // A deleted font falls back at the next call.
    Font_Delete(0);
    EXPECT_EQ(Text_Width("AB", -1, -1), 24);

    Text_SetHAlign(1);
    Draw_SetColour(0xFF);
    Draw_ResetState();
    EXPECT_EQ(Text_GetHAlign(), 0);
    EXPECT_EQ(Text_GetFont(), -1);
    EXPECT_EQ(Draw_GetColour(), 0u);
    EXPECT_EQ(Draw_GetAlpha(), 1.0f);

    // The game's end puts the text state back too.
    Text_SetHAlign(1);
    Text_SetVAlign(2);
    RunnerGraphics_ResetDrawingState();
    EXPECT_EQ(Text_GetHAlign(), 0);
    EXPECT_EQ(Text_GetVAlign(), 0);
}

namespace {
// The hooks are plain functions with no context argument, so their log lives at file scope and the
// test clears it before use.
std::vector<std::string> g_bars;
void BarBegin(uint32_t colour, const char* label) {
    char text[64];
    // The colour is padded to six hex digits, giving entries such as "Text FFFF00".
    snprintf(text, sizeof text, "%s %06X", label, colour);
    g_bars.push_back(text);
}
void BarEnd() { g_bars.push_back("end"); }
}  // namespace

TEST_F(TextLayout, PlainAndTransformedDrawsOpenTheTextTimingBar) {
    g_bars.clear();
    Text_SetTimingHooks(BarBegin, BarEnd);
    Text_Draw(0, 0, "AB", -1, -1);
    Text_DrawTransformed(0, 0, "AB", -1, -1, 1, 1, 30);
    // The coloured variants run with the same hooks in place but add nothing: four draws leave two
    // begin and end pairs.
    Text_DrawColour(0, 0, "AB", -1, -1, 0, 0, 0, 0, 1);
    Text_DrawTransformedColour(0, 0, "AB", -1, -1, 1, 1, 30, 0, 0, 0, 0, 1);
    EXPECT_EQ(g_bars, (std::vector<std::string>{"Text FFFF00", "end", "Text FFFF00", "end"}));
}

TEST_F(TextLayout, DrawnValuesTakeTheirTextForm) {
    struct Case {
        fntest::Val value;
        const char* text;
    };
    // Whole numbers print without decimals and 1.5 with two. "#" passes through unchanged, since
    // splitting lines belongs to the layout.
    Case cases[] = {{fntest::Val(12), "12"}, {fntest::Val(1.5), "1.50"}, {fntest::Val("A#B"), "A#B"}};
    for (Case& c : cases) {
        char* text = Value_ToTextBuffer(&c.value.v, 1024);
        EXPECT_STREQ(text, c.text);
        // The caller owns the returned buffer and releases it with Mem_Free.
        Mem_Free(text);
    }
}
