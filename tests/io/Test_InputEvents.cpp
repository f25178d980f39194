// SDL events pushed into the queue become keyboard, key-press, key-release and mouse events of
// the objects in the frames they belong to, and the keyboard and mouse built-ins agree with them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Run/Run_InputEvents.h"
#include "tests/io/Input_TestSupport.h"
#include "tests/motion/Motion_TestSupport.h"

using namespace iotest;
using test::LoadedGame;

namespace {

// Tests describe objects with Listen, start the game, push SDL events and compare the labels that
// Frame returns. The order of the labels is part of what is checked.
class InputEvents : public InputGame {
protected:
    // Gives the object an event whose code records "type,subtype" in the current frame's list.
    void Listen(Writer::Object& object, int32_t type, int32_t subtype) {
        // One fresh code index per event ties the object's entry in the game file to the handler
        // registered below.
        const int32_t code = m_nextCode++;
        object.AddEvent(type, subtype, code);
        const std::string label = std::to_string(type) + "," + std::to_string(subtype);
        LoadedGame::On(code, [this, label](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            // Needs a list already opened by Frame; a listened event that ran before the first
            // Frame would find m_frames empty.
            m_frames.back().push_back(label);
            // The hook is looked up when the event runs, so a test may set it after its Listen
            // calls.
            if (m_onEvent) m_onEvent(label, self);
        });
    }

    // Runs one frame after pumping the queued events; the events it raised, in order.
    std::vector<std::string> Frame() {
        // The new list has to exist before the frame runs, because the handlers append to the last
        // one.
        m_frames.emplace_back();
        PumpAndFrame();
        return m_frames.back();
    }

    // An instance of object 0 whose mask (sprite 0, set up by the test) places it.
    CInstance* Masked(CRoom* room, float x, float y) {
        CInstance* i = room->CreateInstance(x, y, 0);
        i->SetMaskIndex(0);
        return i;
    }

    // Optional; called after the label is recorded, with the instance that runs the event.
    std::function<void(const std::string&, CInstance*)> m_onEvent;
    mtest::FakeSprites sprites;

private:
    int32_t m_nextCode = 0;
    std::vector<std::vector<std::string>> m_frames;
};

using Events = std::vector<std::string>;

TEST_F(InputEvents, KeyEventsRunInTheFramesOfTheirMessagesWithTheChecksAgreeing) {
    Writer::Object& keys = file.Objects().Add("obj_keys");
    // Type 5 is a held key, 9 a press and 10 a release. Subtype 0 stands for no key and 1 for any
    // key.
    for (int32_t type : {5, 9, 10})
        for (int32_t subtype : {0, 1, int('A')}) Listen(keys, type, subtype);
    std::map<std::string, std::string> checks;
    m_onEvent = [&](const std::string& label, CInstance*) {
        // Only the events of 'A' (65) are of interest. The shortest label, "5,0", has three
        // characters, so size() - 2 cannot wrap around.
        if (label.compare(label.size() - 2, 2, "65") != 0) return;
        // Three digits in the order held, pressed, released: "110" is a key that went down in this
        // frame and is still down.
        checks[label] = std::to_string(int(CallReal("keyboard_check", 'A'))) +
                         std::to_string(int(CallReal("keyboard_check_pressed", 'A'))) +
                         std::to_string(int(CallReal("keyboard_check_released", 'A')));
    };
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);

