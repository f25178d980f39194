// The locals objects of interpreted calls and the scopes that reach past them: the enclosing
// scope objects of closures (scope -12), the arguments of enclosing calls (-13) and the chain of
// the global object and the engine's functions through which free names resolve (-11).
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Internal.h"
#include "Files/VM/VM_Locals.h"

namespace {

// Variable ids begin here and a slot is the id less this base, so id 100003 is slot 3. A smaller
// id gives a negative slot, which no lookup below accepts.
constexpr int32_t kLocalBase = 100000;

// The cell of a slot: the slot array's element, else the member cell when it exists (or `make`).
ScriptValue* SlotCell(TZObjectBase* object, int32_t slot, bool make) {
    if (slot < 0) return nullptr;
    if (object->slots && slot < object->slot_count) return &object->slots[slot];
    // Without `make` the result may be null, so readers test it; only a store asks for the cell to
    // be created.
    return make ? object->MemberCell(slot) : object->FindMemberCell(slot);
}

bool IsSet(const ScriptValue* v) { return v && Value_Kind(v) != VALUE_UNSET; }

const char* ChainName(int32_t id) { return Code_Variable_GetName(nullptr, -11, id); }

// Where a variable of the scope chain lives: a slot cell, or a node of a variable list.
struct ChainPlace {
    TZObjectBase* owner = nullptr;
    ScriptValue* cell = nullptr;
    VariableNode* node = nullptr;
};

// The same slot number, then the same name, is tried in each object from the global object
// outwards, and the first hit hides those further out. An unset slot counts as absent and the
// search goes on. For a list variable both `node` and `cell` are filled, for a slot only `cell`,
// and for a miss neither.
ChainPlace FindInChain(int32_t id) {
    const int32_t slot = id - kLocalBase;
    const char* name = ChainName(id);
    for (TZObjectBase* o = Code_GlobalObject(); o; o = o->outer_scope) {
        if (o->slots && slot >= 0 && slot < o->slot_count && IsSet(&o->slots[slot])) return {o, &o->slots[slot], nullptr};
        if (o->variables && name)
            if (VariableNode* node = o->variables->FindByName(name)) return {o, &node->value, node};
    }
    return {};
}

// The arguments object's element store of the locals object `levels` up the chain, null when the
// chain ends first or that call has none.
TZObjectBase* ArgumentStore(TZObjectBase* locals, int32_t levels) {
    // Zero levels stays at the call's own locals.
    for (int32_t i = 0; i < levels && locals; ++i) locals = locals->outer_scope;
    if (!locals) return nullptr;
    ScriptValue* arguments = SlotCell(locals, 0, false);
    if (!arguments || Value_Kind(arguments) != VALUE_OBJECT || !arguments->obj) return nullptr;
    return JS_ElementStore(arguments->obj);
}

}  // namespace

// `scope` becomes the next link that the enclosing and argument lookups follow; with null the walk
// ends at this object.
TZObjectBase* VM_NewLocals(int32_t count, TZObjectBase* scope) {
    TZObjectBase* locals = TZObjectBase_New(count, VALUE_UNSET, true);
    locals->frame_link = nullptr;
    locals->outer_scope = scope;
    return locals;
}

// Null is accepted because the run loops free the locals they own and clear the pointer, after
// which ExecuteBuffer still calls this with `owned` true.
void VM_ReleaseLocals(TZObjectBase* locals, bool owned) {
    if (locals && owned) TZObjectBase_Free(locals);
}

void VM_SetArgumentsSlot(TZObjectBase* locals, const ScriptValue* argumentsObject) {
    if (!locals || !locals->slots || locals->slot_count < 1 || !Code_UsesScriptObjects()) return;
    ScriptValue* slot = &locals->slots[0];
    Value_Free(slot);
    // Without an arguments object the slot gets a null one, for which ArgumentStore finds no
    // element store.
    const bool present = argumentsObject && Value_Kind(argumentsObject) == VALUE_OBJECT;
    JS_MakeObject(slot, present ? argumentsObject->obj : nullptr, kValueEnumerable | kValueWritable);
}

int32_t VM_LocalCount(const TZObjectBase* locals) { return locals && locals->slots ? locals->slot_count : 0; }
ScriptValue* VM_LocalValues(TZObjectBase* locals) { return locals ? locals->slots : nullptr; }

