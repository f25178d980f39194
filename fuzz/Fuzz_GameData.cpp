// libFuzzer target: one game data file from memory through a whole launch cycle short of the
// window and the frame loop: the first pass, the chunk walk and every preparation step, then
// the freeing that closes a cycle before a relaunch. The file reaches the runner as a
// compiled module's embedded data, as it does in a shipped game.
#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Load.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_StartUp.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/GameDataMutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const uint8_t* g_input = nullptr;
size_t g_inputSize = 0;

void FillModule(CodeLinkRecord* record) { fuzz::FillModule(record, g_input, uint32_t(g_inputSize)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty module means "no embedded game": the runner would look for a file instead.
    if (size == 0 || size > UINT32_MAX) return 0;
    g_input = data;
    g_inputSize = size;
    CodeLink_SetModule(FillModule);
    Runner_ParseCommandLine({"skarrow", "-headless"});
    // Run as a game started by another one: a name the module cannot bind then ends the game
    // instead of the process, and the cycle goes on to its freeing.
    Script_SetChildGame(true);
    Error_ClearFatalShown();
    Run_ClearQuitRequest();
    Run_SetPendingRoom(kPendingRoomNone);
    Runner_InitSubsystems();
    RunnerLoadGame();
    Code_Load(GameData_LoadedData(), GameData_LoadedLength(), InitQVLFunctions);
    Runner_LoadAndPrepare();
    Runner_ShutDown();
    Runner_FreeAll();
    Runner_FreeGlobals();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return GameData_Mutate(data, size, maxSize, seed, LLVMFuzzerMutate);
}
