/*
 * Implements the runtime's object model: finding, reading, defining and deleting properties,
 * running getters and setters, and building function objects. A property sits either in the
 * object's named variable list or in a numbered value slot, and its attribute bits travel in the
 * value's flags. Reads go through a get_own_property hook and definitions through a
 * "[[DefineOwnProperty]]" member, both searched for along the prototype chain. Function objects
 * carry their routine as a pointer member whose name selects the calling form. New objects copy
 * the shared prototype pointers kept here, so an object built before those are set gets a null
 * prototype.
 */
#include "Files/Javascript/JS_Object.h"
#include "Platform/ModuleState.h"

#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Exception.h"

namespace {

TZObjectBase* g_objectPrototype = nullptr;
TZObjectBase* g_functionPrototype = nullptr;
// Indexed directly by JSPrototypeKind with no range test, so a kind has to stay below
// kJSProtoCount.
TZObjectBase* g_builtinPrototypes[kJSProtoCount] = {};

// Names that JS_AddBuiltinAccessors leaves off an instance. The lookup is a linear, case-sensitive
// comparison, so the order of the entries does not matter.
constexpr const char* kGlobalBuiltinVariables[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load",
    "background_alpha", "background_blend", "background_color", "background_colour", "background_foreground",
    "background_height", "background_hspeed", "background_htiled", "background_index", "background_showcolor",
    "background_showcolour", "background_visible", "background_vspeed", "background_vtiled", "background_width",
    "background_x", "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width",
    "caption_health", "caption_lives", "caption_score", "current_day", "current_hour", "current_minute",
    "current_month", "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite",
    "debug_mode", "delta_time", "display_aa", "error_last", "error_occurred", "event_action", "event_number",
    "event_object", "event_type", "fps", "fps_real", "game_display_name", "game_id", "game_project_name",
    "game_save_id", "qorvane_version", "health", "iap_data", "instance_count", "instance_id", "keyboard_key",
    "keyboard_lastchar", "keyboard_lastkey", "keyboard_string", "lives", "mouse_button", "mouse_lastbutton",
    "mouse_x", "mouse_y", "os_browser", "os_device", "os_type", "os_version", "pointer_invalid", "pointer_null",
    "program_directory", "room", "room_caption", "room_first", "room_height", "room_last", "room_persistent",
    "room_speed", "room_width", "score", "secure_mode", "show_health", "show_lives", "show_score",
    "temp_directory", "transition_color", "transition_kind", "transition_steps", "undefined", "view_angle",
    "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed", "view_hview", "view_object",
    "view_surface_id", "view_camera", "view_vborder", "view_visible", "view_vspeed", "view_wport", "view_wview",
    "view_xport", "view_xview", "view_yport", "view_yview",
};

// Unset means that there is no such property, while undefined is a value a property can really
// hold. The prototype walk in JS_Object_GetProperty goes on past the first and stops at the
// second.
inline bool IsUnset(const ScriptValue* v) { return Value_Kind(v) == VALUE_UNSET; }
inline bool IsUndefinedOrUnset(const ScriptValue* v) {
    const uint32_t k = Value_Kind(v);
    return k == VALUE_UNDEFINED || k == VALUE_UNSET;
}

// Overwrites the value without releasing what it held, so a cell that owns a reference must be
// freed first, as JS_DefaultDelete does.
void MakeUnset(ScriptValue* v) {
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNSET;
}

// An accessor property is an ordinary object value whose object has the accessor-pair kind. The
// null test has to come before object_kind is read.
bool IsAccessorPair(const ScriptValue* v) {
    return Value_Kind(v) == VALUE_OBJECT && v->obj && v->obj->object_kind == kObjectKindAccessorPair;
}

// The value slot that a slot index reaches without making it; null when never written.
ScriptValue* FindSlotCell(TZObjectBase* object, int32_t index) {
    // Only the upper bound is tested, so the index must not be negative; JS_FindOwnCell rules that
    // out before it calls. Indexes outside the slot array fall back to the member lookup.
    if (object->slots && index < object->slot_capacity) return &object->slots[index];
    return object->FindMemberCell(index);
}

VariableNode* FindMemberNode(TZObjectBase* object, const char* name) {
    return object->variables ? object->variables->FindByName(name) : nullptr;
}

// A member's value kept as a pointer (routine members such as "[[Delete]]").
void* MemberPointer(TZObjectBase* object, const char* name, bool* found) {
    // Null comes back both for a missing member and for one that holds no pointer, and found tells
    // the two apart. JS_Object_DefineOwnProperty and FormOf depend on that difference.
    VariableNode* node = FindMemberNode(object, name);
    *found = node != nullptr;
    return node && Value_Kind(&node->value) == VALUE_PTR ? node->value.ptr : nullptr;
}

JSGetOwnPropertyFn HookServing(TZObjectBase* object) {
    // The nearest object on the chain that has a hook supplies it. Callers still pass the hook
    // their own object, so an object without a hook is served by its prototype's.
    for (TZObjectBase* o = object; o; o = o->prototype)
        if (o->get_own_property) return o->get_own_property;
    return nullptr;
}

// The accessor half (0 getter, 1 setter) of a pair: the function object, or null when empty.
TZObjectBase* PairHalf(const ScriptValue* pair, int32_t half) {
    ScriptValue* cell = FindSlotCell(pair->obj, half);
    // A half that was never filled does not have kind VALUE_ACCESSOR, which SetPairHalf writes, so
    // it reads as empty.
    if (!cell || Value_Kind(cell) != VALUE_ACCESSOR) return nullptr;
    return cell->obj;
}

// Writes value into cell with the given attributes, taking references as Value_CopyAssign does.
void StoreWithFlags(ScriptValue* cell, const ScriptValue* value, uint32_t flags) {
    // The flags are written after the copy so that the given attributes stand whatever the copy
    // left in the cell.
    Value_CopyAssign(cell, value);
    cell->flags = flags;
}

// A slot index known for the name takes the value first. Otherwise the value goes into the
// variable list, where an existing node is reused and a new one is linked only when the name is
// absent, so repeated stores do not pile up duplicates.
void StoreProperty(TZObjectBase* object, const char* name, const ScriptValue* value, uint32_t flags) {
    const int32_t index = Code_Variable_Find(object, name);
    if (index >= 0) {
        StoreWithFlags(object->GetSlot(index), value, flags);
        return;
    }
    // With neither a slot nor a variable list there is nowhere to keep the value, and the store
    // ends without a report.
    if (!object->variables) return;
    VariableNode* node = FindMemberNode(object, name);
    if (!node) node = object->variables->Link(CVariableList::NewNamedNode(name));
    StoreWithFlags(&node->value, value, flags);
}

// Flags of 0 make the member neither writable, enumerable nor configurable, so JS_DefaultDelete
// refuses to remove these internal routines.
void SetPointerMember(TZObjectBase* object, const char* name, void* pointer) {
    ScriptValue v;
    v.ptr = pointer;
    v.flags = 0;
    v.kind = VALUE_PTR;
    StoreProperty(object, name, &v, 0);
}

void SetNumberMember(TZObjectBase* object, const char* name, double number) {
    ScriptValue v;
    Value_MakeReal(&v, number);
    StoreProperty(object, name, &v, 0);
}

// "12" passes, while an empty name, "-1" and "1.5" do not. Leading zeros pass too, so
// JS_DefaultDelete treats "007" as index 7.
bool IsDigitRun(const char* name) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool ClassIs(const TZObjectBase* object, const char* className) {
    return object->class_name && strcmp(object->class_name, className) == 0;
}

// The element store of an Array or Arguments object (its value slot 1), null when it has none.
TZObjectBase* ElementStore(TZObjectBase* object) {
    ScriptValue* cell = FindSlotCell(object, 1);
    return cell && Value_Kind(cell) == VALUE_OBJECT ? cell->obj : nullptr;
}

}  // namespace

