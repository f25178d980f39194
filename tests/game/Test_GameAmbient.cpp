// The ambient effects: ground props and their culling switch, puddle splashes, rain and
// lightning, blood decals, explosion effects, crows and rats.
#include <cmath>
#include <functional>

#include "Files/Particle/Particle_Effects.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Path/Path_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

class GameAmbient : public gametest::GameTest {
protected:
    // The game's paths (pa_Rat).
    GameAmbient() { GameData_AddPaths(file); }
    // A number by name; NaN for anything else (reading it would end the game as a script error).
    static double Num(CInstance* instance, const char* name, int32_t element = kArrayNoIndex) {
        const Value v = Var(instance, name, element);
        return v.IsNumber() ? v.Real() : std::nan("");
    }
    void Begin(int32_t room, std::function<void()> hook = nullptr) {
        beforeStart = [this, hook, device = m_device] {
            LoadPaths();
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            // Without a device the controller's shaders stay uncompiled: no post-processing.
            if (!device) SetGlobal("PostFX", 0);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        camera = First(obj::obj_Camera);
    }
    CInstance* Create(int32_t object, double x, double y) {
        const double id = fntest::CallAs(camera, camera, "instance_create", x, y, object).real();
        return Instance_FindById(int32_t(id));
    }
    CInstance* camera = nullptr;
};

// The four ground props: flat, a random frame in [0, 5) that stops, a random angle, the
// object's depth as the base.
struct PropCase {
    int32_t object;
    double depth;
};

class GameAmbientProps : public GameAmbient, public ::testing::WithParamInterface<PropCase> {};

TEST_P(GameAmbientProps, CreationIsFlatWithARandomFrameAndAngle) {
    const PropCase& c = GetParam();
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game);
    for (int n = 0; n < 20; ++n) {
        CInstance* prop = Create(c.object, 3000, 3000);
        EXPECT_DOUBLE_EQ(Num(prop, "Shadow"), 0);
        EXPECT_DOUBLE_EQ(Num(prop, "Height"), 0);
        EXPECT_DOUBLE_EQ(Num(prop, "Depth"), c.depth);
        EXPECT_DOUBLE_EQ(Num(prop, "image_speed"), 0);
        EXPECT_GE(Num(prop, "image_index"), 0);
        EXPECT_LT(Num(prop, "image_index"), 5);
        EXPECT_GE(Num(prop, "image_angle"), 0);
        EXPECT_LT(Num(prop, "image_angle"), 360);
    }
}

INSTANTIATE_TEST_SUITE_P(Props, GameAmbientProps,
                         ::testing::Values(PropCase{obj::obj_FixedPuddle, 2000}, PropCase{obj::obj_Puddle, 2000},
                                           PropCase{obj::obj_ThrownStuff, 200}, PropCase{obj::obj_HelpSign, 200}),
                         [](const auto& info) { return std::string(game::Object(info.param.object).name); });

// A removable prop exactly 1500 pixels from the camera stays, one pixel more and it goes; a placed
// puddle never goes. The depth grows with the distance.
struct FarCase {
    const char* name;
    int32_t object;
    double gap;  // from the box's right edge to the camera
    bool stays;
};

class GameAmbientFar : public GameAmbient, public ::testing::WithParamInterface<FarCase> {};

