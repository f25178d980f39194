// The interpreter's value operators, conversions and comparisons. Operands are read by their
// static types; a value operand counts by its kind.
#include <cmath>
#include <cstdio>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Operator.h"
#include "Files/VM/VM_Internal.h"
#include "Platform/Double.h"

namespace {

// The longest string a repeat may build (the longest string there is, unless a harness lowers it).
int64_t g_longestRepeat = INT32_MAX;

// Effective kinds of operands.
enum Eff : char { D = 'd', I = 'i', L = 'l', B = 'b', S = 's', U = 'u', ARR = 'a', PTR = 'p', BAD = 'm' };

// One popped operand in a common form. The field eff tells which of d, l and s counts: D reads d,
// I, L and B read l, S reads s. The static type stays beside it because Place and Release decide
// by type, not by eff.
struct Operand {
    uint32_t type = 0;  // static type
    Eff eff = BAD;
    double d = 0;
    int64_t l = 0;  // int32 and bool values too
    SharedString* s = nullptr;
    ScriptValue value{};  // the value of a .v operand, released after the operation
    bool ownsString = false;
};

// True means the operand may be examined, not that it is usable: a type without a stack size pops
// nothing and comes back as BAD, so that CheckOperand can report it in the operator's own words.
// False means the instruction must end at once.
bool PopOperand(VMState* state, uint32_t type, Operand* op) {
    op->type = type;
    const int32_t size = VM_StackSlotSize(type);
    if (size == 0 || !VM_CanPop(state, size, "Operator")) {
        if (size == 0) op->eff = BAD;
        return size == 0;
    }
    switch (type) {
        case 0: op->eff = D; op->d = VM_Pop<double>(state); break;
        case 1: op->eff = D; op->d = VM_Pop<float>(state); break;
        case 2: op->eff = I; op->l = VM_Pop<int32_t>(state); break;
        case 3: op->eff = L; op->l = VM_Pop<int64_t>(state); break;
        case 4: op->eff = B; op->l = VM_Pop<int32_t>(state); break;
        case 6: op->eff = S; op->s = VM_Pop<SharedString*>(state); op->ownsString = true; break;
        case 5: {
            op->value = VM_Pop<ScriptValue>(state);
            switch (Value_Kind(&op->value)) {
                case VALUE_REAL:
                // A bool held in a value counts as a double, unlike a static bool, which becomes
                // B. Adding two true values therefore gives 2.0, and the logical bool branch of
                // Bitwise is reached by static bools alone.
                case VALUE_BOOL: op->eff = D; op->d = op->value.real; break;
                // This string is borrowed from the value, so ownsString stays false. Freeing the
                // value in Release covers it, and a second release would drop one reference too
                // many.
                case VALUE_STRING: op->eff = S; op->s = op->value.str; break;
                case VALUE_INT32: op->eff = I; op->l = op->value.v32; break;
                case VALUE_INT64: op->eff = L; op->l = op->value.v64; break;
                case VALUE_ARRAY: op->eff = ARR; break;
                case VALUE_PTR: op->eff = PTR; break;
                case VALUE_UNDEFINED: op->eff = U; break;
                default: op->eff = BAD; break;
            }
            break;
        }
        default: break;
    }
    // A string or value popped where the code pushed none: the run has stopped.
    if (state->stopped) {
        op->eff = BAD;
        return false;
    }
    return true;
}

// Gives back what the operand still owns. Code that hands the string or value on must first clear
// ownsString or change type, as VM_DoConv does. The type itself survives the call, so Place can
// still be given a released operand.
void Release(Operand* op) {
    if (op->ownsString && op->s) String_Release(op->s);
    op->s = nullptr;
    if (op->type == 5) Value_Free(&op->value);
}

const char* Text(const SharedString* s) { return s && s->text ? s->text : ""; }
// Strings have to be sorted out before this and AsInt64 are used: for an S operand, l is still 0
// and would pass as a number. An int64 beyond 2 to the power 53 may lose its low digits here.
double AsDouble(const Operand& op) { return op.eff == D ? op.d : double(op.l); }
int64_t AsInt64(const Operand& op) { return op.eff == D ? Double_ToInt64(op.d) : op.l; }

// The result of an operation, before it is placed.
struct Result {
    Eff eff = D;
    double d = 0;
    int64_t l = 0;
    SharedString* s = nullptr;
};

void Place(VMState* state, const Operand* left, const Operand& right, const Result& r) {
    const bool value = right.type == 5 || (left && left->type == 5);
    if (value) {
        ScriptValue v{};
        v.flags = 0;
        switch (r.eff) {
            // The whole 64-bit field is zeroed before v32 is written, so the half that v32 does
            // not cover holds no leftover bits. In the other order the zero would wipe out the
            // number.
            case I: v.v64 = 0; v.v32 = int32_t(r.l); v.kind = VALUE_INT32; break;
            case L: v.v64 = r.l; v.kind = VALUE_INT64; break;
            case S: v.str = r.s; v.kind = VALUE_STRING; break;
            case B: v.real = r.l ? 1.0 : 0.0; v.kind = VALUE_BOOL; break;
            default: v.real = r.d; v.kind = VALUE_REAL; break;
        }
        VM_PushValue(state, v);
        return;
    }
    switch (r.eff) {
        case I:
        case B: VM_Push(state, int32_t(r.l)); break;
        case L: VM_Push(state, r.l); break;
        case S: VM_Push(state, r.s); break;
        default: VM_Push(state, r.d); break;
    }
}

// Error prefixes of one operator.
struct Texts {
    const char* name;
    const char* right;
    const char* left;
    // String operands have prefixes of their own: these two serve a string inside a value, the
    // static pair a string of static type 6.
    const char* stringValueRight;
    const char* stringValueLeft;
    const char* staticRight;
    const char* staticLeft;
    // Printed alone, as the whole message, when each operand passed its own check but the two do
    // not go together.
    const char* pair;
};

// Slots 8 to 20.
const Texts kTexts[13] = {
    {"mul", "", "", "", "", "", "", "DoMul :: Execution Error"},
    {"div", "DoDiv :1: ", "DoDiv :2: ", "DoDiv :1: ", "DoDiv :: ", "DoDiv :: ", "DoDiv :: ", "DoDiv :: Execution Error"},
    {"rem", "DoRem :1: ", "DoRem :2: ", "DoRem :1: ", "DoRem :: ", "DoRem :: ", "DoRem :: ", "DoRem :: Execution Error"},
    {"mod", "DoMod :1: ", "DoMod :2: ", "DoMod :1: ", "DoMod :: ", "DoMod :: ", "DoMod :: ", "DoMod :: Execution Error"},
    {"add", "DoAdd :1: ", "DoAdd :2: ", "", "", "", "", "DoAdd :: Execution Error"},
    {"sub", "DoSub :1: ", "DoSub :2: ", "DoSub :: ", "DoSub :: ", "DoSub :: ", "DoSub :: ", "DoSub:: Execution Error"},
    {"and", "DoAnd :1: ", "DoAnd :2: ", "DoAnd :1: ", "DoAnd :2: ", "DoAnd :: ", "DoAnd :: ", "DoAnd :: Execution Error"},
    {"or", "DoOr :1: ", "DoOr :2: ", "DoOr :1: ", "DoOr :2: ", "DoOr :: ", "DoOr :2: ", "DoOr :: Execution Error"},
    {"xor", "DoXor :1: ", "DoXor :2: ", "DoXor :1: ", "DoXor :2: ", "DoXor :1: ", "DoXor :2: ", "DoXor :: Execution Error"},
    {"neg", "DoNeg :1: ", "", "DoNeg :1: ", "", "DoNeg :: ", "", ""},
    {"not", "DoNot :: ", "", "DoNot :: ", "", "DoNot :: ", "", ""},
    {"shl", "DoShl :: ", "DoShl :2: ", "DoShl :: ", "DoShl :2: ", "DoShl :: ", "DoShl :2: ", "DoShl :: Execution Error"},
    {"shr", "DoShr :1: ", "DoShr :2: ", "DoShr :1: ", "DoShr :2: ", "DoShr :1: ", "DoShr :2: ", "DoShr :: Execution Error"},
};
// The numbers follow the rows of kTexts, which is indexed by slot minus 8: kMul reads row 0 and
// kNeg, 17, reads row 9. A row added or moved there shifts the texts of the operators after it.
constexpr uint32_t kMul = 8, kDiv = 9, kRem = 10, kMod = 11, kAdd = 12, kSub = 13, kAnd = 14, kOr = 15, kXor = 16,
                   kNeg = 17, kNot = 18, kShl = 19, kShr = 20;
constexpr char kStringText[] = "Execution Engine - Cannot operate on string type";

// Add takes a string on either side. Mul takes one on the right only, where it is the text to
// repeat and the left operand is the count.
bool AllowsStrings(uint32_t slot, bool right) { return slot == kAdd || (slot == kMul && right); }

// Reports an operand the operator cannot take; false then.
bool CheckOperand(VMState* state, uint32_t slot, const Operand& op, bool right) {
    const Texts& t = kTexts[slot - 8];
    const char* prefix = right ? t.right : t.left;
    const char* problem = nullptr;
    switch (op.eff) {
        case ARR: problem = slot == kMul && !right ? "Variable is malformed" : "illegal array use"; break;
        case PTR: problem = slot == kNot ? "Malformed variable" : "illegal pointer use"; break;
        case U: problem = slot == kNot ? "Malformed variable" : "undefined value"; break;
        case BAD: problem = slot == kMul ? "Variable is malformed" : "Malformed variable"; break;
        case S:
            if (AllowsStrings(slot, right)) return true;
            // A string on the left of mul passes here, and so does a string added to a number.
            // Arithmetic refuses such pairs with the pair text, since the fault lies in the
            // combination and not in one operand.
            if (slot == kMul || slot == kAdd) return true;  // a string pair the rules do not cover
            prefix = op.type == 6 ? (right ? t.staticRight : t.staticLeft)
                                  : (right ? t.stringValueRight : t.stringValueLeft);
            problem = kStringText;
            break;
        default: return true;
    }
    VM_Error(state, "%s%s", prefix, problem);
    return false;
}

// Integer class of a pair without doubles: L when either is int64, else I.
Eff IntClass(const Operand& a, const Operand& b) { return a.eff == L || b.eff == L ? L : I; }
bool HasDouble(const Operand& a, const Operand& b) { return a.eff == D || b.eff == D; }

// The order of the branches matters. Strings go first because they have no number to read, then
// rem, which works on integers even for doubles, then pairs with a double, and last the pure
// integer pairs, where bools count as int32.
bool Arithmetic(VMState* state, uint32_t slot, const Operand& a, const Operand& b, Result* r) {
    const Texts& t = kTexts[slot - 8];
    if (a.eff == S || b.eff == S) {
        // The joined text is a new string, so the caller can release both operands afterwards
        // without touching the result.
        if (slot == kAdd && a.eff == S && b.eff == S) {
            std::string text = std::string(Text(a.s)) + Text(b.s);
            r->eff = S;
            r->s = SharedString_New(text.c_str());
            return true;
        }
        // An int64 count is not accepted and ends in the pair error below, although int32, bool
        // and double counts are.
        if (slot == kMul && b.eff == S && (a.eff == D || a.eff == I || a.eff == B)) {
            // Fractions are dropped downwards: 2.7 times "ab" gives "abab". Zero, negative and NaN
            // counts fail the tests for times > 0 below and give the empty text.
            const double times = std::floor(AsDouble(a));
            const size_t piece = strlen(Text(b.s));
            std::string text;
            // An empty text repeated any number of times is empty; a result past the longest
            // string is refused rather than grown until memory runs out.
            if (piece > 0 && times > 0 && times * double(piece) > double(g_longestRepeat)) {
                VM_Error(state, "DoMul :: Execution Error - the repeated string would be too long");
                return false;
            }
            if (piece > 0 && times > 0) {
                const char* one = Text(b.s);
                text.reserve(size_t(times) * piece);
                for (double i = 0; i < times; ++i) text.append(one, piece);
            }
            r->eff = S;
            r->s = SharedString_New(text.c_str());
            return true;
        }
        VM_Error(state, "%s", t.pair);
        return false;
    }
    // Both operands are turned into int64 before the zero test, so it is the converted divisor
    // that counts and not the double it came from.
    if (slot == kRem) {
        const int64_t x = AsInt64(a), y = AsInt64(b);
        if (y == 0) {
            VM_Error(state, "DoRem :: Divide by zero");
            return false;
        }
        // The kind of the result leans on the right operand: a double there gives a double and an
        // int64 gives an int64, even with a double on the left. A double on the left decides only
        // when the right is int32 or bool.
        if (b.eff == D || (a.eff == D && b.eff != L)) {
            r->eff = D;
            r->d = double(Int64_Divide(x, y));
        } else if (b.eff == L) {
            r->eff = L;
            r->l = Int64_Divide(x, y);
        } else if (a.eff == L) {
            // An int64 divided by an int32 or bool is worked out in 64 bits and then cut to the
            // low 32: 4294967296 by 1 comes out as 0.
            r->eff = I;
            r->l = int32_t(Int64_Divide(x, y));
        } else {
            r->eff = I;
            r->l = Int32_Divide(int32_t(x), int32_t(y));
        }
        return true;
    }
    // With a double on either side the other operand is widened too. Div makes no zero test here,
    // so 1.0 / 0 gives infinity by floating-point rules. Only mod refuses a divisor near zero.
    if (HasDouble(a, b)) {
        const double x = AsDouble(a), y = AsDouble(b);
        r->eff = D;
        switch (slot) {
            case kAdd: r->d = x + y; break;
            case kSub: r->d = x - y; break;
            case kMul: r->d = x * y; break;
            case kDiv: r->d = x / y; break;
            default:
                // Mod refuses any divisor closer to zero than 1e-10, on either side, and not just
                // zero itself.
                if (std::fabs(y) < 1e-10) {
                    VM_Error(state, "DoMod :: Divide by zero");
                    return false;
                }
                // The result takes the sign of the left operand: -7.0 mod 3.0 is -1.0.
                r->d = std::fmod(x, y);
                break;
        }
        return true;
    }
    r->eff = IntClass(a, b);
    const int64_t x = a.l, y = b.l;
    const bool wide = r->eff == L;
    switch (slot) {
        // Add, sub and mul are done unsigned because signed overflow is undefined in C++, while
        // these have to wrap: int32 2147483647 + 1 gives -2147483648. With an int64 on either side
        // the same sum is done in 64 bits and gives 2147483648.
        case kAdd: r->l = wide ? int64_t(uint64_t(x) + uint64_t(y)) : int32_t(uint32_t(x) + uint32_t(y)); break;
        case kSub: r->l = wide ? int64_t(uint64_t(x) - uint64_t(y)) : int32_t(uint32_t(x) - uint32_t(y)); break;
        case kMul: r->l = wide ? int64_t(uint64_t(x) * uint64_t(y)) : int32_t(uint32_t(x) * uint32_t(y)); break;
        case kDiv:
        case kMod:
            if (y == 0) {
                VM_Error(state, slot == kDiv ? "DoDiv :: Divide by zero" : "DoMod :: Divide by zero");
                return false;
            }
            if (slot == kDiv) r->l = wide ? Int64_Divide(x, y) : Int32_Divide(int32_t(x), int32_t(y));
            else r->l = wide ? Int64_Remainder(x, y) : Int32_Remainder(int32_t(x), int32_t(y));
            break;
        default: break;
    }
    return true;
}

// Shifts and the three logic operators share this function, but each has its own rule for the kind
// of the result. It reports no errors, so its callers must have refused strings, arrays and
// undefined values before.
bool Bitwise(uint32_t slot, uint32_t word, const Operand& a, const Operand& b, Result* r) {
    if (slot == kShl || slot == kShr) {
        // Bit 0x8000 of the instruction word changes a right shift alone: the top bit of the
        // result is cleared after the shift.
        const bool clearSign = slot == kShr && (word & 0x8000u);
        // The 32-bit path needs an int32 on the left and a count that is not int64. A static bool
        // on the left goes the 64-bit way and comes out as int64.
        if (a.eff == I && b.eff != L) {
            // Just the low five bits of the count are used, so shifting an int32 by 33 shifts it
            // by 1, and a negative count is brought into 0 to 31 too.
            const uint32_t count = uint32_t(AsInt64(b)) & 31;
            int32_t v = slot == kShl ? int32_t(uint32_t(a.l) << count) : int32_t(a.l) >> count;
            // The shift above copies the sign downwards first. For -8 by 1 it leaves -4, and
            // clearing the top bit turns that into 2147483644.
            if (clearSign) v &= 0x7FFFFFFF;
            if (b.eff == D) {
                r->eff = D;
                // With a double as the count, a right shift hands back its 32 bits read as
                // unsigned, so -1 shifted by 0.0 becomes 4294967295.0. A left shift keeps the
                // sign: 1 by 31.0 gives -2147483648.0.
                r->d = slot == kShr ? double(uint32_t(v)) : double(v);
            } else {
                r->eff = a.eff == I && b.eff == B ? I : I;
                r->l = v;
            }
            return true;
        }
        const int64_t x = AsInt64(a);
        // The 64-bit path keeps eight bits of the count, so 256 shifts by nothing while 64 to 255
        // shift everything out.
        const uint32_t count = uint32_t(b.eff == D ? Double_ToInt64(b.d) : b.l) & 0xFF;
        int64_t v;
        // C++ leaves a shift by 64 or more undefined, so those counts are answered by hand: 0 for
        // a left shift, and for a right shift -1 or 0 according to the sign.
        if (slot == kShl) v = count >= 64 ? 0 : int64_t(uint64_t(x) << count);
        else v = count >= 64 ? (x < 0 ? -1 : 0) : x >> count;
        if (clearSign) v &= INT64_MAX;
        if (a.eff == D || (a.eff == L && b.eff == D)) {
            r->eff = D;
            r->d = double(v);
        } else {
            r->eff = L;
            r->l = v;
        }
        return true;
    }
    // Two static bools are the one pair that stays bool. They are combined by truth and not bit by
    // bit, so any nonzero l counts as true.
    if (a.eff == B && b.eff == B) {
        const bool x = a.l != 0, y = b.l != 0;
        r->eff = B;
        r->l = slot == kAnd ? (x && y) : slot == kOr ? (x || y) : (x != y);
        return true;
    }
    // A bool beside another kind is first reduced to 0 or 1, so stray bits in it cannot reach the
    // result. Doubles go through int64: 6.0 and 3.0 under kAnd give 2.0.
    const int64_t x = a.eff == B ? (a.l != 0) : AsInt64(a), y = b.eff == B ? (b.l != 0) : AsInt64(b);
    const int64_t v = slot == kAnd ? (x & y) : slot == kOr ? (x | y) : (x ^ y);
    if (a.eff == I && b.eff == I) {
        r->eff = I;
        r->l = int32_t(v);
    } else if (!HasDouble(a, b) && (a.eff == L || b.eff == L)) {
        r->eff = L;
        r->l = v;
    } else {
        // Besides pairs with a double this takes a static bool with an int32, so that result is a
        // double and fills 8 bytes of the stack.
        r->eff = D;
        r->d = double(v);
    }
    return true;
}

}  // namespace

