/*
 * Resolves a target number to instances and reads or writes variables on them, and does the same
 * for the single global-variables object, including its save and load. Reads take the first
 * matching instance through FirstOn, while writes visit each match through ForEachOn. Built-in
 * variables then go through Variable_GetByIndex and Variable_SetByIndex, and the others straight
 * to a slot cell. Global reads and writes need Variable_CreateGlobals to have run and fail quietly
 * otherwise. Variable_LoadGlobals must read in exactly the order Variable_SaveGlobals writes.
 */
#include "Files/Variable/Variable_Access.h"

#include <cstring>
#include <initializer_list>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Room/Room_Class.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Platform/MemoryManager.h"

namespace {

// Must equal kTargetInstanceIdBase, so that 99999 is the last object index and 100000 the first
// instance id, with no number in both ranges or in neither.
constexpr int32_t kObjectTargetLimit = 100000;

bool IsObjectTarget(int32_t target) { return target >= 0 && target < kObjectTargetLimit; }

// An instance whose object pointer is null can match only by its exact object_index, since there
// is no parent chain to ask.
bool OfObject(const CInstance* instance, int32_t target, bool withDescendants) {
    if (instance->object_index == target) return true;
    return withDescendants && instance->object && instance->object->IsChildOf(target);
}

// The first instance a target denotes; the pending lists take the target's descendants too when
// withDescendants is set.
CInstance* FirstOn(int32_t target, bool withDescendants) {
    if (target == kTargetAll) {
        CRoom* room = Room_GetCurrent();
        for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next)
            if (i->IsActive()) return i;
        return nullptr;
    }
    // An id lookup rejects marked instances but doesn't test IsActive, unlike the list searches.
    if (target >= kTargetInstanceIdBase) {
        CInstance* i = Instance_FindById(target);
        return (i && !i->marked) ? i : nullptr;
    }
    if (target < 0) return nullptr;
    if (CObject* object = Object_Find(target))
        for (ObjectInstanceNode* n = object->descendants.head; n; n = n->next)
            if (n->instance && n->instance->IsActive()) return n->instance;
    // Reached when the object's own list gave no active instance, or when no such object was
    // found. Pending object changes are searched before pending activations, so an instance in the
    // first list wins.
    for (InstanceArray* list : {&Instance_PendingObjectChanges(), &Instance_PendingActivations()})
        for (int32_t k = 0; k < list->count; ++k) {
            CInstance* i = list->items[k];
            if (i->IsActive() && OfObject(i, target, withDescendants)) return i;
        }
    return nullptr;
}