// Searches the variable list only; JS_FindOwnCell also covers value slots. The result points into
// the list node and is not a copy, so a write through it changes the property.
ScriptValue* JS_FindMember(TZObjectBase* object, const char* name) {
    VariableNode* node = FindMemberNode(object, name);
    return node ? &node->value : nullptr;
}
void* JS_MemberPointer(TZObjectBase* object, const char* name, bool* found) { return MemberPointer(object, name, found); }
ScriptValue* JS_SlotCell(TZObjectBase* object, int32_t index) { return FindSlotCell(object, index); }
void JS_StoreProperty(TZObjectBase* object, const char* name, const ScriptValue* value, uint32_t attributes) {
    StoreProperty(object, name, value, attributes);
}
void JS_SetPointerMember(TZObjectBase* object, const char* name, void* pointer, uint32_t attributes) {
    ScriptValue v;
    v.ptr = pointer;
    v.flags = 0;
    v.kind = VALUE_PTR;
    StoreProperty(object, name, &v, attributes);
}
void JS_SetNumberMember(TZObjectBase* object, const char* name, double number, uint32_t attributes) {
    ScriptValue v;
    Value_MakeReal(&v, number);
    StoreProperty(object, name, &v, attributes);
}
void JS_SetObjectMember(TZObjectBase* object, const char* name, TZObjectBase* member, uint32_t attributes) {
    ScriptValue v;
    JS_MakeObject(&v, member);
    StoreProperty(object, name, &v, attributes);
}
void JS_SetStringMember(TZObjectBase* object, const char* name, const char* text, uint32_t attributes) {
    ScriptValue v;
    // The value starts as undefined so that Value_SetString never meets uninitialised contents.
    Value_MakeUndefined(&v);
    Value_SetString(&v, text);
    StoreProperty(object, name, &v, attributes);
    // The stored property took its own reference, so the temporary's has to be given up here or
    // the string would leak.
    Value_Free(&v);
}
// Accepts a null object, unlike ClassIs, which reads class_name straight away.
bool JS_ClassIs(const TZObjectBase* object, const char* className) { return object && ClassIs(object, className); }
bool JS_IsAccessorPair(const ScriptValue* value) { return IsAccessorPair(value); }
TZObjectBase* JS_ElementStore(TZObjectBase* object) { return ElementStore(object); }
void JS_MakeUnset(ScriptValue* value) { MakeUnset(value); }

