/*
 * Turns the state of attached controllers into numbered pad slots that hold this update's and the
 * last update's values, so that presses and releases come from comparing the two. Slots 0..3
 * belong to Xbox-class controllers, and later slots show a fixed pool of pads lent to other
 * devices. Gamepad_Init opens devices and builds the slots, Gamepad_Update refreshes values,
 * Gamepad_DeviceChange picks up arrivals, and Gamepad_FreeAll closes and deletes what the others
 * made. All of them share the single state returned by G(). Connection changes are posted as
 * asynchronous system events that carry the slot number.
 */
#include "Files/IO/IO_Gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_PadSystem.h"
#include "Platform/HostPads.h"

// ---- GamepadDevice ---------------------------------------------------------------------------

GamepadDevice::GamepadDevice(int32_t buttonCount, int32_t axisCount)
    : m_buttonCount(buttonCount),
      m_axisCount(axisCount),
      m_previousButtons(size_t(buttonCount), 0.0f),
      m_currentButtons(size_t(buttonCount), 0.0f),
      m_currentAxes(size_t(axisCount), 0.0f),
      m_previousAxes(size_t(axisCount), 0.0f) {
    Console_Main().Output("GAMEPAD: %d axis values (last) at 0x%x\n", axisCount,
                          unsigned(uintptr_t(m_previousAxes.data())));
}

// Current values must move to previous before the new ones are copied, because the pressed and
// released tests compare the two. Both arrays must hold at least m_buttonCount and m_axisCount
// entries. A second call within a frame would wipe out a press before it was seen.
void GamepadDevice::Update(const float* buttons, const float* axes) {
    m_previousButtons = m_currentButtons;
    m_previousAxes = m_currentAxes;
    std::copy(buttons, buttons + m_buttonCount, m_currentButtons.begin());
    std::copy(axes, axes + m_axisCount, m_currentAxes.begin());
}

namespace {
// Declared early because SetConnected needs it, while its body needs the state struct defined
// further down.
int32_t SlotOf(const GamepadDevice* pad);

// Builds the event's map and queues it. The slot is -1 when the pad is not in the slot table.
void PostSystemEvent(const char* type, int32_t slot) {
    const DsMapPair pairs[] = {{"event_type", 0.0, type}, {"pad_index", double(slot), nullptr}};
    Async_PostMapEvent(DsMap_CreateFromPairs(2, pairs), kAsyncSystem);
}
}  // namespace

// Posts an event only when the state flips, so the polls can call this on each pass without
// repeating it.
void GamepadDevice::SetConnected(bool connected) {
    const bool changed = connected != m_connected;
    m_connected = connected;
    if (changed) PostSystemEvent(connected ? "gamepad discovered" : "gamepad lost", SlotOf(this));
    // Previous values are cleared along with the current ones, so a button held while the pad is
    // lost does not show up as a release afterwards.
    if (!connected) ClearValues();
}

void GamepadDevice::ClearValues() {
    for (std::vector<float>* values : {&m_previousButtons, &m_currentButtons, &m_currentAxes, &m_previousAxes})
        std::fill(values->begin(), values->end(), 0.0f);
}

// A null text keeps the present description. A text too long for the buffer is cut to fit and
// stays terminated.
void GamepadDevice::SetDescription(const char* text) {
    if (!text || strncmp(text, m_description, sizeof m_description) == 0) return;
    snprintf(m_description, sizeof m_description, "%s", text);
}

// Lets half of an axis act as a button and gives its magnitude. With a dead zone of 0.2, an axis
// at -0.7 gives 0.7 when the code carries the negative flag and 0 when it does not. The value is
// not rescaled past the dead zone, unlike in AxisValue.
float GamepadDevice::AxisAsButtonValue(int32_t code, const std::vector<float>& axes) const {
    code &= ~(kGamepadAxisAsButton | kGamepadIgnoredBit);
    const float d = axisDeadZone;
    // The direction flag has to be read before it is stripped, since what remains is used as the
    // array index. Only the upper bound needs a check because Value has already turned negative
    // codes away.
    const bool negative = (code & kGamepadNegative) != 0;
    code &= ~kGamepadNegative;
    if (code >= m_axisCount) return 0.0f;
    const float v = axes[size_t(code)];
    if (negative) return v < -d ? -v : 0.0f;
    return v > d ? v : 0.0f;
}

