// The compiled module the fuzzers run game files with: a few game variables (bound by name),
// a built-in function slot, and a code table of entries that do nothing, so that scripts,
// events and global code of the seed games name valid code.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Main.h"

namespace fuzz {

inline ScriptValue* DoNothing(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) { return result; }

inline const CodeEntry kCodeTable[] = {
    {"qvl_Fuzz_code0", DoNothing}, {"qvl_Fuzz_code1", DoNothing}, {"qvl_Fuzz_code2", DoNothing},
    {"qvl_Fuzz_code3", DoNothing}, {"qvl_Fuzz_code4", DoNothing}, {"qvl_Fuzz_code5", DoNothing},
    {"qvl_Fuzz_code6", DoNothing}, {"qvl_Fuzz_code7", DoNothing},
};

inline VariableSlot g_score{"score_total", 0};
inline VariableSlot g_level{"level", 1};
inline VariableSlot g_x{"x", -1};
inline VariableSlot* g_variables[] = {&g_score, &g_level, &g_x, nullptr};
inline FunctionSlot g_abs{"abs", 0};
inline FunctionSlot* g_functions[] = {&g_abs, nullptr};

// The record with the given embedded data (null and 0: none).
inline void FillModule(CodeLinkRecord* record, const uint8_t* data, uint32_t size) {
    record->data = data;
    record->dataSize = size;
    record->globalSlots = 2;
    record->instanceSlots = 2;
    record->codeCount = int32_t(sizeof kCodeTable / sizeof kCodeTable[0]);
    record->variables = g_variables;
    record->functions = g_functions;
    record->codeTable = kCodeTable;
    record->traceHead = TraceFrame_HeadSlot();
}

}  // namespace fuzz
