// A headless run of the whole runner drawing a fixture room through real frames: two views (one
// following an instance, one turned) onto the application surface, which the game saves with
// surface_save; the test reads the PNG back.
#include <gtest/gtest.h>

#include <optional>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Variable/Variable_Access.h"
#include "Platform/MemoryManager.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/runner/RunnerGameSupport.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tests/support/TestIsolation.h"

namespace {

using runnertest::RunRunner;
using test::LoadedGame;
using testsupport::TempDir;

FunctionSlot g_gameEnd{"game_end", 0};
FunctionSlot g_setColour{"draw_set_colour", 0};
FunctionSlot g_rectangle{"draw_rectangle", 0};
FunctionSlot g_surfaceSave{"surface_save", 0};
// The null pointer ends the list, so a new slot goes before it. The handlers below use the slots'
// ids, not their names.
FunctionSlot* g_functions[] = {&g_gameEnd, &g_setColour, &g_rectangle, &g_surfaceSave, nullptr};

VariableSlot g_x{"x", -1};
VariableSlot g_viewX{"view_xview", -1};
VariableSlot g_viewAngle{"view_angle", -1};
VariableSlot g_application{"application_surface", -1};
VariableSlot* g_variables[] = {&g_x, &g_viewX, &g_viewAngle, &g_application, nullptr};

void FillModule(CodeLinkRecord* record) {
    runnertest::FillTestCodeModule(record, g_variables, g_functions, 4);
}

using runnertest::Frame;
using runnertest::Say;

// Calls a built-in with numbers and texts as compiled code does.
void Call(const FunctionSlot& slot, CInstance* self, std::vector<ScriptValue> args) {
    // The pointers refer to elements of args, which must not grow or shrink until the call has
    // returned.
    std::vector<ScriptValue*> argv;
    for (ScriptValue& v : args) argv.push_back(&v);
    ScriptValue result;
    // The result has to be a valid value before the call, because it is freed afterwards whether
    // or not the built-in sets it.
    Value_MakeUndefined(&result);
    Builtin_CallByIndex(self, self, &result, int(args.size()), slot.id, argv.data());
    Value_Free(&result);
    for (ScriptValue& v : args) Value_Free(&v);
}

ScriptValue Num(double d) {
    ScriptValue v;
    Value_MakeReal(&v, d);
    return v;
}

ScriptValue Text(const char* text) {
    ScriptValue v;
    Value_MakeString(&v, text);
    return v;
}

// Reads the number field without checking the kind of value, so it suits numeric variables only.
// An element picks one entry of an array such as view_angle; the default means no index.
double Get(CInstance* self, int32_t id, int32_t element = kArrayNoIndex) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    Variable_GetByIndex(self, id, element, &v);
    const double d = v.real;
    Value_Free(&v);
    return d;
}

void Set(CInstance* self, int32_t id, double value, int32_t element = kArrayNoIndex) {
    ScriptValue v = Num(value);
    Variable_SetByIndex(self, id, element, &v);
}

// Binds a body that needs only self to a code index, the last argument of AddEvent. The body is
// captured by copy, so it outlives the caller's temporary.
void On(int32_t code, std::function<void(CInstance*)> body) {
    LoadedGame::On(code, [body](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { body(self); });
}

// The rectangle includes both ends, so a half of 3 gives a box 7 pixels wide. The colour is set
// first because the rectangle takes the current one; the final 0 asks for a filled shape.
void DrawBox(CInstance* self, int colour, int half) {
    Call(g_setColour, self, {Num(colour)});
    Call(g_rectangle, self, {Num(self->x - half), Num(self->y - half), Num(self->x + half), Num(self->y + half), Num(0)});
}

}  // namespace

