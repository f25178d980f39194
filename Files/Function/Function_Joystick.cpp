// The joystick built-ins of the interaction group: each asks the device directly when called.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/IO/IO_Joystick.h"

namespace {

constexpr uint32_t kPovFullTurn = 36000;

int32_t Id(ScriptValue* args) { return Joystick_SystemIndex(Arg_Int32(args, 0)); }

JoystickCaps Caps(ScriptValue* args) {
    JoystickCaps caps;
    Joystick_GetCaps(Id(args), &caps);
    return caps;
}

// One axis as -1 .. about 1 with 0 at the centre; 0 when the joystick does not answer.
void AxisResult(ScriptValue* result, ScriptValue* args, uint32_t JoystickPosition::*axis) {
    JoystickPosition p;
    if (!Joystick_GetPosition(Id(args), &p)) {
        Value_MakeReal(result, 0.0);
        return;
    }
    Value_MakeReal(result, double(p.*axis) / 32767.0 - 1.0);
}

}  // namespace

INTERACTION_BUILTIN(F_JoystickExists) {
    JoystickPosition p;
    Value_MakeReal(result, Joystick_GetPosition(Id(args), &p) ? 1.0 : 0.0);
}

// The direction as a key of the numeric keypad: 97..99 the bottom row, 100..102 the middle,
// 103..105 the top; 101 (the centre) when the joystick does not answer.
INTERACTION_BUILTIN(F_JoystickDirection) {
    JoystickPosition p;
    if (!Joystick_GetPosition(Id(args), &p)) {
        Value_MakeReal(result, 101.0);
        return;
    }
    const int32_t row = p.y <= 19999 ? 6 : (p.y < 44001 ? 3 : 0);
    const int32_t column = p.x < 20000 ? 97 : (p.x < 44001 ? 98 : 99);
    Value_MakeReal(result, double(column + row));
}

INTERACTION_BUILTIN(F_JoystickName) { Value_MakeString(result, Caps(args).name.c_str()); }
INTERACTION_BUILTIN(F_JoystickAxes) { Value_MakeReal(result, Caps(args).axes); }
INTERACTION_BUILTIN(F_JoystickButtons) { Value_MakeReal(result, Caps(args).buttons); }
INTERACTION_BUILTIN(F_JoystickHasPov) { Value_MakeReal(result, Caps(args).hasPov ? 1.0 : 0.0); }

INTERACTION_BUILTIN(F_JoystickCheckButton) {
    const int32_t n = Arg_Int32(args, 1);
    JoystickPosition p;
    const bool down = n >= 1 && n <= 32 && Joystick_GetPosition(Id(args), &p) && (p.buttons >> (n - 1) & 1u);
    Value_MakeReal(result, down ? 1.0 : 0.0);
}

INTERACTION_BUILTIN(F_JoystickXpos) { AxisResult(result, args, &JoystickPosition::x); }
INTERACTION_BUILTIN(F_JoystickYpos) { AxisResult(result, args, &JoystickPosition::y); }
INTERACTION_BUILTIN(F_JoystickZpos) { AxisResult(result, args, &JoystickPosition::z); }
INTERACTION_BUILTIN(F_JoystickRpos) { AxisResult(result, args, &JoystickPosition::r); }
INTERACTION_BUILTIN(F_JoystickUpos) { AxisResult(result, args, &JoystickPosition::u); }
INTERACTION_BUILTIN(F_JoystickVpos) { AxisResult(result, args, &JoystickPosition::v); }

INTERACTION_BUILTIN(F_JoystickPov) {
    JoystickPosition p;
    if (!Joystick_GetPosition(Id(args), &p) || p.pov > kPovFullTurn) {
        Value_MakeReal(result, -1.0);
        return;
    }
    Value_MakeReal(result, double(p.pov) / 100.0);
}
