// Precise collisions through the real sprite table: instances whose boxes overlap collide only
// where both masks are solid, with turned and scaled masks; point, rectangle and line tests read
// the mask; masks rebuilt from images follow the alpha tolerance rule.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Object/Instance_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"

namespace {

using spritetest::Mask;

// Sprite 0 is solid in its left half, sprite 1 in its right half; both 8 x 8 with the origin in
// the middle and the box over the whole frame. Sprite 2 is the same as 0 without masks.
class PreciseCollision : public ::testing::Test {
protected:
    PreciseCollision() {
        Writer::CGameDataWriter file;
        Writer::Sprite& left = spritetest::AddSprite(file, "spr_left", 8, 8, 4, 4);
        left.frames = {-1};
        left.masks = {Mask(8, 8, [](int x, int) { return x < 4; })};
        Writer::Sprite& right = spritetest::AddSprite(file, "spr_right", 8, 8, 4, 4);
        right.frames = {-1, -1, -1, -1};
        right.masks = {Mask(8, 8, [](int x, int) { return x >= 4; })};  // one mask for four frames
        Writer::Sprite& plain = spritetest::AddSprite(file, "spr_plain", 8, 8, 4, 4);
        plain.frames = {-1};
        bytes = file.Build();
        EXPECT_TRUE(spritetest::LoadResources(bytes, false));
        objectLeft = world.AddObject("obj_left", -1, 0);
        objectRight = world.AddObject("obj_right", -1, 1);
        a = world.room->CreateInstance(10, 10, objectLeft);
        b = world.room->CreateInstance(14, 10, objectRight);
    }