TEST_P(GameAmbientFar, RemovedBeyondFifteenHundred) {
    const FarCase& c = GetParam();
    // spr_HelpSign and the litter: the box's right edge lies width - 1 - origin right of x.
    const double edge = c.object == obj::obj_ThrownStuff ? 17 : c.object == obj::obj_HelpSign ? 49 : 82;
    Place(obj::obj_Camera, int32_t(1000 + edge + c.gap), 1000, rm::rm_Mission3);
    Place(c.object, 1000, 1000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* prop = First(c.object);
    SetVar(prop, "image_angle", 0);
    Frames(1);
    if (c.stays) {
        ASSERT_EQ(First(c.object), prop);
        EXPECT_NEAR(Num(prop, "dp2"), c.gap, 1e-3);
        EXPECT_NEAR(Num(prop, "depth"), Num(prop, "Depth") + c.gap, 1e-3);
    } else {
        EXPECT_EQ(First(c.object), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, GameAmbientFar,
                         ::testing::Values(FarCase{"LitterAt1500", obj::obj_ThrownStuff, 1500, true},
                                           FarCase{"LitterAt1501", obj::obj_ThrownStuff, 1501, false},
                                           FarCase{"SignAt1501", obj::obj_HelpSign, 1501, false},
                                           FarCase{"PuddleAt1501", obj::obj_Puddle, 1501, false},
                                           FarCase{"PlacedPuddleAt5000", obj::obj_FixedPuddle, 5000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The culling switch: hidden wholly outside view 0, shown on its edge, left alone inside.
TEST_F(GameAmbient, OptimizeHidesOutsideAndShowsOnTheEdge) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    Frames(1);
    Value vx, vw;
    Variable_GetByIndex(nullptr, Variable_FindBuiltin("view_xview"), 0, vx.Raw());
    Variable_GetByIndex(nullptr, Variable_FindBuiltin("view_wview"), 0, vw.Raw());
    const double right = vx.Real() + vw.Real();
    CInstance* outside = Create(obj::obj_ThrownStuff, right + 200, 3000);
    CInstance* edge = Create(obj::obj_ThrownStuff, right, 3000);
    CInstance* inside = Create(obj::obj_ThrownStuff, 3000, 3000);
    for (CInstance* i : {outside, edge, inside}) SetVar(i, "image_angle", 0);
    edge->visible = false;
    inside->visible = false;
    Frames(1);
    EXPECT_FALSE(outside->visible);
    EXPECT_TRUE(edge->visible);
    EXPECT_FALSE(inside->visible) << "inside the view: neither event";
}

// Splashes: the player gets a sound and a spray, a walker only a spray; standing in the puddle
// gives nothing more.
TEST_F(GameAmbient, PlayerSplashesWithASoundOnceOnEntering) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Place(obj::obj_FixedPuddle, 3000, 3000, rm::rm_Game);
    Place(obj::obj_Puddle, 3600, 3000, rm::rm_Game);
    Place(obj::obj_Player, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game);
    Frames(1);
    CInstance* fixed = First(obj::obj_FixedPuddle);
    EXPECT_TRUE(Var(fixed, "play").IsNumber()) << "a splash sound";
    const int32_t sprayed = ParticleSystem_CountParticles(Effect_BelowSystem());
    EXPECT_GT(sprayed, 0);
    EXPECT_FALSE(Var(First(obj::obj_Puddle), "play").IsNumber()) << "untouched";
    SetVar(fixed, "play", Value());
    Frames(3);
    EXPECT_FALSE(Var(fixed, "play").IsNumber()) << "standing in it: no new splash";
}

// Rain: a burst of 30 drops every second step from the second on, lightning at 100 + random(50)
// and then every 1000 + random(1000) steps with 50 flash steps of random bloom.
TEST_F(GameAmbient, RainBurstsAndLightningFlashes) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Game);
    Place(obj::obj_Game, 3000, 3000, rm::rm_Game);
    Begin(rm::rm_Game, [] { SetGlobal("ShadowQuality", 0); });
    CInstance* rain = First(obj::obj_Rain);
    ASSERT_NE(rain, nullptr) << "the controller makes the rain in the city";
    CInstance* game = First(obj::obj_Game);
    const double system = Global("ParticleA").Real();
    const double strike = Num(rain, "alarm", 0);
    EXPECT_GE(strike, 100);
    EXPECT_LE(strike, 150);
    EXPECT_DOUBLE_EQ(Num(rain, "lightning"), 0);
    Frames(2);
    const double type = Num(rain, "r");
    EXPECT_TRUE(type == Num(game, "Rain") || type == Num(game, "Rain2")) << type;
    EXPECT_GE(ParticleSystem_CountParticles(int32_t(system)), 30);
    Frames(int(strike) - 2 - 1);
    EXPECT_DOUBLE_EQ(Num(rain, "lightning"), 0);
    EXPECT_DOUBLE_EQ(Num(game, "bl1"), 0);
    EXPECT_DOUBLE_EQ(Num(game, "bl2"), 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(rain, "lightning"), 49) << "the strike's own step is the first flash step";
    EXPECT_DOUBLE_EQ(Num(game, "bl2"), 0.001953125);
    EXPECT_GE(Num(rain, "alarm", 0), 1000 - 1);
    EXPECT_LE(Num(rain, "alarm", 0), 2000);
    std::vector<double> blooms;
    for (int i = 0; i < 49; ++i) {
        Frames(1);
        blooms.push_back(Num(game, "bl1"));
    }
    EXPECT_DOUBLE_EQ(Num(rain, "lightning"), 0);
    EXPECT_NE(blooms.front(), blooms[1]) << "a new intensity every step";
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(game, "bl1"), 0);
    EXPECT_DOUBLE_EQ(Num(game, "bl2"), 0);
}

// Blood decals: random frame, size and angle; removed beyond 3200 pixels from the camera.
TEST_F(GameAmbient, BloodDecalsTakeRandomLooksAndGoWhenFar) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    CInstance* pool = Create(obj::obj_BloodFloor, 3000, 3000);
    CInstance* splat = Create(obj::obj_BloodSplat, 3000, 3000);
    const double poolScale = Num(pool, "scale");
    EXPECT_GE(poolScale, 0);
    EXPECT_LT(poolScale, 0.5);
    EXPECT_FLOAT_EQ(float(Num(pool, "image_xscale")), float(0.5 + poolScale));
    EXPECT_FLOAT_EQ(float(Num(pool, "image_yscale")), float(0.5 + poolScale));
    EXPECT_GT(Num(splat, "scale"), 0.9);
    EXPECT_LE(Num(splat, "scale"), 1.1);
    EXPECT_FLOAT_EQ(float(Num(splat, "image_xscale")), float(Num(splat, "scale")));
    for (CInstance* d : {pool, splat}) {
        EXPECT_DOUBLE_EQ(Num(d, "image_speed"), 0);
        EXPECT_LT(Num(d, "image_index"), 10);
    }
    Frames(1);
    EXPECT_EQ(All(obj::obj_BloodFloor).size(), 1u);
    SetVar(camera, "x", 3000 + 5000);
    Frames(1);
    EXPECT_TRUE(All(obj::obj_BloodFloor).empty());
    EXPECT_TRUE(All(obj::obj_BloodSplat).empty());
}

