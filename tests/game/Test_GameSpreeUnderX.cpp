// A killing spree played by the real skarrow under Xvfb, one frame at a time: over saved progress
// Space skips the splash and a click on CONTINUE takes the game into the city at the free-roam
// stage before mission 35; the player walks up off the street, east past the next mission's marker
// and north up the lane to the marker of spree 2, holds the interact key on it, and once the fade
// has uncovered the spree fires its weapon. The window's picture is hashed after every frame and
// the chain compared with the known one; the game's own recording says that every key and button
// was taken in the frame the run gives it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/GameSteppedRun.h"

namespace {

using namespace gamestepped;

constexpr int kWidth = 800, kHeight = 600;
constexpr int32_t kFrames = 1000;
// The first frame whose picture is hashed: the window has its size by then.
constexpr int32_t kFirstHashed = 10;

// The run's input, by the frame that takes it; the pointer rests on CONTINUE (window point
// 400, 218) from frame 20 on, and aims the spree's gun from there.
struct Input {
    int32_t frame;
    enum Kind { Move, Button, Key } kind;
    bool press;
    unsigned long keysym;
};
constexpr Input kInput[] = {
    {20, Input::Move, true, 0},           {40, Input::Key, true, XK_space},    {42, Input::Key, false, XK_space},
    {130, Input::Button, true, 0},        {132, Input::Button, false, 0},      {460, Input::Key, true, XK_w},
    {500, Input::Key, false, XK_w},       {500, Input::Key, true, XK_d},       {648, Input::Key, false, XK_d},
    {648, Input::Key, true, XK_w},        {830, Input::Key, false, XK_w},      {830, Input::Key, true, XK_space},
    {850, Input::Key, false, XK_space},   {910, Input::Button, true, 0},       {970, Input::Button, false, 0},
};
constexpr int kPointerX = 400, kPointerY = 218;

// The game's key numbers of the keys above.
int GameKey(unsigned long keysym) { return keysym == XK_space ? 32 : keysym == XK_w ? 'W' : 'D'; }

class GameSpreeUnderX : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(GameSpreeUnderX, TheSpreeGivesTheKnownPictureEveryFrame) {
    if (!xvfbtest::OnPath("xwd") || !xvfbtest::OnPath("xwininfo")) GTEST_SKIP() << "xwd or xwininfo is missing";
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    XInput x;
    ASSERT_TRUE(x.Ready()) << "no display, or libX11 or libXtst missing";
    const std::string home = dir.File("home"), save = home + "/skarrow/";
    mkdir(home.c_str(), 0777);
    mkdir(save.c_str(), 0777);
    // An 800 x 600 window without the post effects and the shadow map, as a player may set them
    // (the software device's drawing is most of a frame's cost); progress saved at the free-roam
    // stage before mission 35.
    testsupport::WriteFile(save + "settings.ini",
                           "[settings]\nresolution=1\nwindowed=1\ncursor=1\npost_fx=0\nshadow_quality=0\n");
    testsupport::WriteFile(save + "skarrow_data.dat", "[save]\nsave=1\nintro=0\nmission=34\n");

    SteppedGame game;
    ASSERT_TRUE(game.Start(dir.Path(), {{"XDG_DATA_HOME", home}, {"SDL_VIDEODRIVER", "x11"}}));
    xvfbtest::XWindowInfo window;
    replaytest::StateHash hash;
    std::vector<uint64_t> chain(size_t(kFrames) + 1, 0);
    std::vector<std::vector<uint8_t>> records(size_t(kFrames) + 1);
    xvfbtest::XwdImage picture;
    bool fadeBlack = false;
    for (int32_t frame = 1; frame <= kFrames; ++frame) {
        ASSERT_TRUE(game.Next()) << "frame " << frame;
        if (!window.id) {
            window = xvfbtest::WindowInfo("-name Skarrow");
            if (window.width != kWidth || window.height != kHeight) window.id = 0;
            if (window.id) x.Focus(window.id);
        }
        if (frame >= kFirstHashed) {
            ASSERT_NE(window.id, 0u) << "no window of the settings' size by frame " << frame;
            ASSERT_TRUE(HashWindow(window.id, dir.File("frame.xwd"), &hash, &picture)) << "frame " << frame;
            chain[size_t(frame)] = hash.Value();
            // The start fade covers the screen.
            if (frame == 860) fadeBlack = picture.Rgb(400, 300) == 0 && picture.Rgb(100, 100) == 0;
            // With SKARROW_SPREE_HASHES naming a file, the chain is written there as it goes.
            if (const char* file = getenv("SKARROW_SPREE_HASHES"); file && frame % 60 == 0)
                if (FILE* f = fopen(file, "a")) fprintf(f, "%d %s\n", frame, replaytest::Hex(hash.Value()).c_str()), fclose(f);
        }
        // Given now, taken two frames on.
        for (const Input& in : kInput) {
            if (in.frame != frame + 2) continue;
            if (in.kind == Input::Move) x.Move(window.x + kPointerX, window.y + kPointerY);
            if (in.kind == Input::Button) x.Button(in.press);
            if (in.kind == Input::Key) x.Key(in.keysym, in.press);
        }
        const std::string record = game.Release();
        ASSERT_EQ(record.size(), size_t(gameframes::kRecordBytes)) << "frame " << frame;
        records[size_t(frame)].assign(record.begin(), record.end());
    }
    game.Stop();

    // Each key and button held from the frame that took its press to the one before its release.
    for (const Input& in : kInput) {
        if (in.kind == Input::Move) continue;
        const std::vector<uint8_t>& taken = records[size_t(in.frame)];
        const std::vector<uint8_t>& before = records[size_t(in.frame - 1)];
        auto held = [&](const std::vector<uint8_t>& r) {
            return in.kind == Input::Button ? gameframes::Recording::LeftHeld(r)
                                            : gameframes::Recording::KeyHeld(r, GameKey(in.keysym));
        };
        EXPECT_EQ(held(taken), in.press) << "frame " << in.frame;
        EXPECT_EQ(held(before), !in.press) << "frame " << in.frame - 1;
    }
    EXPECT_TRUE(fadeBlack) << "the marker's fade";
    // The chain after every 60th frame, as recorded.
    const char* const known[] = {"653a784c927c514b", "c2e499b8976dbcd0", "b33760ab151009e8", "15ac5a6dfcb590c1",
                                 "f519cf9d1e1dfdfc", "c93525d161f653db", "8c75f3af78f5febe", "15310c9537822330",
                                 "3587d1edc749f4b7", "ec8b70e11b9aae50", "01bed71369e50cd3", "54e6f251f06d3002",
                                 "7b30aaa04c30463a", "248d00237c6d91c4", "351b3209feeab943", "551720edb37de245"};
    for (size_t n = 0; n < std::size(known); ++n)
        EXPECT_EQ(replaytest::Hex(chain[(n + 1) * 60]), known[n]) << "frame " << (n + 1) * 60;
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_NE(testsupport::ReadFile(save + "skarrow_data.dat").find("mission=\"34.000000\""), std::string::npos)
        << "the progress as the game saves it on the way";
}

}  // namespace