    test::InstanceWorld world;
    spritetest::Resources resources;
    std::vector<uint8_t> bytes;
    int32_t objectLeft = 0, objectRight = 0;
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

}  // namespace

TEST_F(PreciseCollision, BoxesThatOverlapCollideOnlyWhereBothMasksAreSolid) {
    // a (left half solid) covers x 6..13 and is solid at 6..9; b's solid half follows its place.
    struct Case {
        const char* what;
        float bx;
        float bAngle;
        float aScale, bScale;
        float bImage;
        bool precise;
    };
    const Case cases[] = {
        {"boxes meet, masks do not", 14, 0, 1, 1, 0, false},
        {"side by side, no pixel shared", 10, 0, 1, 1, 0, false},
        {"one pixel further: x 9 is solid in both", 9, 0, 1, 1, 0, true},
        {"any frame of b uses its one mask", 9, 0, 1, 1, 3, true},
        {"b at 12 unturned: solid from 12", 12, 0, 1, 1, 0, false},
        {"b at 12 turned half round: its solid half faces a", 12, 180, 1, 1, 0, true},
        {"b mirrored by a negative scale", 12, 0, 1, -1, 0, true},
        {"b mirrored further away", 13, 0, 1, -1, 0, false},
        {"a stretched twice as wide reaches b", 9, 0, 2, 1, 0, true},
        {"a stretched: boxes meet, masks do not", 14, 0, 2, 1, 0, false},
    };
    for (const Case& c : cases) {
        a->SetXScale(c.aScale);
        b->SetPosition(c.bx, 10);
        b->SetImageAngle(c.bAngle);
        b->SetXScale(c.bScale);
        b->image_index = c.bImage;
        EXPECT_TRUE(a->CollisionInstance(b, false)) << c.what << ": the boxes overlap";
        EXPECT_EQ(a->CollisionInstance(b, true), c.precise) << c.what;
        EXPECT_EQ(b->CollisionInstance(a, true), c.precise) << c.what << " (the other way round)";
    }
}

TEST_F(PreciseCollision, PointRectangleAndLineTestsReadTheMask) {
    // a covers x 6..13, y 6..13; solid at x 6..9.
    EXPECT_TRUE(a->CollisionPoint(7, 12, true));
    EXPECT_FALSE(a->CollisionPoint(11, 12, true));
    EXPECT_TRUE(a->CollisionPoint(11, 12, false));
    EXPECT_FALSE(a->CollisionRectangle(10, 0, 20, 20, true));
    EXPECT_TRUE(a->CollisionRectangle(9, 0, 20, 20, true));
    // A horizontal line is the same from either end.
    EXPECT_TRUE(a->CollisionLine(20, 8, 0, 8, true));
    EXPECT_TRUE(a->CollisionLine(0, 8, 20, 8, true));
    EXPECT_FALSE(a->CollisionLine(11, 0, 12, 20, true));
    EXPECT_TRUE(a->CollisionLine(7, 0, 8, 20, true));
}

TEST_F(PreciseCollision, ASpriteWithoutMasksCollidesByItsWholeFrame) {
    // b's solid half lies in a's empty half: only a frame without a mask meets it.
    b->SetPosition(10, 10);
    EXPECT_FALSE(a->CollisionInstance(b, true));
    a->SetSpriteIndex(2);
    EXPECT_TRUE(a->CollisionInstance(b, true));
    EXPECT_TRUE(a->CollisionPoint(11, 12, true));
}

TEST_F(PreciseCollision, TheCollisionSourceDescribesTheSpritesOfTheTable) {
    SpriteCollisionInfo info;
    ASSERT_TRUE(Sprite_GetCollisionInfo(1, &info));
    EXPECT_EQ(info.frameCount, 4);
    EXPECT_EQ(info.xorigin, 4);
    EXPECT_EQ(info.right, 7);
    EXPECT_TRUE(info.precise);
    EXPECT_FALSE(Sprite_GetCollisionInfo(3, &info));
    EXPECT_FALSE(Sprite_GetCollisionInfo(-1, &info));
}

// Masks rebuilt from a run-time sprite's pixels: the tolerance is compared with the whole
// pixel word's alpha bits, unshifted, so any tolerance up to 255 keeps a pixel of alpha 1.
TEST(SpriteMasks, RebuiltMasksFollowKindModeAndTolerance) {
    spritetest::Resources resources;
    const int32_t index = Sprite_New();
    CSprite* s = sprite_get(index);
    ASSERT_NE(s, nullptr);
    std::vector<uint32_t> pixels(2 * 4 * 4, 0u);
    pixels[0] = 0x01FFFFFFu;   // frame 0, (0, 0): alpha 1
    pixels[5] = 0xFF000000u;   // frame 1, (1, 0): opaque
    pixels[8] = 0x80FFFFFFu;   // frame 0, (0, 1): alpha 0x80
    ASSERT_TRUE(s->LoadFromPixels(pixels.data(), 8, 4, 2, true, true, false, 0, 0, true));
    ASSERT_EQ(s->frameCount, 2);
    const int32_t none[4] = {0, 0, 0, 0};

    s->CollisionMask(true, 0, none, 0, 200);
    ASSERT_TRUE(s->masksBuilt);
    ASSERT_EQ(s->maskCount, 2);
    EXPECT_EQ(s->masks[0].bytes[0], 1) << "alpha 1 passes a tolerance of 200";
    EXPECT_EQ(s->masks[0].bytes[4], 1);
    EXPECT_EQ(s->masks[0].bytes[1], 0);
    // The automatic box covers the pixels of every frame that passed.
    EXPECT_EQ(s->bbox[0], 0);
    EXPECT_EQ(s->bbox[1], 0);
    EXPECT_EQ(s->bbox[2], 1);
    EXPECT_EQ(s->bbox[3], 1);

    // Not separate: frame 1's mask holds frame 0's pixels as well; frame 0 stays its own.
    s->CollisionMask(false, 0, none, 0, 0);
    EXPECT_EQ(s->masks[1].bytes[0], 1);
    EXPECT_EQ(s->masks[1].bytes[1], 1);
    EXPECT_EQ(s->masks[0].bytes[1], 0);

    // A rectangle mask over a manual box clamped into the frame.
    const int32_t wide[4] = {-5, -5, 1000, 1000};
    s->CollisionMask(true, 2, wide, 1, 0);
    EXPECT_EQ(s->bbox[0], 0);
    EXPECT_EQ(s->bbox[2], 3);
    EXPECT_EQ(s->bbox[3], 3);
    for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(s->masks[1].bytes[i], 1) << i;

    // An ellipse in the 4 x 4 box, centred on (1, 1) with radii 1.5: the far corners stay empty.
    s->CollisionMask(true, 1, none, 2, 0);
    EXPECT_EQ(s->masks[0].bytes[1 * 4 + 1], 1);
    EXPECT_EQ(s->masks[0].bytes[3 * 4 + 3], 0);
    EXPECT_EQ(s->masks[0].bytes[0 * 4 + 3], 0);
}
