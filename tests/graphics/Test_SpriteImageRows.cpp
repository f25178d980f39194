// The sprite and background rows that work on images, on a started device: new sprites and
// backgrounds from a surface and from the screen, frames and strips saved as PNG files read back,
// and textures made ahead of use.
#include <string>

#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"
#include "Platform/MemoryManager.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestProcess.h"

using fntest::Call;
using fntest::Row;

namespace {

class SpriteImageRows : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        // Files are written into a folder of the test's own, never into the working folder.
        SavePrePend_Set(m_dir.Path() + "/");
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(0xFF000000u, 1.0f, 0, 7);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        Sprite_FreeAll();
        Background_Free();
        SavePrePend_Set("");
        GraphicsFixture::TearDown();
    }
    // A surface of 8 x 4 pixels of one script colour with columns first..last of another.
    double BandSurface(uint32_t back, uint32_t band, int32_t first, int32_t last) {
        const double surface = Call("surface_create", 8, 4).real();
        Call("surface_set_target", surface);
        Call("draw_clear", double(back));
        Draw_SetColour(band);
        Draw_Rectangle(float(first), 0, float(last), 3, false);
        Call("surface_reset_target");
        return surface;
    }
    // Its left half one script colour, its right half another.
    double TwoToneSurface(uint32_t left, uint32_t right) { return BandSurface(right, left, 0, 3); }
    double RedBlueSurface() { return TwoToneSurface(0x0000FF, 0xFF0000); }
    // The saved PNG as ARGB words, rows top first; empty when there is none.
    std::vector<uint32_t> ReadPng(const char* name, int32_t* w, int32_t* h) {
        std::vector<uint32_t> out;
        uint32_t size = 0;
        uint8_t* file = LoadSave_ReadSaveFile(name, &size);
        if (!file) return out;
        uint8_t* pixels = PNG_DecodeToBlock(file, size, w, h);
        // Decoded blocks are blue, green, red, alpha: one ARGB word each.
        if (pixels) out.assign(reinterpret_cast<uint32_t*>(pixels), reinterpret_cast<uint32_t*>(pixels) + *w * *h);
        MemoryManager_Free(pixels);
        MemoryManager_Free(file);
        return out;
    }
    testsupport::TempDir m_dir;
    test::ScriptErrorCapture errors;
};

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

}  // namespace

