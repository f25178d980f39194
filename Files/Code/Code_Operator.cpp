/*
 * Carries out arithmetic on script values, with the kind of the left operand choosing both the
 * rule and the kind of the answer. Compound holds that rule and works in place; the two-value
 * forms run it on a temporary copy of the left operand and then copy that into the result. A plain
 * right operand is wrapped as a number first, except in addition, which has its own switch over
 * the kinds. A plain left operand becomes a number, so its answer is a number too. A left kind
 * with no arithmetic keeps its value.
 */
#include "Files/Code/Code_Operator.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Text.h"
#include "Platform/Double.h"

namespace {

enum class Op { Add, Sub, Mul, Div };

// The spelling goes into the type error's message, in compound form even for the two-operand
// calls, since those run through Compound as well.
const char* OpText(Op op) {
    switch (op) {
        case Op::Add: return "+=";
        case Op::Sub: return "-=";
        case Op::Mul: return "*=";
        case Op::Div: return "/=";
    }
    return "";
}

// A number value's double as it is; every other kind through the conversion.
double RealOf(ScriptValue* v) { return Value_Kind(v) == VALUE_REAL ? v->real : Value_ToReal(v); }

// Integer arithmetic wraps; the quotient of the most negative value by -1 wraps to itself instead
// of trapping.
int32_t Add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
// The work is done unsigned because signed overflow is undefined in C++: -2147483648 minus 1 comes
// out as 2147483647.
int32_t Sub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
// Just the low 32 bits of the product are kept, so 65536 * 65536 gives 0.
int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
// b must not be 0 here; Compound tests the divisor before it calls.
int32_t Div32(int32_t a, int32_t b) { return Int32_Divide(a, b); }
int64_t Add64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t Sub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int64_t Mul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
int64_t Div64(int64_t a, int64_t b) { return Int64_Divide(a, b); }

void ConcatInto(ScriptValue* left, ScriptValue* right) {
    const char* a = Value_StringText(left);
    const char* b = Value_StringText(right);
    // The joined text is built in its own buffer before left is replaced, because a may point into
    // left's text. This also lets left and right be the same value: "ab" added to itself gives
    // "abab".
    char* joined = String_Concat(a ? a : "", b ? b : "");
    Value_SetString(left, joined);
    Mem_Free(joined);
}

// The compound rule: left OP= right, in place.
ScriptValue* Compound(Op op, ScriptValue* left, ScriptValue* right) {
    switch (Value_Kind(left)) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            // Converted once, before left changes, so a value subtracted from itself gives 0. A
            // bool left keeps its kind though its real field may end up as something other than 0
            // or 1.
            double r = RealOf(right);
            switch (op) {
                case Op::Add: left->real += r; break;
                case Op::Sub: left->real -= r; break;
                case Op::Mul: left->real *= r; break;
                // No zero test: floating-point division gives an infinity for 1 / 0 and NaN for 0
                // / 0.
                case Op::Div: left->real /= r; break;
            }
            break;
        }
        case VALUE_INT32:
            switch (op) {
                // The right operand is brought to 32 bits first, so the sum stays an integer
                // whatever kind right has.
                case Op::Add: left->v32 = Add32(left->v32, Value_ToInt32(right)); break;
                case Op::Sub: left->v32 = Sub32(left->v32, Value_ToInt32(right)); break;
                case Op::Mul:
                    // Two int32 values multiply with wrapping: 100000 * 100000 leaves 1410065408.
                    if (Value_Kind(right) == VALUE_INT32) {
                        left->v32 = Mul32(left->v32, right->v32);
                    } else {
                        // Another kind is multiplied as a double and converted afterwards, so 10 *
                        // 0.5 gives 5; converting 0.5 first would lose the fraction.
                        left->v32 = Double_ToInt32(double(left->v32) * RealOf(right));
                    }
                    break;
                case Op::Div: {
                    int32_t d = Value_ToInt32(right);
                    // The test is on the converted divisor, since that is what the integer
                    // division uses. After the error left keeps its old value.
                    if (d == 0) {
                        Script_Error("DoDiv :: Divide by zero");
                        break;
                    }
                    left->v32 = Div32(left->v32, d);
                    break;
                }
            }
            break;
        case VALUE_INT64:
            switch (op) {
                case Op::Add: left->v64 = Add64(left->v64, Value_ToInt64(right)); break;
                case Op::Sub: left->v64 = Sub64(left->v64, Value_ToInt64(right)); break;
                case Op::Mul:
                    if (Value_Kind(right) == VALUE_INT64) {
                        left->v64 = Mul64(left->v64, right->v64);
                    } else {
                        // The double holds integers exactly up to 2^53, so 9007199254740993 times
                        // the number 1 comes back as 9007199254740992. Two int64 values take the
                        // branch above and keep all their bits.
                        left->v64 = Double_ToInt64(double(left->v64) * RealOf(right));
                    }
                    break;
                case Op::Div: {
                    int64_t d = Value_ToInt64(right);
                    if (d == 0) {
                        Script_Error("DoDiv :: Divide by zero");
                        break;
                    }
                    left->v64 = Div64(left->v64, d);
                    break;
                }
            }
            break;
        case VALUE_STRING:
            // A string joins only with another string. A numeric right side gets its own message,
            // every other mix the general type error, and in both cases left is unchanged.
            if (op == Op::Add && Value_Kind(right) == VALUE_STRING) {
                ConcatInto(left, right);
            } else if (op == Op::Add && Value_IsNumeric(right)) {
                Script_Error("unable to add a number to string");
            } else {
                Value_OperatorTypeError(OpText(op), left, right);
            }
            break;
        default:
            Value_OperatorTypeError(OpText(op), left, right);
            break;
    }
    return left;
}

