// The window built-ins on a real X window under Xvfb (800 x 600): sizes, positions, full
// screen and centring seen by the X server itself (xwininfo), the caption as the window's name
// (xprop), the cursor kinds, and the display queries answering the Xvfb screen. The test starts
// itself again inside xvfb-run; that child does the work.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Platform/Host.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/XvfbSupport.h"

using fntest::Call;
using namespace xvfbtest;

namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;

std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char line[1024];
    while (fgets(line, sizeof line, pipe)) out += line;
    pclose(pipe);
    return out;
}

// The window's geometry as the X server has it.
struct XGeometry {
    int x = -1, y = -1, width = -1, height = -1;
    bool operator==(const XGeometry& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

XGeometry ServerGeometry() {
    XGeometry g;
    const std::string info = Capture("xwininfo -id " + std::to_string(Host_GetNativeWindowId(Window_GetHandle())));
    auto field = [&](const char* label) {
        size_t at = info.find(label);
        return at == std::string::npos ? -1 : atoi(info.c_str() + at + strlen(label));
    };
    g.x = field("Absolute upper-left X:");
    g.y = field("Absolute upper-left Y:");
    g.width = field("Width:");
    g.height = field("Height:");
    return g;
}

// Frames go on (pumping the host) until the condition holds or two seconds pass.
bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 80; ++i) {
        Graphics_DriveResetCountdown();
        if (Graphics_BeginFrame()) {
            Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
            Graphics_EndFrame(true);
        }
        Host_PumpEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

void RunInsideX() {
    fntest::ScopedBuiltins builtins{{"display_get_width", Graphics_RegisterBuiltins}};
    WindowGameSettings settings;
    settings.caption = "Display test";
    settings.flags = kGameFlagShowCursor;
    Window_SetGameSettings(settings);
    Window_Create(320, 240);
    ASSERT_NE(Window_GetHandle(), nullptr);
    ASSERT_TRUE(GR_D3D_Init(Window_GetHandle(), 320, 240, 0));
    Window_ShowPending();

    EXPECT_EQ(Call("display_get_width").real(), kScreenWidth);
    EXPECT_EQ(Call("display_get_height").real(), kScreenHeight);
    EXPECT_EQ(Call("display_get_colordepth").real(), 32);

    Call("window_set_size", 400, 300);
    EXPECT_TRUE(FramesUntil([] { return ServerGeometry().width == 400 && ServerGeometry().height == 300; }))
        << "server sees " << ServerGeometry().width << " x " << ServerGeometry().height;
    EXPECT_EQ(Call("window_get_width").real(), 400);
    EXPECT_EQ(Call("window_get_height").real(), 300);

    Call("window_set_position", 50, 60);
    EXPECT_TRUE(FramesUntil([] { return ServerGeometry().x == 50 && ServerGeometry().y == 60; }))
        << "server sees " << ServerGeometry().x << ", " << ServerGeometry().y;
    EXPECT_EQ(Call("window_get_x").real(), 50);
    EXPECT_EQ(Call("window_get_y").real(), 60);

    Call("window_center");
    const XGeometry centred{(kScreenWidth - 400) / 2, (kScreenHeight - 300) / 2, 400, 300};
    EXPECT_TRUE(FramesUntil([&] { return ServerGeometry() == centred; }))
        << "server sees " << ServerGeometry().x << ", " << ServerGeometry().y;

    // Full screen covers the whole Xvfb screen; leaving it gives the window back.
    Call("window_set_fullscreen", 1);
    const XGeometry whole{0, 0, kScreenWidth, kScreenHeight};
    EXPECT_TRUE(FramesUntil([&] { return ServerGeometry() == whole; }))
        << "server sees " << ServerGeometry().width << " x " << ServerGeometry().height;
    EXPECT_EQ(Call("window_get_fullscreen").real(), 1);
    EXPECT_EQ(Call("window_get_width").real(), kScreenWidth);
    // Back in a window, the device takes its windowed size again.
    Call("window_set_fullscreen", 0);
    EXPECT_TRUE(FramesUntil([] { return ServerGeometry().width < kScreenWidth; }))
        << "server sees " << ServerGeometry().width << " x " << ServerGeometry().height;
    EXPECT_EQ(Call("window_get_width").real(), ServerGeometry().width);
    EXPECT_EQ(Call("window_get_fullscreen").real(), 0);

    // The system cursor moves on the desktop and is read back from the server.
    Call("display_mouse_set", 123, 45);
    EXPECT_TRUE(FramesUntil([] { return Call("display_mouse_get_x").real() == 123; }));
    EXPECT_EQ(Call("display_mouse_get_y").real(), 45);

    // The caption is the X window's name.
    Call("window_set_caption", "Skarrow at night");
    Host_PumpEvents();
    const std::string name = Capture("xprop -id " + std::to_string(Host_GetNativeWindowId(Window_GetHandle())) +
                                     " _NET_WM_NAME WM_NAME");
    EXPECT_NE(name.find("\"Skarrow at night\""), std::string::npos) << name;
    EXPECT_EQ(Call("window_get_caption").text(), "Skarrow at night");

    // Cursor kinds: a system shape is shown, none hides it.
    SDL_Cursor* arrow = SDL_GetCursor();
    Call("window_set_cursor", -3);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_NE(SDL_GetCursor(), arrow) << "the cross replaced the arrow";
    EXPECT_EQ(Call("window_get_cursor").real(), -3);
    Call("window_set_cursor", -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Call("window_set_cursor", 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    Graphics_Shutdown();
    Window_Destroy(Window_GetHandle());
    Host_Shutdown();
}

}  // namespace

TEST(DisplayBuiltinsUnderX, WindowBuiltinsMoveSizeAndNameTheRealWindow) {
    if (getenv("SKARROW_XVFB_CHILD")) {
        RunInsideX();
        return;
    }
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!OnPath("xwininfo") || !OnPath("xprop")) GTEST_SKIP() << "x11-utils is not installed";
    std::string output;
    const int status = RunSelfUnderXvfb("DisplayBuiltinsUnderX.*", &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