// The common lookup behind the button queries: the code selects an axis or a button, and the flag
// selects the current or the previous values. Indexes outside the pad read as 0.
float GamepadDevice::Value(int32_t b, bool previous) const {
    if (b < 0) return 0.0f;
    if (b & kGamepadAxisAsButton) return AxisAsButtonValue(b, previous ? m_previousAxes : m_currentAxes);
    if (b >= m_buttonCount) return 0.0f;
    return (previous ? m_previousButtons : m_currentButtons)[size_t(b)];
}

namespace {
// A plain button index past the pad's buttons: every answer is false.
bool Absent(int32_t b, int32_t count) { return b < 0 || (!(b & kGamepadAxisAsButton) && b >= count); }
}  // namespace

// The Absent test matters when buttonThreshold is 0: Value returns 0 for a missing button, and
// that would count as held.
bool GamepadDevice::ButtonCheck(int32_t b) const {
    return !Absent(b, m_buttonCount) && Value(b, false) >= buttonThreshold;
}
// True from the update in which the value reaches the threshold until the next one. At a threshold
// of 0.5, going from 0.3 to 0.6 is a press, and 0.6 to 0.9 is not.
bool GamepadDevice::ButtonPressed(int32_t b) const {
    return !Absent(b, m_buttonCount) && Value(b, false) >= buttonThreshold && Value(b, true) < buttonThreshold;
}
// The mirror of ButtonPressed: the value was at or above the threshold in the last update and is
// below it now.
bool GamepadDevice::ButtonReleased(int32_t b) const {
    return !Absent(b, m_buttonCount) && Value(b, false) < buttonThreshold && Value(b, true) >= buttonThreshold;
}
float GamepadDevice::ButtonValue(int32_t b) const { return Value(b, false); }

// Reads an axis with its dead zone, or a button when the code carries that flag. The button path
// returns early, so neither dead zone nor negation touches it.
float GamepadDevice::AxisValue(int32_t code) const {
    if (code < 0) return 0.0f;
    if (code & kGamepadButtonAsAxis) return Value(code & ~kGamepadButtonAsAxis, false);
    float s = 1.0f;
    if (code & kGamepadAxisNegated) {
        s = -1.0f;
        code &= ~kGamepadAxisNegated;
    }
    if (code >= m_axisCount) return 0.0f;
    const float v = m_currentAxes[size_t(code)];
    const float d = axisDeadZone;
    // Rescales what lies beyond the dead zone so that the output starts at 0 instead of jumping.
    // With a dead zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and 1 stays 1.
    if (d > 0.0f) {
        if (std::fabs(v) < d) return 0.0f;
        const float sign = v < 0.0f ? -1.0f : 1.0f;
        // A dead zone of 1 would make the divisor below 0, so an axis that gets this far reports
        // full deflection.
        if (d >= 1.0f) return sign * s;
        return (std::fabs(v) - d) / (1.0f - d) * sign * s;
    }
    return v * s;
}

// Only stores the strengths; XInputUpdatePad sends them. The clamp keeps its product with 65535
// inside 16 bits.
void GamepadDevice::SetVibration(float left, float right) {
    m_vibrationLeft = std::clamp(left, 0.0f, 1.0f);
    m_vibrationRight = std::clamp(right, 0.0f, 1.0f);
}

// ---- slots and back-ends ---------------------------------------------------------------------