bool JS_IsGlobalBuiltinVariable(const char* name) {
    if (!name) return false;
    for (const char* entry : kGlobalBuiltinVariables)
        if (strcmp(entry, name) == 0) return true;
    return false;
}

// The variable list wins when a name is known both there and as a slot. A cell can be returned
// that holds unset, for instance after a delete, so callers must still test the kind.
ScriptValue* JS_FindOwnCell(TZObjectBase* object, const char* name) {
    if (VariableNode* node = FindMemberNode(object, name)) return &node->value;
    const int32_t index = Code_Variable_Find(object, name);
    if (index < 0) return nullptr;
    return FindSlotCell(object, index);
}

void JS_DefaultGetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name) {
    MakeUnset(out);
    if (ScriptValue* cell = JS_FindOwnCell(object, name)) *out = *cell;
    // The default hook resolves an accessor at once, so its caller receives the getter's result
    // and not the pair. The pair is copied aside because out is about to be overwritten.
    if (IsAccessorPair(out)) {
        ScriptValue pair = *out;
        JS_CallGetter(object, out, &pair);
    }
}

// Out stays unset when no object on the chain has a hook, which callers read as an absent
// property.
void JS_Object_GetOwnProperty(TZObjectBase* object, ScriptValue* out, const char* name) {
    MakeUnset(out);
    if (JSGetOwnPropertyFn hook = HookServing(object)) hook(object, out, name);
}

void JS_Object_GetProperty(TZObjectBase* object, ScriptValue* out, const char* name) {
    MakeUnset(out);
    for (TZObjectBase* o = object; o; o = o->prototype) {
        JS_Object_GetOwnProperty(o, out, name);
        // Anything but unset ends the walk. A property that holds undefined therefore hides one of
        // the same name further up the chain.
        if (!IsUnset(out)) return;
    }
}

// Resolves an accessor pair with the original object as self, even when the pair was found on a
// prototype. An absent property leaves out unset, so callers should be ready for that as well as
// for undefined.
void JS_Object_Get(TZObjectBase* object, ScriptValue* out, const char* name) {
    JS_Object_GetProperty(object, out, name);
    if (IsUndefinedOrUnset(out)) return;
    if (IsAccessorPair(out)) {
        ScriptValue pair = *out;
        ScriptValue* getter = FindSlotCell(pair.obj, 0);
        if (!getter || IsUndefinedOrUnset(getter)) {
            Value_MakeUndefined(out);
            return;
        }
        ScriptValue temporary;
        // Starting from undefined means that a getter half whose routine pointer is null, and so
        // writes nothing, still gives a proper value.
        Value_MakeUndefined(&temporary);
        JS_CallGetter(object, &temporary, &pair);
        *out = temporary;
    }
}

// An own property decides by itself whether it can be written. Without one, the inherited property
// is consulted, and after that whether the object may still grow.
bool JS_Object_CanPut(TZObjectBase* object, const char* name) {
    ScriptValue own;
    // Set beforehand so that an object with no hook on its chain is handled as having no own
    // property.
    Value_MakeUndefined(&own);
    if (JSGetOwnPropertyFn hook = HookServing(object)) hook(object, &own, name);
    if (IsUndefinedOrUnset(&own)) {
        if (!object->prototype) return object->IsExtensible();
        ScriptValue inherited;
        JS_Object_GetProperty(object, &inherited, name);
        if (IsUndefinedOrUnset(&inherited) || IsAccessorPair(&inherited)) return object->IsExtensible();
        // A read-only data property on a prototype blocks the write, even where the object itself
        // could take a new member.
        return (inherited.flags & kValueWritable) != 0;
    }
    if (IsAccessorPair(&own)) {
        ScriptValue* setter = FindSlotCell(own.obj, 1);
        // An own accessor accepts a write only when its setter half, slot 1, has been filled.
        return setter && !IsUndefinedOrUnset(setter);
    }
    return (own.flags & kValueWritable) != 0;
}

