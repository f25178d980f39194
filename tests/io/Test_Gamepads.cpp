// Gamepads: the value rules of one pad (thresholds, dead zones, axes read as buttons and buttons
// as axes), the gp_ constants of both slot kinds, virtual controllers read through the slots
// frame by frame, plugging and unplugging with their system events, and the built-ins' answers
// for slots that hold nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/io/Pad_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

using namespace fntest;
using padtest::VirtualPad;
using padtest::DrainSystemEvents;

namespace {

using Strings = std::vector<std::string>;

// Tests gamepad input at three levels: a GamepadDevice fed with arrays, the functions that map gp_
// constants to indices, and the built-ins called by name against virtual SDL devices. For the
// built-ins, Gamepad_Init makes the slots, 0 to 3 for Xbox-class controllers and 4 to 11 for other
// devices; a device plugged in later is found by Gamepad_DeviceChange. Changes to a virtual device
// reach the built-ins at the next Frame. DrainSystemEvents empties the queue, so each check of it
// covers what was posted since the one before.
constexpr int32_t gp_face1 = 32769, gp_face2 = 32770, gp_shoulderlb = 32775, gp_select = 32777,
                  gp_start = 32778, gp_padu = 32781, gp_padd = 32782, gp_padl = 32783, gp_padr = 32784,
                  gp_axislh = 32785, gp_axislv = 32786, gp_axisrh = 32787, gp_axisrv = 32788;

// A pad of 4 buttons and 2 axes whose next update sets these values.
void Feed(GamepadDevice& pad, std::vector<float> buttons, std::vector<float> axes) {
    // Values left out become 0, so an empty list means all buttons up or all axes centred. The
    // sizes must match the GamepadDevice(4, 2) the callers make.
    buttons.resize(4, 0.0f);
    axes.resize(2, 0.0f);
    pad.Update(buttons.data(), axes.data());
}

// In the codes the low bits are the index, 0x1000 reads a button instead of an axis, and 0x8000
// negates the result after the dead zone is applied. With a dead zone of 1 the rescaling would
// divide 0 by 0, which is why full deflection has its own cases.
TEST(GamepadDevice, AxisValueAppliesTheDeadZoneAndTheEncodings) {
    struct Case {
        float deadZone, axis0, button1;
        int32_t code;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.3f, 0, 0, 0.3f},
        {0.2f, 0.6f, 0, 0, 0.5f},       // (0.6 - 0.2) / (1 - 0.2)
        {0.2f, -0.6f, 0, 0, -0.5f},
        {0.2f, 0.1f, 0, 0, 0.0f},
        {0.2f, 0.2f, 0, 0, 0.0f},       // the edge is outside the dead zone: (0.2 - 0.2) / 0.8
        {1.0f, 1.0f, 0, 0, 1.0f},       // a dead zone of 1: the sign of a full deflection
        {1.0f, -1.0f, 0, 0, -1.0f},
        {1.0f, 0.9f, 0, 0, 0.0f},
        {0.0f, 0.3f, 0, 0x8000, -0.3f},  // negated
        {0.2f, 0.6f, 0, 0x8000, -0.5f},
        {0.0f, 0.3f, 0.75f, 0x1001, 0.75f},  // button 1 read as an axis
        {0.0f, 0.3f, 0, 2, 0.0f},        // past the axes
        {0.0f, 0.3f, 0, -1, 0.0f},
    };
    for (const Case& c : cases) {
        // A new pad for each case keeps the values of one update from showing up as the previous
        // values of the next.
        GamepadDevice pad(4, 2);
        pad.axisDeadZone = c.deadZone;
        Feed(pad, {0, c.button1}, {c.axis0, 0});
        EXPECT_NEAR(pad.AxisValue(c.code), c.expected, 1e-6) << "dead zone " << c.deadZone << ", axis " << c.axis0
                                                             << ", code 0x" << std::hex << c.code;
    }
}

