// The in-game controller: what its Create event sets up in a play room, its per-step work and
// alarms, the developer console, and what its room end frees.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Dialogs.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Particle/Particle_Records.h"
#include "Files/Support/Support_Paths.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/steam_fake/FakeSteamControl.h"
#include "tests/support/TestProcess.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace v = game::v;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kSprController = 444;

class GameController : public GameTest {
protected:
    // The game starts in the room, with the controller placed first.
    // The globals start as game_init leaves them, then as the test's own hook sets them.
    void StartIn(int32_t room, double seed = 1) {
        // The rooms' still camera, and a clock that stays where the test puts it (the light map's
        // own tests turn it).
        Passive(obj::obj_Camera);
        Passive(obj::obj_LightMap);
        Place(obj::obj_Camera, 960, 540, room);
        Place(obj::obj_Game, 960, 540, room);
        beforeStart = [hook = beforeStart, device = m_device] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            // Without a device the shaders stay uncompiled: the frame is drawn plainly.
            if (!device) SetGlobal("PostFX", 0);
            // The storefront glue, not in these rooms, keeps the completion figure.
            SetGlobal("Progress", 0);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start(seed);
        controller = First(obj::obj_Game);
        ASSERT_NE(controller, nullptr);
    }
    // A solid block of the game's world: a 64 x 64 box whose object descends from obj_ParentBlock.
    void SolidWorld() {
        file.Objects()[obj::obj_ParentBlock].sprite = kSprController;
        file.Objects()[obj::obj_WallParent].sprite = kSprController;
        file.Objects()[obj::obj_WallParent].parent = obj::obj_ParentBlock;
    }
    Value Get(qvl::GameVar var, int32_t element = kArrayNoIndex) const {
        Value out;
        Variable_GetByIndex(controller, var.Id(), element, out.Raw());
        return out;
    }
    void Set(qvl::GameVar var, const Value& value) {
        Variable_SetByIndex(controller, var.Id(), kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    }
    static void SetGlobal(const char* name, const Value& value, int32_t element = kArrayNoIndex) {
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId(name), element, const_cast<ScriptValue*>(value.Raw()));
    }
    static int32_t Count(int32_t object) {
        int32_t n = 0;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) n += i->object_index == object && !i->marked;
        return n;
    }
    static int32_t LiveSystems() {
        int32_t n = 0;
        for (int32_t i = 0; i < ParticleSystem_Count(); ++i) n += ParticleSystem_Exists(i);
        return n;
    }
    static int32_t LiveTypes() {
        int32_t n = 0;
        for (int32_t i = 0; i < ParticleType_Count(); ++i) n += ParticleType_Exists(i);
        return n;
    }
    // Surface ids keep counting up as surfaces come and go: every live one, whatever its id.
    static int32_t LiveSurfaces() { return int32_t(Surface_Ids().size()); }
    static int32_t LiveGrids() {
        int32_t n = 0;
        for (int32_t i = 0; i < 4096; ++i) n += MotionGrid_Get(i) != nullptr;
        return n;
    }

    CInstance* controller = nullptr;
};

// ---- set-up -----------------------------------------------------------------------------

TEST_F(GameController, SetsItsStartValuesAndAlarms) {
    SetGlobal("Traffic", 2);
    StartIn(rm::rm_Mission7);
    const std::pair<qvl::GameVar, Value> table[] = {
        {v::black, 1},          {v::frameskip, 0},        {v::Traffic, 0},           {v::Appear, 0},
        {v::hintfade, 0},       {v::hintfadedr, 0},       {v::maxfps, 0},            {v::minfps, 9999},
        {v::hintsready, 0},     {v::i, 1000},             {v::cheat, ""},            {v::SpeedBlur, 0.05},
        {v::curvealpha, 0},     {v::bl1, 0},              {v::bl2, 0},               {v::var_scope, 0},
        {v::var_circle_radius, 0.14}, {v::var_circle_zoom_min, 0.4}, {v::var_circle_zoom_max, 0.6},
        {v::dis, 1},            {v::dis2, 1},             {v::glitch, 0},            {v::update, 0},
        {v::glitch_on, 0},      {v::shizo_surf, -1},       {v::var_resolution_x, 1920}, {v::var_resolution_y, 1080},
    };
    for (const auto& [var, value] : table) EXPECT_TRUE(Get(var) == value) << "slot " << var.slot << " is " << Get(var).Real();
    EXPECT_TRUE(Global("Traffic") == 0) << "every room starts in phase 0";
    // The alarms: 500, 200, 5 and 60 steps.
    const int32_t alarms[] = {500, 200, 5, 60};
    for (int32_t n = 0; n < 4; ++n) EXPECT_TRUE(Var(controller, "alarm", n) == alarms[n]) << "alarm " << n;
    // A thousand hint texts, empty where no hint is built.
    EXPECT_TRUE(Get(v::Hint, 31) == "");
    EXPECT_TRUE(Get(v::Hint, 500) == "");
    EXPECT_TRUE(Get(v::Hint, 999) == "");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameController, MakesThreeParticleSystemsAtTheirDepths) {
    StartIn(rm::rm_Game);
    const std::pair<const char*, float> systems[] = {{"ParticleA", -100000}, {"ParticleB", 100000}, {"ParticleC", 99000}};
    for (const auto& [name, depth] : systems) {
        ParticleSystem* system = ParticleSystem_Get(int32_t(Global(name).Real()));
        ASSERT_NE(system, nullptr) << name;
        EXPECT_EQ(system->depth, depth) << name;
    }
    EXPECT_EQ(int32_t(Global("ParticleB").Real()), int32_t(Global("ParticleA").Real()) + 1) << "made in order";
}

// Every type with all its settings. Colours: count then start, middle, end (one: white).
struct TypeRow {
    qvl::GameVar var;
    int32_t sprite, shape;
    int animate, stretch, random;
    float size[4];
    float scale[2];
    int32_t colourMode;
    int32_t colour[3];
    float alpha[3];
    int32_t additive;
    float speed[4], direction[4], orientation[4];
    int relative;
    int32_t life[2];
};

