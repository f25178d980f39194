/*
 * Checks the whole-number bounding box of an instance and the collision queries answered from it.
 * A test builds a MotionWorld, whose options choose truncation or rounding, then adds a sprite, an
 * object that uses it and an instance, in that order. The first tests compare the four sides of
 * the box; the later ones ask about points, rectangles, ellipses, lines and other instances. The
 * world's fake sprite table counts mask tests and keeps their placements, which tells whether the
 * box or the mask gave an answer.
 */
#include <gtest/gtest.h>

#include "Files/Object/Instance_Class.h"
#include "Files/Option/Option_Main.h"
#include "tests/motion/Motion_TestSupport.h"

using mtest::MotionWorld;

namespace {

// One placement of the sprite and the box it must give. The options sit beside it because the same
// position can give different sides: x 10.6 starts at 10 truncated and at 11 rounded.
struct BoxCase {
    const char* what;
    bool tree, rounding;
    float x, xscale, angle;
    // The sides are the first and last pixels covered, so 16 pixels from 10 end at 25. The half
    // case fits a far edge that is rounded before 1 is taken off: 10.5 + 16 = 26.5 goes to the
    // even 26, then 25, while rounding 25.5 would give 26.
    int32_t left, right, top, bottom;
};

// A 16 x 16 sprite, origin (0, 0), at (x, 0).
const BoxCase kBoxCases[] = {
    {"truncated in games with the tree", true, false, 10.6f, 1, 0, 10, 25, 0, 15},
    {"rounded when the game asks for it", true, true, 10.6f, 1, 0, 11, 26, 0, 15},
    {"rounded without the tree", false, false, 10.6f, 1, 0, 11, 26, 0, 15},
    {"rounding keeps halves even", false, false, 10.5f, 1, 0, 10, 25, 0, 15},
    {"a mirrored sprite swaps its sides", true, false, 32, -1, 0, 16, 31, 0, 15},
    // The angle passes through a 32-bit float: sin comes out a hair below 1 and truncation
    // takes the last column off.
    {"a quarter turn stands the box on its side", true, false, 0, 1, 90, 0, 14, -16, -1},
    {"a quarter turn rounded", true, true, 0, 1, 90, 0, 15, -16, -1},
};

}  // namespace

TEST(BoundingBox, FromTheSpriteTheScaleTheAngleAndTheRoundingOption) {
    for (const BoxCase& c : kBoxCases) {
        // A new world for each case sets the option flags before the box is computed and drops the
        // previous case's collision tree.
        MotionWorld world(c.tree, c.rounding);
        world.sprites.Add(0, 16, 16);
        const int32_t object = world.AddObject("obj", -1, 0);
        CInstance* i = world.Make(object, c.x, 0);
        i->SetXScale(c.xscale);
        i->SetImageAngle(c.angle);
        i->ComputeBoundingBox(true);
        EXPECT_EQ(i->bbox_left, c.left) << c.what;
        EXPECT_EQ(i->bbox_right, c.right) << c.what;
        EXPECT_EQ(i->bbox_top, c.top) << c.what;
        EXPECT_EQ(i->bbox_bottom, c.bottom) << c.what;
        // Computing the box also clears the mark that says it is out of date.
        EXPECT_EQ(i->bbox_dirty, 0) << c.what;
    }
}

TEST(BoundingBox, WithoutASpriteTheBoxIsThePositionTruncated) {
    MotionWorld world;
    const int32_t object = world.AddObject("obj");
    CInstance* i = world.Make(object, 10.7f, -3.5f);
    // Set beforehand so that the check below proves the computation resets it when there is no
    // sprite.
    i->precise = 1;
    i->ComputeBoundingBox(true);
    EXPECT_EQ(i->bbox_left, 10);
    EXPECT_EQ(i->bbox_right, 10);
    // Truncation goes towards zero, so -3.5 gives -3 and not -4.
    EXPECT_EQ(i->bbox_top, -3);
    EXPECT_EQ(i->bbox_bottom, -3);
    EXPECT_EQ(i->precise, 0);
    // Without a sprite nothing is at a point; a rectangle still meets the box.
    EXPECT_FALSE(i->CollisionPoint(10.7f, -3.5f, false));
    EXPECT_TRUE(i->CollisionRectangle(0, -10, 20, 10, true));
}

