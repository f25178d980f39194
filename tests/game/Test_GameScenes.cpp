// Scene starters and the speech bubble: the room fade and the cut-scene started once, a speaker's
// bubble replaced, following its speaker, counting down in drawn frames and going.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kSprController = 444;
constexpr int32_t kSpeaker = obj::obj_Tree1;

class GameScenes : public GameTest {
protected:
    // Speakers are physics bodies: a circle of radius 20 around (32, 32) of a 64 x 64 sprite.
    void StartWithSpeakers(std::vector<std::pair<int32_t, int32_t>> at, int32_t room = rm::rm_Mission3) {
        Writer::Object& o = file.Objects()[kSpeaker];
        o.sprite = kSprController;
        // The borrowed prop has events of its own now; here it only speaks.
        Passive(kSpeaker);
        o.usesPhysics = 1;
        o.shape = 0;
        o.shapePoints = {{32.0f, 32.0f}, {20.0f, 0.0f}};
        for (const auto& [x, y] : at) Place(kSpeaker, x, y, room);
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
    }
    static std::string Text(const Value& v) { return v.IsString() ? v.Text() : "<not a string>"; }
};

TEST_F(GameScenes, RoomFadeAndCutSceneStartOnce) {
    StartWithSpeakers({{100, 100}});
    CInstance* caller = First(kSpeaker);
    CallAs(caller, game::qvl_Script_room_fade, double(rm::rm_Menu));
    CallAs(caller, game::qvl_Script_room_fade, double(rm::rm_Loading));
    ASSERT_EQ(All(obj::obj_RoomFade).size(), 1u);
    EXPECT_TRUE(Var(All(obj::obj_RoomFade)[0], "changeroom") == rm::rm_Loading);

    EXPECT_TRUE(CallAs(caller, game::qvl_Script_show_cutscene, "1-1", "1-2", 3, 1) == 0);
    CallAs(caller, game::qvl_Script_show_cutscene, "9-1", "9-2", 7, 0);
    const std::vector<CInstance*> scenes = All(obj::obj_CutScene);
    ASSERT_EQ(scenes.size(), 1u);
    const struct {
        const char* name;
        Value value;
    } expected[] = {{"Image", "1-1"}, {"Image2", "1-2"}, {"Sub", 3}, {"End", 1}, {"CurImage", "1-1"}};
    for (const auto& e : expected) EXPECT_TRUE(Var(scenes[0], e.name) == e.value) << e.name;
    EXPECT_TRUE(Var(scenes[0], "alarm", 1) == 1) << "the pages load in the next alarm phase";
    EXPECT_TRUE(Var(scenes[0], "x") == 100);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameScenes, SayShowKeepsOneBubblePerSpeaker) {
    StartWithSpeakers({{300, 400}, {600, 400}});
    const std::vector<CInstance*> speakers = All(kSpeaker);
    SetVar(speakers[0], "depth", -99);
    CallAs(speakers[0], game::qvl_Script_say_show, 150, 0, -100, "first");
    CallAs(speakers[0], game::qvl_Script_say_show, 130, 10, -90, "second");
    CallAs(speakers[1], game::qvl_Script_say_show, 150, 0, -100, "other");
    std::vector<CInstance*> bubbles = All(obj::obj_Say);
    ASSERT_EQ(bubbles.size(), 2u);
    CInstance* mine = nullptr;
    for (CInstance* b : bubbles)
        if (Var(b, "parent") == Var(speakers[0], "id")) mine = b;
    ASSERT_NE(mine, nullptr);
    const struct {
        const char* name;
        Value value;
    } bubble[] = {{"say_message", "second"}, {"say_x", 10}, {"say_y", -90}, {"say", 130},
                  {"x", 310},                {"y", 310},  {"depth", -109901}, {"fade", 0}, {"fadeup", 1}};
    for (const auto& e : bubble) EXPECT_TRUE(Var(mine, e.name) == e.value) << e.name << " " << Var(mine, e.name).Real();
    const struct {
        const char* name;
        Value value;
    } speaker[] = {{"saying", 1}, {"say", 100}, {"say_message", "second"}, {"say_x", 10}, {"say_y", -90}};
    for (const auto& e : speaker) EXPECT_TRUE(Var(speakers[0], e.name) == e.value) << e.name;
    EXPECT_TRUE(Var(speakers[0], "say_i") == Var(mine, "id"));

    // A bubble already gone: the speaker's flag is down and a new one is made without trouble.
    fntest::CallAs(mine, mine, "instance_destroy");
    EXPECT_TRUE(Var(speakers[0], "saying") == 0) << "the bubble's Destroy lowers the flag";
    CallAs(speakers[0], game::qvl_Script_say_show, 150, 0, -100, "again");
    EXPECT_EQ(All(obj::obj_Say).size(), 2u);
    EXPECT_TRUE(Var(speakers[0], "saying") == 1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameScenes, BubbleFollowsItsSpeakerFadesAndGoesWithIt) {
    StartWithSpeakers({{300, 400}});
    CInstance* speaker = First(kSpeaker);
    CallAs(speaker, game::qvl_Script_say_show, 150, 0, -100, "hi");
    CInstance* bubble = First(obj::obj_Say);
    ASSERT_NE(bubble, nullptr);
    // It follows the physics position and fades in over ten steps; each drawn frame counts down.
    const double fades[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0};
    for (double fade : fades) {
        Frames(1);
        EXPECT_NEAR(Var(bubble, "fade").Real(), fade, 1e-9);
    }
    EXPECT_NEAR(Var(bubble, "x").Real(), Var(speaker, "phy_position_x").Real(), 1e-3);
    SetVar(speaker, "phy_position_x", 700);
    Frames(1);
    EXPECT_NEAR(Var(bubble, "x").Real(), 700, 1e-3);
    EXPECT_TRUE(Var(bubble, "say") == 150 - 12) << Var(bubble, "say").Real();
    // Below 15 it fades out from its next step.
    SetVar(bubble, "say", 14);
    Frames(1);
    EXPECT_TRUE(Var(bubble, "fadeup") == 0);
    EXPECT_NEAR(Var(bubble, "fade").Real(), 1.0, 1e-9);
    Frames(1);
    EXPECT_NEAR(Var(bubble, "fade").Real(), 0.9, 1e-9);
    // The speaker goes: the bubble goes at its next step.
    fntest::CallAs(speaker, speaker, "instance_destroy");
    Frames(1);
    EXPECT_EQ(All(obj::obj_Say).size(), 0u);
    EXPECT_EQ(errors.Take(), "");
}

// Drawn: a box sized by the text's width in fnt_Hint, 100 pixels above the speaker, with its
// pointer under it; the count falls by one each drawn frame and the bubble goes at 0.
TEST_F(GameScenes, BubbleIsDrawnAroundItsTextAndCountsDownInDraw) {
    UseDevice(320, 240);
    Writer::Room& room = file.Rooms()[rm::rm_Mission3];
    room.width = 320;
    room.height = 240;
    room.flags = 0;
    room.views[0].visible = 0;
    room.colour = 0;
    StartWithSpeakers({{128, 148}});  // the body's centre, and so its position, at (160, 180)
    CInstance* speaker = First(kSpeaker);
    ASSERT_NEAR(Var(speaker, "phy_position_x").Real(), 160, 1e-3);
    CallAs(speaker, game::qvl_Script_say_show, 40, 0, -100, "HELLO");
    CInstance* bubble = First(obj::obj_Say);
    Frames(20);
    EXPECT_TRUE(Var(bubble, "say") == 20);
    // The box is 1486 x (0.045 + w x 0.000425) pixels wide, w the width of "HELLO" in fnt_Hint
    // (141 pixels), and 85.6 high around (160, 80).
    fntest::Call("draw_set_font", 3);
    const double w = fntest::Call("string_width", "HELLO").real();
    EXPECT_EQ(w, 141);
    const int32_t half = int32_t(743 * (0.045 + w * 0.000425));
    auto white = [&](int32_t x, int32_t y) { return (Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    const struct {
        int32_t x, y;
        bool lit;
    } points[] = {
        {160 - half + 2, 80, true}, {160 - half - 4, 80, false},  // sides
        {160 + half - 2, 80, true}, {160 + half + 4, 80, false},
        {160, 40, true},   {160, 34, false},                      // top
        {160, 124, true},  {130, 124, false},                     // the pointer below
    };
    for (const auto& p : points) EXPECT_EQ(white(p.x, p.y), p.lit) << p.x << "," << p.y;
    Frames(19);
    EXPECT_TRUE(Var(bubble, "say") == 1);
    EXPECT_TRUE(Var(speaker, "saying") == 1);
    Frames(2);
    EXPECT_EQ(All(obj::obj_Say).size(), 0u) << "the Draw after the last drawn frame removes it";
    EXPECT_TRUE(Var(speaker, "saying") == 0);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
