#include "Files/Code/Code_Link.h"

#include <cstdio>
#include <cstdlib>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_VariableSeam.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Run/Run_Pending.h"
#include "Platform/MemoryManager.h"

namespace {

FillCodeLinkRecordFunction g_fill = nullptr;
CodeLinkRecord* g_record = nullptr;

}  // namespace

void CodeLink_SetModule(FillCodeLinkRecordFunction fill) { g_fill = fill; }
FillCodeLinkRecordFunction CodeLink_GetModule() { return g_fill; }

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
    if (g_record) MemoryManager_Free(g_record);
    g_record = nullptr;
}

const CodeEntry* CodeLink_Entry(int32_t codeIndex) {
    if (!g_record || !g_record->codeTable || codeIndex < 0 || codeIndex >= g_record->codeCount) return nullptr;
    return &g_record->codeTable[codeIndex];
}

void CodeLink_BindBuiltinVariableSlots() {
    if (!g_record || !g_record->variables) return;
    for (VariableSlot** slot = g_record->variables; *slot; ++slot) {
        if ((*slot)->id == -1) (*slot)->id = VariableSeam_FindBuiltin((*slot)->name);
    }
}

void CodeLink_BindSlots() {
    if (!g_record) return;
    if (g_record->variables) {
        for (VariableSlot** slot = g_record->variables; *slot; ++slot)
            (*slot)->id = VariableSeam_FindBuiltinOrAdd((*slot)->name);
    }
    if (g_record->functions) {
        for (FunctionSlot** slot = g_record->functions; *slot; ++slot) {
            int32_t id = -1;
            if (Code_Function_Find((*slot)->name, &id)) {
                (*slot)->id = id;
                continue;
            }
            // Compiled code would call through an unbound id: the load ends here, as for the
            // FUNC chunk.
            char text[1024];
            snprintf(text, sizeof text, "Error on load\nUnable to find function %s\n",
                     (*slot)->name ? (*slot)->name : "");
            Error_Show(text, true);
            if (Script_IsChildGame()) {
                Run_SetPendingRoom(kPendingRoomEnd);
                return;
            }
            exit(1);
        }
    }
}
