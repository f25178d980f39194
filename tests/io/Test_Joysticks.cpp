// The classic joysticks: the built-ins read a virtual joystick in the system's units (positions
// around 32767, buttons 1..32, the hat in degrees, the keypad direction), a controller of known
// layout shows the axes the game's pad recognition expects, and the joystick events of objects
// run in the frame in which the stick or a button changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/IO/IO_Joystick.h"
#include "Files/IO/IO_Main.h"
#include "tests/io/Input_TestSupport.h"
#include "tests/io/Pad_TestSupport.h"

using namespace fntest;
using namespace iotest;
using padtest::VirtualPad;

namespace {

// Each test here attaches virtual devices, moves their axes, buttons or hats, and checks what
// scripts get back. One fixture calls the joystick built-ins by name and compares their results.
// The other writes an object with joystick events, starts the game, creates an instance and runs
// input frames, recording which event subtypes ran. A device state set before a read or a frame
// stays as it is until the test changes it or unplugs the device. The shape built here has an
// unknown type, so it is read axis by axis, unlike the controller shape used in one test.
VirtualPad::Shape Stick(int32_t axes = 6, int32_t buttons = 12, int32_t hats = 1) {
    VirtualPad::Shape s;
    s.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    s.axes = axes;
    s.buttons = buttons;
    s.hats = hats;
    s.name = "Virtual stick";
    return s;
}

class Joysticks : public LibraryTest {
protected:
    // Fits the built-ins that take just an id; joystick_check_button also needs a button number
    // and is called directly.
    double Real(const char* name, double id) { return Call(name, id).real(); }
};

TEST_F(Joysticks, RegisteredBetweenTheMouseAndTheClearingBuiltIns) {
    const struct {
        const char* name;
        int32_t argc;
    } expected[] = {
        {"mouse_wheel_down", 0}, {"joystick_exists", 1}, {"joystick_direction", 1}, {"joystick_name", 1},
        {"joystick_axes", 1},    {"joystick_buttons", 1}, {"joystick_has_pov", 1},  {"joystick_check_button", 2},
        {"joystick_xpos", 1},    {"joystick_ypos", 1},   {"joystick_zpos", 1},      {"joystick_rpos", 1},
        {"joystick_upos", 1},    {"joystick_vpos", 1},   {"joystick_pov", 1},       {"keyboard_clear", 1},
    };
    // Indexes count from this neighbour, so built-ins registered before it can change in number
    // without breaking the test. The last row, keyboard_clear, catches a joystick built-in added
    // or lost in between.
    const int32_t first = IndexOf("mouse_wheel_down");
    for (int32_t i = 0; i < int32_t(sizeof expected / sizeof expected[0]); ++i) {
        const char* name = nullptr;
        // No row expects -99, so an argument count left unwritten fails the comparison.
        int32_t argc = -99;
        Code_Function_Get(first + i, &name, nullptr, &argc, nullptr);
        EXPECT_STREQ(name, expected[i].name) << "index " << first + i;
        EXPECT_EQ(argc, expected[i].argc) << expected[i].name;
    }
}

// Without a device the hat reads -1 and the direction 101, the resting values, not 0. The
// positions read 0, the same as a centred stick, so a script can tell the two apart only through
// joystick_exists.
TEST_F(Joysticks, NoJoystickAnswersWithTheNeutralResults) {
    EXPECT_EQ(Real("joystick_exists", 0), 0.0);
    EXPECT_EQ(Call("joystick_name", 0).text(), "");
    EXPECT_EQ(Real("joystick_axes", 0), 0.0);
    EXPECT_EQ(Real("joystick_buttons", 0), 0.0);
    EXPECT_EQ(Real("joystick_has_pov", 0), 0.0);
    EXPECT_EQ(Call("joystick_check_button", 0, 1).real(), 0.0);
    EXPECT_EQ(Real("joystick_xpos", 0), 0.0);
    EXPECT_EQ(Real("joystick_vpos", 0), 0.0);
    EXPECT_EQ(Real("joystick_pov", 0), -1.0);
    EXPECT_EQ(Real("joystick_direction", 0), 101.0);
}

TEST_F(Joysticks, AVirtualJoystickReadsInTheSystemsUnits) {
    VirtualPad stick(Stick());
    EXPECT_EQ(Real("joystick_exists", 0), 1.0);
    EXPECT_EQ(Real("joystick_exists", 1), 1.0) << "every id but 2 is the first joystick";
    EXPECT_EQ(Real("joystick_exists", 2), 0.0) << "there is no second one";
    EXPECT_EQ(Call("joystick_name", 0).text(), "Virtual stick");
    EXPECT_EQ(Real("joystick_axes", 0), 6.0);
    EXPECT_EQ(Real("joystick_buttons", 0), 12.0);
    EXPECT_EQ(Real("joystick_has_pov", 0), 1.0);

    // Raw centre is 0 + 32767 = 32767, and 32767 / 32767 - 1 = 0.
    EXPECT_EQ(Real("joystick_xpos", 0), 0.0) << "a centred stick";
    struct Axis {
        const char* name;
        int32_t index;
    };
    const Axis axes[] = {{"joystick_xpos", 0}, {"joystick_ypos", 1}, {"joystick_zpos", 2},
                         {"joystick_rpos", 3}, {"joystick_upos", 4}, {"joystick_vpos", 5}};
    // The lowest value, -32768, would give raw -1 and a result just under -1, yet exactly -1 is
    // expected, so raw positions stop at 0. The highest gives 65534 / 32767 - 1 = 1. Each axis
    // goes back to 0 afterwards, so a built-in reading a neighbouring axis would show 0 and fail.
    for (const Axis& a : axes) {
        stick.Axis(a.index, -32768);
        EXPECT_EQ(Real(a.name, 0), -1.0) << a.name;
        stick.Axis(a.index, 32767);
        EXPECT_NEAR(Real(a.name, 0), 65534.0 / 32767.0 - 1.0, 1e-12) << a.name;
        stick.Axis(a.index, 0);
    }

    // Device buttons count from 0 and script buttons from 1: index 11 is button 12 and index 2 is
    // button 3.
    stick.Button(11, true);
    stick.Button(2, true);
    struct Button {
        int32_t n;
        double down;
    };
    // Button 1 exists but is up, 13 is past the device's twelve, and 0 and 33 fall outside 1..32.
    // All four read 0.
    for (const Button& b : {Button{12, 1}, Button{3, 1}, Button{1, 0}, Button{13, 0}, Button{0, 0}, Button{33, 0}})
        EXPECT_EQ(Call("joystick_check_button", 0, b.n).real(), b.down) << "button " << b.n;

    struct Hat {
        uint8_t value;
        double degrees;
    };
    // Degrees run clockwise from up, with diagonals halfway, as 135 for right and down. Up is 0,
    // so a centred hat needs the separate value -1.
    for (const Hat& h : {Hat{SDL_HAT_CENTERED, -1}, Hat{SDL_HAT_UP, 0}, Hat{SDL_HAT_RIGHT, 90},
                         Hat{SDL_HAT_RIGHTDOWN, 135}, Hat{SDL_HAT_LEFTUP, 315}}) {
        stick.Hat(0, h.value);
        EXPECT_EQ(Real("joystick_pov", 0), h.degrees) << int(h.value);
    }
}

// The centre zone includes both its bounds. Raw 19999 (-12768) already counts as left or up, while
// 20000 (-12767) is still centre; raw 44000 (11233) is centre and 44001 (11234) is right or down.
TEST_F(Joysticks, DirectionIsTheNumericKeypadKeyOfTheStick) {
    VirtualPad stick(Stick());
    // The key is 96 plus the keypad digit, so 97 to 105 stand for 1 to 9 and 101 is the 5 in the
    // middle. Negative y is up: (0, -32768) gives 104, the 8.
    struct Case {
        int16_t x, y;
        double key;
    };
    // Raw positions are the value + 32767: 20,000 and 44,000 sit at -12767 and 11233.
    const Case cases[] = {
        {-32768, -32768, 103}, {0, -32768, 104},     {32767, -32768, 105}, {-32768, 0, 100},
        {0, 0, 101},           {32767, 0, 102},      {-32768, 32767, 97},  {0, 32767, 98},
        {32767, 32767, 99},    {-12768, -12768, 103}, {-12767, -12767, 101}, {11233, 11233, 101},
        {11234, 11234, 99},
    };
    // Both axes are set for every case, because the stick keeps the position of the case before.
    for (const Case& c : cases) {
        stick.Axis(0, c.x);
        stick.Axis(1, c.y);
        EXPECT_EQ(Real("joystick_direction", 0), c.key) << c.x << "," << c.y;
    }
}

TEST_F(Joysticks, TheSecondJoystickIsId2) {
    VirtualPad first(Stick());
    // Two axes, four buttons and no hat, so the checks below reach parts that this device lacks.
    VirtualPad::Shape shape = Stick(2, 4, 0);
    shape.name = "Second stick";
    VirtualPad second(shape);
    // Pressed on the second device alone; the last two checks would fail if the ids shared button
    // state.
    second.Button(0, true);
    EXPECT_EQ(Call("joystick_name", 2).text(), "Second stick");
    EXPECT_EQ(Real("joystick_axes", 2), 2.0);
    EXPECT_EQ(Real("joystick_has_pov", 2), 0.0);
    EXPECT_EQ(Real("joystick_pov", 2), -1.0) << "no hat reads as centred";
    EXPECT_EQ(Real("joystick_zpos", 2), -1.0) << "an axis the device lacks reads raw 0";
    EXPECT_EQ(Call("joystick_check_button", 2, 1).real(), 1.0);
    EXPECT_EQ(Call("joystick_check_button", 0, 1).real(), 0.0);
}

TEST_F(Joysticks, AControllerShowsItsSticksOnXYZAndRAndNoUOrV) {
    VirtualPad pad(padtest::Controller(0x045E, 0x028E));
    // Only four axes count, so U and V read -1 just as any axis a device lacks, while the resting
    // Z and R read 0.
    EXPECT_EQ(Real("joystick_axes", 0), 4.0);
    EXPECT_EQ(Real("joystick_buttons", 0), 10.0);
    EXPECT_EQ(Real("joystick_has_pov", 0), 1.0);
    // What the game's pad recognition reads at rest: Z and R answer, U and V read exactly -1.
    EXPECT_EQ(Real("joystick_zpos", 0), 0.0);
    EXPECT_EQ(Real("joystick_rpos", 0), 0.0);
    EXPECT_EQ(Real("joystick_upos", 0), -1.0);
    EXPECT_EQ(Real("joystick_vpos", 0), -1.0);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(Real("joystick_zpos", 0), -1.0) << "right stick x";
    EXPECT_GT(Real("joystick_ypos", 0), 0.99) << "left stick down";
    // Buttons in the order A, B, X, Y, shoulders, back, start, stick clicks.
    const SDL_GameControllerButton order[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,       SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    };
    // All ten buttons are read for each one pressed, which catches a wrong order as well as one
    // press showing up under two numbers. The release keeps the next round to a single button.
    for (int32_t n = 1; n <= 10; ++n) {
        pad.Button(order[n - 1], true);
        for (int32_t m = 1; m <= 10; ++m)
            EXPECT_EQ(Call("joystick_check_button", 0, m).real(), m == n ? 1.0 : 0.0) << n << " down, " << m;
        pad.Button(order[n - 1], false);
    }
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Real("joystick_pov", 0), 270.0) << "the d-pad is the hat";
}