// Here 0x1000 reads an axis as a button and 0x2000 selects its negative half, returned as a
// positive value. Unlike AxisValue, the result is not rescaled: 0.3 with a dead zone of 0.25 stays
// 0.3, where rescaling would give 0.05 / 0.75, about 0.07.
TEST(GamepadDevice, AxesReadAsButtonsGiveOnlyTheirDirectionOutsideTheDeadZone) {
    struct Case {
        float deadZone, axis1;
        int32_t code;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.7f, 0x1001, 0.7f},  {0.0f, 0.7f, 0x3001, 0.0f},  {0.0f, -0.7f, 0x3001, 0.7f},
        {0.0f, -0.7f, 0x1001, 0.0f}, {0.25f, 0.2f, 0x1001, 0.0f}, {0.25f, -0.2f, 0x3001, 0.0f},
        {0.25f, 0.3f, 0x5001, 0.3f},  // the 0x4000 bit changes nothing
        {0.0f, 0.7f, 0x1002, 0.0f},  // past the axes
    };
    for (const Case& c : cases) {
        GamepadDevice pad(4, 2);
        pad.axisDeadZone = c.deadZone;
        Feed(pad, {}, {0, c.axis1});
        EXPECT_NEAR(pad.ButtonValue(c.code), c.expected, 1e-6) << "code 0x" << std::hex << c.code;
    }
}

// Pressed and released come from comparing the last two updates, so the same values must be fed
// twice to move from "110" to "100". The threshold here is the pad's default, 0.5.
TEST(GamepadDevice, PressedAndReleasedLastExactlyOneUpdate) {
    GamepadDevice pad(4, 2);
    pad.SetConnected(true);
    // Button 0 as the frames see it: check, pressed, released.
    auto state = [&] {
        return std::to_string(pad.ButtonCheck(0)) + std::to_string(pad.ButtonPressed(0)) +
               std::to_string(pad.ButtonReleased(0));
    };
    Feed(pad, {0.4f}, {});
    EXPECT_EQ(state(), "000") << "below the threshold";
    Feed(pad, {0.5f}, {});
    EXPECT_EQ(state(), "110") << "the threshold itself counts as down";
    Feed(pad, {1.0f}, {});
    EXPECT_EQ(state(), "100");
    Feed(pad, {0.0f}, {});
    EXPECT_EQ(state(), "001");
    Feed(pad, {0.0f}, {});
    EXPECT_EQ(state(), "000");
    // An axis pushed past the threshold is a button press too.
    Feed(pad, {}, {0.0f, -0.8f});
    // The repeated update makes the previous state down as well: the check stays true while
    // pressed ends. The negative half reads as 0.8, above the threshold of 0.5.
    Feed(pad, {}, {0.0f, -0.8f});
    EXPECT_TRUE(pad.ButtonCheck(0x3001));
    EXPECT_FALSE(pad.ButtonPressed(0x3001));
    Feed(pad, {}, {0.0f, 0.0f});
    EXPECT_TRUE(pad.ButtonReleased(0x3001));
}

TEST(GamepadDevice, ButtonsPastTheCountAreNeverDownEvenWithAThresholdOfZero) {
    GamepadDevice pad(4, 2);
    // A missing button reads as 0, and 0 reaches a threshold of 0. The index therefore has to be
    // checked as well as the value, or buttons the pad lacks would count as down.
    pad.buttonThreshold = 0.0f;
    Feed(pad, {}, {});
    EXPECT_TRUE(pad.ButtonCheck(3)) << "a threshold of 0: every button of the pad is down";
    // 4 is the first index past the count, 4095 the largest below the 0x1000 flag, and -1 has
    // every flag bit set.
    for (int32_t b : {4, 100, 4095, -1}) {
        EXPECT_FALSE(pad.ButtonCheck(b)) << b;
        EXPECT_FALSE(pad.ButtonPressed(b)) << b;
        EXPECT_FALSE(pad.ButtonReleased(b)) << b;
        EXPECT_EQ(pad.ButtonValue(b), 0.0f) << b;
    }
}

TEST(GamepadDevice, CountsShowOnlyWhileConnectedAndDisconnectingClearsTheValues) {
    // SetConnected posts to the shared event queue, where an earlier test in the same process may
    // have left an event; the exact list checked at the end needs an empty start.
    Async_ResetAll();
    GamepadDevice pad(16, 4);
    EXPECT_EQ(pad.ButtonCount(), 0);
    EXPECT_EQ(pad.AxisCount(), 0);
    pad.SetConnected(true);
    EXPECT_EQ(pad.ButtonCount(), 16);
    EXPECT_EQ(pad.AxisCount(), 4);
    // Everything is non-zero so that the clearing shows. If only the current values were cleared,
    // a button going from 1 to 0 would read as released.
    std::vector<float> buttons(16, 1.0f), axes(4, 0.5f);
    pad.Update(buttons.data(), axes.data());
    // Strengths are limited to 0 to 1: 1.5 becomes 1 and -0.25 becomes 0.
    pad.SetVibration(1.5f, -0.25f);
    EXPECT_EQ(pad.VibrationLeft(), 1.0f);
    EXPECT_EQ(pad.VibrationRight(), 0.0f);
    pad.SetConnected(false);
    EXPECT_EQ(pad.ButtonValue(3), 0.0f);
    EXPECT_EQ(pad.AxisValue(1), 0.0f);
    EXPECT_FALSE(pad.ButtonReleased(3)) << "the previous values are cleared as well";
    // A pad outside the slots reports itself as slot -1.
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad discovered -1", "gamepad lost -1"}));
}

