// Texture pages from a writer-made data file, drawn off screen and read back: entries with
// offsets, cropping, scaling, rotation, colour and alpha; the page table; the chunk checks.
#include <array>
#include <cmath>
#include <functional>

#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Run/Run_Graphics.h"
#include "Platform/MemoryManager.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/ImageFixtures.h"
#include "tests/support/ChunkFixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// Page 0: 16 x 16 coordinate pixels (blue 0x80); page 1: 8 x 8 coordinate pixels (blue 0x40).
std::vector<uint8_t> SecondPagePixels() {
    std::vector<uint8_t> rgba = test::CoordinatePixels(8, 8);
    for (size_t i = 2; i < rgba.size(); i += 4) rgba[i] = 0x40;
    return rgba;
}
uint32_t SecondPageWord(int32_t x, int32_t y) { return (test::CoordinateWord(x, y) & ~0xFFu) | 0x40u; }

Writer::TPageEntry Entry(int16_t page, int16_t x, int16_t y, int16_t w, int16_t h, int16_t xOffset, int16_t yOffset,
                         int16_t targetW, int16_t targetH, int16_t boundW, int16_t boundH) {
    Writer::TPageEntry e;
    e.page = page;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    e.xOffset = xOffset;
    e.yOffset = yOffset;
    e.targetWidth = targetW;
    e.targetHeight = targetH;
    e.boundingWidth = boundW;
    e.boundingHeight = boundH;
    return e;
}

// The file: two PNG pages and five entries.
//   0: page 0, the 4 x 4 block at (0, 0), whole.
//   1: page 0, the 4 x 3 block at (8, 4), cropped out of an 8 x 6 image at (2, 1).
//   2: page 1, the 2 x 2 block at (2, 2), stored at half size (drawn 4 x 4).
//   3: page 1, the whole page.
//   4: a page the file does not have.
void WriteTwoPages(Writer::CGameDataWriter& file) {
    file.AddTexturePng(16, 16, test::CoordinatePixels(16, 16));
    file.AddTexturePng(8, 8, SecondPagePixels());
    auto& entries = file.TexturePageEntries();
    entries.Add() = Entry(0, 0, 0, 4, 4, 0, 0, 4, 4, 4, 4);
    entries.Add() = Entry(0, 8, 4, 4, 3, 2, 1, 4, 3, 8, 6);
    entries.Add() = Entry(1, 2, 2, 2, 2, 0, 0, 4, 4, 4, 4);
    entries.Add() = Entry(1, 0, 0, 8, 8, 0, 0, 8, 8, 8, 8);
    entries.Add() = Entry(2, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1);
}

class TexturePages : public FrameFixture {
protected:
    void AfterFrame() override {
        RunnerGraphics_FreeTexturePages();
        m_loaded.reset();
    }
    // Loads the file through the runner's chunk readers; the console output of the load.
    std::string Load(Writer::CGameDataWriter& file) {
        m_loaded = std::make_unique<testsupport::LoadedGameFile>(file);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(RunnerGraphics_StoreTexturePages(m_loaded->Chunk("TPAG")));
        EXPECT_TRUE(RunnerGraphics_LoadTextures(m_loaded->Chunk("TXTR")));
        return testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<testsupport::LoadedGameFile> m_loaded;
};

}  // namespace