namespace {

// One controller of the Xbox 360 class, as the system numbers them 0..3.
struct XInputUser {
    int32_t device = -1;  // the platform's instance id, -1 when the number is free
    // Opened by XInputNumberNewControllers and closed by XInputRelease.
    HostPad* controller = nullptr;
};

// One other controller or joystick found by the listing.
struct PadRecord {
    int32_t device = -1;  // instance id: the same device keeps it while it stays plugged in
    HostPad* handle = nullptr;  // read as a controller when the platform knows its layout
    std::string product;
    // Borrowed from the pool; null when more devices are attached than there are pads.
    GamepadDevice* pad = nullptr;
};

struct GamepadState {
    // Pointers only: the devices belong to xinput and pool, and an entry may be null.
    std::vector<GamepadDevice*> slots;
    // Owned here, created by CreateSlots and deleted by Gamepad_FreeAll.
    GamepadDevice* xinput[kXInputSlots] = {};
    XInputUser users[kXInputSlots];
    std::vector<GamepadDevice*> pool;  // created once, fixed in slots 4..11
    std::vector<GamepadDevice*> free;  // back() is the top of the stack
    std::vector<PadRecord> records;    // newest first
    bool warned = false;
};

GamepadState& G() {
    static GamepadState s;
    return s;
}

// Gives -1 for a pad the table does not hold, as can happen after Gamepad_SetCount has shortened
// it.
int32_t SlotOf(const GamepadDevice* pad) {
    const std::vector<GamepadDevice*>& slots = G().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == pad) return int32_t(i);
    return -1;
}

// While this is false, slots 0..3 still exist but are neither scanned nor updated.
bool XInputAllowed() { return PadSystem_Started() && (Header_Value112() & 4) != 0; }

// Controllers of the Xbox 360 class belong to the four numbered slots, never to the others.
bool IsXInputDevice(int32_t index) {
    if (Host_Pads_IsXboxType(index)) return true;
    // These id pairs are accepted even when the type test above says no. The first id sits in the
    // low half and the second in the high half: 0x045E with 0x028E makes 0x028E045E.
    const uint32_t id = Host_Pads_VendorProduct(index);
    return id == (0x28DEu | 0x11FFu << 16) || id == (0x045Eu | 0x02A1u << 16) || id == (0x045Eu | 0x028Eu << 16);
}

// Positions in the host's list shift as devices come and go, so the lasting instance id is looked
// up again just before opening. The result is -1 when the device has gone.
int32_t IndexOfDevice(int32_t device) {
    const int32_t n = Host_Pads_Count();
    for (int32_t i = 0; i < n; ++i)
        if (Host_Pads_DeviceId(i) == device) return i;
    return -1;
}

// ---- the pad pool ----------------------------------------------------------------------------

void CreatePadPool() {
    GamepadState& g = G();
    // The pads survive device changes; they are made anew only after Gamepad_FreeAll has emptied
    // the pool.
    if (!g.pool.empty()) return;
    for (int32_t i = 0; i < kOtherPadSlots; ++i) g.pool.push_back(new GamepadDevice(kOtherPadButtons, kOtherPadAxes));
    // The first pad created is handed out first.
    g.free.assign(g.pool.rbegin(), g.pool.rend());
}

// Returns null when all pads are lent out, which callers must allow for.
GamepadDevice* TakePad() {
    GamepadState& g = G();
    if (g.free.empty()) return nullptr;
    GamepadDevice* pad = g.free.back();
    g.free.pop_back();
    return pad;
}

// The pad goes on top of the stack, so the one returned last is lent next.
void GivePadBack(GamepadDevice* pad) {
    if (pad) G().free.push_back(pad);
}

// ---- the other controllers -------------------------------------------------------------------

// The devices attached now, except those of the Xbox 360 class, newest first.
std::vector<PadRecord> ListDevices() {
    std::vector<PadRecord> list;
    if (!PadSystem_Started()) return list;
    const int32_t n = Host_Pads_Count();
    for (int32_t i = 0; i < n; ++i) {
        if (IsXInputDevice(i)) continue;
        PadRecord record;
        record.device = Host_Pads_DeviceId(i);
        record.product = Host_Pads_NameAt(i);
        // Inserting at the front reverses the host's order: devices 0, 1, 2 are listed as 2, 1, 0.
        // The records carry no handle and no pad yet.
        list.insert(list.begin(), record);
    }
    return list;
}

