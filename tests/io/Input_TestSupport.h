// Input tests: SDL events pushed into the queue as a desktop would send them, frames made of the
// input phases in the frame step's order (the main loop's pointer copy, IO_Start, the keyboard,
// joystick and mouse phases), and a game with a window whose objects record their input events.
#pragma once

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Tazu_Input.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_InputBlock.h"
#include "Files/IO/IO_Main.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Room/Room_Class.h"
#include "Files/Run/Run_Loop.h"
#include "Platform/Host.h"
#include "Win32/Win32_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/support/TestIsolation.h"

namespace iotest {

inline void PushKey(SDL_Keycode sym, bool down, bool repeat = false, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

inline void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
}

inline void PushMotion(int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// Button 1 left, 2 right, 3 middle.
inline void PushButton(int32_t button, bool down, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = uint8_t(button == 1 ? SDL_BUTTON_LEFT : (button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE));
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

inline void PushWheel(int32_t dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = dy;
    SDL_PushEvent(&e);
}

// The main loop's copy of the pending pointer records before a tick.
inline void CopyPointerRecords() { memcpy(Win32_PreviousInputBlock(), Win32_InputBlock(), kInputBlockSize); }

// The input part of one frame step.
inline void InputFrame() {
    CopyPointerRecords();
    IO_Start();
    Run_KeyboardEvents();
    Run_JoystickEvents();
    Run_MouseEvents();
}

// Pumps the queued events into the pending set, then runs a frame.
inline void PumpAndFrame() {
    Host_PumpEvents();
    InputFrame();
}

inline void RegisterInputBuiltins() { test::UseBuiltinTable(); }

inline double CallReal(const char* name, double a) { return fntest::Call(name, a).real(); }
inline double CallReal(const char* name) { return fntest::Call(name).real(); }

// A window fed by SDL events, the input state, and a loaded game of the test's own.
class InputGame : public ::testing::Test {
protected:
    void SetUp() override {
        WindowGameSettings settings;
        settings.caption = "input";
        Window_SetGameSettings(settings);
        Window_Create(320, 240);
        ASSERT_NE(Window_GetHandle(), nullptr);
        IO_Init();
        Host_PumpEvents();  // whatever the window's creation queued
        // The first snapshot starts the pending set from the live one; the tests' input comes after.
        IO_Start();
        RegisterInputBuiltins();
    }
    void TearDown() override {
        Room_SetCurrent(nullptr);
        delete m_room;
        IO_Shutdown();
        Window_Destroy(Window_GetHandle());
        Host_Shutdown();
    }

    // Loads the file, builds the per-event object lists and makes a current room.
    CRoom* Start() {
        game.LoadAndPrepare(file);
        ObjectLists_Build();
        m_room = new CRoom();
        Room_SetCurrent(m_room);
        return m_room;
    }

    test::ScriptErrorCapture errors;
    test::LoadedGame game;
    Writer::CGameDataWriter file;

private:
    CRoom* m_room = nullptr;
};

}  // namespace iotest
