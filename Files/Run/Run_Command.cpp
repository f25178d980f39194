/*
 * Carries out the instance and room commands and the delayed part of an object change. Creating
 * commands check the object, let the current room make the instance, then run its creation events.
 * An object change takes effect on the instance's own fields at once through QueueObjectChange,
 * while its place in the object and room lists waits for Run_ApplyObjectChanges. Room commands
 * only record a pending room number, with special values for quit, end and restart; nothing here
 * switches rooms.
 */
#include "Files/Run/Run_Command.h"

#include <utility>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Support/Support_Various.h"
#include "Platform/MemoryManager.h"

namespace {

CLayer* FindLayerById(CRoom* room, int32_t id) { return Layer_FindById(room, id); }
CLayer* FindLayerByName(CRoom* room, const char* name) { return Layer_FindByName(room, name); }

// Reports the missing object as a side effect, so callers just return null.
bool ObjectMissing(int32_t objectIndex) {
    if (Object_Exists(objectIndex)) return false;
    Error_ShowAction(String_MessageWithNumber("Creating instance for non-existing object: ", objectIndex), false);
    return true;
}

// Passes null through, so a creation that failed in the room needs no check in the callers. The
// created flag is set last: code in either event still sees it unset.
CInstance* RunCreateEvents(CInstance* instance) {
    if (!instance) return nullptr;
    PerformEvent_ForInstance(instance, instance, kEventPreCreate, 0);
    PerformEvent_ForInstance(instance, instance, kEventCreate, 0);
    instance->created = 1;
    return instance;
}

// An instance being destroyed stays live while its destroy and clean-up events run, since marked
// is set after them.
bool IsLive(const CInstance* i) { return i && !i->marked && !i->deactivated; }


}  // namespace

CInstance* Command_CreateInstance(int32_t objectIndex, float x, float y) {
    if (ObjectMissing(objectIndex)) return nullptr;
    CRoom* room = Room_GetCurrent();
    // Having no current room gives null without a report, unlike a missing object.
    return room ? RunCreateEvents(room->CreateInstance(x, y, objectIndex)) : nullptr;
}

CInstance* Command_CreateInstanceDepth(int32_t objectIndex, float x, float y, int32_t depth) {
    if (ObjectMissing(objectIndex)) return nullptr;
    CRoom* room = Room_GetCurrent();
    return room ? RunCreateEvents(room->CreateInstanceAtDepth(x, y, depth, objectIndex)) : nullptr;
}

CInstance* Command_CreateInstanceLayer(int32_t objectIndex, float x, float y, int32_t layerId) {
    if (ObjectMissing(objectIndex)) return nullptr;
    CRoom* room = Room_GetCurrent();
    CLayer* layer = FindLayerById(room, layerId);
    if (!layer) {
        // An unknown layer id is only noted on the console; the variant that takes a name raises a
        // script error instead.
        Console_Main().Output("Specified layer does not exist\n");
        return nullptr;
    }
    return RunCreateEvents(room->CreateInstanceOnLayer(x, y, layer, objectIndex));
}