TEST_F(Joysticks, AJoystickThatVanishesReadsAsNone) {
    VirtualPad stick(Stick());
    stick.Button(0, true);
    EXPECT_EQ(Call("joystick_check_button", 0, 1).real(), 1.0);
    // The button is still held at this point, so the 0 read below shows that no state outlives the
    // device.
    stick.Unplug();
    EXPECT_EQ(Real("joystick_exists", 0), 0.0);
    EXPECT_EQ(Call("joystick_check_button", 0, 1).real(), 0.0);
    EXPECT_EQ(Real("joystick_direction", 0), 101.0);
    // The built-ins find the new device without a frame being run in between, unlike the event
    // phase, which keeps its own record of presence.
    VirtualPad again(Stick());
    EXPECT_EQ(Real("joystick_exists", 0), 1.0) << "a new device answers at once";
}

// ---- the event phase -------------------------------------------------------------------------

class JoystickEvents : public InputGame {
protected:
    // Adds an event of type 6 and ties it to a handler that records its subtype. The tests call it
    // before Start, while the object is still being written. The handler holds this fixture's
    // pointer and appends to m_events, so the order of the entries is the order in which the
    // events ran.
    void Listen(Writer::Object& object, int32_t subtype) {
        const int32_t code = m_nextCode++;
        object.AddEvent(6, subtype, code);
        LoadedGame::On(code, [this, subtype](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            m_events.push_back(subtype);
        });
    }
    // The joystick subtypes that ran in one frame.
    std::vector<int32_t> Frame() {
        // Emptied first, so the result covers this one frame and a held button has to raise its
        // event anew to appear.
        m_events.clear();
        InputFrame();
        return m_events;
    }

private:
    using LoadedGame = test::LoadedGame;
    // Counts up over all objects of a test, giving each listener a code of its own; a shared code
    // could not tell two subtypes apart.
    int32_t m_nextCode = 0;
    std::vector<int32_t> m_events;
};

