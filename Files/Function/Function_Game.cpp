// The instance, room and game built-ins of the motion, instance and room group.
#include "Files/Function/Function_Game.h"

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Game_Builtins.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Command.h"

namespace {

// Script built-ins that find, count, create, copy, change and destroy instances, switch rooms and
// end or restart the game. Most unpack their arguments and pass them to a Command_ function, then
// answer with an instance id, a room or a negative number for none. Finding, testing and
// destroying walk a CInstanceIterator themselves and share one liveness test, so marked and
// deactivated instances are passed over in all three.
constexpr int32_t kNoone = -4;

// Destroying only marks an instance, so the iterator can still meet it afterwards and each walk
// has to ask here. Null counts as not live, which lets F_InstanceNumber pass self or other
// unchecked.
bool IsLive(const CInstance* i) { return i && !i->marked && !i->deactivated; }

// Positions are narrowed to float, which holds every whole number exactly only up to 16777216.
float ArgFloat(ScriptValue* args, int n) { return float(Arg_Real(args, n)); }

}  // namespace

void F_InstanceFind(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_Int32(args, 0);
    const int32_t n = Arg_Int32(args, 1);
    CInstanceIterator it;
    it.Init(target, self, other, false);
    // Starting at -1 makes the first live instance number 0. With A live, B marked and C live, n =
    // 1 gives C. A negative n never matches and falls through to -4.
    int32_t counter = -1;
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        if (!IsLive(i)) continue;
        if (++counter == n) {
            Value_SetReal(result, i->id);
            return;
        }
    }
    Value_SetReal(result, kNoone);
}

void F_InstanceExists(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    CInstanceIterator it;
    it.Init(Arg_Int32(args, 0), self, other, false);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        if (IsLive(i)) {
            Value_SetReal(result, 1);
            return;
        }
    }
    Value_SetReal(result, 0);
}

void F_InstanceNumber(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_Int32(args, 0);
    // -1 means the calling instance and -2 the other one. Each is a single instance, so the count
    // is 1 or 0 and the command is not asked.
    if (target == -1 || target == -2) {
        Value_SetReal(result, IsLive(target == -1 ? self : other) ? 1 : 0);
        return;
    }
    Value_SetReal(result, Command_InstanceNumber(target));
}

void F_InstanceCreate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* made = Command_CreateInstance(Arg_Int32(args, 2), ArgFloat(args, 0), ArgFloat(args, 1));
    Value_SetReal(result, made ? made->id : -1);
}

void F_InstanceCreateDepth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The depth sits before the object in the arguments: x, y, depth, object.
    CInstance* made =
        Command_CreateInstanceDepth(Arg_Int32(args, 3), ArgFloat(args, 0), ArgFloat(args, 1), Arg_Int32(args, 2));
    Value_SetReal(result, made ? made->id : -1);
}

void F_InstanceCreateLayer(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t object = Arg_Int32(args, 3);
    // The layer may be given by name or by number, so the value's kind is tested before it is read
    // as either.
    CInstance* made = Value_Kind(&args[2]) == VALUE_STRING
                          ? Command_CreateInstanceLayerName(object, ArgFloat(args, 0), ArgFloat(args, 1),
                                                            Arg_String(args, 2))
                          : Command_CreateInstanceLayer(object, ArgFloat(args, 0), ArgFloat(args, 1),
                                                        Arg_Int32(args, 2));
    // Failure answers -4 here, while the two creators above answer -1.
    Value_SetReal(result, made ? made->id : kNoone);
}

void F_InstanceCopy(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const bool perform = Arg_Bool(args, 0);
    CRoom* room = Room_GetCurrent();
    if (!self || !room) return;
    CInstance* copy = room->CreateInstance(self->x, self->y, self->object_index);
    // The new id is kept aside and put back after CopyFrom, so the copy cannot end up sharing the
    // source's id.
    const int32_t id = copy->id;
    copy->CopyFrom(self, true);
    copy->id = id;
    Instance_PendingDepthChanges().AppendUnique(copy);
    if (perform) {
        // Pre-create runs before create, and the copy is flagged as created only after both.
        // Without perform neither event runs and the flag is not set here.
        PerformEvent_ForInstance(copy, copy, kEventPreCreate, 0);
        PerformEvent_ForInstance(copy, copy, kEventCreate, 0);
        copy->created = 1;
    }
    Value_SetReal(result, id);
}

void F_InstanceChange(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_ChangeInstance(self, Arg_Int32(args, 0), Arg_Bool(args, 1));
}

void F_InstanceDestroy(ScriptValue*, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    // Called with no arguments it destroys the calling instance with its events. Reading args is
    // allowed only after argc shows the value is there.
    const int32_t target = argc >= 1 ? Arg_Int32(args, 0) : -1;
    const bool perform = argc >= 2 ? Arg_Bool(args, 1) : true;
    CInstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        // An event run earlier in this loop may already have destroyed an instance further on, and
        // this check keeps it from being handled twice.
        if (!IsLive(i)) continue;
        if (perform) {
            Command_DestroyInstance(i);
        } else {
            // Even without the destroy event the clean-up event still runs, and it does so before
            // the instance is marked.
            PerformEvent_ForInstance(i, i, kEventCleanUp, 0);
            i->marked = 1;
            Instance_AddDestroyed();
        }
    }
}

void F_InstanceSprite(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_SetInstanceSprite(self, Arg_Int32(args, 0));
}

void F_RoomGoto(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) { Command_RoomGoto(Arg_Int32(args, 0)); }
void F_RoomGotoPrevious(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { Command_RoomGotoPrevious(); }
void F_RoomGotoNext(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { Command_RoomGotoNext(); }
void F_RoomRestart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { Command_RoomRestart(); }

void F_RoomPrevious(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t room = Arg_Int32(args, 0);
    // The first room has nothing before it, so it answers -1 like a room that does not exist, and
    // Room_Previous is not called for either.
    Value_SetReal(result, (Room_Exists(room) && room != Room_First()) ? Room_Previous(room) : -1);
}

void F_RoomNext(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t room = Arg_Int32(args, 0);
    // The mirror case: the last room and an unknown room both answer -1.
    Value_SetReal(result, (Room_Exists(room) && room != Room_Last()) ? Room_Next(room) : -1);
}

void F_GameEnd(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { Command_GameEnd(); }
void F_GameRestart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { Command_GameRestart(); }

void F_TransitionUnsupported(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, -1); }

void F_Sleep(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t ms = Arg_Int32(args, 0);
    // The widening comes before the multiplication, since 2147484 ms times 1000 already exceeds a
    // 32-bit integer. Zero or a negative time returns at once.
    if (ms > 0) Timer_SleepMicroseconds(int64_t(ms) * 1000);
}
