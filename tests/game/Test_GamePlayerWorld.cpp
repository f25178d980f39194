// obj_Player with the world around it: idle remarks, vaulting over low furniture, its drawing read
// back from the screen, and the corpse with the death signal.
#include <cmath>
#include <functional>

#include "tests/game/GamePlayerSupport.h"

namespace {

using namespace gameplayer;

constexpr int32_t kStool = 443;  // the fight-club controller, made a low block by the tests

// Idle remarks: a check every 700 to 1400 steps, the first 300 steps after creation.
class GamePlayerIdle : public GamePlayer {
protected:
    bool Speaks() { return Var(player, "saying") == 1; }
};

TEST_F(GamePlayerIdle, StandingStillInTheCitySpeaksAtTheCheck) {
    StartPlayer();
    Frames(299);
    EXPECT_FALSE(Speaks());
    Frames(1);
    ASSERT_TRUE(Speaks());
    CInstance* bubble = Instance_FindById(int32_t(Num(player, "say_i")));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->object_index, obj::obj_Say);
    const std::string line = Var(bubble, "say_message").Text();
    EXPECT_TRUE(line == "I wish I had a swimming pool with an inflatable duck." ||
                line == "Maybe I should grow a beard..." || line == "What if we live inside a simulation?" ||
                line == "I'm getting hungry.")
        << line;
    EXPECT_NEAR(Num(bubble, "say"), 150, 1) << "150, less what its drawing has counted down";
    EXPECT_DOUBLE_EQ(Num(bubble, "say_y"), -100);
    EXPECT_DOUBLE_EQ(Num(bubble, "parent"), Num(player, "id"));
    const double next = Var(player, "alarm", 1).Real();
    EXPECT_GE(next, 699);
    EXPECT_LE(next, 1400);
}

TEST_F(GamePlayerIdle, AMovedPlayerOrAMissionRoomSaysNothing) {
    StartPlayer();
    Frames(150);
    SetVar(player, "phy_position_x", 1001);
    Frames(150);
    EXPECT_FALSE(Speaks()) << "moved since creation";
    EXPECT_FLOAT_EQ(float(Num(player, "prevx")), 1001.0f);
}

TEST_F(GamePlayerIdle, NoRemarkOutsideTheCityButTheChecksGoOn) {
    StartPlayer(1000, 1000, rm::rm_Mission3);
    Frames(300);
    EXPECT_FALSE(Speaks());
    EXPECT_GE(Var(player, "alarm", 1).Real(), 699) << "re-armed";
    EXPECT_EQ(errors.Take(), "");
}

// Vaulting: a stool of the low-block family, a static circle 40 px across, 150 px right.
class GamePlayerVault : public GamePlayer {
protected:
    void Begin() {
        StandIn(kStool);
        Writer::Object& stool = file.Objects()[kStool];
        stool.sprite = 444;
        stool.parent = obj::obj_ParentBlockJump;
        stool.usesPhysics = 1;
        stool.density = 0;
        stool.group = 1;
        stool.shape = 0;
        stool.shapePoints = {{0, 0}, {40, 40}};
        Place(kStool, 1150, 1000, rm::rm_Game);
        StartPlayer();
        stoolInstance = First(kStool);
        ASSERT_NE(stoolInstance, nullptr);
        MouseAt(1500, 1000);
        Frames(1);
        KeyDown(68);  // right, in the default control style
    }
    CInstance* stoolInstance = nullptr;
};

TEST_F(GamePlayerVault, WithoutTheInteractKeyTheStoolBlocks) {
    Begin();
    Frames(90);
    EXPECT_LT(Num(player, "x"), 1150 - 40 - 35 + 1);
    EXPECT_TRUE(Var(player, "Jump") == 1);
    EXPECT_TRUE(Var(stoolInstance, "phy_active") == 1);
}

