// What the script object runtime needs of the interpreter and the script table: script records
// by index, and the running of a script function's code.
#include <vector>

#include "Files/Code/Code_Record.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Script/Script_Main.h"

namespace {

bool FindScript(int32_t index, void** script, void** code, int32_t* argumentCount) {
    CScript* record = Script_Get(index);
    if (!record) return false;
    *script = record;
    *code = record->code;
    *argumentCount = record->code ? record->code->arguments : 0;
    return true;
}

void RunScript(void* script, TZObjectBase* self, ScriptValue* out, TZObjectBase*, int argc, ScriptValue* args,
               ScriptValue*) {
    int32_t index = -1;
    for (int32_t i = 0; i < Script_Count() && index < 0; ++i)
        if (Script_Get(i) == script) index = i;
    if (index < 0) return;
    // The script consumes its arguments: it gets copies holding their own references.
    std::vector<ScriptValue> copies(size_t(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i) {
        Value_MakeUndefined(&copies[size_t(i)]);
        Value_CopyAssign(&copies[size_t(i)], &args[i]);
    }
    CInstance* instance = reinterpret_cast<CInstance*>(self);
    Script_Run(index, instance, instance, argc, out, copies.empty() ? nullptr : copies.data());
    for (ScriptValue& copy : copies) Value_Free(&copy);
}

}  // namespace

void VM_InstallScriptObjectHooks() {
    JSScriptHooks hooks{};
    hooks.findScript = FindScript;
    hooks.runScript = RunScript;
    JS_SetScriptHooks(hooks);
}
