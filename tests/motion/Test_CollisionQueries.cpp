/*
 * Calls the collision, motion and shape builtins by name through CallAs and checks their results
 * against positions worked out by hand in whole pixels. The fixture builds a new world with three
 * objects for every test; a test then places instances, calls a builtin with a chosen self and
 * other, and reads the returned value or the instance's fields. Steps within a test build on each
 * other, since positions, speeds and marks left by one call are the start of the next. Two tests
 * finish by clearing the option flags to repeat queries without the collision tree. The last test
 * needs no instances.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Motion/Motion_Collision.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_CommandMotion.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/support/TestIsolation.h"

using mtest::CallAs;
using mtest::MotionWorld;

namespace {

// What the queries return when they find no instance; it can also be passed as a target.
constexpr int32_t kNoone = -4;

void RegisterGroups() { test::UseBuiltinTable(); }

// A room with a solid wall object, a plain block object and a small ball object.
class Queries : public ::testing::Test {
protected:
    // The expected numbers below rest on these sizes. A block or wall at x covers x to x + 15,
    // while the ball at x covers x - 4 to x + 3, because its origin is 4 pixels in. The same holds
    // for y.
    Queries() {
        RegisterGroups();
        world.sprites.Add(0, 16, 16);        // blocks and walls
        world.sprites.Add(1, 8, 8, 4, 4);    // the ball, origin at its centre
        wall = world.AddObject("obj_wall", -1, 0, 0, kObjectDefaultFlags | kObjectFlagSolid);
        block = world.AddObject("obj_block", -1, 0);
        ball = world.AddObject("obj_ball", -1, 1);
    }
    double Real(const fntest::Val& v) { return v.real(); }

    // Declared before the world, so it is constructed first and destroyed last, and errors are
    // captured during the world's whole lifetime.
    test::ScriptErrorCapture errors;
    MotionWorld world;
    int32_t wall = -1, block = -1, ball = -1;
};

}  // namespace

TEST_F(Queries, PlaceFreeIgnoresWhatIsNotSolidAndPlaceEmptyDoesNot) {
    world.Make(block, 100, 100);
    world.Make(wall, 200, 100);
    CInstance* b = world.Make(ball, 0, 0);
    // At 104,104 the ball would cover 100 to 107 on both axes, inside the block's 100 to 115. The
    // overlap is real, and only the block's lack of the solid flag makes the place free.
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_free", 104, 104)), 1);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_empty", 104, 104)), 0);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_free", 204, 104)), 0);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_meeting", 104, 104, block)), 1);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_meeting", 104, 104, kNoone)), 0) << "noone: no test at all";
    EXPECT_EQ(Real(CallAs(b, nullptr, "instance_place", 104, 104, -3)), 100001);
    EXPECT_FLOAT_EQ(b->x, 0) << "the caller is back where it was";
    Option_SetFlags(0);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_free", 104, 104)), 1) << "the same without the tree";
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_empty", 104, 104)), 0);
}

TEST_F(Queries, PointShapeAndLineQueriesGiveIdsOrNoone) {
    CInstance* a = world.Make(block, 0, 0);
    CInstance* b = world.Make(block, 100, 0);
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_point", 5, 5, block, false, true)), kNoone)
        << "not me never gives the caller";
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_point", 5, 5, block, false, false)), a->id);
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_point", 5, 5, -1, false, true)), kNoone)
        << "self named by its id with not me";
    EXPECT_EQ(Real(CallAs(a, nullptr, "instance_position", 5, 5, -3)), a->id) << "instance_position may give the caller";
    // The blocks cover x 0 to 15 and 100 to 115, so a rectangle from 50 to 101 reaches only the
    // first two columns of b.
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_rectangle", 50, 0, 101, 4, -3, false, true)), b->id);
    // Centre 120 less radius 5 gives 115, the last column of b, so the circle only just touches.
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_circle", 120, 8, 5, block, false, false)), b->id);
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_ellipse", 116, 16, 140, 40, block, false, false)), kNoone)
        << "the ellipse misses the corner pixel";
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_line", 50, 8, 150, 8, -3, false, false)), b->id);
    // This line crosses a as well as b, so getting b depends on -2 standing for the other instance
    // passed to CallAs.
    EXPECT_EQ(Real(CallAs(a, b, "collision_line", -10, 8, 200, 8, -2, false, false)), b->id) << "other resolved";
    EXPECT_EQ(Real(CallAs(a, nullptr, "collision_rectangle", 0, 0, 200, 200, 77, false, false)), kNoone)
        << "no such object";

    const fntest::Val meeting = CallAs(a, nullptr, "position_meeting", 105, 5, block);
    // The kind is checked separately because real() reads a bool and a number alike.
    EXPECT_EQ(meeting.kind(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(meeting.real(), 1);
    EXPECT_EQ(Real(CallAs(a, nullptr, "position_meeting", 50, 5, -3)), 0);
    EXPECT_EQ(Real(CallAs(a, nullptr, "position_empty", 50, 5)), 1);
    Option_SetFlags(0);
    EXPECT_EQ(Real(CallAs(a, nullptr, "position_meeting", 105, 5, block)), 1) << "and without the tree";
}

TEST_F(Queries, NearestAndFurthest) {
    CInstance* a = world.Make(block, 10, 0);
    world.Make(block, -10, 0);
    CInstance* far = world.Make(ball, 100, 100);
    // Both blocks lie 10 from the origin point, so creation order decides.
    EXPECT_EQ(Real(CallAs(nullptr, nullptr, "instance_nearest", 0, 0, -3)), a->id) << "the first of equals wins";
    EXPECT_EQ(Real(CallAs(nullptr, nullptr, "instance_furthest", 0, 0, -3)), far->id);
    EXPECT_EQ(Real(CallAs(nullptr, nullptr, "instance_nearest", 0, 0, a->id)), kNoone) << "an id finds nothing";
    EXPECT_EQ(Real(CallAs(a, nullptr, "instance_nearest", 0, 0, -1)), kNoone);
    EXPECT_EQ(Real(CallAs(nullptr, nullptr, "instance_nearest", 0, 0, ball)), far->id);
}

TEST_F(Queries, PositionDestroyAndChange) {
    CInstance* a = world.Make(block, 0, 0);
    CInstance* b = world.Make(ball, 4, 4);
    CInstance* c = world.Make(block, 50, 50);
    CallAs(nullptr, nullptr, "position_change", 60, 60, 99, false);
    EXPECT_EQ(errors.Take(), "Asking to change into non-existing object: 99");
    CallAs(nullptr, nullptr, "position_change", 60, 60, ball, false);
    EXPECT_EQ(c->object_index, ball);
    // The point is inside a (0 to 15) and also inside b (4 - 4 = 0 to 4 + 3 = 7), so the call must
    // take everything there and not stop at the first hit. Destroying marks the instances without
    // freeing them at once, which is why a and b can still be read below.
    CallAs(nullptr, nullptr, "position_destroy", 5, 5);
    EXPECT_TRUE(a->marked);
    EXPECT_TRUE(b->marked);
    EXPECT_EQ(Real(CallAs(nullptr, nullptr, "position_empty", 5, 5)), 1) << "marked instances are not found";
}

TEST_F(Queries, ContactMotionStepsUntilItMeetsOrLeaves) {
    CInstance* b = world.Make(ball, 0, 8);
    CallAs(b, nullptr, "move_contact_solid", 0, 0);
    EXPECT_FLOAT_EQ(b->x, 1000) << "a distance of 0 allows 1000 steps";
    world.Make(wall, 1050, 0);  // covers x 1050 to 1065
    b->SetPosition(1000, 8);
    CallAs(b, nullptr, "move_contact_solid", 0, 100);
    // 1046 + 3 = 1049, one short of the wall at 1050; the limit of 100 steps is not reached.
    EXPECT_FLOAT_EQ(b->x, 1046) << "the ball's right column stops next to the wall's left one";
    CallAs(b, nullptr, "move_contact_all", 180, 10.5);
    EXPECT_FLOAT_EQ(b->x, 1036) << "10.5 steps round to 10";
    b->SetPosition(1055, 8);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_free", 1055, 8)), 0);
    CallAs(b, nullptr, "move_outside_solid", 90, 50);
    // The bottom row is y + 3 and must be above the wall's top row 0, so y ends at -4, twelve
    // steps up from 8.
    EXPECT_NEAR(b->y, -4, 1e-3) << "up until the ball's bottom row leaves the wall";
    // The ball is already clear here, so the limit of 5 does not matter. From y 8 twelve steps are
    // needed, which is why 3 fail below.
    EXPECT_TRUE(Command_MoveOutside(b, 90, 5, false));
    b->SetPosition(1055, 8);
    EXPECT_FALSE(Command_MoveOutside(b, 90, 3, false)) << "three steps are not enough";
    // move_contact goes outside when it starts in contact.
    b->SetPosition(1055, 8);
    CallAs(b, nullptr, "move_contact", 270);
    // Moving down, the ball's top row y - 4 must pass the wall's last row 15: 20 - 4 = 16.
    EXPECT_NEAR(b->y, 20, 1e-3);
}

TEST_F(Queries, Bouncing) {
    CInstance* b = world.Make(ball, 0, 100);
    b->SetSpeed(4);
    b->SetDirection(45);
    CallAs(b, nullptr, "move_bounce_solid", true);
    EXPECT_FLOAT_EQ(b->direction, 45) << "free all round: unchanged";

    world.Make(wall, 20, 80);  // x 20..35, y 80..95
    // At y 100 the ball covers rows 96 to 103 and slides just beneath the wall, whose last row is
    // 95. At y 90 it covers 86 to 93, and a step of 4 takes its right column from 17 to 21, into
    // the wall at 20.
    b->SetPosition(14, 100);
    b->SetHSpeed(4);
    b->SetVSpeed(0);
    CallAs(b, nullptr, "move_bounce_solid", false);
    EXPECT_FLOAT_EQ(b->hspeed, 4) << "nothing in the way";
    b->SetPosition(14, 90);
    CallAs(b, nullptr, "move_bounce_solid", false);
    EXPECT_FLOAT_EQ(b->hspeed, -4) << "the wall to the right turns it round";
    EXPECT_FLOAT_EQ(b->direction, 180);
    // Stuck in the wall: back to where it was last frame.
    b->xprevious = 0;
    b->yprevious = 90;
    // At x 22 the ball covers 18 to 25 and overlaps the wall before it moves, so reversing the
    // speed would not free it. The previous position is set by hand because no frame runs here.
    b->SetPosition(22, 90);
    CallAs(b, nullptr, "move_bounce_all", false);
    EXPECT_FLOAT_EQ(b->x, 0);
}

TEST_F(Queries, WrapSnapTowardsAndDistances) {
    CInstance* b = world.Make(ball, -1, 0);
    world.room->width = 640;
    CallAs(b, nullptr, "move_wrap", true, false, 0);
    EXPECT_FLOAT_EQ(b->x, 639);
    b->SetPosition(641, 0);
    CallAs(b, nullptr, "move_wrap", true, false, 0);
    EXPECT_FLOAT_EQ(b->x, 1);
    b->SetPosition(640, 0);
    CallAs(b, nullptr, "move_wrap", true, false, 0);
    // Exactly the room width is not yet outside, so nothing wraps.
    EXPECT_FLOAT_EQ(b->x, 640);
    b->SetPosition(-17, 0);
    CallAs(b, nullptr, "move_wrap", true, false, 16);
    // The margin widens the span on both sides: -17 is beyond -16, and -17 + 640 + 2 * 16 = 655.
    EXPECT_FLOAT_EQ(b->x, 655);

    b->SetPosition(10, 10);
    // The offset to the target is 3, -4 with length 5, so a speed of 10 doubles it to 6, -8.
    CallAs(b, nullptr, "move_towards_point", 13, 6, 10);
    EXPECT_FLOAT_EQ(b->speed, 10);
    EXPECT_NEAR(b->hspeed, 6, 1e-4);
    EXPECT_NEAR(b->vspeed, -8, 1e-4);
    CallAs(b, nullptr, "motion_set", 90, 2);
    EXPECT_NEAR(b->vspeed, -2, 1e-6);
    CallAs(b, nullptr, "motion_add", 0, 2);
    // The motion is now 2 right and 2 up; up is negative y, so the angle is 45 and not 315.
    EXPECT_FLOAT_EQ(b->direction, 45);

    EXPECT_EQ(Real(CallAs(b, nullptr, "distance_to_object", wall)), 1000000) << "no instance of the target";
    CInstance* w = world.Make(wall, 30, 30);  // ball box 6..13 x 6..13
    // The gap is 30 - 13 = 17 on each axis. The expected root is narrowed to float because the
    // exact comparison would fail against the double.
    EXPECT_EQ(Real(CallAs(b, nullptr, "distance_to_object", wall)), float(std::sqrt(17.0 * 17 + 17.0 * 17)));
    w->SetPosition(10, 10);
    EXPECT_EQ(Real(CallAs(b, nullptr, "distance_to_object", wall)), 0) << "overlapping boxes";
    // Measured from the box and not the origin: 16 - 13 = 3, with y 10 inside the box's rows.
    EXPECT_EQ(Real(CallAs(b, nullptr, "distance_to_point", 16, 10)), 3);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_snapped", 5, 5)), 1);
    EXPECT_EQ(Real(CallAs(b, nullptr, "place_snapped", 4, 0)), 0);
}

TEST_F(Queries, MoveRandomGivesUpInAFullRoom) {
    // The solid floor covers 0 to 1999 on both axes, leaving no free spot to land on. The start at
    // 7 is off the 32 grid, so a ball that moved after all would show.
    world.sprites.Add(5, 2000, 2000);
    world.Make(world.AddObject("obj_floor", -1, 5, 0, kObjectDefaultFlags | kObjectFlagSolid), 0, 0);
    CInstance* b = world.Make(ball, 7, 7);
    CallAs(b, nullptr, "move_random", 32, 32);
    EXPECT_FLOAT_EQ(b->x, 7);
    EXPECT_FLOAT_EQ(b->y, 7);
}

TEST_F(Queries, MoveRandomLandsOnTheGrid) {
    // Starting at 7,7 matters: a ball that stayed put would leave a remainder of 7 and fail.
    CInstance* b = world.Make(ball, 7, 7);
    CallAs(b, nullptr, "move_random", 32, 16);
    EXPECT_EQ(std::fmod(b->x, 32.0f), 0);
    EXPECT_EQ(std::fmod(b->y, 16.0f), 0);
}

TEST(ShapeBuiltins, PointsAndRectanglesAgainstShapes) {
    RegisterGroups();
    test::ScriptErrorCapture errors;
    auto call = [](const char* name, auto... a) { return CallAs(nullptr, nullptr, name, a...).real(); };
    EXPECT_EQ(call("point_in_rectangle", 5, 5, 10, 10, 0, 0), 0) << "corners as given";
    EXPECT_EQ(call("point_in_rectangle", 5, 5, 0, 0, 10, 10), 1);
    EXPECT_EQ(call("point_in_triangle", 0, 0, 0, 0, 10, 0, 0, 10), 1) << "the first corner belongs";
    EXPECT_EQ(call("point_in_triangle", 5, 5, 0, 0, 10, 0, 0, 10), 0) << "the far edge does not";
    EXPECT_EQ(call("point_in_triangle", 2, 2, 0, 0, 10, 0, 0, 10), 1);
    EXPECT_EQ(call("point_in_circle", 3, 4, 0, 0, 5), 1);
    EXPECT_EQ(call("point_in_circle", 3, 4.01, 0, 0, 5), 0);
    // The result is 0 for no contact, 1 when the first shape lies wholly in the second and 2 for
    // other overlaps. Argument order counts: the larger rectangle given first yields 2, not 1.
    EXPECT_EQ(call("rectangle_in_rectangle", 0, 0, 10, 10, 10, 10, 20, 20), 2) << "touching corners";
    EXPECT_EQ(call("rectangle_in_rectangle", 2, 2, 4, 4, 0, 0, 10, 10), 1);
    EXPECT_EQ(call("rectangle_in_rectangle", 0, 0, 10, 10, 2, 2, 4, 4), 2);
    EXPECT_EQ(call("rectangle_in_rectangle", 0, 0, 1, 1, 2, 2, 4, 4), 0);
    EXPECT_EQ(call("rectangle_in_triangle", 1, 1, 2, 2, 0, 0, 10, 0, 0, 10), 1);
    // Corner 4,4 is inside the triangle (4 + 4 < 10) and 6,6 is outside (6 + 6 > 10).
    EXPECT_EQ(call("rectangle_in_triangle", 4, 4, 6, 6, 0, 0, 10, 0, 0, 10), 2);
    EXPECT_EQ(call("rectangle_in_triangle", -10, -10, 20, 20, 0, 0, 10, 0, 0, 10), 0)
        << "a triangle wholly inside the rectangle";
    // Unlike the enclosed triangle above, a circle wholly inside the rectangle counts as an
    // overlap.
    EXPECT_EQ(call("rectangle_in_circle", 0, 0, 10, 10, 5, 5, 1), 2);
    EXPECT_EQ(call("rectangle_in_circle", 4, 4, 6, 6, 5, 5, 3), 1);
    EXPECT_EQ(call("rectangle_in_circle", 20, 20, 30, 30, 5, 5, 3), 0);
}