TEST_F(TexturePages, EntriesOfTwoPagesDrawWhereAndWhatTheySay) {
    Writer::CGameDataWriter file;
    WriteTwoPages(file);
    const std::string out = Load(file);
    EXPECT_EQ(out, "what!!!!\n");  // entry 4 names page 2 of 2
    ASSERT_EQ(TPageEntry_Count(), 5);
    TPageEntry* e0 = TPageEntry_Get(0);
    TPageEntry* e1 = TPageEntry_Get(1);
    TPageEntry* e2 = TPageEntry_Get(2);
    TPageEntry* e3 = TPageEntry_Get(3);
    TPageEntry* e4 = TPageEntry_Get(4);
    // The TXTR pages became texture pages (after the white page of the device) and the entries
    // point at them, in memory and in the file.
    EXPECT_TRUE(Texture_Exists(e0->page));
    EXPECT_TRUE(Texture_Exists(e2->page));
    EXPECT_NE(e0->page, e2->page);
    auto filePage = [&](int32_t entry) {
        const uint32_t at = file.RecordOffset("TPAG", entry) + 20;
        return int16_t(m_loaded->Bytes()[at] | m_loaded->Bytes()[at + 1] << 8);
    };
    EXPECT_EQ(filePage(2), e2->page);
    EXPECT_EQ(filePage(4), 2);  // kept in the file
    EXPECT_EQ(e4->page, -1);    // the record names no page

    // Plain: entry 1 at (10, 10) covers (12, 11) to (16, 14) and shows page pixels (8, 4) on.
    EXPECT_TRUE(TPageEntry_Draw(e1, 10, 10));
    // Extended: entry 0 at (20, 0) scaled by 2.
    EXPECT_TRUE(TPageEntry_DrawExt(e0, 0, 0, 20, 0, 2, 2, 0, 0xFFFFFF, 1));
    // Part: left 3 of the whole image (inside the stored part: clip 1), top 0 (1 above the
    // stored part, which moves the quad down by 1), cut to what is stored.
    EXPECT_TRUE(TPageEntry_DrawPart(e1, 3, 0, 10, 10, 50, 30, 1, 1, 0, 0xFFFFFF, 1));
    // A page that holds its image at half size: drawn at full size.
    EXPECT_TRUE(TPageEntry_Draw(e2, 0, 40));
    // Rotated a quarter turn about its origin (2, 2), at (40, 20).
    EXPECT_TRUE(TPageEntry_DrawExt(e0, 2, 2, 40, 20, 1, 1, float(M_PI / 2), 0xFFFFFF, 1));
    // Colour green only, and white at half alpha.
    EXPECT_TRUE(TPageEntry_DrawExt(e3, 0, 0, 0, 20, 1, 1, 0, 0x00FF00, 1));
    EXPECT_TRUE(TPageEntry_DrawExt(e3, 0, 0, 10, 20, 1, 1, 0, 0xFFFFFF, 0.5f));
    // The entry without a page draws nothing.
    EXPECT_FALSE(TPageEntry_Draw(e4, 30, 40));
    EXPECT_FALSE(TPageEntry_Draw(nullptr, 30, 40));

    EXPECT_EQ(Pixel(12, 11), test::CoordinateWord(8, 4));
    EXPECT_EQ(Pixel(15, 13), test::CoordinateWord(11, 6));
    EXPECT_EQ(Pixel(11, 11), kBlack);
    EXPECT_EQ(Pixel(16, 13), kBlack);
    EXPECT_EQ(Pixel(12, 14), kBlack);

    EXPECT_EQ(Pixel(20, 0), test::CoordinateWord(0, 0));
    EXPECT_EQ(Pixel(23, 5), test::CoordinateWord(1, 2));
    EXPECT_EQ(Pixel(27, 7), test::CoordinateWord(3, 3));
    EXPECT_EQ(Pixel(28, 7), kBlack);

    EXPECT_EQ(Pixel(50, 30), kBlack);
    EXPECT_EQ(Pixel(50, 31), test::CoordinateWord(9, 4));
    EXPECT_EQ(Pixel(52, 33), test::CoordinateWord(11, 6));
    EXPECT_EQ(Pixel(53, 33), kBlack);

    EXPECT_EQ(Pixel(0, 40), SecondPageWord(2, 2));
    EXPECT_EQ(Pixel(1, 41), SecondPageWord(2, 2));
    EXPECT_EQ(Pixel(3, 43), SecondPageWord(3, 3));
    EXPECT_EQ(Pixel(4, 43), kBlack);

    // A quarter turn counter-clockwise on screen: the image's top-right corner lands top-left.
    EXPECT_EQ(Pixel(38, 18), test::CoordinateWord(3, 0));
    EXPECT_EQ(Pixel(41, 21), test::CoordinateWord(0, 3));
    EXPECT_EQ(Pixel(41, 18), test::CoordinateWord(3, 3));
    EXPECT_EQ(Pixel(37, 18), kBlack);

    EXPECT_EQ(Pixel(5, 23), SecondPageWord(5, 3) & 0xFF00FF00u);
    // Half of the colour over black; alpha blends the same way (0.5 x 0.5 + 1 x 0.5).
    ExpectNear(Pixel(15, 26), 0xBF000000u | ((SecondPageWord(5, 6) & 0x00FEFEFEu) >> 1), 1, "half alpha");
}

