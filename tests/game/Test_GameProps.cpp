// The props that stand still: every member of the props table against its object record and its
// events as the data file gives them, the shared body's Create values, depth and shadow-map pass
// in a running room, and the parents.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_Props.h"
#include "Game/Tables/Table_Resources.h"
#include "tests/game/GameDataFileSupport.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using game::PropMember;
using qvl::Value;

class GameProps : public gametest::GameTest {
protected:
    CInstance* Create(int32_t object, double x, double y) {
        CInstance* camera = First(obj::obj_Camera);
        const double id = fntest::CallAs(camera, camera, "instance_create", x, y, object).real();
        return Instance_FindById(int32_t(id));
    }
    // The trace name the member's event runs under, "" when it has none.
    static std::string Handler(int32_t object, int32_t type) {
        for (const game::CodeEvent& e : game::ObjectEvents(object))
            if (e.type == type && e.subtype == 0) return game::kCodeNames[e.code];
        return "";
    }
};

const char* ObjectName(int32_t object) { return game::Object(object).name; }

// Every member as the data file loads it: parent, sprite, depth, solid flag, body kind and sensor
// flag, and an event of its own of every kind the table names, under its own trace name.
TEST_F(GameProps, EveryMemberHasItsParentRecordBodyAndEvents) {
    Place(obj::obj_Camera, 0, 0, rm::rm_Game);
    StartIn(rm::rm_Game);
    int32_t counts[4] = {};
    for (const PropMember& m : game::kPropMembers) {
        SCOPED_TRACE(ObjectName(m.object));
        const CObject* o = Object_Find(m.object);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parentIndex, m.parent);
        EXPECT_EQ(o->spriteIndex, m.sprite);
        EXPECT_EQ(o->depth, m.depth);
        EXPECT_EQ((o->flags & kObjectFlagSolid) != 0, m.parent != -100);
        EXPECT_NE(o->flags & kObjectFlagVisible, 0u);
        // The body: off, or the kind, point count and sensor flag the table gives, static.
        EXPECT_EQ(o->physics.usesPhysics != 0, m.body != PropMember::Body::None);
        if (m.body != PropMember::Body::None) {
            const int32_t shape = m.body == PropMember::Body::Circle ? 0 : m.body == PropMember::Body::Box ? 1 : 2;
            EXPECT_EQ(o->physics.shape, shape);
            EXPECT_EQ(o->physics.shapePointCount, m.points);
            EXPECT_EQ(o->physics.sensor != 0, m.sensor);
            EXPECT_EQ(o->physics.density, 0.0f);
            EXPECT_FLOAT_EQ(o->physics.restitution, 0.1f);
            EXPECT_EQ(o->physics.collisionGroup, 1);
            EXPECT_FLOAT_EQ(o->physics.friction, 0.2f);
        }
        const std::string name = ObjectName(m.object);
        const std::string create = Handler(m.object, kEventCreate), step = Handler(m.object, kEventStep);
        const std::string draw = Handler(m.object, kEventDraw);
        EXPECT_EQ(create, "qvl_Object_" + name + "_Create_0");
        EXPECT_EQ(step, "qvl_Object_" + name + "_Step_0");
        EXPECT_EQ(draw, m.draw == PropMember::Draw::None ? "" : "qvl_Object_" + name + "_Draw_0");
        if (m.create == PropMember::Create::Common) ++counts[0];
        if (m.step == PropMember::Step::Common) ++counts[1];
        if (m.draw == PropMember::Draw::Shadow) ++counts[2];
        if (m.draw == PropMember::Draw::Plain) ++counts[3];
        // The shared bodies are built for every member that takes them.
        if (m.create != PropMember::Create::Own) EXPECT_TRUE(game::CodeBuilt(game::CodeIndex(create.c_str())));
        if (m.step == PropMember::Step::Common) EXPECT_TRUE(game::CodeBuilt(game::CodeIndex(step.c_str())));
        if (m.draw == PropMember::Draw::Shadow || m.draw == PropMember::Draw::Plain)
            EXPECT_TRUE(game::CodeBuilt(game::CodeIndex(draw.c_str())));
    }
    EXPECT_EQ(counts[0], 92);
    EXPECT_EQ(counts[1], 109);
    EXPECT_EQ(counts[2], 77);
    EXPECT_EQ(counts[3], 27);
}