// Returns true when out has been given an answer. False means that the value is not an object or
// the key was not found, and out is then left as it was.
bool JS_GetElement(ScriptValue* objectValue, ScriptValue* key, ScriptValue* out) {
    if (!objectValue || objectValue->kind != VALUE_OBJECT || !objectValue->obj) return false;
    TZObjectBase* object = objectValue->obj;
    if (ClassIs(object, "Array")) {
        TZObjectBase* store = ElementStore(object);
        // The unsigned cast folds the negative case into the upper-bound test: key -1 becomes
        // 4294967295, which is beyond any slot count, and reads as undefined.
        const uint32_t index = uint32_t(Arg_Int32(key, 0));
        if (!store || index >= uint32_t(store->slot_count)) {
            out->kind = VALUE_UNDEFINED;
            return true;
        }
        ScriptValue* element = FindSlotCell(store, int32_t(index));
        if (element) {
            Value_CopyAssign(out, element);
        } else {
            Value_Free(out);
            // An index in range can still have no cell; such a hole reads as the store's fill
            // kind.
            out->kind = store->new_value_kind;
        }
        return true;
    }
    VariableNode* node = object->variables ? object->variables->FindByKey(key) : nullptr;
    if (!node) return false;
    Value_CopyAssign(out, &node->value);
    return true;
}

int JS_Object_DefineOwnProperty(TZObjectBase* object, const char* name, ScriptValue* descriptor,
                                bool throwOnRefusal) {
    // The nearest object with the member supplies the routine, but the property is defined on the
    // original object. A member that is present without a pointer ends the search, and the default
    // rules then apply.
    for (TZObjectBase* o = object; o; o = o->prototype) {
        bool found = false;
        void* routine = MemberPointer(o, "[[DefineOwnProperty]]", &found);
        if (!found) continue;
        if (routine)
            return reinterpret_cast<JSDefineOwnPropertyFn>(routine)(object, name, descriptor, throwOnRefusal);
        break;
    }
    return JS_DefaultDefineOwnProperty(object, name, descriptor, throwOnRefusal);
}

// Undefined counts as data, since a property may hold it; only unset and accessor pairs are
// excluded.
bool JS_IsDataDescriptor(const ScriptValue* value) { return !IsUnset(value) && !IsAccessorPair(value); }

int JS_DefaultDefineOwnProperty(TZObjectBase* object, const char* name, ScriptValue* descriptor,
                                bool throwOnRefusal) {
    // A refusal is reported by code only. The two codes let the caller know whether it was asked
    // to throw.
    const int reject = throwOnRefusal ? kDefineRefusedThrow : kDefineRefused;
    ScriptValue current;
    MakeUnset(&current);
    if (JSGetOwnPropertyFn hook = HookServing(object)) hook(object, &current, name);
    uint32_t flags = descriptor->flags;
    if (IsUndefinedOrUnset(&current)) {
        if (!object->IsExtensible()) return reject;
        StoreProperty(object, name, descriptor, flags);
        return kDefineDone;
    }
    // An unset descriptor asks for no change to the existing property.
    if (IsUnset(descriptor)) return kDefineDone;
    // Repeating the same value and flags succeeds even on a locked property. Accessor pairs are
    // compared by object identity, so a newly built pair with the same functions does not match
    // here.
    if (JS_SameValue(&current, descriptor) && current.flags == descriptor->flags) return kDefineDone;
    const bool currentConfigurable = (current.flags & kValueConfigurable) != 0;
    // A property that is not configurable can neither become configurable again nor be made
    // enumerable.
    if (!currentConfigurable) {
        if (descriptor->flags & kValueConfigurable) return reject;
        if ((descriptor->flags & kValueEnumerable) && !(current.flags & kValueEnumerable)) return reject;
    }
    if (JS_IsDataDescriptor(descriptor) != JS_IsDataDescriptor(&current)) {
        if (!currentConfigurable) return reject;
        // On a switch between data and accessor, enumerable and configurable survive only if the
        // current property has them too, while other bits come from the descriptor. For example, a
        // configurable but not enumerable property given all three bits ends up configurable and
        // writable.
        flags = descriptor->flags & (current.flags | ~uint32_t(kValueEnumerable | kValueConfigurable));
    } else if (JS_IsDataDescriptor(descriptor)) {
        // Once a data property is neither configurable nor writable, it cannot be made writable
        // again, and a definition must carry the value it already has.
        if (!currentConfigurable && !(current.flags & kValueWritable)) {
            if (descriptor->flags & kValueWritable) return reject;
            if (!JS_SameValue(descriptor, &current)) return reject;
        }
    } else {
        Script_Error("these are both accessors i guess??");
    }
    StoreProperty(object, name, descriptor, flags);
    return kDefineDone;
}

