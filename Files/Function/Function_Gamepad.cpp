/*
 * Gives scripts access to pads through a table of built-ins. Apart from the support and count
 * queries, a built-in turns argument 0 into a device pointer and then asks or changes that device.
 * A null device is an ordinary case: getters answer 0 or an empty text and setters do nothing.
 * Button and axis numbers go through a mapping call together with the slot before the device sees
 * them. The table at the end ties the script names to the functions, and a single register call
 * hands it over.
 */
#include "Files/Function/Function_Gamepad.h"

#include <cstdint>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/IO/IO_Gamepad.h"

#define GAMEPAD_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* /*self*/, CInstance* /*other*/, int /*argc*/, ScriptValue* args)

namespace {

// The pad of argument 0, or null for a slot outside the array or an empty one.
GamepadDevice* Pad(ScriptValue* args) { return Gamepad_Get(Arg_Int32(args, 0)); }

// The check, value, vibration and colour built-ins tell once that pads cannot be read here.
GamepadDevice* CheckedPad(ScriptValue* args) {
    // The warning does not end the call: the slot is still looked up, so callers need to test only
    // the returned pointer.
    if (!Gamepad_IsSupported()) Gamepad_WarnMissing();
    return Pad(args);
}

// A setting of 0..1 from argument 1; a value outside is reported and changes nothing.
void SetInRange(ScriptValue* args, float GamepadDevice::*setting, const char* error) {
    GamepadDevice* pad = Pad(args);
    // An empty slot returns before the range test, so a bad value for a pad that is not there goes
    // unreported.
    if (!pad) return;
    const double value = Arg_Real(args, 1);
    // Both ends are accepted: 0 and 1 are stored, 1.01 is reported. The test runs on the double,
    // before the narrowing to float.
    if (value < 0.0 || value > 1.0) {
        Error_ShowAction(error, false);
        return;
    }
    // The pointer to member picks the field, which lets the threshold and dead zone setters share
    // one range rule.
    pad->*setting = float(value);
}

// Callers evaluate this only after finding a pad, so the mapping is not asked about an empty slot.
int32_t MappedButton(ScriptValue* args) { return Gamepad_MapButton(Arg_Int32(args, 0), Arg_Int32(args, 1)); }

GAMEPAD_BUILTIN(F_GamepadIsSupported) { Value_SetReal(result, Gamepad_IsSupported() ? 1.0 : 0.0); }
GAMEPAD_BUILTIN(F_GamepadGetDeviceCount) { Value_SetReal(result, Gamepad_Count()); }

GAMEPAD_BUILTIN(F_GamepadIsConnected) {
    GamepadDevice* pad = Pad(args);
    Value_SetReal(result, pad && pad->Connected() ? 1.0 : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadGetDescription) {
    GamepadDevice* pad = Pad(args);
    Value_MakeString(result, pad ? pad->Description() : "");
}

GAMEPAD_BUILTIN(F_GamepadGetButtonThreshold) {
    GamepadDevice* pad = Pad(args);
    Value_SetReal(result, pad ? pad->buttonThreshold : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadSetButtonThreshold) {
    SetInRange(args, &GamepadDevice::buttonThreshold, "Button threshold is outside the accepted range");
}

GAMEPAD_BUILTIN(F_GamepadGetAxisDeadzone) {
    GamepadDevice* pad = Pad(args);
    Value_SetReal(result, pad ? pad->axisDeadZone : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadSetAxisDeadzone) {
    SetInRange(args, &GamepadDevice::axisDeadZone, "Axis dead zone is outside the accepted range");
}

GAMEPAD_BUILTIN(F_GamepadButtonCount) {
    GamepadDevice* pad = Pad(args);
    Value_SetReal(result, pad ? pad->ButtonCount() : 0);
}

GAMEPAD_BUILTIN(F_GamepadButtonCheck) {
    GamepadDevice* pad = CheckedPad(args);
    // The && stops at a null pad, so neither the mapping nor the device call runs for it and the
    // answer is 0.
    Value_SetReal(result, pad && pad->ButtonCheck(MappedButton(args)) ? 1.0 : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadButtonCheckPressed) {
    GamepadDevice* pad = CheckedPad(args);
    Value_SetReal(result, pad && pad->ButtonPressed(MappedButton(args)) ? 1.0 : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadButtonCheckReleased) {
    GamepadDevice* pad = CheckedPad(args);
    Value_SetReal(result, pad && pad->ButtonReleased(MappedButton(args)) ? 1.0 : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadButtonValue) {
    GamepadDevice* pad = CheckedPad(args);
    Value_SetReal(result, pad ? pad->ButtonValue(MappedButton(args)) : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadAxisCount) {
    GamepadDevice* pad = Pad(args);
    Value_SetReal(result, pad ? pad->AxisCount() : 0);
}

GAMEPAD_BUILTIN(F_GamepadAxisValue) {
    GamepadDevice* pad = CheckedPad(args);
    Value_SetReal(result, pad ? pad->AxisValue(Gamepad_MapAxis(Arg_Int32(args, 0), Arg_Int32(args, 1))) : 0.0);
}

GAMEPAD_BUILTIN(F_GamepadSetVibration) {
    GamepadDevice* pad = CheckedPad(args);
    // Both motor values are passed on without a range test here, and the result is left unwritten.
    if (pad) pad->SetVibration(Arg_Float(args, 1), Arg_Float(args, 2));
}

GAMEPAD_BUILTIN(F_GamepadSetColour) {
    GamepadDevice* pad = CheckedPad(args);
    if (!pad) return;
    // The engine's colours hold red in the low byte; pads take 0x01RRGGBB.
    const uint32_t c = Arg_UInt32(args, 1);
    // Swaps the outer bytes and keeps the middle one: 0x112233 becomes 0x01332211. The masks drop
    // whatever the script had above the low 24 bits.
    const uint32_t rgb = 0x01000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
    Console_Main().Output("setting pad color to 0x%x\n", rgb);
    pad->SetColour(rgb);
}

// The functions ignore argc, so the last column has to cover the highest argument index each one
// reads: vibration reads arguments 1 and 2 after the slot, hence 3. Both spellings of colour share
// one function.
constexpr BuiltinRow kGamepadRows[] = {
    {"gamepad_is_supported", F_GamepadIsSupported, 0},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
    {"gamepad_is_connected", F_GamepadIsConnected, 1},
    {"gamepad_get_description", F_GamepadGetDescription, 1},
    {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
    {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
    {"gamepad_button_count", F_GamepadButtonCount, 1},
    {"gamepad_button_check", F_GamepadButtonCheck, 2},
    {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2},
    {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2},
    {"gamepad_button_value", F_GamepadButtonValue, 2},
    {"gamepad_axis_count", F_GamepadAxisCount, 1},
    {"gamepad_axis_value", F_GamepadAxisValue, 2},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3},
    {"gamepad_set_color", F_GamepadSetColour, 2},
    {"gamepad_set_colour", F_GamepadSetColour, 2},
};

}  // namespace

void Gamepad_RegisterFunctions() { Code_Function_RegisterRows(kGamepadRows, 1); }
