// libFuzzer target: saved games, as game_load and game_load_buffer hand them over, restored into
// a small running game of the layer form. A damaged saved game must be refused whole; one that
// is taken replaces the game's rooms, which the next input then loads over.
#include <cstddef>
#include <cstdint>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Run/Run_SavedGame.h"
#include "fuzz/SavedGameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = [] {
        Console_SetHeadless(true);
        // As a game started by another one: a fatal report ends the game, not the process.
        Script_SetChildGame(true);
        fuzz::MakeSavedGameWorld();
        fuzz::FillSavedGameWorld();
        return true;
    }();
    (void)made;
    if (size == 0 || size > 1 << 20) return 0;
    Error_ClearFatalShown();
    const int32_t id = Buffer_Create(int32_t(size), eBuffer_Grow, 1);
    Buffer_Get(id)->Write(data, 1, int32_t(size));
    Game_LoadFromBuffer(id);
    Game_ProcessQueuedLoad();
    Buffer_Delete(id);
    return 0;
}
