/*
 * Drives the motion-planning built-ins on instances in a small world and compares positions,
 * headings, path points and grid cells with fixed values. The fixture registers sprites and
 * objects, adds one path and sets the steering defaults; a test then places instances and calls a
 * built-in by name through CallAs, or the C++ function directly. Steps move the instance itself,
 * while the path planners write to the shared path and must leave the instance where it was. Grid
 * searches work on cells instead. Paths and grids live in tables outside the fixture, so its
 * destructor empties them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Motion/Motion_Planning.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tests/support/TestIsolation.h"

using mtest::CallAs;
using mtest::MotionWorld;

namespace {

class Planning : public ::testing::Test {
protected:
    Planning() {
        test::UseBuiltinTable();
        world.sprites.Add(0, 16, 16);
        // The origin is at 4,4, so a ball at x covers x-4..x+3. The collision numbers in the tests
        // rest on that right edge, x+3.
        world.sprites.Add(1, 8, 8, 4, 4);
        world.sprites.Add(2, 16, 200, 0, 100);
        wall = world.AddObject("obj_wall", -1, 0, 0, kObjectDefaultFlags | kObjectFlagSolid);
        column = world.AddObject("obj_column", -1, 2, 0, kObjectDefaultFlags | kObjectFlagSolid);
        ball = world.AddObject("obj_ball", -1, 1);
        path = Path_Add();
        // The settings are shared by all instances and one test lowers them, so they are set
        // afresh before each test.
        Command_MPPotentialSettings(30, 10, 3, true);  // the defaults
    }
    // Tests count on fresh tables: the grid test expects its first grid to get id 0.
    ~Planning() override {
        Path_Free();
        MotionGrid_FreeAll();
    }

    test::ScriptErrorCapture errors;
    MotionWorld world;
    int32_t wall = -1, column = -1, ball = -1, path = -1;
};

}  // namespace

TEST_F(Planning, LinearStepsStopAtObstaclesButReportAGoalWithinReach) {
    CInstance* b = world.Make(ball, 0, 0);
    // A step of 4 towards x 10 leaves 6 to go, so the result is 0. The next step of 20 is longer
    // than the rest and lands on 10 exactly, without overshooting.
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_step", 10, 0, 4, false).real(), 0);
    EXPECT_FLOAT_EQ(b->x, 4);
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_step", 10, 0, 20, false).real(), 1);
    EXPECT_FLOAT_EQ(b->x, 10) << "within one step: onto the goal";
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_step", 10, 0, 20, false).real(), 1) << "already there";

    world.Make(wall, 40, -8);
    // A ball at 44 would cover 40..47 and so overlap the wall at 40..55. The goal is within one
    // step, so the result is 1 even though the instance stays put; callers cannot take 1 as proof
    // of arrival.
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_step", 44, 0, 100, false).real(), 1) << "reported although not free";
    EXPECT_FLOAT_EQ(b->x, 10) << "and it did not move";
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_step", 44, 0, 100, true).real(), 1);
    // The only ball is the moving instance itself, which does not count as its own obstacle, so
    // the wall is ignored and the move succeeds.
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_step_object", 44, 0, 100, ball).real(), 1);
    EXPECT_FLOAT_EQ(b->x, 44) << "only its own kind is an obstacle";

    // Room y grows downwards while angles run counter-clockwise from the right, so a goal with a
    // smaller y lies at 90 and one with a larger y at 270.
    b->SetPosition(0, 50);
    Command_MPLinearStep(b, 0, 0, 5, -3, false);
    EXPECT_FLOAT_EQ(b->direction, 90) << "a goal straight above";
    EXPECT_FLOAT_EQ(MP_Direction(0, 0, -1, 0), 180);
    EXPECT_FLOAT_EQ(MP_Direction(0, 0, 0, 3), 270);
}

TEST_F(Planning, PotentialStepsTurnAroundAWallWithinTheirLimit) {
    world.Make(column, 40, 0);  // x 40..55, y -100..99
    CInstance* b = world.Make(ball, 25, 0);
    // Straight on the look-ahead meets the column; 10 degrees off it clears it, the lower side
    // (350) tried first.
    EXPECT_EQ(CallAs(b, nullptr, "mp_potential_step", 200, 0, 4, false).real(), 0);
    // The look-ahead is 3 steps of 4, so 12 pixels. Straight on, the ball's right edge reaches
    // 25+12+3 = 40, the column's first pixel; at 10 degrees it reaches 25+11.8+3 = 39.8 and stays
    // clear.
    EXPECT_FLOAT_EQ(b->direction, 350);
    // The check looks 12 pixels ahead but the move is a single step of 4. Heading 350 points down
    // the room, so y grows.
    EXPECT_NEAR(b->x, 25 + 4 * std::cos(10 * M_PI / 180), 1e-4);
    EXPECT_NEAR(b->y, 4 * std::sin(10 * M_PI / 180), 1e-4);

    // Closer to the column nothing within 30 degrees is free: it turns on the spot.
    CInstance* d = world.Make(ball, 27, -50);
    // Even at the limit of 30 degrees the right edge reaches 27+10.4+3 = 40.4, inside the column.
    // With turning on the spot enabled the heading still changes by the full 30 degrees while the
    // position stays.
    EXPECT_EQ(CallAs(d, nullptr, "mp_potential_step", 200, -50, 4, false).real(), 0);
    EXPECT_FLOAT_EQ(d->x, 27);
    EXPECT_FLOAT_EQ(d->direction, 30);

    CInstance* c = world.Make(ball, 27, 50);
    // A limit of 10 degrees shows that the turn on the spot follows the setting: same distance to
    // the column, but the heading ends at 10 and not 30.
    CallAs(c, nullptr, "mp_potential_settings", 10, 5, 3, true);
    EXPECT_EQ(CallAs(c, nullptr, "mp_potential_step", 200, 50, 4, false).real(), 0);
    EXPECT_FLOAT_EQ(c->x, 27) << "no direction within 10 degrees is free";
    EXPECT_FLOAT_EQ(c->direction, 10) << "it turns on the spot";

    // Zeros for the rotation limit, the rotation step and the look-ahead are each raised to 1,
    // while the flag is stored as given.
    CallAs(c, nullptr, "mp_potential_settings", 0, 0, 0, false);
    const MPPotentialSettings& s = MP_GetPotentialSettings();
    EXPECT_EQ(s.maxRotation, 1);
    EXPECT_EQ(s.rotationStep, 1);
    EXPECT_EQ(s.lookAhead, 1);
    EXPECT_FALSE(s.rotateOnSpot);
}

TEST_F(Planning, PathsOfTheStepsTheInstanceWouldTake) {
    CInstance* b = world.Make(ball, 0, 0);
    // The goal lies at heading 0, so a planner that left its own heading on the instance would be
    // caught by the check for 45.
    b->SetDirection(45);
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_path", path, 10, 0, 4, false).real(), 1);
    const CPath* p = Path_Get(path);
    // Steps of 4 towards 10 give x 0, 4, 8 and a shortened last step to 10: the start counts as a
    // point, which makes four.
    ASSERT_EQ(p->GetNumber(), 4);
    EXPECT_FLOAT_EQ(p->GetPoint(1).x, 4);
    EXPECT_FLOAT_EQ(p->GetPoint(2).x, 8);
    EXPECT_FLOAT_EQ(p->GetPoint(3).x, 10);
    EXPECT_FLOAT_EQ(p->GetPoint(3).speed, 100);
    EXPECT_FALSE(p->GetClosed());
    EXPECT_FLOAT_EQ(b->x, 0) << "the instance stays where it was";
    EXPECT_FLOAT_EQ(b->direction, 45);

    world.Make(wall, 20, -8);
    // The wall covers x 20..35. A ball at 16 ends at 19 and fits, one at 20 does not, so the path
    // stops at 16 and the result is 0. The points stay in the path, so a caller must look at the
    // result.
    EXPECT_EQ(CallAs(b, nullptr, "mp_linear_path", path, 40, 0, 4, false).real(), 0);
    EXPECT_FLOAT_EQ(Path_Get(path)->GetPoint(Path_Get(path)->GetNumber() - 1).x, 16) << "the points found so far";

    // The potential planner walks round the wall.
    EXPECT_EQ(CallAs(b, nullptr, "mp_potential_path", path, 60, 0, 4, 4, false).real(), 1);
    EXPECT_FLOAT_EQ(Path_Get(path)->GetPoint(Path_Get(path)->GetNumber() - 1).x, 60);
    EXPECT_FLOAT_EQ(b->x, 0);

    CallAs(b, nullptr, "mp_linear_path", 99, 10, 0, 4, false);
    EXPECT_EQ(errors.Take(), "Trying to assign to a non-existing path.");
}

TEST_F(Planning, APotentialPathToAnEnclosedGoalGivesUp) {
    // The block is centred on the goal and covers x 68..131 and y -32..31, so a ball cannot stand
    // on the goal from whichever side it comes.
    world.sprites.Add(3, 64, 64, 32, 32);
    world.Make(world.AddObject("obj_block", -1, 3, 0, kObjectDefaultFlags | kObjectFlagSolid), 100, 0);
    CInstance* b = world.Make(ball, 0, 0);
    EXPECT_EQ(CallAs(b, nullptr, "mp_potential_path", path, 100, 0, 4, 4, false).real(), 0);
    EXPECT_FLOAT_EQ(b->x, 0);
    EXPECT_FLOAT_EQ(b->y, 0);
    // A failed search still leaves the points it tried in the path, and the instance is back at
    // its start.
    EXPECT_GT(Path_Get(path)->GetNumber(), 2);
    EXPECT_EQ(CallAs(b, nullptr, "mp_potential_path", path, 100, 0, 4, 0.5, false).real(), 0) << "factor below 1";
}

// ---------------------------------------------------------------------------------------------

namespace {

// Copies the coordinates out, so a list taken before a search can be compared with the path after
// it.
std::vector<std::pair<float, float>> Points(const CPath* p) {
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < p->GetNumber(); ++i) out.emplace_back(p->GetPoint(i).x, p->GetPoint(i).y);
    return out;
}

}  // namespace

TEST_F(Planning, GridSearchesCellsAndLeavesThemClean) {
    auto call = [](const char* name, auto... a) { return CallAs(nullptr, nullptr, name, a...).real(); };
    const int32_t grid = int32_t(call("mp_grid_create", 0, 0, 3, 3, 10, 10));
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 27, 28, false), 1);
    using P = std::vector<std::pair<float, float>>;
    // The first and last points are the exact start and goal, the ones between are cell centres.
    // Traced back from cell 2,2 the route goes left to 1,2 and 0,2, then up through 0,1, which
    // gives the centres 15,25, then 5,25 and 5,15.
    EXPECT_EQ(Points(Path_Get(path)), (P{{2, 3}, {5, 15}, {5, 25}, {15, 25}, {27, 28}}))
        << "the trace-back prefers the left neighbour";
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 27, 28, true), 1);
    EXPECT_EQ(Points(Path_Get(path)), (P{{2, 3}, {15, 15}, {27, 28}}));
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 8, 9, true), 1);
    EXPECT_EQ(Points(Path_Get(path)), (P{{2, 3}, {8, 9}})) << "one cell: start and goal";

    // No corner cutting past a blocked neighbour.
    call("mp_grid_add_cell", grid, 1, 0);
    // Cell 1,0 is blocked, so the diagonal from 0,0 to 1,1 would brush its corner. The route goes
    // straight down to 0,1 first and reaches the goal straight up from 2,1.
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 25, 5, true), 1);
    EXPECT_EQ(Points(Path_Get(path)), (P{{2, 3}, {5, 15}, {15, 15}, {25, 15}, {25, 5}}));
    // Blocking writes -1 and clearing writes 0, so a positive value could only be left over from a
    // search and would disturb the next one on this grid.
    for (int32_t h = 0; h < 3; ++h)
        for (int32_t v = 0; v < 3; ++v) EXPECT_LE(call("mp_grid_get_cell", grid, h, v), 0);

    const P before = Points(Path_Get(path));
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 25, 5, false), 1);
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 35, 5, false), 0) << "a goal outside the grid";
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 12, 2, false), 0) << "a blocked goal";
    call("mp_grid_add_rectangle", grid, 0, 10, 29, 19);  // the middle row: the goal is cut off
    // Taken after two refused searches and before the unreachable one, so the comparison covers
    // just the search that has to explore and fail.
    const P cut = Points(Path_Get(path));
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 5, 25, true), 0);
    EXPECT_EQ(Points(Path_Get(path)), cut) << "an unreachable goal leaves the path alone";
    EXPECT_NE(before, P{});

    call("mp_grid_clear_all", grid);
    // With cells 10 wide, -5 / 10 is -0.5, which truncates to column 0. Rounding down would give
    // -1 and miss the grid altogether.
    call("mp_grid_add_rectangle", grid, -5, 0, -1, 0);
    EXPECT_EQ(call("mp_grid_get_cell", grid, 0, 0), -1) << "truncation toward zero reaches column 0";
    // Reading outside the grid gives the same -1 as a blocked cell, so the value alone does not
    // tell the two apart.
    EXPECT_EQ(call("mp_grid_get_cell", grid, 7, 0), -1) << "outside the grid";
    call("mp_grid_clear_rectangle", grid, 0, 0, 29, 29);
    EXPECT_EQ(call("mp_grid_get_cell", grid, 0, 0), 0);

    CInstance* w = world.Make(wall, 12, 12);  // box 12..27
    // The last argument is false, so the box alone counts: 12..27 touches columns and rows 1 and
    // 2, and cell 0,0, which ends at 9, stays free.
    call("mp_grid_add_instances", grid, wall, false);
    EXPECT_EQ(call("mp_grid_get_cell", grid, 1, 1), -1);
    EXPECT_EQ(call("mp_grid_get_cell", grid, 2, 2), -1);
    EXPECT_EQ(call("mp_grid_get_cell", grid, 0, 0), 0);
    w->SetPosition(12, 12);

    call("mp_grid_destroy", grid);
    EXPECT_EQ(call("mp_grid_get_cell", grid, 0, 0), -1) << "a destroyed grid";
    EXPECT_EQ(call("mp_grid_path", grid, path, 2, 3, 8, 9, true), 0);
    // Slot 0 is handed out again, so a stale id held by a script may come to name a different
    // grid.
    EXPECT_EQ(call("mp_grid_create", 0, 0, 1, 1, 0, 10), 0) << "the free slot is taken again";
    EXPECT_EQ(call("mp_grid_path", 0, path, 0, 0, 0, 0, false), 0) << "cells without width hold nothing";
    // No value is checked here; the call only has to return when the cells have no width.
    call("mp_grid_add_rectangle", 0, 0, 0, 5, 5);
    EXPECT_EQ(call("mp_grid_create", 0, 0, -3, 2, 10, 10), 1) << "a negative size gives an empty grid";
    EXPECT_EQ(call("mp_grid_get_cell", 1, 0, 0), -1);
    // The id now names the grid with cells of width zero, yet the missing path is still reported.
    call("mp_grid_path", grid, 99, 2, 3, 8, 9, true);
    EXPECT_EQ(errors.Take(), "Trying to assign to a non-existing path.");
}

TEST_F(Planning, PreciseGridCellsOnlyWhereTheShapeIs) {
    world.sprites.Add(4, 30, 30, 0, 0, true);
    const int32_t disc = world.AddObject("obj_disc", -1, 4);
    world.Make(disc, 0, 0);
    const int32_t grid = MotionGrid_Create(0, 0, 8, 8, 4, 4);
    CallAs(nullptr, nullptr, "mp_grid_add_instances", grid, disc, true);
    EXPECT_EQ(MotionGrid_Get(grid)->GetCell(3, 3), -1);
    // Cell 0,0 covers 0..3. Its inner corner lies about 16 pixels from the disc's centre, past the
    // radius of 15, while cell 3,3 covers 12..15 and lies near the centre.
    EXPECT_EQ(MotionGrid_Get(grid)->GetCell(0, 0), 0) << "the disc leaves its corner cells free";
    // The same instance again without the precise test: its box starts at 0,0, so the corner cell
    // is now blocked.
    CallAs(nullptr, nullptr, "mp_grid_add_instances", grid, disc, false);
    EXPECT_EQ(MotionGrid_Get(grid)->GetCell(0, 0), -1);
}
