// The object built-ins of the resource group that add and delete objects and switch their
// collisions.
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Object_Class.h"

namespace {

void SetReal(ScriptValue* result, double d) {
    Value_Free(result);
    Value_MakeReal(result, d);
}

void F_ObjectAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { SetReal(result, Object_Add()); }

void F_ObjectDelete(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    if (!Object_Exists(index)) {
        Error_ShowAction("Trying to delete non-existing object.", false);
        SetReal(result, 0);
        return;
    }
    SetReal(result, Object_Delete(index) ? 1 : 0);
}

void F_ObjectSetCollisions(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CObject* object = Object_Find(Arg_Int32(args, 0));
    if (!object) return;
    if (Arg_Bool(args, 1))
        object->flags |= kObjectFlagCollisions;
    else
        object->flags &= ~kObjectFlagCollisions;
}

}  // namespace

void Object_RegisterFunctions() {
    Code_Function_Register("object_add", F_ObjectAdd, 0, 1);
    Code_Function_Register("object_delete", F_ObjectDelete, 1, 1);
    Code_Function_Register("object_set_collisions", F_ObjectSetCollisions, 2, 1);
}