// Fails when the device vanished after the listing or cannot be opened. On success the record
// holds an open handle that ReleaseDevice must close.
bool ConfigureDevice(PadRecord& record) {
    const int32_t index = IndexOfDevice(record.device);
    if (index < 0) return false;
    record.handle = Host_Pads_Open(index);
    return record.handle != nullptr;
}

// Leaves the record's pad alone; returning that to the pool is up to the caller.
void ReleaseDevice(PadRecord& record) {
    Host_Pads_Close(record.handle);
    record.handle = nullptr;
}

// An axis as the other controllers report it: -1000..1000 in whole steps, then / 1000.
float AxisThousandths(int32_t raw) {
    // A raw 16384 comes to 500.02, rounds to 500 and gives 0.5. Raw values from -16 to 16 round to
    // 0, and -32768 ends at -1.
    const long steps = std::clamp(std::lround(double(raw) * 1000.0 / 32767.0), -1000L, 1000L);
    return float(steps) / 1000.0f;
}

// A hat as a direction (sine at 32 + 2h, cosine at 33 + 2h); both 0 when centred.
void HatAxes(uint8_t hat, float* axes, int32_t h) {
    // The direction is in hundredths of a degree, so 18000 is half a turn: 9000 gives a sine of 1
    // and a cosine of nearly 0. A centred hat writes nothing, so the caller must pass zeroed axes.
    const int32_t hundredths = PadSystem_HatHundredths(hat);
    if (hundredths == kHatCentred) return;
    const double angle = hundredths * 3.141592 / 18000.0;
    axes[32 + 2 * h] = float(std::sin(angle));
    axes[33 + 2 * h] = float(std::cos(angle));
}

// A controller of known layout in the classic order: face buttons 0..3, shoulders 4 and 5,
// triggers as buttons 6 and 7, back 8, start 9, stick clicks 10 and 11, guide 12; sticks on
// X, Y, Z and Rz, triggers on Rx and Ry, the d-pad as hat 0.
void ReadController(const HostPad* c, float* buttons, float* axes) {
    // The two None entries hold places 6 and 7, which the triggers fill below. Only pressed
    // buttons are written, so the array must arrive zeroed.
    static const HostPadButton kButtons[] = {
        HostPadButton::A,     HostPadButton::B,         HostPadButton::X,          HostPadButton::Y,
        HostPadButton::LeftShoulder, HostPadButton::RightShoulder, HostPadButton::None, HostPadButton::None,
        HostPadButton::Back,  HostPadButton::Start,     HostPadButton::LeftStick,  HostPadButton::RightStick,
        HostPadButton::Guide,
    };
    for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i)
        if (Host_Pads_Button(c, kButtons[i])) buttons[i] = 1.0f;
    // A trigger counts as a pressed button past half its travel.
    const int16_t lt = Host_Pads_Axis(c, HostPadAxis::TriggerLeft);
    const int16_t rt = Host_Pads_Axis(c, HostPadAxis::TriggerRight);
    buttons[6] = lt >= 16384 ? 1.0f : 0.0f;
    buttons[7] = rt >= 16384 ? 1.0f : 0.0f;
    // The right stick's vertical axis goes to index 5 because the triggers take 3 and 4;
    // Gamepad_MapAxis relies on this order.
    axes[0] = AxisThousandths(Host_Pads_Axis(c, HostPadAxis::LeftX));
    axes[1] = AxisThousandths(Host_Pads_Axis(c, HostPadAxis::LeftY));
    axes[2] = AxisThousandths(Host_Pads_Axis(c, HostPadAxis::RightX));
    axes[3] = AxisThousandths(lt);
    axes[4] = AxisThousandths(rt);
    axes[5] = AxisThousandths(Host_Pads_Axis(c, HostPadAxis::RightY));
    HatAxes(PadSystem_ControllerHat(c), axes, 0);
}