// The object-runtime rules (VM_ObjectRules.cpp): true when the word's mode selects them and the
// instruction is done.
bool VM_ObjectOperator(VMState* state, uint32_t word);
// Asked by both VM_DoNeg and VM_DoNot. Like the other three it is called before anything is
// popped, so it finds the operands still on the stack.
bool VM_ObjectUnary(VMState* state, uint32_t word);
bool VM_ObjectSet(VMState* state, uint32_t word);
bool VM_ObjectConv(VMState* state, uint32_t word);

// The right operand was pushed last and so is popped first. After an error nothing is pushed. A
// result is placed only once both operands have been released, which works because Place reads no
// more than their types.
void VM_DoOperator(VMState* state, uint32_t word, const uint8_t*) {
    if (VM_ObjectOperator(state, word)) return;
    const uint32_t slot = (word >> 24) & 0x1F;
    Operand right, left;
    if (!PopOperand(state, VM_Type1(word), &right)) return;
    if (!PopOperand(state, VM_Type2(word), &left)) {
        Release(&right);
        return;
    }
    Result r;
    // The right operand is checked first, so when both are unusable the message is about the right
    // one.
    bool ok = CheckOperand(state, slot, right, true) && CheckOperand(state, slot, left, false);
    if (ok) {
        if (slot == kAnd || slot == kOr || slot == kXor || slot == kShl || slot == kShr) {
            if (left.eff == S || right.eff == S) {
                VM_Error(state, "%s", kTexts[slot - 8].pair);
                ok = false;
            } else {
                ok = Bitwise(slot, word, left, right, &r);
            }
        } else {
            ok = Arithmetic(state, slot, left, right, &r);
        }
    }
    Release(&left);
    Release(&right);
    if (ok) Place(state, &left, right, r);
}

