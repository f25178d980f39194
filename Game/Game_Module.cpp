// The compiled game module: its code table, variable and function slots and descriptor.
#include "Game/Game_Module.h"

#include "Files/Code/Code_Main.h"

// The game data file, made by tools/default_game at build time.
extern const uint8_t kGameData[];
extern const uint32_t kGameDataSize;

namespace {

// Game variables first (globals, then instance variables), then the built-in variables the code
// uses; the game's compiled code does not use any yet.
constexpr int32_t kGlobalVariables = 0;
constexpr int32_t kInstanceVariables = 0;
VariableSlot* g_variableSlots[] = {nullptr};
FunctionSlot* g_functionSlots[] = {nullptr};

}  // namespace

void Game_FillCodeLinkRecord(CodeLinkRecord* record) {
    record->data = kGameData;
    record->dataSize = kGameDataSize;
    record->globalSlots = kGlobalVariables + kInstanceVariables;
    record->instanceSlots = kGlobalVariables + kInstanceVariables;
    record->codeCount = 0;
    record->variables = g_variableSlots;
    record->functions = g_functionSlots;
    record->codeTable = nullptr;
    record->traceHead = TraceFrame_HeadSlot();
}