TEST(GamepadMapping, ConstantsBecomeTheIndicesOfEachSlotKind) {
    struct Case {
        int32_t value, xinput, other;
    };
    // In the other slots the d-pad constants become axis codes: 0x1021 is the positive half of
    // axis 33 and 0x3021 its negative half, with axis 32 used the same way for right and left.
    // Plain indices such as 7 and 32767 pass unchanged, while values above the constants' start
    // that name no button, such as 40000, give 0.
    const Case buttons[] = {
        {gp_face1, 12, 0},       {gp_face2, 13, 1},        {32771, 14, 2},      {32772, 15, 3},
        {32773, 8, 4},           {32774, 9, 5},            {gp_shoulderlb, 10, 6}, {32776, 11, 7},
        {gp_select, 5, 8},       {gp_start, 4, 9},         {32779, 6, 10},      {32780, 7, 11},
        {gp_padu, 0, 0x1021},    {gp_padd, 1, 0x3021},     {gp_padl, 2, 0x3020}, {gp_padr, 3, 0x1020},
        {gp_axislh, 0, 0},       {40000, 0, 0},            {7, 7, 7},            {32767, 32767, 32767},
    };
    for (const Case& c : buttons) {
        // Slots 0 and 3 are the first and last of the numbered kind and 4 is the first of the
        // other kind, so both sides of the border are covered.
        EXPECT_EQ(Gamepad_MapButton(0, c.value), c.xinput) << c.value;
        EXPECT_EQ(Gamepad_MapButton(3, c.value), c.xinput) << c.value;
        EXPECT_EQ(Gamepad_MapButton(4, c.value), c.other) << c.value;
    }
    // The numbered slots add 0x8000 to the vertical axes, so those constants read negated and down
    // comes out positive, as it does in the other slots.
    const Case axes[] = {
        {gp_axislh, 0, 0}, {gp_axislv, 0x8001, 1}, {gp_axisrh, 2, 2}, {gp_axisrv, 0x8003, 5},
        {gp_face1, 0, 0},  {3, 3, 3},
    };
    for (const Case& c : axes) {
        EXPECT_EQ(Gamepad_MapAxis(0, c.value), c.xinput) << c.value;
        EXPECT_EQ(Gamepad_MapAxis(11, c.value), c.other) << c.value;
    }
}

class Gamepads : public LibraryTest {
protected:
    // The input start of one frame, which updates the pads.
    void Frame() { IO_Start(); }
    double Real(const char* name, double slot, double a) { return Call(name, slot, a).real(); }
    // Gives three digits for check, pressed and released: "110" on the frame a button goes down,
    // "100" while it is held, "001" on the frame it comes up and "000" after that.
    std::string Buttons(int32_t slot, int32_t b) {
        return std::to_string(int(Real("gamepad_button_check", slot, b))) +
               std::to_string(int(Real("gamepad_button_check_pressed", slot, b))) +
               std::to_string(int(Real("gamepad_button_check_released", slot, b)));
    }
};

