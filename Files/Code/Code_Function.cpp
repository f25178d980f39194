/*
 * Keeps the growing table of built-ins, resolves names to ids and calls functions by id. Ids share
 * one number space: a plain table index, 100000 plus a script index, 499999 for script_execute, or
 * 500000 plus an extension index. Table indices are positions, so the order of registration
 * decides them and a bound index holds only while the table is not cleared. The resolvers and the
 * extension hook come from outside and may be null, which is checked before each use.
 */
#include "Files/Code/Code_Function.h"
#include "Platform/ModuleState.h"

#include <alloca.h>
#include <cassert>
#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kTableGrowth = 500;

struct FunctionTable {
    BuiltinFunction* records = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
FunctionTable g_table;

const BuiltinFunction* g_current = nullptr;

FunctionNameResolvers g_resolvers{};
ExtensionCallFunction g_extensionCall = nullptr;

}  // namespace

void Code_Function_Register(const char* name, BuiltinFunctionPtr function, int32_t argc, uint8_t flag) {
    // Capacity goes 0, 500, 1000 and so on. Growing can move the records, so a pointer to one must
    // not be kept across a registration.
    if (g_table.count >= g_table.capacity) {
        g_table.capacity += kTableGrowth;
        g_table.records = static_cast<BuiltinFunction*>(
            Code_Realloc(g_table.records, uint32_t(g_table.capacity) * sizeof(BuiltinFunction)));
    }
    BuiltinFunction& record = g_table.records[g_table.count++];
    memset(record.name, 0, sizeof record.name);
    // At most 63 characters are copied into the cleared field, which leaves a terminator. A longer
    // name is stored cut and is found only by its cut form.
    if (name) strncpy(record.name, name, sizeof record.name - 1);
    record.function = function;
    record.argc = argc;
    record.flag = flag;
    record.spare = -1;
}

// The order of the lookups is the precedence: a script hides an extension function of the same
// name, and both hide a built-in.
bool Code_Function_Find(const char* name, int32_t* id) {
    *id = -1;
    if (!name || name[0] == '\0') return false;
    if (g_resolvers.findScript) {
        int32_t script = g_resolvers.findScript(name);
        if (script >= 0) {
            *id = kFunctionIdScriptBase + script;
            return true;
        }
    }
    if (g_resolvers.findExtension) {
        int32_t extension = g_resolvers.findExtension(name);
        if (extension >= 0) {
            *id = kFunctionIdExtensionBase + extension;
            return true;
        }
    }
    // With no resolver the code counts as compiled, and script_execute is then looked up in the
    // table like other names.
    bool compiled = g_resolvers.runsCompiledCode ? g_resolvers.runsCompiledCode() : true;
    if (!compiled && strcmp(name, "script_execute") == 0) {
        *id = kFunctionIdScriptExecute;
        return true;
    }
    // The first match wins, so a later registration under the same name is not reached by name.
    for (int32_t i = 0; i < g_table.count; ++i) {
        if (strcmp(g_table.records[i].name, name) == 0) {
            *id = i;
            return true;
        }
    }
    return false;
}

void Code_Function_Get(int32_t index, const char** name, BuiltinFunctionPtr* function, int32_t* argc,
                       uint8_t* flag) {
    // A bad index leaves the outputs untouched, so callers must set them beforehand.
    if (index < 0 || index >= g_table.count) return;
    const BuiltinFunction& record = g_table.records[index];
    if (name) *name = record.name;
    if (function) *function = record.function;
    if (argc) *argc = record.argc;
    if (flag) *flag = record.flag;
}

void Code_Function_Replace(const char* name, BuiltinFunctionPtr function) {
    if (!name) return;
    for (int32_t i = 0; i < g_table.count; ++i) {
        if (strcmp(g_table.records[i].name, name) == 0) {
            // Only the function pointer changes; the index stays, so code already bound to it
            // calls the new function.
            g_table.records[i].function = function;
            return;
        }
    }
}

void Code_Function_Clear() {
    Mem_Free(g_table.records);
    g_table = FunctionTable{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Code_Function_Clear);
}  // namespace

int32_t Code_Function_Count() { return g_table.count; }
int32_t Code_Function_Capacity() { return g_table.capacity; }

// Replaces all three pointers, so a call after Code_Function_SetExtensionHooks also overrides the
// finder set there.
void Code_Function_SetResolvers(const FunctionNameResolvers& resolvers) { g_resolvers = resolvers; }

namespace {
const bool kCodeFunctionSetExtensionHooksListed = Module_RegisterHook(
    "Code_Function_SetExtensionHooks", [] { return g_resolvers.findExtension && g_extensionCall; });
}  // namespace
void Code_Function_SetExtensionHooks(int32_t (*find)(const char* name), ExtensionCallFunction call) {
    g_resolvers.findExtension = find;
    g_extensionCall = call;
}

bool Code_Function_CallExtension(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result) {
    return g_extensionCall && g_extensionCall(id, argc, args, result);
}

const BuiltinFunction* Code_Function_Current() { return g_current; }
const char* Code_Function_CurrentName() { return g_current ? g_current->name : nullptr; }

ScriptValue* Builtin_CallByIndex(CInstance* self, CInstance* other, ScriptValue* result, int argc, int32_t index,
                                 ScriptValue** argv) {
    // Bitwise copies: the arguments stay owned by the caller, no reference changes.
    auto* args = static_cast<ScriptValue*>(alloca(sizeof(ScriptValue) * size_t(argc > 0 ? argc : 1)));
    // The functions take one contiguous array of values, while the caller passes an array of
    // pointers.
    for (int i = 0; i < argc; ++i) memcpy(&args[i], argv[i], sizeof(ScriptValue));

    // A slot the binder gave an extension function's id.
    if (index >= kFunctionIdExtensionBase && g_extensionCall) {
        Value_Free(result);
        // The result is 0 beforehand, so it stays defined when the hook declines the call.
        Value_MakeReal(result, 0.0);
        g_extensionCall(index, argc, args, result);
        return result;
    }

    // The index comes from a function slot that the binder checked.
    assert(index >= 0 && index < g_table.count);
    const BuiltinFunction* record = &g_table.records[index];

    Value_Free(result);

    // A built-in may call another one; restoring the saved record makes the outer one current
    // again.
    const BuiltinFunction* saved = g_current;
    g_current = record;
    record->function(result, self, other, argc, args);
    g_current = saved;
    return result;
}