// The result keeps the static type of the operand, so it is pushed here directly: Place would
// widen a float to a double.
void VM_DoNeg(VMState* state, uint32_t word, const uint8_t*) {
    if (VM_ObjectUnary(state, word)) return;
    const uint32_t type = VM_Type1(word);
    if (type > 6 || !VM_CanPop(state, VM_StackSlotSize(type), "DoNeg")) return;
    Operand op;
    if (!PopOperand(state, type, &op)) return;
    if (!CheckOperand(state, kNeg, op, true)) {
        Release(&op);
        return;
    }
    switch (type) {
        case 0: VM_Push(state, -op.d); break;
        case 1: VM_Push(state, -float(op.d)); break;
        case 2:
        // Subtracting from an unsigned zero lets the smallest int32 negate to itself instead of
        // overflowing. A static bool is treated as an integer, so true becomes -1.
        case 4: VM_Push(state, int32_t(0u - uint32_t(op.l))); break;
        case 3: VM_Push(state, int64_t(0 - uint64_t(op.l))); break;
        default: {
            // Numbers and bools keep their kind with the sign flipped.
            ScriptValue v = op.value;
            // Strings were refused above, so just a value holding a number or a bool gets here.
            // The copy in v is pushed with its kind unchanged, and op is not released because it
            // holds no reference.
            if (op.eff == D) v.real = -v.real;
            else if (op.eff == I) v.v32 = int32_t(0u - uint32_t(v.v32));
            else v.v64 = int64_t(0 - uint64_t(v.v64));
            VM_PushValue(state, v);
            break;
        }
    }
}

