// Walls, borders, windows and doors of the mission rooms and the city: how wall segments join their
// neighbours at room start (in small fixtures and over whole laid-out rooms), doors swinging open
// on the player and on an enemy and keeping the planning grid, windows and glass panes breaking,
// and the city's borders holding moving bodies in.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "Files/Option/Option_Main.h"
#include "Files/Particle/Particle_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/QVL/QVL_Builtins.h"
#include "Game/Tables/Table_Code.h"
#include "tests/game/GameTestSupport.h"
#include "tools/game_data/GameArt.h"
#include "tools/game_data/GameLayout.h"
#include "tools/writer/DataWriter.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

constexpr int32_t kCell = 75;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class GameWalls : public gametest::GameTest {
protected:
    void Begin(int32_t room, std::function<void()> hook = nullptr) { StartIn(room, std::move(hook)); }
    Writer::RoomInstance& Put(int32_t object, int32_t x, int32_t y, int32_t room, float angle = 0) {
        Writer::RoomInstance& i = file.Rooms()[room].AddInstance(object, x, y);
        i.rotation = angle;
        return i;
    }
    static CInstance* At(int32_t object, double x, double y) {
        for (CInstance* i : All(object))
            if (i->x == x && i->y == y) return i;
        return nullptr;
    }
    // A cell of the planning grid under room pixel (x, y): 0 free, -1 forbidden.
    static double GridCell(double x, double y) {
        return fntest::Call("mp_grid_get_cell", Global("Grid").Real(), std::floor(x / 32), std::floor(y / 32)).real();
    }
};

// ---------------------------------------------------------------------------------------------
// Wall joins: a segment at the middle of a 3 x 3 block of cells, neighbours where the case puts
// them.
struct JoinCase {
    const char* name;
    std::vector<std::pair<int, int>> neighbours;  // cell offsets (dx, dy)
    int32_t neighbourObject;
    double connect;
};