TEST_F(Gamepads, RegisteredInOrderWithTheirArgumentCounts) {
    // The loop checks indices from 0, so the table must hold nothing but the gamepad functions.
    Code_Function_Clear();
    Gamepad_RegisterFunctions();
    const struct {
        const char* name;
        int32_t argc;
    } expected[] = {
        {"gamepad_is_supported", 0},          {"gamepad_get_device_count", 0},
        {"gamepad_is_connected", 1},          {"gamepad_get_description", 1},
        {"gamepad_get_button_threshold", 1},  {"gamepad_set_button_threshold", 2},
        {"gamepad_get_axis_deadzone", 1},     {"gamepad_set_axis_deadzone", 2},
        {"gamepad_button_count", 1},          {"gamepad_button_check", 2},
        {"gamepad_button_check_pressed", 2},  {"gamepad_button_check_released", 2},
        {"gamepad_button_value", 2},          {"gamepad_axis_count", 1},
        {"gamepad_axis_value", 2},            {"gamepad_set_vibration", 3},
        {"gamepad_set_color", 2},             {"gamepad_set_colour", 2},
    };
    ASSERT_EQ(Code_Function_Count(), 18);
    for (int32_t i = 0; i < 18; ++i) {
        const char* name = nullptr;
        // These starting values differ from anything expected, so an entry that Code_Function_Get
        // does not fill in fails the checks.
        int32_t argc = -99;
        uint8_t flag = 0;
        Code_Function_Get(i, &name, nullptr, &argc, &flag);
        EXPECT_STREQ(name, expected[i].name) << "index " << i;
        EXPECT_EQ(argc, expected[i].argc) << expected[i].name;
        EXPECT_EQ(flag, 1) << expected[i].name;
    }
    Code_Function_Clear();
}

TEST_F(Gamepads, AControllerFillsTheFirstOtherSlotAndIsReadFrameByFrame) {
    // Plugged in before Gamepad_Init, so the device is found while the slots are made and no
    // Gamepad_DeviceChange is needed.
    VirtualPad device(padtest::Controller());
    Gamepad_Init();
    EXPECT_EQ(Real("gamepad_get_device_count", 0, 0), 12.0);
    EXPECT_EQ(Call("gamepad_is_supported").real(), 1.0);
    EXPECT_EQ(Call("gamepad_get_description", 4).text(), "Virtual pad") << "named from the start";
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 0.0) << "connected by its first update";
    Frame();
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad discovered 4"}));
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 1.0);
    // The counts are those of the slot's own layout, not of the device, which has 15 buttons and 6
    // axes.
    EXPECT_EQ(Call("gamepad_button_count", 4).real(), 128.0);
    EXPECT_EQ(Call("gamepad_axis_count", 4).real(), 40.0);
    for (int32_t slot : {0, 1, 2, 3, 5, 11}) EXPECT_EQ(Call("gamepad_is_connected", slot).real(), 0.0) << slot;

    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Buttons(4, gp_face1), "000") << "nothing changes between two updates";
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "110");
    EXPECT_EQ(Buttons(4, 0), "110") << "the raw index of the same button";
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "100");
    device.Button(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "001");
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "000");

    // The d-pad is hat 0: up reads through its cosine axis.
    device.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    device.Button(SDL_CONTROLLER_BUTTON_START, true);
    // Half deflection, 16384 of 32767, is a little over 0.5, hence the wider tolerance of 1e-3
    // below. The other two are full deflections.
    device.Axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    device.Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    device.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_EQ(Buttons(4, gp_padu), "110");
    // Down reads the negative half of the axis that is now at +1, so it gives 0; left reads the
    // sine axis, which is at 0.
    EXPECT_EQ(Buttons(4, gp_padd), "000");
    EXPECT_EQ(Buttons(4, gp_padl), "000");
    EXPECT_EQ(Buttons(4, gp_start), "110");
    EXPECT_EQ(Buttons(4, gp_shoulderlb), "110") << "a trigger pulled fully is a pressed button";
    EXPECT_NEAR(Real("gamepad_axis_value", 4, gp_axislh), 0.5, 1e-3);
    EXPECT_NEAR(Real("gamepad_axis_value", 4, gp_axisrv), -1.0, 1e-6);
    EXPECT_NEAR(Real("gamepad_axis_value", 4, 33), 1.0, 1e-6) << "hat 0 cosine";
    EXPECT_NEAR(Real("gamepad_axis_value", 4, 32), 0.0, 1e-6) << "hat 0 sine";
    // No Frame follows: the dead zone is applied when a value is read, not when the pad is
    // updated. The reading goes from 0.5 to 0.3 / 0.8 = 0.375.
    Call("gamepad_set_axis_deadzone", 4, 0.2);
    EXPECT_NEAR(Real("gamepad_axis_value", 4, gp_axislh), (0.5 - 0.2) / 0.8, 1e-3);
    EXPECT_EQ(DrainSystemEvents(), Strings{});
}