// A joystick of unknown layout as it reports itself: buttons in order, axes 0..7, hats 0..3.
void ReadJoystick(const HostPad* j, float* buttons, float* axes) {
    // The counts are capped to the arrays the caller provides. Four hats take up axes 32..39, two
    // for each.
    const int32_t nButtons = std::min(Host_Pads_ButtonCount(j), kOtherPadButtons);
    for (int32_t i = 0; i < nButtons; ++i) buttons[i] = Host_Pads_JoystickButton(j, i) ? 1.0f : 0.0f;
    const int32_t nAxes = std::min(Host_Pads_AxisCount(j), 8);
    for (int32_t i = 0; i < nAxes; ++i) axes[i] = AxisThousandths(Host_Pads_JoystickAxis(j, i));
    const int32_t nHats = std::min(Host_Pads_HatCount(j), 4);
    for (int32_t h = 0; h < nHats; ++h) HatAxes(Host_Pads_JoystickHat(j, h), axes, h);
}

// Lends pads to the first n records, then shows the pool in consecutive slots, used or not: with
// first = 4, pool pad 0 is slot 4. Pads are not marked connected here, so the first PollPads posts
// their events.
void AssignPads(int32_t first, int32_t n) {
    GamepadState& g = G();
    int32_t k = 0;
    for (PadRecord& record : g.records) {
        if (k++ >= n) break;
        record.pad = TakePad();
        if (record.pad) record.pad->SetDescription(record.product.c_str());
    }
    for (int32_t i = 0; i < n && i < int32_t(g.pool.size()) && first + i < int32_t(g.slots.size()); ++i)
        g.slots[size_t(first + i)] = g.pool[size_t(i)];
}

void PollPads() {
    for (PadRecord& record : G().records) {
        // A detached device keeps its record and pad until Reenumerate removes it; meanwhile its
        // pad reads as lost, with zero values.
        if (!Host_Pads_Attached(record.handle)) {
            if (record.pad) record.pad->SetConnected(false);
            continue;
        }
        if (!record.pad) continue;
        float buttons[kOtherPadButtons] = {};
        float axes[kOtherPadAxes] = {};
        if (Host_Pads_HasLayout(record.handle))
            ReadController(record.handle, buttons, axes);
        else
            ReadJoystick(record.handle, buttons, axes);
        // Values go in before the pad is marked connected, so a newly found pad already has a
        // reading.
        record.pad->Update(buttons, axes);
        record.pad->SetConnected(true);
    }
}

// Compares a fresh listing with the records by instance id. Known devices keep their open handle
// and pad, new ones are opened and given a pad, and those not matched are released.
void Reenumerate() {
    GamepadState& g = G();
    std::vector<PadRecord> fresh = ListDevices();
    std::vector<PadRecord> kept;
    for (PadRecord& record : fresh) {
        auto old = std::find_if(g.records.begin(), g.records.end(),
                                [&](const PadRecord& r) { return r.device == record.device; });
        if (old != g.records.end()) {
            // The old record is kept rather than the fresh one, which has neither handle nor pad.
            // Erasing it from the list leaves only the vanished devices there at the end.
            kept.push_back(*old);
            g.records.erase(old);
            continue;
        }
        if (!ConfigureDevice(record)) {
            ReleaseDevice(record);
            continue;
        }
        // When the pool is empty the record is kept with a null pad, and PollPads passes over it.
        record.pad = TakePad();
        if (record.pad) {
            record.pad->SetDescription(record.product.c_str());
            record.pad->SetConnected(true);
        }
        kept.push_back(record);
    }
    // What is left has been unplugged.
    for (PadRecord& removed : g.records) {
        if (removed.pad) {
            // The pad is marked lost and its description blanked before it returns to the pool, so
            // the next device to borrow it starts with cleared values.
            removed.pad->SetConnected(false);
            removed.pad->SetDescription("");
            GivePadBack(removed.pad);
        }
        ReleaseDevice(removed);
    }
    g.records = std::move(kept);
}

// ---- the Xbox-class controllers --------------------------------------------------------------

// The state of user k, or false when there is no controller behind the number.
bool XInputReadable(int32_t k) {
    const XInputUser& user = G().users[k];
    return Host_Pads_Attached(user.controller);
}

void XInputRelease(int32_t k) {
    XInputUser& user = G().users[k];
    Host_Pads_Close(user.controller);
    // Resetting the entry puts device back to -1, which is what marks the number as free.
    user = XInputUser{};
}

