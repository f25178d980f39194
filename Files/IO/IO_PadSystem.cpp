#include "Files/IO/IO_PadSystem.h"

#include <SDL2/SDL.h>

#include "Files/Base/Console.h"

namespace {
// 0 not tried, 1 running, -1 failed (not tried again until the interface is stopped).
int g_state = 0;
}  // namespace

bool PadSystem_Start() {
    if (g_state != 0) return g_state == 1;
    // Pads are read whether or not the window has the focus, as the system's own gamepad
    // interface reads them; a user may still say otherwise through the environment.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Console_Main().Output("Game controller start-up failed: %s\n", SDL_GetError());
        g_state = -1;
        return false;
    }
    g_state = 1;
    return true;
}

bool PadSystem_Started() { return g_state == 1; }

void PadSystem_Poll() {
    if (g_state == 1) SDL_JoystickUpdate();
}

void PadSystem_Stop() {
    if (g_state == 1) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_state = 0;
}

int32_t PadSystem_HatHundredths(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return kHatCentred;
    }
}

uint8_t PadSystem_ControllerHat(SDL_GameController* c) {
    uint8_t hat = SDL_HAT_CENTERED;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    return hat;
}