TEST(BoundingBox, TheMaskSpriteWinsOverTheSprite) {
    MotionWorld world;
    world.sprites.Add(0, 16, 16);
    world.sprites.Add(1, 4, 2, 2, 1);
    const int32_t object = world.AddObject("obj", -1, 0, 0, kObjectDefaultFlags, 1);
    CInstance* i = world.Make(object, 100, 100);
    i->UpdateBoundingBox();
    // The mask is 4 x 2 with its origin at (2, 1), so at (100, 100) it covers 98 to 101 and 99 to
    // 100. The 16 x 16 sprite would have started at 100.
    EXPECT_EQ(i->bbox_left, 98);
    EXPECT_EQ(i->bbox_right, 101);
    EXPECT_EQ(i->bbox_top, 99);
    EXPECT_EQ(i->bbox_bottom, 100);
}

TEST(CollisionTests, PointsRectanglesLinesAndInstancesAgainstTheBox) {
    MotionWorld world;
    world.sprites.Add(0, 16, 16);
    const int32_t object = world.AddObject("obj", -1, 0);
    CInstance* a = world.Make(object, 10, 10);  // box 10..25 x 10..25
    // A point is tested against whole pixels: the last column, 25, reaches up to but not including
    // 26.
    EXPECT_TRUE(a->CollisionPoint(25.5f, 12, false)) << "right + 0.5 is inside";
    EXPECT_FALSE(a->CollisionPoint(26, 12, false)) << "right + 1 is outside";
    EXPECT_FALSE(a->CollisionPoint(9.99f, 12, false));
    EXPECT_TRUE(a->CollisionRectangle(0, 0, 10, 10, false)) << "a corner pixel counts";
    EXPECT_FALSE(a->CollisionRectangle(26, 0, 40, 40, false));
    EXPECT_TRUE(a->CollisionLine(0, 0, 40, 40, false));
    // A level line at 9.5 passes above the top row, which starts at 10.
    EXPECT_FALSE(a->CollisionLine(0, 9.5f, 40, 9.5f, false));
    EXPECT_TRUE(a->CollisionLine(17, -5, 17, 5.5f + 5, false)) << "a vertical line reaching the top row";
    EXPECT_FALSE(a->CollisionLine(0, 30, 30, 60, false)) << "a diagonal below the box";

    CInstance* touching = world.Make(object, 26, 10);  // left = a.right + 1
    EXPECT_FALSE(a->CollisionInstance(touching, true));
    // The two boxes share the single pixel (25, 25), and that is enough.
    CInstance* overlapping = world.Make(object, 25, 25);
    EXPECT_TRUE(a->CollisionInstance(overlapping, false));
    EXPECT_FALSE(a->CollisionInstance(a, false)) << "never with itself";
}

TEST(CollisionTests, AFlatEllipseIsItsRectangleAndCornersNeedTheEllipse) {
    MotionWorld world;
    world.sprites.Add(0, 10, 10);
    const int32_t object = world.AddObject("obj", -1, 0);
    CInstance* a = world.Make(object, 0, 0);  // box 0..9
    // Both 5.2 and 4.8 round to 5, which leaves an ellipse without width. The column at x 5
    // crosses the box, so the answer is a hit.
    EXPECT_TRUE(a->CollisionEllipse(5.2f, -20, 4.8f, 20, false)) << "x1 and x2 round alike: the rectangle decides";
    // The ellipse inscribed in (10, 10)-(30, 30) reaches the box's corner (9, 9) only with its bounds.
    EXPECT_FALSE(a->CollisionEllipse(9, 9, 29, 29, false));
    // The centre is (5, 15) and the radius 10, so the top of the ellipse reaches y 5, inside the
    // box.
    EXPECT_TRUE(a->CollisionEllipse(-5, 5, 15, 25, false)) << "its centre x lies over the box";
    // A point on the edge counts, as the middle of the top side does here. The corner is about
    // 7.07 from the centre (5, 5), beyond the radius of 5.
    EXPECT_TRUE(Ellipse_ContainsPoint(0, 0, 10, 10, 5, 0));
    EXPECT_FALSE(Ellipse_ContainsPoint(0, 0, 10, 10, 0, 0));
}

