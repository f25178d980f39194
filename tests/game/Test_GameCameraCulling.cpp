// The camera's culling passes: once the shadow map exists, instances far from view 0 are hidden
// and the world far from the camera is deactivated (everything in the city, the solid world
// elsewhere); the passes come every step while the activity is being set up and for 100 steps
// after, then every 20 steps.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

// Stand-ins for the world: objects of the game made bare (no events, body or parent), visible, with
// the camera's 50 x 50 sprite (its box up and to the left of the origin); one of them solid world.
constexpr int32_t kThing = 91;
constexpr int32_t kBlock = 92;
constexpr int32_t kHidden = 93;
constexpr int32_t kSprCamera = 1200;

class GameCameraCulling : public gametest::GameTest {
protected:
    GameCameraCulling() {
        for (int32_t object : {kThing, kBlock, kHidden}) {
            StandIn(object);
            Writer::Object& o = file.Objects()[size_t(object)];
            o.sprite = kSprCamera;
            o.visible = object != kHidden;
        }
        file.Objects()[size_t(kBlock)].parent = obj::obj_ParentBlock;
    }
    // The camera first, then the shadow map that makes it ready, then what the test placed.
    void Begin(int32_t room, double cx, double cy, std::function<void()> place) {
        Place(obj::obj_Camera, int32_t(cx), int32_t(cy), room);
        Place(obj::obj_ShadowMap, 0, 0, room);
        if (place) place();
        beforeStart = [] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            SetGlobal("ShadowQuality", 0);
            SetGlobal("InCar", 0);
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        camera = First(obj::obj_Camera);
        ASSERT_NE(camera, nullptr);
    }
    // Every instance of the room, active or not, of the object.
    static std::vector<CInstance*> Everyone(int32_t object) {
        std::vector<CInstance*> out;
        CRoom* room = Room_GetCurrent();
        for (CInstance* i = room->active.first; i; i = i->next)
            if (i->object_index == object) out.push_back(i);
        for (CInstance* i = room->deactivated.first; i; i = i->next)
            if (i->object_index == object) out.push_back(i);
        return out;
    }
    static bool Active(CInstance* i) { return !i->deactivated; }
    static double View(const char* name) {
        Value v;
        Variable_GetByIndex(nullptr, Variable_FindBuiltin(name), 0, v.Raw());
        return v.Real();
    }
    // A grid of n x n instances of the object, `step` pixels apart from (step / 2, step / 2).
    void Grid(int32_t room, int32_t object, int n, int step) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) Place(object, step / 2 + i * step, step / 2 + j * step, room);
    }
    // Whether the instance's box (up and left of its origin) overlaps the square.
    static bool Overlaps(const CInstance* i, double left, double top, double size) {
        return i->x - 50 < left + size && i->x - 1 >= left && i->y - 50 < top + size && i->y - 1 >= top;
    }

    CInstance* camera = nullptr;
};

// The city: after the first pass exactly the instances overlapping the 8000-pixel square around
// the camera are active, and of those exactly the ones within 1500 pixels of the view are shown.
TEST_F(GameCameraCulling, CityKeepsTheSquareAroundTheCamera) {
    Begin(rm::rm_Game, 7500, 7500, [&] { Grid(rm::rm_Game, kThing, 60, 250); });
    Frames(2);
    EXPECT_DOUBLE_EQ(Var(camera, "Ready").Real(), 0);
    for (CInstance* i : Everyone(kThing)) ASSERT_TRUE(Active(i));
    Frames(1);  // the alarm makes the camera ready and the step runs the first pass
    EXPECT_DOUBLE_EQ(Var(camera, "Ready").Real(), 1);
    const double vx = View("view_xview"), vy = View("view_yview");
    const double vw = View("view_wview"), vh = View("view_hview");
    int active = 0, shown = 0;
    for (CInstance* i : Everyone(kThing)) {
        const bool inside = Overlaps(i, 3500, 3500, 8000);
        EXPECT_EQ(Active(i), inside) << i->x << ", " << i->y;
        const bool near = i->x >= vx - 1500 && i->x <= vx + vw + 1500 && i->y >= vy - 1500 && i->y <= vy + vh + 1500;
        if (inside) EXPECT_EQ(bool(i->visible), near) << i->x << ", " << i->y;
        active += Active(i);
        shown += inside && i->visible;
    }
    EXPECT_EQ(active, 32 * 32);
    EXPECT_GT(shown, 0);
    EXPECT_TRUE(Active(camera));
    EXPECT_EQ(errors.Take(), "");
}

// Moving the camera brings the world back: deactivated instances come back unchanged.
TEST_F(GameCameraCulling, MovingTheCameraActivatesTheNewSquare) {
    Begin(rm::rm_Game, 5000, 5000, [&] { Grid(rm::rm_Game, kThing, 40, 500); });
    Frames(3);
    CInstance* far = nullptr;
    for (CInstance* i : Everyone(kThing))
        if (i->x == 15250 && i->y == 15250) far = i;
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(Active(far));
    SetVar(far, "image_angle", 33);
    SetVar(camera, "x", 14000);
    SetVar(camera, "y", 14000);
    Frames(1);
    EXPECT_TRUE(Active(far));
    EXPECT_DOUBLE_EQ(Var(far, "image_angle").Real(), 33);
    for (CInstance* i : Everyone(kThing)) EXPECT_EQ(Active(i), Overlaps(i, 10000, 10000, 8000));
}

