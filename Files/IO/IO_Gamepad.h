// Gamepads: a numbered array of slots, each a GamepadDevice holding the previous and current value
// of every button and axis. Slots 0..3 serve controllers of the Xbox 360 class, slots 4..11 up to
// eight other game controllers and joysticks. Both kinds are read through SDL's game-controller
// and joystick interfaces (Files/IO/IO_PadSystem.h) once per frame, from IO_Start; connections
// and disconnections reach scripts as the asynchronous system event (7, 75).
#pragma once

#include <cstdint>
#include <vector>

// Encoded button and axis arguments of the queries.
constexpr int32_t kGamepadAxisAsButton = 0x1000;  // on a button: that axis read as a button
constexpr int32_t kGamepadNegative = 0x2000;      // with 0x1000: the negative direction
constexpr int32_t kGamepadIgnoredBit = 0x4000;
constexpr int32_t kGamepadButtonAsAxis = 0x1000;  // on an axis: that button read as an axis
constexpr int32_t kGamepadAxisNegated = 0x8000;
constexpr int32_t kGamepadConstantBase = 32768;   // gp_face1 - 1

constexpr int32_t kXInputSlots = 4;
constexpr int32_t kXInputButtons = 16;
constexpr int32_t kXInputAxes = 4;
constexpr int32_t kOtherPadSlots = 8;
constexpr int32_t kOtherPadButtons = 128;
constexpr int32_t kOtherPadAxes = 40;

class GamepadDevice {
public:
    GamepadDevice(int32_t buttonCount, int32_t axisCount);

    void Update(const float* buttons, const float* axes);
    void SetConnected(bool connected);
    bool Connected() const { return m_connected; }
    void SetDescription(const char* text);
    const char* Description() const { return m_description; }
    int32_t ButtonCount() const { return m_connected ? m_buttonCount : 0; }
    int32_t AxisCount() const { return m_connected ? m_axisCount : 0; }
    bool ButtonCheck(int32_t b) const;
    bool ButtonPressed(int32_t b) const;
    bool ButtonReleased(int32_t b) const;
    float ButtonValue(int32_t b) const;
    float AxisValue(int32_t code) const;
    void SetVibration(float left, float right);
    float VibrationLeft() const { return m_vibrationLeft; }
    float VibrationRight() const { return m_vibrationRight; }
    void SetColour(uint32_t) {}  // pads here have no light to colour
    void ClearValues();

    float buttonThreshold = 0.5f;
    float axisDeadZone = 0.0f;

private:
    float AxisAsButtonValue(int32_t code, const std::vector<float>& axes) const;
    // A button or an encoded axis, from the current or the previous values.
    float Value(int32_t b, bool previous) const;

    bool m_connected = false;
    int32_t m_buttonCount;
    int32_t m_axisCount;
    std::vector<float> m_previousButtons, m_currentButtons, m_currentAxes, m_previousAxes;
    float m_vibrationLeft = 0.0f, m_vibrationRight = 0.0f;
    char m_description[512] = {};
};

// ---- slots -----------------------------------------------------------------------------------
int32_t Gamepad_Count();
GamepadDevice* Gamepad_Get(int32_t slot);  // null outside 0..count-1 or for an empty slot
void Gamepad_SetCount(int32_t n);
// Button and axis constants (gp_face1 ...) to the slot's indices; other values unchanged.
int32_t Gamepad_MapButton(int32_t slot, int32_t value);
int32_t Gamepad_MapAxis(int32_t slot, int32_t value);

// ---- back-ends -------------------------------------------------------------------------------
// Window creation: the pad pool, the devices found now and the slots (4 without the other pads
// under "-nodirectinput").
void Gamepad_Init();
// Each frame, from IO_Start unless input is played back.
void Gamepad_Update();
// A device came or went: the Xbox-class slots are scanned and the other devices listed again.
void Gamepad_DeviceChange();
// "gamepad discovered" for every connected pad (a restarted game hears about them again).
void Gamepad_ReportConnected();
// Deletes every pad and closes the devices; the slot count becomes 0.
void Gamepad_FreeAll();
// Whether the controller interface could be started (gamepad_is_supported).
bool Gamepad_IsSupported();
// The console warning of the check built-ins when it could not, once per run.
void Gamepad_WarnMissing();
// Back to the start: no pads, no slots, the warning not yet given.
void Gamepad_Reset();
