// What the built-in variables' getters and setters share: the conversion of an assigned value
// and the forms a getter writes. Internal to the built-in variable modules.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"
#include "Platform/Double.h"

namespace builtin {

// A number is used unchanged; any other kind goes through Value_ToReal (with its errors).
inline double Number(ScriptValue* value) {
    return Value_Kind(value) == VALUE_REAL ? value->real : Value_ToReal(value);
}

// Nearest integer, halves to even, out-of-range values by the x86 rule.
inline int32_t RoundInt(double d) { return Double_ToInt32(std::nearbyint(d)); }
// The instance form: narrowed to single precision first.
inline int32_t RoundIntF(double d) { return RoundInt(double(float(d))); }
// 1 only when the rounded value is at least 1 (negative numbers are false).
inline uint8_t PositiveFlag(double d) { return std::nearbyint(d) >= 1.0 ? 1 : 0; }
// 1 when the rounded single-precision value is not 0 (negative numbers are true).
inline uint8_t Flag(double d) { return std::nearbyint(double(float(d))) != 0.0 ? 1 : 0; }
// 1 when the value itself is above one half.
inline uint8_t HalfFlag(double d) { return d > 0.5 ? 1 : 0; }

// Getters overwrite the out value's kind and payload.
inline bool Real(ScriptValue* out, double d) {
    out->real = d;
    out->kind = VALUE_REAL;
    return true;
}
inline bool Text(ScriptValue* out, const char* text) {
    Value_MakeString(out, text ? text : "");
    return true;
}

// An index outside 0 to count-1 (or no index at all) is taken as 0.
inline int32_t Slot(int32_t index, int32_t count) { return (index >= 0 && index < count) ? index : 0; }

// One row of the registration order.
struct Entry {
    const char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;
};
template <size_t N>
void RegisterAll(const Entry (&entries)[N]) {
    for (const Entry& e : entries) Variable_RegisterBuiltin(e.name, e.getter, e.setter);
}

}  // namespace builtin

// The registration of each group, in table order (Variable_Register calls them in turn).
void Variable_RegisterInstancePosition();  // x ... iap_data
void Variable_RegisterPhysics();           // phy_rotation ... phy_col_normal_y
void Variable_RegisterInstanceRest();      // display_aa, delta_time, webgl_enabled, layer
void Variable_RegisterScriptContext();     // argument_relative ... undefined
void Variable_RegisterRoomAndGame();       // room ... room_persistent
void Variable_RegisterBackgrounds();
void Variable_RegisterViews();
void Variable_RegisterInput();
void Variable_RegisterScoreDisplay();
void Variable_RegisterTime();
void Variable_RegisterEvents();
void Variable_RegisterGraphics();