// Gives a slot with a definite kind, ready to be the target of a copy.
ScriptValue Undefined() {
    ScriptValue v{};
    v.kind = VALUE_UNDEFINED;
    return v;
}

ScriptValue Number(double d) {
    ScriptValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

// Copy the left operand into a temporary, apply the rule, copy the temporary into the result.
template <typename Rule>
ScriptValue* ThroughTemporary(ScriptValue* result, const ScriptValue* left, Rule rule) {
    ScriptValue temp = Undefined();
    Value_CopyAssign(&temp, left);
    rule(&temp);
    // The result is written only after the rule has finished reading its operands, so a result
    // slot that is also the right operand does not disturb the calculation.
    Value_CopyAssign(result, &temp);
    Value_Free(&temp);
    return result;
}

// Compound changes the copy t, never left itself.
ScriptValue* TwoOperand(Op op, ScriptValue* result, const ScriptValue* left, ScriptValue* right) {
    return ThroughTemporary(result, left, [&](ScriptValue* t) { Compound(op, t, right); });
}

// value + plain operand: an int adds as it is, a double or float is truncated first for the
// integer kinds; kinds that cannot add give the left operand back.
ScriptValue* AddPlain(ScriptValue* result, const ScriptValue* left, double x, bool isInt, int32_t xi) {
    return ThroughTemporary(result, left, [&](ScriptValue* t) {
        switch (Value_Kind(t)) {
            case VALUE_REAL:
            case VALUE_BOOL:
                t->real += x;
                break;
            case VALUE_INT32:
                // With an int32 left of 10, adding the double 2.75 gives 12, while a number left
                // of 10 gives 12.75. An int operand skips the conversion.
                t->v32 = Add32(t->v32, isInt ? xi : Double_ToInt32(x));
                break;
            case VALUE_INT64:
                t->v64 = Add64(t->v64, isInt ? int64_t(xi) : Double_ToInt64(x));
                break;
            case VALUE_STRING:
                Script_Error("unable to add a number to string");
                break;
            // No error is raised here, unlike the default case of Compound.
            default:
                break;
        }
    });
}

// The wrapped operand has the kind of a number, so an integer left multiplies by way of double and
// never takes the wrapping branch for two integers.
ScriptValue* PlainOperand(Op op, ScriptValue* result, const ScriptValue* left, double x) {
    ScriptValue right = Number(x);
    return TwoOperand(op, result, left, &right);
}

// plain operand OP value: always a number.
ScriptValue* PlainLeft(Op op, ScriptValue* result, double x, ScriptValue* right) {
    // The left side is a number whatever right is, so 7 divided by an int32 value of 2 gives 3.5
    // and a zero divisor raises no divide error. Compound does not change the kind, so number
    // still holds a plain double when it is copied out.
    ScriptValue number = Number(x);
    Compound(op, &number, right);
    Value_CopyAssign(result, &number);
    return result;
}

ScriptValue* Step(ScriptValue* result, ScriptValue* v, int delta) {
    // The old value must be saved before v changes, as it is what the caller gets back. It is
    // handed back even when the step below ends in a type error.
    Value_CopyAssign(result, v);
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_BOOL:
            v->real += delta;
            break;
        case VALUE_INT32:
            // Wraps at the ends of the range: 2147483647 stepped up becomes -2147483648.
            v->v32 = Add32(v->v32, delta);
            break;
        case VALUE_INT64:
            v->v64 = Add64(v->v64, delta);
            break;
        default:
            // There is one operand, so v stands on both sides of the message; the sign of delta
            // tells which operator to name.
            Value_OperatorTypeError(delta > 0 ? "++" : "--", v, v);
            break;
    }
    return result;
}

}  // namespace

// left is both operand and target, and the returned pointer is left itself.
ScriptValue* Value_AddAssignAny(ScriptValue* left, ScriptValue* right) { return Compound(Op::Add, left, right); }
ScriptValue* Value_SubAssignAny(ScriptValue* left, ScriptValue* right) { return Compound(Op::Sub, left, right); }
ScriptValue* Value_MulAssignAny(ScriptValue* left, ScriptValue* right) { return Compound(Op::Mul, left, right); }
ScriptValue* Value_DivAssignAny(ScriptValue* left, ScriptValue* right) { return Compound(Op::Div, left, right); }