TEST_F(Gamepads, MappingsFromTheEnvironmentMakeAJoystickAController) {
    VirtualPad::Shape shape;
    shape.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    shape.axes = 2;
    shape.buttons = 4;
    shape.name = "Mapped stick";
    char guid[64] = {};
    {
        // Plugged in only to learn the GUID that the mapping has to start with; the inner scope
        // pulls it out again before the real device is attached.
        VirtualPad probe(shape);
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
    }
    // SDL reads the mapping variable when its controller interface starts. The interface is
    // stopped here and started again by the next VirtualPad, after the variable is set.
    PadSystem_Stop();
    // The mapping crosses the inputs on purpose: A comes from button 3 and the left stick's x from
    // axis 1. A slot that read the raw layout would give different answers in the checks below.
    const std::string mapping = std::string(guid) + ",Mapped stick,a:b3,b:b2,leftx:a1,lefty:a0,";
    test::ScopedEnv env("SDL_GAMECONTROLLERCONFIG", mapping.c_str());
    VirtualPad device(shape);
    Gamepad_Init();
    device.Button(3, true);
    device.Axis(1, 32767);
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "110") << "its button 4 is the controller's A";
    EXPECT_EQ(Buttons(4, 3), "000") << "the slot holds the controller's layout, not the raw buttons";
    EXPECT_NEAR(Real("gamepad_axis_value", 4, gp_axislh), 1.0, 1e-3);
    EXPECT_NEAR(Real("gamepad_axis_value", 4, gp_axislv), 0.0, 1e-3);
}

TEST_F(Gamepads, PlayedBackInputLeavesThePadsAlone) {
    VirtualPad device(padtest::Controller());
    Gamepad_Init();
    Frame();
    IO_SetPlaybackFile("/nonexistent/skarrow-playback");
    // Pressed while playback is set and never let go, so one action serves both checks.
    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "000") << "recorded input has no pads";
    IO_SetPlaybackFile(nullptr);
    // The button is still down, and the first update after playback reports it as newly pressed,
    // because the skipped frame did not store it as a previous value.
    Frame();
    EXPECT_EQ(Buttons(4, gp_face1), "110");
}

TEST_F(Gamepads, XboxClassControllersUseTheNumberedSlotsOnlyWhenTheGameAllowsThem) {
    VirtualPad device(padtest::Controller(0x045E, 0x028E));
    Gamepad_Init();
    Frame();
    // All twelve slots are checked, because the controller must not turn up in one of the other
    // slots instead.
    for (int32_t slot = 0; slot < 12; ++slot) EXPECT_EQ(Call("gamepad_is_connected", slot).real(), 0.0) << slot;
    EXPECT_EQ(DrainSystemEvents(), Strings{}) << "a game whose usage word lacks bit 2 never sees them";

    // 4 is bit 2 of the usage word. Gamepad_Init has to run again, as the slots made before do not
    // pick up the change.
    Header_SetValue112(4);
    Gamepad_Init();
    // No Frame was needed here, unlike in an other slot, where a device found by Gamepad_Init
    // connects at its first update.
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad discovered 0"})) << "found when the slots are made";
    EXPECT_EQ(Call("gamepad_get_description", 0).text(), "Xbox 360 Controller (XInput STANDARD GAMEPAD)");
    EXPECT_EQ(Call("gamepad_button_count", 0).real(), 16.0);
    EXPECT_EQ(Call("gamepad_axis_count", 0).real(), 4.0);
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 0.0);

    device.Button(SDL_CONTROLLER_BUTTON_A, true);
    device.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    // SDL counts down as positive, but the slot's raw axis 1 has up positive, so it stores -32767
    // / 32768. The gp_axislv constant negates that again, which gives the positive value checked
    // below.
    device.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pushed down
    device.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_EQ(Buttons(0, gp_face1), "110");
    EXPECT_EQ(Buttons(0, 12), "110") << "A is bit 12";
    EXPECT_EQ(Buttons(0, gp_select), "110");
    EXPECT_EQ(Buttons(0, gp_face2), "000");
    EXPECT_NEAR(Real("gamepad_axis_value", 0, gp_axislv), 32767.0 / 32768.0, 1e-6) << "down is positive";
    EXPECT_NEAR(Real("gamepad_axis_value", 0, 1), -32767.0 / 32768.0, 1e-6) << "the raw axis has up positive";
    // The fully pulled trigger becomes 255, and 255 / 256 is about 0.996, so the value stays just
    // below 1.
    EXPECT_NEAR(Real("gamepad_button_value", 0, 32776), 255.0 / 256.0, 1e-6) << "the right trigger, analogue";

    // The motors get the strengths at the pad's next update.
    Call("gamepad_set_vibration", 0, 0.5, 1.0);
    Frame();
    EXPECT_GT(device.rumble.calls, 0);
    // The first strength drives the low motor and the second the high one: 0.5 * 65535 = 32767.5
    // is cut to 32767, and 1.0 gives 65535.
    EXPECT_EQ(device.rumble.low, 32767);
    EXPECT_EQ(device.rumble.high, 65535);

    // Gone between two frames: the next update finds it unreadable.
    EXPECT_EQ(DrainSystemEvents(), Strings{});
    device.Unplug();
    Frame();
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad lost 0"}));
    EXPECT_EQ(Call("gamepad_get_description", 0).text(), "");
    EXPECT_EQ(Buttons(0, gp_face1), "000");
    // A device notification after the loss must not post a second event for the same pad.
    Gamepad_DeviceChange();
    EXPECT_EQ(DrainSystemEvents(), Strings{});
}

