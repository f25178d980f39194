// The built-ins that run events from script code: the inherited event, an event of the caller's
// object, a user event and an event of another object.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Function/Function_Misc_Builtins.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"

void F_EventInherited(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue*) {
    const EventContext current = Event_GetCurrent();
    const CObject* object = Object_Find(current.object);
    if (!object || !Object_Exists(object->parentIndex)) return;
    // The search goes on from the parent of the object whose handler runs now.
    PerformEvent_IfAllowed(self, other, object->parentIndex, current.type, current.number);
}

void F_EventPerform(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue* args) {
    PerformEvent_ForInstance(self, other, Arg_Int32(args, 0), Arg_Int32(args, 1));
}

void F_EventUser(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int64_t subtype = int64_t(kOtherUser0) + Arg_Int32(args, 0);
    PerformEvent_ForInstance(self, other, kEventOther, subtype > INT32_MAX ? INT32_MAX : int32_t(subtype));
}

void F_EventPerformObject(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue* args) {
    PerformEvent_IfAllowed(self, other, Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2));
}
