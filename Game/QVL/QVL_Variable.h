// Variables of compiled game code by id: game variables by their slot (the ids of the game's
// tables), built-in variables through the slot bound at load. A reference costs one call of the
// engine's own accessor per read or write: no name lookup and no allocation.
#pragma once

#include <cstdint>
#include <type_traits>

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

// The plain numbers game code writes beside a variable (`x < 0`, `n += 1`).
template <class N>
concept PlainNumber = std::is_same_v<N, int> || std::is_same_v<N, double>;

// The engine's assigning operators on two values.
using AssignOperator = ScriptValue* (*)(ScriptValue* left, ScriptValue* right);

// A variable of one owner (an instance, or the global-variables object), optionally one element.
// A reference made from an Instance knows whether a variable list can stand in the way: a list
// is made with its object or never, so it is known for the whole of an event, and without one a
// game variable is its member cell. Numbers in a cell, and x and y, are then read, compared and
// worked in place; every other case takes the engine's accessors, out of line.
class VarRef {
public:
    VarRef(CInstance* owner, int32_t id, int32_t index = kArrayNoIndex) : VarRef(owner, id, index, Plain(owner)) {}
    VarRef(CInstance* owner, int32_t id, int32_t index, bool plain)
        : m_owner(owner), m_id(id), m_index(index), m_plain(plain) {}
    // An instance whose game variables are its member cells: no variable list in the way.
    static bool Plain(const CInstance* owner) { return owner && !(owner->variables && !owner->slots); }

    [[gnu::always_inline]] Value Get() const {
        if (const ScriptValue* cell = Cell(); cell && Value_Kind(cell) == VALUE_REAL) return Value::Number(*cell);
        return GetAny(m_owner, m_id, m_index);
    }
    operator Value() const { return Get(); }
    // A number over a cell that holds nothing counted is copied as the engine's copy does.
    [[gnu::always_inline]] void Set(const Value& v) const {
        if (ScriptValue* cell = Cell(); cell && v.Kind() == VALUE_REAL && !Value_NeedsRelease(cell)) {
            *cell = *v.Raw();
            return;
        }
        SetAny(m_owner, m_id, m_index, v);
    }
    const VarRef& operator=(const Value& v) const {
        Set(v);
        return *this;
    }
    const VarRef& operator=(const VarRef& other) const {
        Set(other.Get());
        return *this;
    }
    // A compound assignment works a number in place in its cell, or in x or y as reading, working
    // and storing them back would; any other case goes that long way. A reference or a plain
    // number on the right is taken as the number it holds or is.
#define QVL_COMPOUND(op, Assign)                                                              \
    [[gnu::always_inline]] const VarRef& operator op(const Value& v) const {                   \
        if (v.Kind() == VALUE_REAL && WorkNumber<Assign>(v.Raw()->real)) return *this;       \
        CompoundAny<Assign>(m_owner, m_id, m_index, v);                                       \
        return *this;                                                                         \
    }                                                                                         \
    [[gnu::always_inline]] const VarRef& operator op(const VarRef& r) const {                  \
        double n;                                                                             \
        if (r.Number(&n) && WorkNumber<Assign>(n)) return *this;                              \
        CompoundAny<Assign>(m_owner, m_id, m_index, r.Get());                                 \
        return *this;                                                                         \
    }                                                                                         \
    template <PlainNumber N>                                                                  \
    [[gnu::always_inline]] const VarRef& operator op(N n) const {                              \
        if (WorkNumber<Assign>(double(n))) return *this;                                      \
        CompoundAny<Assign>(m_owner, m_id, m_index, Value(n));                                \
        return *this;                                                                         \
    }
    QVL_COMPOUND(+=, Value_AddAssign)
    QVL_COMPOUND(-=, Value_SubAssign)
    QVL_COMPOUND(*=, Value_MulAssign)
    QVL_COMPOUND(/=, Value_DivAssign)
#undef QVL_COMPOUND
    // Element n of a one-dimensional array.
    VarRef operator[](int32_t n) const { return VarRef(m_owner, m_id, n, m_plain); }
    explicit operator bool() const { return bool(Get()); }
    double Real() const { return Get().Real(); }