// An Xbox-class controller is described by the kind the platform reports; a kind the table has
// no text for (an arcade pad, a throttle) leaves the description empty.
TEST_F(Gamepads, XboxClassControllersAreDescribedByTheirKind) {
    // Has to come before Gamepad_Init in the loop, since the slots are made according to this
    // word.
    Header_SetValue112(4);
    const struct {
        SDL_JoystickType type;
        const char* description;
    } cases[] = {
        {SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Xbox 360 Controller (XInput STANDARD GAMEPAD)"},
        {SDL_JOYSTICK_TYPE_WHEEL, "Xbox 360 Controller (XInput WHEEL)"},
        {SDL_JOYSTICK_TYPE_ARCADE_STICK, "Xbox 360 Controller (XInput ARCADE STICK)"},
        {SDL_JOYSTICK_TYPE_FLIGHT_STICK, "Xbox 360 Controller (XInput FLIGHT STICK)"},
        {SDL_JOYSTICK_TYPE_DANCE_PAD, "Xbox 360 Controller (XInput DANCE PAD)"},
        {SDL_JOYSTICK_TYPE_GUITAR, "Xbox 360 Controller (XInput GUITAR)"},
        {SDL_JOYSTICK_TYPE_DRUM_KIT, "Xbox 360 Controller (XInput DRUM KIT)"},
        {SDL_JOYSTICK_TYPE_ARCADE_PAD, ""},
        {SDL_JOYSTICK_TYPE_THROTTLE, ""},
    };
    for (const auto& c : cases) {
        VirtualPad::Shape shape = padtest::Controller(0x045E, 0x028E);
        shape.type = c.type;
        VirtualPad device(shape);
        // Only a plain controller gets a layout by itself; the others are given one, as the
        // platform's database gives one to the real devices.
        char guid[64] = {};
        // The GUID can be read only once the device is attached, and the mapping must be added
        // before Gamepad_Init looks for controllers. Index 0 is right because each pass has just
        // one device plugged in.
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
        SDL_GameControllerAddMapping((std::string(guid) + ",Virtual pad,a:b0,b:b1,leftx:a0,lefty:a1,").c_str());
        Gamepad_Init();
        EXPECT_EQ(Call("gamepad_is_connected", 0).real(), 1.0) << c.type;
        EXPECT_EQ(Call("gamepad_get_description", 0).text(), c.description) << c.type;
        // Frees the pads while their device still exists; the VirtualPad unplugs itself at the end
        // of the pass, and the next pass makes new slots.
        Gamepad_FreeAll();
    }
    // Removes the events the loop's pads posted, so they do not reach a later test.
    DrainSystemEvents();
}

TEST_F(Gamepads, PluggingAndUnpluggingPostTheSystemEventsAndReuseThePad) {
    Gamepad_Init();
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 0.0);
    Frame();
    auto first = std::make_unique<VirtualPad>(padtest::Controller());
    // Stands for the notification of a changed device. It finds and connects the new pad at once,
    // so the event is there before any Frame.
    Gamepad_DeviceChange();
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad discovered 4"}));
    EXPECT_EQ(Call("gamepad_get_description", 4).text(), "Virtual pad");
    first->Button(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_EQ(Buttons(4, gp_face2), "110");

    // The device vanishes between two frames: the next update finds it gone.
    first->Unplug();
    EXPECT_EQ(Buttons(4, gp_face2), "110") << "the values of the last update stay until the next";
    Frame();
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad lost 4"}));
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 0.0);
    EXPECT_EQ(Buttons(4, gp_face2), "000");
    EXPECT_EQ(Call("gamepad_button_count", 4).real(), 0.0);
    // The notification arrives after the update has already reported the loss, so it adds no
    // event; the description is empty afterwards.
    Gamepad_DeviceChange();
    EXPECT_EQ(DrainSystemEvents(), Strings{}) << "lost once only";
    EXPECT_EQ(Call("gamepad_get_description", 4).text(), "");

    // A different product and name make it clear that slot 4 now describes the second device and
    // not the first one's leftovers.
    VirtualPad::Shape shape = padtest::Controller(0x1209, 0x0002);
    shape.name = "Second pad";
    VirtualPad second(shape);
    Gamepad_DeviceChange();
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad discovered 4"})) << "the returned pad serves the new one";
    EXPECT_EQ(Call("gamepad_get_description", 4).text(), "Second pad");

    // A restarted game hears about the connected pads again.
    IO_AnnounceGamepads();
    EXPECT_EQ(DrainSystemEvents(), (Strings{"gamepad discovered 4"}));
}