// The system gives each new controller of the class the lowest free number.
void XInputNumberNewControllers() {
    GamepadState& g = G();
    const int32_t n = Host_Pads_Count();
    for (int32_t i = 0; i < n; ++i) {
        if (!IsXInputDevice(i) || !Host_Pads_IsController(i)) continue;
        const int32_t device = Host_Pads_DeviceId(i);
        bool known = false;
        // A controller that already has a number must keep it, so it is skipped before the search
        // for a free one.
        for (const XInputUser& user : g.users) known = known || user.device == device;
        if (known) continue;
        for (XInputUser& user : g.users) {
            // With numbers 0 and 2 taken, a new controller gets 1. If opening fails, device stays
            // -1 and the next scan tries again; with all numbers taken the controller is left out.
            if (user.device >= 0) continue;
            user.controller = Host_Pads_Open(i);
            if (user.controller) user.device = device;
            break;
        }
    }
}

// Also runs on each scan for numbers with no controller. The event and the blanked description
// come only when the pad was connected, so that test must precede SetConnected. The device object
// stays in its slot.
void XInputLost(int32_t k) {
    GamepadDevice* pad = G().xinput[k];
    if (pad->Connected()) pad->SetDescription("");
    pad->SetConnected(false);
    XInputRelease(k);
}

// The description names the kind of controller the platform reports; a kind the table does
// not know leaves the description as it was.
void XInputDescribePad(int32_t k) {
    static const struct {
        HostJoystickType type;
        const char* description;
    } kKinds[] = {
        {HostJoystickType::GameController, "Xbox 360 Controller (XInput STANDARD GAMEPAD)"},
        {HostJoystickType::Wheel, "Xbox 360 Controller (XInput WHEEL)"},
        {HostJoystickType::ArcadeStick, "Xbox 360 Controller (XInput ARCADE STICK)"},
        {HostJoystickType::FlightStick, "Xbox 360 Controller (XInput FLIGHT STICK)"},
        {HostJoystickType::DancePad, "Xbox 360 Controller (XInput DANCE PAD)"},
        {HostJoystickType::Guitar, "Xbox 360 Controller (XInput GUITAR)"},
        {HostJoystickType::DrumKit, "Xbox 360 Controller (XInput DRUM KIT)"},
    };
    const HostJoystickType type = Host_Pads_Type(G().users[k].controller);
    for (const auto& kind : kKinds)
        if (kind.type == type) G().xinput[k]->SetDescription(kind.description);
}

// Numbers new controllers first, so that they can be connected in the same pass. This is where an
// Xbox-class pad becomes connected; Gamepad_Update refreshes or drops pads but does not connect
// them.
void XInputScanPads() {
    if (!XInputAllowed()) return;
    GamepadState& g = G();
    XInputNumberNewControllers();
    for (int32_t k = 0; k < kXInputSlots; ++k) {
        // Gamepad_SetCount can make the slot table non-empty before CreateSlots has made the
        // devices, so null is possible here.
        if (!g.xinput[k]) continue;
        if (!XInputReadable(k)) {
            XInputLost(k);
        } else if (!g.xinput[k]->Connected()) {
            g.xinput[k]->SetConnected(true);
            XInputDescribePad(k);
        }
    }
}