bool JS_SameValue(const ScriptValue* a, const ScriptValue* b) {
    const uint32_t kind = Value_Kind(a);
    // No conversion takes place between kinds, so real 1 and int32 1 are different here.
    if (kind != Value_Kind(b)) return false;
    switch (kind) {
        case VALUE_REAL: return a->real == b->real;
        case VALUE_INT32: return a->v32 == b->v32;
        case VALUE_INT64: return a->v64 == b->v64;
        // A boolean is kept in the real field, and any non-zero number there counts as true, so 1
        // and 2 match.
        case VALUE_BOOL: return (a->real != 0.0) == (b->real != 0.0);
        case VALUE_STRING: {
            const char* x = Value_StringText(a);
            const char* y = Value_StringText(b);
            // A string without text compares equal to an empty one.
            return strcmp(x ? x : "", y ? y : "") == 0;
        }
        case VALUE_UNDEFINED:
        case VALUE_NULL: return true;
        case VALUE_OBJECT: return a->obj == b->obj;
        default: return false;
    }
}

namespace {

// Reads one descriptor field; false when the descriptor object has no such property.
bool DescriptorField(TZObjectBase* object, const char* name, ScriptValue* out) {
    // The lookup follows the prototype chain, so inherited descriptor fields count. A field
    // present with the value undefined also counts as given.
    JS_Object_GetProperty(object, out, name);
    return !IsUnset(out);
}

bool IsCallableOrUndefined(const ScriptValue* v) {
    return Value_Kind(v) == VALUE_UNDEFINED || JS_IsCallable(v);
}

TZObjectBase* NewAccessorPairObject() {
    // Slot 0 is the getter and slot 1 the setter. The unset fill kind lets PairHalf see a half
    // that nobody filled as empty.
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    pair->object_kind = kObjectKindAccessorPair;
    return pair;
}

void SetPairHalf(TZObjectBase* pair, int32_t half, const ScriptValue* function) {
    // An undefined function passes IsCallableOrUndefined and then simply leaves the half empty.
    if (Value_Kind(function) != VALUE_OBJECT) return;
    ScriptValue* cell = pair->GetSlot(half);
    cell->obj = function->obj;
    cell->flags = 0;
    cell->kind = VALUE_ACCESSOR;
}

}  // namespace

// Returns 0 on success and 1 on refusal. On 1, out may already be partly filled, so it should not
// be used as a descriptor.
int JS_ToPropertyDescriptor(ScriptValue* out, ScriptValue* descriptorObject) {
    if (Value_Kind(descriptorObject) != VALUE_OBJECT || !descriptorObject->obj) return 1;
    TZObjectBase* object = descriptorObject->obj;
    Value_MakeUndefined(out);
    bool dataField = false;
    ScriptValue field;
    if (DescriptorField(object, "value", &field)) {
        *out = field;
        // The copied flags describe the "value" field on the descriptor object, not the property
        // being defined, so they are cleared before the requested attributes are gathered.
        out->flags = 0;
        dataField = true;
    }
    const struct {
        const char* name;
        uint32_t bit;
    } attributes[] = {{"enumerable", kValueEnumerable}, {"configurable", kValueConfigurable}, {"writable", kValueWritable}};
    for (const auto& attribute : attributes) {
        if (!DescriptorField(object, attribute.name, &field)) continue;
        if (JS_ToBoolean(&field)) out->flags |= attribute.bit;
        // Mentioning writable is enough, whatever its value: a descriptor with writable false and
        // a getter is refused, because data and accessor fields may not be mixed.
        if (attribute.bit == kValueWritable) dataField = true;
    }
    if (DescriptorField(object, "get", &field)) {
        if (!IsCallableOrUndefined(&field) || dataField) return 1;
        // The attribute bits gathered so far must end up on the value that holds the pair, because
        // that is where JS_DefaultDefineOwnProperty reads them.
        const uint32_t flags = out->flags;
        TZObjectBase* pair = NewAccessorPairObject();
        SetPairHalf(pair, 0, &field);
        out->obj = pair;
        out->flags = flags;
        out->kind = VALUE_OBJECT;
    }
    if (!DescriptorField(object, "set", &field)) return 0;
    if (!IsCallableOrUndefined(&field) || dataField) return 1;
    // When a getter already created the pair, the setter joins it. With "set" alone a new pair is
    // made whose getter half stays empty.
    if (!IsAccessorPair(out)) {
        const uint32_t flags = out->flags;
        out->obj = NewAccessorPairObject();
        out->flags = flags;
        out->kind = VALUE_OBJECT;
    }
    SetPairHalf(out->obj, 1, &field);
    return 0;
}

