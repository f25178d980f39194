/*
 * Checks paths at four levels: the CPath geometry, the table of numbered paths, the reader of the
 * PATH chunk, and instances that follow a path or use it through the path_ built-ins. Expected
 * values come from small shapes whose lengths can be worked out by hand. The path table is shared
 * by the whole program, so a test that fills it has to empty it again with Path_Free, directly or
 * in a destructor; later tests count on their first path getting index 0 and the name
 * "__newpath0".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/motion/Motion_TestSupport.h"
#include "tools/writer/DataWriter.h"
#include "tests/support/TestIsolation.h"

namespace {

// Leaves the kind at CPath's default, which is straight; the smooth tests change it on the result.
// The closed flag is set before the points here, while PathFollowing sets it after them, and both
// orders give a consistent path.
CPath StraightPath(std::initializer_list<PathPoint> points, bool closed) {
    CPath path;
    path.SetClosed(closed);
    for (const PathPoint& p : points) path.AddPoint(p.x, p.y, p.speed);
    return path;
}

// The PATH chunk of a writer's file, handed to the reader.
class PathFile {
public:
    // The body of a destructor runs before the members go, so the reader's global data pointer is
    // reset while the vector still owns its memory. Clearing the failure keeps a refused file from
    // affecting the next test.
    ~PathFile() {
        Path_Free();
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
    }
    // The chunk offset is asked for after Build, once the layout of the file is settled.
    bool Load(Writer::CGameDataWriter& writer) {
        bytes = writer.Build();
        return LoadBytes(writer.ChunkOffset("PATH"));
    }
    // Takes the offset of the chunk header, so that a test can patch the bytes between building
    // and loading.
    bool LoadBytes(uint32_t at) {
        GameData_Set(bytes.data(), uint32_t(bytes.size()));
        // The header is a 4-byte tag followed by a 4-byte size, so the data starts at offset 8.
        // The chunk gets that place both as a pointer and as an offset in the file.
        GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], Read_U32LE(&bytes[at + 4]), at + 8};
        return Path_Load(chunk);
    }
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST(Path, AClosedStraightPathOfThreePointsComesBackToItsStart) {
    // The sides are 30 and 40 along the axes, and the closing side is the hypotenuse, 50.
    CPath path = StraightPath({{0, 0, 100}, {30, 0, 100}, {30, 40, 100}}, true);
    // Three points plus the return to the start, which is stored as a computed point of its own.
    ASSERT_EQ(path.GetComputedCount(), 4);
    EXPECT_EQ(path.GetComputed(3).x, 0);
    EXPECT_EQ(path.GetComputed(3).y, 0);
    EXPECT_FLOAT_EQ(path.GetLength(), 30 + 40 + 50);
    EXPECT_FLOAT_EQ(path.GetComputed(2).distance, 70);
    // Changing the flag recomputes the path at once: the fourth point and its 50 pixels go,
    // leaving 30 + 40.
    path.SetClosed(false);
    EXPECT_EQ(path.GetComputedCount(), 3);
    EXPECT_FLOAT_EQ(path.GetLength(), 70);
}

TEST(Path, PositionsTimesAndPrecision) {
    CPath line = StraightPath({{0, 0, 100}, {100, 0, 50}}, false);
    // The speed is interpolated along with the place: halfway between 100 and 50 is 75.
    const PathPoint half = line.GetPosition(0.5f);
    EXPECT_FLOAT_EQ(half.x, 50);
    EXPECT_FLOAT_EQ(half.y, 0);
    EXPECT_FLOAT_EQ(half.speed, 75);
    // Positions outside 0 to 1 are held at the nearer end, so -1 reads the start and 2 reads the
    // end.
    EXPECT_FLOAT_EQ(line.GetX(-1), 0);
    EXPECT_FLOAT_EQ(line.GetX(2), 100);

    // Point speeds are percentages: 40 pixels at 100 take 40 steps at one pixel per step, and at
    // 50 they take 40 / 0.5 = 80.
    EXPECT_FLOAT_EQ(StraightPath({{0, 0, 100}, {40, 0, 100}}, false).GetTime(), 40);
    EXPECT_FLOAT_EQ(StraightPath({{0, 0, 50}, {40, 0, 50}}, false).GetTime(), 80);

    CPath smooth = StraightPath({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, false);
    smooth.SetKind(CPath::kSmooth);
    // The precision is held within 0 to 8, so 20 becomes 8 and -1 becomes 0.
    smooth.SetPrecision(20);
    EXPECT_EQ(smooth.GetPrecision(), 8);
    smooth.SetPrecision(-1);
    EXPECT_EQ(smooth.GetPrecision(), 0);
    EXPECT_EQ(smooth.GetComputedCount(), 2) << "precision 0: only the start and the end";
    smooth.SetPrecision(4);
    EXPECT_EQ(smooth.GetComputedCount(), 2 + 15) << "one piece of at most 2^4 - 1 points";
    EXPECT_EQ(smooth.GetComputed(0).x, 0);
    // With 17 computed points, index 16 is the last one and must be exactly the end point, not a
    // near value from the curve.
    EXPECT_EQ(smooth.GetComputed(16).y, 100);

    CPath two = StraightPath({{0, 0, 100}, {10, 10, 100}}, false);
    two.SetKind(CPath::kSmooth);
    EXPECT_EQ(two.GetComputedCount(), 2) << "an open smooth path of two points has no pieces";
    // A kind that is not known falls back to straight instead of being stored.
    two.SetKind(7);
    EXPECT_EQ(two.GetKind(), CPath::kStraight);
}

TEST(Path, PointOperationsKeepTheComputedPathInStep) {
    CPath path = StraightPath({{0, 0, 100}, {10, 0, 100}}, false);
    // The points are now (0, 0), (5, 5), (10, 0). The steps below build on one another, so a
    // change to one shifts the numbers in those after it.
    path.InsertPoint(1, 5, 5, 100);
    path.InsertPoint(9, 1, 1, 1);  // out of range: nothing
    EXPECT_EQ(path.GetNumber(), 3);
    path.ChangePoint(2, 10, 10, 100);
    // After the change of the last point to (10, 10), this leaves (5, 5), (10, 10).
    path.DeletePoint(0);
    EXPECT_EQ(path.GetNumber(), 2);
    EXPECT_FLOAT_EQ(path.GetPoint(0).x, 5);
    EXPECT_FLOAT_EQ(path.GetPoint(5).x, 0) << "a shared zero point out of range";
    path.Reverse();
    EXPECT_FLOAT_EQ(path.GetPoint(0).y, 10);
    // The reversed points (10, 10), (5, 5) become (11, 12), (6, 7). Reading the computed point
    // shows that the path was recomputed and not just its source points moved.
    path.Shift(1, 2);
    EXPECT_FLOAT_EQ(path.GetComputed(0).x, 11);
    path.Mirror();  // about the centre x 8.5
    EXPECT_FLOAT_EQ(path.GetPoint(0).x, 6);
    // Scaling is about the same centre: 8.5 + (6 - 8.5) * 2 = 3.5.
    path.Rescale(2, 1);
    EXPECT_FLOAT_EQ(path.GetPoint(0).x, 3.5f);
    // Appending a path to itself has to take the count before it grows; the two points become four
    // and the loop ends.
    path.Append(&path);
    EXPECT_EQ(path.GetNumber(), 4);
    path.Clear();
    EXPECT_EQ(path.GetNumber(), 0);
    EXPECT_EQ(path.GetComputedCount(), 0);
    // An empty path still gives a position, with the neutral speed of 100.
    EXPECT_FLOAT_EQ(path.GetPosition(0.3f).speed, 100);
}

TEST(PathTable, AddDuplicateAssignDeleteAndNames) {
    test::ScriptErrorCapture errors;
    const int32_t a = Path_Add();
    EXPECT_STREQ(Path_GetName(a), "__newpath0");
    Path_Get(a)->AddPoint(1, 2, 100);
    // The copy takes the next index, 1, and the generated name that goes with it.
    const int32_t b = Path_Duplicate(a);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Path_Get(b)->GetNumber(), 1);
    EXPECT_EQ(Path_Duplicate(7), -1);
    EXPECT_FALSE(Path_Assign(a, a));
    EXPECT_EQ(errors.Take(), "ERROR: Can not assign a path to itself!");
    // Deleting empties the slot without moving the others, so b stays valid and index a can be
    // assigned to again below.
    EXPECT_TRUE(Path_Delete(a));
    EXPECT_FALSE(Path_Exists(a));
    EXPECT_STREQ(Path_GetName(a), "<undefined>");
    EXPECT_TRUE(Path_Assign(a, b)) << "an empty slot gets a path";
    EXPECT_EQ(Path_Get(a)->GetNumber(), 1);
    EXPECT_EQ(Path_FindByName("__newpath1"), 1);
    EXPECT_EQ(Path_FindByName("__newpath0"), -1) << "the deleted path lost its name";
    // There is no fixture here to do this, and the table would otherwise carry over into the next
    // test.
    Path_Free();
}

TEST(PathTable, ThePathChunkReadsItsRecordsAndEmptySlots) {
    Writer::CGameDataWriter writer;
    Writer::Path& ring = writer.Paths().Add("path_ring");
    ring.kind = 1;
    ring.closed = 1;
    ring.precision = 30;  // beyond the setter's bound
    ring.points = {{0, 0, 100}, {64, 0, 100}, {64, 64, 50}, {0, 64, 100}};
    // The empty entry keeps its number, so path_road is index 2 and not 1.
    writer.Paths().AddEmpty();
    Writer::Path& road = writer.Paths().Add("path_road");
    road.closed = 0;
    road.points = {{10, 20, 100}, {110, 20, 100}};
    PathFile file;
    ASSERT_TRUE(file.Load(writer));
    ASSERT_EQ(Path_Count(), 3);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_FindByName("path_road"), 2);
    const CPath* p = Path_Get(0);
    EXPECT_EQ(p->GetKind(), CPath::kSmooth);
    EXPECT_TRUE(p->GetClosed());
    // The record's 30 comes out as 8, the same upper bound that SetPrecision applies.
    EXPECT_EQ(p->GetPrecision(), 8);
    EXPECT_EQ(p->GetNumber(), 4);
    EXPECT_FLOAT_EQ(p->GetPoint(2).speed, 50);
    EXPECT_FLOAT_EQ(Path_Get(2)->GetLength(), 100);
    EXPECT_FALSE(Path_Get(2)->GetClosed());
}

// Each case breaks one number in an otherwise good file. The loader must refuse it, raise the
// failure flag and leave no partly filled table behind.
TEST(PathTable, CountsAndReferencesAreCheckedAgainstTheData) {
    struct Corruption {
        const char* what;
        void (*apply)(PathFile& file, const Writer::CGameDataWriter& writer);
    };
    const Corruption kCorruptions[] = {
        {"a count beyond the chunk",
         [](PathFile& f, const Writer::CGameDataWriter& w) { Write_U32LE(&f.bytes[w.ChunkOffset("PATH") + 8], 1000); }},
        {"a record outside the file",
         [](PathFile& f, const Writer::CGameDataWriter& w) {
             // The offset itself lies inside the file, but just 8 bytes are left there, too few to
             // reach the point count at byte 16 of the record. A check of the start alone would
             // let it through.
             Write_U32LE(&f.bytes[w.ChunkOffset("PATH") + 12], uint32_t(f.bytes.size()) - 8);
         }},
        {"more points than the file holds",
         [](PathFile& f, const Writer::CGameDataWriter& w) {
             // A count this large, 536870912, overflows 32 bits once multiplied by a point size of
             // 8 bytes or more, so the check must not rely on a wrapped product.
             Write_U32LE(&f.bytes[w.RecordOffset("PATH", 0) + 16], 0x20000000);
         }},
        {"a name that is not a text",
         [](PathFile& f, const Writer::CGameDataWriter& w) {
             Write_U32LE(&f.bytes[w.RecordOffset("PATH", 0)], uint32_t(f.bytes.size()) + 100);
         }},
    };
    for (const Corruption& c : kCorruptions) {
        // A new writer and file for each case keep one corruption from reaching the next.
        Writer::CGameDataWriter writer;
        writer.Paths().Add("path_a").points = {{0, 0, 100}, {1, 1, 100}};
        PathFile file;
        file.bytes = writer.Build();
        c.apply(file, writer);
        EXPECT_FALSE(file.LoadBytes(writer.ChunkOffset("PATH"))) << c.what;
        EXPECT_TRUE(GameData_HasFailed()) << c.what;
        EXPECT_EQ(Path_Count(), 0) << c.what;
        GameData_ClearFailure();
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

class PathFollowing : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the world is ready when the object is
    // added to it. With a length of 100, a step of n pixels moves the path position by n / 100.
    PathFollowing() {
        index = Path_Add();
        // A straight open path from (0, 0) to (100, 0).
        Path_Get(index)->AddPoint(0, 0, 100);
        Path_Get(index)->AddPoint(100, 0, 100);
        Path_Get(index)->SetClosed(false);
        object = world.AddObject("walker");
    }
    ~PathFollowing() override { Path_Free(); }

    mtest::MotionWorld world{false};
    int32_t index = -1;
    int32_t object = -1;
};

}  // namespace

TEST_F(PathFollowing, AnInstanceWalksThePathAtItsSpeedAndKeepsItsDirection) {
    CInstance* i = world.Make(object, 500, 500);
    // The arguments are the path, speed, scale, orientation, the relative flag and the end action.
    i->StartPath(index, 10, 1, 0, false, 0);
    EXPECT_EQ(i->path_index, index);
    EXPECT_FLOAT_EQ(i->x, 0) << "not relative: the instance jumps to the start";
    // False means that no end was reached. The step of 10 on 100 pixels gives position 0.1.
    EXPECT_FALSE(i->FollowPath());
    EXPECT_FLOAT_EQ(i->path_position, 0.1f);
    EXPECT_FLOAT_EQ(i->x, 10);
    // Following sets the place directly, so the motion speeds stay 0 and ordinary movement does
    // not add to it.
    EXPECT_EQ(i->speed, 0);
    EXPECT_EQ(i->hspeed, 0);
    EXPECT_EQ(i->vspeed, 0);
    EXPECT_FLOAT_EQ(i->direction, 0);

    CInstance* j = world.Make(object, 50, 60);
    j->StartPath(index, -20, 2, 90, true, 0);
    EXPECT_FLOAT_EQ(j->path_position, 1) << "a negative speed starts at the end";
    EXPECT_FLOAT_EQ(j->x, 50) << "relative: it stays";
    // The scaled length is 200, so 20 pixels are a tenth of it and the position goes from 1 to
    // 0.9.
    j->FollowPath();
    EXPECT_FLOAT_EQ(j->path_position, 0.9f) << "the path is twice as long at scale 2";
    // (90, 0) turned by 90 degrees and scaled by 2 from the origin (50, 60).
    EXPECT_NEAR(j->x, 50, 1e-3);
    EXPECT_NEAR(j->y, 60 - 180, 1e-3);
    // The step runs from (50, 60) to (50, -120), straight up the screen, which is direction 90.
    EXPECT_NEAR(j->direction, 90, 1e-3);
}

TEST_F(PathFollowing, MissingPathsAndNegativeScalesLeaveNoPath) {
    CInstance* i = world.Make(object, 5, 5);
    i->path_orientation = 33;
    i->StartPath(42, 10, 1, 0, false, 1);
    EXPECT_EQ(i->path_index, -1);
    EXPECT_EQ(i->path_speed, 0) << "a missing path changes nothing else";
    // Speed and scale are stored before the negative scale is refused, while orientation, end
    // action and place come after it. That order is what the checks below pin down.
    i->StartPath(index, 10, -1, 90, false, 1);
    EXPECT_EQ(i->path_index, -1);
    EXPECT_EQ(i->path_speed, 10);
    EXPECT_EQ(i->path_scale, -1);
    EXPECT_EQ(i->path_orientation, 33) << "orientation and end action stay";
    EXPECT_EQ(i->path_endaction, 0);
    EXPECT_FLOAT_EQ(i->x, 5);
    EXPECT_FALSE(i->FollowPath());
    i->StartPath(-5, 0, 1, 0, false, 0);
    EXPECT_EQ(i->path_index, -5) << "a negative index is stored as it is";
}

namespace {

struct EndCase {
    int32_t action;
    float speed;
    float start;          // path position before the step
    float position;       // after the step
    float pathSpeed;      // after the step
    bool stillOnPath;
    float x;              // where the instance stands after the step
};

// Steps of 30 pixels on the 100-pixel path.
const EndCase kEndCases[] = {
    {0, 30, 0.9f, 1.0f, 30, false, 100},
    {0, -30, 0.1f, 0.0f, -30, false, 0},
    {1, 30, 0.9f, 0.2f, 30, true, 20},
    {1, -30, 0.1f, 0.8f, -30, true, 80},
    {2, 30, 0.9f, 0.2f, 30, true, 120},   // the path moved on by its span
    {2, -30, 0.1f, 0.8f, -30, true, -20},
    {3, 30, 0.9f, 0.8f, -30, true, 80},   // reversed at the end
    {3, -30, 0.2f, 0.1f, 30, true, 10},   // at -0.1 it continues at 0.1 forwards
    {7, 30, 0.9f, 1.0f, 30, false, 100},  // any other action stops
};

}  // namespace

TEST_F(PathFollowing, EveryEndAction) {
    for (const EndCase& c : kEndCases) {
        CInstance* i = world.Make(object, 0, 0);
        i->StartPath(index, c.speed, 1, 0, false, c.action);
        // Set after StartPath, which puts the position at an end according to the sign of the
        // speed.
        i->path_position = c.start;
        EXPECT_TRUE(i->FollowPath()) << "end action " << c.action << " speed " << c.speed;
        EXPECT_NEAR(i->path_position, c.position, 1e-5) << "end action " << c.action << " speed " << c.speed;
        EXPECT_EQ(i->path_speed, c.pathSpeed) << "end action " << c.action;
        EXPECT_EQ(i->path_index >= 0, c.stillOnPath) << "end action " << c.action;
        EXPECT_NEAR(i->x, c.x, 1e-3) << "end action " << c.action << " speed " << c.speed;
    }
    // At the end with no speed the end is reached but not reported.
    CInstance* still = world.Make(object, 0, 0);
    still->StartPath(index, 0, 1, 0, false, 0);
    // Reporting an end here would run action 0 and take the path away from an instance that has
    // not moved.
    EXPECT_FALSE(still->FollowPath());
    EXPECT_EQ(still->path_index, index);
}

TEST(PathBuiltins, ResourceRowsAndPathStart) {
    test::UseBuiltinTable();
    test::ScriptErrorCapture errors;
    // Calls without an instance, which is enough for the built-ins that name their path by index.
    auto call = [](const char* name, auto... a) { return mtest::CallAs(nullptr, nullptr, name, a...); };
    const int32_t p = int32_t(call("path_add").real());
    call("path_add_point", p, 0, 0, 100);
    call("path_add_point", p, 0, 40, 50);
    call("path_set_closed", p, false);
    EXPECT_EQ(call("path_get_number", p).real(), 2);
    EXPECT_FLOAT_EQ(float(call("path_get_length", p).real()), 40);
    EXPECT_FLOAT_EQ(float(call("path_get_time", p, 2).real()), 2 * 40 / 0.75f);
    // A quarter of the 40 pixels; the position goes by length and not by the differing point
    // speeds.
    EXPECT_FLOAT_EQ(float(call("path_get_y", p, 0.25).real()), 10);
    EXPECT_FLOAT_EQ(float(call("path_get_point_speed", p, 1).real()), 50);
    EXPECT_EQ(call("path_get_point_x", p, 9).real(), 0) << "a point out of range reads zeros";
    // For a missing path the kind reads -1, which is no kind, while the closed flag reads 0 like
    // an open path.
    EXPECT_EQ(call("path_get_kind", 77).real(), -1);
    EXPECT_EQ(call("path_get_closed", 77).real(), 0);
    EXPECT_EQ(call("path_get_name", p).text(), "__newpath0");

    call("path_append", p, 77);
    EXPECT_EQ(errors.Take(), "Appending a non-existing path.");
    EXPECT_EQ(call("path_get_number", p).real(), 2);
    call("path_append", 77, p);
    EXPECT_EQ(errors.Take(), "Appending to non-existing path.");
    EXPECT_EQ(call("path_duplicate", -1).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to duplicate non-existing path.");
    EXPECT_EQ(call("path_delete", 77).real(), 0);
    EXPECT_EQ(errors.Take(), "Trying to delete non-existing path.");
    call("path_assign", p, p);
    EXPECT_EQ(errors.Take(), "Error assigning a path.") << "the last report of the two";

    mtest::MotionWorld world(false);
    CInstance* walker = world.Make(world.AddObject("walker"), 7, 7);
    // The last argument means absolute here, the opposite of the relative flag that StartPath
    // takes, so false leaves the instance where it is.
    mtest::CallAs(walker, nullptr, "path_start", p, 4, 0, false);
    EXPECT_EQ(walker->path_index, p);
    EXPECT_FLOAT_EQ(walker->x, 7) << "relative: it stays";
    walker->FollowPath();
    // The path now starts at (7, 7), where its speed is 100 percent, so a step of 4 downwards
    // gives 7 + 4.
    EXPECT_FLOAT_EQ(walker->y, 11);
    mtest::CallAs(walker, nullptr, "path_start", p, 4, 0, true);
    EXPECT_FLOAT_EQ(walker->x, 0) << "absolute: onto the path's start";
    mtest::CallAs(walker, nullptr, "path_end");
    EXPECT_EQ(walker->path_index, -1);
    Path_Free();
}
