/*
 * Turns one entry of a built-in's argument array into a plain C++ value. A reader switches on the
 * argument's kind, converts the kinds it takes and hands the others to a shared error helper
 * before giving its fallback. The integer readers and Arg_Real also accept strings and objects,
 * which go through the script runtime's number conversion. No state is kept between calls, and n
 * is used unchecked, so the caller must know that the argument exists.
 */
#include "Files/Code/Code_Argument.h"

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Javascript/JS_Convert.h"
#include "Platform/Double.h"

namespace {

void KindError(ScriptValue* args, int n, const char* expecting) {
    const char* name = Code_Function_CurrentName();
    Script_Error("%s argument %d incorrect type (%s) expecting a %s", name ? name : "(null)", n + 1,
                 Value_Kind_Name(&args[n]), expecting);
}

bool IsStringOrObject(const ScriptValue* v) {
    uint32_t k = Value_Kind(v);
    return k == VALUE_STRING || k == VALUE_OBJECT;
}

// The script object runtime's number of a string or object argument.
double ScriptNumber(const ScriptValue* v) {
    ScriptValue number;
    // A valid real is in place before the conversion, so the kind test and Value_Free below work
    // on defined data.
    Value_MakeReal(&number, 0.0);
    JS_ToNumber(&number, v);
    // The number is taken out before Value_Free; a result of another kind counts as 0.
    double d = Value_Kind(&number) == VALUE_REAL ? number.real : 0.0;
    Value_Free(&number);
    return d;
}

double FiniteOrZero(double d) { return Double_IsNanOrInf(d) ? 0.0 : d; }

}  // namespace

bool Arg_Bool(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        // The threshold is exclusive: 0.5 gives false, 0.51 gives true, and negative numbers give
        // false.
        case VALUE_REAL: return v.real > 0.5;
        case VALUE_BOOL: return v.real != 0.0;  // NaN counts as true
        // Integers must be positive, so -1 is false here although a bool holding -1.0 is true.
        case VALUE_INT32: return v.v32 > 0;
        case VALUE_INT64: return v.v64 > 0;
        default:
            KindError(args, n, "Number (TZGB)");
            return false;
    }
}

int32_t Arg_Int32(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        case VALUE_REAL:
        case VALUE_BOOL: return Double_ToInt32(FiniteOrZero(v.real));
        case VALUE_INT32: return v.v32;
        // Keeps the low 32 bits instead of clamping: 0x100000005 reads as 5.
        case VALUE_INT64: return int32_t(uint32_t(uint64_t(v.v64)));
        default:
            // Text that converts to NaN or an infinity ends as 0, as a stored real does.
            if (IsStringOrObject(&v)) return Double_ToInt32(FiniteOrZero(ScriptNumber(&v)));
            KindError(args, n, "Number (TZGI32)");
            return 0;
    }
}

uint32_t Arg_UInt32(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        case VALUE_REAL:
        case VALUE_BOOL: return Double_ToUInt32(FiniteOrZero(v.real));
        // Negative values wrap modulo 2^32, so -1 reads as 4294967295.
        case VALUE_INT32: return uint32_t(v.v32);
        case VALUE_INT64: return uint32_t(uint64_t(v.v64));
        default:
            if (IsStringOrObject(&v)) return Double_ToUInt32(FiniteOrZero(ScriptNumber(&v)));
            KindError(args, n, "Number (TZGU32)");
            return 0;
    }
}

int64_t Arg_Int64(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        case VALUE_REAL:
        case VALUE_BOOL: return Double_ToInt64(FiniteOrZero(v.real));
        case VALUE_INT32: return v.v32;
        case VALUE_INT64: return v.v64;
        default:
            if (IsStringOrObject(&v)) return Double_ToInt64(FiniteOrZero(ScriptNumber(&v)));
            KindError(args, n, "Number");
            return 0;
    }
}

double Arg_Real(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        case VALUE_REAL:
        case VALUE_BOOL: return FiniteOrZero(v.real);
        case VALUE_INT32: return double(v.v32);
        // Above 2^53 a double cannot hold every integer: 9007199254740993 reads as
        // 9007199254740992.
        case VALUE_INT64: return double(v.v64);
        default:
            // NaN from the text stays NaN here.
            if (IsStringOrObject(&v)) return ScriptNumber(&v);
            KindError(args, n, "Number (TZGR)");
            return 0.0;
    }
}

// Unlike Arg_Real, this reader refuses strings and objects with the kind error.
float Arg_Float(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        case VALUE_REAL:
        case VALUE_BOOL: return float(FiniteOrZero(v.real));
        case VALUE_INT32: return float(v.v32);
        case VALUE_INT64: return float(v.v64);
        default:
            KindError(args, n, "Number (TZGF)");
            return 0.0f;
    }
}

intptr_t Arg_Ptr(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        // The real goes to the conversion without the FiniteOrZero step, and a bool argument is
        // refused below.
        case VALUE_REAL: return intptr_t(Double_ToInt64(v.real));
        case VALUE_INT32: return v.v32;
        case VALUE_INT64: return intptr_t(v.v64);  // pointers are 64-bit: the whole value
        case VALUE_PTR: return reinterpret_cast<intptr_t>(v.ptr);
        default:
            KindError(args, n, "Number or Pointer");
            // The fallback is -1, so a refused kind differs from a null pointer but not from a
            // number argument of -1.
            return -1;
    }
}

const char* Arg_String(ScriptValue* args, int n) {
    const ScriptValue& v = args[n];
    switch (Value_Kind(&v)) {
        case VALUE_STRING: return Value_StringText(&v);
        // An object gives null without an error, so callers must handle null even when nothing was
        // reported.
        case VALUE_OBJECT: return nullptr;
        default:
            KindError(args, n, "String (TZGS)");
            return nullptr;
    }
}
