// Fonts added from TrueType files (Debian's DejaVu Sans, read where the package installs it):
// glyphs rasterised on first use into the cache, recycled oldest first when a text needs more
// cells than the cache has, sizes, and missing or damaged files.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

#include "Files/Support/LoadSave.h"
#include "Files/Runner/Runner_Lookups.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/font/Font_TestSupport.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t kBlack = 0xFF000000u;

bool Lit(uint32_t pixel) { return ((pixel >> 8) & 0xFF) > 0x40; }

class TrueTypeFonts : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        ASSERT_TRUE(File_Exists(kDejaVu)) << "fonts-dejavu-core is installed by scripts/setup";
        fonttest::RegisterTextBuiltins();
        reset = std::make_unique<fonttest::FontReset>();
        Runner_InstallHooks();
        PathList_Add(PathList::AllowedRead, kFontFolder, true);
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 1);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        Draw_ResetState();
        reset.reset();
        PathList_Clear(PathList::AllowedRead);
        for (const std::string& path : m_files) unlink(path.c_str());
        GraphicsFixture::TearDown();
    }

    // Adds a font from the file, with the console's lines it printed.
    int32_t Add(const std::string& path, int32_t size, std::string* printed = nullptr) {
        const bool headless = Console_IsHeadless();
        Console_SetHeadless(false);
        testing::internal::CaptureStdout();
        const int32_t index = int32_t(fntest::Call("font_add", path, size, 0, 0, 32, 127).real());
        const std::string out = testing::internal::GetCapturedStdout();
        Console_SetHeadless(headless);
        if (printed) *printed = out;
        return index;
    }
    // A file of these bytes in the temporary folder, readable through the allow list.
    std::string WriteFile(const char* name, const std::vector<uint8_t>& data) {
        const std::string path = "/tmp/" + std::to_string(getpid()) + "_" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        PathList_Add(PathList::AllowedRead, path.c_str(), false);
        m_files.push_back(path);
        return path;
    }
    static std::vector<uint8_t> ReadWhole(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Lit pixels per row and column of a rectangle of the screen.
    std::vector<bool> Mask(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<bool> mask;
        for (uint32_t p : Read(x, y, w, h)) mask.push_back(Lit(p));
        return mask;
    }
    static int32_t Count(const std::vector<bool>& mask) { return int32_t(std::count(mask.begin(), mask.end(), true)); }

    std::unique_ptr<fonttest::FontReset> reset;
    fonttest::ConsoleRestore console;
    test::ScriptErrorCapture errors;
    std::vector<std::string> m_files;
};

}  // namespace