    EXPECT_EQ(Frame(), (Events{"5,0", "9,0", "10,0"})) << "no key: the no-key forms";
    PushKey(SDLK_a, true);
    EXPECT_EQ(Frame(), (Events{"5,65", "9,65", "5,1", "9,1", "10,0"}));
    EXPECT_EQ(checks["5,65"], "110");
    EXPECT_EQ(checks["9,65"], "110");
    PushKey(SDLK_a, true, true);  // auto-repeat
    // A repeat keeps the key held but is no new press, so the press side falls back to its no-key
    // form, "9,0".
    EXPECT_EQ(Frame(), (Events{"5,65", "5,1", "9,0", "10,0"}));
    PushKey(SDLK_a, false);
    EXPECT_EQ(Frame(), (Events{"10,65", "5,0", "9,0", "10,1"}));
    EXPECT_EQ(checks["10,65"], "001");
    // Down and up between two frames: pressed and released in the same frame, not held.
    PushKey(SDLK_a, true);
    PushKey(SDLK_a, false);
    // The held event "5,65" runs once even though the key is already up again, so code that
    // listens only for held keys still notices a quick tap.
    EXPECT_EQ(Frame(), (Events{"5,65", "9,65", "10,65", "5,1", "9,1", "10,1"}));
    EXPECT_EQ(Frame(), (Events{"5,0", "9,0", "10,0"}));
}

TEST_F(InputEvents, ModifiersAndPunctuationRaiseTheirCodesAbove128) {
    Writer::Object& keys = file.Objects().Add("obj_keys");
    for (int32_t code : {16, 160, 161, 186, 222}) {
        Listen(keys, 5, code);
        Listen(keys, 9, code);
        Listen(keys, 10, code);
    }
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);

    PushKey(SDLK_LSHIFT, true);
    EXPECT_EQ(Frame(), (Events{"5,16", "9,16", "5,160", "9,160"})) << "the generic and the sided code";
    EXPECT_EQ(CallReal("keyboard_check", 160), 1.0);
    PushKey(SDLK_SEMICOLON, true);
    PushKey(SDLK_QUOTE, true);
    // Shift is still held but no longer newly pressed, so it raises only type 5. The codes run in
    // ascending order.
    EXPECT_EQ(Frame(), (Events{"5,16", "5,160", "5,186", "9,186", "5,222", "9,222"}));
    EXPECT_EQ(CallReal("keyboard_check_pressed", 186), 1.0);
    EXPECT_EQ(CallReal("keyboard_check", 222), 1.0);
    PushKey(SDLK_LSHIFT, false);
    PushKey(SDLK_RSHIFT, true);
    // Both shifts changed before one frame. The generic code 16 is pressed and released and still
    // held through the right key, while 160 is only released and 161 is held and pressed. Within
    // one code the order is held, pressed, released.
    EXPECT_EQ(Frame(), (Events{"5,16", "9,16", "10,16", "10,160", "5,161", "9,161", "5,186", "5,222"}));
    // A key whose layout gives another character counts by its place on the keyboard.
    PushKey(SDLK_RSHIFT, false);
    PushKey(SDLK_SEMICOLON, false);
    PushKey(SDLK_QUOTE, false);
    // Uses up the three releases, so that the next list shows only the new key.
    Frame();
    PushKey(0xF6 /* a layout's o with diaeresis */, true, false, SDL_SCANCODE_SEMICOLON);
    EXPECT_EQ(Frame(), (Events{"5,186", "9,186"}));
}