TEST_F(GamePlayerVault, TheInteractKeyVaultsAndTheStoolComesBackOnceClear) {
    Begin();
    KeyDown(32);
    int steps = 0;
    while (Var(player, "Jump") == 1 && steps < 90) Frames(1), ++steps;
    ASSERT_TRUE(Var(player, "Jump") == 1.1);
    EXPECT_TRUE(Var(stoolInstance, "phy_active") == 0);
    EXPECT_DOUBLE_EQ(Num(player, "jumpid"), Num(stoolInstance, "id"));
    EXPECT_DOUBLE_EQ(Var(player, "alarm", 0).Real(), 34);
    Frames(34);
    EXPECT_GT(Num(player, "x"), 1150 + 40 + 35) << "through and past it";
    EXPECT_TRUE(Var(player, "Jump") == 1);
    EXPECT_TRUE(Var(stoolInstance, "phy_active") == 1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GamePlayerVault, StoppingOnTheStoolKeepsTheVaultGoing) {
    Begin();
    KeyDown(32);
    int steps = 0;
    while (Var(player, "Jump") == 1 && steps < 90) Frames(1), ++steps;
    KeyUp(68);
    KeyUp(32);
    SetVar(player, "phy_position_x", 1150);
    SetVar(player, "phy_speed_x", 0);
    Frames(34);
    EXPECT_TRUE(Var(player, "Jump") == 1.1);
    EXPECT_DOUBLE_EQ(Var(player, "alarm", 0).Real(), 35) << "looks again 35 steps later";
    EXPECT_TRUE(Var(stoolInstance, "phy_active") == 0);
}

// The corpse: falls at half speed, lies still, and 25 steps later raises PlayerDead.
TEST_F(GamePlayer, CorpseSignalsTheDeathAfterItsFallAndTwentyFiveSteps) {
    StartPlayer();
    Frames(1);
    SetGlobal("Health", -1);
    Frames(1);
    CInstance* corpse = First(obj::obj_PlayerDead);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(All(obj::obj_BloodFloor).size(), 1u);
    EXPECT_TRUE(Var(corpse, "Depth") == 200);
    int steps = 0;
    while (Var(corpse, "Dead") == 0 && steps < 20) {
        EXPECT_TRUE(Global("PlayerDead") == 0);
        Frames(1);
        ++steps;
    }
    ASSERT_TRUE(Var(corpse, "Dead") == 1);
    EXPECT_DOUBLE_EQ(Num(corpse, "image_index"), 3);
    EXPECT_DOUBLE_EQ(Num(corpse, "depth"), 5200);
    Frames(24);
    EXPECT_TRUE(Global("PlayerDead") == 0);
    Frames(1);
    EXPECT_TRUE(Global("PlayerDead") == 1);
    fntest::CallAs(corpse, corpse, "instance_destroy");
    EXPECT_TRUE(Global("PlayerDead") == 0) << "the screen that removes it lowers the flag";
    EXPECT_EQ(All(obj::obj_BloodFloor).size(), 1u);
}

TEST_F(GamePlayer, ACorpseRemovedEarlyNeverSignals) {
    StartPlayer();
    Frames(1);
    SetGlobal("Health", -1);
    Frames(3);
    CInstance* corpse = First(obj::obj_PlayerDead);
    ASSERT_NE(corpse, nullptr);
    fntest::CallAs(corpse, corpse, "instance_destroy");
    Frames(60);
    EXPECT_TRUE(Global("PlayerDead") == 0);
}

// Drawing, read back: each sprite of the player paints one colour by its index and frame, the
// legs in the lower half of their square and the upper body in the upper half, on a red room.
class GamePlayerDraw : public GamePlayer {
protected:
    static constexpr int32_t kW = 400, kH = 300, kX = 200, kY = 150;

    static std::vector<uint8_t> Art(const game::SpriteRecord& s, int frame) {
        if (s.kind == game::ArtKind::Vehicle || s.index >= 1000) return {};  // never drawn here
        std::vector<uint8_t> px(size_t(s.width) * size_t(s.height) * 4, 0);
        const bool legs = s.index == 934 || s.index == 935;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (legs != (y >= s.yOrigin)) continue;
                uint8_t* p = &px[(size_t(y) * size_t(s.width) + size_t(x)) * 4];
                p[0] = uint8_t((s.index - 900) * 4);
                p[1] = uint8_t(frame * 10);
                p[2] = 0;
                p[3] = 255;
            }
        return px;
    }
    // The player alone in a small red room without views, facing right.
    void Begin(std::function<void()> hook = nullptr) {
        UseDevice(kW, kH);
        art = Art;
        // The city, its view cut down to the window, the camera on the player.
        Writer::Room& room = file.Rooms()[rm::rm_Game];
        room.colour = 0x0000FF;
        Writer::RoomView& view = room.views[0];
        view.viewWidth = view.portWidth = kW;
        view.viewHeight = view.portHeight = kH;
        view.borderX = kW;
        view.borderY = kH;
        // The controller presents the frame; its own drawing stays clear of the player.
        Place(obj::obj_Game, 1000, 1000, rm::rm_Game);
        // A still camera and no darkness or shadow maps: the pixels read are the player's own.
        Passive(obj::obj_Camera);
        Passive(obj::obj_LightMap);
        Passive(obj::obj_ShadowMap);
        Place(obj::obj_Camera, 1000, 1000, rm::rm_Game);
        Place(obj::obj_Player, 1000, 1000, rm::rm_Game);
        beforeStart = [hook] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            SetGlobal("Intro", 0);
            SetGlobal("PostFX", 0);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        Start();
        player = First(obj::obj_Player);
        ASSERT_NE(player, nullptr);
        MouseAt(1000 + 150, 1000);  // pointer room pixels: facing right
        Frames(5);  // past the controller's black cover of the first frames
    }
    // Sprite index (from 900) and frame of the pixel, or -1 for the room's red.
    std::pair<int, int> At(int32_t x, int32_t y) {
        const uint32_t p = Pixel(x, y);
        const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF);
        if (r == 255 && g == 0) return {-1, -1};
        return {r / 4, g / 10};
    }
};

