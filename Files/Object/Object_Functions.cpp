// The object built-ins of the resource group: reading and changing object records by index,
// adding and deleting objects. A missing object leaves the setters without effect; the getters
// then answer -1 for indices and 0 for flags.
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lists.h"

namespace {

// Gives each handler the signature that registration expects. Self, other and the argument count
// stay unnamed, so a body can use only result and args.
#define OBJECT_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

// The field of the object of argument 0, or the answer for a missing object.
template <typename Field>
void Get(ScriptValue* result, ScriptValue* args, double missing, Field&& field) {
    // field is called only for an object that was found, so the lambdas need no null test. A
    // stored -1, such as a depth of -1, reads the same as a missing object.
    const CObject* object = Object_Find(Arg_Int32(args, 0));
    Value_SetReal(result, object ? double(field(*object)) : missing);
}

// Changes the one given bit in the object record and keeps the others. It writes no result and
// rebuilds no lists.
void SetFlag(ScriptValue* args, uint32_t flag) {
    CObject* object = Object_Find(Arg_Int32(args, 0));
    if (!object) return;
    if (Arg_Bool(args, 1))
        object->flags |= flag;
    else
        object->flags &= ~flag;
}

OBJECT_BUILTIN(F_ObjectGetName) {
    const char* name = Object_GetName(Arg_Int32(args, 0));
    // Whatever result held is released before the new string overwrites it.
    Value_Free(result);
    Value_MakeString(result, name);
}
OBJECT_BUILTIN(F_ObjectExists) { Value_SetReal(result, Object_Exists(Arg_Int32(args, 0)) ? 1 : 0); }
OBJECT_BUILTIN(F_ObjectGetSprite) { Get(result, args, -1, [](const CObject& o) { return o.spriteIndex; }); }
OBJECT_BUILTIN(F_ObjectGetSolid) {
    // The test is turned into 1 or 0, so scripts never see the raw value of the bit.
    Get(result, args, 0, [](const CObject& o) { return (o.flags & kObjectFlagSolid) ? 1 : 0; });
}
OBJECT_BUILTIN(F_ObjectGetVisible) {
    Get(result, args, 0, [](const CObject& o) { return (o.flags & kObjectFlagVisible) ? 1 : 0; });
}
OBJECT_BUILTIN(F_ObjectGetDepth) { Get(result, args, -1, [](const CObject& o) { return o.depth; }); }
OBJECT_BUILTIN(F_ObjectGetPersistent) {
    Get(result, args, 0, [](const CObject& o) { return (o.flags & kObjectFlagPersistent) ? 1 : 0; });
}
OBJECT_BUILTIN(F_ObjectGetMask) { Get(result, args, -1, [](const CObject& o) { return o.maskIndex; }); }
// Answers from the stored index, not from the parent pointer, which F_ObjectSetParent can leave
// null for a valid parent.
OBJECT_BUILTIN(F_ObjectGetParent) { Get(result, args, -1, [](const CObject& o) { return o.parentIndex; }); }
OBJECT_BUILTIN(F_ObjectGetPhysics) {
    Get(result, args, 0, [](const CObject& o) { return o.physics.usesPhysics ? 1 : 0; });
}

// Follows the parent indices from the object's parent; an object is not its own ancestor.
OBJECT_BUILTIN(F_ObjectIsAncestor) {
    const int32_t ancestor = Arg_Int32(args, 1);
    const CObject* object = Object_Find(Arg_Int32(args, 0));
    // A chain longer than the table has a cycle in it: the walk stops there.
    for (int32_t steps = Object_Count(); object && steps >= 0; --steps) {
        // The index is compared before the parent is looked up. With 5 under 3 and 3 under 1,
        // asking whether 1 is an ancestor of 5 compares 3, moves to object 3, then compares 1 and
        // answers 1.
        if (object->parentIndex == ancestor) {
            Value_SetReal(result, 1);
            return;
        }
        // A parent index that names no object gives null and ends the loop, with 0 as the answer.
        object = Object_Find(object->parentIndex);
    }
    Value_SetReal(result, 0);
}

OBJECT_BUILTIN(F_ObjectSetDepth) {
    // Writes only the object record; no instance is touched here.
    if (CObject* object = Object_Find(Arg_Int32(args, 0))) object->depth = Arg_Int32(args, 1);
}
OBJECT_BUILTIN(F_ObjectSetSprite) {
    if (CObject* object = Object_Find(Arg_Int32(args, 0))) object->spriteIndex = Arg_Int32(args, 1);
}
OBJECT_BUILTIN(F_ObjectSetSolid) { SetFlag(args, kObjectFlagSolid); }
OBJECT_BUILTIN(F_ObjectSetVisible) { SetFlag(args, kObjectFlagVisible); }
OBJECT_BUILTIN(F_ObjectSetPersistent) { SetFlag(args, kObjectFlagPersistent); }
OBJECT_BUILTIN(F_ObjectSetMask) {
    if (CObject* object = Object_Find(Arg_Int32(args, 0))) object->maskIndex = Arg_Int32(args, 1);
}
OBJECT_BUILTIN(F_ObjectSetCollisions) { SetFlag(args, kObjectFlagCollisions); }

OBJECT_BUILTIN(F_ObjectSetParent) {
    const int32_t index = Arg_Int32(args, 0);
    const int32_t parentIndex = Arg_Int32(args, 1);
    CObject* object = Object_Find(index);
    // Naming an object as its own parent, or changing a missing object, is ignored without an
    // error message.
    if (index == parentIndex || !object) return;
    // Every negative parent means none: -4 is stored as -1, and the pointer is cleared with it so
    // that the two agree.
    if (parentIndex < 0) {
        object->parentIndex = -1;
        object->parent = nullptr;
        return;
    }
    CObject* parent = Object_Find(parentIndex);
    if (!parent) {
        Error_ShowAction("Setting a non-existing parent.", false);
        return;
    }
    // Must come before the parent is written. If 3 is already a child of 5, making 3 the parent of
    // 5 would close a loop and leave walks up the chain without an end.
    if (parent->IsChildOf(index)) {
        Error_ShowAction("Creating a cycle in the parent relation.", false);
        return;
    }
    object->parentIndex = parentIndex;
    // Index and pointer change together. The pointer is kept only for indices below 1000000; for
    // others it is null and the index alone names the parent.
    object->parent = parentIndex < 1000000 ? parent : nullptr;
    // A new parent changes which events the object and its descendants inherit, so the event lists
    // and collision pairs are made again, after both fields are set.
    ObjectLists_Build();
}

OBJECT_BUILTIN(F_ObjectAdd) { Value_SetReal(result, Object_Add()); }

OBJECT_BUILTIN(F_ObjectDelete) {
    const int32_t index = Arg_Int32(args, 0);
    // Tested first so that a missing object gets an error message as well as the answer 0. A
    // failed Object_Delete also answers 0, but with no message from here.
    if (!Object_Exists(index)) {
        Error_ShowAction("Trying to delete non-existing object.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Object_Delete(index) ? 1 : 0);
}

// Compiled events stay in place: clearing one changes nothing but the lists built from them.
OBJECT_BUILTIN(F_ObjectEventClear) {
    CObject* object = Object_Find(Arg_Int32(args, 0));
    if (!object) return;
    // The lists are rebuilt only when the lookup returns a record; otherwise the call has no
    // effect.
    if (object->GetEvent(Arg_Int32(args, 1), Arg_Int32(args, 2))) ObjectLists_Build();
}

// Reads no arguments and leaves result as it came; the message is the only effect.
OBJECT_BUILTIN(F_ObjectEventAdd) { Console_Main().Output("object_event_add :: deprecated function\n"); }

#undef OBJECT_BUILTIN

}  // namespace

// The number after each handler is its argument count and must cover the highest index the handler
// reads: F_ObjectSetParent reads arguments 0 and 1, so it is registered with 2.
void Object_RegisterFunctions() {
    const bool oldFormat = !Game_IsNewFormat();
    // Both names share one handler, so a change to it affects both.
    Code_Function_Register("object_name", F_ObjectGetName, 1, 1);
    Code_Function_Register("object_get_name", F_ObjectGetName, 1, 1);
    Code_Function_Register("object_exists", F_ObjectExists, 1, 1);
    Code_Function_Register("object_get_sprite", F_ObjectGetSprite, 1, 1);
    Code_Function_Register("object_get_solid", F_ObjectGetSolid, 1, 1);
    Code_Function_Register("object_get_visible", F_ObjectGetVisible, 1, 1);
    // In the new format neither depth function is registered here, so the two handlers go unused
    // there.
    if (oldFormat) {
        Code_Function_Register("object_get_depth", F_ObjectGetDepth, 1, 1);
        Code_Function_Register("object_set_depth", F_ObjectSetDepth, 2, 1);
    }
    Code_Function_Register("object_get_persistent", F_ObjectGetPersistent, 1, 1);
    Code_Function_Register("object_get_mask", F_ObjectGetMask, 1, 1);
    Code_Function_Register("object_get_parent", F_ObjectGetParent, 1, 1);
    Code_Function_Register("object_get_physics", F_ObjectGetPhysics, 1, 1);
    Code_Function_Register("object_is_ancestor", F_ObjectIsAncestor, 2, 1);
    Code_Function_Register("object_set_sprite", F_ObjectSetSprite, 2, 1);
    Code_Function_Register("object_set_solid", F_ObjectSetSolid, 2, 1);
    Code_Function_Register("object_set_visible", F_ObjectSetVisible, 2, 1);
    Code_Function_Register("object_set_persistent", F_ObjectSetPersistent, 2, 1);
    Code_Function_Register("object_set_mask", F_ObjectSetMask, 2, 1);
    Code_Function_Register("object_set_parent", F_ObjectSetParent, 2, 1);
    Code_Function_Register("object_set_collisions", F_ObjectSetCollisions, 2, 1);
    Code_Function_Register("object_add", F_ObjectAdd, 0, 1);
    Code_Function_Register("object_delete", F_ObjectDelete, 1, 1);
    Code_Function_Register("object_event_clear", F_ObjectEventClear, 3, 1);
    Code_Function_Register("object_event_add", F_ObjectEventAdd, 4, 1);
}
