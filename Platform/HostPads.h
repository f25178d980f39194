// The host's gamepads and joysticks: the devices attached, opened by their place in the host's
// list, read as a controller of known layout or as a joystick of buttons, axes and hats.
#pragma once

#include <cstdint>
#include <string>

struct HostPad;  // an opened device

// The buttons and axes of a controller of known layout.
enum class HostPadButton : int32_t {
    None = -1,
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};
enum class HostPadAxis : int32_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

// A hat's directions, one bit each; centred is 0.
constexpr uint8_t kHostHatUp = 1, kHostHatRight = 2, kHostHatDown = 4, kHostHatLeft = 8;

// What kind of device the host says a joystick is.
enum class HostJoystickType : int32_t {
    Unknown, GameController, Wheel, ArcadeStick, FlightStick, DancePad, Guitar, DrumKit, ArcadePad, Throttle,
};

// Starts the host's pad interface (pads are read whether or not the window has the focus);
// false with the host's reason when it cannot start.
bool Host_Pads_Start(std::string* error);
void Host_Pads_Update();  // brings every open device's state up to date
void Host_Pads_Stop();    // every device must be closed first

// The devices attached now, by place 0..count-1 in the host's list.
int32_t Host_Pads_Count();
int32_t Host_Pads_DeviceId(int32_t index);  // stays the same while the device stays plugged in
bool Host_Pads_IsController(int32_t index);  // the host knows its layout
bool Host_Pads_IsXboxType(int32_t index);    // the host says it is an Xbox 360 or Xbox One controller
uint32_t Host_Pads_VendorProduct(int32_t index);  // vendor | product << 16
std::string Host_Pads_NameAt(int32_t index);

// Opens the device at a place, as a controller when the host knows its layout; null on failure.
HostPad* Host_Pads_Open(int32_t index);
void Host_Pads_Close(HostPad* pad);  // null is ignored
bool Host_Pads_Attached(const HostPad* pad);
bool Host_Pads_HasLayout(const HostPad* pad);
std::string Host_Pads_Name(const HostPad* pad);
HostJoystickType Host_Pads_Type(const HostPad* pad);

// A controller of known layout.
bool Host_Pads_Button(const HostPad* pad, HostPadButton button);  // None is never pressed
int16_t Host_Pads_Axis(const HostPad* pad, HostPadAxis axis);
void Host_Pads_Rumble(const HostPad* pad, uint16_t low, uint16_t high, uint32_t milliseconds);

// Any device as a joystick.
int32_t Host_Pads_ButtonCount(const HostPad* pad);
int32_t Host_Pads_AxisCount(const HostPad* pad);
int32_t Host_Pads_HatCount(const HostPad* pad);
bool Host_Pads_JoystickButton(const HostPad* pad, int32_t n);
int16_t Host_Pads_JoystickAxis(const HostPad* pad, int32_t n);
uint8_t Host_Pads_JoystickHat(const HostPad* pad, int32_t n);
