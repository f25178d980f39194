// Whole frames presented to a real window under Xvfb: a fixture room drawn through a view onto
// the application surface and that surface onto the window, photographed with xwd.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_Display.h"
#include "Win32/Host.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace xvfbtest;
using fntest::Call;
using test::LoadedGame;

namespace {

constexpr int32_t kWidth = 200, kHeight = 150;

void RunInsideX() {
    test::ScriptErrorCapture errors;
    Console_SetHeadless(false);  // a real window, not the off-screen driver
    Graphics_RegisterBuiltins();
    Header_SetWindowSize(kWidth, kHeight);
    LoadedGame game;
    Writer::CGameDataWriter file;
    Writer::Object& box = file.Objects().Add("obj_box");
    box.AddEvent(kEventDraw, 0, 1);
    LoadedGame::On(1, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        Call("draw_set_colour", 0x00D0FF);  // orange
        Call("draw_rectangle", self->x - 20, self->y - 15, self->x + 20, self->y + 15, false);
        Call("draw_set_colour", 0xFF8000);  // a light blue ring
        Call("draw_circle", self->x, self->y, 60, true);
    });
    Writer::Room& room = file.Rooms().Add("rm_window");
    room.width = 800;
    room.height = 600;
    room.colour = 0x406020;  // dark green-blue
    room.flags = 1;
    room.views[0] = Writer::RoomView{1, 300, 200, kWidth, kHeight, 0, 0, kWidth, kHeight, 32, 32, -1, -1, -1};
    room.AddInstance(0, 400, 275);
    game.LoadAndPrepare(file);

    WindowGameSettings settings;
    settings.caption = "Skarrow frame test";
    Window_SetGameSettings(settings);
    Window_Create(kWidth, kHeight);
    ASSERT_NE(Window_GetHandle(), nullptr);
    ASSERT_TRUE(GR_D3D_Init(Window_GetHandle(), kWidth, kHeight, 0));
    AppSurface_InitSettings();
    Run_GameStart();
    const uint64_t id = Host_GetNativeWindowId(Window_GetHandle());
    ASSERT_NE(id, 0u);

    const std::string dump = "/tmp/skarrow_frame_" + std::to_string(getpid()) + ".xwd";
    const std::string command = "xwd -silent -id " + std::to_string(id) + " -out " + dump;
    XwdImage image;
    bool seen = false;
    // The window is mapped by the first present; the server may need a moment.
    for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_DrawFrame();
        Graphics_EndFrame(true);
        Host_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (system(command.c_str()) != 0 || !ReadXwd(dump, &image)) continue;
        seen = image.width == uint32_t(kWidth) && image.height == uint32_t(kHeight) &&
               image.Rgb(kWidth / 2, kHeight / 2) == 0xFFD000u;
    }
    remove(dump.c_str());
    ASSERT_TRUE(seen) << "no drawn frame in the window";
    EXPECT_EQ(errors.Take(), "");
    // The box at the view's centre, the room's colour around it, the ring through the view.
    EXPECT_EQ(image.Rgb(kWidth / 2, kHeight / 2), 0xFFD000u);
    EXPECT_EQ(image.Rgb(kWidth / 2 - 18, kHeight / 2 - 13), 0xFFD000u);
    EXPECT_EQ(image.Rgb(5, 5), 0x206040u);
    EXPECT_EQ(image.Rgb(kWidth - 5, kHeight - 5), 0x206040u);
    EXPECT_EQ(image.Rgb(kWidth / 2 + 35, kHeight / 2), 0x206040u);
    bool ring = false;
    for (int32_t x = kWidth / 2 + 56; x <= kWidth / 2 + 63; ++x) ring = ring || image.Rgb(uint32_t(x), kHeight / 2) == 0x0080FFu;
    EXPECT_TRUE(ring) << "the ring's right edge";

    Run_GameEnd();
    Graphics_Shutdown();
    Window_Destroy(Window_GetHandle());
    Host_Shutdown();
}

}  // namespace

TEST(FrameUnderX, TheRoomIsPresentedToARealWindow) {
    if (getenv("SKARROW_XVFB_CHILD")) {
        RunInsideX();
        return;
    }
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!OnPath("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    std::string output;
    const int status = RunSelfUnderXvfb("FrameUnderX.*", &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