TEST(CollisionTests, AMarkedInstanceNeverCollides) {
    MotionWorld world;
    world.sprites.Add(0, 16, 16);
    const int32_t object = world.AddObject("obj", -1, 0);
    CInstance* a = world.Make(object, 0, 0);
    CInstance* b = world.Make(object, 4, 4);
    a->marked = 1;
    // The shapes below all overlap the box, so the mark alone makes them miss. The pair is asked
    // both ways round because either instance may be the marked one.
    for (bool precise : {false, true}) {
        EXPECT_FALSE(a->CollisionPoint(5, 5, precise));
        EXPECT_FALSE(a->CollisionRectangle(0, 0, 20, 20, precise));
        EXPECT_FALSE(a->CollisionEllipse(0, 0, 20, 20, precise));
        EXPECT_FALSE(a->CollisionLine(0, 0, 20, 20, precise));
        EXPECT_FALSE(a->CollisionInstance(b, precise));
        EXPECT_FALSE(b->CollisionInstance(a, precise));
    }
}

TEST(CollisionTests, PreciseTestsAskTheMaskWithRoundedPositions) {
    MotionWorld world;
    world.sprites.Add(0, 16, 16, 0, 0, true);
    world.sprites.Add(1, 16, 16);
    const int32_t object = world.AddObject("disc", -1, 0);
    const int32_t plain = world.AddObject("plain", -1, 1);
    CInstance* a = world.Make(object, 0.6f, 0);  // box 0..15 (truncated); the mask sits at x 1
    a->image_index = 2.7f;
    EXPECT_TRUE(a->CollisionPoint(1, 1, false)) << "without precision the box answers";
    EXPECT_EQ(world.sprites.preciseTests, 0);
    // With the mask at x 1 the disc has its centre at (9, 8) and a radius of 8. The pixel's middle
    // (1.5, 1.5) gives 7.5² + 6.5² = 98.5, more than 64.
    EXPECT_FALSE(a->CollisionPoint(1, 1, true)) << "the disc leaves the corner empty";
    EXPECT_EQ(world.sprites.lastPlacement.x, 1);
    // The frame is image_index truncated, 2.7 giving 2, although the position is rounded.
    EXPECT_EQ(world.sprites.lastPlacement.frame, 2);
    EXPECT_TRUE(a->CollisionPoint(8, 8, true));
    EXPECT_FALSE(a->CollisionRectangle(0, 0, 1.4f, 1.4f, true));

    // Instance against instance: the mask test only when one of them is precise; positions go
    // to it truncated in games with the tree.
    CInstance* b = world.Make(plain, 5.9f, 5);
    // The boxes overlap, so a false answer can only come from the mask test.
    world.sprites.collideAnswer = false;
    const int32_t before = world.sprites.preciseTests;
    EXPECT_FALSE(a->CollisionInstance(b, true));
    EXPECT_EQ(world.sprites.preciseTests, before + 1);
    EXPECT_EQ(world.sprites.lastPlacement.x, 0);
    EXPECT_EQ(world.sprites.otherPlacement.x, 5);
    EXPECT_TRUE(a->CollisionInstance(b, false));
    CInstance* c = world.Make(plain, 6, 6);
    // The mask would still answer false, so true proves that it was not asked.
    EXPECT_TRUE(b->CollisionInstance(c, true)) << "two plain sprites: the boxes decide";
}