ScriptValue* Value_AddAny(ScriptValue* r, const ScriptValue* a, ScriptValue* b) { return TwoOperand(Op::Add, r, a, b); }
ScriptValue* Value_SubAny(ScriptValue* r, const ScriptValue* a, ScriptValue* b) { return TwoOperand(Op::Sub, r, a, b); }
ScriptValue* Value_MulAny(ScriptValue* r, const ScriptValue* a, ScriptValue* b) { return TwoOperand(Op::Mul, r, a, b); }
ScriptValue* Value_DivAny(ScriptValue* r, const ScriptValue* a, ScriptValue* b) { return TwoOperand(Op::Div, r, a, b); }

ScriptValue* Value_AddReal(ScriptValue* r, const ScriptValue* a, double x) { return AddPlain(r, a, x, false, 0); }
// x goes in twice: as a double for number and bool values, and as an int for the integer kinds.
ScriptValue* Value_AddInt(ScriptValue* r, const ScriptValue* a, int32_t x) { return AddPlain(r, a, x, true, x); }
ScriptValue* Value_AddFloat(ScriptValue* r, const ScriptValue* a, float x) { return AddPlain(r, a, x, false, 0); }
ScriptValue* Value_SubReal(ScriptValue* r, const ScriptValue* a, double x) { return PlainOperand(Op::Sub, r, a, x); }
ScriptValue* Value_SubInt(ScriptValue* r, const ScriptValue* a, int32_t x) { return PlainOperand(Op::Sub, r, a, x); }
ScriptValue* Value_MulReal(ScriptValue* r, const ScriptValue* a, double x) { return PlainOperand(Op::Mul, r, a, x); }
// x becomes a double on the way in, which represents each int32 exactly.
ScriptValue* Value_MulInt(ScriptValue* r, const ScriptValue* a, int32_t x) { return PlainOperand(Op::Mul, r, a, x); }
// An int32 value of 7 divided by 2.0 gives 3, because the left kind decides; Value_RealDiv with
// the sides swapped in kind gives 3.5.
ScriptValue* Value_DivReal(ScriptValue* r, const ScriptValue* a, double x) { return PlainOperand(Op::Div, r, a, x); }

ScriptValue* Value_RealAdd(ScriptValue* r, double x, ScriptValue* b) { return PlainLeft(Op::Add, r, x, b); }
ScriptValue* Value_IntAdd(ScriptValue* r, int32_t x, ScriptValue* b) { return PlainLeft(Op::Add, r, x, b); }
ScriptValue* Value_FloatAdd(ScriptValue* r, float x, ScriptValue* b) { return PlainLeft(Op::Add, r, x, b); }
ScriptValue* Value_RealSub(ScriptValue* r, double x, ScriptValue* b) { return PlainLeft(Op::Sub, r, x, b); }
ScriptValue* Value_IntSub(ScriptValue* r, int32_t x, ScriptValue* b) { return PlainLeft(Op::Sub, r, x, b); }
ScriptValue* Value_FloatSub(ScriptValue* r, float x, ScriptValue* b) { return PlainLeft(Op::Sub, r, x, b); }
ScriptValue* Value_RealMul(ScriptValue* r, double x, ScriptValue* b) { return PlainLeft(Op::Mul, r, x, b); }
ScriptValue* Value_IntMul(ScriptValue* r, int32_t x, ScriptValue* b) { return PlainLeft(Op::Mul, r, x, b); }
ScriptValue* Value_RealDiv(ScriptValue* r, double x, ScriptValue* b) { return PlainLeft(Op::Div, r, x, b); }

ScriptValue* Value_PostIncrement(ScriptValue* result, ScriptValue* v) { return Step(result, v, 1); }
ScriptValue* Value_PostDecrement(ScriptValue* result, ScriptValue* v) { return Step(result, v, -1); }

void Value_OperatorTypeError(const char* op, ScriptValue* left, ScriptValue* right) {
    // The buffers start empty and their text may still be null when it is printed, hence the
    // fallback to an empty string. They are freed only after Script_Error has used the text.
    TextBuffer l{};
    TextBuffer r{};
    TextBuffer_AppendValue(&l, left);
    TextBuffer_AppendValue(&r, right);
    Script_Error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, l.text ? l.text : "",
                 int(Value_Kind(left)), r.text ? r.text : "", int(Value_Kind(right)));
    TextBuffer_Free(&l);
    TextBuffer_Free(&r);
}

// 2147483648 does not fit in an int32, so that one pair is answered without dividing. Other
// quotients are cut toward zero: -7 / 2 gives -3.
int32_t Int32_Divide(int32_t a, int32_t b) { return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b; }
// Anything divided by -1 leaves 0, so testing b alone is enough. Otherwise the remainder takes the
// sign of a: -7 % 2 gives -1.
int32_t Int32_Remainder(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
int64_t Int64_Divide(int64_t a, int64_t b) { return (a == INT64_MIN && b == -1) ? INT64_MIN : a / b; }
int64_t Int64_Remainder(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// The limit is strict: 0.5 is false and 0.51 is true, while negative numbers and NaN are false.
bool Value_IsTrue(ScriptValue* v) { return RealOf(v) > 0.5; }
