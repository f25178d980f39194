// SEAM: the part of the compiled-module binding that objects, rooms and scripts use (the
// descriptor and the code table). The start-up work brings the whole binding; its file replaces
// this one.
#include "Files/Code/Code_Link.h"

#include "Files/Code/Code_Main.h"
#include "Platform/MemoryManager.h"

namespace {

FillCodeLinkRecordFunction g_fill = nullptr;
CodeLinkRecord* g_record = nullptr;

}  // namespace

void CodeLink_SetModule(FillCodeLinkRecordFunction fill) { g_fill = fill; }
FillCodeLinkRecordFunction CodeLink_GetModule() { return g_fill; }

CodeLinkRecord* CodeLink_Fill() {
    CodeLink_Free();
    g_record = static_cast<CodeLinkRecord*>(MemoryManager_Alloc(sizeof(CodeLinkRecord), __FILE__, __LINE__, true));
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

void CodeLink_BindSlots() {}
void CodeLink_BindBuiltinVariableSlots() {}