void VM_DoNot(VMState* state, uint32_t word, const uint8_t*) {
    if (VM_ObjectUnary(state, word)) return;
    const uint32_t type = VM_Type1(word);
    const int32_t size = VM_StackSlotSize(type);
    if (type > 6 || !VM_CanPop(state, size, "DoNot")) return;
    Operand op;
    if (!PopOperand(state, type, &op)) return;
    if (!CheckOperand(state, kNot, op, true)) {
        Release(&op);
        return;
    }
    Result r;
    r.eff = op.eff;
    // A double is complemented as an int64: 5.0 becomes -6.0. This holds for a bool inside a value
    // too, so true, stored as 1.0, becomes -2.0. A static bool is flipped by truth in the next
    // branch.
    if (op.eff == D) r.d = double(~Double_ToInt64(op.d));
    else if (op.eff == B) r.l = op.l == 0 ? 1 : 0;
    else r.l = op.eff == L ? ~op.l : int32_t(~uint32_t(op.l));
    Release(&op);
    // Place knows no float and would push 8 bytes, where a float takes up 4.
    if (type == 1) VM_Push(state, float(r.d));
    else Place(state, nullptr, op, r);
}

// conv.i.v: the integer on top becomes a number value.
void VM_ConvIntToVarFast(VMState* state, uint32_t, const uint8_t*) {
    if (!VM_CanPop(state, 4, "DoConv")) return;
    VM_PushReal(state, double(VM_Pop<int32_t>(state)));
}