CInstance* Command_CreateInstanceLayerName(int32_t objectIndex, float x, float y, const char* layerName) {
    if (ObjectMissing(objectIndex)) return nullptr;
    CRoom* room = Room_GetCurrent();
    CLayer* layer = FindLayerByName(room, layerName);
    if (!layer) {
        // A null name is shown as an empty one, since it can't be passed to %s.
        Script_Error("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
        return nullptr;
    }
    return RunCreateEvents(room->CreateInstanceOnLayer(x, y, layer, objectIndex));
}

void Command_DestroyInstance(CInstance* instance) {
    if (!instance || instance->destroy_started) return;
    // Set before the events, so that destroying the instance again from its own destroy event
    // returns at once instead of recursing.
    instance->destroy_started = 1;
    PerformEvent_ForInstance(instance, instance, kEventDestroy, 0);
    PerformEvent_ForInstance(instance, instance, kEventCleanUp, 0);
    // Marking comes after both events, so their code still works on a live instance; only then is
    // it counted as destroyed.
    instance->marked = 1;
    Instance_AddDestroyed();
}

// With perform false the object changes without any events. Changing to the object the instance
// already has does nothing, not even the events.
void Command_ChangeInstance(CInstance* instance, int32_t objectIndex, bool perform) {
    if (!Object_Exists(objectIndex)) {
        Error_ShowAction(String_MessageWithNumber("Asking to change into non-existing object: ", objectIndex), false);
        return;
    }
    if (!instance || instance->object_index == objectIndex) return;
    // An instance whose destruction has begun does not get its destroy and clean-up events a
    // second time.
    if (perform && !instance->destroy_started) {
        PerformEvent_ForInstance(instance, instance, kEventDestroy, 0);
        PerformEvent_ForInstance(instance, instance, kEventCleanUp, 0);
    }
    // Must stand between the two pairs of events: the first pair runs while the instance still has
    // its old object, the second once it has the new one.
    instance->QueueObjectChange(objectIndex);
    Physics_RenewInstanceBody(instance);
    if (perform) {
        PerformEvent_ForInstance(instance, instance, kEventPreCreate, 0);
        PerformEvent_ForInstance(instance, instance, kEventCreate, 0);
    }
}

void Command_SetInstanceSprite(CInstance* instance, int32_t spriteIndex) {
    // The sprite is checked before the instance, so a bad index is reported even when the instance
    // is null.
    if (!Sprite_Exists(spriteIndex)) {
        Error_ShowAction(String_MessageWithNumber("Setting instance to non-existing sprite: ", spriteIndex), false);
        return;
    }
    if (instance) instance->SetSpriteIndex(spriteIndex);
}

int32_t Command_InstanceNumber(int32_t target) {
    int32_t count = 0;
    if (target == -3) {
        CRoom* room = Room_GetCurrent();
        for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next)
            if (IsLive(i)) ++count;
        return count;
    }
    // Ids start at kObjectIndexLimit, and one id counts as 1 or 0. Negative targets other than -3
    // find no object below and count as 0.
    if (target >= kObjectIndexLimit) return IsLive(Instance_FindById(target)) ? 1 : 0;
    CObject* object = target >= 0 ? Object_Find(target) : nullptr;
    if (!object) return 0;
    for (ObjectInstanceNode* n = object->descendants.head; n; n = n->next)
        if (IsLive(n->instance)) ++count;
    // Instances waiting for the flush are not yet in the new object's list. They are matched by
    // exact object index, so one waiting to become a descendant is not counted here.
    const InstanceArray& waiting = Instance_PendingObjectChanges();
    for (int32_t k = 0; k < waiting.count; ++k)
        if (IsLive(waiting.items[k]) && waiting.items[k]->object_index == target) ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------

void CInstance::QueueObjectChange(int32_t objectIndex) {
    // Listed once however often it changes before the flush: the flush moves it once.
    Instance_PendingObjectChanges().AppendUnique(this);
    object_index = objectIndex;
    // Keeps the object whose list still holds the instance. Changing A to B and then to C before
    // the flush leaves A here, so the flush removes the instance from A and adds it to C; B never
    // listed it.
    if (!pending_old_object) pending_old_object = object;
    object = Object_Find(objectIndex);
    // With no such object, the index and the null object stay set, but the properties below keep
    // their old values.
    if (!object) return;
    mask_index = object->maskIndex;
    solid = (object->flags & kObjectFlagSolid) ? 1 : 0;
    visible = (object->flags & kObjectFlagVisible) ? 1 : 0;
    persistent = (object->flags & kObjectFlagPersistent) ? 1 : 0;
    SetSpriteIndex(object->spriteIndex);
    // Only games of major version 1 or lower take their depth from the object; in later ones the
    // instance keeps the depth it has.
    if (Header_MajorVersion() <= 1) {
        depth = float(object->depth);
        Instance_PendingDepthChanges().AppendUnique(this);
    }
    // The physics subsystem gives the instance the new object's body when it has one.
    MarkBoxDirty();
    Collision_MarkDirty(this);
}

void CInstance::ApplyObjectChange() {
    if (pending_old_object) pending_old_object->RemoveInstance(this);
    // Cleared so that the next change records its own old object.
    pending_old_object = nullptr;
    if (object) object->AddInstance(this);
    CRoom* room = Room_GetCurrent();
    // Relinking puts the instance at its place for its current depth. Deactivated instances are
    // left out of this.
    if (!deactivated && room) {
        room->active.Unlink(this);
        room->active.InsertByDepth(this);
    }
}

void Run_ApplyObjectChanges() {
    InstanceArray& list = Instance_PendingObjectChanges();
    for (int32_t k = 0; k < list.count; ++k) list.items[k]->ApplyObjectChange();
    // Emptied only after every entry has been applied; until then the list still names instances
    // already moved.
    list.Clear();
}

void CInstance::SetDeactivated(bool flag) {
    deactivated = flag ? 1 : 0;
    // Deactivated instances stay at the end of their layer's list.
    Layer_ReorderInstance(Room_GetCurrent(), this);
}

// ---------------------------------------------------------------------------------------------

bool Command_RoomGoto(int32_t room) {
    // The request is stored before the check; for a room that does not exist it is replaced by the
    // quit value below, so the bad number does not stay pending.
    Run_SetPendingRoom(room);
    Run_SetTransitionKind(0);
    if (Room_Exists(room)) return true;
    Error_ShowAction(String_MessageWithNumber("Unexisting room number: ", room), true);
    Run_SetPendingRoom(kPendingRoomQuit);
    return false;
}

void Command_RoomGotoPrevious() {
    const int32_t current = Run_CurrentRoom();
    // There is no wrapping round: stepping back from the first room is a fatal error and asks for
    // the game to quit.
    if (current == Room_First()) {
        Error_ShowAction("Moving to previous room before the first room.", true);
        Run_SetPendingRoom(kPendingRoomQuit);
        return;
    }
    Command_RoomGoto(Room_Previous(current));
}

void Command_RoomGotoNext() {
    const int32_t current = Run_CurrentRoom();
    if (current == Room_Last()) {
        Error_ShowAction("Moving to next room after the last room.", true);
        Run_SetPendingRoom(kPendingRoomQuit);
        return;
    }
    Command_RoomGoto(Room_Next(current));
}

// Requests the current room as its own successor, with the same existence check and quit fallback
// as Command_RoomGoto.
void Command_RoomRestart() {
    const int32_t current = Run_CurrentRoom();
    Run_SetPendingRoom(current);
    Run_SetTransitionKind(0);
    if (!Room_Exists(current)) {
        Error_ShowAction(String_MessageWithNumber("Unexisting room number: ", current), true);
        Run_SetPendingRoom(kPendingRoomQuit);
    }
}

// Only leaves a request, so the code that called it carries on after this returns.
void Command_GameEnd() { Run_SetPendingRoom(kPendingRoomEnd); }

void Command_GameRestart() {
    Run_SetPendingRoom(kPendingRoomRestart);
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagFlow, "Game restarted");
}

void Command_ScreenSave(const char* fileName) {
    if (!fileName || !*fileName) {
        Error_ShowAction("Trying to save screen to empty image file name.", false);
        return;
    }
    const int32_t screenWidth = Window_GetClientWidth(), screenHeight = Window_GetClientHeight();
    int32_t width = screenWidth, height = screenHeight;
    // The read may change width and height from the window's size, so the loop and the file use
    // the returned values.
    uint8_t* block = Screen_ReadPixels(screenWidth, screenHeight, 0, 0, &width, &height);
    if (!block) return;
    // The screen holds blue first; the file wants red first.
    const size_t pixels = size_t(width) * size_t(height);
    // Each pixel takes four bytes and only the first and third trade places: 10, 20, 30, 255
    // becomes 30, 20, 10, 255.
    for (size_t i = 0; i < pixels; ++i) std::swap(block[i * 4], block[i * 4 + 2]);
    write_png_file(fileName, block, width, height);
    // The pixel block belongs to this function once it has been read.
    MemoryManager_Free(block);
}