using Subtypes = std::vector<int32_t>;

TEST_F(JoystickEvents, DirectionsAndButtonsRunInTheFrameOfTheChange) {
    Writer::Object& object = file.Objects().Add("obj_stick");
    // Joystick 1 has 16 to 19 for left, right, up and down and 21 to 28 for buttons 1 to 8.
    // Joystick 2 has the same 15 higher, so its button 8 is 28 + 15 = 43.
    for (int32_t s : {16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41, 42, 43})
        Listen(object, s);
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);
    // Both devices are attached before the first Frame, so that frame finds them without
    // Host_PumpEvents.
    VirtualPad first(Stick());
    VirtualPad second(Stick(2, 8, 0));

    EXPECT_EQ(Frame(), Subtypes{});
    first.Button(2, true);
    EXPECT_EQ(Frame(), Subtypes{23}) << "button 3 of joystick 1 only";
    EXPECT_EQ(Frame(), Subtypes{23}) << "held: again in every frame";
    first.Button(2, false);
    first.Button(11, true);  // buttons past 8 raise nothing
    first.Axis(0, -32768);
    first.Axis(1, -32768);
    EXPECT_EQ(Frame(), (Subtypes{16, 18})) << "left and up in one frame";
    first.Axis(0, 32767);
    first.Axis(1, 32767);
    second.Button(7, true);
    // Raw 12767 lies below the 20,000 bound, so a stick pushed only part of the way already counts
    // as left, subtype 31.
    second.Axis(0, -20000);
    EXPECT_EQ(Frame(), (Subtypes{17, 19, 31, 43}));
    // Joystick 1 is centred so that only joystick 2, unplugged with its button and axis still
    // held, could raise anything.
    first.Axis(0, 0);
    first.Axis(1, 0);
    second.Unplug();
    EXPECT_EQ(Frame(), Subtypes{}) << "a joystick gone between two frames raises nothing";
}

