// The mouse as scripts see it: its room position through the views, its window and GUI
// positions, the per-device button checks, and the GUI size.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Run/Run_InputEvents.h"
#include "tests/graphics/FakeDevice.h"
#include "tests/io/Input_TestSupport.h"

using namespace iotest;
using fntest::Call;

namespace {

// The tests push mouse events into a window of 320 x 240, run a frame's input phases and read the
// result through the device_mouse built-ins. A position passes from the window through the views
// into the room, or through a map into the GUI. This room description is what RoomSource hands to
// the window code, so a test fills it in before installing that source. The GUI tests change the
// GUI size by script and check the size and the map that follow from it.
WindowRoomInfo g_room;
// Copies the room at each call, so it reports whatever the test last stored.
bool RoomSource(WindowRoomInfo* info) {
    *info = g_room;
    return true;
}

class MouseDevices : public FakeDeviceFixture {
protected:
    void SetUp() override {
        FakeDeviceFixture::SetUp();
        // The fake device has to run before the input is set up. App surface and client size below
        // repeat its 320 x 240 at port scale 1, so expected values need no further scaling. If
        // this assertion fails, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(Start(0, 320, 240));
        RegisterInputBuiltins();
        IO_Init();
        Host_PumpEvents();
        IO_Start();  // the first frame
        Window_SetAppSurface(true, 320, 240);
        Window_SetClientSizeField(320, 240);
        Window_SetPortScale(1, 1);
    }
    void TearDown() override {
        // The source is removed first, so the shutdown and later tests no longer reach this room;
        // the rest is undone in the reverse order of SetUp.
        Window_SetRoomInfoSource(nullptr);
        IO_Shutdown();
        FakeDeviceFixture::TearDown();
    }

    // Moves the mouse to a window point and runs a frame's input phases.
    static void MoveTo(int32_t x, int32_t y) {
        PushMotion(x, y);
        PumpAndFrame();
    }