class GameWallJoins : public GameWalls, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(GameWallJoins, ConnectByTheNeighbouringCells) {
    const JoinCase& c = GetParam();
    constexpr int32_t x = 1500, y = 1500;
    Put(obj::obj_Camera, x, y, rm::rm_Mission3);
    Put(obj::obj_Wall01, x, y, rm::rm_Mission3);
    for (auto [dx, dy] : c.neighbours) Put(c.neighbourObject, x + dx * kCell, y + dy * kCell, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* wall = At(obj::obj_Wall01, x, y);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(Num(wall, "Connect"), c.connect) << c.name;
    EXPECT_EQ(errors.Take(), "");
}

constexpr std::pair<int, int> L{-1, 0}, R{1, 0}, U{0, -1}, D{0, 1}, UL{-1, -1};
INSTANTIATE_TEST_SUITE_P(
    Cases, GameWallJoins,
    ::testing::Values(JoinCase{"LeftAndRight", {L, R}, obj::obj_Wall01, 0},
                      JoinCase{"AllFour", {L, R, U, D}, obj::obj_Wall01, 0},
                      JoinCase{"UpAndDown", {U, D}, obj::obj_Wall01, 1},
                      JoinCase{"UpDownAndLeft", {U, D, L}, obj::obj_Wall01, 1},
                      JoinCase{"LeftOnly", {L}, obj::obj_Wall01, 2},
                      JoinCase{"Corner", {L, U}, obj::obj_Wall01, 2},
                      JoinCase{"DiagonalOnly", {UL}, obj::obj_Wall01, 2},
                      JoinCase{"Alone", {}, obj::obj_Wall01, 2},
                      JoinCase{"InvisibleNeighbours", {L, R}, obj::obj_InvisibleWall, 0},
                      JoinCase{"OtherWallObject", {U, D}, obj::obj_Wall09, 1},
                      JoinCase{"PaintedNeighbours", {L, R}, obj::obj_PaintingLT01, 0}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

// The projection values the Create leaves with the camera on the segment.
TEST_F(GameWalls, CreateWithTheCameraOnTheSegment) {
    Put(obj::obj_Camera, 1500, 1500, rm::rm_Mission3);
    Put(obj::obj_Wall01, 1500, 1500, rm::rm_Mission3);
    Put(obj::obj_Wall02, 2500, 1500, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* wall = At(obj::obj_Wall01, 1500, 1500);
    ASSERT_NE(wall, nullptr);
    EXPECT_DOUBLE_EQ(Num(wall, "CX1"), -4.017857142857143);
    EXPECT_DOUBLE_EQ(Num(wall, "CY1"), -4.017857142857143);
    EXPECT_DOUBLE_EQ(Num(wall, "CX2"), 4.017857142857143);
    EXPECT_DOUBLE_EQ(Num(wall, "CY2"), 4.017857142857143);
    EXPECT_EQ(Num(wall, "LeftX"), 1462.5);
    EXPECT_EQ(Num(wall, "BottomY"), 1537.5);
    EXPECT_EQ(Num(wall, "Quality"), 5);
    EXPECT_EQ(Num(wall, "Depth"), -1500);
    EXPECT_EQ(Num(wall, "rd"), 0);
    CInstance* far = At(obj::obj_Wall02, 2500, 1500);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(Num(far, "Quality"), 1);
}

// ---------------------------------------------------------------------------------------------
// The joins over whole laid-out rooms: every wall segment's Connect against its neighbours found
// from the room's records, and the cost of the neighbour search in the largest room.
class GameWallLayouts : public GameWalls, public ::testing::WithParamInterface<const char*> {
protected:
    static bool IsSegment(int32_t object) { return object == obj::obj_InvisibleWall || (object >= obj::obj_Wall01 && object <= obj::obj_PaintingRD02); }
    // Places the room's camera and wall segments (in record order) and starts it.
    std::vector<LayoutInstance> StartSegments(const char* name, int32_t& room) {
        RoomLayout layout;
        std::string error;
        EXPECT_TRUE(GameLayout_Build(name, layout, error)) << error;
        room = layout.roomIndex;
        Writer::Room& r = file.Rooms()[room];
        r.width = layout.width;
        r.height = layout.height;
        std::vector<LayoutInstance> segments;
        Put(obj::obj_Camera, layout.width / 2, layout.height / 2, room);
        for (const LayoutInstance& i : layout.instances) {
            if (!IsSegment(i.object)) continue;
            segments.push_back(i);
            Writer::RoomInstance& record = Put(i.object, i.x, i.y, room, i.rotation);
            record.scaleX = i.xScale;
            record.scaleY = i.yScale;
        }
        Begin(room);
        return segments;
    }
};

TEST_P(GameWallLayouts, EverySegmentJoinsAsItsNeighboursSay) {
    int32_t room = -1;
    const std::vector<LayoutInstance> segments = StartSegments(GetParam(), room);
    ASSERT_FALSE(segments.empty());
    std::set<std::pair<int32_t, int32_t>> cells;
    for (const LayoutInstance& i : segments) {
        ASSERT_EQ(i.xScale, 1.0f);
        ASSERT_EQ(i.yScale, 1.0f);
        cells.insert({i.x, i.y});
    }
    const auto has = [&](int32_t x, int32_t y) { return cells.count({x, y}) > 0; };
    int counts[3] = {0, 0, 0};
    for (const LayoutInstance& i : segments) {
        const int expected = has(i.x - kCell, i.y) && has(i.x + kCell, i.y)   ? 0
                             : has(i.x, i.y + kCell) && has(i.x, i.y - kCell) ? 1
                                                                                : 2;
        ++counts[expected];
        CInstance* wall = At(i.object, i.x, i.y);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(Num(wall, "Connect"), expected) << "segment at " << i.x << ", " << i.y;
    }
    // The rooms' walls run both ways and turn corners: every class occurs.
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameWallLayouts, ::testing::Values("rm_Mission3", "rm_Mission11", "rm_Mission35"));

// The neighbour search of the room with the most segments (1,076), timed as its Creates run it.
TEST_F(GameWallLayouts, NeighbourSearchOfTheLargestRoomFitsInAFrame) {
    // The game's options search instances through the collision tree, as the embedded game does.
    Option_SetFlags(kOptionCollisionTree);
    int32_t room = -1;
    const std::vector<LayoutInstance> segments = StartSegments("rm_Mission35", room);
    ASSERT_EQ(segments.size(), 1076u);
    std::vector<CInstance*> walls = All(obj::obj_Wall09);
    ASSERT_EQ(walls.size(), 1076u);
    const CodeFunction create = game::kCodeTable[game::CodeIndex("qvl_Object_obj_Wall09_Create_0")].function;
    const auto start = std::chrono::steady_clock::now();
    for (CInstance* wall : walls) {
        ScriptValue result;
        Value_MakeReal(&result, 0);
        create(wall, wall, &result, 0, nullptr);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("neighbour search over %zu segments: %.2f ms\n", walls.size(), ms);
    RecordProperty("neighbour_search_ms", std::to_string(ms));
    // The sanitizers' build runs several times slower; the figure that counts is the run build's.
    EXPECT_LT(ms, kSanitized ? 200.0 : 8.0) << "a frame is 16.7 ms";
}

// The interior of rm_Mission3 round its first door, drawn with the game's art: the segments'
// faces and roofs and the door slabs cover the floor's clear colour. With SKARROW_TEST_SHOTS set
// to a folder the frame is kept there as a picture.
TEST_F(GameWallLayouts, InteriorIsDrawnRoundADoor) {
    constexpr int32_t kWidth = 960, kHeight = 540;
    UseDevice(kWidth, kHeight);
    art = GameData_SpriteArt;
    RoomLayout layout;
    std::string error;
    ASSERT_TRUE(GameLayout_Build("rm_Mission3", layout, error)) << error;
    const int32_t room = layout.roomIndex;
    const LayoutInstance* door = nullptr;
    for (const LayoutInstance& i : layout.instances)
        if (i.object == obj::obj_Door && !door) door = &i;
    ASSERT_NE(door, nullptr);
    Writer::Room& r = file.Rooms()[room];
    r.width = layout.width;
    r.height = layout.height;
    Writer::RoomView& view = r.views[0];
    view.viewWidth = view.portWidth = kWidth;
    view.viewHeight = view.portHeight = kHeight;
    view.borderX = kWidth;
    view.borderY = kHeight;
    view.viewX = door->x - kWidth / 2;
    view.viewY = door->y - kHeight / 2;
    // The controller presents the frame and makes the planning grid; a still camera a little
    // below and right of the door, and no darkness or shadow maps over the walls.
    Put(obj::obj_Game, door->x, door->y, room);
    Passive(obj::obj_Camera);
    Passive(obj::obj_LightMap);
    Passive(obj::obj_ShadowMap);
    Put(obj::obj_Camera, door->x + 200, door->y + 150, room);
    for (const LayoutInstance& i : layout.instances) {
        const bool drawn = IsSegment(i.object) || i.object == obj::obj_Door || i.object == obj::obj_DoorLocked ||
                           i.object == obj::obj_WindowBlock || i.object == obj::obj_Glass;
        if (drawn) Put(i.object, i.x, i.y, room, i.rotation);
    }
    Begin(room, [] { SetGlobal("Intro", 0); });
    SetVar(First(obj::obj_Game), "visible", 1);
    Frames(5);  // past the controller's black cover of the first frames
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    batch_flush();
    ASSERT_EQ(Graphics_GetDevice()->ReadPixels(0, 0, kWidth, kHeight, pixels.data()), GR_OK);
    // The floor is the commonest colour (the controller tints the room's own).
    std::map<uint32_t, size_t> counts;
    for (uint32_t p : pixels) ++counts[p & 0xFFFFFF];
    size_t floor = 0;
    for (const auto& [colour, n] : counts) floor = std::max(floor, n);
    const size_t covered = pixels.size() - floor;
    EXPECT_GT(covered, pixels.size() / 50) << "walls and doors drawn over the floor";
    EXPECT_LT(covered, pixels.size()) << "some floor still shows";
    EXPECT_EQ(errors.Take(), "");
    if (const char* folder = std::getenv("SKARROW_TEST_SHOTS")) {
        std::vector<uint8_t> rgba(pixels.size() * 4);
        for (size_t k = 0; k < pixels.size(); ++k) {
            rgba[k * 4 + 0] = uint8_t(pixels[k] >> 16);
            rgba[k * 4 + 1] = uint8_t(pixels[k] >> 8);
            rgba[k * 4 + 2] = uint8_t(pixels[k]);
            rgba[k * 4 + 3] = 255;
        }
        const std::vector<uint8_t> png = Writer::Image_EncodePng(kWidth, kHeight, rgba);
        const std::string path = std::string(folder) + "/rm_Mission3_door.png";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Doors: a leaf of 150 x 16 hinged at its origin, in a mission room with its planning grid.
class GameDoors : public GameWalls {
protected:
    void StartDoor(float angle, std::function<void()> more = nullptr) {
        Passive(obj::obj_Camera);
        Put(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
        Put(obj::obj_Game, 3000, 3000, rm::rm_Mission3);
        Put(obj::obj_Door, 1500, 1500, rm::rm_Mission3, angle);
        if (more) more();
        Begin(rm::rm_Mission3);
        door = First(obj::obj_Door);
        ASSERT_NE(door, nullptr);
    }
    // Runs frames until the door leaves Open 0 (at most n); the frames it took.
    int FramesUntilTouched(int n) {
        for (int i = 1; i <= n; ++i) {
            Frames(1);
            if (Num(door, "Open") != 0) return i;
        }
        return -1;
    }
    // Follows a swing from Open 1: 18 Steps of 5 degrees with a sensor, open in the 19th.
    void ExpectSwing() {
        ASSERT_EQ(Num(door, "Open"), 1);
        const double rotate = Num(door, "Rotate");
        for (int step = 1; step <= 18; ++step) {
            Frames(1);
            ASSERT_EQ(Num(door, "Open"), 1) << "step " << step;
            EXPECT_EQ(Num(door, "phy_rotation"), rotate + 5 * step) << "step " << step;
            EXPECT_EQ(Num(door, "creating"), 1);
            EXPECT_EQ(Num(door, "solid"), 1);
        }
        Frames(1);
        EXPECT_EQ(Num(door, "Open"), 3);
        EXPECT_EQ(Num(door, "phy_rotation"), rotate + 90);
        EXPECT_EQ(Num(door, "creating"), 2) << "the solid leaf again in the same step";
    }
    CInstance* door = nullptr;
};

TEST_F(GameDoors, ShutDoorFreesItsCellsAndStandsStill) {
    StartDoor(0);
    EXPECT_EQ(Num(door, "Rotate"), 0);
    EXPECT_EQ(Num(door, "Height"), 65);
    EXPECT_EQ(Num(door, "Depth"), -1510);
    EXPECT_EQ(Num(door, "creating"), 0);
    EXPECT_EQ(GridCell(1540, 1500), 0) << "obj_Game forbade it; the door frees it";
    Frames(30);
    EXPECT_EQ(Num(door, "Open"), 0);
    EXPECT_FLOAT_EQ(float(Num(door, "phy_rotation")), 0.0f);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameDoors, PlayerTouchOpensItInEighteenStepsAndForbidsTheOpenLeaf) {
    StartDoor(0, [this] { Put(obj::obj_Player, 1560, 1540, rm::rm_Mission3); });
    ASSERT_GT(FramesUntilTouched(5), 0) << "the player's body overlaps the leaf";
    ExpectSwing();
    // Turned a quarter clockwise about the hinge: the leaf now runs down from (1500, 1500).
    EXPECT_EQ(GridCell(1500, 1600), -1);
    EXPECT_EQ(GridCell(1580, 1505), 0) << "the shut position's cells stay free";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameDoors, EnemyWithinFiftyPixelsOpensIt) {
    StandIn(obj::obj_Enemy1);
    file.Objects()[obj::obj_Enemy1].sprite = 444;  // 64 x 64, origin at its corner
    // The stand-in's box spans 1540..1604 x 1540..1604: 24 pixels below the leaf's box.
    StartDoor(0, [this] { Put(obj::obj_Enemy1, 1540, 1540, rm::rm_Mission3); });
    EXPECT_EQ(FramesUntilTouched(1), 1) << "the Step's own test at its end";
    ExpectSwing();
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameDoors, EnemyFartherThanFiftyPixelsLeavesItShut) {
    StandIn(obj::obj_Enemy1);
    file.Objects()[obj::obj_Enemy1].sprite = 444;
    StartDoor(0, [this] { Put(obj::obj_Enemy1, 1540, 1580, rm::rm_Mission3); });
    Frames(20);
    EXPECT_EQ(Num(door, "Open"), 0);
}

TEST_F(GameDoors, PlacedOpenTurnsInTheFirstStepAndForbidsItsCellsFiveStepsLater) {
    StartDoor(90);
    EXPECT_EQ(Num(door, "Rotate"), -90);
    SetVar(door, "Open", 2);  // as the room's instance creation code does after the Create
    // Placed at 90 the leaf runs up from the hinge; the quarter turn lays it to the right, where
    // nothing stood.
    EXPECT_EQ(GridCell(1580, 1505), 0);
    Frames(1);
    EXPECT_EQ(Num(door, "phy_rotation"), 0);
    EXPECT_EQ(Num(door, "alarm", 0), 5);
    Frames(4);
    EXPECT_EQ(GridCell(1580, 1505), 0) << "not yet";
    Frames(1);
    EXPECT_EQ(GridCell(1580, 1505), -1) << "Alarm 0 forbids the cells under the turned leaf";
    Frames(5);
    EXPECT_EQ(Num(door, "Open"), 2) << "never reaches 3";
    EXPECT_EQ(Num(door, "creating"), 0) << "never a sensor";
    EXPECT_EQ(Num(door, "phy_rotation"), 0) << "turned once";
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameDoors, LockedDoorNeverOpens) {
    StartDoor(0, [this] { Put(obj::obj_DoorLocked, 2000, 1500, rm::rm_Mission3); });
    CInstance* locked = First(obj::obj_DoorLocked);
    ASSERT_NE(locked, nullptr);
    Frames(10);
    EXPECT_FLOAT_EQ(float(Num(locked, "phy_rotation")), 0.0f);
    EXPECT_TRUE(std::isnan(Num(locked, "Open")));
    EXPECT_EQ(errors.Take(), "");
}

// ---------------------------------------------------------------------------------------------
// Windows and glass panes: a hit (Broken 1, as the bullets' collision sets it) seen in the next
// Step.
struct BreakCase {
    int32_t object;
    bool bodyStays;
    double cellAfter;  // the grid cell under the pane once broken
};

class GameWindowBreaks : public GameWalls, public ::testing::WithParamInterface<BreakCase> {
protected:
    // The pane at (1500, 1500), facing 0: its body spans 1463..1613 x 1500..1516.
    CInstance* StartPane(int32_t object) {
        Passive(obj::obj_Camera);
        Put(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
        Put(obj::obj_Game, 3000, 3000, rm::rm_Mission3);
        Put(object, 1500, 1500, rm::rm_Mission3);
        Begin(rm::rm_Mission3);
        return First(object);
    }
    static double Shards() {
        return fntest::Call("part_particles_count", int32_t(Global("ParticleA").Real())).real();
    }
};

TEST_P(GameWindowBreaks, HitBurstsShardsAndLaysTheGlassDown) {
    const BreakCase& c = GetParam();
    CInstance* pane = StartPane(c.object);
    ASSERT_NE(pane, nullptr);
    Frames(2);
    EXPECT_EQ(GridCell(1540, 1505), -1) << "its Alarm 0 forbids the cells";
    EXPECT_LT(Num(pane, "depth"), 50000);
    const double sound = Num(pane, "BreakSound");
    EXPECT_TRUE(sound == 51 || sound == 52);
    const double before = Shards();
    SetVar(pane, "Broken", 1);
    Frames(1);
    EXPECT_EQ(Num(pane, "Broken"), 2);
    EXPECT_EQ(Num(pane, "depth"), 50000);
    const double shards = Shards() - before;
    EXPECT_GE(shards, 30);
    EXPECT_LE(shards, 39);
    EXPECT_EQ(Num(pane, "phy_active") != 0, c.bodyStays);
    EXPECT_EQ(GridCell(1540, 1505), c.cellAfter);
    // A further hit changes nothing.
    SetVar(pane, "Broken", 2);
    Frames(1);
    EXPECT_EQ(Num(pane, "Broken"), 2);
    EXPECT_EQ(errors.Take(), "");
}

// A pistol bullet fired up at the pane from 330 px below, as a shooter fires one: its body is a
// small sensor seen where each 80 px step leaves it, and the fourth step ends inside the pane (the
// world finds the overlap as its next step begins, so the pane is marked in the fifth frame). The
// bullet marks it and flies on; the pane's next Step breaks it.
TEST_P(GameWindowBreaks, BulletFiredAtItBreaksIt) {
    const BreakCase& c = GetParam();
    CInstance* pane = StartPane(c.object);
    ASSERT_NE(pane, nullptr);
    Frames(2);
    ASSERT_EQ(GridCell(1540, 1505), -1);
    CInstance* shot = nullptr;
    {
        const qvl::Scope global(Code_GlobalSelf(), Code_GlobalSelf());
        shot = Instance_FindById(int32_t(qvl::fn::instance_create(global, 1540, 1830, obj::obj_PistolBullet).Real()));
    }
    ASSERT_NE(shot, nullptr);
    const double shotId = Num(shot, "id");
    SetVar(shot, "phy_rotation", -90);  // its own axis pointing up the room
    qvl::fn::physics_apply_local_impulse(qvl::Scope(shot, shot), 0, 0, 5000, 0);
    // Frame by frame until the pane is marked: the bullet's collision sets Broken 1 and nothing
    // else has happened to the pane yet.
    int frames = 0;
    while (Num(pane, "Broken") == 0 && frames < 10) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(Num(pane, "Broken"), 1) << "not reached in " << frames << " frames";
    EXPECT_EQ(frames, 5);
    EXPECT_LT(Num(pane, "depth"), 50000);
    EXPECT_EQ(GridCell(1540, 1505), -1);
    // The next Step shatters it where it stands.
    const double before = Shards();
    Frames(1);
    EXPECT_EQ(Num(pane, "Broken"), 2);
    EXPECT_EQ(Num(pane, "depth"), 50000) << "the glass lies under everything";
    const double shards = Shards() - before;
    EXPECT_GE(shards, 30);
    EXPECT_LE(shards, 39);
    EXPECT_EQ(Num(pane, "phy_active") != 0, c.bodyStays);
    EXPECT_EQ(GridCell(1540, 1505), c.cellAfter);
    EXPECT_EQ(Num(pane, "x"), 1500) << "held where it stood";
    EXPECT_EQ(Num(pane, "y"), 1500);
    // The bullet flew on through the pane.
    CInstance* flying = Instance_FindById(int32_t(shotId));
    ASSERT_NE(flying, nullptr);
    EXPECT_LT(flying->y, 1500);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameWindowBreaks,
                         ::testing::Values(BreakCase{obj::obj_WindowBlock, true, -1}, BreakCase{obj::obj_Glass, false, 0}));

// ---------------------------------------------------------------------------------------------
// The city's borders: a static band along each edge that moving bodies do not cross.
TEST_F(GameWalls, BorderStopsThePlayerAndACarAtTheCityEdge) {
    Passive(obj::obj_Camera);
    Put(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Writer::RoomInstance& left = Put(obj::obj_BorderV, 512, 26112, rm::rm_Game);
    left.scaleX = 4;
    left.scaleY = 205;
    left.colour = 0xC8FFFFFF;
    Writer::RoomInstance& top = Put(obj::obj_BorderH, 25601, 512, rm::rm_Game);
    top.scaleX = 205;
    top.scaleY = 4;
    Put(obj::obj_Player, 1200, 3000, rm::rm_Game);
    Put(obj::obj_Car1, 3000, 1400, rm::rm_Game, 90);
    Begin(rm::rm_Game);
    CInstance* border = First(obj::obj_BorderV);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(Num(border, "image_alpha"), 1);
    EXPECT_EQ(Num(border, "my_fix"), 0);
    EXPECT_EQ(Num(First(obj::obj_BorderH), "my_fix"), 1) << "the object's body has its own fixture first";
    CInstance* player = First(obj::obj_Player);
    CInstance* car = First(obj::obj_Car1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 120; ++i) {
        SetVar(player, "phy_speed_x", -20);
        SetVar(car, "phy_speed_y", -30);
        Frames(1);
    }
    EXPECT_GT(player->x, 1024 + 30) << "the left band ends at x 1024";
    EXPECT_LT(player->x, 1150) << "it did move";
    EXPECT_GT(car->y, 1024 + 30) << "the top band ends at y 1024";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
