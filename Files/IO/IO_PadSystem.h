// The host's game-controller and joystick interface, shared by the gamepads and the
// classic joysticks. Started when the gamepads are set up, or by the first joystick query.
#pragma once

#include <cstdint>

// Starts the interface once; false when it cannot start (then no device is ever seen).
bool PadSystem_Start();
bool PadSystem_Started();
// Brings every open device's state up to date with what the devices reported meanwhile.
void PadSystem_Poll();
// Stops the interface; every device handle must be closed first.
void PadSystem_Stop();

// What the pads share of the devices' readings.
struct HostPad;
// A hat as the system reports it: hundredths of a degree clockwise from up, 65535 centred.
constexpr int32_t kHatCentred = 65535;
int32_t PadSystem_HatHundredths(uint8_t hat);
// The d-pad of a controller as a hat value.
uint8_t PadSystem_ControllerHat(const HostPad* controller);