TEST_F(Gamepads, EachNewDeviceTakesTheNextFreePadAndANinthFindsNone) {
    std::vector<std::unique_ptr<VirtualPad>> devices;
    Gamepad_Init();
    // Eight other slots, 4 to 11, meet nine devices. Notifying after each one fixes the order, so
    // device i lands in slot 4 + i and the last finds no place.
    for (int32_t i = 0; i < 9; ++i) {
        VirtualPad::Shape shape = padtest::Controller(0x1209, uint16_t(0x10 + i));
        shape.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // joysticks of unknown layout take slots too
        shape.buttons = 4;
        devices.push_back(std::make_unique<VirtualPad>(shape));
        Gamepad_DeviceChange();
    }
    Strings expected;
    for (int32_t slot = 4; slot < 12; ++slot) expected.push_back("gamepad discovered " + std::to_string(slot));
    EXPECT_EQ(DrainSystemEvents(), expected);
    // The ninth device holds the same button as the eighth. Had it been given a slot already in
    // use, the button would show in one of slots 4 to 10.
    devices[8]->Button(3, true);
    devices[7]->Button(3, true);
    Frame();
    EXPECT_EQ(Buttons(11, 3), "110") << "the eighth device's buttons in its own order";
    for (int32_t slot = 4; slot < 11; ++slot) EXPECT_EQ(Buttons(slot, 3), "000") << "the ninth disturbs none";
}

TEST_F(Gamepads, SlotsThatHoldNothingGiveNeutralAnswers) {
    Gamepad_Init();
    Frame();
    // -1 and 12 lie just outside the valid range of 0 to 11, and 99 lies far outside.
    for (double slot : {-1.0, 12.0, 99.0}) {
        const std::string at = "slot " + std::to_string(slot);
        EXPECT_EQ(Call("gamepad_is_connected", slot).real(), 0.0) << at;
        EXPECT_EQ(Call("gamepad_get_description", slot).text(), "") << at;
        EXPECT_EQ(Call("gamepad_button_count", slot).real(), 0.0) << at;
        EXPECT_EQ(Call("gamepad_axis_count", slot).real(), 0.0) << at;
        EXPECT_EQ(Buttons(int32_t(slot), gp_face1), "000") << at;
        EXPECT_EQ(Real("gamepad_button_value", slot, gp_face1), 0.0) << at;
        EXPECT_EQ(Real("gamepad_axis_value", slot, gp_axislh), 0.0) << at;
        Call("gamepad_set_vibration", slot, 1.0, 1.0);
        // 5.0 would be refused with an error on a real pad. No error is expected here, so the slot
        // has to be checked before the value.
        Call("gamepad_set_button_threshold", slot, 5.0);
    }
    // A missing slot answers 0, while an existing pad that never connected answers its default of
    // 0.5; the last check of this test shows the difference.
    EXPECT_EQ(Call("gamepad_get_button_threshold", 12).real(), 0.0);
    EXPECT_EQ(errors.Take(), "") << "out-of-range slots are not errors";
    // An other slot without a device holds a pad that never connected.
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 0.0);
    EXPECT_EQ(Call("gamepad_button_count", 4).real(), 0.0);
    EXPECT_EQ(Buttons(4, gp_face1), "000");
    EXPECT_EQ(Call("gamepad_get_button_threshold", 4).real(), 0.5);
}

