/*
 * Answers joystick queries by opening the platform's pads on demand and translating their axes,
 * buttons and hat into the joystick units. Position and capability queries both go through Device,
 * which starts and polls the pad system and then reuses or reopens the handle kept for that slot;
 * whether the pad has a known layout then picks the reader. One static state holds the two
 * handles, the presence word and the polling decision.
 */
#include "Files/IO/IO_Joystick.h"

#include <algorithm>

#include "Files/IO/IO_PadSystem.h"
#include "Platform/HostPads.h"

namespace {

constexpr uint32_t kPovCentred = kHatCentred;

// The device behind one of the two joysticks, opened on its first query.
struct OpenJoystick {
    int32_t device = -1;  // instance id
    HostPad* pad = nullptr;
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
    Host_Pads_Close(o.pad);
    o = OpenJoystick{};
}

// The open device of joystick 1 or 2 with its state brought up to date, or null when none
// answers.
OpenJoystick* Device(int32_t systemIndex) {
    if (systemIndex < 0 || systemIndex > 1 || !PadSystem_Start()) return nullptr;
    PadSystem_Poll();
    OpenJoystick& o = J().open[systemIndex];
    // A slot past the end of the platform's list has lost its device, so the handle left from
    // before is closed here.
    if (systemIndex >= Host_Pads_Count()) {
        Close(o);
        return nullptr;
    }
    const int32_t device = Host_Pads_DeviceId(systemIndex);
    // Unplugging can shift the list, so slot 0 may now name another pad while the old handle is
    // still open. The instance id catches that, and the attached test catches a pad that has gone.
    if (o.device != device || !Host_Pads_Attached(o.pad)) {
        Close(o);
        o.pad = Host_Pads_Open(systemIndex);
        if (!o.pad) return nullptr;
        o.device = device;
    }
    return &o;
}

// -32768..32767 to 0..65535 with the rest position at the system's centre, 32767.
uint32_t Raw(int32_t value) { return uint32_t(std::clamp(value + 32767, 0, 65535)); }

uint32_t PovOf(uint8_t hat) { return uint32_t(PadSystem_HatHundredths(hat)); }

// Buttons 1..10 of a controller of known layout.
const HostPadButton kControllerButtons[] = {
    HostPadButton::A,    HostPadButton::B,     HostPadButton::X,         HostPadButton::Y,
    HostPadButton::LeftShoulder, HostPadButton::RightShoulder, HostPadButton::Back, HostPadButton::Start,
    HostPadButton::LeftStick,    HostPadButton::RightStick,
};
constexpr int32_t kControllerButtonCount = int32_t(sizeof kControllerButtons / sizeof kControllerButtons[0]);
constexpr int32_t kControllerAxes = 4;

void ReadController(const HostPad* c, JoystickPosition* p) {
    // A stick at rest, 0, reads 32767; -32768 gives -1, which is clamped to 0, and 32767 gives
    // 65534.
    p->x = Raw(Host_Pads_Axis(c, HostPadAxis::LeftX));
    p->y = Raw(Host_Pads_Axis(c, HostPadAxis::LeftY));
    p->z = Raw(Host_Pads_Axis(c, HostPadAxis::RightX));
    p->r = Raw(Host_Pads_Axis(c, HostPadAxis::RightY));
    // Button n + 1 sets bit n. The bits are only added, so the caller has to pass a position whose
    // button word is 0.
    for (int32_t n = 0; n < kControllerButtonCount; ++n)
        if (Host_Pads_Button(c, kControllerButtons[n])) p->buttons |= 1u << n;
    p->pov = PovOf(PadSystem_ControllerHat(c));
}

void ReadJoystick(const HostPad* j, JoystickPosition* p) {
    uint32_t* axes[] = {&p->x, &p->y, &p->z, &p->r, &p->u, &p->v};
    // Six axes and 32 buttons are what the position can hold. A negative count passes through min
    // and the loops simply do not run.
    const int32_t nAxes = std::min(Host_Pads_AxisCount(j), 6);
    for (int32_t i = 0; i < nAxes; ++i) *axes[i] = Raw(Host_Pads_JoystickAxis(j, i));
    const int32_t nButtons = std::min(Host_Pads_ButtonCount(j), 32);
    for (int32_t n = 0; n < nButtons; ++n)
        if (Host_Pads_JoystickButton(j, n)) p->buttons |= 1u << n;
    p->pov = Host_Pads_HatCount(j) > 0 ? PovOf(Host_Pads_JoystickHat(j, 0)) : kPovCentred;
}

}  // namespace

int32_t Joystick_SystemIndex(int32_t id) { return id == 2 ? 1 : 0; }

bool Joystick_GetPosition(int32_t systemIndex, JoystickPosition* out) {
    *out = JoystickPosition{0, 0, 0, 0, 0, 0, 0, kPovCentred};
    OpenJoystick* o = Device(systemIndex);
    if (!o) return false;
    if (Host_Pads_HasLayout(o->pad))
        ReadController(o->pad, out);
    else
        ReadJoystick(o->pad, out);
    return true;
}

bool Joystick_GetCaps(int32_t systemIndex, JoystickCaps* out) {
    *out = JoystickCaps{std::string(), 0, 0, false};
    OpenJoystick* o = Device(systemIndex);
    if (!o) return false;
    out->name = Host_Pads_Name(o->pad);
    if (Host_Pads_HasLayout(o->pad)) {
        out->axes = kControllerAxes;
        out->buttons = kControllerButtonCount;
        out->hasPov = true;
    } else {
        out->axes = std::clamp(Host_Pads_AxisCount(o->pad), 0, 6);
        out->buttons = std::clamp(Host_Pads_ButtonCount(o->pad), 0, 32);
        out->hasPov = Host_Pads_HatCount(o->pad) > 0;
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
    // The recheck bit is left alone; just the two device bits are worked out again. The position
    // read is dropped, since only the answer matters.
    s.presence &= ~(kJoystickPresence1 | kJoystickPresence2);
    if (Joystick_GetPosition(0, &p)) s.presence |= kJoystickPresence1;
    if (Joystick_GetPosition(1, &p)) s.presence |= kJoystickPresence2;
}

void Joystick_Close() {
    for (OpenJoystick& o : J().open) Close(o);
}

void Joystick_Reset() {
    // Closing comes first, because the fresh state would overwrite the handles and leave the
    // devices open.
    Joystick_Close();
    J() = JoystickState{};
}
