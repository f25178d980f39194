/*
 * Checks the instance's motion setters, the dirty flag of its bounding box and snapping to a grid.
 * Tables of cases feed fresh instances, each made inside an InstanceWorld, and the resulting
 * fields are compared with worked values.
 */
#include <gtest/gtest.h>

#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_CommandMotion.h"
#include "tests/object/Instance_TestSupport.h"

namespace {

// A change to apply to a resting instance, and the four fields expected afterwards.
struct MotionCase {
    const char* what;
    void (*apply)(CInstance&);
    float direction, speed, hspeed, vspeed;
};

// Angles are in degrees and y grows downwards. For hspeed 3 and vspeed -4 the speed is sqrt(9 +
// 16) = 5 and the direction 53.13, up and to the right. A tiny downward speed beside 1000 gives an
// angle just below 360, which must become 0.
const MotionCase kCases[] = {
    {"hspeed 3, vspeed -4", [](CInstance& i) { i.SetHSpeed(3); i.SetVSpeed(-4); }, 53.130100f, 5, 3, -4},
    {"hspeed 0, vspeed -3", [](CInstance& i) { i.SetVSpeed(-3); }, 90, 3, 0, -3},
    {"hspeed -1", [](CInstance& i) { i.SetHSpeed(-1); }, 180, 1, -1, 0},
    {"nearly 360 snaps to 0", [](CInstance& i) { i.SetHSpeed(1000); i.SetVSpeed(0.001f); }, 0, 1000, 1000, 0.001f},
    {"direction -90", [](CInstance& i) { i.SetSpeed(2); i.SetDirection(-90); }, 270, 2, 0, 2},
    {"direction 720", [](CInstance& i) { i.SetSpeed(2); i.SetDirection(720); }, 0, 2, 2, 0},
    {"friction above the speed stops",
     [](CInstance& i) { i.SetSpeed(0.3f); i.friction = 0.5f; i.ApplyFrictionGravity(); }, 0, 0, 0, 0},
    {"gravity adds downwards",
     [](CInstance& i) { i.gravity = 1; i.ApplyFrictionGravity(); }, 270, 1, 0, 1},
};

}  // namespace

TEST(InstanceMotion, SettersKeepBothFormsOfTheSpeedInStep) {
    test::InstanceWorld world;
    for (const MotionCase& c : kCases) {
        CInstance instance(0, 0, 100001, -1, false);
        c.apply(instance);
        EXPECT_NEAR(instance.direction, c.direction, 1e-3) << c.what;
        EXPECT_NEAR(instance.speed, c.speed, 1e-4) << c.what;
        EXPECT_NEAR(instance.hspeed, c.hspeed, 1e-4) << c.what;
        EXPECT_NEAR(instance.vspeed, c.vspeed, 1e-4) << c.what;
    }
}

TEST(InstanceMotion, UnchangedValuesLeaveTheBoxClean) {
    test::InstanceWorld world;
    CInstance instance(5, 6, 100001, -1, false);
    // Starts from a clean box, so a flag of 1 can only come from the setters below. The first
    // three repeat the values the instance already has.
    instance.bbox_dirty = 0;
    instance.SetPosition(5, 6);
    instance.SetXScale(1);
    instance.SetSpeed(0);
    EXPECT_EQ(instance.bbox_dirty, 0);
    instance.SetPosition(5, 7);
    EXPECT_EQ(instance.bbox_dirty, 1);
}

namespace {

struct SnapCase {
    float x, y, hsnap, vsnap, snappedX, snappedY;
};

// Halves go to the even multiple; a grid of 0 leaves its axis alone.
const SnapCase kSnapCases[] = {
    {24, 7, 16, 0, 32, 7},
    {8, 7, 16, 0, 0, 7},
    {40, 40, 16, 16, 32, 32},
    {-8, 5.5f, 16, 1, 0, 6},
    {-24, 6.5f, 16, 1, -32, 6},
};

}  // namespace

TEST(InstanceMotion, MoveSnapRoundsHalvesToEven) {
    test::InstanceWorld world;
    for (const SnapCase& c : kSnapCases) {
        CInstance instance(c.x, c.y, 100001, -1, false);
        // 24 / 16 = 1.5 rounds to 2 and gives 32, while 8 / 16 = 0.5 rounds to 0. Likewise -24
        // gives -1.5, then -2 and -32.
        Command_MoveSnap(&instance, c.hsnap, c.vsnap);
        EXPECT_EQ(instance.x, c.snappedX) << c.x << " on " << c.hsnap;
        EXPECT_EQ(instance.y, c.snappedY) << c.y << " on " << c.vsnap;
    }
}
