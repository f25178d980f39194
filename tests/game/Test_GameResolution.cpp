// The window set-up: the size chosen from the settings, developer mode's fixed window, and a
// choice outside the table.
#include <gtest/gtest.h>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;

struct ResolutionCase {
    double resolution, fullScreen, debug;
    double rw, rh, setWidth, setHeight;
};

class GameResolution : public GameTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(GameResolution, ChoosesTheWindowSize) {
    const ResolutionCase& c = GetParam();
    Place(game::obj::obj_Init);
    Start();
    CInstance* init = First(game::obj::obj_Init);
    ASSERT_NE(init, nullptr);
    Variable_GlobalSet(GlobalId("Resolution"), kArrayNoIndex, Value(c.resolution).Raw());
    Variable_GlobalSet(GlobalId("FullScreen"), kArrayNoIndex, Value(c.fullScreen).Raw());
    Variable_GlobalSet(GlobalId("Debug"), kArrayNoIndex, Value(c.debug).Raw());
    ScriptValue result;
    Value_MakeReal(&result, 0);
    game::qvl_Script_scr_Resolution(init, init, &result, 0, nullptr);
    EXPECT_DOUBLE_EQ(Global("RW").Real(), c.rw);
    EXPECT_DOUBLE_EQ(Global("RH").Real(), c.rh);
    EXPECT_DOUBLE_EQ(Var(init, "SetWidth").Real(), c.setWidth);
    EXPECT_DOUBLE_EQ(Var(init, "SetHeight").Real(), c.setHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, GameResolution,
    ::testing::Values(ResolutionCase{0, 0, 0, 1920, 1080, 1920, 1080}, ResolutionCase{1, 1, 0, 800, 600, 800, 600},
                      ResolutionCase{2, 1, 0, 1024, 768, 1024, 768}, ResolutionCase{3, 1, 0, 1280, 720, 1280, 720},
                      ResolutionCase{4, 1, 0, 1366, 768, 1366, 768}, ResolutionCase{5, 0, 0, 1920, 1080, 1920, 1080},
                      ResolutionCase{6, 2, 0, 1024, 768, 1024, 768},
                      // Developer mode always runs in a 1366 x 768 window.
                      ResolutionCase{3, 0, 1, 1280, 720, 1366, 768},
                      // A hand-edited choice outside the table: the first choice's size.
                      ResolutionCase{9, 1, 0, 1920, 1080, 1920, 1080}));

}  // namespace