TEST_F(SpriteImageRows, SpritesFromASurfaceAreSavedFrameByFrameAndAsAStrip) {
    const double surface = RedBlueSurface();
    const double sprite = Call("sprite_create_from_surface", surface, 0, 0, 8, 4, false, false, 1, 2).real();
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(Call("sprite_get_width", sprite).real(), 8);
    EXPECT_EQ(Call("sprite_get_height", sprite).real(), 4);
    EXPECT_EQ(Call("sprite_get_xoffset", sprite).real(), 1);
    EXPECT_EQ(Call("sprite_get_yoffset", sprite).real(), 2);
    EXPECT_EQ(Call("sprite_get_preload", sprite).real(), 0) << "made from a surface: not preloaded";

    Call("sprite_save", sprite, 0, "frame.png");
    int32_t w = 0, h = 0;
    std::vector<uint32_t> frame = ReadPng("frame.png", &w, &h);
    ASSERT_EQ(frame.size(), 32u);
    EXPECT_EQ(frame[0], kRed);
    EXPECT_EQ(frame[7], kBlue);
    EXPECT_EQ(frame[3 * 8 + 3], kRed);

    // The strip of a sprite of one frame is that frame.
    Call("sprite_save_strip", sprite, "strip.png");
    std::vector<uint32_t> strip = ReadPng("strip.png", &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(strip, frame);

    EXPECT_EQ(Call("sprite_prefetch", sprite).real(), 0);
    EXPECT_EQ(Call("sprite_flush", sprite).real(), 0);
}

TEST_F(SpriteImageRows, ACopyThatFailsStillGivesANewEmptySprite) {
    const double sprite = Call("sprite_create_from_surface", 99, 0, 0, 8, 4, false, false, 0, 0).real();
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(Call("sprite_exists", sprite).real(), 1);
    EXPECT_EQ(Call("sprite_get_number", sprite).real(), 0);
    test::ConsoleCapture console;
    Call("sprite_save_strip", sprite, "none.png");  // no frames: nothing written
    Call("sprite_save", 77, 0, "none.png");          // no sprite: nothing at all
    EXPECT_EQ(console.Text(), "");
    int32_t w = 0, h = 0;
    EXPECT_TRUE(ReadPng("none.png", &w, &h).empty());
}

TEST_F(SpriteImageRows, PrefetchAndFlushReportMissingSpritesAndWalkArrays) {
    const double surface = RedBlueSurface();
    const double sprite = Call("sprite_create_from_surface", surface, 0, 0, 8, 4, false, false, 0, 0).real();
    test::ConsoleCapture console;
    EXPECT_EQ(Call("sprite_prefetch", 50).real(), -1);
    EXPECT_EQ(Call("sprite_flush", 50).real(), -1);
    Row ids({50, sprite});
    EXPECT_EQ(Call("sprite_prefetch_multi", ids.Arg()).real(), 0);
    EXPECT_EQ(Call("sprite_flush_multi", 3).real(), -1);
    Row empty({});
    EXPECT_EQ(Call("background_prefetch_multi", empty.Arg()).real(), -1);
    EXPECT_EQ(Call("background_prefetch", 9).real(), -1);
    EXPECT_EQ(console.Text(),
              "sprite_prefetch: Sprite id 50 not found\n"
              "sprite_flush: Sprite id 50 not found\n"
              "sprite_prefetch_multi: Sprite id 50 not found\n"
              "sprite_flush_multi: parameter should be array of sprite indices\n"
              "background_prefetch_multi: array parameter invalid\n"
              "background_prefetch: Background id 9 not found\n");
}

TEST_F(SpriteImageRows, BackgroundsFromTheScreenAndASurfaceAreSaved) {
    Draw_SetColour(0x0000FF);
    Draw_Rectangle(0, 0, 1, 1, false);  // a red corner on black
    const double fromScreen = Call("background_create_from_screen", 0, 0, 4, 4, false, false).real();
    ASSERT_GE(fromScreen, 0);
    EXPECT_EQ(Call("background_get_width", fromScreen).real(), 4);
    Call("background_save", fromScreen, "screen.png");
    int32_t w = 0, h = 0;
    std::vector<uint32_t> shot = ReadPng("screen.png", &w, &h);
    ASSERT_EQ(shot.size(), 16u);
    EXPECT_EQ(shot[0], kRed);
    EXPECT_EQ(shot[15], kBlack);

    const double fromSurface = Call("background_create_from_surface", RedBlueSurface(), 4, 0, 4, 4, false, false).real();
    Call("background_save", fromSurface, "surface.png");
    std::vector<uint32_t> half = ReadPng("surface.png", &w, &h);
    ASSERT_EQ(half.size(), 16u);
    EXPECT_EQ(half[0], kBlue);
    EXPECT_EQ(Call("background_prefetch", fromSurface).real(), 0);
    Call("background_save", 42, "x.png");
    EXPECT_EQ(errors.Take(), "Trying to save non-existing background bitmap.");
}

TEST_F(SpriteImageRows, FramesAddedFromASurfaceAndMergedSpritesLineUpInTheStrip) {
    const double surface = RedBlueSurface();
    const double sprite = Call("sprite_create_from_surface", surface, 0, 0, 4, 4, false, false, 0, 0).real();  // red
    Call("sprite_add_from_surface", sprite, surface, 4, 0, 4, 4, false, false);                                  // blue
    EXPECT_EQ(Call("sprite_get_number", sprite).real(), 2);
    const double other = Call("sprite_create_from_surface", surface, 2, 0, 4, 2, false, false, 0, 0).real();
    Call("sprite_merge", sprite, other);  // stretched to 4 x 4: red left half, blue right half
    EXPECT_EQ(Call("sprite_get_number", sprite).real(), 3);
    EXPECT_EQ(Call("sprite_get_width", sprite).real(), 4);

    Call("sprite_save_strip", sprite, "strip.png");
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> strip = ReadPng("strip.png", &w, &h);
    ASSERT_EQ(w, 12);
    ASSERT_EQ(h, 4);
    const uint32_t row3[12] = {kRed, kRed, kRed, kRed, kBlue, kBlue, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(strip[size_t(3 * 12 + x)], row3[x]) << "column " << x;

    Call("sprite_merge", sprite, 99);
    EXPECT_EQ(errors.Take(), "Cannot merge to or from non-existing sprite");
    Call("sprite_add_from_surface", sprite, 99, 0, 0, 4, 4, false, false);  // no surface: no frame
    EXPECT_EQ(Call("sprite_get_number", sprite).real(), 3);
}

TEST_F(SpriteImageRows, AlphaFromAnotherSpritesBrightness) {
    const double surface = RedBlueSurface();
    const double sprite = Call("sprite_create_from_surface", surface, 0, 0, 8, 4, false, false, 0, 0).real();
    // A mask of white over black: the left half opaque, the right half clear.
    const double maskSurface = TwoToneSurface(0xFFFFFF, 0x000000);
    const double mask = Call("sprite_create_from_surface", maskSurface, 0, 0, 8, 4, false, false, 0, 0).real();
    Call("sprite_set_alpha_from_sprite", sprite, mask);
    Call("sprite_save", sprite, 0, "alpha.png");
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> image = ReadPng("alpha.png", &w, &h);
    ASSERT_EQ(image.size(), 32u);
    EXPECT_EQ(image[0], kRed);
    EXPECT_EQ(image[7] >> 24, 0u) << "clear where the mask is black";
    Call("sprite_set_alpha_from_sprite", sprite, 99);  // nothing for a missing source
    EXPECT_EQ(errors.Take(), "");
}

// A 2-frame source's alpha repeats over a 5-frame sprite (frames 0, 1, 0, 1, 0); the box and
// the masks stay those the sprite had, so its collisions do not change with its looks.
TEST_F(SpriteImageRows, AlphaFromAShorterSpriteWrapsAndLeavesTheBoxAlone) {
    // Green, the bottom left corner's colour, is taken away: each frame is red in columns 4 to 7.
    const double greenRed = TwoToneSurface(0x00FF00, 0x0000FF);
    const double sprite = Call("sprite_create_from_surface", greenRed, 0, 0, 8, 4, true, false, 0, 0).real();
    for (int f = 1; f < 5; ++f) Call("sprite_add_from_surface", sprite, greenRed, 0, 0, 8, 4, true, false);
    ASSERT_EQ(Call("sprite_get_number", sprite).real(), 5);
    ASSERT_EQ(Call("sprite_get_bbox_left", sprite).real(), 4);
    // Source frame 0: white in columns 6 and 7 only; frame 1 all black.
    const double mask = Call("sprite_create_from_surface", BandSurface(0x000000, 0xFFFFFF, 6, 7), 0, 0, 8, 4, false,
                             false, 0, 0).real();
    Call("sprite_add_from_surface", mask, BandSurface(0x000000, 0x000000, 0, 7), 0, 0, 8, 4, false, false);

    Call("sprite_set_alpha_from_sprite", sprite, mask);
    EXPECT_EQ(errors.Take(), "");
    Call("sprite_save_strip", sprite, "strip.png");
    int32_t w = 0, h = 0;
    const std::vector<uint32_t> strip = ReadPng("strip.png", &w, &h);
    ASSERT_EQ(w, 40);
    ASSERT_EQ(h, 4);
    for (int f = 0; f < 5; ++f) {
        const uint32_t atFour = strip[size_t(2 * 40 + f * 8 + 4)], atSeven = strip[size_t(2 * 40 + f * 8 + 7)];
        EXPECT_EQ(atSeven >> 24, f % 2 == 0 ? 0xFFu : 0u) << "frame " << f << " takes source frame " << f % 2;
        EXPECT_EQ(atFour >> 24, 0u) << "frame " << f;
    }
    EXPECT_EQ(Call("sprite_get_bbox_left", sprite).real(), 4) << "the box is not made again";
}
