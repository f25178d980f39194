#include "Files/IO/IO_Joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "Files/IO/IO_PadSystem.h"

namespace {

constexpr uint32_t kPovCentred = kHatCentred;

// The device behind one of the two joysticks, opened on its first query.
struct OpenJoystick {
    int32_t device = -1;  // instance id
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
};

struct JoystickState {
    OpenJoystick open[2];
    uint32_t presence = kJoystickRecheck;
    bool decided = false;
    bool enabled = false;
};

JoystickState& J() {
    static JoystickState s;
    return s;
}

void Close(OpenJoystick& o) {
    if (o.controller)
        SDL_GameControllerClose(o.controller);
    else if (o.joystick)
        SDL_JoystickClose(o.joystick);
    o = OpenJoystick{};
}

// The open device of joystick 1 or 2 with its state brought up to date, or null when none
// answers.
OpenJoystick* Device(int32_t systemIndex) {
    if (systemIndex < 0 || systemIndex > 1 || !PadSystem_Start()) return nullptr;
    PadSystem_Poll();
    OpenJoystick& o = J().open[systemIndex];
    if (systemIndex >= SDL_NumJoysticks()) {
        Close(o);
        return nullptr;
    }
    const int32_t device = SDL_JoystickGetDeviceInstanceID(systemIndex);
    if (o.device != device || !o.joystick || !SDL_JoystickGetAttached(o.joystick)) {
        Close(o);
        if (SDL_IsGameController(systemIndex)) {
            o.controller = SDL_GameControllerOpen(systemIndex);
            o.joystick = o.controller ? SDL_GameControllerGetJoystick(o.controller) : nullptr;
        } else {
            o.joystick = SDL_JoystickOpen(systemIndex);
        }
        if (!o.joystick) {
            Close(o);
            return nullptr;
        }
        o.device = device;
    }
    return &o;
}

// -32768..32767 to 0..65535 with the rest position at the system's centre, 32767.
uint32_t Raw(int32_t value) { return uint32_t(std::clamp(value + 32767, 0, 65535)); }

uint32_t PovOf(uint8_t hat) { return uint32_t(PadSystem_HatHundredths(hat)); }

// Buttons 1..10 of a controller of known layout.
const SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,       SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};
constexpr int32_t kControllerButtonCount = int32_t(sizeof kControllerButtons / sizeof kControllerButtons[0]);
constexpr int32_t kControllerAxes = 4;

void ReadController(SDL_GameController* c, JoystickPosition* p) {
    p->x = Raw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    p->y = Raw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    p->z = Raw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
    p->r = Raw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    for (int32_t n = 0; n < kControllerButtonCount; ++n)
        if (SDL_GameControllerGetButton(c, kControllerButtons[n])) p->buttons |= 1u << n;
    p->pov = PovOf(PadSystem_ControllerHat(c));
}

void ReadJoystick(SDL_Joystick* j, JoystickPosition* p) {
    uint32_t* axes[] = {&p->x, &p->y, &p->z, &p->r, &p->u, &p->v};
    const int32_t nAxes = std::min(SDL_JoystickNumAxes(j), 6);
    for (int32_t i = 0; i < nAxes; ++i) *axes[i] = Raw(SDL_JoystickGetAxis(j, i));
    const int32_t nButtons = std::min(SDL_JoystickNumButtons(j), 32);
    for (int32_t n = 0; n < nButtons; ++n)
        if (SDL_JoystickGetButton(j, n)) p->buttons |= 1u << n;
    p->pov = SDL_JoystickNumHats(j) > 0 ? PovOf(SDL_JoystickGetHat(j, 0)) : kPovCentred;
}

}  // namespace

int32_t Joystick_SystemIndex(int32_t id) { return id == 2 ? 1 : 0; }

bool Joystick_GetPosition(int32_t systemIndex, JoystickPosition* out) {
    *out = JoystickPosition{0, 0, 0, 0, 0, 0, 0, kPovCentred};
    OpenJoystick* o = Device(systemIndex);
    if (!o) return false;
    if (o->controller)
        ReadController(o->controller, out);
    else
        ReadJoystick(o->joystick, out);
    return true;
}

bool Joystick_GetCaps(int32_t systemIndex, JoystickCaps* out) {
    *out = JoystickCaps{std::string(), 0, 0, false};
    OpenJoystick* o = Device(systemIndex);
    if (!o) return false;
    if (o->controller) {
        const char* name = SDL_GameControllerName(o->controller);
        out->name = name ? name : "";
        out->axes = kControllerAxes;
        out->buttons = kControllerButtonCount;
        out->hasPov = true;
    } else {
        const char* name = SDL_JoystickName(o->joystick);
        out->name = name ? name : "";
        out->axes = std::clamp(SDL_JoystickNumAxes(o->joystick), 0, 6);
        out->buttons = std::clamp(SDL_JoystickNumButtons(o->joystick), 0, 32);
        out->hasPov = SDL_JoystickNumHats(o->joystick) > 0;
    }
    return true;
}

uint32_t Joystick_Presence() { return J().presence; }
void Joystick_SetPresence(uint32_t word) { J().presence = word; }
bool Joystick_PollingDecided() { return J().decided; }
bool Joystick_PollingEnabled() { return J().enabled; }

void Joystick_DecidePolling(bool enabled) {
    J().decided = true;
    J().enabled = enabled;
}

void Joystick_CheckPresent() {
    JoystickState& s = J();
    if (!s.enabled) return;
    JoystickPosition p;
    s.presence &= ~(kJoystickPresence1 | kJoystickPresence2);
    if (Joystick_GetPosition(0, &p)) s.presence |= kJoystickPresence1;
    if (Joystick_GetPosition(1, &p)) s.presence |= kJoystickPresence2;
}

void Joystick_Close() {
    for (OpenJoystick& o : J().open) Close(o);
}

void Joystick_Reset() {
    Joystick_Close();
    J() = JoystickState{};
}
