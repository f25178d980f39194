/*
 * Moves the game through its rooms. Run_RoomStart takes the copy kept in a room's slot or builds a
 * new one, hands it the carried instances and runs the start events; Run_RoomEnd runs the end
 * events, copies the persistent instances into the carried list and then parks or deletes the
 * room. Both work on g_run, which holds the slots, the carried copies and the current index. In a
 * switch the end must come before the start, because the one fills the carried list and the other
 * empties it. Events ask for a room through the pending-room code, which the callers act on
 * afterwards.
 */
#include "Files/Run/Run_Room.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstdlib>

#include "Files/Base/Common.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_VirtualButtons.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collector.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sound/Sound_Main.h"
#include "Platform/MemoryManager.h"
#include "Platform/StartValues.h"
#include "Platform/cARRAY_CLASS.h"

namespace {
RunSoundHooks g_soundHooks;
RunRunnerHooks g_runnerHooks;
}  // namespace

void Run_SetSoundHooks(const RunSoundHooks& hooks) { g_soundHooks = hooks; }
void Run_SetRunnerHooks(const RunRunnerHooks& hooks) { g_runnerHooks = hooks; }

namespace {
// The hook counts as installed only when both of its functions are set, though the callers here
// test each pointer by itself.
const bool kRunSetSoundHooksListed = Module_RegisterHook("Run_SetSoundHooks",
    [] { return g_soundHooks.tick && g_soundHooks.stopAll; });
const bool kRunSetRunnerHooksListed = Module_RegisterHook("Run_SetRunnerHooks",
    [] { return g_runnerHooks.relaunchPending && g_runnerHooks.unitTestMode; });
}  // namespace
bool Run_RelaunchPending() { return g_runnerHooks.relaunchPending && g_runnerHooks.relaunchPending(); }

void Run_SoundTick() {
    if (g_soundHooks.tick) g_soundHooks.tick();
}

