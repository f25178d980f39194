/*
 * Walks an object's property names one call at a time, as a state machine whose position lives in
 * the iterator. Step yields the next raw entry, OwnNext drops what the filters reject, and Next
 * moves on to the prototypes once an object's own names run out. The prototypes' iterators hang
 * below the first one and are freed through it. The for-in built-ins at the end take a heap
 * iterator as a raw pointer inside a script value, so a loop has to finish with the delete call.
 */
#include "Files/Javascript/JS_Iterator.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Object.h"

namespace {

// Stops at the first non-empty bucket from fromBucket on and leaves it->bucket there, so Step can
// resume at bucket + 1 once that chain ends. With no member list or no further entry, node stays
// null.
void FirstNode(JS_PropertyIterator* it, int32_t fromBucket) {
    it->node = nullptr;
    CVariableList* list = it->object->variables;
    for (it->bucket = fromBucket; list && it->bucket < kVariableListBuckets; ++it->bucket) {
        if (list->buckets[it->bucket]) {
            it->node = list->buckets[it->bucket];
            return;
        }
    }
}

void Unset(ScriptValue* v) { JS_MakeUnset(v); }

const char* kStackImbalance =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

}  // namespace

void JS_PropertyIterator_Init(JS_PropertyIterator* it, TZObjectBase* object, uint32_t mask) {
    *it = JS_PropertyIterator{};
    it->object = object;
    it->state = 0;
    // Slot 1 is not a named slot: it holds the element store that state 1 walks, so names start at
    // 2.
    it->index = 2;
    it->mask = mask;
    if (!object) {
        it->state = 3;
        return;
    }
    // Done before the state is chosen, because state 2 takes node as already standing on the first
    // table entry.
    FirstNode(it, 0);
    if (object->slot_count <= 0 || (!object->slots && !object->members)) it->state = 2;
}

// True means that the walk moved, not that a name came out: a step that changes state can hand
// back an empty key or leave both outputs alone. The caller therefore sets valueOut to unset first
// and takes a value still unset as nothing found.
bool JS_PropertyIterator_Step(JS_PropertyIterator* it, ScriptValue* keyOut, ScriptValue* valueOut) {
    TZObjectBase* o = it->object;
    switch (it->state) {
        case 0: {
            // Slots never written hold nothing to yield: skip straight past them.
            while (it->index < o->slot_count && !JS_SlotCell(o, it->index)) ++it->index;
            if (it->index >= o->slot_count) {
                it->state = o->slot_count < 2 ? 2 : 1;
                it->index = 0;
                Value_Free(keyOut);
                Value_SetString(keyOut, "");
                return true;
            }
            const char* name = Code_Variable_SlotName(o, it->index);
            *valueOut = *JS_SlotCell(o, it->index);
            // The last slot also moves the state on: with slot_count 5 the calls yield slots 2, 3
            // and 4, and the third already leaves state 1 with index 0.
            if (++it->index >= o->slot_count) {
                it->state = o->slot_count < 2 ? 2 : 1;
                it->index = 0;
            }
            Value_Free(keyOut);
            Value_SetString(keyOut, name ? name : "");
            if (!name) Unset(valueOut);
            return true;
        }
        case 1: {
            ScriptValue* cell = o->slot_count > 1 ? JS_SlotCell(o, 1) : nullptr;
            TZObjectBase* store = cell && Value_Kind(cell) == VALUE_OBJECT ? cell->obj : nullptr;
            if (!store || store->slot_count < 1 || it->index >= store->slot_count) {
                Value_Free(keyOut);
                Value_SetString(keyOut, "");
                it->state = 2;
                return true;
            }
            char digits[64];
            snprintf(digits, sizeof digits, "%d", it->index);
            ScriptValue* element = JS_SlotCell(store, it->index);
            // An element that was never written reads as undefined when the store's new_value_kind
            // is set. Otherwise valueOut stays unset and OwnNext passes over the hole.
            if (element) *valueOut = *element;
            else if (store->new_value_kind != VALUE_UNSET) Value_MakeUndefined(valueOut);
            if (++it->index >= store->slot_count) it->state = 2;
            Value_Free(keyOut);
            Value_SetString(keyOut, digits);
            return true;
        }
        case 2: {
            if (!it->node) {
                it->state = 3;
                return true;
            }
            VariableNode* node = it->node;
            Value_CopyAssign(keyOut, &node->key);
            *valueOut = node->value;
            // Moves on before returning, so the iterator no longer points at the node it has just
            // yielded.
            if (node->bucket_next) it->node = node->bucket_next;
            else FirstNode(it, it->bucket + 1);
            if (!it->node) it->state = 3;
            return true;
        }
        default: return false;
    }
}

