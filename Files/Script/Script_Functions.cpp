// The script built-ins of the resource group: names, existence and text of scripts, and running
// a script by index.
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Script/Script_Main.h"

namespace {

// Arguments after the script index that script_execute passes on.
constexpr int32_t kExecuteArguments = 15;

void F_ScriptGetName(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetString(result, Script_GetName(Arg_Int32(args, 0)));
}

void F_ScriptExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Releases what the result held before a new value is written over it.
    Value_Free(result);
    Value_MakeReal(result, Script_Exists(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}

void F_ScriptGetText(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CScript* script = Script_Get(Arg_Int32(args, 0));
    // GetText returns a new block that belongs to this function, so it is freed below once the
    // result has been set. A missing script gives an empty string, not an error.
    char* text = script ? script->GetText() : nullptr;
    Value_SetString(result, text ? text : "");
    Mem_Free(text);
}

void F_ScriptExecute(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    // Without an argument there is no index to read, so the result is left untouched.
    if (argc < 1) return;
    const int32_t index = Arg_Int32(args, 0);
    if (!Script_Exists(index)) {
        Error_ShowAction("Trying to execute non-existing script.", false);
        return;
    }
    int32_t n = argc - 1;
    // Further arguments are dropped: with argc 20, n is first 19 and then 15, the size of the
    // copies array.
    if (n > kExecuteArguments) n = kExecuteArguments;
    // Script_Run frees the arguments it is given, so the script gets copies and the caller's
    // values stay intact.
    ScriptValue copies[kExecuteArguments];
    for (int32_t i = 0; i < n; ++i) {
        Value_MakeUndefined(&copies[i]);
        Value_CopyAssign(&copies[i], &args[i + 1]);
    }
    ScriptValue value;
    Value_MakeUndefined(&value);
    ScriptValue* savedArgs = nullptr;
    // Only the count is saved here, because only the count is changed here; Script_Run saves and
    // restores the argument pointer itself.
    const int32_t savedCount = Script_GetArguments(&savedArgs);
    Script_SetArgumentCount(n);
    Script_Run(index, self, other, n, &value, n > 0 ? copies : nullptr);
    Script_SetArgumentCount(savedCount);
    if (Script_ErrorPending()) {
        const char* text = Script_GetLastError();
        Error_ShowAction(text ? text : "", false);
    }
    Value_Free(result);
    Value_CopyAssign(result, &value);
    Value_Free(&value);
    for (int32_t i = 0; i < n; ++i) Value_Free(&copies[i]);
}

}  // namespace

void Script_RegisterFunctions() {
    Code_Function_Register("script_name", F_ScriptGetName, 1, 1);
    Code_Function_Register("script_get_name", F_ScriptGetName, 1, 1);
    Code_Function_Register("script_exists", F_ScriptExists, 1, 1);
    Code_Function_Register("script_get_text", F_ScriptGetText, 1, 1);
    // Unlike the others, this one takes the index and a varying number of arguments after it, so
    // F_ScriptExecute checks argc itself.
    Code_Function_Register("script_execute", F_ScriptExecute, -1, 1);
}