TEST_F(GameController, MakesEveryParticleTypeWithItsSettings) {
    StartIn(rm::rm_Game);
    constexpr int32_t W = 0xFFFFFF;
    const TypeRow rows[] = {
        {v::Explo1, 700, 0, 0, 1, 0, {0.6f, 0.8f, -0.001f, 0}, {1, 1}, kColourOne, {W, W, W}, {0.75f, 0.375f, 0}, 1,
         {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 360, 0, 0}, 0, {30, 30}},
        {v::Explo2, 701, 0, 0, 1, 0, {0.5f, 1, -0.01f, 0}, {1, 1}, kColourOne, {W, W, W}, {0.75f, 0.375f, 0}, 1,
         {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 360, 0, 0}, 0, {15, 20}},
        {v::Fire, 702, 0, 1, 0, 0, {0.1f, 0.4f, 0.2f, -0.2f}, {1, 0.5f}, kColourThree, {8186879, 4055, 0}, {0.25f, 1, 0},
         1, {0.5f, 1, 0.001f, 0.001f}, {70, 110, 0.001f, 0.001f}, {70, 110, 0.001f, 0.001f}, 1, {10, 30}},
        {v::Explosion4, 703, 0, 1, 0, 0, {2, 2.5f, 0.01f, 0}, {1, 1}, kColourOne, {W, W, W}, {1, 0, 0}, 1,
         {0, 0.1f, 0.01f, 0.01f}, {0, 359, 0.5f, 10}, {0, 359, 0.1f, 0.1f}, 1, {90, 110}},
        {v::Explosion3, 704, 0, 1, 1, 0, {1, 2, 0.03f, 0.01f}, {1, 1}, kColourOne, {W, W, W}, {1, 0, 0}, 0,
         {0, 0.1f, 0.01f, 0.01f}, {0, 359, 0.5f, 10}, {0, 359, 0.1f, 0.1f}, 1, {90, 100}},
        {v::Explosion, 705, 0, 0, 0, 1, {0, 1, 0.1f, 0.2f}, {1, 1}, kColourOne, {W, W, W}, {0, 1, 0}, 1,
         {0.1f, 0.4f, 0.05f, 0.05f}, {0, 359, 1, 10}, {0, 359, 0.1f, 0.1f}, 1, {30, 50}},
        {v::Spark, 706, 0, 0, 1, 0, {1, 1.5f, 0, 0}, {1, 1}, kColourOne, {W, W, W}, {1, 1, 0.5f}, 0,
         {0.1f, 0.4f, 0.05f, 0.05f}, {0, 359, 1, 10}, {0, 359, 0.1f, 0.1f}, 1, {20, 30}},
        {v::Window, 707, 0, 0, 0, 1, {1, 1, 0, 0}, {1, 1}, kColourOne, {W, W, W}, {1, 0.7f, 0}, 0,
         {1, 7, -0.1f, 0}, {0, 359, 0, 0}, {0, 359, 0.1f, 0.1f}, 1, {25, 60}},
        {v::Blood, 708, 0, 0, 0, 1, {1.2f, 2, 0.1f, 0.05f}, {1, 1}, kColourTwo, {11053224, 9537153, 0}, {0, 0.3f, 0},
         0, {0.2f, 0.3f, 0, 0}, {0, 359, 1, 10}, {0, 359, 0.1f, 0.1f}, 1, {10, 30}},
        {v::Blood2, 709, 0, 0, 0, 1, {0.75f, 1, 0, 0}, {1, 1}, kColourTwo, {223, 122, 0}, {0.5f, 1, 0}, 0,
         {1, 4, -0.05f, 0}, {0, 359, 0, 10}, {0, 359, 0.1f, 0.1f}, 1, {50, 75}},
        {v::Blood3, 709, 0, 0, 0, 1, {1, 3, 0, 0}, {1, 1}, kColourOne, {W, W, W}, {1, 1, 0}, 0,
         {6, 10, -0.1f, 0}, {0, 359, 0, 0}, {0, 359, 0.1f, 0.1f}, 1, {20, 30}},
        {v::Smoke2, -1, 12, 1, 0, 0, {0.7f, 1.5f, 0.1f, 0.05f}, {0.5f, 0.5f}, kColourThree, {0, 9537153, 3946804},
         {0, 0.2f, 0}, 0, {0.2f, 0.3f, 0.1f, 0}, {0, 359, 1, 10}, {0, 359, 0.1f, 0.1f}, 1, {5, 40}},
        {v::Smoke, -1, 12, 1, 0, 0, {1.2f, 2, 0.1f, 0.05f}, {0.8f, 0.8f}, kColourTwo, {11053224, 9537153, 0},
         {0, 0.1f, 0}, 0, {0.2f, 0.3f, 0, 0}, {0, 359, 1, 10}, {0, 359, 0.1f, 0.1f}, 1, {10, 30}},
        {v::DamageSmoke, -1, 12, 1, 0, 0, {0.2f, 1.8f, 0.3f, 0.05f}, {0.4f, 0.4f}, kColourTwo, {12631219, 4078389, 0},
         {0, 0.15f, 0}, 0, {0, 2, 0.1f, 0.1f}, {0, 359, 1, 10}, {0, 359, 0.1f, 0.1f}, 1, {15, 40}},
        {v::Headshot, 710, 0, 0, 0, 1, {1, 1, 0.01f, 0.05f}, {1, 1}, kColourOne, {W, W, W}, {0.5f, 1, 0}, 0,
         {1, 3, 0.05f, 0.5f}, {80, 100, 0.01f, 0.01f}, {0, 0, 0.01f, 0.01f}, 0, {30, 35}},
        {v::Hit, 711, 0, 0, 0, 1, {0.2f, 0.3f, 0.05f, 0.05f}, {1, 1}, kColourOne, {W, W, W}, {0, 1, 0}, 0,
         {1, 3, 0.1f, 0.5f}, {-30, 30, 1, 2}, {-30, 10, 0.1f, 0.1f}, 1, {20, 30}},
        {v::Hit2, 712, 0, 0, 0, 1, {0.2f, 0.3f, 0.05f, 0.05f}, {1, 1}, kColourOne, {W, W, W}, {0, 1, 0}, 0,
         {1, 3, 0.1f, 0.5f}, {-30, 30, 1, 2}, {-30, 10, 0.1f, 0.1f}, 1, {20, 30}},
        {v::Interact, -1, 6, 1, 0, 0, {1, 1, 0.05f, 0.05f}, {1, 1}, kColourThree, {10831630, 16761873, 10831630},
         {0, 1, 0}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, {100, 100}},
        {v::Interact2, -1, 6, 1, 0, 0, {1, 1, 0.05f, 0.05f}, {1, 1}, kColourThree, {6273024, 9106201, 6273024},
         {0, 1, 0}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, {100, 100}},
        {v::Rain, 713, 0, 1, 1, 0, {1, 0.5f, -0.03f, -0.1f}, {1, 1}, kColourOne, {W, W, W}, {1, 0.5f, 0}, 0,
         {15, 30, 0.05f, 0.01f}, {300, 320, 0.5f, 10}, {40, 50, 0, 0.01f}, 0, {100, 200}},
        {v::Rain2, 713, 0, 1, 1, 0, {1, 0.5f, -0.03f, -0.1f}, {0.75f, 0.75f}, kColourOne, {W, W, W}, {0.5f, 0.25f, 0}, 0,
         {15, 25, 0.05f, 0.01f}, {300, 320, 0.5f, 10}, {40, 50, 0, 0.01f}, 0, {100, 200}},
        {v::PurpleGlow, -1, 5, 1, 0, 0, {0.6f, 0.6f, 0.025f, 0.025f}, {1, 1}, kColourTwo, {10748774, 15470010, 0},
         {0, 1, 0}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, {75, 75}},
        {v::YellowGlow, -1, 5, 1, 0, 0, {0.6f, 0.6f, 0.025f, 0.025f}, {1, 1}, kColourTwo, {30975, 58623, 0},
         {0, 1, 0}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, {75, 75}},
        {v::BlueGlow, -1, 5, 1, 0, 0, {0.6f, 0.6f, 0.025f, 0.025f}, {1, 1}, kColourTwo, {16763191, 12214796, 0},
         {0, 1, 0}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, {75, 75}},
        {v::Alert, 714, 0, 1, 0, 1, {0.2f, 0.3f, 0.025f, 0.025f}, {1, 1}, kColourOne, {W, W, W}, {0, 1, 0}, 0,
         {1, 3, 0.1f, 0.5f}, {-30, 30, 1, 2}, {-30, 10, 0.05f, 0.1f}, 1, {40, 50}},
        {v::Check, 715, 0, 1, 0, 1, {0.2f, 0.3f, 0.025f, 0.025f}, {1, 1}, kColourOne, {W, W, W}, {0, 1, 0}, 0,
         {0.7f, 0.7f, 0.1f, 0.1f}, {80, 100, -0.5f, 0.5f}, {-100, -80, 0.01f, 0.1f}, 1, {42, 42}},
        {v::Handbrake, 716, 0, 0, 0, 0, {0.9f, 1, 0, 0}, {1, 1}, kColourOne, {W, W, W}, {1, 1, 0}, 0,
         {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, {400, 500}},
    };
    std::vector<int32_t> indices;
    for (const TypeRow& row : rows) {
        SCOPED_TRACE("type in slot " + std::to_string(row.var.slot));
        const ParticleType* t = ParticleType_Get(int32_t(Get(row.var).Real()));
        ASSERT_NE(t, nullptr);
        indices.push_back(int32_t(Get(row.var).Real()));
        EXPECT_EQ(t->sprite, row.sprite);
        EXPECT_EQ(t->shape, row.shape);
        if (row.sprite >= 0) {
            EXPECT_EQ(int(t->animate), row.animate);
            EXPECT_EQ(int(t->stretch), row.stretch);
            EXPECT_EQ(int(t->randomFrame), row.random);
        }
        const float size[] = {t->sizeMin, t->sizeMax, t->sizeIncrease, t->sizeWiggle};
        const float speed[] = {t->speedMin, t->speedMax, t->speedIncrease, t->speedWiggle};
        const float direction[] = {t->directionMin, t->directionMax, t->directionIncrease, t->directionWiggle};
        const float orientation[] = {t->orientationMin, t->orientationMax, t->orientationIncrease, t->orientationWiggle};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(size[k], row.size[k]) << "size " << k;
            EXPECT_FLOAT_EQ(speed[k], row.speed[k]) << "speed " << k;
            EXPECT_FLOAT_EQ(direction[k], row.direction[k]) << "direction " << k;
            EXPECT_FLOAT_EQ(orientation[k], row.orientation[k]) << "orientation " << k;
        }
        EXPECT_EQ(int(t->orientationRelative), row.relative);
        EXPECT_FLOAT_EQ(t->xScale, row.scale[0]);
        EXPECT_FLOAT_EQ(t->yScale, row.scale[1]);
        EXPECT_EQ(t->colourMode, row.colourMode);
        const int colours = row.colourMode == kColourThree ? 3 : row.colourMode == kColourTwo ? 2 : 1;
        for (int k = 0; k < colours; ++k) EXPECT_EQ(t->colour[k], row.colour[k]) << "colour " << k;
        EXPECT_FLOAT_EQ(t->alphaStart, row.alpha[0]);
        EXPECT_FLOAT_EQ(t->alphaMiddle, row.alpha[1]);
        EXPECT_FLOAT_EQ(t->alphaEnd, row.alpha[2]);
        EXPECT_EQ(t->additive, row.additive);
        EXPECT_EQ(t->lifeMin, row.life[0]);
        EXPECT_EQ(t->lifeMax, row.life[1]);
        EXPECT_FLOAT_EQ(t->gravityAmount, 0);
    }
    // Made one after another, Explo1 first and Handbrake last.
    for (size_t k = 1; k < indices.size(); ++k) EXPECT_EQ(indices[k], indices[k - 1] + 1);
    EXPECT_EQ(errors.Take(), "");
}

