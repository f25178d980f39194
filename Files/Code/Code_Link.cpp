#include "Files/Code/Code_Link.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_Error.h"
#include "Platform/MemoryManager.h"

namespace {

FillCodeLinkRecordFunction g_fill = nullptr;
CodeLinkRecord* g_record = nullptr;

// Binding overwrites each variable slot's number (its value slot, or -1 for a built-in) with the
// bound id. The numbers come back when the cycle's record is freed, so that a relaunch binds
// from them again instead of taking the last cycle's ids for slot numbers.
struct SlotNumber {
    VariableSlot* slot;
    int32_t number;
};
std::vector<SlotNumber> g_slotNumbers;
bool g_slotNumbersKept = false;

void KeepSlotNumbers() {
    if (g_slotNumbersKept || !g_record || !g_record->variables) return;
    for (VariableSlot** slot = g_record->variables; *slot; ++slot) g_slotNumbers.push_back({*slot, (*slot)->id});
    g_slotNumbersKept = true;
}

void RestoreSlotNumbers() {
    for (const SlotNumber& kept : g_slotNumbers) kept.slot->id = kept.number;
    g_slotNumbers.clear();
    g_slotNumbersKept = false;
}

// A variable's id by name: the built-in variable, else the game variable of that name; -1 when
// there is neither.
int32_t SlotId(const char* name) {
    const int32_t builtin = Variable_FindBuiltin(name);
    if (builtin >= 0) return builtin;
    const int32_t instance = Code_Variable_FindInstance(name);
    if (instance >= 0) return instance + kVariableIdGameBase;
    const int32_t global = Code_Variable_FindGlobal(name);
    if (global >= 0) return global + kVariableIdGameBase;
    return -1;
}

// Compiled code would use an id that names nothing: the load ends as for the data file's own
// chunks. False when the game goes on (a child game ends instead).
bool Unbound(const char* format, const char* name) {
    char text[1024];
    snprintf(text, sizeof text, format, name ? name : "");
    Error_Show(text, true);
    if (Script_IsChildGame()) {
        Run_SetPendingRoom(kPendingRoomEnd);
        return false;
    }
    exit(1);
}

}  // namespace

void CodeLink_SetModule(FillCodeLinkRecordFunction fill) { g_fill = fill; }

CodeLinkRecord* CodeLink_Fill() {
    CodeLink_Free();
    g_record = static_cast<CodeLinkRecord*>(MemoryManager_Alloc_Here(sizeof(CodeLinkRecord), true));
    if (g_fill) g_fill(g_record);
    if (g_record->codeCount < 0 || !g_record->codeTable) g_record->codeCount = 0;
    if (!g_record->traceHead) g_record->traceHead = TraceFrame_HeadSlot();
    return g_record;
}

const CodeLinkRecord* CodeLink_Get() { return g_record; }

void CodeLink_Free() {
    RestoreSlotNumbers();
    if (g_record) MemoryManager_Free(g_record);
    g_record = nullptr;
}

const CodeEntry* CodeLink_Entry(int32_t codeIndex) {
    if (!g_record || !g_record->codeTable || codeIndex < 0 || codeIndex >= g_record->codeCount) return nullptr;
    return &g_record->codeTable[codeIndex];
}

void CodeLink_BindBuiltinVariableSlots() {
    if (!g_record || !g_record->variables) return;
    KeepSlotNumbers();
    for (VariableSlot** slot = g_record->variables; *slot; ++slot) {
        if ((*slot)->id == -1) (*slot)->id = Variable_FindBuiltin((*slot)->name);
    }
}

void CodeLink_BindSlots() {
    if (!g_record) return;
    if (g_record->variables) {
        KeepSlotNumbers();
        // A name that is no built-in variable and no game variable would otherwise alias a game
        // variable's id (the user-name ids count from the same base).
        for (VariableSlot** slot = g_record->variables; *slot; ++slot) {
            (*slot)->id = SlotId((*slot)->name);
            if ((*slot)->id < 0 && !Unbound("Error on load\nUnable to find variable %s\n", (*slot)->name)) return;
        }
    }
    if (g_record->functions) {
        for (FunctionSlot** slot = g_record->functions; *slot; ++slot) {
            int32_t id = -1;
            if (Code_Function_Find((*slot)->name, &id)) {
                (*slot)->id = id;
                continue;
            }
            if (!Unbound("Error on load\nUnable to find function %s\n", (*slot)->name)) return;
        }
    }
}

CInstance* Code_GlobalSelf() {
    // Global code runs with the global-variables object as self and other; compiled code only
    // hands it on to the variable routines, which tell it from instances.
    return reinterpret_cast<CInstance*>(Code_GlobalObject());
}