// Calls visit for every instance a target denotes.
template <typename F>
void ForEachOn(int32_t target, bool bothPendingLists, bool withDescendants, F visit) {
    if (target == kTargetAll) {
        CRoom* room = Room_GetCurrent();
        for (CInstance* i = room ? room->active.first : nullptr; i;) {
            // The link is read before the visit, because visit runs setters and may take the
            // current instance out of the list.
            CInstance* next = i->next;
            if (i->IsActive()) visit(i);
            i = next;
        }
        return;
    }
    if (target >= kTargetInstanceIdBase) {
        CInstance* i = Instance_FindById(target);
        if (i && !i->marked) visit(i);
        return;
    }
    if (target < 0) return;
    if (CObject* object = Object_Find(target)) {
        for (ObjectInstanceNode* n = object->descendants.head; n;) {
            // Same precaution as for the room list: the node may be gone once visit returns.
            ObjectInstanceNode* next = n->next;
            if (n->instance && n->instance->IsActive()) visit(n->instance);
            n = next;
        }
    }
    auto walk = [&](InstanceArray& list) {
        // The count and the items are read again on each pass, so entries a visit appends to this
        // list are visited too. An instance that also stood in the object's list is visited once
        // for each.
        for (int32_t k = 0; k < list.count; ++k) {
            CInstance* i = list.items[k];
            if (i->IsActive() && OfObject(i, target, withDescendants)) visit(i);
        }
    };
    walk(Instance_PendingObjectChanges());
    if (bothPendingLists) walk(Instance_PendingActivations());
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool Variable_GetListed(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out) {
    // The caller must have checked Variable_InList first, as Variable_GetByIndex does; that test
    // is what guarantees variables isn't null here.
    return instance->variables->GetValue(id, arrayIndex, out);
}

void Variable_SetListed(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* value) {
    instance->variables->SetValue(id, arrayIndex, value);
}

bool Variable_GetBuiltinOn(int32_t target, int32_t builtinIndex, int32_t arrayIndex, ScriptValue* out) {
    // Cleared first so that a flag left by an earlier lookup can't be mistaken for this one's.
    // After a false result, the flag tells a missing instance from a variable that couldn't be
    // read.
    Variable_SetInstanceNotFound(false);
    CInstance* instance = FirstOn(target, true);
    if (!instance) {
        Variable_SetInstanceNotFound(true);
        return false;
    }
    return Variable_GetByIndex(instance, builtinIndex, arrayIndex, out);
}

bool Variable_GetOn(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* out) {
    Variable_SetInstanceNotFound(false);
    CInstance* instance = FirstOn(target, false);
    // A missing instance shows only in the false result; the not-found flag stays cleared, unlike
    // in Variable_GetBuiltinOn.
    if (!instance) return false;
    return Array_GetElement(out, instance->GetSlot(slot), arrayIndex);
}

bool Variable_SetBuiltinOn(int32_t target, int32_t builtinIndex, int32_t arrayIndex, ScriptValue* value) {
    // Negative targets other than -3 are refused without an error message.
    if (target < 0 && target != kTargetAll) return false;
    bool any = false;
    bool result = false;
    ForEachOn(target, true, true, [&](CInstance* instance) {
        any = true;
        // Each visit overwrites result, so the caller learns the outcome for the last instance
        // only.
        result = Variable_SetByIndex(instance, builtinIndex, arrayIndex, value);
    });
    if (!any) {
        // Only an object index has a name to report; -3 in an empty room or an unmatched instance
        // id gets the shorter message.
        if (IsObjectTarget(target)) {
            CObject* object = Object_Find(target);
            const char* name = object ? object->name : nullptr;
            Script_Error("Unable to find any instance for object index '%d' name '%s'", target, name ? name : "(null)");
        } else {
            Script_Error("Unable to find any instance for object index '%d'", target);
        }
    }
    return result;
}

bool Variable_SetOn(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* value) {
    if (target < 0 && target != kTargetAll) return false;
    // Writes to the object's list and the pending object changes, leaving out pending activations.
    // The result is true even if no instance matched.
    ForEachOn(target, false, false,
              [&](CInstance* instance) { Array_SetElement(instance->GetSlot(slot), value, arrayIndex); });
    return true;
}

const char* Instance_ObjectName(int32_t target) {
    // Static, so the returned pointer stays valid after the call.
    static const char kUnknown[] = "<unknown_object>";
    // For -3 the answer is the object of the first active instance in the room, and only this
    // branch raises the not-found flag.
    if (target == kTargetAll) {
        CInstance* instance = FirstOn(kTargetAll, false);
        if (!instance) {
            Variable_SetInstanceNotFound(true);
            return kUnknown;
        }
        return Object_GetName(instance->object_index);
    }
    if (IsObjectTarget(target)) return Object_GetName(target);
    if (target >= kTargetInstanceIdBase) {
        CInstance* instance = Instance_FindById(target);
        if (instance && !instance->marked) return Object_GetName(instance->object_index);
    }
    return kUnknown;
}


// ---------------------------------------------------------------------------------------------

TZObjectBase* Variable_Globals() { return Code_GlobalObject(); }

TZObjectBase* Variable_CreateGlobals(int32_t slotCount) {
    // Any earlier object is released first, as replacing the pointer would lose it.
    Variable_FreeGlobals();
    Code_SetGlobalObject(TZObjectBase_New(slotCount, VALUE_UNSET, true));
    return Code_GlobalObject();
}

void Variable_FreeGlobals() {
    TZObjectBase* globals = Code_GlobalObject();
    // Makes a second call harmless, and lets Variable_CreateGlobals call this before any object
    // exists.
    if (!globals) return;
    TZObjectBase_Free(globals);
    Code_SetGlobalObject(nullptr);
}

bool Variable_GlobalGet(int32_t id, int32_t arrayIndex, ScriptValue* out) {
    TZObjectBase* globals = Code_GlobalObject();
    if (!globals) return false;
    // Id 100003 becomes slot 3. The slot picks the storage and indexes the cells, but the variable
    // list is keyed by the full id.
    const int32_t slot = id - kVariableIdGameBase;
    bool ok = Variable_InList(globals, slot) ? globals->variables->GetValue(id, arrayIndex, out)
                                            : Array_GetElement(out, globals->GetSlot(slot), arrayIndex);
    // Looks at out's kind whatever the lookup returned, so out must hold an initialised value on
    // entry. A match by name turns a failed read into a success.
    if (globals->variables && Value_Kind(out) == VALUE_UNSET) {
        // Variables made by name live under their name; the copy takes its own references.
        const char* name = Code_Variable_GetName(nullptr, kVariableKindGlobal, id);
        if (VariableNode* node = globals->variables->FindByName(name)) {
            Value_CopyAssign(out, &node->value);
            ok = true;
        }
    }
    return ok;
}

void Variable_GlobalSet(int32_t id, int32_t arrayIndex, const ScriptValue* value) {
    TZObjectBase* globals = Code_GlobalObject();
    if (!globals) return;
    const int32_t slot = id - kVariableIdGameBase;
    if (Variable_InList(globals, slot)) {
        globals->variables->SetValue(id, arrayIndex, value);
        return;
    }
    ScriptValue* cell = globals->GetSlot(slot);
    // Both facts are taken before the store, which can change the cell's kind and flags. A cell
    // that was unset gets the new-variable flags; an existing one gets its old flags back.
    const bool wasUnset = Value_Kind(cell) == VALUE_UNSET;
    const uint32_t flags = cell->flags;
    Array_SetElement(cell, value, arrayIndex);
    cell->flags = wasUnset ? kValueNewVariableFlags : flags;
}

// ---------------------------------------------------------------------------------------------

void Variable_SaveGlobals(IBuffer* buffer) {
    const int32_t count = Code_Variable_GlobalCount();
    IBuffer_WriteInt32(buffer, count);
    for (int32_t i = 0; i < count; ++i) {
        if (Code_GlobalObject()) {
            Value_Serialise(Code_GlobalObject()->GetSlot(i), buffer);
        } else {
            // Without a global object, count undefined values are still written, so the flag table
            // keeps its place in the buffer.
            ScriptValue none{};
            none.kind = VALUE_UNDEFINED;
            Value_Serialise(&none, buffer);
        }
    }
    const int32_t flagCount = Variable_GlobalFlagCount();
    IBuffer_WriteInt32(buffer, flagCount);
    for (int32_t i = 0; i < flagCount; ++i)
        IBuffer_WriteInt32(buffer, Variable_GlobalFlag(kVariableIdGameBase + i) ? 1 : 0);
}

void Variable_LoadGlobals(IBuffer* buffer) {
    const int32_t count = Code_Variable_GlobalCount();
    if (IBuffer_ReadInt32(buffer) != count) Script_Error("Save game format has changed");
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* cell;
        // With no global object, values are read into this throwaway cell, which moves the buffer
        // on to the flag table.
        ScriptValue scratch{};
        cell = Code_GlobalObject() ? Code_GlobalObject()->GetSlot(i) : &scratch;
        // The flags are carried across Value_Free, so emptying the cell doesn't lose them.
        const uint32_t flags = cell->flags;
        Value_Free(cell);
        cell->flags = flags;
        bool read = Value_Deserialise(cell, buffer);
        // Releases whatever the read stored in the throwaway cell, such as a string or an array,
        // before the next pass.
        if (cell == &scratch) Value_Free(&scratch);
        if (!read) break;
    }
    bool ok = true;
    const int32_t length = IBuffer_ReadInt32(buffer, &ok);
    // Only the first 10,000 flags can be asked for; a longer table in the buffer is read through.
    Variable_ResizeGlobalFlags(ok ? (length < kGlobalFlagCount ? length : kGlobalFlagCount) : 0);
    // With a stored length of 12000, the table is sized to 10000; all 12000 entries are read but
    // only the first 10000 are kept, leaving the buffer just past the table. A failed length read
    // gives an empty table and skips the loop.
    for (int32_t i = 0; ok && i < length; ++i) {
        const int32_t flag = IBuffer_ReadInt32(buffer, &ok);
        if (ok && i < Variable_GlobalFlagCount()) Variable_SetGlobalFlag(kVariableIdGameBase + i, flag != 0);
    }
}