struct CompanionCase {
    int32_t room;
    double weather;
    int32_t rain;
    bool grid;
};

class GameControllerRooms : public GameController, public ::testing::WithParamInterface<CompanionCase> {};

// Rain only in the city with weather on; a grid everywhere but the city.
TEST_P(GameControllerRooms, CreatesItsCompanionsAtItsPosition) {
    const CompanionCase c = GetParam();
    beforeStart = [&] {
        SetGlobal("WeatherEffects", c.weather);
        SetGlobal("Grid", -7);
    };
    StartIn(c.room);
    for (const int32_t o : {obj::obj_Map, obj::obj_LightMap, obj::obj_ShadowMap, obj::obj_Mission}) {
        EXPECT_EQ(Count(o), 1) << "object " << o;
        CInstance* i = First(o);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->x, 960);
        EXPECT_EQ(i->y, 540);
    }
    EXPECT_EQ(Count(obj::obj_Rain), c.rain);
    if (c.grid) {
        EXPECT_NE(MotionGrid_Get(int32_t(Global("Grid").Real())), nullptr);
    } else {
        EXPECT_TRUE(Global("Grid") == -7) << "the city keeps what Grid held";
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameControllerRooms,
                         ::testing::Values(CompanionCase{rm::rm_Game, 1, 1, false}, CompanionCase{rm::rm_Game, 0, 0, false},
                                           CompanionCase{rm::rm_Mission3, 1, 0, true},
                                           CompanionCase{rm::rm_FightClub, 1, 0, true}));

