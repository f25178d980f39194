// A writer-made sprite of three frames with an origin, drawn off screen and read back: the
// transformed draw built-in (scale, angle, colour, alpha), frame wrapping, culling by the
// bounding radius, an instance animating by image_speed and drawn by the room, and the
// instance's box following the sprite's box, scale and angle.
#include <cmath>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Object/Instance_Class.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;

// The page: three 8 x 8 frames side by side. Frame 0 white; frame 1 white above and blue below;
// frame 2 red.
std::vector<uint8_t> FramePixels() {
    std::vector<uint8_t> rgba(24 * 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            uint8_t* p = &rgba[size_t(y * 24 + x) * 4];
            const int32_t frame = x / 8;
            const bool blue = frame == 1 && y >= 4;
            p[0] = blue ? 0 : 255;
            p[1] = (blue || frame == 2) ? 0 : 255;
            p[2] = frame == 2 ? 0 : 255;
            p[3] = 255;
        }
    return rgba;
}

class SpriteDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        Writer::CGameDataWriter file;
        file.AddTexturePng(24, 8, FramePixels());
        for (int16_t f = 0; f < 3; ++f) file.AddEntry(0, int16_t(f * 8), 0, 8, 8);
        Writer::Sprite& s = spritetest::AddSprite(file, "spr_three", 8, 8, 4, 4);
        s.frames = {0, 1, 2};
        s.bboxLeft = 1;
        s.bboxTop = 2;
        s.bboxRight = 6;
        s.bboxBottom = 5;
        s.bboxMode = 2;
        s.masks = {s.FullMask()};
        bytes = file.Build();
        resources = std::make_unique<spritetest::Resources>(true);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(spritetest::LoadResources(bytes, true));
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 1);
        ShowArea(0, 0, kWidth, kHeight);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        resources.reset();
        GraphicsFixture::TearDown();
    }
    // The rectangle sprites are culled against.
    void ShowArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        View_SetVisibleBounds(left, top, right, bottom);
        View_MarkCullDirty();
    }

    test::ScriptErrorCapture errors;
    std::vector<uint8_t> bytes;
    std::unique_ptr<spritetest::Resources> resources;
};

}  // namespace

TEST_F(SpriteDrawing, DrawSpriteExtScalesTurnsTintsAndFades) {
    // Frame 1 doubled and turned a quarter counter-clockwise about its origin at (32, 24): its
    // white top half lands on the left (x 24..31), the blue half on the right (x 32..39).
    fntest::Call("draw_sprite_ext", 0, 1, 32, 24, 2, 2, 90, 0xFFFFFF, 1);
    // Frame 0 tinted green at half alpha, its origin at (8, 40).
    fntest::Call("draw_sprite_ext", 0, 0, 8, 40, 1, 1, 0, 0x00FF00, 0.5);
    // Frame 5 is frame 2 (red).
    fntest::Call("draw_sprite", 0, 5, 52, 8);
    EXPECT_EQ(errors.Take(), "");

    EXPECT_EQ(Pixel(25, 17), kWhite);
    EXPECT_EQ(Pixel(30, 30), kWhite);
    EXPECT_EQ(Pixel(33, 17), kBlue);
    EXPECT_EQ(Pixel(38, 30), kBlue);
    EXPECT_EQ(Pixel(23, 20), kBlack);
    EXPECT_EQ(Pixel(40, 20), kBlack);
    EXPECT_EQ(Pixel(30, 15), kBlack);
    EXPECT_EQ(Pixel(30, 32), kBlack);

    ExpectNear(Pixel(6, 38), 0xBF007F00u, 1, "green at half alpha over black");
    EXPECT_EQ(Pixel(3, 38), kBlack);

    EXPECT_EQ(Pixel(48, 4), kRed);
    EXPECT_EQ(Pixel(55, 11), kRed);
    EXPECT_EQ(Pixel(56, 11), kBlack);
}

