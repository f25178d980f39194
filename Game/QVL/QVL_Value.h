// The value of compiled game code: a ScriptValue that owns what it holds, with the engine's own
// operators, comparisons and truth rule. Nothing here re-implements a rule of the execution core:
// arithmetic goes through its operators, comparisons through Value_Compare with its epsilon, and a
// condition holds when the value is above 0.5.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Operator.h"
#include "Files/Code/Code_Value.h"

namespace qvl {

class Value {
public:
    Value() { Value_MakeUndefined(&m_v); }
    Value(double d) { Value_MakeReal(&m_v, d); }
    Value(int d) { Value_MakeReal(&m_v, double(d)); }
    Value(bool b) { Value_MakeBool(&m_v, b); }
    Value(const char* text) { Value_MakeString(&m_v, text); }
    // Takes a counted copy of a value the engine holds.
    static Value Copy(const ScriptValue& v) {
        Value out;
        Value_CopyAssign(&out.m_v, &v);
        return out;
    }
    // A copy of a number the engine holds (nothing counted to take).
    static Value Number(const ScriptValue& v) {
        Value out;
        out.m_v = v;
        return out;
    }
    Value(const Value& o) {
        Value_MakeUndefined(&m_v);
        Value_CopyAssign(&m_v, &o.m_v);
    }
    Value(Value&& o) noexcept : m_v(o.m_v) { Value_MakeUndefined(&o.m_v); }
    Value& operator=(const Value& o) {
        if (this != &o) Value_CopyAssign(&m_v, &o.m_v);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Value_Free(&m_v);
            m_v = o.m_v;
            Value_MakeUndefined(&o.m_v);
        }
        return *this;
    }
    ~Value() { Value_Free(&m_v); }

    ScriptValue* Raw() { return &m_v; }
    const ScriptValue* Raw() const { return &m_v; }
    uint32_t Kind() const { return Value_Kind(&m_v); }
    bool IsNumber() const { return Value_IsNumeric(&m_v); }
    bool IsString() const { return Kind() == VALUE_STRING; }
    double Real() const { return Value_ToReal(const_cast<ScriptValue*>(&m_v)); }
    const char* Text() const { return Value_StringText(&m_v); }
    // Element n of an array value (undefined past its end).
    Value At(int32_t n) const {
        Value out;
        Array_GetElement(out.Raw(), const_cast<ScriptValue*>(&m_v), n);
        return out;
    }
    // The truth rule of conditions.
    explicit operator bool() const { return Value_IsTrue(const_cast<ScriptValue*>(&m_v)); }

    Value& operator+=(const Value& r) {
        Value_AddAssign(&m_v, const_cast<ScriptValue*>(&r.m_v));
        return *this;
    }
    Value& operator-=(const Value& r) {
        Value_SubAssign(&m_v, const_cast<ScriptValue*>(&r.m_v));
        return *this;
    }
    Value& operator*=(const Value& r) {
        Value_MulAssign(&m_v, const_cast<ScriptValue*>(&r.m_v));
        return *this;
    }
    Value& operator/=(const Value& r) {
        Value_DivAssign(&m_v, const_cast<ScriptValue*>(&r.m_v));
        return *this;
    }

private:
    ScriptValue m_v;
};

inline Value operator+(const Value& a, const Value& b) {
    Value r;
    Value_Add(r.Raw(), a.Raw(), const_cast<ScriptValue*>(b.Raw()));
    return r;
}
inline Value operator-(const Value& a, const Value& b) {
    Value r;
    Value_Sub(r.Raw(), a.Raw(), const_cast<ScriptValue*>(b.Raw()));
    return r;
}
inline Value operator*(const Value& a, const Value& b) {
    Value r;
    Value_Mul(r.Raw(), a.Raw(), const_cast<ScriptValue*>(b.Raw()));
    return r;
}
inline Value operator/(const Value& a, const Value& b) {
    Value r;
    Value_Div(r.Raw(), a.Raw(), const_cast<ScriptValue*>(b.Raw()));
    return r;
}
inline Value operator-(const Value& a) { return Value(0.0) - a; }

// Comparisons of game code: numbers by the engine's epsilon; a text equals only the same text;
// a value that is no number makes an ordering false.
inline int Compare(const Value& a, const Value& b) { return Value_Compare(a.Raw(), b.Raw(), Value_Epsilon()); }
inline bool operator==(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) return Compare(a, b) == 0;
    if (a.IsString() && b.IsString()) return Compare(a, b) == 0;
    return false;
}
inline bool operator!=(const Value& a, const Value& b) { return !(a == b); }
inline bool operator<(const Value& a, const Value& b) { return a.IsNumber() && b.IsNumber() && Compare(a, b) < 0; }
inline bool operator>(const Value& a, const Value& b) { return a.IsNumber() && b.IsNumber() && Compare(a, b) > 0; }
inline bool operator<=(const Value& a, const Value& b) { return a.IsNumber() && b.IsNumber() && Compare(a, b) <= 0; }
inline bool operator>=(const Value& a, const Value& b) { return a.IsNumber() && b.IsNumber() && Compare(a, b) >= 0; }

}  // namespace qvl