// The conversion starts from source, which begins as the operand's effective kind and is changed
// for undefined and null. An operand that cannot be converted is reported, released and replaced
// by nothing on the stack.
void VM_DoConv(VMState* state, uint32_t word, const uint8_t*) {
    if (VM_ObjectConv(state, word)) return;
    const uint32_t from = VM_Type1(word), to = VM_Type2(word);
    const int32_t size = VM_StackSlotSize(from);
    if (from > 6 || to > 6 || !VM_CanPop(state, size, "DoConv")) {
        if (from > 6 || to > 6) VM_Error(state, "DoConv :: Execution Error");
        return;
    }
    Operand op;
    if (!PopOperand(state, from, &op)) return;
    Eff source = op.eff;
    if (from == 5) {
        switch (Value_Kind(&op.value)) {
            case VALUE_UNDEFINED:
            // Undefined and null convert like a bool whose truth is the low 32 bits of the value.
            // With 0 there, a number becomes 0 and a string becomes "false".
            case VALUE_NULL: source = B; op.l = op.value.v32; break;
            case VALUE_ARRAY: VM_Error(state, "DoConv :1: illegal array use"); Release(&op); return;
            case VALUE_PTR: VM_Error(state, "DoConv :1: illegal pointer use"); Release(&op); return;
            case VALUE_UNSET: VM_Error(state, "DoConv :1: Could not find variable"); Release(&op); return;
            default:
                if (op.eff == BAD) {
                    VM_Error(state, "DoConv :1: Malformed variable");
                    Release(&op);
                    return;
                }
                break;
        }
    }
    char text[64] = "";
    auto formatted = [&]() -> SharedString* {
        switch (source) {
            // Six significant digits are kept, so 1234567.0 reads "1.23457e+06".
            case D: snprintf(text, sizeof text, "%g", op.d); break;
            case I: snprintf(text, sizeof text, "%d", int32_t(op.l)); break;
            case L: snprintf(text, sizeof text, "%lld", (long long)op.l); break;
            case B: snprintf(text, sizeof text, "%s", op.l ? "true" : "false"); break;
            default: break;
        }
        return SharedString_New(text);
    };
    ScriptValue v{};
    switch (to) {
        case 0:
        case 1: {
            // A string is read as far as it looks like a number: "12abc" gives 12, and a text
            // without a leading number gives 0.
            double d = source == D ? op.d : source == B ? (op.l != 0 ? 1.0 : 0.0) : source == S ? atof(Text(op.s)) : double(op.l);
            if (to == 0) VM_Push(state, d);
            else VM_Push(state, float(d));
            break;
        }
        case 2:
        case 3: {
            int64_t l = source == D ? Double_ToInt64(op.d) : source == B ? (op.l != 0) : source == S ? int64_t(atoi(Text(op.s))) : op.l;
            // A double is converted straight to int32 and does not pass through l. The other kinds
            // keep the low 32 bits of l, so int64 4294967297 gives 1.
            if (to == 2) VM_Push(state, int32_t(source == D ? Double_ToInt32(op.d) : int32_t(l)));
            else VM_Push(state, l);
            break;
        }
        case 4: {
            // Each kind has its own idea of truth. A double must be above 0.5, an integer above 0,
            // so that -1 is false, and a string must be exactly "true" in lower case.
            bool truth = source == D ? op.d > 0.5 : source == S ? strcmp(Text(op.s), "true") == 0 : source == B ? op.l != 0 : op.l > 0;
            VM_Push(state, int32_t(truth ? 1 : 0));
            break;
        }
        case 6:
            if (source == S) {
                // A static string moves to the stack as it is, so ownsString is cleared to keep
                // Release from dropping it. A string inside a value goes away with that value and
                // is therefore pushed as a new string.
                VM_Push(state, op.type == 6 ? op.s : SharedString_New(op.s ? op.s->text : nullptr));
                op.ownsString = false;
            } else {
                VM_Push(state, formatted());
            }
            break;
        case 5:
            v.flags = 0;
            switch (source) {
                case D: v.real = op.d; v.kind = VALUE_REAL; break;
                // An int32 becomes a real value, whereas an int64 keeps its own kind, since a
                // double could not hold all of its digits.
                case I: v.real = double(op.l); v.kind = VALUE_REAL; break;
                case L: v.v64 = op.l; v.kind = VALUE_INT64; break;
                case B: v.real = op.l ? 1.0 : 0.0; v.kind = VALUE_BOOL; break;
                case S:
                    if (op.type == 5) {
                        v = op.value;  // the same value moves on
                        // With the type no longer 5, Release leaves the value alone. Otherwise it
                        // would free the string that was just handed to v.
                        op.type = 0;
                    } else {
                        v.str = op.s;
                        v.kind = VALUE_STRING;
                        op.ownsString = false;
                        if (!v.str) Value_MakeString(&v, "");
                    }
                    break;
                default: v.v64 = 0; v.kind = VALUE_UNDEFINED; break;
            }
            VM_PushValue(state, v);
            break;
        default: break;
    }
    Release(&op);
}

