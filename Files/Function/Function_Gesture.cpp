// The gesture settings built-ins. A data file of the new format has them at the end of the
// interaction group, where an older one has the joystick built-ins.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Tazu_Device.h"
#include "Files/IO/IO_Gesture.h"

// Gives the one-line bodies below a common signature with result and args in scope; the parameters
// they do not use stay unnamed.
#define GESTURE_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* /*self*/, CInstance* /*other*/, int /*argc*/, ScriptValue* args)

namespace {

// Returns a reference, so an assignment through G() changes the shared settings themselves, and
// the matching getter reads the new value.
GestureSettings& G() { return Gesture_Settings(); }

// Times are given and read in seconds and kept in whole microseconds.
void SetTime(int64_t& field, ScriptValue* args) { field = int64_t(Arg_Real(args, 0) * 1000000.0); }
// Undoes SetTime: 0.25 seconds is kept as 250000 and comes back as 0.25. SetTime's cast cuts
// towards zero, so 0.0000019 seconds is kept as 1 microsecond and reads back as 0.000001.
void GetTime(ScriptValue* result, int64_t field) { Value_MakeReal(result, double(field) / 1000000.0); }

// SetTime takes the field by reference and writes it in place. Like the other setters here, this
// one leaves the result unwritten.
GESTURE_BUILTIN(F_GestureDragTime) { SetTime(G().dragTime, args); }
GESTURE_BUILTIN(F_GestureGetDragTime) { GetTime(result, G().dragTime); }
// Distances, speeds and angles skip the microsecond scaling: the number is stored as Arg_Float
// reads it, with no range test at this point.
GESTURE_BUILTIN(F_GestureDragDistance) { G().dragDistance = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetDragDistance) { Value_MakeReal(result, G().dragDistance); }
GESTURE_BUILTIN(F_GestureFlickSpeed) { G().flickSpeed = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetFlickSpeed) { Value_MakeReal(result, G().flickSpeed); }
GESTURE_BUILTIN(F_GestureDoubleTapTime) { SetTime(G().doubleTapTime, args); }
GESTURE_BUILTIN(F_GestureGetDoubleTapTime) { GetTime(result, G().doubleTapTime); }
GESTURE_BUILTIN(F_GestureDoubleTapDistance) { G().doubleTapDistance = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetDoubleTapDistance) { Value_MakeReal(result, G().doubleTapDistance); }
GESTURE_BUILTIN(F_GesturePinchDistance) { G().pinchDistance = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetPinchDistance) { Value_MakeReal(result, G().pinchDistance); }
// The towards and away angles are two independent fields, so setting one leaves the other as it
// was.
GESTURE_BUILTIN(F_GesturePinchAngleTowards) { G().pinchAngleTowards = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetPinchAngleTowards) { Value_MakeReal(result, G().pinchAngleTowards); }
GESTURE_BUILTIN(F_GesturePinchAngleAway) { G().pinchAngleAway = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetPinchAngleAway) { Value_MakeReal(result, G().pinchAngleAway); }
GESTURE_BUILTIN(F_GestureRotateTime) { SetTime(G().rotateTime, args); }
GESTURE_BUILTIN(F_GestureGetRotateTime) { GetTime(result, G().rotateTime); }
GESTURE_BUILTIN(F_GestureRotateAngle) { G().rotateAngle = Arg_Float(args, 0); }
GESTURE_BUILTIN(F_GestureGetRotateAngle) { Value_MakeReal(result, G().rotateAngle); }
// Kept as a switch and not as a number: Arg_Bool reduces whatever is passed to true or false, so a
// count given here cannot be read back.
GESTURE_BUILTIN(F_GestureTapCount) { G().tapCount = Arg_Bool(args, 0); }
GESTURE_BUILTIN(F_GestureGetTapCount) { Value_MakeReal(result, G().tapCount ? 1.0 : 0.0); }

// Rows come in pairs, a setter with one argument followed by its getter with none. The setters
// read argument 0 without looking at argc, so their count must stay 1.
constexpr BuiltinRow kGestureRows[] = {
    {"gesture_drag_time", F_GestureDragTime, 1},
    {"gesture_get_drag_time", F_GestureGetDragTime, 0},
    {"gesture_drag_distance", F_GestureDragDistance, 1},
    {"gesture_get_drag_distance", F_GestureGetDragDistance, 0},
    {"gesture_flick_speed", F_GestureFlickSpeed, 1},
    {"gesture_get_flick_speed", F_GestureGetFlickSpeed, 0},
    {"gesture_double_tap_time", F_GestureDoubleTapTime, 1},
    {"gesture_get_double_tap_time", F_GestureGetDoubleTapTime, 0},
    {"gesture_double_tap_distance", F_GestureDoubleTapDistance, 1},
    {"gesture_get_double_tap_distance", F_GestureGetDoubleTapDistance, 0},
    {"gesture_pinch_distance", F_GesturePinchDistance, 1},
    {"gesture_get_pinch_distance", F_GestureGetPinchDistance, 0},
    {"gesture_pinch_angle_towards", F_GesturePinchAngleTowards, 1},
    {"gesture_get_pinch_angle_towards", F_GestureGetPinchAngleTowards, 0},
    {"gesture_pinch_angle_away", F_GesturePinchAngleAway, 1},
    {"gesture_get_pinch_angle_away", F_GestureGetPinchAngleAway, 0},
    {"gesture_rotate_time", F_GestureRotateTime, 1},
    {"gesture_get_rotate_time", F_GestureGetRotateTime, 0},
    {"gesture_rotate_angle", F_GestureRotateAngle, 1},
    {"gesture_get_rotate_angle", F_GestureGetRotateAngle, 0},
    {"gesture_tap_count", F_GestureTapCount, 1},
    {"gesture_get_tap_count", F_GestureGetTapCount, 0},
};

}  // namespace

// The one function here visible outside the file; scripts reach the settings functions solely
// through the table it hands over.
void Gesture_Register() {
    Code_Function_RegisterRows(kGestureRows, 0);
}