// A page wider and taller than the decoder hands over at once arrives whole: every row on both
// sides of each band's edge draws and reads back as the file holds it.
TEST_F(TexturePages, APageDecodedInBandsOfRowsHoldsEveryRow) {
    constexpr int32_t kW = 2048, kH = 64;
    auto rgbaAt = [](int32_t x, int32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y * 4), uint8_t(x >> 8 | (y & 3) << 4), 0xFF};
    };
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const auto p = rgbaAt(x, y);
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
    Writer::CGameDataWriter file;
    file.AddTexturePng(kW, kH, rgba);
    file.TexturePageEntries().Add() = Entry(0, 0, 0, kW, kH, 0, 0, kW, kH, kW, kH);
    Load(file);
    TPageEntry* e = TPageEntry_Get(0);
    ASSERT_TRUE(Texture_Exists(e->page));

    uint8_t* block = Texture_ReadPixels(texture_get(e->page), 0, 0, kW, kH);
    ASSERT_NE(block, nullptr);
    int32_t wrong = 0;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const auto p = rgbaAt(x, y);
            const uint8_t* b = block + (size_t(y) * kW + size_t(x)) * 4;
            if (b[0] != p[2] || b[1] != p[1] || b[2] != p[0] || b[3] != p[3]) ++wrong;
        }
    MemoryManager_Free(block);
    EXPECT_EQ(wrong, 0);

    // Rows 28 to 35 of columns 1500 to 1507 drawn at (0, 0).
    EXPECT_TRUE(TPageEntry_DrawPart(e, 1500, 28, 8, 8, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    for (int32_t y = 0; y < 8; ++y) {
        const auto p = rgbaAt(1507, 28 + y);
        EXPECT_EQ(Pixel(7, y), 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) << "row " << 28 + y;
    }
}

TEST_F(TexturePages, PageQuadsUseTheWholeImage) {
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    const int32_t page = Texture_CreateFromMemory(2, 2, const_cast<uint32_t*>(pixels), sizeof pixels);
    ASSERT_TRUE(Texture_Exists(page));
    EXPECT_TRUE(Texture_Draw(page, 4, 4));
    EXPECT_TRUE(Texture_DrawExt(page, 1, 1, 20, 20, 3, 3, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Texture_DrawPart(page, 1, 0, 1, 2, 30, 4, 2, 2, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Texture_DrawGeneral(page, 0, 0, 2, 2, 40, 4, 1, 1, 0, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 1));
    EXPECT_FALSE(Texture_Draw(page + 100, 0, 0));
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(6, 4), kBlack);
    // The origin (1, 1) scaled by 3 puts the quad at (17, 17)-(23, 23).
    EXPECT_EQ(Pixel(17, 17), 0xFFFF0000u);
    EXPECT_EQ(Pixel(22, 22), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(16, 17), kBlack);
    // Part: the right column, 2 x 2 scaled to 2 x 4.
    EXPECT_EQ(Pixel(30, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(31, 7), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(32, 4), kBlack);
    // General: blue corners (script 0xFF0000 is blue) multiply the image.
    EXPECT_EQ(Pixel(41, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(40, 4), 0xFF000000u);
}

TEST_F(TexturePages, TiledPagesCoverTheRegionFromTheFirstColumnBeforeIt) {
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    const int32_t page = Texture_CreateFromMemory(2, 2, const_cast<uint32_t*>(pixels), sizeof pixels);
    const size_t before = size_t(Batch_GetDrawCalls());
    // Tiles 4 x 4 (scale 2) from x = 5 over the region 0..20 x 0..8: columns at -3, 1, 5, ...
    EXPECT_TRUE(Texture_DrawTiled(page, 0, 0, 5, 0, 2, 2, true, true, 0, 0, 20, 8, 0xFFFFFF, 1));
    batch_flush();
    EXPECT_EQ(size_t(Batch_GetDrawCalls()) - before, 6u * 2u);  // one fan a tile
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);  // the column at -3 shows its right half
    EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(19, 7), 0xFFFFFFFFu);
    EXPECT_FALSE(Texture_DrawTiled(page, 0, 0, 5, 0, 0.1f, 2, true, true, 0, 0, 20, 8, 0xFFFFFF, 1));
}

TEST_F(TexturePages, TiledEntriesFillTheVisibleRectangle) {
    Writer::CGameDataWriter file;
    WriteTwoPages(file);
    Load(file);
    View_SetVisibleBounds(0, 0, kWidth, kHeight);
    TPageEntry* e0 = TPageEntry_Get(0);
    EXPECT_TRUE(TPageEntry_DrawTiled(e0, 0, 0, 2, 1, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    // Tiles of 4 x 4 starting at (2, 1), repeating in both directions over the whole screen.
    EXPECT_EQ(Pixel(2, 1), test::CoordinateWord(0, 0));
    EXPECT_EQ(Pixel(1, 0), test::CoordinateWord(3, 3));
    EXPECT_EQ(Pixel(63, 47), test::CoordinateWord((63 - 2) % 4, (47 - 1) % 4));
    EXPECT_FALSE(TPageEntry_DrawTiled(e0, 0, 0, 2, 1, 0.00005f, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
}

TEST_F(TexturePages, FreedSlotsAreReusedAndExtentsCountInTheDeviceTexture) {
    std::vector<uint32_t> pixels(100 * 60, 0xFFFFFFFFu);
    const int32_t a = Texture_CreateFromMemory(100, 60, pixels.data(), uint32_t(pixels.size() * 4));
    const int32_t b = Texture_CreateFromMemory(100, 60, pixels.data(), uint32_t(pixels.size() * 4));
    EXPECT_DOUBLE_EQ(Texture_GetUExtent(a), 0.78125);  // 100 of 128
    EXPECT_DOUBLE_EQ(Texture_GetVExtent(a), 60.0 / 64.0);
    EXPECT_DOUBLE_EQ(Texture_GetUExtent(-1), 1.0);
    EXPECT_DOUBLE_EQ(Texture_GetUExtent(b + 10), 1.0);
    Texture_Free(a);
    EXPECT_FALSE(Texture_Exists(a));
    EXPECT_EQ(texture_get(a), nullptr);
    const int32_t c = Texture_CreateFromMemory(100, 60, pixels.data(), uint32_t(pixels.size() * 4));
    EXPECT_EQ(c, a);
    EXPECT_EQ(Texture_SetPriority(c, 3), 0u);
    EXPECT_EQ(Texture_SetPriority(c, 5), 3u);
    // Alpha values become white with that alpha.
    const uint8_t alpha[4] = {0, 0x40, 0x80, 0xFF};
    const int32_t glyphs = Texture_CreateFromAlpha8(2, 2, alpha);
    ASSERT_TRUE(Texture_Exists(glyphs));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(texture_get(glyphs)->pixels)[1], 0x40FFFFFFu);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(texture_get(glyphs)->pixels)[0], 0x00FFFFFFu);
}

TEST_F(TexturePages, CornerIdsMarkTheLowBitsOfEachCorner) {
    Writer::CGameDataWriter file;
    WriteTwoPages(file);
    Load(file);
    Batch_SetMethod(2);  // the memory block: the vertices stay readable until the flush
    Shader_SetCornerIds(true);
    TPageEntry* e0 = TPageEntry_Get(0);
    TPageEntry_Draw(e0, 0, 0);
    const BatchVertex* v = static_cast<const BatchVertex*>(Batch_GetWriteBase());
    ASSERT_NE(v, nullptr);
    const uint32_t expected[6] = {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFEFFFEu};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, expected[i]) << i;
    Shader_SetCornerIds(false);
}

// ---- the chunk checks -----------------------------------------------------------------

struct SpoiltCase {
    const char* name;
    std::function<void(Writer::CGameDataWriter&)> spoil;
    const char* tag;
    const char* error;
};

TEST_F(TexturePages, MalformedChunksFailWithTheReasonAndTouchNothingOutsideTheFile) {
    const SpoiltCase cases[] = {
        {"TPAG count too large",
         [](Writer::CGameDataWriter& f) { f.AddCustomChunk("TPAG", [](Writer::CChunkWriter& w) { w.U32(1000); }); },
         "TPAG", "Corrupt game data in TPAG: 1000 entries do not fit the chunk"},
        {"TPAG entry outside the file",
         [](Writer::CGameDataWriter& f) {
             f.AddCustomChunk("TPAG", [](Writer::CChunkWriter& w) {
                 w.U32(1);
                 w.U32(0x7FFFFFF0);
             });
         },
         "TPAG", "Corrupt game data in TPAG: entry 0 lies outside the file"},
        {"TXTR count too large",
         [](Writer::CGameDataWriter& f) { f.AddCustomChunk("TXTR", [](Writer::CChunkWriter& w) { w.U32(0x40000000); }); },
         "TXTR", "Corrupt game data in TXTR: 1073741824 pages do not fit the chunk"},
        {"TXTR record outside the file",
         [](Writer::CGameDataWriter& f) {
             f.AddCustomChunk("TXTR", [](Writer::CChunkWriter& w) {
                 w.U32(1);
                 w.U32(0xFFFFFFF8);
             });
         },
         "TXTR", "Corrupt game data in TXTR: page record 0 lies outside the file"},
        {"TXTR image outside the chunk",
         [](Writer::CGameDataWriter& f) {
             f.AddCustomChunk("TXTR", [](Writer::CChunkWriter& w) {
                 Writer::Label record = w.NewLabel();
                 w.U32(1);
                 w.Ref(record);
                 w.Bind(record);
                 w.U32(0);
                 w.U32(8);  // the FORM header, not this chunk
             });
         },
         "TXTR", "Corrupt game data in TXTR: the image of page 0 lies outside the chunk"},
    };
    for (const SpoiltCase& c : cases) {
        SCOPED_TRACE(c.name);
        Writer::CGameDataWriter file;
        file.Header();
        c.spoil(file);
        testsupport::LoadedGameFile loaded(file);
        testing::internal::CaptureStdout();
        const bool ok = std::string(c.tag) == "TPAG" ? RunnerGraphics_StoreTexturePages(loaded.Chunk(c.tag))
                                                     : RunnerGraphics_LoadTextures(loaded.Chunk(c.tag));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(GameData_HasFailed());
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
        RunnerGraphics_FreeTexturePages();
    }
}

TEST_F(TexturePages, ADamagedImageStillMakesALoadedPageWithoutATexture) {
    Writer::CGameDataWriter file;
    std::vector<uint8_t> png = test::PngRgba(4, 4, test::CoordinatePixels(4, 4));
    png.resize(png.size() - 30);
    file.Textures().Add().image = png;
    file.Textures().Add();  // no image at all
    file.TexturePageEntries().Add() = Entry(0, 0, 0, 4, 4, 0, 0, 4, 4, 4, 4);
    Load(file);
    TPageEntry* e = TPageEntry_Get(0);
    ASSERT_TRUE(Texture_Exists(e->page));
    EXPECT_EQ(texture_get(e->page), nullptr);
    EXPECT_FLOAT_EQ(Texture_GetPage(e->page)->texelWidth, 1.0f);
    EXPECT_TRUE(TPageEntry_Draw(e, 0, 0));  // draws untextured
}

TEST_F(TexturePages, EmbeddedImagesAreFoundByExactOrPartialName) {
    Writer::CGameDataWriter file;
    file.EmbeddedImages().Add() = Writer::EmbeddedImage{"pt_shape_disk", {1, 2, 3}};
    file.EmbeddedImages().Add() = Writer::EmbeddedImage{"pt_shape_ring", {4, 5}};
    testsupport::LoadedGameFile loaded(file);
    EXPECT_TRUE(RunnerGraphics_LoadEmbeddedImages(loaded.Chunk("EMBI")));
    const EmbeddedImagePair* ring = EmbeddedImage_Find("ring", true);
    ASSERT_NE(ring, nullptr);
    EXPECT_STREQ(ring->name, "pt_shape_ring");
    EXPECT_EQ(ring->image[0], 4);
    EXPECT_EQ(EmbeddedImage_Find("ring", false), nullptr);
    EXPECT_EQ(EmbeddedImage_Find("pt_shape", true), EmbeddedImage_Find("pt_shape_disk", false));
    EXPECT_EQ(EmbeddedImage_Find(nullptr, true), nullptr);

    Writer::CGameDataWriter other;
    other.EmbeddedImages().Add() = Writer::EmbeddedImage{"pt_shape_disk", {1}};
    other.EmbeddedImagesVersion() = 2;
    testsupport::LoadedGameFile second(other);
    EXPECT_FALSE(RunnerGraphics_LoadEmbeddedImages(second.Chunk("EMBI")));
    EXPECT_FALSE(GameData_HasFailed());  // another version is ignored
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_disk", false), nullptr);
}

// Scripts hand entry records back as numbers: only the records of the file in hand are taken.
TEST(TexturePageRecords, OnlyTheRecordsOfTheFileInHandAreKnown) {
    std::vector<uint8_t> first(2048, 0);
    const TPageEntry* a = TPageEntry_AtOffset(first.data(), uint32_t(first.size()), 1024);
    const TPageEntry* b = TPageEntry_AtOffset(first.data(), uint32_t(first.size()), 1100);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(TPageEntry_AtOffset(first.data(), uint32_t(first.size()), 1024), a) << "one record an offset";
    const TPageEntry stranger{};
    for (const auto& [entry, known] : std::vector<std::pair<const TPageEntry*, bool>>{
             {a, true}, {b, true}, {&stranger, false}, {nullptr, false},
             {reinterpret_cast<const TPageEntry*>(reinterpret_cast<uintptr_t>(a) + 2), false}})
        EXPECT_EQ(TPageEntry_IsKnown(entry), known) << entry;

    std::vector<uint8_t> second(2048, 0);
    const TPageEntry* c = TPageEntry_AtOffset(second.data(), uint32_t(second.size()), 1024);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(TPageEntry_IsKnown(c));
    if (a != c) EXPECT_FALSE(TPageEntry_IsKnown(a)) << "a record of the earlier file";
    if (b != c) EXPECT_FALSE(TPageEntry_IsKnown(b)) << "a record of the earlier file";
    TexturePages_ForgetData();
    EXPECT_FALSE(TPageEntry_IsKnown(c)) << "the data file went";
}

// A file read after another (a relaunch, a second game in one process) re-points only its own
// page records: records of the earlier file name places the new one may not have.
TEST(TexturePageRecords, AFileReadAfterAnotherPatchesOnlyItsOwnRecords) {
    std::vector<uint8_t> first(2048, 0);
    ASSERT_NE(TPageEntry_AtOffset(first.data(), uint32_t(first.size()), 1024), nullptr);  // names page 0

    // The next file: a TXTR payload at 8 with one page record at 16 (flags 0, no image).
    std::vector<uint8_t> second(64, 0);
    Write_U32LE(&second[8], 1);
    Write_U32LE(&second[12], 16);
    EXPECT_TRUE(Textures_LoadChunk(second.data(), uint32_t(second.size()), 8, 56, false));
    EXPECT_EQ(TPageEntry_AtOffset(second.data(), uint32_t(second.size()), 1024), nullptr);
    TexturePages_ForgetData();
    Texture_FreeAll();
}