// Without a camera a decal goes in its first step.
TEST_F(GameAmbient, BloodWithoutACameraGoesAtOnce) {
    Place(obj::obj_BloodFloor, 100, 100, rm::rm_Mission3);
    Begin(rm::rm_Mission3);
    ASSERT_EQ(All(obj::obj_BloodFloor).size(), 1u);
    Frames(1);
    EXPECT_TRUE(All(obj::obj_BloodFloor).empty());
}

// Explosions: a fireball lives 25 to 40 steps; the aftermath sounds once, picks 50 fire points
// within 100 pixels, burns from step 60 and is gone at step 125.
TEST_F(GameAmbient, ExplosionsBurnOnTheirSchedule) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_Mission3);
    Place(obj::obj_Game, 3000, 3000, rm::rm_Mission3);
    Begin(rm::rm_Mission3, [] { SetGlobal("ShadowQuality", 0); });
    CInstance* ball = Create(obj::obj_Explosion, 2000, 2000);
    const double life = Num(ball, "alarm", 0);
    EXPECT_GE(life, 25);
    EXPECT_LE(life, 40);
    CInstance* after = Create(obj::obj_Explosion2, 2000, 2000);
    EXPECT_FALSE(after->visible);
    EXPECT_TRUE(Var(after, "play").IsNumber()) << "one explosion sound";
    for (int n = 0; n < 50; ++n) {
        EXPECT_GE(Num(after, "FireX", n), 1900);
        EXPECT_LT(Num(after, "FireX", n), 2100);
        EXPECT_GE(Num(after, "FireY", n), 1900);
        EXPECT_LT(Num(after, "FireY", n), 2100);
    }
    Frames(int(life) - 1);
    EXPECT_EQ(All(obj::obj_Explosion).size(), 1u);
    Frames(1);
    EXPECT_TRUE(All(obj::obj_Explosion).empty());
    Frames(59 - int(life));
    EXPECT_DOUBLE_EQ(Num(after, "Ready"), 0);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(after, "Ready"), 1);
    Frames(64);
    EXPECT_EQ(All(obj::obj_Explosion2).size(), 1u);
    Frames(1);
    EXPECT_TRUE(All(obj::obj_Explosion2).empty());
}