    test::ScriptErrorCapture errors;
};

TEST_F(MouseDevices, TheMouseRoomPositionGoesThroughTheViewUnderIt) {
    g_room = WindowRoomInfo{};
    g_room.exists = true;
    g_room.width = 400;
    g_room.height = 300;
    g_room.viewVisible[0] = g_room.viewVisible[1] = true;
    ViewPort_ResetAll();
    // View 0 shows (100, 50)-(180, 110) in the left half of the window, magnified twice; view 1
    // shows (0, 0)-(160, 120) in the right half, unscaled.
    ViewPort_Set(0, 0, 0, 160, 120, 100, 50, 80, 60, 0, -1, -1);
    ViewPort_Set(1, 160, 0, 160, 120, 0, 0, 160, 120, 0, -1, -1);

    struct Case {
        const char* what;
        bool room;
        int32_t windowX, windowY;
        int32_t roomX, roomY;
    };
    // View 0 shows 80 x 60 room units in 160 x 120 pixels, so (40, 30) becomes 100 + 20 = 120 and
    // 50 + 15 = 65. At (41, 31) the halves 120.5 and 65.5 go to the even neighbours 120 and 66. In
    // view 1, x 200 is 40 past its left edge.
    const Case cases[] = {
        {"through view 0", true, 40, 30, 120, 65},
        {"view 0's corner", true, 0, 0, 100, 50},
        {"odd pixels round to even", true, 41, 31, 120, 66},
        {"through view 1", true, 200, 60, 40, 60},
        {"view 1's edge", true, 160, 119, 0, 119},
        {"no room: the window position", false, 77, 66, 77, 66},
    };
    for (const Case& c : cases) {
        // A null source stands for having no room, and the window position then comes through
        // unchanged.
        Window_SetRoomInfoSource(c.room ? RoomSource : nullptr);
        MoveTo(c.windowX, c.windowY);
        EXPECT_EQ(Call("device_mouse_x", 0).real(), c.roomX) << c.what;
        EXPECT_EQ(Call("device_mouse_y", 0).real(), c.roomY) << c.what;
        // The position stored by the frame in MoveTo has to agree with the one the built-in gives.
        EXPECT_EQ(IO_GetMouseRoomX(), float(c.roomX)) << c.what << ": the mouse phase's position";
        EXPECT_EQ(IO_GetMouseRoomY(), float(c.roomY)) << c.what;
        EXPECT_EQ(Call("device_mouse_raw_x", 0).real(), c.windowX) << c.what;
        EXPECT_EQ(Call("device_mouse_raw_y", 0).real(), c.windowY) << c.what;
    }
    // Device 10 does not exist, and its positions read 0.
    EXPECT_EQ(Call("device_mouse_raw_x", 10).real(), 0.0);
    EXPECT_EQ(Call("device_mouse_x", 10).real(), 0.0);
}

TEST_F(MouseDevices, TheGuiSizeBuiltins) {
    struct Step {
        const char* call;
        double a, b;
        int32_t width, height;
    };
    // Every step starts from the state the last one left. Maximising therefore has to drop the 640
    // x 360 set before it. A width of -1 counts as unset and falls back to 320, while the height
    // of 100 given with it is kept.
    const Step steps[] = {
        {nullptr, 0, 0, 320, 240},  // unset: the back buffer's size
        {"display_set_gui_size", 640, 360, 640, 360},
        {"display_set_gui_maximise", 1, 1, 320, 240},
        {"display_set_gui_size", -1, 100, 320, 100},
        {"display_set_gui_maximise", 2, 3, 320, 240},
    };
    for (const Step& s : steps) {
        if (s.call) {
            const fntest::Val result = Call(s.call, s.a, s.b);
            if (std::string(s.call) == "display_set_gui_size") {
                EXPECT_EQ(result.real(), 0.0);
            }
        }
        EXPECT_EQ(Call("display_get_gui_width").real(), s.width) << (s.call ? s.call : "start");
        EXPECT_EQ(Call("display_get_gui_height").real(), s.height) << (s.call ? s.call : "start");
    }
    // A reference to the live settings, so the checks after the next call see its effect without
    // fetching them again.
    const GuiSizeSettings& settings = GUI_GetSizeSettings();
    EXPECT_EQ(settings.maximise, 1);
    EXPECT_EQ(settings.xScale, 2.0f);
    EXPECT_EQ(settings.yScale, 3.0f);
    // The call gave two scales and no offsets, so the offset keeps its unset mark.
    EXPECT_EQ(settings.xOffset, kGuiOffsetUnset);
    // Setting a size ends maximising and puts the scale back from 2 to 1.
    Call("display_set_gui_size", 10, 20);
    EXPECT_EQ(settings.maximise, 0);
    EXPECT_EQ(settings.xScale, 1.0f);
}

TEST_F(MouseDevices, AChangeOfGuiSizeIsAppliedAtOnceOnlyWhileTheGuiIsDrawn) {
    // The 320 x 240 window at (100, 50), read through the window-to-GUI map after each call.
    MoveTo(100, 50);
    struct Step {
        bool drawingGui;
        const char* call;
        double a, b;
        double guiX, guiY;
    };
    // Over the 320 x 240 window, a GUI of 160 x 120 turns (100, 50) into 100 * 160 / 320 = 50 and
    // 50 * 120 / 240 = 25. Maximising by 4 and 2 divides instead: 100 / 4 and 50 / 2 are both 25.
    // The last row changes the size outside the pass, so the map before it still answers.
    const Step steps[] = {
        {false, "display_set_gui_size", 160, 120, 100, 50},  // kept for the next GUI pass
        {true, "display_set_gui_size", 160, 120, 50, 25},
        {true, "display_set_gui_size", 640, 120, 200, 25},
        {true, "display_set_gui_maximise", 4, 2, 25, 25},
        {false, "display_set_gui_size", 32, 24, 25, 25},
    };
    for (const Step& s : steps) {
        // Set ahead of the call, since the call itself decides whether to apply the size now.
        GUI_SetPassActive(s.drawingGui);
        Call(s.call, s.a, s.b);
        EXPECT_EQ(Call("device_mouse_x_to_gui", 0).real(), s.guiX) << s.call << "(" << s.a << ", " << s.b << ")";
        EXPECT_EQ(Call("device_mouse_y_to_gui", 0).real(), s.guiY) << s.call << "(" << s.a << ", " << s.b << ")";
    }
    // The flag is shared state and would otherwise stay set for later tests.
    GUI_SetPassActive(false);
}

TEST_F(MouseDevices, DevicePositionsMapIntoTheGuiRoundedDown) {
    struct Case {
        float map[6];
        int32_t windowX, windowY;
        double guiX, guiY;
    };
    // The last two numbers of a map are the x and y offsets: 120 * 0.1 + 0.7 = 12.7 gives 12. The
    // negative row tells rounding down from cutting off: -0.5 becomes -1 and -2.25 becomes -3, not
    // 0 and -2.
    const Case cases[] = {
        {{1, 0, 0, 1, 0, 0}, 30, 40, 30, 40},
        {{0.1f, 0, 0, 0.1f, 0.7f, 0.25f}, 120, 10, 12, 1},      // 12.7 and 1.25
        {{1, 0, 0, 1, -0.5f, -3.25f}, 0, 1, -1, -3},           // -0.5 and -2.25
        {{0, 1, 1, 0, 0, 0}, 5, 9, 9, 5},                       // the axes swapped
    };
    for (const Case& c : cases) {
        GUI_SetWindowToGuiMap(c.map);
        MoveTo(c.windowX, c.windowY);
        EXPECT_EQ(Call("device_mouse_x_to_gui", 0).real(), c.guiX) << c.windowX;
        EXPECT_EQ(Call("device_mouse_y_to_gui", 0).real(), c.guiY) << c.windowY;
    }
    // Unlike device_mouse_x, which gives 0, the GUI position of a missing device is undefined.
    EXPECT_EQ(Call("device_mouse_x_to_gui", 10).kind(), uint32_t(VALUE_UNDEFINED));
}

TEST_F(MouseDevices, PerDeviceButtonChecks) {
    PushMotion(5, 5);
    PushButton(3, true, 5, 5);
    PumpAndFrame();
    struct Case {
        const char* name;
        int32_t device, button;
        double result;
    };
    // Button -1 asks for any button and 0 for none. With button 3 down on device 0, -1 gives 1 and
    // 0 gives 0, while the idle device 1 answers 1 to 0. Nothing was released in this frame, so
    // released with 0 is 1 as well. Device 12 does not exist and gives 0 even for -1.
    const Case cases[] = {
        {"device_mouse_check_button", 0, 3, 1},          {"device_mouse_check_button", 0, -1, 1},
        {"device_mouse_check_button", 0, 0, 0},          {"device_mouse_check_button", 1, 3, 0},
        {"device_mouse_check_button", 1, 0, 1},          {"device_mouse_check_button", 0, 4, 0},
        {"device_mouse_check_button_pressed", 0, 3, 1},  {"device_mouse_check_button_pressed", 0, 1, 0},
        {"device_mouse_check_button_released", 0, 0, 1}, {"device_mouse_check_button", 12, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(c.name, c.device, c.button).real(), c.result) << c.name << "(" << c.device << ", " << c.button << ")";
    // The release shows in the next frame, where the button counts as released and no longer as
    // down.
    PushButton(3, false, 5, 5);
    PumpAndFrame();
    EXPECT_EQ(Call("device_mouse_check_button_released", 0, 3).real(), 1.0);
    EXPECT_EQ(Call("device_mouse_check_button", 0, 3).real(), 0.0);
}

}  // namespace