// True with `out` untouched means that nothing was found; false comes only from a failed element
// read.
bool VM_LocalGet(TZObjectBase* locals, int32_t id, int32_t index, ScriptValue* out) {
    if (!locals || id < kLocalBase) return true;
    const int32_t slot = id - kLocalBase;
    // The variable list serves only ids outside the slot array: with 4 slots and a list, id 100002
    // is read from slot 2 and id 100006 from the list. Without a list, slot 6 is looked up as a
    // member cell.
    if (!(locals->slots && slot < locals->slot_count) && locals->variables) {
        if (!locals->variables->Contains(id)) return true;
        return locals->variables->GetValue(id, index, out);
    }
    ScriptValue* cell = SlotCell(locals, slot, false);
    return !cell || Array_GetElement(out, cell, index);
}

bool VM_LocalSet(TZObjectBase* locals, int32_t id, int32_t index, const ScriptValue* value) {
    if (!locals || id < kLocalBase) return false;
    const int32_t slot = id - kLocalBase;
    if (!(locals->slots && slot < locals->slot_count) && locals->variables) {
        locals->variables->SetValue(id, index, value);
        return !Array_FailedIndex().failed;
    }
    // The failed-index record is shared state, so it is cleared first and the answer then speaks
    // of this store alone.
    Array_ClearFailedIndex();
    Array_SetElement(SlotCell(locals, slot, true), value, index);
    return !Array_FailedIndex().failed;
}

bool VM_LocalIsSet(TZObjectBase* locals, int32_t id) {
    if (!locals || id < kLocalBase) return false;
    const int32_t slot = id - kLocalBase;
    if (!(locals->slots && slot < locals->slot_count) && locals->variables) return locals->variables->Contains(id);
    // A variable holding undefined is set; only the unset kind counts as missing.
    return IsSet(SlotCell(locals, slot, false));
}

// ---- scope -12: the locals object and the scope objects of the closures around it

bool VM_EnclosingGet(TZObjectBase* locals, int32_t id, int32_t index, ScriptValue* out) {
    const int32_t slot = id - kLocalBase;
    // `out` must come in unset: the walk goes outwards only while it stays so, and a value already
    // there would end it at once.
    for (TZObjectBase* o = locals; o && Value_Kind(out) == VALUE_UNSET; o = o->outer_scope) {
        if (ScriptValue* cell = SlotCell(o, slot, false)) {
            if (!Array_GetElement(out, cell, index)) return false;
        } else if (o->variables && o->variables->Contains(id)) {
            if (!o->variables->GetValue(id, index, out)) return false;
        }
    }
    return true;
}

bool VM_EnclosingSet(TZObjectBase* locals, int32_t id, int32_t index, const ScriptValue* value) {
    const int32_t slot = id - kLocalBase;
    Array_ClearFailedIndex();
    // Slots of the whole chain are tried before any variable list, so a set slot further out wins
    // over a list entry nearer in. Nothing is created when both passes miss.
    for (TZObjectBase* o = locals; o; o = o->outer_scope) {
        ScriptValue* cell = SlotCell(o, slot, false);
        if (IsSet(cell)) {
            Array_SetElement(cell, value, index);
            return !Array_FailedIndex().failed;
        }
    }
    for (TZObjectBase* o = locals; o; o = o->outer_scope) {
        if (o->variables && o->variables->Contains(id)) {
            o->variables->SetValue(id, index, value);
            return !Array_FailedIndex().failed;
        }
    }
    return false;
}

bool VM_EnclosingDelete(TZObjectBase* locals, int32_t id) {
    const int32_t slot = id - kLocalBase;
    for (TZObjectBase* o = locals; o; o = o->outer_scope) {
        ScriptValue* cell = SlotCell(o, slot, false);
        if (!IsSet(cell)) continue;
        if (!(cell->flags & kValueConfigurable)) return false;
        Value_Free(cell);
        // The cell becomes undefined rather than unset, so it still counts as set and goes on
        // hiding the same slot further out.
        Value_MakeUndefined(cell);
        return true;
    }
    // A list variable is not removed here; the answer is true only if it already holds undefined.
    for (TZObjectBase* o = locals; o; o = o->outer_scope)
        if (o->variables)
            if (VariableNode* node = o->variables->Find(id)) return Value_Kind(&node->value) == VALUE_UNDEFINED;
    return false;
}

// ---- scope -13: an argument of this call or of a call around it

bool VM_ArgumentGet(TZObjectBase* locals, int32_t id, ScriptValue* out) {
    // The id packs two numbers: bits 8 to 15 say how many calls outwards, the low byte which
    // argument. Id 258 (0x102) is argument 2 of the call one level out.
    TZObjectBase* store = ArgumentStore(locals, (id >> 8) & 0xFF);
    const int32_t k = id & 0xFF;
    if (!store || k >= store->slot_count) return true;
    Value_CopyAssign(out, store->GetSlot(k));
    return true;
}