// Elsewhere only the solid world is deactivated, by a 4000-pixel square; others stay active.
TEST_F(GameCameraCulling, MissionRoomsCullOnlyTheSolidWorld) {
    Begin(rm::rm_Mission7, 5000, 5000, [&] {
        Place(kBlock, 5000 + 3000, 5000, rm::rm_Mission7);
        Place(kBlock, 5000 + 1000, 5000, rm::rm_Mission7);
        Place(kThing, 5000 + 3000, 5000, rm::rm_Mission7);
    });
    Frames(3);
    const std::vector<CInstance*> blocks = Everyone(kBlock);
    ASSERT_EQ(blocks.size(), 2u);
    for (CInstance* b : blocks) EXPECT_EQ(Active(b), b->x < 7000) << b->x;
    EXPECT_TRUE(Active(Everyone(kThing).at(0))) << "a walker 3000 px away stays active";
    EXPECT_FALSE(Everyone(kThing).at(0)->visible) << "but is hidden";
}

// Hidden instances of visible objects come back near the view; invisible objects never; lights
// keep their own visibility near or far.
TEST_F(GameCameraCulling, VisibilityPassRespectsObjectsAndLights) {
    Begin(rm::rm_Mission7, 5000, 5000, [&] {
        Place(kThing, 5000, 5000, rm::rm_Mission7);
        Place(kHidden, 5000, 5000, rm::rm_Mission7);
        Place(obj::obj_RoomLight, 5000, 5000, rm::rm_Mission7);
        Place(obj::obj_RoomLight, 9500, 9500, rm::rm_Mission7);
    });
    CInstance* thing = First(kThing);
    thing->visible = false;
    const std::vector<CInstance*> lights = All(obj::obj_RoomLight);
    ASSERT_EQ(lights.size(), 2u);
    lights[0]->visible = false;
    Frames(3);
    EXPECT_TRUE(thing->visible);
    EXPECT_FALSE(First(kHidden)->visible);
    EXPECT_FALSE(lights[0]->visible) << "a near light is not shown";
    EXPECT_TRUE(lights[1]->visible) << "a far light is not hidden";
}

// The schedule: every step until 100 steps after the activity is set up (here at once: 10 steps
// from the camera's creation), then every 20 steps; Ready 2 suspends the passes.
TEST_F(GameCameraCulling, PassesComeOnTheirSchedule) {
    Begin(rm::rm_Mission7, 5000, 5000, [&] {
        Place(obj::obj_Mission, 0, 0, rm::rm_Mission7);
        Place(kThing, 5000, 5000, rm::rm_Mission7);
    });
    SetVar(First(obj::obj_Mission), "MissionCreated", 1);
    CInstance* probe = First(kThing);
    std::vector<int> passes;
    for (int frame = 1; frame <= 75; ++frame) {
        probe->visible = false;
        Frames(1);
        if (probe->visible) passes.push_back(frame);
    }
    const std::vector<int> expected = {3, 4, 5, 6, 7, 8, 9, 10, 30, 50, 70};
    EXPECT_EQ(passes, expected);
    SetVar(camera, "Ready", 2);
    for (int frame = 0; frame < 40; ++frame) {
        probe->visible = false;
        Frames(1);
        EXPECT_FALSE(probe->visible) << frame;
    }
}

// Without a mission controller the restart window is held open: a pass every step.
TEST_F(GameCameraCulling, WithoutAMissionControllerEveryStepPasses) {
    Begin(rm::rm_Mission7, 5000, 5000, [&] { Place(kThing, 5000, 5000, rm::rm_Mission7); });
    Frames(3);
    CInstance* probe = First(kThing);
    for (int frame = 0; frame < 30; ++frame) {
        probe->visible = false;
        Frames(1);
        EXPECT_TRUE(probe->visible) << frame;
    }
    EXPECT_DOUBLE_EQ(Var(camera, "r_restart").Real(), 100);
}

// The pass is linear in the number of instances: the cost of a frame with a pass over n
// instances, all inside the kept square, printed for the closing note.
class GameCameraCullingCost : public GameCameraCulling, public ::testing::WithParamInterface<int> {};

TEST_P(GameCameraCullingCost, PassVisitsEveryInstance) {
    const int n = GetParam();
    Begin(rm::rm_Game, 3840, 3840, [&] { Grid(rm::rm_Game, kThing, n, 7680 / n); });
    Frames(3);
    const auto start = std::chrono::steady_clock::now();
    Frames(20);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 20;
    printf("camera pass over %d instances: %.3f ms a frame\n", n * n, ms);
    for (CInstance* i : Everyone(kThing)) EXPECT_TRUE(Active(i));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameCameraCullingCost, ::testing::Values(32, 64, 92));

}  // namespace