void XInputUpdatePad(int32_t k) {
    GamepadDevice* pad = G().xinput[k];
    const HostPad* c = G().users[k].controller;
    // The positions are the button indexes that the first column in Gamepad_MapButton refers to: A
    // is 12, Start is 4. Places 10 and 11 are left for the triggers.
    static const HostPadButton kBits[16] = {
        HostPadButton::DpadUp,       HostPadButton::DpadDown,      HostPadButton::DpadLeft,  HostPadButton::DpadRight,
        HostPadButton::Start,        HostPadButton::Back,          HostPadButton::LeftStick, HostPadButton::RightStick,
        HostPadButton::LeftShoulder, HostPadButton::RightShoulder, HostPadButton::None,      HostPadButton::None,
        HostPadButton::A,            HostPadButton::B,             HostPadButton::X,         HostPadButton::Y,
    };
    float buttons[kXInputButtons] = {};
    for (int32_t n = 0; n < kXInputButtons; ++n)
        if (Host_Pads_Button(c, kBits[n])) buttons[n] = 1.0f;
    // Triggers as the system's bytes 0..255.
    auto triggerByte = [&](HostPadAxis axis) {
        // Dividing by 256 keeps the result below 1: a full pull of 32767 gives 255 / 256, about
        // 0.996, and 16384 gives 127 / 256, about 0.496.
        const int32_t v = std::max<int32_t>(0, Host_Pads_Axis(c, axis));
        return float(v * 255 / 32767) / 256.0f;
    };
    buttons[10] = triggerByte(HostPadAxis::TriggerLeft);
    buttons[11] = triggerByte(HostPadAxis::TriggerRight);
    // Thumbs as signed 16-bit values with up positive.
    auto thumb = [&](HostPadAxis axis, bool flip) {
        int32_t v = Host_Pads_Axis(c, axis);
        // Negating -32768 gives 32768, one past the 16-bit range, hence the cap at 32767.
        if (flip) v = std::min(-v, 32767);
        return float(v) / 32768.0f;
    };
    const float axes[kXInputAxes] = {thumb(HostPadAxis::LeftX, false), thumb(HostPadAxis::LeftY, true),
                                     thumb(HostPadAxis::RightX, false), thumb(HostPadAxis::RightY, true)};
    pad->Update(buttons, axes);
    // The motors are sent with every update; a second's duration stops them should updates end.
    Host_Pads_Rumble(c, uint16_t(uint32_t(pad->VibrationLeft() * 65535.0f)),
                             uint16_t(uint32_t(pad->VibrationRight() * 65535.0f)), 1000);
}

// Makes four Xbox-class devices whether or not controllers are attached, followed by n slots for
// the others. It overwrites the xinput pointers, so Gamepad_FreeAll must have run before.
void CreateSlots(int32_t n) {
    GamepadState& g = G();
    g.slots.assign(size_t(n + kXInputSlots), nullptr);
    for (int32_t k = 0; k < kXInputSlots; ++k) {
        g.xinput[k] = new GamepadDevice(kXInputButtons, kXInputAxes);
        g.slots[size_t(k)] = g.xinput[k];
    }
    if (IO_DirectInputEnabled()) AssignPads(kXInputSlots, n);
    // The scan comes last because its connect events look up the pad's number in the finished slot
    // table.
    XInputScanPads();
}

}  // namespace

int32_t Gamepad_Count() { return int32_t(G().slots.size()); }

// Null for a number out of range and for an empty slot. The pointer is valid only until
// Gamepad_FreeAll.
GamepadDevice* Gamepad_Get(int32_t slot) {
    const std::vector<GamepadDevice*>& slots = G().slots;
    return slot >= 0 && slot < int32_t(slots.size()) ? slots[size_t(slot)] : nullptr;
}

// Changes only the table's length: added slots are null, and pads cut off are still owned and
// freed elsewhere. A count of 0 makes Gamepad_Update and Gamepad_DeviceChange return at once.
void Gamepad_SetCount(int32_t n) {
    Console_Main().Output("Attempting to set gamepadcount to %d\n", n);
    if (n >= 0 && n != Gamepad_Count()) G().slots.resize(size_t(n), nullptr);
}

// Values below the constant base are taken as raw indexes and returned unchanged. The first
// constant, base + 1, gives 12 for slots 0..3 and 0 for the rest. For other pads the d-pad entries
// name hat 0's axes, with 0x20 for the sine and 0x21 for the cosine, read as buttons.
int32_t Gamepad_MapButton(int32_t slot, int32_t value) {
    if (value < kGamepadConstantBase) return value;
    // gp_face1 .. gp_padr: the Xbox-class index and the other pads' index.
    static const int32_t kMap[16][2] = {
        {12, 0}, {13, 1}, {14, 2}, {15, 3}, {8, 4}, {9, 5}, {10, 6}, {11, 7},
        {5, 8},  {4, 9},  {6, 10}, {7, 11}, {0, 0x1021}, {1, 0x3021}, {2, 0x3020}, {3, 0x1020},
    };
    const int32_t c = value - kGamepadConstantBase - 1;
    if (c < 0 || c >= 16) return 0;
    return kMap[c][slot < kXInputSlots ? 0 : 1];
}