TEST_F(InputEvents, TheAnyAndNoKeyAndButtonFormsOfTheChecks) {
    Start();
    struct Case {
        const char* name;
        double argument;
        double before, held;
    };
    // For keys, 0 asks for "none" and 1 for "any"; for buttons, 0 is "none" and -1 "any". The
    // "none" form of the released checks is 1 in both columns, because nothing is let go in either
    // frame. Codes out of range, such as key 300 and button 7, read as 0.
    const Case cases[] = {
        {"keyboard_check", 0, 1, 0},          {"keyboard_check", 1, 0, 1},
        {"keyboard_check", 'X', 0, 1},        {"keyboard_check", 'Y', 0, 0},
        {"keyboard_check", 300, 0, 0},        {"keyboard_check_pressed", 0, 1, 0},
        {"keyboard_check_pressed", 1, 0, 1},  {"keyboard_check_pressed", 300, 0, 0},
        {"keyboard_check_released", 0, 1, 1}, {"keyboard_check_released", 1, 0, 0},
        {"mouse_check_button", -1, 0, 1},     {"mouse_check_button", 0, 1, 0},
        {"mouse_check_button", 2, 0, 1},      {"mouse_check_button", 1, 0, 0},
        {"mouse_check_button", 7, 0, 0},      {"mouse_check_button_pressed", -1, 0, 1},
        {"mouse_check_button_pressed", 0, 1, 0}, {"mouse_check_button_released", 0, 1, 1},
        {"mouse_check_button_released", -1, 0, 0},
    };
    Frame();
    std::vector<double> before;
    // All the idle values are read before any input is pushed, since the checks answer from the
    // current frame's state.
    for (const Case& c : cases) before.push_back(CallReal(c.name, c.argument));
    PushKey(SDLK_x, true);
    PushButton(2, true, 3, 3);
    Frame();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(before[i], cases[i].before) << cases[i].name << "(" << cases[i].argument << ") with nothing held";
        EXPECT_EQ(CallReal(cases[i].name, cases[i].argument), cases[i].held)
            << cases[i].name << "(" << cases[i].argument << ") while X and the right button are held";
    }
}

TEST_F(InputEvents, AnInstanceCreatedDuringAKeyWalkWaitsForTheNextWalk) {
    Writer::Object& first = file.Objects().Add("obj_first");
    Writer::Object& second = file.Objects().Add("obj_second");
    Listen(first, 5, 'A');
    Listen(second, 5, 'A');
    // The any-key event gives a second walk in the same frame, after the one for 'A', in which the
    // new instance can be seen to take part.
    Listen(second, 5, 1);
    CRoom* room = Start();
    room->CreateInstance(0, 0, 0);
    const int32_t old = room->CreateInstance(0, 0, 1)->id;
    std::vector<std::string> visits;
    int32_t made = -1;
    m_onEvent = [&](const std::string& label, CInstance* self) {
        visits.push_back(label + (self->id == old ? " old" : (self->id == made ? " new" : " first")));
        // The first object's walk comes before the second's, which must not reach the new one.
        if (self->object_index == 0) made = room->CreateInstance(0, 0, 1)->id;
    };
    PushKey(SDLK_a, true);
    Frame();
    // The walk for 65 visits the first instance, which creates the new one, and then only the old
    // one. The any-key walk that follows starts afresh and visits both.
    EXPECT_EQ(visits, (std::vector<std::string>{"5,65 first", "5,65 old", "5,1 old", "5,1 new"}));
}

TEST_F(InputEvents, MouseEventsGoToTheInstanceUnderTheMouseAndToEveryInstance) {
    Writer::Object& target = file.Objects().Add("obj_target");
    // Subtypes 0, 3, 4 and 7 (left held, no button, left pressed, left released) need the mouse
    // over the instance; 10 and 11 are enter and leave. The others reach the instance wherever the
    // mouse is: 12 and 13 for a press or release, 50, 53 and 56 for the left button, 60 and 61 for
    // the wheel.
    for (int32_t subtype : {0, 3, 4, 7, 10, 11, 12, 13, 50, 53, 56, 60, 61}) Listen(target, 6, subtype);
    CRoom* room = Start();
    sprites.Add(0, 51, 51);
    Masked(room, 100, 100);  // (100, 100) to (150, 150)

    PushMotion(5, 5);
    EXPECT_EQ(Frame(), Events{}) << "first observed outside: no change from the start state";
    PushMotion(120, 120);
    EXPECT_EQ(Frame(), (Events{"6,3", "6,10"}));
    PushButton(1, true, 120, 120);
    EXPECT_EQ(Frame(), (Events{"6,0", "6,50", "6,4", "6,12", "6,53"})) << "held before pressed";
    EXPECT_EQ(CallReal("mouse_check_button_pressed", 1), 1.0);
    EXPECT_EQ(CallReal("mouse_check_button", 1), 1.0);
    EXPECT_EQ(Frame(), (Events{"6,0", "6,50"}));
    PushButton(1, false, 120, 120);
    // The button counts as up in the frame of its release, so the no-button event "6,3" runs
    // beside "6,7".
    EXPECT_EQ(Frame(), (Events{"6,3", "6,7", "6,13", "6,56"}));
    EXPECT_EQ(CallReal("mouse_check_button_released", 1), 1.0);
    PushMotion(200, 5);
    PushWheel(1);
    EXPECT_EQ(Frame(), (Events{"6,11", "6,60"})) << "global events do not need the mouse";
    PushWheel(-2);
    PushButton(1, true, 200, 5);
    PushButton(2, true, 200, 5);
    // Button 1 gives "6,12" and "6,53", button 2 only "6,12", as nothing listens for its own
    // press. The mouse is outside, so "6,0" and "6,4" stay away, and a wheel move of -2 still
    // makes a single "6,61".
    EXPECT_EQ(Frame(), (Events{"6,50", "6,12", "6,53", "6,12", "6,61"})) << "one global press per button";
    EXPECT_EQ(CallReal("mouse_wheel_down"), 1.0);
    EXPECT_EQ(CallReal("mouse_wheel_up"), 0.0);
}

