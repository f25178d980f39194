// libFuzzer target: one game data file from memory through a whole launch cycle short of the
// window and the frame loop: the first pass, the chunk walk and every preparation step, then
// the freeing that closes a cycle before a relaunch. The file reaches the runner as a
// compiled module's embedded data, as it does in a shipped game.
//
// An input may hold a relaunch sequence instead: two data files back to back (see
// GameData_FirstFileLength), run one after the other in the same process, so that whatever the
// first game leaves behind meets the second. The second alone runs with audio (OpenAL's silent
// device), as a relaunch from a game started with "-noaudio" does: its command line has none.
// Opening the device costs a quarter of a second a cycle, which the other cycles save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

namespace {

void RunCycle(const uint8_t* data, size_t size, bool audio) {
    // An empty module means "no embedded game": the runner would look for a file instead.
    if (size == 0 || size > UINT32_MAX) return;
    g_input = data;
    g_inputSize = size;
    CodeLink_SetModule(FillModule);
    if (audio) {
        Runner_ParseCommandLine({"skarrow", "-headless"});
    } else {
        Runner_ParseCommandLine({"skarrow", "-headless", "-noaudio"});
    }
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
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // OpenAL's silent device, so that a cycle with audio runs the sound start-up wherever the
    // fuzzer runs (unless the caller chose a device).
    setenv("ALSOFT_DRIVERS", "null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t first = GameData_FirstFileLength(data, size);
    const bool sequence = first < size;
    RunCycle(data, first, false);
    if (sequence) RunCycle(data + first, size - first, true);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return GameData_MutateSequence(data, size, maxSize, seed, LLVMFuzzerMutate);
}

// Two inputs make a relaunch sequence of their first files.
extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2,
                                            uint8_t* out, size_t maxOutSize, unsigned) {
    return GameData_JoinSequence(data1, size1, data2, size2, out, maxOutSize);
}
