#include "Files/IO/IO_PadSystem.h"

#include <string>

#include "Files/Base/Console.h"
#include "Platform/HostPads.h"

namespace {
// 0 not tried, 1 running, -1 failed (not tried again until the interface is stopped).
int g_state = 0;
}  // namespace

bool PadSystem_Start() {
    if (g_state != 0) return g_state == 1;
    // Pads are read whether or not the window has the focus, as the system's own gamepad
    // interface reads them.
    std::string error;
    if (!Host_Pads_Start(&error)) {
        Console_Main().Output("Game controller start-up failed: %s\n", error.c_str());
        g_state = -1;
        return false;
    }
    g_state = 1;
    return true;
}

bool PadSystem_Started() { return g_state == 1; }

void PadSystem_Poll() {
    if (g_state == 1) Host_Pads_Update();
}

void PadSystem_Stop() {
    if (g_state == 1) Host_Pads_Stop();
    g_state = 0;
}

int32_t PadSystem_HatHundredths(uint8_t hat) {
    switch (hat) {
        case kHostHatUp: return 0;
        case kHostHatRight | kHostHatUp: return 4500;
        case kHostHatRight: return 9000;
        case kHostHatRight | kHostHatDown: return 13500;
        case kHostHatDown: return 18000;
        case kHostHatLeft | kHostHatDown: return 22500;
        case kHostHatLeft: return 27000;
        case kHostHatLeft | kHostHatUp: return 31500;
        default: return kHatCentred;
    }
}

uint8_t PadSystem_ControllerHat(const HostPad* c) {
    uint8_t hat = 0;
    if (Host_Pads_Button(c, HostPadButton::DpadUp)) hat |= kHostHatUp;
    if (Host_Pads_Button(c, HostPadButton::DpadDown)) hat |= kHostHatDown;
    if (Host_Pads_Button(c, HostPadButton::DpadLeft)) hat |= kHostHatLeft;
    if (Host_Pads_Button(c, HostPadButton::DpadRight)) hat |= kHostHatRight;
    return hat;
}
