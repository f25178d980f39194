// Keys that scripts synthesise, the host's own key state behind keyboard_check_direct and the
// lock keys, and the built-ins that wait for a key or a button.
#include <gtest/gtest.h>

#include "Files/IO/IO_State.h"
#include "tests/io/Input_TestSupport.h"

using namespace iotest;
using fntest::Call;

namespace {

class SynthesisedKeys : public InputGame {};

TEST_F(SynthesisedKeys, APressedKeyComesBackThroughTheMessagesOfThisProgramOnly) {
    Start();
    Call("keyboard_key_press", 'A');
    EXPECT_EQ(Call("keyboard_check_direct", 'A').real(), 0.0) << "delivered at the next pump";
    Host_PumpEvents();
    EXPECT_EQ(Call("keyboard_check_direct", 'A').real(), 1.0);
    InputFrame();
    EXPECT_EQ(Call("keyboard_check_pressed", 'A').real(), 1.0);
    EXPECT_EQ(Call("keyboard_check", 'A').real(), 1.0);
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "a") << "with the character a key-down gives";
    Call("keyboard_key_release", 'A');
    PumpAndFrame();
    EXPECT_EQ(Call("keyboard_check_released", 'A').real(), 1.0);
    EXPECT_EQ(Call("keyboard_check_direct", 'A').real(), 0.0);

    // A sided modifier arrives under its generic code and then its own, as typed ones do; with
    // Shift held a letter gives its capital.
    Call("keyboard_key_press", 161);
    Call("keyboard_key_press", 'B');
    Call("keyboard_key_press", 8);
    Call("keyboard_key_press", '7');
    PumpAndFrame();
    EXPECT_EQ(Call("keyboard_check", 16).real(), 1.0);
    EXPECT_EQ(Call("keyboard_check", 161).real(), 1.0);
    EXPECT_EQ(Call("keyboard_check", 160).real(), 0.0);
    EXPECT_STREQ(IO_GetKeyboardStringUtf8(), "a") << "B, then backspace; no digit under Shift";
    EXPECT_EQ(Call("keyboard_check_direct", 161).real(), 1.0);
    EXPECT_EQ(Call("keyboard_check_direct", 16).real(), 1.0);
    Call("keyboard_key_press", 300);  // no such key: nothing
    PumpAndFrame();
}

TEST_F(SynthesisedKeys, TheDirectCheckReadsTheKeyboardBypassingTheKeyMap) {
    Start();
    Call("keyboard_set_map", 'A', 'B');
    PushKey(SDLK_a, true);
    PushKey(SDLK_RCTRL, true);
    PumpAndFrame();
    EXPECT_EQ(Call("keyboard_check_direct", 'A').real(), 1.0);
    EXPECT_EQ(Call("keyboard_check_direct", 'B').real(), 0.0);
    EXPECT_EQ(Call("keyboard_check", 'A').real(), 0.0);
    EXPECT_EQ(Call("keyboard_check_direct", 163).real(), 1.0);
    EXPECT_EQ(Call("keyboard_check_direct", 162).real(), 0.0);
    PushKey(SDLK_a, false);
    Host_PumpEvents();
    EXPECT_EQ(Call("keyboard_check_direct", 'A').real(), 0.0) << "at once, before any frame";
}

TEST_F(SynthesisedKeys, NumLockIsToggledBySynthesisingItsKey) {
    Start();
    const bool on = Call("keyboard_get_numlock").real() != 0.0;
    Call("keyboard_set_numlock", on ? 1 : 0);  // already so: nothing is sent
    PumpAndFrame();
    EXPECT_EQ(Call("keyboard_check_released", 144).real(), 0.0);
    Call("keyboard_set_numlock", on ? 0 : 1);
    PumpAndFrame();
    EXPECT_EQ(Call("keyboard_get_numlock").real() != 0.0, !on);
    EXPECT_EQ(Call("keyboard_check_pressed", 144).real(), 1.0);
    EXPECT_EQ(Call("keyboard_check_released", 144).real(), 1.0);
    // While Num Lock is held down its state reads off.
    PushKey(SDLK_NUMLOCKCLEAR, true);
    Host_PumpEvents();
    EXPECT_EQ(Call("keyboard_get_numlock").real(), 0.0);
    PushKey(SDLK_NUMLOCKCLEAR, false);
    Host_PumpEvents();
    EXPECT_EQ(Call("keyboard_get_numlock").real() != 0.0, on) << "a typed Num Lock toggles it back";
}

TEST_F(SynthesisedKeys, WaitingEndsWithTheFirstKeyOrButtonOrWhenTheGameStops) {
    Start();
    Run_SetRunning(true);
    PushKey(SDLK_a, true);
    IO_SetLastKey('Z');
    PushKey(SDLK_q, true);
    Call("keyboard_wait");
    EXPECT_EQ(IO_Pending().lastKey, 'Q') << "the last key was cleared first, then the queue pumped";
    PushButton(2, true, 1, 1);
    Call("mouse_wait");
    InputFrame();
    EXPECT_EQ(IO_GetLastMouseButton(0), 2);

    // The window closing ends a wait that no key will end.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    Call("keyboard_wait");
    EXPECT_FALSE(Run_IsRunning());
    Call("mouse_wait");
}

}  // namespace
