// The two classic joysticks, read in the system's joystick units: positions 0..65535 with 32767 at
// the centre, a button word, and the point-of-view hat in hundredths of a degree (65535 centred).
// Joystick 1 is the first device the platform lists, joystick 2 the second. A controller of known
// layout shows its sticks as X, Y (left) and Z, R (right) and its buttons in the order A, B, X, Y,
// left and right shoulder, back, start, left and right stick; any other joystick shows its own
// axes as X, Y, Z, R, U and V and its own buttons. An axis the device lacks reads 0.
#pragma once

#include <cstdint>
#include <string>

struct JoystickPosition {
    uint32_t x, y, z, r, u, v;
    uint32_t buttons;  // bit n - 1: button n down
    uint32_t pov;      // hundredths of a degree clockwise from up; 65535 centred
};

struct JoystickCaps {
    std::string name;
    int32_t axes;
    int32_t buttons;
    bool hasPov;
};

// The script's id to the system joystick: 2 the second, every other id the first.
int32_t Joystick_SystemIndex(int32_t id);
// false when that joystick does not answer (the position is then all 0).
bool Joystick_GetPosition(int32_t systemIndex, JoystickPosition* out);
bool Joystick_GetCaps(int32_t systemIndex, JoystickCaps* out);

// The event phase's record of which joysticks answer: bit 0 joystick 1, bit 1 joystick 2, and
// bit 16 asking for a fresh look before the next poll.
constexpr uint32_t kJoystickPresence1 = 0x1;
constexpr uint32_t kJoystickPresence2 = 0x2;
constexpr uint32_t kJoystickRecheck = 0x10000;
uint32_t Joystick_Presence();
void Joystick_SetPresence(uint32_t word);
// Polling of the event phase: decided once, on the first frame.
bool Joystick_PollingDecided();
bool Joystick_PollingEnabled();
void Joystick_DecidePolling(bool enabled);
// Reads again which joysticks answer (once polling is enabled); also on every device change.
void Joystick_CheckPresent();

// Closes the devices this module opened.
void Joystick_Close();
// Back to the start: nothing decided, the fresh look asked for, no device open.
void Joystick_Reset();