TEST_F(InputEvents, ANewFormatGameRunsTheHeldEventsAfterThePressedOnes) {
    Writer::Object& target = file.Objects().Add("obj_target");
    for (int32_t subtype : {0, 4, 12, 50, 53}) Listen(target, 6, subtype);
    CRoom* room = Start();
    sprites.Add(0, 51, 51, 10, 10);
    Masked(room, 10, 10);  // (0, 0) to (50, 50)
    Game_SetNewFormat(true);
    PushMotion(20, 20);
    PushButton(1, true, 20, 20);
    // The older format, in the test above, gives the held pair "6,0", "6,50" first for the same
    // input.
    EXPECT_EQ(Frame(), (Events{"6,4", "6,12", "6,53", "6,0", "6,50"}));
    // The setting is not part of the fixture and would carry over into later tests. EXPECT_EQ does
    // not leave the test, so this line is reached even after a mismatch.
    Game_SetNewFormat(false);
}

TEST_F(InputEvents, AnInstanceWithOnlyMouseEnterIsStillObservedEveryFrame) {
    Writer::Object& target = file.Objects().Add("obj_target");
    Listen(target, 6, 10);
    CRoom* room = Start();
    sprites.Add(0, 51, 51, 10, 10);
    CInstance* i = Masked(room, 10, 10);
    PushMotion(20, 20);
    EXPECT_EQ(Frame(), Events{"6,10"});
    // The low two bits are 1 inside and 2 outside, and 3 << 2 is added in the frame where that
    // changed. Entering gives 1 + 12 = 13, leaving 2 + 12 = 14, and the next quiet frame 2 alone.
    EXPECT_EQ(i->mouse_state, 1u | (3u << 2));
    PushMotion(80, 80);
    EXPECT_EQ(Frame(), Events{});
    EXPECT_EQ(i->mouse_state, 2u | (3u << 2));
    EXPECT_EQ(Frame(), Events{});
    EXPECT_EQ(i->mouse_state, 2u);
    PushMotion(20, 20);
    // Entering is noticed again only because the move outside was recorded, although no event
    // listened for it.
    EXPECT_EQ(Frame(), Events{"6,10"});
}

TEST_F(InputEvents, TypedTextAndBackspaceReachTheKeyboardString) {
    Start();
    // Three characters in four bytes, as the second is two bytes of UTF-8. Backspace removes the
    // "y" and "!" takes its place.
    PushText("h\xc3\xa9y");
    PushKey(SDLK_BACKSPACE, true);
    PushKey(SDLK_BACKSPACE, false);
    PushText("!");
    Frame();
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "h\xc3\xa9!");
    EXPECT_EQ(IO_GetLastChar(), '!');
    // Typed text sets the last character but not the last key, which is still the backspace (8).
    EXPECT_EQ(IO_GetLastKey(), 8);
}

