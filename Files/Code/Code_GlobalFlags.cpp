/*
 * Holds one byte per game variable, indexed by its id less kVariableIdGameBase. Resizing discards
 * the old flags instead of carrying them over, and ids outside the table read as false and ignore
 * writes.
 */
#include "Files/Code/Code_GlobalFlags.h"

#include "Files/Code/Code_Variable.h"
#include "Platform/MemoryManager.h"

namespace {

struct FlagTable {
    uint8_t* bytes = nullptr;
    int32_t length = 0;
};
FlagTable g_flags;

}  // namespace

void Variable_ResizeGlobalFlags(int32_t length) {
    MemoryManager_Free(g_flags.bytes);
    // Emptied before the length test, so a length of 0 or less leaves no pointer to the freed
    // bytes.
    g_flags = FlagTable{};
    if (length <= 0) return;
    g_flags.bytes = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(length), __FILE__, __LINE__, true));
    g_flags.length = length;
}

bool Variable_GlobalFlag(int32_t id) {
    const int32_t i = id - kVariableIdGameBase;
    if (i < 0 || i >= kGlobalFlagCount || i >= g_flags.length) return false;
    return g_flags.bytes[i] != 0;
}

void Variable_SetGlobalFlag(int32_t id, bool global) {
    const int32_t i = id - kVariableIdGameBase;
    if (i < 0 || i >= g_flags.length) return;
    g_flags.bytes[i] = global ? 1 : 0;
}

void Variable_ResetGlobalFlags() { Variable_ResizeGlobalFlags(kGlobalFlagCount); }
void Variable_FreeGlobalFlags() { Variable_ResizeGlobalFlags(0); }
int32_t Variable_GlobalFlagCount() { return g_flags.length; }