struct DrawCase {
    const char* name;
    int weapon;
    double punch, punchAnim, throwing, jump;
    std::pair<int, int> legs, body;
};

class GamePlayerDrawState : public GamePlayerDraw, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(GamePlayerDrawState, LayersFollowTheState) {
    const DrawCase& c = GetParam();
    Begin([&c] {
        SetGlobal("SelWeapon", c.weapon);
        SetGlobal("ShadowQuality", -1);
    });
    SetVar(player, "Punch", c.punch);
    SetVar(player, "PunchAnim", c.punchAnim);
    SetVar(player, "Throw", c.throwing);
    SetVar(player, "Jump", c.jump);
    Frames(1);
    EXPECT_NEAR(Num(player, "dir"), 0, 1e-9);
    // The step before the drawing moves PunchAnim on and, standing still, keeps Anim at 0.
    EXPECT_EQ(At(kX, kY + 30), c.legs);
    EXPECT_EQ(At(kX, kY - 30), c.body);
}

INSTANTIATE_TEST_SUITE_P(
    States, GamePlayerDrawState,
    ::testing::Values(DrawCase{"Walking", 1, 0, 0, 0, 1, {34, 0}, {36, 0}},
                      DrawCase{"Punching", 1, 1, 5, 0, 1, {34, 0}, {32, 6}},
                      DrawCase{"Bat", 2, 1, 5, 0, 1, {34, 0}, {37, 6}},
                      DrawCase{"Pistol", 3, 0, 0, 0, 1, {34, 0}, {31, 2}},
                      DrawCase{"GrenadeLauncher", 8, 0, 0, 0, 1, {34, 0}, {31, 7}},
                      DrawCase{"CarryingAChair", 3, 0, 0, 1, 1, {34, 0}, {38, 0}},
                      DrawCase{"Vaulting", 1, 0, 0, 0, 1.1, {35, 0}, {36, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Vaulting draws everything 10 % larger: the right edge moves from 49 to 54 px.
TEST_F(GamePlayerDraw, VaultingScalesTheLayers) {
    Begin([] { SetGlobal("ShadowQuality", -1); });
    Frames(1);
    EXPECT_EQ(At(kX + 52, kY - 10).first, -1);
    SetVar(player, "Jump", 1.1);
    Frames(1);
    EXPECT_EQ(At(kX + 52, kY - 10).first, 36);
}

// Shadows: black copies up and to the left, two passes at quality 3, one at 0 to 2, none below.
TEST_F(GamePlayerDraw, ShadowPassesByQuality) {
    // The red left at (-54, -52) from the origin, reached by the 6 px shadow of the upper body
    // only, and at (-51, -49), reached by both shadows of the upper body but not by the body.
    struct Case {
        double quality, far, near;
    } const cases[] = {{3, 0.8, 0.8 * 0.74}, {0, 1.0, 0.6}, {-1, 1.0, 1.0}};
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        SetGlobal("ShadowQuality", c.quality);
        Frames(1);
        EXPECT_NEAR(((Pixel(kX - 54, kY - 52) >> 16) & 0xFF) / 255.0, c.far, 0.02);
        EXPECT_NEAR(((Pixel(kX - 51, kY - 49) >> 16) & 0xFF) / 255.0, c.near, 0.02);
    }
}

}  // namespace
