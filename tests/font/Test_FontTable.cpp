// The font table without a device: fonts read from a writer-made FONT chunk, names and
// lookups, deleting and appending, sprite fonts, the missing-glyph fallback, malformed records
// and the font rows of the resource group.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Sprite/Sprite_Class.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/font/Font_TestSupport.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"

namespace {

// Checks the font table by what callers can read back: a test builds a game data file in memory
// with the writer, loads it through LoadFonts and compares indices, names, fields and widths.
// FontTable supplies the reset around a test. SpriteFonts and FontRows derive from it and load
// their own file in the constructor, so their tests start with the block font at index 0. The
// sprite font tests call the C++ functions directly, while the FontRows tests go through the
// script names and also check the error text. Loaded records can point into the file's bytes, so
// the bytes stay in a variable beside the checks.
class FontTable : public ::testing::Test {
protected:
    // Being a base-class member, it empties the table before a derived fixture's constructor loads
    // a file, and runs its final reset after that fixture's own members are gone.
    fonttest::FontReset reset;
};

// Two fonts around an empty slot: the block font at 0 and a second one at 2 whose range word
// leaves charset and antialias unset.
std::vector<uint8_t> TwoFonts() {
    Writer::CGameDataWriter file;
    Writer::Font& block = fonttest::AddBlockFont(file);
    block.charset = 1;
    // Stored as 3 and expected back as 2: the record holds antialias one higher than the loaded
    // level, which leaves 0 free to mean unset.
    block.antialias = 3;
    block.bold = 1;
    // Glyph 0 is the space, so index 1 is 'A' and both pairs belong to it.
    block.glyphs[1].kerning = {{'B', -1}, {'C', 2}};
    file.Fonts().AddEmpty();
    Writer::Font& plain = file.Fonts().Add("fnt_Plain");
    plain.faceName = "Futura LT";
    plain.size = 12;
    // 7 must still read as italic, so a reader that compared the word with 1 would fail the
    // IsItalic check.
    plain.italic = 7;
    plain.first = 40;
    plain.charset = 0;
    plain.antialias = 0;
    plain.last = 60;
    plain.scaleX = 0.5f;
    plain.scaleY = 2.0f;
    // Heights 11 and 14 with the taller glyph second: a line height taken from the first glyph
    // alone would give 11 instead of 14.
    plain.glyphs.push_back({'a', 0, 0, 3, 11, 4, 1, {}});
    plain.glyphs.push_back({'b', 0, 0, 3, 14, 4, 1, {}});
    file.FontCharacterTable()[130] = 0x20AC;
    return file.Build();
}

}  // namespace

TEST_F(FontTable, RecordsGiveTheirFieldsGlyphsAndNames) {
    std::vector<uint8_t> bytes = TwoFonts();
    ASSERT_TRUE(fonttest::LoadFonts(bytes, false));
    // The empty slot is counted. An ASSERT, because the lines below dereference what font_get
    // returns for 0 and 2.
    ASSERT_EQ(Font_Count(), 3);
    EXPECT_TRUE(font_exists_index(0));
    EXPECT_FALSE(font_exists_index(1)) << "an empty slot keeps its index";
    EXPECT_STREQ(Font_GetName(0), "fnt_Block");
    EXPECT_STREQ(Font_GetName(1), "<undefined>");
    EXPECT_STREQ(Font_GetName(2), "fnt_Plain");
    EXPECT_EQ(Font_Find("fnt_Plain"), 2);
    EXPECT_EQ(Font_Find("FNT_PLAIN"), -1) << "names match byte for byte";

    const CFontQV* block = font_get(0);
    EXPECT_STREQ(block->GetFontName(), "Blocks");
    EXPECT_EQ(block->GetSize(), 9);
    EXPECT_TRUE(block->IsBold());
    EXPECT_EQ(block->GetFirst(), 32);
    EXPECT_EQ(block->GetLast(), 90);
    EXPECT_EQ(block->charset, 1);
    EXPECT_EQ(block->antialias, 2);
    EXPECT_EQ(block->imageWidth, 64);
    EXPECT_EQ(block->imageHeight, 8);
    EXPECT_EQ(block->lineHeight, 8);
    // The space and the eight letters A to H. An ASSERT again, since the next lines index into the
    // vector.
    ASSERT_EQ(block->glyphs.size(), 9u);
    EXPECT_EQ(block->glyphs[1].character, 'A');
    EXPECT_EQ(block->glyphs[1].kerning, (std::vector<std::pair<uint16_t, int16_t>>{{'B', -1}, {'C', 2}}));
    EXPECT_EQ(block->glyphs[2].x, 8);
    EXPECT_EQ(block->texelInset, 0.0f);

    const CFontQV* plain = font_get(2);
    EXPECT_STREQ(plain->GetFontName(), "Futura LT");
    EXPECT_TRUE(plain->IsItalic());
    EXPECT_FALSE(plain->IsBold());
    EXPECT_EQ(plain->GetFirst(), 40);
    EXPECT_EQ(plain->charset, 0) << "an unset charset byte leaves the default";
    EXPECT_EQ(plain->scaleX, 0.5f);
    EXPECT_EQ(plain->scaleY, 2.0f);
    EXPECT_EQ(plain->lineHeight, 14) << "the tallest glyph";
    EXPECT_EQ(plain->page, nullptr);
}