namespace {

// The next name of this iterator's own object that passes the filters.
bool OwnNext(JS_PropertyIterator* it, ScriptValue* keyOut) {
    while (it->state != 3) {
        ScriptValue value;
        Unset(&value);
        if (!JS_PropertyIterator_Step(it, keyOut, &value)) break;
        bool skip = Value_Kind(keyOut) != VALUE_STRING;
        const char* name = skip ? nullptr : Value_StringText(keyOut);
        if (!name) name = "";
        // Names such as "[[PrimitiveValue]]" are the runtime's own bookkeeping and stay hidden
        // unless includeInternal is set.
        if (!skip && !it->includeInternal && strlen(name) > 2 && name[0] == '[' && name[1] == '[') skip = true;
        // A mask of 0 admits every attribute combination; otherwise one shared bit is enough.
        if (!skip && it->mask != 0 && (value.flags & it->mask) == 0) skip = true;
        if (!skip && Value_Kind(&value) == VALUE_UNSET) skip = true;
        if (!skip && it->origin) {
            // An inherited name counts only when the origin sees this prototype's value.
            ScriptValue fromOrigin, fromHere;
            JS_Object_GetProperty(it->origin, &fromOrigin, name);
            JS_Object_GetProperty(it->object, &fromHere, name);
            // Kind and 64-bit payload are compared: an origin with x = 1 above a prototype with x
            // = 2 gives 1 against 2, so the prototype's x is dropped as shadowed.
            skip = !(Value_Kind(&fromOrigin) == Value_Kind(&fromHere) && fromOrigin.v64 == fromHere.v64);
        }
        if (!skip) return true;
        Value_Free(keyOut);
    }
    return false;
}

}  // namespace

bool JS_PropertyIterator_Next(JS_PropertyIterator* it, ScriptValue* keyOut) {
    // The prototype iterators form a chain below this one; the deepest still yielding is kept, so
    // a long prototype chain costs neither recursion nor a walk per name.
    JS_PropertyIterator* current = it->draining ? it->draining : it;
    while (true) {
        if (OwnNext(current, keyOut)) {
            it->draining = current;
            return true;
        }
        if (!current->followPrototypes || !current->object) break;
        // The iterator for the next prototype is made only when the level above it has run dry.
        if (!current->prototypeIterator) {
            if (!current->object->prototype) break;
            auto* next = new JS_PropertyIterator;
            JS_PropertyIterator_Init(next, current->object->prototype, current->mask);
            next->followPrototypes = true;
            // Each level compares with the object the walk began at, not with its direct child:
            // for a chain a, b, c the iterators of b and c both get a as origin.
            next->origin = current->origin ? current->origin : current->object;
            current->prototypeIterator = next;
        }
        current = current->prototypeIterator;
    }
    JS_DeleteForInIterator(it->prototypeIterator);
    it->prototypeIterator = nullptr;
    // This pointer leads into the chain that was just freed, so it has to be cleared together with
    // it.
    it->draining = nullptr;
    it->state = 3;
    return false;
}

void JS_PropertyIterator_Finish(JS_PropertyIterator* it) {
    if (!it) return;
    JS_DeleteForInIterator(it->prototypeIterator);
    it->prototypeIterator = nullptr;
}

JS_PropertyIterator* JS_NewForInIterator(TZObjectBase* object) {
    auto* it = new JS_PropertyIterator;
    JS_PropertyIterator_Init(it, object, kValueEnumerable);
    it->followPrototypes = true;
    return it;
}

void JS_DeleteForInIterator(JS_PropertyIterator* it) {
    // The chain is walked rather than recursed, so a long prototype chain cannot exhaust the stack.
    while (it) {
        JS_PropertyIterator* next = it->prototypeIterator;
        delete it;
        it = next;
    }
}

void F_JS_ForInIteratorGetNext(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const uint32_t kind = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNDEFINED;
    if (kind == VALUE_UNDEFINED) {
        Value_Free(result);
        return;
    }
    if (kind != VALUE_ITERATOR) {
        Script_Error("%s", kStackImbalance);
        Value_Free(result);
        return;
    }
    auto* it = static_cast<JS_PropertyIterator*>(args[0].ptr);
    if (!it || !JS_PropertyIterator_Next(it, result)) {
        Value_Free(result);
        result->v64 = 0;
    }
}

void F_JS_ForInIteratorDelete(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const uint32_t kind = argc > 0 ? Value_Kind(&args[0]) : VALUE_UNDEFINED;
    if (kind == VALUE_UNDEFINED) return;
    if (kind != VALUE_ITERATOR) {
        Script_Error("%s", kStackImbalance);
        return;
    }
    JS_DeleteForInIterator(static_cast<JS_PropertyIterator*>(args[0].ptr));
    // Cleared so that a later call with the same value finds null, which both built-ins accept,
    // instead of a freed iterator.
    args[0].ptr = nullptr;
}