void JS_DefaultDelete(TZObjectBase* object, ScriptValue* out, const char* name, bool throwOnRefusal) {
    if (IsDigitRun(name) && (ClassIs(object, "Array") || ClassIs(object, "Arguments"))) {
        TZObjectBase* store = ElementStore(object);
        // Longer digit runs than any slot count can reach are out of range without being parsed.
        const bool shortRun = strlen(name) <= 10;
        // Ten digits cover the largest int32, 2147483647, and a run such as 9999999999 still fits
        // in long long. The range test therefore works on the full number before it is narrowed.
        const long long index = shortRun ? atoll(name) : -1;
        const bool inRange = store && index >= 0 && index < store->slot_count;
        if (inRange) Value_Free(store->GetSlot(int32_t(index)));
        Value_MakeBool(out, inRange);
        return;
    }
    if (VariableNode* node = FindMemberNode(object, name)) {
        // The attribute is tested before anything is removed, so a refusal leaves the property
        // intact.
        if (!(node->value.flags & kValueConfigurable)) {
            if (throwOnRefusal) JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
            Value_MakeBool(out, false);
            return;
        }
        object->variables->Remove(node);
        Value_MakeBool(out, true);
        return;
    }
    const int32_t index = Code_Variable_Find(object, name);
    ScriptValue* cell = index >= 0 ? FindSlotCell(object, index) : nullptr;
    // Deleting a property that does not exist counts as success.
    if (!cell || IsUnset(cell)) {
        Value_MakeBool(out, true);
        return;
    }
    if (!(cell->flags & kValueConfigurable)) {
        if (throwOnRefusal) JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        Value_MakeBool(out, false);
        return;
    }
    // A slot cannot be unlinked as a list node can, so its contents are released and the cell is
    // then marked unset, which lookups take as absent. The order matters, because MakeUnset erases
    // the pointer that Value_Free needs.
    Value_Free(cell);
    MakeUnset(cell);
    Value_MakeBool(out, true);
}

// ---------------------------------------------------------------------------------------------
// Calls

bool JS_IsCallable(const ScriptValue* value) {
    switch (Value_Kind(value)) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL: return false;
        case VALUE_OBJECT:
            // The members must be on the object itself, not on a prototype, and their presence is
            // enough even without a pointer. Functions from JS_NewBuiltinFunction carry neither
            // name, so this test answers false for them.
            return value->obj &&
                   (FindMemberNode(value->obj, "[[Call_Script]]") || FindMemberNode(value->obj, "[[Call_Cpp]]"));
        default: Script_Error("unhandled type for JS_IsCallable"); return false;
    }
}

namespace {

// Runs an engine routine behind a function object; a script function needs the interpreter,
// which answers through its own call hook.
enum class CallForm { None, Script, Cpp, CppBuiltin };

// The first member name found decides the form, in the order script, native, built-in accessor.
// The routine can still be null for a form that was found, which is why callers test it before the
// call.
CallForm FormOf(TZObjectBase* function, void** routine) {
    bool found = false;
    *routine = MemberPointer(function, "[[Call_Script]]", &found);
    if (found) return CallForm::Script;
    *routine = MemberPointer(function, "[[Call_Cpp]]", &found);
    if (found) return CallForm::Cpp;
    *routine = MemberPointer(function, "[[Call_Cpp_Builtin]]", &found);
    if (found) return CallForm::CppBuiltin;
    return CallForm::None;
}

}  // namespace

void JS_CallGetter(TZObjectBase* self, ScriptValue* out, ScriptValue* accessorValue) {
    if (!IsAccessorPair(accessorValue)) return;
    TZObjectBase* function = PairHalf(accessorValue, 0);
    if (!function) {
        out->kind = VALUE_UNDEFINED;
        return;
    }
    // Each successful JS_EnterCall is matched by the JS_LeaveCall at the end, so the cases below
    // must break and not return. When entry is refused the getter reads as undefined.
    if (!JS_EnterCall()) {
        out->kind = VALUE_UNDEFINED;
        return;
    }
    void* routine = nullptr;
    CInstance* instance = reinterpret_cast<CInstance*>(self);
    switch (FormOf(function, &routine)) {
        case CallForm::Script: JS_RunScriptFunction(function, self, out, 0, nullptr, false); break;
        case CallForm::Cpp:
            // The object is passed as both self and other, under the CInstance type the routine
            // expects.
            if (routine) reinterpret_cast<BuiltinFunctionPtr>(routine)(out, instance, instance, 0, nullptr);
            break;
        case CallForm::CppBuiltin:
            if (routine) reinterpret_cast<JSBuiltinAccessorFn>(routine)(instance, 0, out);
            break;
        default: break;
    }
    JS_LeaveCall();
}