TEST_F(Gamepads, ThresholdAndDeadZoneOutsideZeroToOneAreRefused) {
    Gamepad_Init();
    struct Case {
        const char* setter;
        const char* getter;
        double value;
        const char* error;
        double after;
    };
    // The cases run in order on the same pad, and after is what the getter returns once the setter
    // was called. The two refused thresholds leave 0.5 in place and 0.25 then replaces it. The
    // limit 1.0 itself is accepted.
    const Case cases[] = {
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", 1.5,
         "Button threshold is outside the accepted range", 0.5},
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", -0.1,
         "Button threshold is outside the accepted range", 0.5},
        {"gamepad_set_button_threshold", "gamepad_get_button_threshold", 0.25, "", 0.25},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", 2.0, "Axis dead zone is outside the accepted range",
         0.0},
        {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", 1.0, "", 1.0},
    };
    for (const Case& c : cases) {
        // Slot 0 has no device plugged in; the settings belong to the slot's pad and can be
        // changed without one.
        Call(c.setter, 0, c.value);
        EXPECT_EQ(errors.Take(), c.error) << c.setter << " " << c.value;
        EXPECT_EQ(Call(c.getter, 0).real(), c.after) << c.setter << " " << c.value;
    }
    EXPECT_EQ(Call("gamepad_get_button_threshold", 1).real(), 0.5) << "each pad has its own";
}

TEST_F(Gamepads, ColourIsPrintedInThePadsByteOrder) {
    Gamepad_Init();
    test::ConsoleCapture out;
    // The three colour bytes are reversed and 0x1000000 is added: 0x112233 becomes 0x332211 and
    // prints as 0x1332211, and 0xFF becomes 0xFF0000 and prints as 0x1ff0000. Both spellings of
    // the function give the same output.
    Call("gamepad_set_colour", 0, 0x112233);
    Call("gamepad_set_color", 0, 0xFF);
    EXPECT_EQ(out.Text(), "setting pad color to 0x1332211\nsetting pad color to 0x1ff0000\n");
}

TEST_F(Gamepads, WithoutTheControllerInterfaceTheChecksWarnOnce) {
    // No slots were made and the interface never started.
    test::ConsoleCapture out;
    EXPECT_EQ(Call("gamepad_is_supported").real(), 0.0);
    EXPECT_EQ(Call("gamepad_get_device_count").real(), 0.0);
    Call("gamepad_button_check", 0, gp_face1);
    Call("gamepad_axis_value", 0, gp_axislh);
    // Four built-ins were called, but the text is expected once, and without a line end.
    EXPECT_EQ(out.Text(), "!!!!! xinput1_3.dll not found. Gamepad support disabled");
}

TEST_F(Gamepads, WithoutDirectInputOnlyTheNumberedSlotsExist) {
    VirtualPad device(padtest::Controller());
    // Must come before Gamepad_Init, which then makes 4 slots instead of 12. The attached device
    // is of the kind that needs an other slot, so neither the frame nor the notification may
    // report it.
    IO_SetDirectInput(false);
    Gamepad_Init();
    Frame();
    EXPECT_EQ(Call("gamepad_get_device_count").real(), 4.0);
    EXPECT_EQ(Call("gamepad_is_connected", 4).real(), 0.0);
    Gamepad_DeviceChange();
    EXPECT_EQ(DrainSystemEvents(), Strings{});
}

TEST_F(Gamepads, SetCountResizesTheSlotsWithoutDeletingPads) {
    Gamepad_Init();
    test::ConsoleCapture out;
    Gamepad_SetCount(6);
    EXPECT_EQ(out.Text(), "Attempting to set gamepadcount to 6\n");
    EXPECT_EQ(Call("gamepad_get_device_count").real(), 6.0);
    // Slot 5 is the last one kept, and its pad still answers with the default threshold.
    EXPECT_EQ(Call("gamepad_get_button_threshold", 5).real(), 0.5);
    // Growing from 6 to 8 does not bring back the pads that slots 6 and 7 held before the count
    // was lowered: slot 7 gives 0, the answer of an empty slot, and not 0.5.
    Gamepad_SetCount(8);
    EXPECT_EQ(Call("gamepad_get_button_threshold", 7).real(), 0.0) << "new slots are empty";
}

}  // namespace
