// The interpreter's object-runtime rules: the value operators in their object modes, the
// comparisons 7 to 15 (relational, in, loose and strict equality) and the object conversions of
// conv, all through the script object runtime's conversions and comparisons.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Compare.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_ObjectConstructor.h"
#include "Files/VM/VM_Internal.h"
#include "Files/Variable/Variable_Access.h"

namespace {

// Each instruction word is decoded into a slot and a mode or code, and a word that these rules do
// not cover returns false before the stack is touched. Otherwise the operands are popped into
// owning values, checked for unset, converted left before right, computed on, freed, and a result
// is pushed. A return of true means the word was handled here, even when an operand was missing or
// a script error was thrown. For members, VM_TakeMemberOperands pops the object and key that
// VM_ReadMember and VM_WriteMember then take as arguments. The operators and the members share the
// stack and stopped flag of VMState.
constexpr uint32_t kMul = 8, kDiv = 9, kMod = 11, kAdd = 12, kSub = 13, kAnd = 14, kOr = 15, kXor = 16, kNeg = 17,
                   kNot = 18, kShl = 19, kShr = 20;

// One stack item of a static type as a value that owns what it holds.
bool PopValue(VMState* state, uint32_t type, ScriptValue* out) {
    // Setting undefined first gives the callers something they can pass to Value_Free even when
    // the pop fails.
    Value_MakeUndefined(out);
    const int32_t size = VM_StackSlotSize(type);
    // A slot size of 0 marks a type with no stack form here, so it is refused before anything is
    // popped.
    if (size == 0 || !VM_CanPop(state, size, "Operator")) return false;
    switch (type) {
        case 0: Value_MakeReal(out, VM_Pop<double>(state)); break;
        case 1: Value_MakeReal(out, VM_Pop<float>(state)); break;
        // Writing v64 first clears all 64 bits, because the 32-bit store that follows fills just
        // half of them.
        case 2: out->v64 = 0; out->v32 = VM_Pop<int32_t>(state); out->kind = VALUE_INT32; break;
        case 3: out->v64 = VM_Pop<int64_t>(state); out->kind = VALUE_INT64; break;
        case 4: Value_MakeBool(out, VM_Pop<int32_t>(state) != 0); break;
        case 6: {
            SharedString* s = VM_Pop<SharedString*>(state);
            out->str = s;  // the item's reference moves into the value
            // A null string pointer becomes undefined, not an empty string, so a later numeric
            // conversion sees undefined and gives NaN.
            out->kind = s ? VALUE_STRING : VALUE_UNDEFINED;
            break;
        }
        case 5: *out = VM_Pop<ScriptValue>(state); break;
        default: return false;
    }
    return !state->stopped;
}

// Unset and undefined take different paths: an unset operand is a ReferenceError, while undefined
// goes on to the conversions. So undefined - 1 gives NaN, but a variable that was never found
// throws.
bool IsUnset(const ScriptValue& v) { return Value_Kind(&v) == VALUE_UNSET; }

// A number of a conversion, or NaN after throwing the message when it fails.
bool Number(const ScriptValue& v, const char* message, double* out) {
    // Status 1 throws the given message. Any other nonzero status just returns false, with no
    // second error raised over it, so callers must test the return value and not the number.
    ScriptValue n;
    Value_MakeReal(&n, JS_NaN());
    const int status = JS_ToNumber(&n, &v);
    if (status == 1) JS_ThrowTypeError(message);
    *out = n.real;
    return status == 0;
}

// Both forms come back as the same 32-bit pattern, so one uint32_t serves signed and unsigned
// operators. For -1 the signed form casts through int32_t to 0xFFFFFFFF, and the unsigned form
// gets 4294967295, which is the same bits. The caller decides how to read them.
bool Int32(const ScriptValue& v, const char* message, bool unsignedForm, uint32_t* out) {
    ScriptValue n;
    Value_MakeReal(&n, 0);
    const int status = unsignedForm ? JS_ToUint32(&n, &v) : JS_ToInt32(&n, &v);
    if (status == 1) JS_ThrowTypeError(message);
    *out = unsignedForm ? uint32_t(n.real) : uint32_t(int32_t(n.real));
    return status == 0;
}

// Texts of one operator: unset left and right, failed conversions of left and right.
struct Texts {
    const char* unsetLeft;
    const char* unsetRight;
    const char* left;
    const char* right;
};

// The texts are chosen before the operands are checked, so one set of checks can serve all the
// operators. Mode matters just for add, and unsignedShift just for the right shift.
Texts TextsOf(uint32_t slot, uint32_t mode, bool unsignedShift) {
    switch (slot) {
        case kAdd:
            return mode == 1 ? Texts{"could not find variable before '+' operator", "could not find variable after '+' operator",
                                     "Could not convert left-hand-side of add operator to a number",
                                     "Could not convert right-hand-side of add operator to a number"}
                             : Texts{"could not find variable before '+'", "could not find variable after '+'",
                                     "Could not convert left-hand-side of add operator to a number # 2",
                                     "Could not convert right-hand-side of add operator to a number # 2"};
        case kSub:
            return {"could not find variable before '-'", "could not find variable after '-'",
                    "Could not convert left-hand-side of subtraction operator to a number",
                    "Could not convert right-hand-side of subtraction operator to a number"};
        case kMul:
        case kDiv:
            return {slot == kMul ? "could not find lhs variable on multiply" : "could not find lhs variable on div",
                    slot == kMul ? "could not find lhs variable on multiply" : "could not find lhs variable on div",
                    "Could not convert left-hand-side of '*' operator to a number",
                    "Could not convert right-hand-side of '*' operator to a number"};
        case kMod:
            return {"could not find lhs variable on mod", "could not find lhs variable on mod",
                    "Could not convert left-hand-side of '%' operator to a number",
                    "Could not convert right-hand-side of '%' operator to a number"};
        case kAnd:
            return {"could not find variable before '&'", "could not find variable after '&'",
                    "DoAdd - could not convert lhs expr to a number", "DoAdd - could not convert rhs expr to a number"};
        case kOr:
            return {"could not find variable before '|'", "could not find variable after '|'",
                    "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
        case kXor:
            return {"could not find variable before '^'", "could not find variable after '^'",
                    "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
        case kShl:
            return {"could not find variable before '<<'", "could not find variable after '<<'",
                    "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
        default:
            // kShr is the slot that lands here, since Selects has already turned away those
            // without a case above. The #1 and #2 endings tell the unsigned shift from the signed
            // one.
            return unsignedShift ? Texts{"could not find variable before '>>'", "could not find variable after '>>'",
                                         "DoOr - could not convert lhs expr to a number #1",
                                         "DoOr - could not convert rhs expr to a number #1"}
                                 : Texts{"could not find variable before '>>'", "could not find variable after '>>'",
                                         "DoOr - could not convert lhs expr to a number #2",
                                         "DoOr - could not convert rhs expr to a number #2"};
    }
}

// add in mode 1: strings join when either primitive is one, else numbers add.
void AddMode1(const ScriptValue& left, const ScriptValue& right, ScriptValue* result) {
    // Both primitives start undefined because the two frees at the end run on every path,
    // including the one where the left conversion fails and the right is never tried.
    ScriptValue pl, pr;
    Value_MakeUndefined(&pl);
    Value_MakeUndefined(&pr);
    if (F_JS_ToPrimitive(&pl, &left, -1) == 1) {
        JS_ThrowTypeError("Could not convert left-hand-side of add operator to a primitive");
    } else if (F_JS_ToPrimitive(&pr, &right, -1) == 1) {
        JS_ThrowTypeError("Could not convert right-hand-side of add operator to a primitive");
    } else if (Value_Kind(&pl) == VALUE_STRING || Value_Kind(&pr) == VALUE_STRING) {
        // One string is enough to join: "5" and 1 become the texts "5" and "1" and give "51". The
        // test looks at the primitives and not the original operands, so an object whose primitive
        // is a string joins too.
        ScriptValue tl, tr;
        Value_MakeUndefined(&tl);
        Value_MakeUndefined(&tr);
        JS_ToString(&tl, &pl);
        JS_ToString(&tr, &pr);
        const char* a = Value_StringText(&tl);
        const char* b = Value_StringText(&tr);
        char* joined = String_Concat(a ? a : "", b ? b : "");
        Value_SetString(result, joined);
        Mem_Free(joined);
        Value_Free(&tl);
        Value_Free(&tr);
    } else {
        // Neither primitive is a string here, so true + 1 gives 2. If either conversion fails,
        // result keeps the undefined that the caller put in it.
        double l = 0, r = 0;
        if (Number(pl, "Could not convert left-hand-side of add operator to a number", &l) &&
            Number(pr, "Could not convert right-hand-side of add operator to a number", &r))
            Value_MakeReal(result, l + r);
    }
    Value_Free(&pl);
    Value_Free(&pr);
}

// This decides which slot and mode pairs follow the object rules. Add has two such modes: mode 1
// may join strings, while mode 2 always adds numbers, so "5" and 1 give "51" in mode 1 and 6 in
// mode 2. The bitwise and shift slots accept any mode but 0.
bool Selects(uint32_t slot, uint32_t mode) {
    if (slot == kAdd) return mode == 1 || mode == 2;
    if (slot == kSub || slot == kMul || slot == kDiv || slot == kMod) return mode == 1;
    if (slot == kAnd || slot == kOr || slot == kXor || slot == kShl || slot == kShr) return mode != 0;
    return false;
}

}  // namespace

bool VM_ObjectOperator(VMState* state, uint32_t word) {
    // The slot is bits 24-28 of the word and the mode is bits 8-11. The unsigned shift flag,
    // 0x8000, is bit 15 and lies outside the mode, so it does not affect what Selects answers.
    const uint32_t slot = (word >> 24) & 0x1F;
    const uint32_t mode = (word >> 8) & 0xF;
    if (!Selects(slot, mode)) return false;
    ScriptValue right, left;
    // The right operand is on top of the stack and has the word's first type; the left lies below
    // it with the second type. Popping them in the other order would swap the operands and read
    // them with the wrong types.
    if (!PopValue(state, VM_Type1(word), &right)) {
        Value_Free(&right);
        return true;
    }
    if (!PopValue(state, VM_Type2(word), &left)) {
        Value_Free(&left);
        Value_Free(&right);
        return true;
    }
    const bool unsignedShift = slot == kShr && (word & 0x8000u);
    const Texts t = TextsOf(slot, mode, unsignedShift);
    ScriptValue result;
    Value_MakeUndefined(&result);
    // The unset checks come before any conversion, so a missing variable is reported by name of
    // side and no conversion of the other operand runs first.
    if (IsUnset(left)) {
        JS_ThrowReferenceError(t.unsetLeft);
    } else if (IsUnset(right)) {
        JS_ThrowReferenceError(t.unsetRight);
    } else if (slot == kAdd && mode == 1) {
        AddMode1(left, right, &result);
    } else if (slot == kAnd || slot == kOr || slot == kXor || slot == kShl || slot == kShr) {
        uint32_t l = 0, r = 0;
        // The short circuit keeps the order: the right operand is not converted once the left has
        // failed, so one operator raises at most one conversion error here.
        if (Int32(left, t.left, unsignedShift, &l) && Int32(right, t.right, unsignedShift, &r)) {
            double v;
            switch (slot) {
                case kAnd: v = int32_t(l & r); break;
                case kOr: v = int32_t(l | r); break;
                case kXor: v = int32_t(l ^ r); break;
                // The count is masked to 0-31, so 1 << 33 gives 2, and C++ leaves larger counts
                // undefined. Shifting the unsigned value and then casting gives 1 << 31 as
                // -2147483648.
                case kShl: v = int32_t(l << (r & 31)); break;
                // The two forms differ in what fills the top bits. For -1 shifted by 28, the
                // unsigned form computes 4294967295 >> 28 and gives 15, while the signed form
                // copies the sign bit and gives -1.
                default: v = unsignedShift ? double(l >> (r & 31)) : double(int32_t(l) >> (r & 31)); break;
            }
            Value_MakeReal(&result, v);
        }
    } else {
        double l = 0, r = 0;
        if (Number(left, t.left, &l) && Number(right, t.right, &r)) {
            switch (slot) {
                case kAdd: Value_MakeReal(&result, l + r); break;
                case kSub: Value_MakeReal(&result, l - r); break;
                case kMul: Value_MakeReal(&result, l * r); break;
                // Division by zero needs no check of its own: under IEEE rules 1 / 0 gives
                // infinity and 0 / 0 gives NaN.
                case kDiv: Value_MakeReal(&result, l / r); break;
                // fmod keeps the sign of the left operand, as the script's % does: -5 % 3 gives
                // -2. A right operand of 0 gives NaN.
                default: Value_MakeReal(&result, std::fmod(l, r)); break;
            }
        }
    }
    Value_Free(&left);
    Value_Free(&right);
    // After a failed check or conversion the result is still undefined and is pushed all the same,
    // so the stack has the same depth as after a success.
    VM_PushValue(state, result);
    return true;
}

// Four operators come from two slots and two modes. kNeg negates in mode 1 and, in mode 2, gives
// the converted number unchanged, as unary plus does. kNot is the logical not in mode 1 and the
// bitwise not in mode 2.
bool VM_ObjectUnary(VMState* state, uint32_t word) {
    const uint32_t slot = (word >> 24) & 0x1F;
    const uint32_t mode = (word >> 8) & 0xF;
    if ((slot != kNeg && slot != kNot) || (mode != 1 && mode != 2)) return false;
    ScriptValue v;
    if (!PopValue(state, VM_Type1(word), &v)) {
        Value_Free(&v);
        return true;
    }
    ScriptValue result;
    Value_MakeUndefined(&result);
    if (slot == kNeg) {
        double n = 0;
        if (IsUnset(v)) JS_ThrowReferenceError(mode == 1 ? "could not find lhs variable in unary-"
                                                         : "could not find lhs variable in unary - #2");
        else if (Number(v, "Unary - could not convert expr to a number", &n)) Value_MakeReal(&result, mode == 1 ? -n : n);
    } else if (mode == 1) {
        if (IsUnset(v)) {
            JS_ThrowReferenceError("could not find lhs variable in logical not");
        } else {
            // The logical not pushes a plain int32 of 0 or 1 instead of a value, so it frees the
            // operand and returns here, ahead of the shared push below.
            const bool falsy = !JS_ToBoolean(&v);
            Value_Free(&v);
            VM_Push(state, int32_t(falsy ? 1 : 0));
            return true;
        }
    } else {
        uint32_t n = 0;
        if (IsUnset(v)) JS_ThrowReferenceError("could not find lhs variable in binary not");
        else if (Int32(v, "Unary ~ could not convert expr to a number", false, &n)) Value_MakeReal(&result, int32_t(~n));
    }
    Value_Free(&v);
    VM_PushValue(state, result);
    return true;
}

// Comparison codes below 7 are left to the caller with the stack untouched. The codes handled here
// push an int32 of 0 or 1, and truth starts false, so a comparison that throws pushes 0.
bool VM_ObjectSet(VMState* state, uint32_t word) {
    const uint32_t code = (word >> 8) & 0xF;
    if (code < 7) return false;
    ScriptValue right, left;
    const bool ok = PopValue(state, VM_Type1(word), &right) && PopValue(state, VM_Type2(word), &left);
    bool truth = false;
    if (!ok) {
        // The stack did not hold the operands: the run has already stopped.
    } else if (code >= 7 && code <= 10) {
        if (IsUnset(left) || IsUnset(right)) {
            JS_ThrowReferenceError("could not find lhs variable on assignment");
        } else {
            ScriptValue less;
            Value_MakeUndefined(&less);
            // All four relations come from one less-than. Code 7 is left < right, and code 8 swaps
            // the operands to ask right < left. Codes 9 and 10 negate the swapped and the plain
            // test, giving <= and >=. For 3 and 5 under code 9, 5 < 3 is 0, so the answer is true.
            const bool swapped = code == 8 || code == 9;
            const int status = swapped ? JS_LessThan(&less, &right, &left, false) : JS_LessThan(&less, &left, &right, true);
            // A comparison with NaN has no real answer, and truth must then stay false. Without
            // the kind check, codes 9 and 10 would negate that missing answer and make 5 <= NaN
            // true.
            if (status == 0 && Value_Kind(&less) == VALUE_REAL)
                truth = (code == 7 || code == 8) ? less.real != 0 : less.real == 0;
        }
    } else if (code == 11) {
        if (IsUnset(left)) {
            JS_ThrowReferenceError("could not find variable before 'in'");
        } else if (IsUnset(right)) {
            JS_ThrowReferenceError("could not find variable after 'in'");
        } else if (Value_Kind(&right) != VALUE_OBJECT || !right.obj) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
        } else {
            ScriptValue name;
            Value_MakeUndefined(&name);
            if (JS_ToString(&name, &left) == 1) {
                JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
            } else {
                ScriptValue found;
                const char* text = Value_StringText(&name);
                JS_Object_GetProperty(right.obj, &found, text ? text : "");
                // What counts is whether the property was found, not what it holds, so a member
                // whose value is undefined is still "in" the object.
                truth = Value_Kind(&found) != VALUE_UNSET;
            }
            Value_Free(&name);
        }
    } else if (code == 14 || code == 15) {
        if (IsUnset(left)) JS_ThrowReferenceError("could not find variable before '==='/'!=='");
        else if (IsUnset(right)) JS_ThrowReferenceError("could not find variable after '==='/'!=='");
        else truth = JS_StrictEquals(&left, &right) == (code == 14);
    } else {
        if (IsUnset(left)) {
            JS_ThrowReferenceError("could not find variable before comparison");
        } else if (IsUnset(right)) {
            JS_ThrowReferenceError("could not find variable after comparison");
        } else {
            ScriptValue equal;
            Value_MakeUndefined(&equal);
            // The answer is read from real whatever happens in the call, so it is preset to 0. If
            // JS_Equals writes nothing, the operands count as unequal: code 12 gives false and
            // code 13 gives true.
            equal.real = 0;
            JS_Equals(&equal, &left, &right);
            truth = (equal.real != 0) == (code == 12);
        }
    }
    Value_Free(&left);
    Value_Free(&right);
    VM_Push(state, int32_t(truth ? 1 : 0));
    return true;
}

// Bit 0x100 asks for a truth value and bit 0x200 for a number; if both are set, truth wins. With
// neither set the word is refused before the pop.
bool VM_ObjectConv(VMState* state, uint32_t word) {
    const bool truth = (word & 0x100u) != 0;
    if (!truth && !(word & 0x200u)) return false;
    ScriptValue v;
    if (!PopValue(state, VM_Type1(word), &v)) {
        Value_Free(&v);
        return true;
    }
    if (IsUnset(v)) {
        JS_ThrowReferenceError("could not find lhs variable on conv");
        // The push after the error matches the type that the conversion would have left, an int32
        // for truth and a real for a number, so later pops still line up.
        if (truth) VM_Push(state, int32_t(0));
        else VM_PushReal(state, JS_NaN());
    } else if (truth) {
        VM_Push(state, int32_t(JS_ToBoolean(&v) ? 1 : 0));
    } else {
        double n = 0;
        Number(v, "DoConv - could not convert expr to a number", &n);
        VM_PushReal(state, n);
    }
    Value_Free(&v);
    return true;
}

// ---- the member scopes -9 (a member of the object value on the stack) and -10 (object[key])

namespace {

// Ids from this value up address numbered slots, counted from 0 after it is subtracted: id 100005
// is slot 5.
constexpr int32_t kGameBase = 100000;

// The object a -9 or -10 reference reaches: pointers and objects as they are, primitives wrapped.
// Null when there is none (undefined and unset give none without an error).
TZObjectBase* MemberOwner(const ScriptValue& value, bool* failed) {
    *failed = false;
    // A null object pointer passes through as null, so callers must test the result even when
    // failed is false. Kinds not listed, such as numbers and strings, get a wrapper object.
    switch (Value_Kind(&value)) {
        case VALUE_OBJECT:
        case VALUE_PTR: return static_cast<TZObjectBase*>(value.ptr);
        case VALUE_UNDEFINED:
        case VALUE_UNSET: return nullptr;
        default: {
            ScriptValue wrapped;
            Value_MakeUndefined(&wrapped);
            if (F_JS_ToObject(&wrapped, &value) != 0) {
                JS_ThrowTypeError("unable to convert to object");
                *failed = true;
                return nullptr;
            }
            return wrapped.obj;
        }
    }
}

// The stored cell of a member: the named member of the variable list, else the slot of the id.
ScriptValue* MemberCell(TZObjectBase* object, const char* name, int32_t id) {
    // The name is tried first, so a named member hides the slot of the same id. An id below
    // kGameBase has no slot to fall back on and gives null.
    if (ScriptValue* member = JS_FindMember(object, name)) return member;
    return id >= kGameBase ? JS_SlotCell(object, id - kGameBase) : nullptr;
}

// The delete routine is itself looked up as a property of the object. The answer is set to false
// before the call, so an object with no such routine reports that nothing was deleted.
void CallDelete(TZObjectBase* object, const char* name, ScriptValue* out) {
    ScriptValue routine;
    JS_Object_GetProperty(object, &routine, "[[Delete]]");
    Value_MakeBool(out, false);
    if (Value_Kind(&routine) == VALUE_PTR && routine.ptr)
        reinterpret_cast<JSDeleteFn>(routine.ptr)(object, out, name, false);
}

std::string KeyText(const ScriptValue& key, bool* failed) {
    ScriptValue text;
    Value_MakeUndefined(&text);
    *failed = JS_ToString(&text, &key) != 0;
    // The characters are copied into the std::string before the value is freed, so the returned
    // text does not depend on it. A key of 5 becomes "5", and a conversion that leaves no text
    // gives an empty string.
    std::string s = Value_StringText(&text) ? Value_StringText(&text) : "";
    Value_Free(&text);
    return s;
}

}  // namespace

// Scopes other than -9 and -10 take nothing from the stack and succeed with both operands
// undefined. For -10 the object lies on top and the key below it, so the object must be popped
// first.
bool VM_TakeMemberOperands(VMState* state, int32_t scope, ScriptValue* object, ScriptValue* key) {
    Value_MakeUndefined(object);
    Value_MakeUndefined(key);
    if (scope != -9 && scope != -10) return true;
    if (!VM_CanPop(state, 16, "Variable")) return false;
    *object = VM_Pop<ScriptValue>(state);
    if (scope == -10) {
        if (!VM_CanPop(state, 16, "Variable")) return false;
        *key = VM_Pop<ScriptValue>(state);
    }
    return !state->stopped;
}

// For scope -9, result must be unset on entry, since the search runs only while it is; any other
// starting value would be returned as if it were the member. On return it is never unset, because
// a member that was not found becomes undefined.
void VM_ReadMember(int32_t scope, const char* name, int32_t id, int32_t index, const ScriptValue& objectValue,
                   const ScriptValue& key, ScriptValue* result) {
    const uint32_t objectKind = Value_Kind(&objectValue);
    if (scope == -10 && (objectKind == VALUE_UNDEFINED || objectKind == VALUE_UNSET)) {
        // Named as the interpreter names a variable it cannot read: the scope's object, the
        // variable, its id and the array index.
        char text[512];
        // The buffer holds 511 characters and a terminator, and snprintf cuts off a longer message
        // instead of writing past the end.
        snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", Instance_ObjectName(scope),
                 name ? name : "", id, index);
        if (objectKind == VALUE_UNDEFINED) JS_ThrowTypeError(text);
        else JS_ThrowReferenceError(text);
    }
    bool failed = false;
    TZObjectBase* object = MemberOwner(objectValue, &failed);
    if (object && scope == -9) {
        // The nearest object on the prototype chain wins. A cell that exists but is unset does not
        // end the search, since copying it leaves result unset and the loop moves on to the
        // prototype.
        for (TZObjectBase* o = object; o && Value_Kind(result) == VALUE_UNSET; o = o->prototype) {
            if (ScriptValue* cell = MemberCell(o, name, id)) Value_CopyAssign(result, cell);
        }
        if (JS_IsAccessorPair(result)) {
            // The pair has to be copied out because the getter writes its answer into the same
            // result. Clearing result first means a getter that gives nothing ends as undefined
            // and not as the pair. The getter gets the object first asked, even when a prototype
            // held the pair.
            ScriptValue pair = *result;
            JS_MakeUnset(result);
            JS_CallGetter(object, result, &pair);
        }
    } else if (object) {
        ScriptValue objectValueCopy;
        JS_MakeObject(&objectValueCopy, object);
        ScriptValue keyCopy = key;
        // An array gets the key as it is, so a number can be used as an index without becoming
        // text. Other objects are looked up by the key's text, where 2 and "2" name the same
        // property.
        if (JS_ClassIs(object, "Array")) {
            JS_GetElement(&objectValueCopy, &keyCopy, result);
        } else {
            bool keyFailed = false;
            const std::string text = KeyText(key, &keyFailed);
            ScriptValue found;
            JS_Object_Get(object, &found, text.c_str());
            Value_CopyAssign(result, &found);
        }
    }
    if (Value_Kind(result) == VALUE_UNSET) Value_MakeUndefined(result);
}

// Stores (or deletes) a member; a delete leaves its bool result on the stack.
void VM_WriteMember(VMState* state, int32_t scope, const char* name, int32_t id, const ScriptValue& objectValue,
                    const ScriptValue& key, ScriptValue* value, bool isDelete) {
    if (isDelete && Value_Kind(&objectValue) == VALUE_UNSET) {
        JS_ThrowReferenceError("Cannot find variable to delete");
        return;
    }
    if (!isDelete && Value_Kind(value) == VALUE_UNSET) {
        std::string message = std::string("Attempting to set variable ") + name + " to an invalid value";
        JS_ThrowReferenceError(message.c_str());
        return;
    }
    const uint32_t kind = Value_Kind(&objectValue);
    // Unlike a read, a write does not wrap primitives: storing a member on a number or a string
    // finds no object and is dropped without an error.
    TZObjectBase* object = (kind == VALUE_OBJECT || kind == VALUE_PTR) ? static_cast<TZObjectBase*>(objectValue.ptr) : nullptr;
    std::string memberName = name;
    if (scope == -10) {
        bool failed = false;
        memberName = KeyText(key, &failed);
        if (failed) {
            JS_ThrowTypeError("could not convert array-style access key to a string");
            return;
        }
    }
    if (!object) {
        if (isDelete) VM_PushReal(state, 0);
        return;
    }
    if (isDelete) {
        ScriptValue out;
        CallDelete(object, memberName.c_str(), &out);
        VM_PushValue(state, out);
        return;
    }
    // Scope -9 may reach a named member or a numbered slot, while -10 looks just at the object's
    // own cell. An accessor found either way has its setter called, so the pair itself is not
    // overwritten by the value.
    ScriptValue* cell = scope == -9 ? MemberCell(object, memberName.c_str(), id) : JS_FindOwnCell(object, memberName.c_str());
    if (cell && JS_IsAccessorPair(cell)) {
        ScriptValue pair = *cell;
        JS_CallSetter(object, value, &pair);
        return;
    }
    if (scope == -10) {
        JS_Object_Put(object, value, memberName.c_str(), false);
        return;
    }
    // A refused store is dropped silently: the script gets no error and the member keeps its
    // value.
    if (!JS_Object_CanPut(object, memberName.c_str())) return;
    // A member made here is an ordinary property: enumerable, configurable and writable.
    const uint32_t attributes = cell && Value_Kind(cell) != VALUE_UNSET ? cell->flags : kValueNewVariableFlags;
    // A missing member is created by linking a new named node, which needs a variable list. An
    // object without one leaves cell null, and the store ends at the next check.
    if (!cell && object->variables) {
        VariableNode* node = object->variables->Link(CVariableList::NewNamedNode(memberName.c_str()));
        cell = &node->value;
    }
    if (!cell) return;
    Value_CopyAssign(cell, value);
    // The attributes were read before the copy and are put back after it, so an existing member
    // keeps its own flags whatever the assignment did to them. A new or unset cell gets the
    // default ones.
    cell->flags = attributes;
}
