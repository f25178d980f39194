// The texture pages of the game data file the build embeds: few, well filled, each a size a device
// takes as it is; the file written again is the same, byte for byte; and its fonts carry every
// letter the game's menus show.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "tests/game/GameTestSupport.h"
#include "tests/writer/FileView.h"

namespace {

bool IsPowerOfTwo(uint32_t v) { return v > 0 && (v & (v - 1)) == 0; }

struct PageSize {
    uint32_t width, height;
};

// The size of every TXTR page (from its PNG header or RAW block).
std::vector<PageSize> PageSizes(const FileView& v) {
    std::vector<PageSize> sizes;
    const FileView::Chunk txtr = v.Find("TXTR");
    const uint32_t count = v.U32(txtr.payload);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = v.U32(txtr.payload + 4 + 4 * i);
        const uint32_t image = v.U32(record + 4);  // the old form: flags, then the image
        if (v.Tag(image) == "RAW ") {
            sizes.push_back({v.U32(image + 4), v.U32(image + 8)});
        } else {
            EXPECT_EQ(v.Tag(image), "\x89PNG") << "page " << i;
            auto be = [&](size_t at) { return uint32_t(v.U8(at)) << 24 | uint32_t(v.U8(at + 1)) << 16 | uint32_t(v.U8(at + 2)) << 8 | v.U8(at + 3); };
            sizes.push_back({be(image + 16), be(image + 20)});
        }
    }
    return sizes;
}

TEST(GameDataPages, FewWellFilledPagesThatLoadWithoutResampling) {
    const std::string text = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
    ASSERT_FALSE(text.empty());
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const FileView v{bytes};
    const std::vector<PageSize> pages = PageSizes(v);
    EXPECT_GE(pages.size(), 2u);
    uint64_t pageArea = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Powers of two no larger than the smallest largest texture a device reports (4096).
        EXPECT_TRUE(IsPowerOfTwo(pages[i].width) && IsPowerOfTwo(pages[i].height))
            << "page " << i << ": " << pages[i].width << " x " << pages[i].height;
        EXPECT_LE(std::max(pages[i].width, pages[i].height), 4096u) << "page " << i;
        pageArea += uint64_t(pages[i].width) * pages[i].height;
    }
    // What the entries store, each place counted once (alike images share one).
    const FileView::Chunk tpag = v.Find("TPAG");
    std::set<std::tuple<int16_t, int16_t, int16_t>> places;
    uint64_t used = 0;
    for (uint32_t i = 0, count = v.U32(tpag.payload); i < count; ++i) {
        const uint32_t e = v.U32(tpag.payload + 4 + 4 * i);
        const int16_t x = v.I16(e), y = v.I16(e + 2), w = v.I16(e + 4), h = v.I16(e + 6), page = v.I16(e + 20);
        ASSERT_GE(page, 0);
        ASSERT_LT(size_t(page), pages.size());
        EXPECT_LE(uint32_t(x + w), pages[size_t(page)].width) << "entry " << i;
        EXPECT_LE(uint32_t(y + h), pages[size_t(page)].height) << "entry " << i;
        if (places.insert({page, x, y}).second) used += uint64_t(w) * uint64_t(h);
    }
    // Images share pages by group: a few pages, not one an image. The exceptions are the images
    // read over their whole texture (the buildings' walls and roofs, the street's warped faces,
    // the colour curves, the soft shadows) and the screen pictures stored small, each alone on a
    // page it fills from its corner.
    std::vector<int32_t> placesOnPage(pages.size(), 0);
    for (const auto& [page, x, y] : places) placesOnPage[size_t(page)] += 1;
    size_t shared = 0, alone = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (placesOnPage[i] == 1 && places.count({int16_t(i), 0, 0})) ++alone;
        else ++shared;
    }
    EXPECT_LE(shared, 16u);
    // One a building's image: 55 sprites of one to four images, a few curves and shadows, the
    // street's warped faces (25 images of billboards, fences and signal heads) and the nine flat
    // screen pictures (112 in all).
    EXPECT_LE(alone, 120u);
    // At least half of all the pages' pixels are images.
    EXPECT_GE(double(used) / double(pageArea), 0.5) << used << " of " << pageArea << " pixels on " << pages.size()
                                                     << " pages";
}

// The tool writes the same file from the same tables: the build's own file again.
TEST(GameDataPages, WritingTheFileAgainGivesTheSameBytes) {
    testsupport::TempDir dir;
    const std::string out = dir.File("again.win");
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + SKARROW_GAME_DATA_TOOL + "' '" + out +
                                "' '" + dir.Path() + "' > '" + dir.File("tool.log") + "' 2>&1";
    const int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadFile(dir.File("tool.log"));
    const std::string again = testsupport::ReadFile(out);
    const std::string built = testsupport::ReadFile(SKARROW_DEFAULT_GAME);
    ASSERT_EQ(again.size(), built.size());
    EXPECT_TRUE(again == built) << "the two files differ";
}

// The menus' font, Open Sans, has every letter of the labels in every language the game offers,
// and the ellipsis; the other translated fonts have them too.
class GameDataFonts : public gametest::GameTest {};

TEST_F(GameDataFonts, TranslatedFontsHaveEveryLetterTheMenusShow) {
    Start();
    const char16_t* labels[] = {u"NEW GAME", u"CONTINUE", u"OPTIONS", u"STATS", u"НОВАЯ ИГРА", u"ПРОДОЛЖИТЬ",
                                u"ПАРАМЕТРЫ", u"СТАТИСТИКА", u"АУДИО", u"ВИДЕО", u"NOUVELLE PARTIE", u"VIDÉO",
                                u"FORTFAHREN", u"Помогите…", u"Größe ä ö ü ß"};
    for (int32_t index : {3, 6, 12}) {  // fnt_Hint, fnt_Menu, fnt_Stats
        CFontQV* font = font_get(index);
        ASSERT_NE(font, nullptr) << index;
        for (const char16_t* label : labels) {
            for (const char16_t* c = label; *c; ++c) {
                const FontGlyph* glyph = font->FindGlyph(uint16_t(*c));
                ASSERT_NE(glyph, nullptr) << "font " << index << ", character " << int(*c);
                EXPECT_EQ(glyph->character, uint16_t(*c)) << "font " << index << ", character " << int(*c);
            }
        }
    }
    CFontQV* menu = font_get(6);
    EXPECT_STREQ(menu->GetFontName(), "Open Sans");
    EXPECT_EQ(menu->GetSize(), 34);
    EXPECT_TRUE(menu->IsBold());
    EXPECT_EQ(menu->GetFirst(), 32);
    EXPECT_EQ(menu->GetLast(), 8230);
}

}  // namespace