TEST_F(JoystickEvents, AGameWithoutJoystickEventsNeverReadsThem) {
    Writer::Object& object = file.Objects().Add("obj_mouse");
    Listen(object, 4);  // a mouse event only
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);
    VirtualPad stick(Stick());
    stick.Button(0, true);
    EXPECT_EQ(Frame(), Subtypes{});
    // The first frame settles whether to poll at all, and with no joystick event in the game the
    // answer is no.
    EXPECT_TRUE(Joystick_PollingDecided());
    EXPECT_FALSE(Joystick_PollingEnabled());
    // Comparing with the whole mask requires each of its bits to be still set; reading presence
    // would clear them.
    EXPECT_EQ(Joystick_Presence() & kJoystickRecheck, kJoystickRecheck) << "the devices were never asked";
}

TEST_F(JoystickEvents, WithoutDirectInputNoJoystickEventRuns) {
    Writer::Object& object = file.Objects().Add("obj_stick");
    Listen(object, 21);
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);
    // Switched off before the first frame. The phase then stops before the question of polling is
    // settled, so it stays undecided rather than decided against.
    IO_SetDirectInput(false);
    VirtualPad stick(Stick());
    stick.Button(0, true);
    EXPECT_EQ(Frame(), Subtypes{});
    EXPECT_FALSE(Joystick_PollingDecided());
}

TEST_F(JoystickEvents, PresenceIsReadAgainWhenADeviceIsPlugged) {
    Writer::Object& object = file.Objects().Add("obj_stick");
    Listen(object, 21);
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);
    EXPECT_EQ(Frame(), Subtypes{}) << "no joystick: nothing is present";
    VirtualPad stick(Stick());
    // Held from here on, so its event runs in the first frame that knows of the device, without a
    // second press.
    stick.Button(0, true);
    EXPECT_EQ(Frame(), Subtypes{}) << "presence is not read in every frame";
    Host_PumpEvents();  // the device's arrival reaches the window as a device change
    EXPECT_EQ(Frame(), Subtypes{21});
}

}  // namespace