// Each parent's Create gives kind 0 and nothing more; its record is the 64-pixel box.
TEST_F(GameProps, ParentCreateSetsOnlyTheShadowKind) {
    Place(obj::obj_Camera, 0, 0, rm::rm_Game);
    StartIn(rm::rm_Game);
    for (int32_t parent : {obj::obj_ParentBlock, obj::obj_ParentBlockJump, obj::obj_ParentBreak, obj::obj_ParentBlockPass}) {
        SCOPED_TRACE(ObjectName(parent));
        CInstance* p = Create(parent, 500, 500);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Num(p, "Shadow"), 0);
        EXPECT_FALSE(Var(p, "Height").IsNumber());
        EXPECT_FALSE(Var(p, "Depth").IsNumber());
        const CObject* o = Object_Find(parent);
        EXPECT_EQ(o->physics.shape, 1);
        EXPECT_EQ(o->physics.sensor != 0, parent == obj::obj_ParentBreak);
        EXPECT_EQ(o->depth, -50);
    }
}

// Every member whose Create is built leaves the three values of the prop body as numbers, so the
// shadow map can visit every solid one; the shared Create gives 0, 10 and the record depth.
TEST_F(GameProps, EveryBuiltCreateLeavesShadowHeightAndDepth) {
    Place(obj::obj_Camera, 0, 0, rm::rm_Game);
    StartIn(rm::rm_Game);
    for (const PropMember& m : game::kPropMembers) {
        const std::string name = ObjectName(m.object);
        if (!game::CodeBuilt(game::CodeIndex(("qvl_Object_" + name + "_Create_0").c_str()))) continue;
        SCOPED_TRACE(name);
        CInstance* p = Create(m.object, 3000, 3000);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(std::isnan(Num(p, "Shadow")));
        EXPECT_FALSE(std::isnan(Num(p, "Height")));
        EXPECT_FALSE(std::isnan(Num(p, "Depth")));
        if (m.create != PropMember::Create::Own) {
            EXPECT_EQ(Num(p, "Shadow"), 0);
            EXPECT_EQ(Num(p, "Height"), 10);
            EXPECT_EQ(Num(p, "Depth"), m.depth);
        }
    }
}

// The TV plays at half a frame per step; its shadow copies show its frame.
TEST_F(GameProps, TvPlaysAtHalfAFramePerStep) {
    Place(obj::obj_Camera, 0, 0, rm::rm_Mission3);
    Place(obj::obj_TV, 2000, 2000, rm::rm_Mission3);
    StartIn(rm::rm_Mission3);
    CInstance* tv = First(obj::obj_TV);
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(Num(tv, "image_speed"), 0.5);
    EXPECT_EQ(Num(tv, "Depth"), 110);
    const double before = Num(tv, "image_index");
    Frames(2);
    EXPECT_NEAR(Num(tv, "image_index") - before, 1, 1e-6);
}