// The axis constants follow the sixteen button constants, hence the offset of 17. Xbox-class
// thumbs are stored with up positive, so 0x8001 and 0x8003 negate the vertical axes to match the
// other pads, where down is positive.
int32_t Gamepad_MapAxis(int32_t slot, int32_t value) {
    if (value < kGamepadConstantBase) return value;
    // gp_axislh .. gp_axisrv.
    static const int32_t kMap[4][2] = {{0, 0}, {0x8001, 1}, {2, 2}, {0x8003, 5}};
    const int32_t c = value - kGamepadConstantBase - 17;
    if (c < 0 || c >= 4) return 0;
    return kMap[c][slot < kXInputSlots ? 0 : 1];
}

void Gamepad_Init() {
    // Freeing first lets this be called again without leaking handles or devices.
    Gamepad_FreeAll();
    PadSystem_Start();
    CreatePadPool();
    GamepadState& g = G();
    if (!IO_DirectInputEnabled()) {
        // Without the second back-end only the four Xbox-class slots exist.
        CreateSlots(0);
        return;
    }
    if (PadSystem_Started()) {
        g.records = ListDevices();
        std::vector<PadRecord> kept;
        for (PadRecord& record : g.records) {
            // Devices that cannot be opened are dropped before CreateSlots lends out pads, so they
            // do not use any up.
            if (ConfigureDevice(record))
                kept.push_back(record);
            else
                ReleaseDevice(record);
        }
        g.records = std::move(kept);
    }
    CreateSlots(kOtherPadSlots);
}

// Meant to run once per frame, since each pass shifts current values into previous. The pad system
// is polled before either back-end reads from it.
void Gamepad_Update() {
    GamepadState& g = G();
    if (g.slots.empty()) return;
    PadSystem_Poll();
    if (IO_DirectInputEnabled()) PollPads();
    if (!XInputAllowed()) return;
    for (int32_t k = 0; k < kXInputSlots; ++k) {
        if (!g.xinput[k] || !g.xinput[k]->Connected()) continue;
        if (!XInputReadable(k))
            XInputLost(k);
        else
            XInputUpdatePad(k);
    }
}

// Handles arrivals and removals for both back-ends. It does nothing until slots exist.
void Gamepad_DeviceChange() {
    if (G().slots.empty()) return;
    XInputScanPads();
    if (IO_DirectInputEnabled()) Reenumerate();
}

// Posts an event for each connected pad even though nothing changed, unlike SetConnected.
void Gamepad_ReportConnected() {
    const std::vector<GamepadDevice*>& slots = G().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->Connected()) PostSystemEvent("gamepad discovered", int32_t(i));
}

// Closes the handles and deletes the devices through their owners, not through slots, so a
// shortened table leaks nothing. No lost events are posted, and pointers obtained from Gamepad_Get
// become invalid.
void Gamepad_FreeAll() {
    GamepadState& g = G();
    for (PadRecord& record : g.records) ReleaseDevice(record);
    g.records.clear();
    for (int32_t k = 0; k < kXInputSlots; ++k) {
        XInputRelease(k);
        delete g.xinput[k];
        g.xinput[k] = nullptr;
    }
    for (GamepadDevice* pad : g.pool) delete pad;
    g.pool.clear();
    g.free.clear();
    g.slots.clear();
}

bool Gamepad_IsSupported() { return PadSystem_Started(); }

// Prints at most once until Gamepad_Reset; Gamepad_FreeAll alone does not bring the message back.
void Gamepad_WarnMissing() {
    GamepadState& g = G();
    if (PadSystem_Started() || g.warned) return;
    g.warned = true;
    Console_Main().Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

void Gamepad_Reset() {
    Gamepad_FreeAll();
    G().warned = false;
}
