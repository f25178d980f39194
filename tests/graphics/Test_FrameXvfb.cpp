// The runner under Xvfb presenting a fixture room to a real window: the game itself photographs
// its window with xwd from a step event and prints the colours it finds; the test reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Runner/Runner_Globals.h"
#include "Platform/Host.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/runner/RunnerGameSupport.h"
#include "tests/runner/RunnerTestSupport.h"

using namespace xvfbtest;
using test::LoadedGame;

namespace {

constexpr int32_t kWidth = 200, kHeight = 150;

FunctionSlot g_gameEnd{"game_end", 0};
FunctionSlot g_setColour{"draw_set_colour", 0};
FunctionSlot g_rectangle{"draw_rectangle", 0};
FunctionSlot g_circle{"draw_circle", 0};
FunctionSlot* g_functions[] = {&g_gameEnd, &g_setColour, &g_rectangle, &g_circle, nullptr};
VariableSlot* g_variables[] = {nullptr};

void FillModule(CodeLinkRecord* record) {
    runnertest::FillTestCodeModule(record, g_variables, g_functions, 2);
}

// In the game: a screenshot of its own window once a drawn frame shows, its colours printed.
void Photograph(CInstance* self) {
    const int frame = int(Run_GetStepCounter());
    const uint64_t id = Host_GetNativeWindowId(Window_GetHandle());
    const std::string dump = "/tmp/skarrow_frame_" + std::to_string(getpid()) + ".xwd";
    const std::string command = "xwd -silent -id " + std::to_string(id) + " -out " + dump;
    XwdImage image;
    const bool taken = frame >= 2 && id != 0 && system(command.c_str()) == 0 && ReadXwd(dump, &image);
    remove(dump.c_str());
    if (taken && image.width == uint32_t(kWidth) && image.height == uint32_t(kHeight) &&
        image.Rgb(kWidth / 2, kHeight / 2) == 0xFFD000u) {
        bool ring = false;
        for (uint32_t x = kWidth / 2 + 56; x <= kWidth / 2 + 63; ++x) ring = ring || image.Rgb(x, kHeight / 2) == 0x0080FFu;
        printf("centre %06x box %06x corner %06x %06x beside %06x ring %s\n", image.Rgb(kWidth / 2, kHeight / 2),
               image.Rgb(kWidth / 2 - 18, kHeight / 2 - 13), image.Rgb(5, 5), image.Rgb(kWidth - 5, kHeight - 5),
               image.Rgb(kWidth / 2 + 35, kHeight / 2), ring ? "yes" : "no");
        fflush(stdout);
        runnertest::CallBuiltin(g_gameEnd, self, {});
    } else if (frame >= 200) {
        printf("no drawn frame in the window\n");
        fflush(stdout);
        runnertest::CallBuiltin(g_gameEnd, self, {});
    }
}

void RunInsideX() {
    testsupport::TempDir dir;
    for (auto& h : test::TestHandlers()) h = nullptr;
    Writer::CGameDataWriter file;
    file.Header().projectName = "frame_window";
    file.Header().windowWidth = kWidth;
    file.Header().windowHeight = kHeight;
    file.Options();
    for (const char* chunk : {"DAFL", "CODE", "VARI", "FUNC"}) file.AddChunk(chunk);
    Writer::Object& box = file.Objects().Add("obj_box");
    box.AddEvent(kEventDraw, 0, 1);
    box.AddEvent(kEventStep, 0, 2);
    LoadedGame::On(1, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        runnertest::CallBuiltin(g_setColour, self, {0x00D0FF});  // orange
        runnertest::CallBuiltin(g_rectangle, self, {self->x - 20, self->y - 15, self->x + 20, self->y + 15, 0});
        runnertest::CallBuiltin(g_setColour, self, {0xFF8000});  // a light blue ring
        runnertest::CallBuiltin(g_circle, self, {self->x, self->y, 60, 1});
    });
    LoadedGame::On(2, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { Photograph(self); });
    Writer::Room& room = file.Rooms().Add("rm_window");
    room.speed = 60;
    room.width = 800;
    room.height = 600;
    room.colour = 0x406020;
    room.flags = 1;
    room.views[0] = Writer::RoomView{1, 300, 200, kWidth, kHeight, 0, 0, kWidth, kHeight, 32, 32, -1, -1, -1};
    room.AddInstance(0, 400, 275);
    const std::string path = dir.File("window.win");
    ASSERT_TRUE(file.WriteFile(path));
    auto run = runnertest::RunRunner(dir, {"-game", path}, std::string(), false, FillModule);
    for (auto& h : test::TestHandlers()) h = nullptr;
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    EXPECT_EQ(run.child.ExitCode(), 0) << run.output << run.debug;
    // The box at the view's centre, the room's colour around it, the ring through the view.
    // Without "-headless" the console shares standard output: the photograph's line stands on a
    // line of its own (the frame-rate summary of the shut-down follows it).
    const std::string seen = "\ncentre ffd000 box ffd000 corner 206040 206040 beside 206040 ring yes\n";
    const std::string& out = run.child.out;
    EXPECT_NE(out.find(seen), std::string::npos) << out;
}

}  // namespace

TEST(FrameUnderX, TheRunnerPresentsTheRoomToARealWindow) {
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
