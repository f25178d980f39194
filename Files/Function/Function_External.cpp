// The external-library built-ins: external_define and its fixed-arity forms define a function of
// a native library and give its index; the external_call forms call it; external_free releases
// the library.
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Extension/Extension_Dll.h"
#include "Files/Function/Function_Misc_Builtins.h"

namespace {

// Lets a script call native functions in two steps: a define form turns library name, function
// name and type numbers into an index, and a call form passes that index with the argument values
// to DLL_Call. The define forms meet in Define, which reports a failure and stores the index as
// the result. The fixed-arity forms are templates that a macro at the end turns into built-ins for
// 0 to 8 arguments. No state is kept here, so a script must hold on to the index between defining
// and calling.
constexpr int32_t kTypeString = 1;
// external_call copies the values after the index into a scratch array of this many.
constexpr int kCallScratchValues = 17;

// The count must not exceed kDllMaxArguments, because the kinds go into an array of that size
// without a test here; F_ExternalDefine tests it first.
void Define(ScriptValue* result, ScriptValue* args, int32_t argc, const int32_t* types, int32_t resultType,
            int32_t callType) {
    int32_t kinds[kDllMaxArguments] = {};
    // Only type 1 counts as text, so types 1, 0 and 7 become kinds 1, 0 and 0.
    for (int32_t i = 0; i < argc; ++i) kinds[i] = types[i] == kTypeString ? 1 : 0;
    const int32_t index = DLL_Define(Arg_String(args, 0), Arg_String(args, 1), callType, argc, kinds,
                                     resultType == kTypeString);
    if (index < 0) Error_ShowAction("Error defining an external function.", false);
    Value_MakeReal(result, double(index));
}

// The fixed forms with argument types: dll, name, type 1 ... type n, result type.
template <int32_t N>
void DefineTyped(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    int32_t types[N > 0 ? N : 1] = {};
    for (int32_t i = 0; i < N; ++i) types[i] = Arg_Int32(args, 2 + i);
    // With N = 2 the argument types are args 2 and 3, and the result type is args 4.
    Define(result, args, N, types, Arg_Int32(args, 2 + N), 0);
}

// The forms of 5 to 8 numbers: dll, name, result type.
template <int32_t N>
void DefineReals(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t types[N] = {};
    Define(result, args, N, types, Arg_Int32(args, 2), 0);
}

template <int32_t N>
void CallFixed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    DLL_Call(Arg_Int32(args, 0), N, args + 1, result);
}

}  // namespace

void F_ExternalDefine(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    // The size is tested first so that args 4 is read only when it was passed; a declared count of
    // 3 then needs exactly 8 values.
    if (argc < 5 || argc != Arg_Int32(args, 4) + 5) {
        Error_ShowAction("Wrong number of arguments to external_define()", false);
        return;
    }
    const int32_t count = argc - 5;
    if (count > kDllMaxArguments) {
        Error_ShowAction("DLL functions can have at most 16 arguments", false);
        return;
    }
    int32_t types[kDllMaxArguments] = {};
    for (int32_t i = 0; i < count; ++i) types[i] = Arg_Int32(args, 5 + i);
    if (count > kDllMaxTextArguments) {
        for (int32_t i = 0; i < count; ++i) {
            if (types[i] != 0) {
                Error_ShowAction("DLL functions with more than 4 arguments cannot have string arguments", false);
                return;
            }
        }
    }
    Define(result, args, count, types, Arg_Int32(args, 3), Arg_Int32(args, 2));
}

void F_ExternalCall(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    // A failed define leaves the script with a negative index; calling with it gives -1 and does
    // not reach DLL_Call.
    if (id < 0) {
        Value_MakeReal(result, -1.0);
        return;
    }
    // More values than the scratch array holds are refused like any wrong count.
    if (argc - 1 > kCallScratchValues) {
        Value_MakeReal(result, 0.0);
        return;
    }
    ScriptValue values[kCallScratchValues];
    memset(values, 0, sizeof values);
    if (argc > 1) memcpy(values, args + 1, sizeof(ScriptValue) * size_t(argc - 1));
    DLL_Call(id, argc > 0 ? argc - 1 : 0, values, result);
}

void F_ExternalFree(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (Value_Kind(&args[0]) == VALUE_STRING) DLL_Free(Value_StringText(&args[0]));
}

// Forms of up to 4 arguments take a type for each one; the longer forms take none, since text is
// not allowed beyond 4 arguments.
#define EXTERNAL_FORMS(N)                                                                   \
    void F_ExternalDefine##N(ScriptValue* r, CInstance* s, CInstance* o, int c, ScriptValue* a) { \
        if constexpr (N <= 4) DefineTyped<N>(r, s, o, c, a);                                 \
        else DefineReals<N>(r, s, o, c, a);                                                  \
    }                                                                                       \
    void F_ExternalCall##N(ScriptValue* r, CInstance* s, CInstance* o, int c, ScriptValue* a) { \
        CallFixed<N>(r, s, o, c, a);                                                        \
    }
EXTERNAL_FORMS(0)
EXTERNAL_FORMS(1)
EXTERNAL_FORMS(2)
EXTERNAL_FORMS(3)
EXTERNAL_FORMS(4)
EXTERNAL_FORMS(5)
EXTERNAL_FORMS(6)
EXTERNAL_FORMS(7)
EXTERNAL_FORMS(8)
