// obj_Mouse drawn on a device: the cursor's scale by window size, its modes (the engine's cursor,
// drawn at the pointer, drawn at the pointer plus an offset) and hiding, read back from the
// screen over a red city.
#include <gtest/gtest.h>

#include "Files/IO/IO_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

class GameMouseDrawn : public gametest::GameTest {
protected:
    static void SetGlobal(const char* name, const Value& value) {
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId(name), kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    }
    // The city in red with the controller presenting the frame; the pointer at (px, py).
    void Begin(int32_t width, int32_t height, double cursor, double cursorX = 0, double cursorY = 0) {
        UseDevice(width, height);
        file.Rooms()[rm::rm_Game].colour = 255;
        Place(obj::obj_Game, 960, 540, rm::rm_Game);
        Place(obj::obj_Camera, 960, 540, rm::rm_Game);
        Place(obj::obj_Mouse, 0, 0, rm::rm_Game);
        beforeStart = [=] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            SetGlobal("PostFX", 0);
            SetGlobal("Intro", 0);
            SetGlobal("Cursor", cursor);
            SetGlobal("CursorX", cursorX);
            SetGlobal("CursorY", cursorY);
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        Start();
        mouse = First(obj::obj_Mouse);
        ASSERT_NE(mouse, nullptr);
        IO_OnMouseMove(kPx, kPy);
        Frames(6);  // past the controller's black cover of the first frames
    }
    bool White(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
    bool Red(int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0xFF0000; }

    static constexpr int32_t kPx = 700, kPy = 300;
    CInstance* mouse = nullptr;
};

struct ScaleCase {
    int32_t width, height;
    double scale, scaleY;
};

class GameMouseScale : public GameMouseDrawn, public ::testing::WithParamInterface<ScaleCase> {};

// The scale is the window over 1920 x 1080, kept within 0.2 to 5 on each axis.
TEST_P(GameMouseScale, FollowsTheWindowWithinItsLimits) {
    const ScaleCase& c = GetParam();
    Begin(c.width, c.height, 2);
    EXPECT_DOUBLE_EQ(Var(mouse, "gx").Real(), c.width);
    EXPECT_DOUBLE_EQ(Var(mouse, "GUIScale").Real(), c.scale);
    EXPECT_DOUBLE_EQ(Var(mouse, "GUIScaleY").Real(), c.scaleY);
}

INSTANTIATE_TEST_SUITE_P(Windows, GameMouseScale,
                         ::testing::Values(ScaleCase{960, 540, 0.5, 0.5}, ScaleCase{200, 100, 0.2, 0.2},
                                           ScaleCase{1024, 768, 1024 / 1920.0, 768 / 1080.0}));

// Mode 2: the crosshair (62 x 62, origin (30, 30)) at half size on the pointer.
TEST_F(GameMouseDrawn, ModeTwoDrawsTheCrosshairAtThePointer) {
    Begin(960, 540, 2);
    EXPECT_TRUE(White(kPx, kPy));
    EXPECT_TRUE(White(kPx - 14, kPy - 14));
    EXPECT_TRUE(White(kPx + 15, kPy + 15));
    EXPECT_TRUE(Red(kPx + 18, kPy));
    EXPECT_TRUE(Red(kPx - 17, kPy));
}

// Mode 3: the same, moved by the offset in window pixels.
TEST_F(GameMouseDrawn, ModeThreeAddsTheOffset) {
    Begin(960, 540, 3, 100, -50);
    EXPECT_TRUE(Red(kPx, kPy));
    EXPECT_TRUE(White(kPx + 100, kPy - 50));
}

// Mode 1 hands the sprite to the engine's cursor and draws nothing itself; hiding draws nothing.
TEST_F(GameMouseDrawn, ModeOneSetsTheEngineCursorAndHidingDrawsNothing) {
    Begin(960, 540, 1);
    EXPECT_TRUE(Red(kPx, kPy));
    EXPECT_DOUBLE_EQ(Var(mouse, "cursor_sprite").Real(), 768) << "the crosshair";
}

TEST_F(GameMouseDrawn, HiddenDuringTheIntro) {
    Begin(960, 540, 2);
    ASSERT_TRUE(White(kPx, kPy));
    const Value one(1);
    Variable_SetByIndex(mouse, kVariableIdGameBase + game::v::hide.slot, kArrayNoIndex,
                        const_cast<ScriptValue*>(one.Raw()));
    Frames(1);
    EXPECT_TRUE(Red(kPx, kPy));
}

}  // namespace
