// Variables of compiled game code by id: game variables by their slot (the ids of the game's
// tables), built-in variables through the slot bound at load. A reference costs one call of the
// engine's own accessor per read or write: no name lookup and no allocation.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Variable/Variable_Access.h"
#include "Game/QVL/QVL_Value.h"

namespace qvl {

// A game variable: its slot number (globals 0 to 90, instance variables from 91).
struct GameVar {
    int32_t slot;
    constexpr int32_t Id() const { return kVariableIdGameBase + slot; }
};

// A variable of one owner (an instance, or the global-variables object), optionally one element.
class VarRef {
public:
    VarRef(CInstance* owner, int32_t id, int32_t index = kArrayNoIndex) : m_owner(owner), m_id(id), m_index(index) {}

    Value Get() const {
        Value v;
        Variable_GetByIndex(m_owner, m_id, m_index, v.Raw());
        return v;
    }
    operator Value() const { return Get(); }
    void Set(const Value& v) const { Variable_SetByIndex(m_owner, m_id, m_index, const_cast<ScriptValue*>(v.Raw())); }
    const VarRef& operator=(const Value& v) const {
        Set(v);
        return *this;
    }
    const VarRef& operator=(const VarRef& other) const {
        Set(other.Get());
        return *this;
    }
    // A compound assignment works a number in place in its cell, as reading, working and storing
    // it back would leave it; any other case goes that long way.
#define QVL_COMPOUND(op, AssignName)                                              \
    [[gnu::always_inline]] const VarRef& operator op(const Value& v) const {       \
        ScriptValue* cell = NumberCell();                                         \
        if (cell && v.Kind() == VALUE_REAL) {                                     \
            AssignName(cell, const_cast<ScriptValue*>(v.Raw()));                  \
            return *this;                                                         \
        }                                                                         \
        Value t = Get();                                                          \
        t op v;                                                                   \
        Set(t);                                                                   \
        return *this;                                                             \
    }
    QVL_COMPOUND(+=, Value_AddAssign)
    QVL_COMPOUND(-=, Value_SubAssign)
    QVL_COMPOUND(*=, Value_MulAssign)
    QVL_COMPOUND(/=, Value_DivAssign)
#undef QVL_COMPOUND
    // Element n of a one-dimensional array.
    VarRef operator[](int32_t n) const { return VarRef(m_owner, m_id, n); }
    explicit operator bool() const { return bool(Get()); }
    double Real() const { return Get().Real(); }

private:
    // The cell of a game variable of an instance that holds a number (no element, no variable
    // list in the way), else null.
    ScriptValue* NumberCell() const {
        if (m_id < kVariableIdGameBase || m_index != kArrayNoIndex || !m_owner) return nullptr;
        const int32_t slot = m_id - kVariableIdGameBase;
        if (Variable_InList(m_owner, slot)) return nullptr;
        ScriptValue* cell = m_owner->SlotCell(slot);
        return Value_Kind(cell) == VALUE_REAL ? cell : nullptr;
    }

    CInstance* m_owner;
    int32_t m_id;
    int32_t m_index;
};

// Comparisons and arithmetic on references read the value and apply the engine's rules to it, with
// the reference on either side and any value, number or text on the other; numbers convert to
// values as they stand. Of two references the right one is read first, as it is when a reference
// meets a value that is itself being read.
#define QVL_REF_OPERATOR(R, op)                                                          \
    inline R operator op(const VarRef& a, const Value& b) { return a.Get() op b; }       \
    inline R operator op(const Value& a, const VarRef& b) { return a op b.Get(); }       \
    inline R operator op(const VarRef& a, const VarRef& b) {                             \
        const Value right = b.Get();                                                     \
        return a.Get() op right;                                                         \
    }
QVL_REF_OPERATOR(bool, ==)
QVL_REF_OPERATOR(bool, !=)
QVL_REF_OPERATOR(bool, <)
QVL_REF_OPERATOR(bool, >)
QVL_REF_OPERATOR(bool, <=)
QVL_REF_OPERATOR(bool, >=)
QVL_REF_OPERATOR(Value, +)
QVL_REF_OPERATOR(Value, -)
QVL_REF_OPERATOR(Value, *)
QVL_REF_OPERATOR(Value, /)
#undef QVL_REF_OPERATOR
inline Value operator-(const VarRef& a) { return -a.Get(); }

// An instance (or the global-variables object) as game code names it.
class Instance {
public:
    explicit Instance(CInstance* p) : m_p(p) {}
    VarRef operator[](GameVar v) const { return VarRef(m_p, v.Id()); }
    // A built-in variable, through the slot the loader bound.
    VarRef operator[](const VariableSlot& v) const { return VarRef(m_p, v.id); }
    CInstance* Get() const { return m_p; }

private:
    CInstance* m_p;
};

// object.variable: the value of the object's first active instance (undefined when none).
inline Value ObjectVar(int32_t object, GameVar v) {
    Value out;
    Variable_GetOn(object, v.slot, kArrayNoIndex, out.Raw());
    return out;
}
inline Value ObjectVar(int32_t object, const VariableSlot& v) {
    Value out;
    Variable_GetBuiltinOn(object, v.id, kArrayNoIndex, out.Raw());
    return out;
}

// The global-variables object.
inline Instance Global() { return Instance(Code_GlobalSelf()); }

}  // namespace qvl