namespace {

constexpr int32_t kCarriedGrowth = 6;

// Copies of the persistent instances of the room being left, for the next room.
struct CarriedList {
    // The list owns the copies it points to until TakeOverCarried or Run_FreeCarried deletes them.
    CInstance** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    void Append(CInstance* copy) {
        if (count >= capacity) {
            // Growth starts from the count, so a full list of 6 gets room for 12.
            capacity = count + kCarriedGrowth;
            items = static_cast<CInstance**>(
                MemoryManager_Realloc(items, uint32_t(capacity) * sizeof(CInstance*), __FILE__, __LINE__));
        }
        items[count++] = copy;
    }
    // Empty, with room for the next room end's copies.
    void Reset(int32_t withCapacity) {
        Free();
        if (withCapacity > 0) {
            items = static_cast<CInstance**>(
                MemoryManager_Alloc(uint32_t(withCapacity) * sizeof(CInstance*), __FILE__, __LINE__, true));
            capacity = withCapacity;
        }
    }
    // Releases only the pointer array. The copies must be deleted before this, or nothing refers
    // to them any more.
    void Free() {
        MemoryManager_Free(items);
        items = nullptr;
        capacity = count = 0;
    }
};

struct RoomRun {
    // Indexed by room number; a null slot means the room has no running copy and is built anew
    // when entered.
    cARRAY_CLASS<CRoom> stored;
    CarriedList carried;
    int32_t current = -1;
};
RoomRun g_run;

CInstance* FindActiveById(CRoom* room, int32_t id) {
    for (CInstance* i = room->active.first; i; i = i->next)
        if (i->id == id) return i;
    return nullptr;
}

void RunCode(CInstance* self, CCode* code) {
    ScriptValue result;
    // The code may leave a value in the result, so it starts out as a valid empty value and is
    // freed after the run.
    Value_MakeUndefined(&result);
    Code_Run(self, self, code, &result, nullptr);
    Value_Free(&result);
}

// The instances of a newly built room get their creation events, in the room's creation order.
void RunCreationEvents(CRoom* room) {
    for (int32_t k = 0; k < room->createdCount; ++k) {
        // Looked up by id and not kept as a pointer, since the creation event of an earlier
        // instance may have removed this one.
        CInstance* instance = Instance_FindById(room->createdIds[k]);
        if (!instance) continue;
        // A carried instance had its creation events in an earlier room. The flag is cleared here
        // so that it causes just this one skip.
        if (instance->carried_over) {
            instance->carried_over = 0;
            continue;
        }
        if (instance->marked) continue;
        PerformEvent_IfAllowed(instance, instance, instance->object_index, kEventPreCreate, 0);
        if (instance->precreation_code) RunCode(instance, instance->precreation_code);
        PerformEvent_IfAllowed(instance, instance, instance->object_index, kEventCreate, 0);
        if (instance->creation_code) RunCode(instance, instance->creation_code);
        // Set only after both events and both pieces of code have run.
        instance->created = 1;
    }
    // The list serves one pass. Emptying it keeps the creation events from running twice for the
    // same build.
    MemoryManager_Free(room->createdIds);
    room->createdIds = nullptr;
    room->createdCount = 0;
}

void TakeOverCarried(CRoom* room) {
    for (int32_t k = 0; k < g_run.carried.count; ++k) {
        CInstance* copy = g_run.carried.items[k];
        if (!copy) continue;
        // The room may have been built with an instance of the same id, for example when a
        // persistent instance returns to the room it was placed in. That instance takes over the
        // carried state, so there are not two with one id.
        CInstance* instance = FindActiveById(room, copy->id);
        if (instance) {
            instance->CopyFrom(copy, true);
        } else {
            instance = new CInstance(copy->x, copy->y, copy->id, copy->object_index, false);
            instance->CopyFrom(copy, true);
            room->active.InsertByDepth(instance);
            Instance_AddToIdMap(instance);
            // Whatever layer it stood on before, it lands on the layer for its depth here.
            instance->layer = -1;
            instance->on_layer = 0;
            Layer_PlaceInstance(room, instance);
        }
        // Must be set before RunCreationEvents, which Run_RoomStart calls right after this.
        instance->carried_over = 1;
        delete copy;
        g_run.carried.items[k] = nullptr;
    }
    g_run.carried.Free();
}

void RunRoomCreationCode(CRoom* room) {
    if (Code_UsesScriptObjects()) {
        RunCode(Code_GlobalSelf(), room->creationCode);
    } else {
        // Room code runs on an instance of its own that belongs to no list.
        auto* scratch = new CInstance(0.0f, 0.0f, 0, 0, false);
        RunCode(scratch, room->creationCode);
        delete scratch;
    }
    // Reached only for a room that has creation code, so a room without any does not end the
    // process.
    if (g_runnerHooks.unitTestMode && g_runnerHooks.unitTestMode()) {
        fflush(stdout);
        exit(0);
    }
}

}  // namespace

int32_t Run_CurrentRoom() { return g_run.current; }
CRoom* Run_StoredRoom(int32_t room) { return g_run.stored.Get(room); }
int32_t Run_CarriedCount() { return g_run.carried.count; }
int32_t Run_StoredRoomCount() { return g_run.stored.length; }

// Added slots are set to null, because null is what marks a slot as empty. Rooms in slots that are
// cut off must be destroyed by the caller beforehand.
void Run_ResizeStoredRooms(int32_t count) {
    const int32_t old = g_run.stored.length;
    g_run.stored.SetLength(count < 0 ? 0 : count);
    for (int32_t i = old; i < g_run.stored.length; ++i) g_run.stored[i] = nullptr;
}

void Run_DestroyStoredRoom(int32_t index) {
    CRoom* room = g_run.stored.Get(index);
    if (!room) return;
    // The cameras were restored on their own: the room must not take them along.
    if (Game_IsNewFormat())
        for (RoomView* v : room->views) v->cameraId = -1;
    g_run.stored[index] = nullptr;
    delete room;
}