void JS_CallSetter(TZObjectBase* self, ScriptValue* value, ScriptValue* accessorValue) {
    if (!IsAccessorPair(accessorValue)) return;
    TZObjectBase* function = PairHalf(accessorValue, 1);
    // Without a setter half the assignment is dropped quietly; JS_Object_CanPut is how a caller
    // learns of that beforehand.
    if (!function || !JS_EnterCall()) return;
    void* routine = nullptr;
    CInstance* instance = reinterpret_cast<CInstance*>(self);
    switch (FormOf(function, &routine)) {
        case CallForm::Script: {
            // Receives the setter's return value, which is thrown away. It has to start as a valid
            // value because Value_Free runs on it whether or not the setter wrote anything.
            ScriptValue temporary;
            Value_MakeUndefined(&temporary);
            JS_RunScriptFunction(function, self, &temporary, 1, value, true);
            Value_Free(&temporary);
            break;
        }
        case CallForm::Cpp:
            if (routine) {
                ScriptValue temporary;
                Value_MakeUndefined(&temporary);
                reinterpret_cast<BuiltinFunctionPtr>(routine)(&temporary, instance, instance, 1, value);
                Value_Free(&temporary);
            }
            break;
        case CallForm::CppBuiltin:
            // Built-in getters and setters share one signature: the getter writes through the last
            // argument and the setter reads the new value from it.
            if (routine) reinterpret_cast<JSBuiltinAccessorFn>(routine)(instance, 0, value);
            break;
        default: break;
    }
    JS_LeaveCall();
}