bool VM_ArgumentSet(TZObjectBase* locals, int32_t id, const ScriptValue* value) {
    TZObjectBase* store = ArgumentStore(locals, (id >> 8) & 0xFF);
    const int32_t k = id & 0xFF;
    if (!store || k >= store->slot_count) return false;
    ScriptValue* cell = store->GetSlot(k);
    // The old value is released and the cell made undefined before the copy, so `value` must not
    // be the cell itself.
    Value_Free(cell);
    Value_MakeUndefined(cell);
    Value_CopyAssign(cell, value);
    return true;
}

// ---- scope -11: the scope chain of free names

bool VM_ScopeGet(int32_t id, int32_t index, ScriptValue* out) {
    // The old content of `out` is released, so it must hold a valid value on entry, and it stays
    // unset if the name is not found.
    Value_Free(out);
    out->kind = VALUE_UNSET;
    ChainPlace place = FindInChain(id);
    if (place.cell) {
        if (JS_IsAccessorPair(place.cell)) {
            // A getter that yields nothing then reads as undefined, not as a missing name.
            Value_MakeUndefined(out);
            JS_CallGetter(place.owner, out, place.cell);
            return true;
        }
        // A named variable is copied whole and `index` is ignored; only slot cells are read by
        // element.
        if (place.node) {
            Value_CopyAssign(out, place.cell);
            return true;
        }
        return Array_GetElement(out, place.cell, index);
    }
    // Names the chain lacks may still be engine functions. The function object made for one is not
    // stored in the chain, so the next read comes through here again.
    int32_t function = -1;
    const char* name = ChainName(id);
    if (name && Code_Function_Find(name, &function) && function >= 0 && function < Code_Function_Count()) {
        const char* functionName = nullptr;
        BuiltinFunctionPtr routine = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Code_Function_Get(function, &functionName, &routine, &argc, &flag);
        JS_MakeObject(out, JS_NewNativeFunction(routine, argc), kValueNewVariableFlags);
        return true;
    }
    return false;
}

void VM_ScopeSet(int32_t id, int32_t index, const ScriptValue* value) {
    ChainPlace place = FindInChain(id);
    if (!place.cell) {
        // A name found nowhere is created on the global object: in its slot if the number fits the
        // array, else as a new named node.
        TZObjectBase* head = Code_GlobalObject();
        if (!head) return;
        const int32_t slot = id - kLocalBase;
        if (head->slots && slot >= 0 && slot < head->slot_count) {
            place.cell = &head->slots[slot];
        } else if (head->variables && ChainName(id)) {
            place.node = head->variables->Link(CVariableList::NewNamedNode(ChainName(id)));
            place.cell = &place.node->value;
            // Marking the new cell unset lets the code below treat it as a first store and give it
            // the flags of a new variable.
            place.cell->kind = VALUE_UNSET;
        } else {
            return;
        }
        place.owner = head;
    }
    if (JS_IsAccessorPair(place.cell)) {
        // The setter is given a copy of its own, released after the call, so the caller's value is
        // left alone.
        ScriptValue copy;
        Value_MakeUndefined(&copy);
        Value_CopyAssign(&copy, value);
        JS_CallSetter(place.owner, &copy, place.cell);
        Value_Free(&copy);
        return;
    }
    const bool wasUnset = Value_Kind(place.cell) == VALUE_UNSET;
    // The flags are taken before the store and put back after it, so assigning to an existing
    // variable keeps its attributes, such as whether it can be deleted.
    const uint32_t flags = place.cell->flags;
    Array_SetElement(place.cell, value, index);
    place.cell->flags = wasUnset ? kValueNewVariableFlags : flags;
}

bool VM_ScopeDelete(int32_t id, int32_t) {
    ChainPlace place = FindInChain(id);
    // Deleting a name that does not exist succeeds.
    if (!place.cell) return true;
    if (!(place.cell->flags & kValueConfigurable)) return false;
    if (place.node) {
        place.owner->variables->Remove(place.node);
    } else {
        Value_Free(place.cell);
        // A slot cannot leave its array, so it is made unset, which FindInChain passes over as it
        // would a removed node.
        place.cell->kind = VALUE_UNSET;
    }
    return true;
}

// ---- the collector

void VM_MarkRuns(uint8_t* markBytes, int32_t length) {
    // Runs nest, so the walk goes from the innermost through `outer`. Each frame holds the locals
    // of a caller waiting in that run, which the run's own `locals` pointer no longer names;
    // unmarked, they could be collected while the callee works.
    for (VMState* state = VM_CurrentState(); state; state = state->outer) {
        if (state->locals) state->locals->Mark(markBytes, length);
        for (const auto& frame : state->frames)
            if (frame->locals) frame->locals->Mark(markBytes, length);
    }
}
