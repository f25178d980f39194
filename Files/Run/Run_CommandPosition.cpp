// The instance commands at a point: the instances there destroyed or changed into another object.
#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Run/Run_Command.h"
#include "Files/Support/Support_Various.h"

// Without a current room the walk starts at null and nothing happens.
void Command_PositionDestroy(float x, float y) {
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i;) {
        // The successor is read before the call, so the walk never needs the links of an instance
        // that has just been destroyed.
        CInstance* next = i->next;
        // An instance whose destruction has begun is passed over, so a nested call at the same
        // point cannot start it twice.
        if (i->IsActive() && !i->destroy_started && i->CollisionPoint(x, y, true)) Command_DestroyInstance(i);
        i = next;
    }
}

void Command_PositionChange(float x, float y, int32_t objectIndex, bool perform) {
    // The index is checked before the walk, so a bad one gives a single error and leaves all
    // instances unchanged.
    if (!Object_Exists(objectIndex)) {
        Error_ShowAction(String_MessageWithNumber("Asking to change into non-existing object: ", objectIndex), false);
        return;
    }
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i;) {
        CInstance* next = i->next;
        if (i->IsActive() && i->CollisionPoint(x, y, true)) Command_ChangeInstance(i, objectIndex, perform);
        i = next;
    }
}