// The code picks the test: 1 is <, 2 is <=, 3 is ==, 4 is !=, 5 is >= and 6 is >. The kinds of the
// two operands pick how they are compared. The answer is pushed as an int32 of 0 or 1, even
// between values.
void VM_DoSet(VMState* state, uint32_t word, const uint8_t*) {
    if (VM_ObjectSet(state, word)) return;
    const uint32_t code = (word >> 8) & 0xF;
    Operand right, left;
    if (!PopOperand(state, VM_Type1(word), &right)) return;
    if (!PopOperand(state, VM_Type2(word), &left)) {
        Release(&right);
        return;
    }
    // Arrays, pointers and objects compare by identity.
    for (Operand* op : {&left, &right}) {
        if (op->type == 5) {
            const uint32_t kind = Value_Kind(&op->value);
            if (kind == VALUE_ARRAY || kind == VALUE_PTR || kind == VALUE_OBJECT) {
                // The address stands in for the value as an int64, which sends the pair to the
                // numeric branch below. The type stays 5, so the value is still freed afterwards.
                op->eff = L;
                op->l = int64_t(reinterpret_cast<intptr_t>(op->value.ptr));
            } else if (kind == VALUE_UNSET || op->eff == BAD) {
                VM_Error(state, op == &right ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable");
                Release(&left);
                Release(&right);
                return;
            }
        }
    }
    bool truth = false;
    if (code < 1 || code > 6) {
        truth = false;  // the object runtime's comparisons have nothing to compare here
    } else if (left.eff == S && right.eff == S) {
        // Texts compare byte by byte, so "B" comes before "a". The result is reduced to -1, 0 or 1
        // and looked up by code. Entry 0 of the table is a filler, as code starts at 1 here.
        const int c = strcmp(Text(left.s), Text(right.s));
        const int s = c < 0 ? -1 : c > 0 ? 1 : 0;
        const bool table[7] = {false, s < 0, s <= 0, s == 0, s != 0, s >= 0, s > 0};
        truth = table[code];
    } else if (left.eff == U && right.eff == U) {
        // Two undefined values are equal when their low 32 bits agree. Then <= and >= hold as
        // well, while < and > never do.
        const bool same = left.value.v32 == right.value.v32;
        truth = code == 3 ? same : code == 4 ? !same : code == 2 || code == 5 ? same : false;
    } else if ((left.eff == S) != (right.eff == S) || left.eff == U || right.eff == U) {
        // A string against a non-string, or undefined against something else, is simply different:
        // != is true and the other five are false, so "5" == 5 is false.
        truth = code == 4;
    } else {
        double d;
        // Numbers are compared by their difference. Without a double it is taken in integers
        // first, which keeps int64 9007199254740993 and 9007199254740992 one apart, though as
        // doubles they would be the same.
        if (HasDouble(left, right)) d = AsDouble(left) - AsDouble(right);
        else if (left.eff == L || right.eff == L) d = double(int64_t(uint64_t(left.l) - uint64_t(right.l)));
        else d = double(int32_t(uint32_t(left.l) - uint32_t(right.l)));
        const double e = Value_Epsilon();
        // Numbers within e of each other count as equal, and < and > need more than e. Were e
        // 0.01, a difference of 0.005 would satisfy ==, <= and >= but not <. A NaN difference
        // fails all six tests, != included.
        const bool table[7] = {false, d < -e, d <= e, -e <= d && d <= e, d < -e || d > e, d >= -e, d > e};
        truth = table[code];
    }
    Release(&left);
    Release(&right);
    VM_Push(state, int32_t(truth ? 1 : 0));
}

// The limit counts bytes of text without the closing zero and holds for each later repeat, in
// whatever run it happens.
void VM_SetLongestRepeat(int64_t bytes) { g_longestRepeat = bytes; }