// An index outside the slots is ignored and the room stays with the caller. A room already in the
// slot is overwritten, not deleted.
void Run_SetStoredRoom(int32_t index, CRoom* room) {
    if (index >= 0 && index < g_run.stored.length) g_run.stored[index] = room;
}

void Run_SetCurrentRoomIndex(int32_t index) { g_run.current = index; }

void Run_GameStart() {
    if (Game_IsNewFormat() && Header_GameSpeed() > 0) TimeSource_Game().SetFPS(Header_GameSpeed());
    ObjectLists_Build();
    Run_SetScore(0);
    Run_SetLives(-1);
    Run_SetCursorSprite(-1);
    Run_SetTransitionKind(0);
    Run_SetStepCounter(0);
    // Without its extensions the game gets no room slots and no first room.
    if (!Extension_Initialise()) return;
    RunnerGraphics_SetCursor(Option_Is(kOptionShowCursor));
    RunnerGraphics_ApplyInterpolationOption();
    g_run.stored.SetLength(0);
    g_run.stored.SetLength(Room_Count());
    for (int32_t i = 0; i < g_run.stored.length; ++i) g_run.stored[i] = nullptr;
    Run_FreeCarried();
    // A game that waits for its debugger starts the first room once the debugger resumes it.
    if (Debug_WaitingForDebugger()) {
        MemoryManager_PrintTotal();
        return;
    }
    const int32_t first = Room_First();
    if (!Room_Exists(first)) {
        // Nothing to run: the game ends at the end of its first tick.
        Console_Main().Output("No room to start\n");
        Run_SetPendingRoom(kPendingRoomEnd);
    } else {
        Run_SetPendingRoom(first);
        Run_RoomStart(first, true);
        // Run_RoomStart clears the pending code first, so a room number found here was asked for
        // by the first room's own events. The switch is made at once; a request from the second
        // room waits for the tick.
        if (Run_GetPendingRoom() >= 0) SwitchRoom(Run_GetPendingRoom());
    }
    MemoryManager_PrintTotal();
}

void Run_RoomStart(int32_t n, bool gameStart) {
    // Cleared before any event runs, so that a request made during the start is still there on
    // return.
    Run_SetPendingRoom(kPendingRoomNone);
    if (gameStart) IO_Clear();
    Effect_ClearParticles();
    if (n < 0) return;
    // A room number may lie past the slots made at game start: with 5 slots, room 7 extends them
    // to 8 and sets 5, 6 and 7 to null.
    if (n >= g_run.stored.length) {
        const int32_t old = g_run.stored.length;
        g_run.stored.SetLength(n + 1);
        for (int32_t i = old; i <= n; ++i) g_run.stored[i] = nullptr;
    }
    g_run.current = n;
    CRoom* room = g_run.stored[n];
    // Decides whether creation events and room creation code run; a kept room had them on its
    // first visit.
    const bool built = room == nullptr;
    if (!built) {
        // A persistent room entered again: its instances come back to their lists.
        Room_SetCurrent(room);
        // Undoes the parking done in Run_RoomEnd.
        for (CInstance* i = room->active.first; i; i = i->next) {
            if (i->object) i->object->AddInstance(i);
            Instance_AddToIdMap(i);
            Collision_AddInstance(i);
        }
    } else {
        room = new CRoom();
        g_run.stored[n] = room;
        room->CopyFrom(Room_Get(n), true);
        room->SetName(Room_GetName(n));
        Room_SetCurrent(room);
    }

    Layer_RoomStart(room);
    if (Layer_Mode()) Particle_RoomStart(room);
    Window_SizeToRoom();

    // Comes before the creation events, so that those events already find the carried instances in
    // the room. The events then follow in a fixed order: creation, game start, room creation code,
    // room start.
    TakeOverCarried(room);
    if (built) RunCreationEvents(room);
    room->DeleteMarkedInstances();
    if (gameStart) {
        PerformEvent_All(kEventOther, kOtherGameStart);
        room->DeleteMarkedInstances();
    }
    if (built && room->creationCode) RunRoomCreationCode(room);
    PerformEvent_All(kEventOther, kOtherRoomStart);
    room->DeleteMarkedInstances();
}