// Answers 1 for an instance, 0 for no instance, and 2 when the function has no prototype object in
// slot 0 to compare with. The walk begins at the value's prototype, so the companion object is not
// an instance merely by being the companion.
int JS_DefaultHasInstance(TZObjectBase* function, ScriptValue* value) {
    if (Value_Kind(value) != VALUE_OBJECT || !value->obj) return 0;
    ScriptValue* companion = FindSlotCell(function, 0);
    if (!companion || Value_Kind(companion) != VALUE_OBJECT) return 2;
    for (TZObjectBase* o = value->obj->prototype; o; o = o->prototype)
        if (o == companion->obj) return 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Value typing

bool JS_ToBoolean(const ScriptValue* value) {
    switch (Value_Kind(value)) {
        // Comparing the number with itself filters out NaN, which is not equal to itself and must
        // count as false.
        case VALUE_REAL: return value->real != 0.0 && value->real == value->real;
        case VALUE_INT32: return value->v32 != 0;
        case VALUE_INT64: return value->v64 != 0;
        case VALUE_STRING: {
            const char* text = Value_StringText(value);
            // Only empty text is false, so "0" and "false" are both true.
            return text && *text;
        }
        case VALUE_OBJECT: return true;
        case VALUE_BOOL: return value->real != 0.0;
        case VALUE_UNDEFINED:
        case VALUE_NULL: return false;
        default: Script_Error("unhandled type (%d) for JS_ToBoolean", int(Value_Kind(value))); return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Object creation

void JS_NewPlainObject(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    TZObjectBase* object = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    object->prototype = g_objectPrototype;
    object->object_flags |= 1;
    object->class_name = "Object";
    object->get_own_property = JS_DefaultGetOwnProperty;
    SetPointerMember(object, "[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete));
    SetPointerMember(object, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty));
    // The old contents are released before the fields are overwritten, since afterwards the
    // pointer to them would be gone.
    Value_Free(result);
    result->obj = object;
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

namespace {

int HasInstanceRoutine(TZObjectBase* function, ScriptValue* value) { return JS_DefaultHasInstance(function, value); }

}  // namespace

// No get_own_property hook is set here, so property reads on the function rely on one further
// along the g_functionPrototype chain.
TZObjectBase* JS_NewBuiltinFunction(JSBuiltinAccessorFn routine, int32_t length) {
    TZObjectBase* function = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    function->prototype = g_functionPrototype;
    function->object_flags |= 1;
    function->class_name = "Function";
    SetPointerMember(function, "[[Call_Cpp_Builtin]]", reinterpret_cast<void*>(routine));
    SetPointerMember(function, "[[HasInstance]]", reinterpret_cast<void*>(&HasInstanceRoutine));
    SetPointerMember(function, "[[Construct]]", reinterpret_cast<void*>(&JS_NewPlainObject));
    SetNumberMember(function, "length", length);
    return function;
}

// Differs from JS_NewBuiltinFunction in its call member and in having no "[[Construct]]" member of
// its own.
TZObjectBase* JS_NewNativeFunction(BuiltinFunctionPtr routine, int32_t length) {
    TZObjectBase* function = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    function->object_flags |= 1;
    function->prototype = g_functionPrototype;
    function->class_name = "Function";
    SetPointerMember(function, "[[Call_Cpp]]", reinterpret_cast<void*>(routine));
    SetPointerMember(function, "[[HasInstance]]", reinterpret_cast<void*>(&HasInstanceRoutine));
    SetNumberMember(function, "length", length);
    return function;
}

TZObjectBase* JS_AddMethod(TZObjectBase* owner, const char* name, BuiltinFunctionPtr routine, int32_t length,
                           uint32_t attributes) {
    TZObjectBase* function = JS_NewNativeFunction(routine, length);
    JS_SetObjectMember(owner, name, function, attributes);
    return function;
}

// Links the two objects both ways: the companion names its owner as "constructor", and the owner
// keeps the companion in value slot 0, where JS_DefaultHasInstance looks for it. Neither link is
// enumerable.
void JS_SetPrototypeCompanion(TZObjectBase* owner) {
    TZObjectBase* companion = TZObjectBase_New(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    companion->prototype = g_objectPrototype;
    JS_SetObjectMember(companion, "constructor", owner, kValueConfigurable | kValueWritable);
    ScriptValue v;
    JS_MakeObject(&v, companion, kValueConfigurable | kValueWritable);
    StoreWithFlags(owner->GetSlot(0), &v, v.flags);
}

TZObjectBase* JS_NewBuiltinAccessor(JSBuiltinAccessorFn getter, JSBuiltinAccessorFn setter) {
    TZObjectBase* pair = NewAccessorPairObject();
    const JSBuiltinAccessorFn halves[2] = {getter, setter};
    for (int32_t half = 0; half < 2; ++half) {
        // A null routine leaves its half empty. A variable without a setter is thus seen as
        // read-only by JS_Object_CanPut.
        if (!halves[half]) continue;
        ScriptValue function;
        // The half index doubles as the function's length: a getter takes 0 arguments and a setter
        // 1.
        function.obj = JS_NewBuiltinFunction(halves[half], half);
        function.flags = 0;
        function.kind = VALUE_OBJECT;
        SetPairHalf(pair, half, &function);
    }
    return pair;
}

// Builds fresh pair and function objects on each call, so instances do not share them. The
// properties are enumerable but not configurable, and the default delete refuses to remove them.
void JS_AddBuiltinAccessors(TZObjectBase* instance) {
    const int32_t count = Variable_BuiltinCount();
    for (int32_t i = 0; i < count; ++i) {
        const BuiltinVariable* variable = Variable_GetBuiltin(i);
        if (!variable || !variable->name || JS_IsGlobalBuiltinVariable(variable->name)) continue;
        ScriptValue pair;
        pair.obj = JS_NewBuiltinAccessor(variable->getter, variable->setter);
        pair.flags = 0;
        pair.kind = VALUE_OBJECT;
        StoreProperty(instance, variable->name, &pair, kValueEnumerable);
    }
}

TZObjectBase* JS_ObjectPrototype() { return g_objectPrototype; }
TZObjectBase* JS_FunctionPrototype() { return g_functionPrototype; }
void JS_SetObjectPrototype(TZObjectBase* prototype) { g_objectPrototype = prototype; }
void JS_SetFunctionPrototype(TZObjectBase* prototype) { g_functionPrototype = prototype; }

// Null until the kind has been set, and again after JS_Object_Reset.
TZObjectBase* JS_BuiltinPrototype(JSPrototypeKind kind) { return g_builtinPrototypes[kind]; }
void JS_SetBuiltinPrototype(JSPrototypeKind kind, TZObjectBase* prototype) { g_builtinPrototypes[kind] = prototype; }

// Forgets the pointers without releasing the objects, so that a later start does not pick up
// prototypes from the previous run.
void JS_Object_Reset() {
    for (TZObjectBase*& prototype : g_builtinPrototypes) prototype = nullptr;
    g_objectPrototype = nullptr;
    g_functionPrototype = nullptr;
}

namespace {
// The initialiser is there for its side effect: it registers the reset routine during static
// initialisation, and the constant itself is not read here.
const bool kResetRegistered = Module_RegisterReset(kLevelJavascript, JS_Object_Reset);
}  // namespace