TEST_F(FontTable, TheRecordReadsTheSameInBothDataFormats) {
    // The record has one layout: the old format's header (major 1) and the new one's (major 2)
    // give the same font.
    for (int32_t major : {1, 2}) {
        Writer::CGameDataWriter file;
        file.Header().major = major;
        Writer::Font& f = fonttest::AddBlockFont(file);
        f.glyphs[3].kerning = {{'A', 4}};
        std::vector<uint8_t> bytes = file.Build();
        ASSERT_TRUE(fonttest::LoadFonts(bytes, false)) << major;
        const CFontQV* font = font_get(0);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->glyphs.size(), 9u) << major;
        EXPECT_EQ(font->glyphs[3].kerning, (std::vector<std::pair<uint16_t, int16_t>>{{'A', 4}})) << major;
        // Glyph 8 is 'H', added with k = 7, so its block starts at 7 * 8 = 56.
        EXPECT_EQ(font->glyphs[8].x, 56) << major;
        // The file's bytes die at the end of this pass, so the fonts and the entry records that
        // point into them must go first; the next pass then loads into an empty table.
        Font_Init();
        TexturePages_ForgetData();
    }
}

TEST_F(FontTable, DeletedSlotsStayEmptyAndNewFontsAppend) {
    std::vector<uint8_t> bytes = TwoFonts();
    ASSERT_TRUE(fonttest::LoadFonts(bytes, false));
    EXPECT_TRUE(Font_Delete(2));
    // Three ways to name no font: a slot just emptied, a slot that was empty in the file, and an
    // index below the table.
    EXPECT_FALSE(Font_Delete(2));
    EXPECT_FALSE(Font_Delete(1));
    EXPECT_FALSE(Font_Delete(-1));
    EXPECT_STREQ(Font_GetName(2), "<undefined>");
    EXPECT_EQ(Font_Find("fnt_Plain"), -1);
    // Run-time fonts always take the next index, growing the table by five at a time.
    for (int32_t expected = 3; expected < 10; ++expected) {
        // There is no sprite -1, yet the function still makes a font; refusing a missing sprite is
        // left to the script row. The first index is 3 although slots 1 and 2 are empty, so freed
        // slots are not reused.
        EXPECT_EQ(Font_AddSpriteExt(-1, "AB", false, 0), expected);
        EXPECT_EQ(Font_GetName(expected), "__newfont" + std::to_string(expected));
    }
    // Three slots from the file and seven added ones, 3 to 9.
    EXPECT_EQ(Font_Count(), 10);
}

TEST_F(FontTable, MissingCharactersFallBackToTheBoxGlyphOnce) {
    Writer::CGameDataWriter file;
    fonttest::AddBlockFont(file);
    Writer::Font& boxed = file.Fonts().Add("fnt_Boxed");
    boxed.glyphs.push_back({'A', 0, 0, 4, 8, 6, 0, {}});
    // The box glyph advances 9 where 'A' advances 6, so a width shows which of the two was used.
    boxed.glyphs.push_back({0x25AF, 8, 0, 4, 8, 9, 0, {}});
    std::vector<uint8_t> bytes = file.Build();
    ASSERT_TRUE(fonttest::LoadFonts(bytes, false));
    CFontQV* plain = font_get(0);
    CFontQV* withBox = font_get(1);
    EXPECT_EQ(plain->FindGlyph('Z'), nullptr);
    // Looking up the box itself in a font without one must end in null rather than fall back
    // again.
    EXPECT_EQ(plain->FindGlyph(0x25AF), nullptr);
    EXPECT_EQ(plain->CharWidth('Z'), 0);
    ASSERT_NE(withBox->FindGlyph('Z'), nullptr);
    EXPECT_EQ(withBox->FindGlyph('Z')->character, 0x25AF);
    // 6 for 'A' and 9 for the box that stands in for 'Z'.
    EXPECT_EQ(withBox->TextWidth(u"AZ"), 15);
    EXPECT_EQ(plain->TextWidth(u"AZB"), 12) << "characters without a glyph add nothing";
    EXPECT_EQ(plain->TextWidth(nullptr), 0);
}