void SwitchRoom(int32_t n) {
    if (Debug_TagsWanted())
        Debug_AddEventTag(kDebugTagFlow, "Room switch from %s to %s", Room_GetName(g_run.current), Room_GetName(n));
    MemoryManager_LogEvent("SwitchRoom to %s", Room_GetName(n));
    Run_RoomEnd(false);
    Run_RoomStart(n, false);
}

void Run_RoomEnd(bool gameEnd) {
    CRoom* room = Room_GetCurrent();
    if (Layer_Mode()) Layer_RoomEnd(room);
    if (!room) return;
    room->DeleteMarkedInstances();
    // The code is set aside while the end events run and put back afterwards, so a room change
    // asked for by those events is dropped and the original request stands.
    const int32_t pending = Run_GetPendingRoom();
    Run_SetPendingRoom(kPendingRoomNone);
    PerformEvent_All(kEventOther, kOtherRoomEnd);
    room->DeleteMarkedInstances();
    if (gameEnd) {
        room->CleanUpPersistent();
        PerformEvent_All(kEventOther, kOtherGameEnd);
        room->DeleteMarkedInstances();
    }
    Run_SetPendingRoom(pending);
    Particle_RoomEnd(room);
    IO_DeleteAllVirtualButtons();

    g_run.carried.Reset(StartValues::kCarriedInstancesCapacity);
    for (CInstance* i = room->active.first; i;) {
        // Read before the instance is handled, so the walk does not depend on what happens to it.
        CInstance* next = i->next;
        if (i->persistent && !i->marked && !i->deactivated) {
            auto* copy = new CInstance(i->x, i->y, i->id, i->object_index, false);
            copy->CopyFrom(i, false);
            g_run.carried.Append(copy);
            // The original is marked and goes with the deletion below; the copy lives on under the
            // same id. Deactivated instances are not carried and stay with the room.
            i->marked = 1;
            Instance_NoteMarked();
        }
        i = next;
    }
    room->DeleteMarkedInstances();

    if (room->persistent) {
        // Parked until the room is entered again: out of every object list and the id map.
        for (CInstance* i = room->active.first; i; i = i->next) {
            if (i->marked || i->deactivated || i->persistent) continue;
            if (i->object) i->object->RemoveInstance(i);
            // The id may by now belong to another instance, whose entry must stay.
            if (Instance_FindById(i->id) == i) Instance_RemoveFromIdMap(i->id);
        }
    } else {
        const int32_t index = g_run.current;
        // The slot is emptied before the room is deleted, or the next visit would take the dead
        // pointer for a kept room.
        if (index >= 0 && index < g_run.stored.length && g_run.stored[index] == room) g_run.stored[index] = nullptr;
        delete room;
    }
    Room_SetCurrent(nullptr);
    Instance_PendingActivations().Clear();
}

void Run_GameEnd() {
    Run_RoomEnd(true);
    g_run.stored.SetLength(0);
    Room_SetCurrent(nullptr);
    g_run.current = -1;
    // If this fails, the cursor, the sounds and the drawing state stay as they are.
    if (!Extension_Finalise()) return;
    RunnerGraphics_SetCursor(true);
    if (g_soundHooks.stopAll) g_soundHooks.stopAll();
    RunnerGraphics_ResetDrawingState();
    GC_Collect(nullptr);
}

void Run_FreeCarried() {
    // Entries already taken over are null, and deleting null does nothing.
    for (int32_t k = 0; k < g_run.carried.count; ++k) delete g_run.carried.items[k];
    g_run.carried.Free();
}