// The grid of a mission room: 32-pixel cells over the room, blocked where the solid world is.
TEST_F(GameController, BlocksTheGridCellsUnderTheSolidWorld) {
    SolidWorld();
    // A wall (a child of obj_ParentBlock) over cells 3 to 5, and a block reaching past the grid's
    // right edge at 4992.
    Place(obj::obj_WallParent, 100, 100, rm::rm_Mission3);
    Place(obj::obj_ParentBlock, 4960, 640, rm::rm_Mission3);
    StartIn(rm::rm_Mission3);
    CGrid* grid = MotionGrid_Get(int32_t(Global("Grid").Real()));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->HorizontalCells(), 156);
    EXPECT_EQ(grid->VerticalCells(), 156);
    const struct {
        int32_t h, v, value;
    } cells[] = {{3, 3, -1}, {5, 5, -1}, {4, 3, -1}, {2, 3, 0}, {6, 4, 0}, {3, 6, 0}, {155, 20, -1}, {155, 22, 0}, {154, 20, 0}};
    for (const auto& c : cells) EXPECT_EQ(grid->GetCell(c.h, c.v), c.value) << c.h << ", " << c.v;
    EXPECT_EQ(errors.Take(), "");
}

// ---- room end ---------------------------------------------------------------------------

// Fifty room changes between the city and a mission room leave no system, grid or surface.
TEST_F(GameController, RoomEndFreesWhatItMade) {
    Place(obj::obj_Game, 960, 540, rm::rm_Mission3);
    Place(obj::obj_Game, 960, 540, rm::rm_Game);
    file.Header().roomOrder = std::vector<int32_t>{rm::rm_Menu, rm::rm_Game, rm::rm_Mission3};
    // The hint texts name the bound keys: the start bindings, as the game's start-up sets them.
    beforeStart = [] {
        const std::pair<const char*, double> keys[] = {{"KeyW", 87}, {"KeyA", 65}, {"KeyS", 83}, {"KeyD", 68},
                                                       {"KeyInteract", 32}, {"KeyEnter", 69}, {"KeyQ", 81},
                                                       {"KeyShift", 16}};
        for (const auto& [name, code] : keys) SetGlobal(name, code);
    };
    Start();
    const int32_t systems = LiveSystems(), grids = LiveGrids(), surfaces = LiveSurfaces(), types = LiveTypes();
    for (int n = 0; n < 50; ++n) {
        Run_SetPendingRoom(n % 2 ? rm::rm_Game : rm::rm_Mission3);
        Frames(1);
        ASSERT_NE(First(obj::obj_Game), nullptr);
        EXPECT_EQ(LiveSystems(), systems + 3);
        EXPECT_EQ(LiveTypes(), types + 27) << "one set of types, the room's own";
        EXPECT_EQ(LiveGrids(), grids + (n % 2 ? 0 : 1)) << "a grid in the mission room only";
    }
    Run_SetPendingRoom(rm::rm_Menu);
    Frames(1);
    EXPECT_EQ(LiveSystems(), systems);
    EXPECT_EQ(LiveTypes(), types);
    EXPECT_EQ(LiveGrids(), grids);
    EXPECT_EQ(LiveSurfaces(), surfaces);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

using gametest::GameTest;
using qvl::Value;
namespace v = game::v;
namespace obj = game::obj;
namespace rm = game::rm;

// ---- step and timers --------------------------------------------------------------------

class GameControllerStep : public GameController {
protected:
    // One key typed: down with its character before a frame, up after it.
    void Type(char c) {
        KeyDown(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        IO_OnChar(c);
        Frames(1);
        KeyUp(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    // The room's first frame takes no typing.
    void TypeWord(const char* word) {
        if (!m_warm) Frames(1);
        m_warm = true;
        for (const char* c = word; *c; ++c) Type(*c);
    }
    bool m_warm = false;
};

// The phase over one cycle of 1201 steps: 0 for 540, 2 for 60, 1 for 540, 2 for 61.
TEST_F(GameControllerStep, TurnsTheTrafficLightPhase) {
    StartIn(rm::rm_Game);
    const struct {
        int step, counter, phase;
    } table[] = {{1, 1, 0},       {539, 539, 0},   {540, 540, 2},  {599, 599, 2}, {600, 600, 1},
                 {1139, 1139, 1}, {1140, 1140, 2}, {1200, 1200, 2}, {1201, 0, 0}, {1202, 1, 0}};
    int done = 0;
    for (const auto& row : table) {
        Frames(row.step - done);
        done = row.step;
        EXPECT_TRUE(Get(v::Traffic) == row.counter) << "step " << row.step << ": " << Get(v::Traffic).Real();
        EXPECT_TRUE(Global("Traffic") == row.phase) << "step " << row.step << ": " << Global("Traffic").Real();
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameControllerStep, KeepsTheSharedCountersAndTimers) {
    Place(obj::obj_NPC, 10, 10, rm::rm_Game);
    Place(obj::obj_NPC, 20, 10, rm::rm_Game);
    Place(obj::obj_Car1, 20, 10, rm::rm_Game);
    // A car far from every camera removes itself.
    Place(obj::obj_Camera, 20, 10, rm::rm_Game);
    file.Objects()[obj::obj_Car1].parent = obj::obj_ParentCar;
    beforeStart = [] {
        SetGlobal("InCar", 0);
        SetGlobal("Car", -4);
    };
    StartIn(rm::rm_Game);
    Frames(4);
    EXPECT_TRUE(Get(v::black) == 1) << "the first frames are covered";
    EXPECT_TRUE(Get(v::hintsready) == 4);
    Frames(1);
    EXPECT_TRUE(Get(v::black) == 0) << "alarm 2 lifts the cover after five steps";
    EXPECT_TRUE(Get(v::hintsready) == 5);
    Frames(5);
    EXPECT_TRUE(Get(v::hintsready) == 5) << "from then on the hints run every step";
    EXPECT_TRUE(Global("NPCCount") == 2);
    EXPECT_TRUE(Global("CarCount") == 1);
    EXPECT_TRUE(Global("PlayerExists") == 0);
    EXPECT_TRUE(Global("CarExists") == 0) << "Car names no instance";
    EXPECT_TRUE(Get(v::SpeedBlur) == 0.1) << "on foot";
    // Alarm 0 resets the frame-rate statistics once, 500 steps in.
    Set(v::maxfps, 70);
    Set(v::minfps, 30);
    Frames(489);
    EXPECT_TRUE(Get(v::maxfps) == 70);
    Frames(1);
    EXPECT_TRUE(Get(v::maxfps) == 0);
    EXPECT_TRUE(Get(v::minfps) == 9999);
    EXPECT_EQ(errors.Take(), "");
}

// With frame skip on, draw events run on the odd steps only, and on every step while a
// cut-scene object exists.
TEST_F(GameControllerStep, SkipsEverySecondDrawWithFrameSkip) {
    beforeStart = [] { SetGlobal("FrameSkip", 1); };
    StartIn(rm::rm_Game);
    std::vector<bool> drawn;
    for (int n = 0; n < 4; ++n) {
        Frames(1);
        drawn.push_back(Run_GetDrawEnabled());
    }
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, true, false}));
    fntest::CallAs(controller, controller, "instance_create", 0, 0, obj::obj_CutScene);
    Frames(1);
    EXPECT_TRUE(Run_GetDrawEnabled());
    Frames(1);
    EXPECT_TRUE(Run_GetDrawEnabled());
    // Room end undoes a skipped state.
    fntest::CallAs(First(obj::obj_CutScene), controller, "instance_destroy");
    Frames(2);
    ASSERT_FALSE(Run_GetDrawEnabled());
    Run_SetPendingRoom(rm::rm_Menu);
    Frames(1);
    EXPECT_TRUE(Run_GetDrawEnabled());
}

// A word typed within one 40-step window of alarm 3 takes effect; one broken by a cleared
// window, or with more typed before it, does not.
struct WordCase {
    const char* before;
    int pause;  // steps without a key after `before`
    const char* word;
    bool works;
};

class GameControllerWords : public GameControllerStep, public ::testing::WithParamInterface<WordCase> {};

TEST_P(GameControllerWords, TrazubFillsTheWeapons) {
    beforeStart = [] {
        for (int32_t n = 1; n <= 8; ++n) SetGlobal("Weapon", 0, n);
    };
    StartIn(rm::rm_Game);
    const WordCase c = GetParam();
    TypeWord(c.before);
    Frames(c.pause);
    TypeWord(c.word);
    EXPECT_TRUE(Global("Weapon", 2) == (c.works ? 1 : 0)) << Get(v::cheat).Text();
    for (int32_t n = 3; n <= 8; ++n) EXPECT_TRUE(Global("Weapon", n) == (c.works ? 999 : 0)) << n;
    EXPECT_TRUE(Global("Weapon", 1) == 0);
}

INSTANTIATE_TEST_SUITE_P(Typing, GameControllerWords,
                         ::testing::Values(WordCase{"", 0, "trazub", true}, WordCase{"tra", 0, "zub", true},
                                           WordCase{"x", 0, "trazub", false},
                                           WordCase{"tra", 70, "zub", false}, WordCase{"", 0, "Trazub", false}));

TEST_F(GameControllerStep, WordsThatMakeObjectsMakeOneAndKilmarStoresAnInteger) {
    Place(obj::obj_Car1, 20, 10, rm::rm_Game);
    Place(obj::obj_Camera, 20, 10, rm::rm_Game);  // cars and the crocodile far from any camera go
    Place(obj::obj_NPC, 20, 10, rm::rm_Game);
    // A pedestrian of no events of its own: with no player about, its own Step would turn the
    // confronting the word asks for into fleeing before the test reads it.
    Passive(obj::obj_NPC);
    StartIn(rm::rm_Game);
    CInstance* car = First(obj::obj_Car1);
    ASSERT_NE(car, nullptr);
    SetGlobal("Car", car->id);
    TypeWord("mildovek");
    Frames(5);
    EXPECT_EQ(Count(obj::obj_Croco), 1) << "the word repeats every step; one crocodile";
    Frames(60);
    TypeWord("kilmar");
    const Value damage = Var(car, "MaxDamage");
    EXPECT_EQ(damage.Kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(damage.Raw()->v64, 999999999999);
    Frames(60);
    TypeWord("brup");
    EXPECT_DOUBLE_EQ(Var(First(obj::obj_NPC), "Walk").Real(), 2.1);
    Frames(60);
    TypeWord("pendarzel");
    Frames(3);
    EXPECT_EQ(Count(obj::obj_Wanted), 1);
    EXPECT_EQ(errors.Take(), "");
}

// Tab opens the city map in the city only, once, and not over a failure or pause screen.
struct MapCase {
    int32_t room;
    int32_t blocker;  // an object present at the time, -1 none
    double playerDead;
    int32_t maps;
};

class GameControllerMap : public GameControllerStep, public ::testing::WithParamInterface<MapCase> {};

TEST_P(GameControllerMap, TabOpensTheCityMap) {
    const MapCase c = GetParam();
    beforeStart = [&] {
        SetGlobal("Paused", 0);
        SetGlobal("PlayerDead", c.playerDead);
    };
    StartIn(c.room);
    if (c.blocker >= 0) fntest::CallAs(controller, controller, "instance_create", 0, 0, c.blocker);
    for (int n = 0; n < 2; ++n) {
        KeyDown(9);
        Frames(1);
        KeyUp(9);
        Frames(1);
    }
    EXPECT_EQ(Count(obj::obj_CityMap), c.maps);
}

INSTANTIATE_TEST_SUITE_P(Tab, GameControllerMap,
                         ::testing::Values(MapCase{rm::rm_Game, -1, 0, 1}, MapCase{rm::rm_Mission7, -1, 0, 0},
                                           MapCase{rm::rm_Game, -1, 1, 0},
                                           MapCase{rm::rm_Game, obj::obj_MissionFailed, 0, 0},
                                           MapCase{rm::rm_Game, obj::obj_Pause, 0, 0}));

// Escape opens the pause screen unless the intro runs or a screen of its own is up.
struct EscapeCase {
    double intro;
    int32_t blocker;
    int32_t pauses;
};

class GameControllerEscape : public GameControllerStep, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(GameControllerEscape, OpensThePauseScreen) {
    const EscapeCase c = GetParam();
    beforeStart = [&] { SetGlobal("Intro", c.intro); };
    StartIn(rm::rm_Game);
    if (c.blocker >= 0) fntest::CallAs(controller, controller, "instance_create", 0, 0, c.blocker);
    KeyDown(27);
    Frames(1);
    KeyUp(27);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_Pause), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(Escape, GameControllerEscape,
                         ::testing::Values(EscapeCase{0, -1, 1}, EscapeCase{1, -1, 0},
                                           EscapeCase{0, obj::obj_MissionComplete, 0},
                                           EscapeCase{0, obj::obj_CutScene, 0},
                                           EscapeCase{0, obj::obj_ShowPoster, 0}));

// Crows over the city from 200 steps on, just outside the view; none in other rooms.
TEST_F(GameControllerStep, SendsCrowsOverTheCityOnly) {
    StartIn(rm::rm_Game, 5);
    Frames(199);
    EXPECT_EQ(Count(obj::obj_Crow), 0);
    Frames(1);
    ASSERT_EQ(Count(obj::obj_Crow), 1);
    CInstance* crow = First(obj::obj_Crow);
    const double vx = Var(controller, "view_xview", 0).Real(), vy = Var(controller, "view_yview", 0).Real();
    // Where it was made: it flies on from there in its first step.
    const double x = Var(crow, "startx").Real(), y = Var(crow, "starty").Real();
    const bool aboveOrBelow = (y == vy - 800 || y == vy + 1800) && x >= vx && x < vx + 1920;
    const bool leftOrRight = (x == vx - 800 || x == vx + 2900) && y >= vy && y < vy + 1080;
    EXPECT_TRUE(aboveOrBelow || leftOrRight) << x << ", " << y;
    const double next = Var(controller, "alarm", 1).Real();
    EXPECT_GE(next, 2000);
    EXPECT_LE(next, 3000);
}

// ---- developer console ------------------------------------------------------------------

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

class GameConsole : public GameControllerStep {
protected:
    GameConsole() {
        Lines().clear();
        Shown().clear();
        DialogBoxes boxes;
        boxes.input = [](const char*, const char* prompt, const char*, std::string* text) {
            Shown().push_back(std::string("ask:") + prompt);
            if (Lines().empty()) return false;
            *text = Lines().front();
            Lines().erase(Lines().begin());
            return true;
        };
        boxes.message = [](const char*, const char* text) { Shown().push_back(text); };
        Dialog_SetBoxes(boxes);
        // Dialogs show only when the game may show them.
        Console_SetHeadless(false);
        Error_SetShowErrors(true);
    }
    ~GameConsole() override {
        Dialog_SetBoxes({});
        Console_SetHeadless(true);
    }

    // Releases the console key with the line ready in the dialog.
    void Enter(const std::string& line) {
        Lines().push_back(line);
        KeyDown(192);
        Frames(1);
        KeyUp(192);
        Frames(1);
    }
};

TEST_F(GameConsole, OpensOnlyInDebugMode) {
    beforeStart = [] { SetGlobal("Debug", 0); };
    StartIn(rm::rm_Game);
    Enter("time 0.5");
    EXPECT_TRUE(Shown().empty());
    SetGlobal("Debug", 1);
    Enter("time 0.5");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ask:Console"}));
    EXPECT_TRUE(Global("Time") == 0.5);
}

// Each line, what it must do; a word the console does not know changes nothing.
TEST_F(GameConsole, RunsItsCommands) {
    Place(obj::obj_CityMap, 0, 0, rm::rm_Game);
    Place(obj::obj_Enemy1, 0, 0, rm::rm_Game);
    Place(obj::obj_Enemy1, 0, 0, rm::rm_Game);
    // The fence and the panel only hold what the console writes: their own drawing and depth
    // would need a camera and a device.
    Passive(obj::obj_Fence1);
    Passive(obj::obj_Billboard2);
    Place(obj::obj_Fence1, 0, 0, rm::rm_Game);
    Place(obj::obj_Billboard2, 0, 0, rm::rm_Game);
    Place(obj::obj_WallParent, 0, 0, rm::rm_Game);
    beforeStart = [] {
        SetGlobal("Debug", 1);
        SetGlobal("Time", 0.25);
        SetGlobal("MaxCarCount", 12);
    };
    StartIn(rm::rm_Game);
    auto onAll = [](int32_t object, const char* name) {
        std::vector<double> values;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (i->object_index == object) values.push_back(Var(i, name).Real());
        return values;
    };
    const struct {
        const char* line;
        int32_t object;
        const char* variable;
        double value;
    } table[] = {
        {"time 0.5", -1, "Time", 0.5},          {"time abc", -1, "Time", 0},
        {"ai 3", obj::obj_Enemy1, "AIpathspeed", 3}, {"spai 4.5", obj::obj_Enemy1, "AIpathspeed", 4.5},
        {"xx 100 200", obj::obj_CityMap, "xx", 100}, {"yy 7", obj::obj_CityMap, "yy", 7},
        {"ofs 8", obj::obj_CityMap, "OFS", 8},   {"ofs2 9", obj::obj_CityMap, "OFS2", 9},
        {"height 11", obj::obj_Billboard2, "Height4", 11}, {"height2 12", obj::obj_Billboard2, "Height5", 12},
        {"val 13", obj::obj_Fence1, "val", 13},  {"depth 14", obj::obj_Fence1, "Depth", 14},
    };
    for (const auto& row : table) {
        Enter(row.line);
        if (row.object < 0) {
            EXPECT_TRUE(Global(row.variable) == row.value) << row.line;
        } else {
            for (double value : onAll(row.object, row.variable)) EXPECT_DOUBLE_EQ(value, row.value) << row.line;
        }
    }
    Shown().clear();
    Enter("check ");
    Enter("walls ");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ask:Console", "12", "ask:Console", "1"}));
    // Lines that do nothing: no space, an empty word, an unknown word.
    Shown().clear();
    for (const char* line : {"check", " ai 99", "rm -rf 5", "TIME 0.9", ""}) Enter(line);
    EXPECT_EQ(Shown().size(), 5u) << "only the five prompts";
    EXPECT_TRUE(Global("Time") == 0);
    for (double value : onAll(obj::obj_Enemy1, "AIpathspeed")) EXPECT_DOUBLE_EQ(value, 4.5);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameConsole, TpMovesPlayerCameraAndController) {
    Place(obj::obj_Player, 100, 100, rm::rm_Game);
    Place(obj::obj_Camera, 50, 50, rm::rm_Game);
    beforeStart = [] { SetGlobal("Debug", 1); };
    StartIn(rm::rm_Game);
    Enter("tp now");
    for (int32_t o : {obj::obj_Player, obj::obj_Camera, obj::obj_Game}) {
        EXPECT_EQ(First(o)->x, 8500) << o;
        EXPECT_EQ(First(o)->y, 40000) << o;
    }
}

}  // namespace

namespace {

using qvl::Value;
namespace v = game::v;
namespace obj = game::obj;
namespace rm = game::rm;

// ---- post-draw on a device --------------------------------------------------------------

// The city drawn red into a 320 x 180 window, read back at the centre.
class GameControllerDrawn : public GameController {
protected:
    void StartDrawn(double postFx, double health, double glitch = 0) {
        UseDevice(320, 180);
        file.Rooms()[rm::rm_Game].colour = 255;
        beforeStart = [=] {
            SetGlobal("PostFX", postFx);
            SetGlobal("Time", 0.4);
            SetGlobal("MaxHealth", 100);
            SetGlobal("Health", health);
        };
        StartIn(rm::rm_Game);
        Set(v::glitch_on, glitch);
    }
    static void ExpectColour(uint32_t argb, int r, int g, int b, const char* what) {
        EXPECT_NEAR(int((argb >> 16) & 0xFF), r, 3) << what << std::hex << " 0x" << argb;
        EXPECT_NEAR(int((argb >> 8) & 0xFF), g, 3) << what << std::hex << " 0x" << argb;
        EXPECT_NEAR(int(argb & 0xFF), b, 3) << what << std::hex << " 0x" << argb;
    }
};

// PostFX 0: the room as it is. PostFX 1: through sha_BW, whose 5 % tint at Time 0.4 is
// (0.6, 0.24, 0.4) and whose desaturation follows the health lost: the red image, at full health,
// becomes (0.98, 0.012, 0.02); with no health left, its grey 0.299.
struct DrawnCase {
    double postFx, health;
    int r, g, b;
    const char* what;
};

class GameControllerPostFx : public GameControllerDrawn, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(GameControllerPostFx, DrawsTheFrameThroughTheShader) {
    const DrawnCase row = GetParam();
    StartDrawn(row.postFx, row.health);
    Frames(1);
    ExpectColour(Pixel(160, 90), 0, 0, 0, "the black cover of the first frames");
    Frames(5);
    ExpectColour(Pixel(160, 90), row.r, row.g, row.b, row.what);
    EXPECT_TRUE(Get(v::ww) == 320);
    EXPECT_TRUE(Get(v::hh) == 180);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Health, GameControllerPostFx,
                         ::testing::Values(DrawnCase{0, 100, 255, 0, 0, "plain"}, DrawnCase{1, 100, 250, 3, 5, "tinted"},
                                           DrawnCase{1, 0, 76, 76, 76, "grey"},
                                           DrawnCase{1, 50, 163, 40, 41, "half grey"}));

// The first frame with the glitch on only makes the glitch surface, which shows instead of the
// room; from the next frame the room shows again through both shaders.
TEST_F(GameControllerDrawn, TheGlitchPassDrawsThroughItsSurface) {
    StartDrawn(1, 100);
    Frames(6);
    ExpectColour(Pixel(160, 90), 250, 3, 5, "before");
    Set(v::glitch_on, 1);
    Frames(1);
    const int32_t surface = int32_t(Get(v::shizo_surf).Real());
    const int32_t application = int32_t(Var(controller, "application_surface").Real());
    EXPECT_NE(surface, application);
    EXPECT_TRUE(Surface_Exists(surface));
    EXPECT_LT(int((Pixel(160, 90) >> 16) & 0xFF), 40) << "no room image in the frame that makes the surface";
    Frames(1);
    EXPECT_GT(int((Pixel(160, 90) >> 16) & 0xFF), 200) << "the room again, through the glitch";
    // Room end frees it.
    Run_SetPendingRoom(rm::rm_Menu);
    Frames(1);
    EXPECT_FALSE(Surface_Exists(surface));
    EXPECT_TRUE(Surface_Exists(application)) << "the application surface outlives the room";
    EXPECT_EQ(errors.Take(), "");
}

// Fifty room changes between a mission room and the city, each room making its glitch surface:
// what every room made goes at its end, so the counts come back to those of the first room.
TEST_F(GameControllerDrawn, FiftyRoomChangesLeaveNothingBehind) {
    Place(obj::obj_Game, 960, 540, rm::rm_Mission3);
    StartDrawn(1, 100);
    Frames(1);
    const int32_t systems = LiveSystems(), grids = LiveGrids(), surfaces = LiveSurfaces(), types = LiveTypes();
    for (int n = 0; n < 50; ++n) {
        Run_SetPendingRoom(n % 2 ? rm::rm_Game : rm::rm_Mission3);
        Frames(1);
        controller = First(obj::obj_Game);
        ASSERT_NE(controller, nullptr);
        Set(v::glitch_on, 1);
        Frames(1);
        EXPECT_TRUE(Surface_Exists(int32_t(Get(v::shizo_surf).Real()))) << n;
        EXPECT_EQ(LiveSurfaces(), surfaces + 1) << n;
        EXPECT_EQ(LiveSystems(), systems) << n;
        EXPECT_EQ(LiveTypes(), types) << n;
        EXPECT_EQ(LiveGrids(), grids + (n % 2 ? 0 : 1)) << n;
    }
    Run_SetPendingRoom(rm::rm_Game);
    Frames(1);
    EXPECT_EQ(LiveSurfaces(), surfaces);
    EXPECT_EQ(LiveSystems(), systems);
    EXPECT_EQ(LiveTypes(), types);
    EXPECT_EQ(LiveGrids(), grids);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

namespace v = game::v;
namespace rm = game::rm;

// ---- HUD and debug overlay --------------------------------------------------------------

// The city drawn red without post-processing; every sprite and glyph is solid white.
class GameControllerHud : public GameController {
protected:
    void StartHud(int32_t width, int32_t height, double debug) {
        UseDevice(width, height);
        file.Rooms()[rm::rm_Game].colour = 255;
        beforeStart = [=] {
            SetGlobal("PostFX", 0);
            SetGlobal("Intro", 0);
            SetGlobal("SelWeapon", 1);
            SetGlobal("Debug", debug);
        };
        StartIn(rm::rm_Game);
        Frames(6);
    }
    bool White(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
    bool Red(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0xFF0000; }
};

struct WindowCase {
    int32_t width, height;
};

class GameControllerHudWindows : public GameControllerHud, public ::testing::WithParamInterface<WindowCase> {
protected:
    void DrawsScaledTo(const WindowCase& c);
};

// The weapon picture, 200 x 120 at (30, 822) of the 1920 x 1080 layout, lands scaled; the debug
// text stays at (25, 25) with its ten lines unscaled.
void GameControllerHudWindows::DrawsScaledTo(const WindowCase& c) {
    StartHud(c.width, c.height, 1);
    const double sx = c.width / 1920.0, sy = c.height / 1080.0;
    EXPECT_DOUBLE_EQ(Get(v::GUIScale).Real(), sx);
    EXPECT_DOUBLE_EQ(Get(v::GUIScaleY).Real(), sy);
    auto at = [](double design, double scale) { return int32_t(design * scale); };
    EXPECT_TRUE(White(at(130, sx), at(882, sy))) << "inside the weapon picture";
    EXPECT_TRUE(White(at(226, sx), at(938, sy))) << "its lower right corner";
    EXPECT_TRUE(Red(at(20, sx), at(882, sy))) << "left of it";
    EXPECT_TRUE(Red(at(240, sx), at(882, sy))) << "right of it";
    EXPECT_TRUE(Red(at(130, sx), at(950, sy))) << "below it";
    // The debug text's lines, at the debug font's line height: ink in the middle of the first and
    // the tenth, the room's red below the last.
    fntest::Call("draw_set_font", 2);
    const int32_t pitch = int32_t(fntest::Call("string_height", "M").real());
    auto inked = [&](int32_t y) {
        for (int32_t x = 25; x < 45; ++x)
            if (White(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(inked(25 + pitch / 2)) << "the debug text's first line";
    EXPECT_TRUE(inked(25 + 9 * pitch + pitch / 2)) << "its tenth line";
    // Below the last line, where the weapon picture does not reach up to it.
    const int32_t below = 25 + 10 * pitch + 4;
    if (below < at(822, sy)) EXPECT_TRUE(Red(27, below)) << "nothing below";
    EXPECT_EQ(errors.Take(), "");
}

// The off-screen display is 1024 x 768, which bounds the windows made on it.
TEST_P(GameControllerHudWindows, DrawsInGuiCoordinatesScaledToTheWindow) { DrawsScaledTo(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Sizes, GameControllerHudWindows,
                         ::testing::Values(WindowCase{960, 540}, WindowCase{640, 360}, WindowCase{1024, 768}));

// Larger windows need a larger display: each case runs again in a real window on a 1920 x 1200
// Xvfb screen.
class GameControllerHudLargeWindows : public GameControllerHudWindows {};

TEST_P(GameControllerHudLargeWindows, DrawsInGuiCoordinatesScaledToTheWindow) {
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1920x1200x24");
    Console_SetHeadless(false);
    DrawsScaledTo(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameControllerHudLargeWindows,
                         ::testing::Values(WindowCase{1920, 1080}, WindowCase{1280, 720}));

// Debug 1 and 2: ten lines; 3: the three frame-rate lines; 4 and 0: no text.
TEST_F(GameControllerHud, DebugModesPickTheirText) {
    const struct {
        double debug;
        int lines;
    } table[] = {{2, 10}, {3, 3}, {4, 0}, {0, 0}};
    StartHud(640, 360, 0);
    // Lines follow one another at the debug font's line height; each begins with a letter or
    // digit, which crosses the middle of its line somewhere in its first 20 pixels.
    fntest::Call("draw_set_font", 2);
    const int32_t pitch = int32_t(fntest::Call("string_height", "M").real());
    auto inked = [&](int32_t line) {
        for (int32_t x = 25; x < 45; ++x)
            if (White(x, 25 + pitch * line + pitch / 2)) return true;
        return false;
    };
    for (const auto& row : table) {
        SetGlobal("Debug", row.debug);
        Frames(1);
        for (int line = 0; line < 10; ++line) {
            EXPECT_EQ(inked(line), line < row.lines) << "Debug " << row.debug << ", line " << line;
        }
    }
    EXPECT_TRUE(Get(v::maxfps) >= Get(v::minfps)) << "collected in mode 3";
    EXPECT_EQ(errors.Take(), "");
}

// The hint banner rises by 0.1 a frame to 20, falls back to 0, then stays finished.
TEST_F(GameControllerHud, FadesTheHintInAndOut) {
    StartHud(640, 360, 0);
    // The box starts as the prompter starts it for a new hint.
    Set(v::Appear, 1);
    Set(v::hintfade, 0);
    Set(v::hintfadedr, 0);
    Frames(10);
    EXPECT_NEAR(Get(v::hintfade).Real(), 1.0, 1e-9);
    Frames(191);
    EXPECT_TRUE(Get(v::hintfadedr) == 1);
    // The prompter ends the box after 350 steps, half-way out; the fade stops there.
    Frames(148);
    EXPECT_TRUE(Get(v::Appear) == 350);
    Frames(1);
    EXPECT_TRUE(Get(v::Appear) == 0);
    const double left = Get(v::hintfade).Real();
    EXPECT_NEAR(left, 5.0, 1e-6);
    Frames(50);
    EXPECT_TRUE(Get(v::hintfadedr) == 1);
    EXPECT_NEAR(Get(v::hintfade).Real(), left, 1e-9);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace

namespace {

namespace v = game::v;
namespace obj = game::obj;
namespace rm = game::rm;

// ---- post-draw values -------------------------------------------------------------------

// The colour curve's mix: 0.6 + Time up to 0.4; past it 1.4 - Time in the city, 0.5 elsewhere.
TEST_F(GameController, MixesTheColourCurveByTheClock) {
    const struct {
        double time, curve;
    } table[] = {{0, 0.6}, {0.4, 1.0}, {0.5, 0.9}, {0.9, 0.5}};
    StartIn(rm::rm_Game);
    for (const auto& row : table) {
        SetGlobal("Time", row.time);
        Frames(1);
        EXPECT_NEAR(Get(v::curvealpha).Real(), row.curve, 1e-9) << "time " << row.time;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameController, MixesTheColourCurveOutsideTheCity) {
    beforeStart = [] { SetGlobal("Time", 0.5); };
    StartIn(rm::rm_Mission7);
    Frames(1);
    EXPECT_NEAR(Get(v::curvealpha).Real(), 0.5, 1e-9);
    SetGlobal("Time", 0.3);
    Frames(1);
    EXPECT_NEAR(Get(v::curvealpha).Real(), 0.9, 1e-9);
}

}  // namespace

namespace {

namespace rm = game::rm;

// ---- storefront screenshots -------------------------------------------------------------

// A screenshot the storefront asks for: the screen saved in the save area as "Skarrow_" and a
// random number with two decimals, and handed to the storefront with the window's size.
TEST_F(GameControllerDrawn, SavesTheScreenshotTheStorefrontAsksFor) {
    Win32_SetProgramPathForTest(folders.game + "/skarrow");
    const std::string library = folders.game + "/libsteam_api.so";
    ASSERT_EQ(symlink(SKARROW_FAKE_STEAM, library.c_str()), 0);
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto control = reinterpret_cast<FakeSteam_Control_fn>(dlsym(handle, "FakeSteam_Control"));
    ASSERT_NE(control, nullptr);
    FakeSteam* fake = control();
    *fake = FakeSteam{};
    Header_SetStorefrontAppId(480);
    Steam_Init();
    ASSERT_TRUE(Steam_IsInitialised());
    StartDrawn(1, 100);
    Frames(6);
    EXPECT_TRUE(fake->screenshots.empty()) << "nothing asked yet";
    fake->Post(ScreenshotRequested_t{}, false);
    Steam_RunFrame();
    Frames(1);
    ASSERT_EQ(fake->screenshots.size(), 1u);
    std::smatch m;
    const std::string sent = fake->screenshots[0];
    ASSERT_TRUE(std::regex_match(sent, m, std::regex("(.*/)(Skarrow_[0-9]+(\\.[0-9][0-9])?\\.png) 320 180")))
        << sent;
    EXPECT_EQ(m[1].str(), folders.save);
    EXPECT_TRUE(testsupport::ReadFile(folders.save + m[2].str()).substr(1, 3) == "PNG") << m[2].str();
    Frames(2);
    EXPECT_EQ(fake->screenshots.size(), 1u) << "one request, one screenshot";
    EXPECT_EQ(errors.Take(), "");
    Steam_Reset();
    dlclose(handle);
    Win32_SetProgramPathForTest("");
    Header_SetStorefrontAppId(0);
}

}  // namespace