TEST_F(FontTable, MalformedRecordsFailTheLoad) {
    struct Case {
        const char* what;
        uint32_t recordWord;  // byte offset in the record (or ~0 for the chunk)
        uint32_t value;
        const char* report;
    };
    // The offsets pick words of the font's record: 4 the face name, 28 the entry, 40 the glyph
    // count, 44 and 48 the references to glyphs 0 and 1. The last case damages the chunk's own
    // reference to the record instead.
    const Case cases[] = {
        {"glyph count past the file", 40, 0x40000000u, "glyph count"},
        {"glyph reference past the file", 44, 0x7FFFFFF0u, "glyph 0"},
        {"glyph reference of 0", 48, 0, "glyph 1"},
        {"entry reference past the file", 28, 0x7FFFFFF0u, "names the entry"},
        {"face name past the file", 4, 0x7FFFFFF0u, "face name"},
        {"record past the file", ~0u, 0x7FFFFFF0u, "runs past the file"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that exactly one word is wrong in each file.
        Writer::CGameDataWriter file;
        fonttest::AddBlockFont(file);
        std::vector<uint8_t> bytes = file.Build();
        const uint32_t record = file.RecordOffset("FONT", 0);
        // For the chunk case, skip the 8 bytes of tag and size and the 4 of the font count to
        // reach the reference to record 0.
        const uint32_t at = c.recordWord == ~0u ? file.ChunkOffset("FONT") + 8 + 4 : record + c.recordWord;
        Write_U32LE(&bytes[at], c.value);
        GameData_ClearFailure();
        spritetest::SecondConsoleCapture console;
        EXPECT_FALSE(fonttest::LoadFonts(bytes, false)) << c.what;
        EXPECT_NE(console.Text().find("Corrupt game data in FONT"), std::string::npos) << c.what << console.Text();
        EXPECT_NE(console.Text().find(c.report), std::string::npos) << c.what << console.Text();
        // Empties the table and drops the recorded failure, so the next case does not start with
        // this one's state.
        Font_Init();
        GameData_ClearFailure();
    }
}

TEST_F(FontTable, AChunkTooShortForItsCharacterTableFails) {
    Writer::CGameDataWriter file;
    std::vector<uint8_t> chunk = {1, 0, 0, 0, 0, 0, 0, 0};  // one empty slot and no table
    file.AddRawChunk("FONT", chunk);
    std::vector<uint8_t> bytes = file.Build();
    spritetest::SecondConsoleCapture console;
    EXPECT_FALSE(fonttest::LoadFonts(bytes, false));
    EXPECT_NE(console.Text().find("Corrupt game data in FONT: the character table"), std::string::npos)
        << console.Text();
    // The chunk announces one slot, but a refused chunk leaves the table with none.
    EXPECT_EQ(Font_Count(), 0);
}

// Sprites for the sprite fonts: 10 frames of 8 x 8 and 5 frames of 8 x 6, no texture entries.
class SpriteFonts : public FontTable {
protected:
    SpriteFonts() {
        Writer::CGameDataWriter file;
        Writer::Sprite& ten = spritetest::AddSprite(file, "spr_ten", 8, 8, 0, 0);
        // A frame of -1 has no texture entry; only the number of frames matters here, as it limits
        // how many characters a font gets.
        ten.frames.assign(10, -1);
        Writer::Sprite& five = spritetest::AddSprite(file, "spr_five", 8, 6, 0, 0);
        five.frames.assign(5, -1);
        // Gives code 127 a character other than itself, so a test can tell a table lookup from the
        // plain code.
        file.FontCharacterTable()[127] = 0x2190;
        fonttest::AddBlockFont(file);
        bytes = file.Build();
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(fonttest::LoadFonts(bytes, false));
    }
    // Lists the characters in the order the font stores them, so the comparisons check the sorting
    // by character as well as the set.
    static std::u16string Characters(const CFontQV& f) {
        std::u16string out;
        for (const FontGlyph& g : f.glyphs) out.push_back(char16_t(g.character));
        return out;
    }
    std::vector<uint8_t> bytes;
};

TEST_F(SpriteFonts, CodesComeFromTheCharacterTable) {
    // Sprite 0 has 10 frames, so the font covers codes 120 to 129, with a separation of 1.
    const int32_t index = Font_AddSprite(0, 120, false, 1);
    CFontQV* f = font_get(index);
    ASSERT_NE(f, nullptr);
    // 120..126 themselves, 127 as the table says, 128 and 129 are "?", and a space is added.
    EXPECT_EQ(Characters(*f), u" ??xyz{|}~\u2190");
    // In a sprite font the width field holds the subimage number: 'x' is code 120, subimage 0, and
    // code 127 is subimage 127 - 120 = 7.
    EXPECT_EQ(f->FindGlyph('x')->width, 0) << "the glyph's subimage";
    EXPECT_EQ(f->FindGlyph(0x2190)->width, 7);
    EXPECT_EQ(f->FindGlyph('x')->advance, 9) << "separation + the sprite's width";
    EXPECT_EQ(f->lineHeight, 8);
    EXPECT_EQ(f->GetFirst(), ' ');
    // The last code is the first plus the number of glyphs: ten frames and the added space make
    // 11.
    EXPECT_EQ(f->GetLast(), ' ' + 11);
    EXPECT_EQ(f->sprite, 0);
}

TEST_F(SpriteFonts, CodesPastTheCharacterTableAreQuestionMarks) {
    const CFontQV* f = font_get(Font_AddSprite(0, 250, false, 0));
    std::u16string characters = Characters(*f);
    // 250..255 from the table ("?" there too), 256..259 past its end.
    EXPECT_EQ(characters, std::u16string(u" ") + std::u16string(10, u'?'));
    const CFontQV* negative = font_get(Font_AddSprite(1, -3, false, 0));
    // Codes below 0 are "?" too; 0 and 1 are themselves.
    EXPECT_EQ(Characters(*negative), std::u16string(u"\0\1 ???", 6));
}

TEST_F(SpriteFonts, CharacterStringsKeepAsManyAsThereAreSubimagesAndAddASpace) {
    struct Case {
        const char* characters;
        std::u16string glyphs;
    };
    const Case cases[] = {
        {"ABC", u" ABC"},
        {"ABCDEFG", u" ABCDE"},
        {"A BC", u" ABC"},
        {"ABCDE F", u"ABCDE"},  // the space was there, though not kept
        {"\xE2\x86\x90Z", u" Z\u2190"},
    };
    for (const Case& c : cases) {
        // Sprite 1 has five subimages, so "ABCDEFG" stops after 'E'. In "A BC" the space takes a
        // subimage of its own and no second one is added.
        const CFontQV* f = font_get(Font_AddSpriteExt(1, c.characters, false, 2));
        EXPECT_EQ(Characters(*f), c.glyphs) << c.characters;
        EXPECT_EQ(f->lineHeight, 6);
    }
    CFontQV* abc = font_get(Font_AddSpriteExt(1, "ABC", false, 2));
    // Separation 2 and sprite width 8 make 10.
    EXPECT_EQ(abc->FindGlyph(' ')->advance, 10) << "the widest advance of the others";
}

TEST_F(SpriteFonts, ReplacingKeepsTheNameAndUsesCodesThemselves) {
    EXPECT_TRUE(Font_ReplaceSprite(0, 0, 120, false, 0));
    EXPECT_STREQ(Font_GetName(0), "fnt_Block");
    CFontQV* f = font_get(0);
    // Unlike Font_AddSprite, replacing does not go through the character table: the codes are 120
    // to 129 as they stand.
    EXPECT_NE(f->FindGlyph(128), nullptr) << "code 128 is itself, not the table's \"?\"";
    EXPECT_EQ(f->FindGlyph('?'), nullptr);
    EXPECT_TRUE(Font_ReplaceSpriteExt(0, 1, "XY", false, 0));
    // 'X', 'Y' and the added space. The font is fetched again after the second replacement.
    EXPECT_EQ(font_get(0)->glyphs.size(), 3u);
    EXPECT_FALSE(Font_ReplaceSprite(5, 0, 32, false, 0));
    EXPECT_FALSE(Font_ReplaceSpriteExt(-1, 0, "A", false, 0));
}

TEST_F(FontTable, TrueTypeRangesAreClamped) {
    testing::internal::CaptureStdout();
    // The file does not exist, yet a font is returned with its fields filled in; the range -5 to
    // 300 is cut to 0 to 255. Output printed meanwhile is captured to keep the test log quiet.
    const CFontQV* f = font_get(Font_Add("no_such_font.ttf", 10, true, false, -5, 300));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(f->GetFirst(), 0);
    EXPECT_EQ(f->GetLast(), 255);
    EXPECT_TRUE(f->IsBold());
    EXPECT_STREQ(f->GetFontName(), "no_such_font.ttf");
}

// ---- the resource rows -------------------------------------------------------------------------

class FontRows : public FontTable {
protected:
    FontRows() {
        // The rows must be registered before a test can call them by name.
        fonttest::RegisterTextBuiltins();
        Writer::CGameDataWriter file;
        Writer::Sprite& s = spritetest::AddSprite(file, "spr_glyphs", 8, 8, 0, 0);
        s.frames.assign(3, -1);
        fonttest::AddBlockFont(file);
        bytes = file.Build();
        EXPECT_TRUE(fonttest::LoadFonts(bytes, false));
    }
    fonttest::ConsoleRestore console;
    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
};

TEST_F(FontRows, GettersAndTheirValuesForAMissingFont) {
    struct Case {
        const char* name;
        double present, missing;
    };
    // Font 0 is present and 4 is missing. The first and last codes answer -1 for a missing font,
    // while size, bold and italic answer 0.
    const Case cases[] = {
        {"font_exists", 1, 0},     {"font_get_size", 9, 0},  {"font_get_bold", 0, 0},
        {"font_get_italic", 0, 0}, {"font_get_first", 32, -1}, {"font_get_last", 90, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fntest::Call(c.name, 0).real(), c.present) << c.name;
        EXPECT_EQ(fntest::Call(c.name, 4).real(), c.missing) << c.name;
    }
    EXPECT_EQ(fntest::Call("font_get_name", 0).text(), "fnt_Block");
    EXPECT_EQ(fntest::Call("font_name", 7).text(), "<undefined>");
    EXPECT_EQ(fntest::Call("font_get_fontname", 0).text(), "Blocks");
    EXPECT_EQ(fntest::Call("font_get_fontname", 7).text(), "");
    fntest::Call("font_set_dynamic_texture_size", 512);
    EXPECT_EQ(fntest::Call("font_get_dynamic_texture_size").real(), 512);
    // Covers all the calls above: asking about a missing font answers with a default and reports
    // nothing.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(FontRows, AddingReplacingAndDeletingReportMissingResources) {
    EXPECT_EQ(fntest::Call("font_add_sprite", 9, 32, 0, 0).real(), -1);
    EXPECT_EQ(errors.Take(), "Trying to create font from non-existing sprite.");
    EXPECT_EQ(fntest::Call("font_add_sprite_ext", 9, "AB", 0, 0).real(), -1);
    EXPECT_EQ(errors.Take(), "Trying to create font from non-existing sprite.");
    // Index 1 shows that the two refused calls took no slot. This font is the one replaced further
    // down.
    EXPECT_EQ(fntest::Call("font_add_sprite_ext", 0, "AB", 1, 0).real(), 1);
    EXPECT_EQ(errors.Take(), "");

    // A missing font is reported and the call goes on to the sprite check.
    EXPECT_EQ(fntest::Call("font_replace_sprite", 0, 9, 32, 0, 0).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to replace font from non-existing sprite.");
    // Here the sprite exists and the font does not, so only the font is reported.
    EXPECT_EQ(fntest::Call("font_replace_sprite_ext", 6, 0, "AB", 0, 0).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to replace non-existing font.");
    EXPECT_EQ(fntest::Call("font_replace_sprite", 1, 0, 65, 0, 0).real(), 1);

    EXPECT_EQ(fntest::Call("font_delete", 0).real(), 1);
    // The first delete emptied the slot, so the second one fails and reports it.
    EXPECT_EQ(fntest::Call("font_delete", 0).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to delete non-existing font.");
    EXPECT_EQ(fntest::Call("font_exists", 0).real(), 0);
}