// The depth is the base depth plus the gap from the prop's box to the camera.
struct DepthCase {
    const char* name;
    double cameraX, cameraY;
    double depth;
};
class GamePropsDepth : public GameProps, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(GamePropsDepth, FollowsTheCameraDistance) {
    const DepthCase& c = GetParam();
    Place(obj::obj_Camera, 0, 0, rm::rm_Mission3);
    Place(obj::obj_Table2, 1000, 1000, rm::rm_Mission3);
    Passive(obj::obj_Camera);
    StartIn(rm::rm_Mission3);
    CInstance* table = First(obj::obj_Table2);
    CInstance* camera = First(obj::obj_Camera);
    // The table's box from its sprite and origin.
    const double left = Num(table, "bbox_left"), top = Num(table, "bbox_top");
    SetVar(camera, "x", left + c.cameraX);
    SetVar(camera, "y", top + c.cameraY);
    fntest::CallAs(table, table, "event_perform", 3, 0);
    EXPECT_NEAR(Num(table, "depth"), c.depth, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, GamePropsDepth,
                         ::testing::Values(DepthCase{"InsideTheBox", 5, 5, 110},
                                           DepthCase{"AboveAndLeft", -50, -10, 110 + std::sqrt(50.0 * 50 + 10 * 10)},
                                           DepthCase{"StraightAbove", 5, -300, 410}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Drawing order: a rug under a table unless the rug is nearer the camera by more than the 8,890
// between their base depths; of two tables the nearer covers the farther.
TEST_F(GameProps, NearerPropsDrawOverFartherOnesWithinTheirClass) {
    Place(obj::obj_Camera, 0, 0, rm::rm_Mission3);
    Place(obj::obj_Table2, 1000, 1000, rm::rm_Mission3);
    Place(obj::obj_Table3, 3000, 1000, rm::rm_Mission3);
    Place(obj::obj_Rug1, 1200, 1000, rm::rm_Mission3);
    Passive(obj::obj_Camera);
    StartIn(rm::rm_Mission3);
    SetVar(First(obj::obj_Camera), "x", 1000);
    SetVar(First(obj::obj_Camera), "y", 1000);
    Frames(1);
    const double nearTable = Num(First(obj::obj_Table2), "depth");
    const double farTable = Num(First(obj::obj_Table3), "depth");
    const double rug = Num(First(obj::obj_Rug1), "depth");
    EXPECT_EQ(nearTable, 110) << "the camera stands in its box";
    EXPECT_GT(farTable, nearTable);
    EXPECT_GT(rug, farTable) << "the rug lies under both";
}

// A prop in a room without a camera: its first step ends the game with distance_to_point's
// argument error, named by the Step handler.
TEST_F(GameProps, StepWithoutACameraIsAnArgumentError) {
    Place(obj::obj_Table2, 1000, 1000, rm::rm_Mission3);
    StartIn(rm::rm_Mission3);
    Frames(1);
    const std::string report = errors.Take();
    EXPECT_NE(report.find("distance_to_point argument 1 incorrect type (undefined) expecting a Number"), std::string::npos)
        << report;
}

}  // namespace

namespace {

class GamePropsPlaced : public gametest::GameDataFileTest {
protected:
    void SetUp() override { LoadEmbeddedGame(); }
};

// The embedded game places every member as the table says: its total over all rooms, its count in
// the city and the fight club, at least one in every mission room named and none in any other.
TEST_F(GamePropsPlaced, EveryMemberIsPlacedInItsRoomsOnly) {
    std::map<int32_t, std::vector<RoomInstanceFields>> rooms;
    for (int32_t r = 0; r < game::kRoomCount; ++r) rooms[game::kRooms[r].index] = Instances(game::kRooms[r].index);
    auto count = [&](int32_t room, int32_t object) {
        int32_t n = 0;
        for (const RoomInstanceFields& f : rooms[room]) n += f.object == object;
        return n;
    };
    int32_t total = 0;
    for (const PropMember& m : game::kPropMembers) {
        SCOPED_TRACE(ObjectName(m.object));
        const std::string rooms_ = m.rooms;
        std::set<int32_t> named;
        int32_t city = 0, club = 0;
        if (rooms_.rfind("G ", 0) == 0) {
            city = atoi(rooms_.c_str() + 2);
            const size_t f = rooms_.find("F ");
            if (f != std::string::npos) club = atoi(rooms_.c_str() + f + 2);
        } else if (rooms_.rfind("made", 0) != 0) {
            for (size_t at = 0; at < rooms_.size();) {
                char* end = nullptr;
                named.insert(int32_t(strtol(rooms_.c_str() + at, &end, 10)));
                at = size_t(end - rooms_.c_str());
                while (at < rooms_.size() && rooms_[at] == ' ') ++at;
            }
        }
        int32_t placed = 0;
        for (int32_t r = 0; r < game::kRoomCount; ++r) {
            const std::string name = game::kRooms[r].name;
            const int32_t n = count(game::kRooms[r].index, m.object);
            placed += n;
            if (name == "rm_Game") EXPECT_EQ(n, city);
            else if (name == "rm_FightClub") EXPECT_EQ(n, club);
            else if (name.rfind("rm_Mission", 0) == 0 && named.count(atoi(name.c_str() + 10))) EXPECT_GT(n, 0) << name;
            else EXPECT_EQ(n, 0) << name;
        }
        EXPECT_EQ(placed, m.placed);
        total += placed;
    }
    EXPECT_EQ(total, 8184);
}

}  // namespace
