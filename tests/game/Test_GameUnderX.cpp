// The game in a real X window under Xvfb: the real skarrow with its embedded game photographed as
// it shows its splash images, and the window and GUI sizes that each resolution choice of the
// settings gives. Each test starts itself again inside xvfb-run; that child does the work.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameFrames.h"
#include "tests/game/GameTestSupport.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/support/TestProcess.h"

using namespace xvfbtest;

namespace {

// Runs the test under xvfb-run on a screen of the given size; it photographs with xwd.
void PassUnderXvfbWithXwd(const std::string& test, const char* screen) {
    if (!OnPath("xwd") || !OnPath("xwininfo")) GTEST_SKIP() << "xwd or xwininfo is not installed";
    PassUnderXvfb(test, screen);
}

// Which splash image a pixel shows: each image has a field colour of its own (red, green, blue
// for the first, second and third image shown), lit towards white in places, whatever its alpha:
// the channel that stands clearly above the other two. 0 for anything else.
int SplashAt(uint32_t rgb) {
    const int c[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
    for (int i = 0; i < 3; ++i) {
        const int others = std::max(c[(i + 1) % 3], c[(i + 2) % 3]);
        if (c[i] >= 30 && c[i] * 4 >= others * 5) return i + 1;
    }
    return 0;
}

// Starts the real skarrow in the folder with its save folder under XDG_DATA_HOME = home,
// recording each frame's input into the file named.
pid_t StartSkarrow(const std::string& folder, const std::string& home, const std::string& recording) {
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(90);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const std::string log = folder + "/output.log";
        execl(SKARROW_BINARY, SKARROW_BINARY, "-output", log.c_str(), "-record", recording.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool Screenshot(const std::string& path, XwdImage* image) {
    const std::string command = "xwd -silent -root -out '" + path + "'";
    return system(command.c_str()) == 0 && ReadXwd(path, image);
}

// On a 1280 x 1024 screen the game's 800 x 600 window stands in the middle, at (240, 212); the
// room's 1920 x 1080 fill it, so each splash image (640 x 360 at a scale of 0.8 to 1) covers at
// least 107 x 80 pixels around the centre and at most 133 x 100. The game's cursor stands where
// the server puts the pointer, at the centre, and reaches about 30 pixels right and down.
constexpr int kCx = 640, kCy = 512;
struct KnownPixel {
    int dx, dy;
    bool inside;  // on the image, or on the room's black beside it
};
constexpr KnownPixel kProbe = {-60, 0, true};
constexpr KnownPixel kKnownPixels[] = {
    kProbe,             {-100, 0, true},    {100, 0, true},      {0, -75, true},   {0, 75, true},
    {-100, -75, true},  {100, 75, true},    {-145, 0, false},    {145, 0, false},  {0, -110, false},
    {0, 110, false},    {-390, -290, false}, {390, 290, false},
};

void ShowsTheSplashImagesInTheWindow() {
    testsupport::TempDir dir;
    const std::string home = dir.File("home");
    mkdir(home.c_str(), 0777);
    mkdir((home + "/skarrow").c_str(), 0777);
    testsupport::WriteFile(home + "/skarrow/settings.ini", "[settings]\nresolution=1\nwindowed=1\n");
    // The recording counts the game's frames; it lies in the save folder, where the game writes.
    const gameframes::Recording recording(home + "/skarrow/frames.rec");
    const pid_t pid = StartSkarrow(dir.Path(), home, recording.Path());
    ASSERT_GT(pid, 0);
    const gameframes::Game game{pid, [&] { return recording.Count(); }};

    // Photographs frame by frame until the third image has come and gone: the images seen in
    // order, and for each the photograph in which it shone brightest. The three images take
    // about 540 of the game's frames; 3,000 are more than any run needs.
    std::vector<int> order;
    XwdImage brightest[4];
    int peak[4] = {0, 0, 0, 0};
    bool thirdGone = false;
    const std::string shot = dir.File("screen.xwd");
    game.WaitUntil(3000, [&] {
        XwdImage image;
        if (!Screenshot(shot, &image) || image.width != 1280 || image.height != 1024) return false;
        const uint32_t centre = image.Rgb(kCx + kProbe.dx, kCy + kProbe.dy);
        const int splash = SplashAt(centre);
        // Once the third image has gone the menu shows, whose colours say nothing of the splash.
        thirdGone = !order.empty() && order.back() == 3 && splash != 3;
        if (thirdGone) return true;
        if (splash && (order.empty() || order.back() != splash)) order.push_back(splash);
        const int level = int(centre >> 16 & 0xFF) + int(centre >> 8 & 0xFF) + int(centre & 0xFF);
        if (splash && level > peak[splash]) {
            peak[splash] = level;
            brightest[splash] = image;
        }
        return false;
    });
    EXPECT_TRUE(thirdGone) << "the third image gone after " << game.frames() << " frames";
    // The window the images were shown in: the settings' 800 x 600, in the middle of the screen.
    const XWindowInfo window = WindowInfo("-name Skarrow");
    int status = 0;
    const bool running = waitpid(pid, &status, WNOHANG) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(running) << "the game ended by itself:\n" << testsupport::ReadFile(dir.File("output.log"));
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_EQ(output.find("Corrupt game data"), std::string::npos) << output;

    ASSERT_EQ(order, (std::vector<int>{1, 2, 3})) << "the images in the order they showed";
    for (int splash = 1; splash <= 3; ++splash) {
        for (const KnownPixel& p : kKnownPixels) {
            const uint32_t rgb = brightest[splash].Rgb(uint32_t(kCx + p.dx), uint32_t(kCy + p.dy));
            if (p.inside) {
                EXPECT_EQ(SplashAt(rgb), splash) << "image " << splash << " at (" << p.dx << ", " << p.dy << "): "
                                                 << std::hex << rgb;
            } else {
                EXPECT_EQ(rgb, 0u) << "image " << splash << " at (" << p.dx << ", " << p.dy << "): " << std::hex << rgb;
            }
        }
    }
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    EXPECT_EQ(window.x, 240);
    EXPECT_EQ(window.y, 212);
}

}  // namespace

TEST(GameUnderX, ShowsTheThreeSplashImagesInOrder) {
    if (InXvfbChild()) return ShowsTheSplashImagesInTheWindow();
    PassUnderXvfbWithXwd("GameUnderX.ShowsTheThreeSplashImagesInOrder", "1280x1024x24");
}

namespace {

// A resolution choice of the settings with the window and GUI sizes it gives, windowed on a
// 1600 x 900 screen (the window centred on it, whatever its size), and the application surface.
struct ScalingMode {
    double resolution, scaleFix;
    int width, height;
    double guiScale, guiScaleY;
    int surfaceWidth, surfaceHeight;  // 0: as it was (the room's 1920 x 1080)
};

class GameWindowUnderX : public gametest::GameTest {};

TEST_F(GameWindowUnderX, ScalingModesGiveTheWindowAndGuiSizes) {
    if (!InXvfbChild()) return PassUnderXvfbWithXwd("GameWindowUnderX.*", "1600x900x24");
    // The first choice comes from settings.ini as a player leaves it; the others are set as
    // game_init would have read them.
    Directory_CreateForFile((folders.save + "settings.ini").c_str());
    testsupport::WriteFile(folders.save + "settings.ini", "[settings]\nresolution=4\nwindowed=1\n");
    // A real window: headless runs would draw off screen.
    Console_SetHeadless(false);
    UseDevice(640, 360);
    Place(game::obj::obj_Init);
    Place(game::obj::obj_Mouse);
    Start();
    CInstance* init = First(game::obj::obj_Init);
    CInstance* mouse = First(game::obj::obj_Mouse);
    ASSERT_NE(init, nullptr);
    ASSERT_NE(mouse, nullptr);
    const uint64_t id = Host_GetNativeWindowId(Window_GetHandle());
    ASSERT_NE(id, 0u);
    const ScalingMode modes[] = {
        {4, 0, 1366, 768, 1366 / 1920.0, 768 / 1080.0, 1366, 768},
        {0, 0, 1920, 1080, 1, 1, 0, 0},
        {1, 0, 800, 600, 800 / 1920.0, 600 / 1080.0, 800, 600},
        {2, 0, 1024, 768, 1024 / 1920.0, 768 / 1080.0, 1024, 768},
        {3, 0, 1280, 720, 1280 / 1920.0, 720 / 1080.0, 1280, 720},
        {5, 0, 1920, 1080, 1, 1, 1920, 1080},
        {6, 0, 1024, 768, 1024 / 1920.0, 768 / 1080.0, 1024, 768},
        // A 16:9 surface no taller than the display (windowed: its height, 900).
        {3, 1, 1280, 720, 1280 / 1920.0, 720 / 1080.0, 1600, 900},
    };
    bool first = true;
    for (const ScalingMode& m : modes) {
        SCOPED_TRACE("resolution " + std::to_string(m.resolution) + ", scalefix " + std::to_string(m.scaleFix));
        if (first) {
            Frames(3);  // alarm 0 sets up the window in the second step
            EXPECT_TRUE(Global("Resolution") == m.resolution);
            EXPECT_TRUE(Global("FullScreen") == 1);
        } else {
            Variable_GlobalSet(GlobalId("Resolution"), kArrayNoIndex, qvl::Value(m.resolution).Raw());
            Variable_GlobalSet(GlobalId("ScaleFix"), kArrayNoIndex, qvl::Value(m.scaleFix).Raw());
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_scr_Resolution(init, init, &result, 0, nullptr);
            Frames(1);
        }
        first = false;
        // The runner applies a new size some frames on; the server has it by the time it answers
        // a query made after the frame that sent it.
        XWindowInfo g;
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            Host_PumpEvents();
            g = WindowInfo("-id " + std::to_string(id));
            if (g.width == m.width && g.height == m.height && g.x == (1600 - m.width) / 2) break;
        }
        EXPECT_EQ(g.width, m.width);
        EXPECT_EQ(g.height, m.height);
        EXPECT_EQ(g.x, (1600 - m.width) / 2);
        EXPECT_EQ(g.y, (900 - m.height) / 2);
        EXPECT_TRUE(Global("RW") == m.width) << Global("RW").Real();
        EXPECT_TRUE(Global("RH") == m.height) << Global("RH").Real();
        // The cursor object's GUI scales, worked out from the window in its GUI pass.
        Frames(1);
        EXPECT_DOUBLE_EQ(Var(mouse, "GUIScale").Real(), m.guiScale);
        EXPECT_DOUBLE_EQ(Var(mouse, "GUIScaleY").Real(), m.guiScaleY);
        const qvl::Value surface = Var(init, "application_surface");
        const int sw = int(fntest::Call("surface_get_width", fntest::Val::Ref(*surface.Raw())).real());
        const int sh = int(fntest::Call("surface_get_height", fntest::Val::Ref(*surface.Raw())).real());
        if (m.surfaceWidth) {
            EXPECT_EQ(sw, m.surfaceWidth);
            EXPECT_EQ(sh, m.surfaceHeight);
        }
    }
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
