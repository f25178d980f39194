#include "Files/Script/Script_Main.h"

#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Record.h"

namespace {
std::vector<int32_t> g_globalCode;
}

void Script_Clear() { g_globalCode.clear(); }

bool Script_Load(const GameChunk&) { return true; }

bool Script_LoadGlobalCode(const GameChunk& chunk) {
    g_globalCode.clear();
    uint32_t count = 0;
    if (!chunk.U32(0, &count) || !chunk.HasWords(4, count)) {
        GameData_Malformed(chunk.tag, "the count %u does not fit in the chunk", count);
        return false;
    }
    const CodeLinkRecord* link = CodeLink_Get();
    const int32_t codes = Code_IsCompiled() && link ? link->codeCount : Code_ChunkEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        int32_t index = -1;
        chunk.I32(4 + i * 4, &index);
        if (index < 0 || index >= codes) {
            GameData_Malformed(chunk.tag, "global code %u names code %d of %d", i, index, codes);
            g_globalCode.clear();
            return false;
        }
        g_globalCode.push_back(index);
    }
    return true;
}

int32_t Script_GlobalCodeCount() { return int32_t(g_globalCode.size()); }

bool Script_Prepare() {
    CInstance* global = Code_GlobalSelf();
    for (int32_t index : g_globalCode) {
        CCode code(index, 0);
        ScriptValue result;
        Value_MakeUndefined(&result);
        Code_Run(global, global, &code, &result, nullptr);
        Value_Free(&result);
    }
    return true;
}

void Script_FreeAll() { g_globalCode.clear(); }
int32_t Script_Count() { return 0; }
int32_t Script_Find(const char*) { return -1; }
