// The host's gamepads and joysticks over SDL2's game-controller and joystick interfaces.
#include <SDL2/SDL.h>

#include "Platform/HostPads.h"

// Finds the connected gamepads and joysticks and reads their state through SDL. Host_Pads_Start
// has to succeed first; queries made before opening take an index below Host_Pads_Count(), and
// Host_Pads_Open turns such an index into a heap-allocated HostPad that the caller gives back to
// Host_Pads_Close. An open pad has a joystick handle, and a controller handle as well when SDL has
// a mapping for it. Layout-based reads go through the controller, raw button, axis and hat reads
// through the joystick, and both return what the last update gathered.
struct HostPad {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // when SDL knows the layout
};

// The engine's pad enums are cast straight to and from SDL's by number, with no table between
// them, so these sampled values stop the build if the two numberings drift apart.
static_assert(int32_t(HostPadButton::None) == SDL_CONTROLLER_BUTTON_INVALID);
static_assert(int32_t(HostPadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(int32_t(HostPadButton::Back) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(int32_t(HostPadButton::LeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
static_assert(int32_t(HostPadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int32_t(HostPadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(int32_t(HostPadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(kHostHatUp == SDL_HAT_UP && kHostHatRight == SDL_HAT_RIGHT && kHostHatDown == SDL_HAT_DOWN &&
              kHostHatLeft == SDL_HAT_LEFT);
static_assert(int32_t(HostJoystickType::GameController) == SDL_JOYSTICK_TYPE_GAMECONTROLLER);
static_assert(int32_t(HostJoystickType::Throttle) == SDL_JOYSTICK_TYPE_THROTTLE);

bool Host_Pads_Start(std::string* error) {
    // A hint at default priority: a user may still say otherwise through the environment.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL starts its joystick subsystem along with this one, so the single flag serves plain
    // joysticks too.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

void Host_Pads_Update() { SDL_JoystickUpdate(); }
void Host_Pads_Stop() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

int32_t Host_Pads_Count() { return SDL_NumJoysticks(); }
// An index can pass to another device when one is plugged in or removed; the instance id stays
// with its connection. A bad index gives -1.
int32_t Host_Pads_DeviceId(int32_t index) { return SDL_JoystickGetDeviceInstanceID(index); }
bool Host_Pads_IsController(int32_t index) { return SDL_IsGameController(index) == SDL_TRUE; }

bool Host_Pads_IsXboxType(int32_t index) {
    const SDL_GameControllerType type = SDL_GameControllerTypeForIndex(index);
    return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE;
}

// Packs the vendor into the low 16 bits and the product into the high 16: vendor 0x1234 with
// product 0x5678 gives 0x56781234. SDL reports 0 for a half it does not know.
uint32_t Host_Pads_VendorProduct(int32_t index) {
    return uint32_t(SDL_JoystickGetDeviceVendor(index)) | uint32_t(SDL_JoystickGetDeviceProduct(index)) << 16;
}

std::string Host_Pads_NameAt(int32_t index) {
    const char* name =
        SDL_IsGameController(index) ? SDL_GameControllerNameForIndex(index) : SDL_JoystickNameForIndex(index);
    // SDL may have no name for a device, and building a std::string from null is undefined.
    return name ? name : "";
}

HostPad* Host_Pads_Open(int32_t index) {
    // Filled on the stack and copied to the heap only once a joystick is in hand, so a failed open
    // allocates no HostPad.
    HostPad pad;
    if (SDL_IsGameController(index)) {
        pad.controller = SDL_GameControllerOpen(index);
        // This joystick is borrowed from the controller, which goes on owning it.
        pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
    } else {
        pad.joystick = SDL_JoystickOpen(index);
    }
    if (pad.joystick) return new HostPad(pad);
    // Reached when the controller opened but gave no joystick: its handle is released before the
    // failure is reported.
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    return nullptr;
}

void Host_Pads_Close(HostPad* pad) {
    if (!pad) return;
    // Only one handle is closed. With a controller, the joystick belongs to it, and closing both
    // would drop the same device twice.
    if (pad->controller)
        SDL_GameControllerClose(pad->controller);
    else if (pad->joystick)
        SDL_JoystickClose(pad->joystick);
    delete pad;
}

bool Host_Pads_Attached(const HostPad* pad) { return pad && SDL_JoystickGetAttached(pad->joystick); }
bool Host_Pads_HasLayout(const HostPad* pad) { return pad && pad->controller; }

std::string Host_Pads_Name(const HostPad* pad) {
    if (!pad) return "";
    const char* name = pad->controller ? SDL_GameControllerName(pad->controller) : SDL_JoystickName(pad->joystick);
    return name ? name : "";
}

HostJoystickType Host_Pads_Type(const HostPad* pad) {
    return pad ? HostJoystickType(SDL_JoystickGetType(pad->joystick)) : HostJoystickType::Unknown;
}

// None equals SDL's invalid button and is answered here as not pressed. The reading needs a pad
// for which Host_Pads_HasLayout is true.
bool Host_Pads_Button(const HostPad* pad, HostPadButton button) {
    return pad && button != HostPadButton::None &&
           SDL_GameControllerGetButton(pad->controller, SDL_GameControllerButton(button)) != 0;
}

// Sticks range from -32768 to 32767, triggers from 0 to 32767.
int16_t Host_Pads_Axis(const HostPad* pad, HostPadAxis axis) {
    return pad ? SDL_GameControllerGetAxis(pad->controller, SDL_GameControllerAxis(axis)) : 0;
}

void Host_Pads_Rumble(const HostPad* pad, uint16_t low, uint16_t high, uint32_t milliseconds) {
    if (pad) SDL_GameControllerRumble(pad->controller, low, high, milliseconds);
}

int32_t Host_Pads_ButtonCount(const HostPad* pad) { return pad ? SDL_JoystickNumButtons(pad->joystick) : 0; }
int32_t Host_Pads_AxisCount(const HostPad* pad) { return pad ? SDL_JoystickNumAxes(pad->joystick) : 0; }
int32_t Host_Pads_HatCount(const HostPad* pad) { return pad ? SDL_JoystickNumHats(pad->joystick) : 0; }
// Unlike the counts above, these three raw reads use pad without a null test, so they need an open
// pad and an n from 0 up to the matching count less one.
bool Host_Pads_JoystickButton(const HostPad* pad, int32_t n) { return SDL_JoystickGetButton(pad->joystick, n) != 0; }
int16_t Host_Pads_JoystickAxis(const HostPad* pad, int32_t n) { return SDL_JoystickGetAxis(pad->joystick, n); }
// Hat directions are bits that combine: up (1) with right (2) reads as 3, and a centred hat as 0.
uint8_t Host_Pads_JoystickHat(const HostPad* pad, int32_t n) { return SDL_JoystickGetHat(pad->joystick, n); }
