#include "Files/Run/Run_Room.h"

#include "Files/Base/Console.h"
#include "Files/Code/Code_GC.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/IO/IO_Main.h"
#include "Files/Object/Object_Main.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Pending.h"
#include "Files/Run/Run_Step.h"
#include "Files/Runner/Runner_Graphics.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Sound/Sound_Main.h"
#include "Platform/MemoryManager.h"

namespace {
int32_t g_currentRoom = -1;
}

void Run_GameStart() {
    ObjectLists_Build();
    Run_SetScore(0);
    Run_SetLives(-1);
    Run_SetCursorSprite(-1);
    Run_SetTransitionKind(0);
    Run_SetStepCounter(0);
    if (!Extension_Initialise()) return;
    RunnerGraphics_SetCursor(Option_Is(kOptionShowCursor));
    RunnerGraphics_ApplyInterpolationOption();
    Run_FreeCarried();

    const int32_t first = Room_First();
    if (!Room_Exists(first)) {
        // Nothing to run: the game ends at the end of its first tick.
        Console_Main().Output("No room to start\n");
        Run_SetPendingRoom(kPendingRoomEnd);
    } else {
        Run_SetPendingRoom(first);
        Run_RoomStart(first, true);
        if (Run_GetPendingRoom() >= 0) SwitchRoom(Run_GetPendingRoom());
    }
    MemoryManager_PrintTotal();
}

void Run_RoomStart(int32_t room, bool gameStart) {
    Run_SetPendingRoom(kPendingRoomNone);
    if (gameStart) IO_Clear();
    if (!Room_Exists(room)) {
        // Room commands check their rooms; a room that cannot be entered ends the game.
        Run_SetPendingRoom(kPendingRoomQuit);
        return;
    }
    g_currentRoom = room;
}

void Run_RoomEnd(bool) {
    if (g_currentRoom < 0) return;
    Run_ClearDeferredLists();
    g_currentRoom = -1;
}

void SwitchRoom(int32_t room) {
    MemoryManager_LogEvent("SwitchRoom to %s", Room_GetName(room));
    Run_RoomEnd(false);
    Run_RoomStart(room, false);
}

void Run_GameEnd() {
    Run_RoomEnd(true);
    g_currentRoom = -1;
    if (!Extension_Finalise()) return;
    RunnerGraphics_SetCursor(true);
    Audio_StopAll();
    RunnerGraphics_ResetDrawingState();
    GC_Collect(nullptr);
}

void Run_FreeCarried() {}

int32_t Run_CurrentRoom() { return g_currentRoom; }