    // The number the variable holds when it is read the quick way (a number in its cell, x or y):
    // true and the number in *out; false when only Get can tell.
    // What Get gives when Number has said no, read out of line.
    Value ReadAny() const { return GetAny(m_owner, m_id, m_index); }
    [[gnu::always_inline]] bool Number(double* out) const {
        if (const ScriptValue* cell = Cell(); cell && Value_Kind(cell) == VALUE_REAL) {
            *out = cell->real;
            return true;
        }
        if (const BuiltinField field = Field(); field != kBuiltinFieldNone) {
            *out = FieldValue(field);
            return true;
        }
        return false;
    }

private:
    // The engine's accessors, for every case the quick ways leave: out of line, and given the
    // reference's parts, so that the quick ways keep them in registers.
    [[gnu::noinline]] static Value GetAny(CInstance* owner, int32_t id, int32_t index) {
        Value v;
        Variable_GetByIndex(owner, id, index, v.Raw());
        return v;
    }
    [[gnu::noinline]] static void SetAny(CInstance* owner, int32_t id, int32_t index, const Value& v) {
        Variable_SetByIndex(owner, id, index, const_cast<ScriptValue*>(v.Raw()));
    }
    // Any compound assignment: in place when it can be, else read, worked and stored back.
    template <AssignOperator Assign>
    [[gnu::noinline]] static void CompoundAny(CInstance* owner, int32_t id, int32_t index, const Value& v) {
        const VarRef r(owner, id, index);
        if (v.Kind() == VALUE_REAL && r.WorkNumber<Assign>(v.Raw()->real)) return;
        Value t = r.Get();
        Assign(t.Raw(), const_cast<ScriptValue*>(v.Raw()));
        r.Set(t);
    }
    // The number n worked into a number cell, or into x or y; false when neither holds here.
    template <AssignOperator Assign>
    [[gnu::always_inline]] bool WorkNumber(double n) const {
        ScriptValue right;
        Value_MakeReal(&right, n);
        if (ScriptValue* cell = Cell(); cell && Value_Kind(cell) == VALUE_REAL) {
            Assign(cell, &right);
            return true;
        }
        if (const BuiltinField field = Field(); field != kBuiltinFieldNone) {
            ScriptValue t;
            Value_MakeReal(&t, FieldValue(field));
            Assign(&t, &right);
            SetField(field, t.real);
            return true;
        }
        return false;
    }
    // The cell of a game variable, as a whole value, of an instance without a variable list; else
    // null.
    [[gnu::always_inline]] ScriptValue* Cell() const {
        if (m_id < kVariableIdGameBase || m_index != kArrayNoIndex || !m_plain) return nullptr;
        return m_owner->SlotCell(m_id - kVariableIdGameBase);
    }
    // x or y of an instance (a record marked with its field reads and sets it); else none.
    [[gnu::always_inline]] BuiltinField Field() const {
        if (m_id >= kVariableIdBuiltinLimit || !m_owner) return kBuiltinFieldNone;
        const BuiltinVariable* record = Variable_GetBuiltin(m_id);
        return record ? BuiltinField(record->field) : kBuiltinFieldNone;
    }
    double FieldValue(BuiltinField field) const { return double(field == kBuiltinFieldX ? m_owner->x : m_owner->y); }
    // A number stored in x or y moves the instance as their setters do.
    void SetField(BuiltinField field, double value) const {
        const float to = float(value);
        if (field == kBuiltinFieldX) m_owner->SetPosition(to, m_owner->y);
        else m_owner->SetPosition(m_owner->x, to);
    }

    CInstance* m_owner;
    int32_t m_id;
    int32_t m_index;
    bool m_plain;  // an instance without a variable list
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

// Two numbers by the core's comparison rule (its epsilon), as two number values compare.
[[gnu::always_inline]] inline int CompareNumbers(double a, double b) {
    ScriptValue left, right;
    Value_MakeReal(&left, a);
    Value_MakeReal(&right, b);
    return Value_Compare(&left, &right, Value_Epsilon());
}

// A reference compared with a plain number, as game code writes `x < 0`: when the reference holds
// a number the two numbers are compared, else the value read is, out of line.
#define QVL_REF_NUMBER_COMPARISON(op, Name)                                                      \
    [[gnu::noinline]] inline bool Name(const Value& a, double b) { return a op Value(b); }      \
    [[gnu::noinline]] inline bool Name(double a, const Value& b) { return Value(a) op b; }      \
    template <PlainNumber N>                                                                     \
    [[gnu::always_inline]] inline bool operator op(const VarRef& a, N b) {                       \
        double n;                                                                                \
        if (a.Number(&n)) return CompareNumbers(n, double(b)) op 0;                              \
        return Name(a.ReadAny(), double(b));                                                     \
    }                                                                                            \
    template <PlainNumber N>                                                                     \
    [[gnu::always_inline]] inline bool operator op(N a, const VarRef& b) {                       \
        double n;                                                                                \
        if (b.Number(&n)) return CompareNumbers(double(a), n) op 0;                              \
        return Name(double(a), b.ReadAny());                                                     \
    }
QVL_REF_NUMBER_COMPARISON(==, EqualAny)
QVL_REF_NUMBER_COMPARISON(!=, NotEqualAny)
QVL_REF_NUMBER_COMPARISON(<, LessAny)
QVL_REF_NUMBER_COMPARISON(>, GreaterAny)
QVL_REF_NUMBER_COMPARISON(<=, LessEqualAny)
QVL_REF_NUMBER_COMPARISON(>=, GreaterEqualAny)
#undef QVL_REF_NUMBER_COMPARISON

// An instance (or the global-variables object) as game code names it.
class Instance {
public:
    explicit Instance(CInstance* p) : m_p(p), m_plain(VarRef::Plain(p)) {}
    VarRef operator[](GameVar v) const { return VarRef(m_p, v.Id(), kArrayNoIndex, m_plain); }
    // A built-in variable, through the slot the loader bound.
    VarRef operator[](const VariableSlot& v) const { return VarRef(m_p, v.id, kArrayNoIndex, m_plain); }
    CInstance* Get() const { return m_p; }

private:
    CInstance* m_p;
    bool m_plain;  // no variable list: taken once, when the event's instance is named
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
