// obj_Mouse: the pointer's shape by room and overlay, its place on the camera, and the hover
// test's cadence.
#include <gtest/gtest.h>

#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;

constexpr double kCrosshair = 768;  // spr_Mouse
constexpr double kArrow = 767;      // spr_Mouse2

// Each test places its extra objects first and then calls StartIn, which adds the cursor and
// starts the game; after that it advances with Frames and reads the cursor's variables.
class GameMouse : public GameTest {
protected:
    // Starts in the given room with the cursor (and whatever else the test placed there).
    CInstance* StartIn(int32_t room) {
        Place(game::obj::obj_Mouse, 0, 0, room);
        // With a single room in the order, the game starts in the room under test, so placements
        // made for that room must come before Start.
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        return First(game::obj::obj_Mouse);
    }
};

struct RoomShape {
    int32_t room;
    double sprite;
    // Becomes the test's suffix, as in Rooms/GameMouseRooms.PointerShape/Menu, so it must be
    // unique among the rows and hold only characters gtest accepts in names.
    const char* name;
};

class GameMouseRooms : public GameMouse, public ::testing::WithParamInterface<RoomShape> {};

TEST_P(GameMouseRooms, PointerShape) {
    CInstance* mouse = StartIn(GetParam().room);
    ASSERT_NE(mouse, nullptr);
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(mouse, "sprite_index").Real(), GetParam().sprite);
    // An error reported during the frame fails the case even when the sprite is right.
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameMouseRooms,
                         ::testing::Values(RoomShape{game::rm::rm_Init, kArrow, "Init"},
                                           RoomShape{game::rm::rm_Menu, kArrow, "Menu"},
                                           RoomShape{game::rm::rm_Loading, kArrow, "Loading"},
                                           RoomShape{game::rm::rm_Game, kCrosshair, "Game"},
                                           RoomShape{game::rm::rm_Options, kCrosshair, "Options"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMouse, AnOverlayTurnsTheCrosshairIntoTheArrowUntilItGoes) {
    Place(game::obj::obj_Pause, 0, 0, game::rm::rm_Game);
    CInstance* mouse = StartIn(game::rm::rm_Game);
    // The pause screen draws with the window size that start-up works out.
    Variable_GlobalSet(GlobalId("RW"), kArrayNoIndex, qvl::Value(1920).Raw());
    // These globals must be in place before the first Frames call, which is when the pause screen
    // first draws.
    Variable_GlobalSet(GlobalId("RH"), kArrayNoIndex, qvl::Value(1080).Raw());
    Variable_GlobalSet(GlobalId("Resolution"), kArrayNoIndex, qvl::Value(0).Raw());
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(mouse, "sprite_index").Real(), kArrow);
    CInstance* pause = First(game::obj::obj_Pause);
    ASSERT_NE(pause, nullptr);
    fntest::CallAs(pause, pause, "instance_destroy");
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(mouse, "sprite_index").Real(), kCrosshair) << "the first step after it is gone";
}

TEST_F(GameMouse, StandsOnTheCameraAndKeepsItsPlaceWithoutOne) {
    Passive(game::obj::obj_Camera);  // standing where it is put
    Place(game::obj::obj_Camera, 300, 200, game::rm::rm_Game);
    // The cursor is placed at (0, 0), so reading (300, 200) after one frame shows that it moved to
    // the camera.
    CInstance* mouse = StartIn(game::rm::rm_Game);
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(mouse, "x").Real(), 300);
    EXPECT_DOUBLE_EQ(Var(mouse, "y").Real(), 200);
    fntest::CallAs(First(game::obj::obj_Camera), nullptr, "instance_destroy");
    Frames(1);
    EXPECT_DOUBLE_EQ(Var(mouse, "x").Real(), 300) << "no camera: the last position stays";
}

TEST_F(GameMouse, TheHoverCounterRunsZeroToThreeAndHsStartsAtZero) {
    CInstance* mouse = StartIn(game::rm::rm_Game);
    EXPECT_TRUE(Global("hs") == 0);
    // One value for each frame: the counter already reads 1 after the first, wraps from 3 to 0 on
    // the fourth, and the closing 1 shows that it goes on counting instead of resting at 0.
    const double counts[] = {1, 2, 3, 0, 1};
    for (double expected : counts) {
        Frames(1);
        EXPECT_DOUBLE_EQ(Var(mouse, "check").Real(), expected);
    }
}

}  // namespace