TEST_F(SpriteDrawing, AMissingSpriteIsReportedAndDrawsNothing) {
    fntest::Call("draw_sprite_ext", 7, 0, 32, 24, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(errors.Take(), "Trying to draw non-existing sprite.");
    EXPECT_EQ(Pixel(32, 24), kBlack);
}

TEST_F(SpriteDrawing, SpritesWhollyOutsideTheCullingRectangleAreSkipped) {
    // Radius 6 (origin in the middle of 8 x 8); the culling rectangle starts at x 16.
    ShowArea(16, 0, kWidth, kHeight);
    fntest::Call("draw_sprite", 0, 0, 10, 10);  // 16 - 10 = 6: drawn
    fntest::Call("draw_sprite", 0, 0, 9, 30);   // 16 - 9 = 7: skipped
    // Transformed draws cull by the radius times the larger scale: 18 reaches from x -2.
    fntest::Call("draw_sprite_ext", 0, 0, -2, 44, 3, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(7, 10), kWhite);
    EXPECT_EQ(Pixel(7, 30), kBlack);
    EXPECT_EQ(Pixel(1, 44), kWhite);
}

TEST_F(SpriteDrawing, AnInstanceAnimatesByImageSpeedAndTheRoomDrawsItsFrame) {
    test::InstanceWorld world;
    world.room->width = kWidth;
    world.room->height = kHeight;
    const int32_t object = world.AddObject("obj_three", -1, 0);
    CInstance* i = world.room->CreateInstance(32, 24, object);
    i->visible = 1;
    i->image_speed = 0.5f;
    for (int k = 0; k < 3; ++k) i->AdvanceImage();
    EXPECT_FLOAT_EQ(i->image_index, 1.5f);
    Graphics_DrawRoom(DrawRect{0, 0, kWidth, kHeight});
    EXPECT_EQ(Pixel(29, 21), kWhite);
    EXPECT_EQ(Pixel(29, 26), kBlue);

    // Three frames on, the index has wrapped past the last frame back to frame 0.
    for (int k = 0; k < 3; ++k) i->AdvanceImage();
    EXPECT_FLOAT_EQ(i->image_index, 0.0f);
    Graphics_DrawRoom(DrawRect{0, 0, kWidth, kHeight});
    EXPECT_EQ(Pixel(29, 26), kWhite);

    // The box is the sprite's (1, 2)..(6, 5) about the origin (4, 4), scaled, then turned.
    struct Case {
        float xscale, angle;
        int32_t left, top, right, bottom;
    };
    const Case cases[] = {
        {1, 0, 29, 22, 34, 25},
        {2, 0, 26, 22, 37, 25},
        {-1, 0, 29, 22, 34, 25},
        {2, 90, 30, 18, 33, 29},
    };
    for (const Case& c : cases) {
        i->SetXScale(c.xscale);
        i->SetImageAngle(c.angle);
        i->UpdateBoundingBox();
        EXPECT_EQ(i->bbox_left, c.left) << c.xscale << " " << c.angle;
        EXPECT_EQ(i->bbox_top, c.top) << c.xscale << " " << c.angle;
        EXPECT_EQ(i->bbox_right, c.right) << c.xscale << " " << c.angle;
        EXPECT_EQ(i->bbox_bottom, c.bottom) << c.xscale << " " << c.angle;
    }
}

TEST_F(SpriteDrawing, ADuplicateOwnsImagesReadBackFromThePageAndDrawsTheSame) {
    const int32_t copy = Sprite_Duplicate(0);
    ASSERT_EQ(copy, 1);
    CSprite* s = sprite_get(copy);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bitmapCount, 3);
    EXPECT_TRUE(s->ownsEntries);
    ASSERT_NE(s->entries, nullptr);
    EXPECT_EQ(s->entries[1]->targetWidth, 8);
    fntest::Call("draw_sprite", copy, 1, 12, 12);
    EXPECT_EQ(Pixel(8, 8), kWhite);
    EXPECT_EQ(Pixel(15, 15), kBlue);
    EXPECT_EQ(Pixel(8, 15), kBlue) << "read from the frame's own place on the (stretched) page";
    EXPECT_EQ(Pixel(16, 15), kBlack);
    // Its texture value is its own page, whose coordinates span the whole texture.
    fntest::Val uvs = fntest::Call("sprite_get_uvs", copy, 1);
    ScriptValue right{};
    ASSERT_TRUE(Array_GetElement(&right, &uvs.v, 2));
    EXPECT_EQ(right.real, 1);
}

// Merging and taking alpha work on images held at run time: a sprite of the data file, on either
// side, is refused with the text that names its side and nothing changes; its duplicate works.
TEST_F(SpriteDrawing, MergeAndAlphaRefuseSpritesOfTheDataFile) {
    const double copy = fntest::Call("sprite_duplicate", 0).real();
    ASSERT_EQ(copy, 1);
    const struct {
        const char* call;
        double destination, source;
        const char* error;
    } cases[] = {
        {"sprite_merge", 0, copy, "sprite_merge() requires the destination sprite to have been duplicated"},
        {"sprite_merge", copy, 0, "sprite_merge() requires the source sprite to have been duplicated"},
        {"sprite_set_alpha_from_sprite", 0, copy,
         "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated"},
        {"sprite_set_alpha_from_sprite", copy, 0,
         "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated"},
    };
    for (const auto& c : cases) {
        fntest::Call(c.call, c.destination, c.source);
        EXPECT_EQ(errors.Take(), c.error) << c.call << "(" << c.destination << ", " << c.source << ")";
        EXPECT_EQ(fntest::Call("sprite_get_number", 0).real(), 3) << c.call;
        EXPECT_EQ(fntest::Call("sprite_get_number", copy).real(), 3) << c.call;
    }
    EXPECT_TRUE(sprite_get(0)->UsesDataFileFrames()) << "still drawn from the data file's page";
    fntest::Call("draw_sprite", 0, 2, 12, 12);
    EXPECT_EQ(Pixel(12, 12), kRed);

    fntest::Call("sprite_merge", copy, copy);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(fntest::Call("sprite_get_number", copy).real(), 6);
}