TEST_F(TrueTypeFonts, GlyphsAreRasterisedOnFirstUseAndGrowWithTheSize) {
    const int32_t small = Add(kDejaVu, 12), large = Add(kDejaVu, 24);
    ASSERT_GE(small, 0);
    CFontQV* f = font_get(small);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fntest::Call("font_get_size", small).real(), 12);
    EXPECT_EQ(fntest::Call("font_get_first", small).real(), 32);
    EXPECT_STREQ(f->GetFontName(), kDejaVu);
    EXPECT_GT(f->glyphs.size(), 1000u) << "every character the face maps";
    EXPECT_GE(f->texture, 0);
    EXPECT_EQ(f->lineHeight, f->cache.cellHeight);

    // Nothing is in the cache until a character is measured or drawn.
    FontGlyph* h = nullptr;
    for (FontGlyph& g : f->glyphs)
        if (g.character == 'H') h = &g;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->x, -1);
    EXPECT_EQ(h->y, -1);
    fntest::Call("draw_set_font", small);
    const double smallWidth = fntest::Call("string_width", "Hello").real();
    // Cells are taken from the end of the list and moved to its front: "H", "e", "l", "o" in
    // acquisition order, the newest first, "H" in the last cell made.
    const FontGlyphCache& cache = f->cache;
    const FontGlyphCache::Slot* fourth = cache.head->next->next->next;
    EXPECT_EQ(fourth->glyph, h);
    EXPECT_EQ(cache.head->glyph->character, 'o');
    EXPECT_EQ(h->x, fourth->x);
    EXPECT_EQ(h->y, fourth->y);
    EXPECT_EQ((h->x - 2) % (cache.cellWidth + 2), 0);
    EXPECT_EQ((h->y - 2) % (cache.cellHeight + 2), 0);
    EXPECT_GT(h->y, 2);
    EXPECT_EQ(fntest::Call("string_height", "Hello").real(), f->lineHeight);
    fntest::Call("draw_set_font", large);
    const double largeWidth = fntest::Call("string_width", "Hello").real();
    EXPECT_GT(smallWidth, 20);
    EXPECT_GT(largeWidth, smallWidth * 1.8);
    EXPECT_LT(largeWidth, smallWidth * 2.2);

    // Drawn: the letters light pixels inside the measured box and none outside it.
    fntest::Call("draw_set_font", small);
    fntest::Call("draw_text", 4, 4, "Hello");
    const int32_t height = f->lineHeight;
    const std::vector<bool> inside = Mask(4, 4, int32_t(smallWidth), height);
    EXPECT_GT(Count(inside), 40);
    EXPECT_EQ(Count(Mask(4 + int32_t(smallWidth) + 1, 4, 8, height)), 0);
    EXPECT_EQ(Count(Mask(4, 4 + height + 1, int32_t(smallWidth), 4)), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(TrueTypeFonts, ATextLongerThanTheCacheStillDrawsWhole) {
    // The same face twice: one with room for every letter, one with a cache of a few cells.
    const int32_t roomy = Add(kDejaVu, 7);
    Font_SetTexturePageSize(48);
    const int32_t cramped = Add(kDejaVu, 7);
    CFontQV* small = font_get(cramped);
    ASSERT_NE(small, nullptr);
    const int32_t cells = small->cache.slotCount;
    EXPECT_EQ(cells, (44 / (small->cache.cellWidth + 2)) * (44 / (small->cache.cellHeight + 2)));
    ASSERT_GT(cells, 0) << small->cache.cellWidth << " x " << small->cache.cellHeight;
    const char* text = "abcdefghijkl";
    ASSERT_GT(12, cells) << "the text needs more cells than the cache has";

    fntest::Call("draw_set_font", roomy);
    fntest::Call("draw_text", 2, 2, text);
    fntest::Call("draw_set_font", cramped);
    fntest::Call("draw_text", 2, 26, text);
    const int32_t width = int32_t(fntest::Call("string_width", text).real());
    ASSERT_LT(width, kWidth - 2);
    const std::vector<bool> reference = Mask(2, 2, width, 20), recycled = Mask(2, 26, width, 20);
    EXPECT_GT(Count(reference), 60);
    EXPECT_EQ(recycled, reference) << "every glyph, from cells recycled while the frame was drawn";

    // The cells hold the last letters acquired; the first ones left the cache. (The space the
    // font adds lies at 0, 0 with no size and never takes a cell.)
    int32_t cached = 0;
    for (const FontGlyph& g : small->glyphs)
        if (g.x != -1 && g.character != ' ') ++cached;
    EXPECT_EQ(cached, cells);
    for (const FontGlyph& g : small->glyphs) {
        if (g.character == 'a') {
            EXPECT_EQ(g.x, -1);
        }
        if (g.character == 'l') {
            EXPECT_NE(g.x, -1);
        }
    }
}

TEST_F(TrueTypeFonts, AFaceWhoseCellsDoNotFitDrawsNothing) {
    Font_SetTexturePageSize(16);
    const int32_t index = Add(kDejaVu, 40);
    EXPECT_EQ(font_get(index)->cache.slotCount, 0);
    fntest::Call("draw_set_font", index);
    EXPECT_EQ(fntest::Call("string_width", "Hello").real(), 0);
    fntest::Call("draw_text", 4, 4, "Hello");
    EXPECT_EQ(Count(Mask(0, 0, kWidth, kHeight)), 0);
}

TEST_F(TrueTypeFonts, MissingAndDamagedFilesAreReportedAndDrawNothing) {
    std::string printed;
    const int32_t missing = Add("no_such_font.ttf", 12, &printed);
    EXPECT_EQ(printed, "FreeType :: unable to find font file no_such_font.ttf\n");

    std::vector<uint8_t> truncated = ReadWhole(kDejaVu);
    ASSERT_GT(truncated.size(), 1000u);
    truncated.resize(100);
    const std::string cut = WriteFile("cut.ttf", truncated);
    const int32_t damaged = Add(cut, 12, &printed);
    // (An absolute name outside the save area is also refused as a save path on the way.)
    EXPECT_TRUE(std::regex_search(printed, std::regex("(^|\n)FreeType :: error = [0-9a-f]{8}\\([0-9]+\\) :: Unable to "
                                                      "open font file " + cut + "\n")))
        << printed;

    std::vector<uint8_t> noise(4096);
    std::mt19937 random(7);
    for (uint8_t& b : noise) b = uint8_t(random());
    const std::string junk = WriteFile("noise.ttf", noise);
    const int32_t garbage = Add(junk, 12, &printed);
    EXPECT_NE(printed.find("Unable to open font file " + junk), std::string::npos) << printed;

    // The fonts exist, have no glyphs, measure 0 and draw nothing; the run goes on.
    for (int32_t index : {missing, damaged, garbage}) {
        EXPECT_EQ(fntest::Call("font_exists", index).real(), 1);
        EXPECT_TRUE(font_get(index)->glyphs.empty());
        EXPECT_EQ(font_get(index)->texture, -1) << "no texture from an image nothing filled";
        fntest::Call("draw_set_font", index);
        EXPECT_EQ(fntest::Call("string_width", "Hello").real(), 0);
        fntest::Call("draw_text", 4, 4, "Hello");
    }
    EXPECT_EQ(Count(Mask(0, 0, kWidth, kHeight)), 0);
    EXPECT_EQ(errors.Take(), "");
}