// A crow flies toward the camera, past it, and goes beyond 2500 pixels.
TEST_F(GameAmbient, CrowFliesPastTheCameraAndGoes) {
    Place(obj::obj_Camera, 5000, 5000, rm::rm_Game);
    Begin(rm::rm_Game);
    CInstance* crow = Create(obj::obj_Crow, 5000 - 1500, 5000);
    EXPECT_NEAR(Num(crow, "phy_rotation"), 0, 1e-3) << "heading at the camera";
    EXPECT_GE(Num(crow, "scale"), 0.7);
    EXPECT_LT(Num(crow, "scale"), 0.9);
    EXPECT_TRUE(Var(crow, "play").IsNumber()) << "it cries once";
    double x = crow->x;
    bool passed = false;
    for (int i = 0; i < 2000 && First(obj::obj_Crow); ++i) {
        Frames(1);
        if (!First(obj::obj_Crow)) break;
        EXPECT_GE(crow->x, x - 1e-3);
        x = crow->x;
        passed |= x > 5000;
    }
    EXPECT_TRUE(passed);
    EXPECT_EQ(First(obj::obj_Crow), nullptr);
}

// The rat follows its own copy of pa_Rat from its place; the copy goes with the rat.
TEST_F(GameAmbient, RatRunsItsLoopAndTakesItsPathAlong) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_FightClub);
    Place(obj::obj_Rat, 3000, 3000, rm::rm_FightClub);
    Begin(rm::rm_FightClub);
    CInstance* rat = First(obj::obj_Rat);
    const int32_t path = int32_t(Num(rat, "path"));
    ASSERT_TRUE(Path_Exists(path));
    EXPECT_NE(path, int32_t(game::pa_Rat));
    EXPECT_DOUBLE_EQ(Num(rat, "path_index"), path);
    EXPECT_DOUBLE_EQ(Num(rat, "path_speed"), 4);
    EXPECT_DOUBLE_EQ(Num(rat, "Depth"), 100);
    EXPECT_LT(Num(rat, "alarm", 0), 50);
    Frames(1);
    EXPECT_NEAR(Num(rat, "image_speed"), Num(rat, "path_speed") / 8 + 0.01, 1e-6);
    EXPECT_GT(std::hypot(rat->x - 3000, rat->y - 3000), 0) << "running";
    SetVar(camera, "x", 9000);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Rat), nullptr);
    EXPECT_FALSE(Path_Exists(path));
}

TEST_F(GameAmbient, RatPathGoesWithTheRoom) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_FightClub);
    Place(obj::obj_Rat, 3000, 3000, rm::rm_FightClub);
    Begin(rm::rm_FightClub);
    const int32_t path = int32_t(Num(First(obj::obj_Rat), "path"));
    ASSERT_TRUE(Path_Exists(path));
    fntest::Call("room_goto", rm::rm_Init);
    Frames(1);
    EXPECT_FALSE(Path_Exists(path));
}

// pa_Rat as the game has it.
TEST_F(GameAmbient, RatPathHasTheGamesPoints) {
    Place(obj::obj_Camera, 3000, 3000, rm::rm_FightClub);
    Begin(rm::rm_FightClub);
    CPath* path = Path_Get(int32_t(game::pa_Rat));
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(Path_GetName(int32_t(game::pa_Rat)), "pa_Rat");
    EXPECT_EQ(fntest::Call("path_get_number", game::pa_Rat).real(), 26);
    EXPECT_EQ(fntest::Call("path_get_kind", game::pa_Rat).real(), 1);
    EXPECT_EQ(fntest::Call("path_get_closed", game::pa_Rat).real(), 1);
    EXPECT_EQ(fntest::Call("path_get_precision", game::pa_Rat).real(), 4);
    EXPECT_EQ(fntest::Call("path_get_point_x", game::pa_Rat, 0).real(), 16);
    EXPECT_EQ(fntest::Call("path_get_point_y", game::pa_Rat, 12).real(), 480);
    EXPECT_EQ(fntest::Call("path_get_point_x", game::pa_Rat, 25).real(), 112);
    EXPECT_EQ(fntest::Call("path_get_point_y", game::pa_Rat, 25).real(), -176);
}

}  // namespace