TEST_F(InputEvents, ClearingBuiltinsPumpTheWaitingMessagesFirst) {
    Start();
    PushKey(SDLK_a, true);
    PushKey(SDLK_b, true);
    PushButton(1, true, 1, 1);
    PushButton(3, true, 1, 1);
    // Both keys are still waiting in the queue here. The call takes them in first and then clears
    // 'A' alone, so 'B' shows as held in the next frame.
    fntest::Call("keyboard_clear", 'A');
    // -1 clears every button, so both the left and the middle one are up afterwards.
    fntest::Call("mouse_clear", -1);
    Frame();
    EXPECT_FALSE(IO_KeyDown('A')) << "the key went down before the clear and was cleared";
    EXPECT_TRUE(IO_KeyDown('B'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_FALSE(IO_MouseButtonDown(3, 0));
    PushKey(SDLK_c, true);
    fntest::Call("io_clear");
    Frame();
    EXPECT_FALSE(IO_KeyDown('B'));
    EXPECT_FALSE(IO_KeyDown('C'));
    PushKey(SDLK_d, true);
    // Takes in the waiting messages without starting a frame, so 'D' is gathered but not yet
    // visible.
    fntest::Call("io_handle");
    EXPECT_FALSE(IO_KeyDown('D')) << "the live set changes only at the frame";
    Frame();
    EXPECT_TRUE(IO_KeyDown('D'));
}

TEST_F(InputEvents, TheKeyMapBuiltins) {
    Start();
    fntest::Call("keyboard_set_map", 'A', 'Z');
    EXPECT_EQ(CallReal("keyboard_get_map", 'A'), 'Z');
    // A code outside the map comes back unchanged.
    EXPECT_EQ(CallReal("keyboard_get_map", 400), 400);
    PushKey(SDLK_a, true);
    Frame();
    // The map is applied as the message arrives: the key for 'A' counts as 'Z' and leaves no trace
    // under its own code.
    EXPECT_EQ(CallReal("keyboard_check", 'Z'), 1.0);
    EXPECT_EQ(CallReal("keyboard_check", 'A'), 0.0);
    fntest::Call("keyboard_unset_map");
    EXPECT_EQ(CallReal("keyboard_get_map", 'A'), 'A');
}

TEST_F(InputEvents, FocusLossClearsTheInput) {
    Start();
    PushKey(SDLK_a, true);
    Frame();
    ASSERT_TRUE(IO_KeyDown('A'));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is pushed, so only the loss of focus can have let go of 'A'.
    SDL_PushEvent(&e);
    Frame();
    EXPECT_FALSE(IO_KeyDown('A'));
}

TEST_F(InputEvents, UnderTheMouseMeansInsideAPreciseMaskNotJustItsBox) {
    Writer::Object& target = file.Objects().Add("obj_target");
    Listen(target, 6, 0);
    Listen(target, 6, 10);
    CRoom* room = Start();
    sprites.Add(0, 40, 40, 0, 0, true);  // a disc inscribed in (0, 0) to (39, 39)
    Masked(room, 0, 0);
    // The disc's centre is near (19.5, 19.5) and its radius about 20. From (2, 2) the distance is
    // about 17.5 * 1.41 = 24.7, which is outside, though the point lies within the 40 x 40 box.
    PushMotion(2, 2);
    PushButton(1, true, 2, 2);
    EXPECT_EQ(Frame(), Events{}) << "the box's corner lies outside the disc";
    PushMotion(20, 20);
    // The button is still held from the earlier press, so moving onto the disc brings the held
    // event together with the enter event.
    EXPECT_EQ(Frame(), (Events{"6,0", "6,10"}));
}

}  // namespace