TEST(DrawingRun, AFixtureRoomIsDrawnThroughItsViewsInRealFrames) {
    TempDir dir;
    // The handler table is shared by the whole process, so entries of earlier tests are dropped
    // here, and this test's own are dropped after the run.
    for (auto& h : test::TestHandlers()) h = nullptr;
    Writer::CGameDataWriter file;
    file.Header().projectName = "drawing_run";
    file.Header().windowWidth = 160;
    file.Header().windowHeight = 120;
    file.Options();
    for (const char* chunk : {"DAFL", "CODE", "VARI", "FUNC"}) file.AddChunk(chunk);

    Writer::Object& mover = file.Objects().Add("obj_mover");
    mover.AddEvent(kEventCreate, 0, 1);
    mover.AddEvent(kEventStep, 0, 2);
    mover.AddEvent(kEventDraw, 0, 3);
    // Event 77 runs after the views have been drawn, so the surface it saves holds the finished
    // picture of both.
    mover.AddEvent(kEventDraw, 77, 4);
    Writer::Object& marker = file.Objects().Add("obj_marker");
    marker.AddEvent(kEventDraw, 0, 5);
    Writer::Room& room = file.Rooms().Add("rm_draw");
    room.speed = 1000;
    room.width = 400;
    room.height = 300;
    room.colour = 0xFF0000;  // blue
    room.flags = 1;          // views on
    // The two 80 x 120 ports lie side by side and fill the 160 x 120 window. This view follows
    // object 0 with borders of 20, and a speed of -1 lets it catch up in one frame.
    room.views[0] = Writer::RoomView{1, 0, 0, 80, 120, 0, 0, 80, 120, 20, 20, -1, -1, 0};
    room.views[1] = Writer::RoomView{1, 200, 100, 80, 120, 80, 0, 80, 120, 32, 32, -1, -1, -1};
    room.AddInstance(0, 20, 40);
    // View 1 is centred on (200 + 40, 100 + 60) = (240, 160), which puts the marker exactly 16 to
    // its right.
    room.AddInstance(1, 240 + 16, 160);

    // The mover: 30 pixels right each step, a red box; view 0 follows it, view 1 is turned.
    On(1, [](CInstance* self) { Set(self, g_viewAngle.id, 90, 1); });
    On(2, [](CInstance* self) { Set(self, g_x.id, Get(self, g_x.id) + 30); });
    On(3, [](CInstance* self) { DrawBox(self, 0x0000FF, 3); });
    On(4, [](CInstance* self) {
        Say("frame %d view %g", Frame(), Get(self, g_viewX.id, 0));
        // Frames count from 0, so the third one is saved before the game is told to end.
        if (Frame() == 2) {
            Call(g_surfaceSave, self, {Num(Get(self, g_application.id)), Text("frame.png")});
            Call(g_gameEnd, self, {});
        }
    });
    On(5, [](CInstance* self) { DrawBox(self, 0x00FF00, 2); });

    const std::string path = dir.File("draw.win");
    ASSERT_TRUE(file.WriteFile(path));
    // The variable sends the save area into the temporary directory for the run. The optional
    // allows it to be dropped straight after, before an assertion can leave the test.
    std::optional<test::ScopedEnv> data(std::in_place, "XDG_DATA_HOME", dir.File("save").c_str());
    auto run = RunRunner(dir, {"-game", path}, std::string(), true, FillModule);
    data.reset();
    for (auto& h : test::TestHandlers()) h = nullptr;
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    EXPECT_EQ(run.child.ExitCode(), 0) << run.output << run.debug;
    // The view follows the mover once it passes the right border: 50, 80 and 110.
    EXPECT_EQ(run.child.out, "frame 0 view 0\nframe 1 view 20\nframe 2 view 50\n");

    const std::string png = testsupport::ReadFile(dir.File("save/drawing_run/frame.png"));
    ASSERT_FALSE(png.empty()) << run.debug;
    int32_t w = 0, h = 0;
    // The decoded block belongs to the caller and is released through the memory manager, once its
    // pixels have been copied out.
    uint8_t* block = PNG_DecodeToBlock(png.data(), uint32_t(png.size()), &w, &h);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    memcpy(pixels.data(), block, pixels.size() * 4);
    MemoryManager_Free(block);
    auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; };
    // View 0 at x = 50: the mover (110, 40) is at (60, 40).
    EXPECT_EQ(at(60, 40), 0xFFFF0000u);
    // The box's top left corner, 3 pixels from its centre both ways, which fixes its size as well
    // as its place.
    EXPECT_EQ(at(57, 37), 0xFFFF0000u);
    EXPECT_EQ(at(20, 100), 0xFF0000FFu);
    // View 1 through the right port, turned: the marker 16 right of its centre shows 16 above
    // the port's centre (120, 60).
    EXPECT_EQ(at(120, 44), 0xFF00FF00u);
    // The marker reaches only 2 pixels from its own centre, so the port's centre shows the room's
    // blue.
    EXPECT_EQ(at(120, 60), 0xFF0000FFu);
    // This pixel is 30 right and 50 below the port's centre. Turned back, that is room point (190,
    // 190), left of the unturned view's edge at 200 but still inside the room.
    EXPECT_EQ(at(150, 110), 0xFF0000FFu);
}
