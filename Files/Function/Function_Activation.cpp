// The deactivation and activation built-ins of the motion, instance and room group, and
// instance_id_get. A change of activation flips the instance's flag at once, so that later
// queries of the same event already see it, and lists the instance for the flush, which moves it
// between the room's active and deactivated lists after the event phase.
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Game_Builtins.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"

namespace {

void SetDeactivatedNow(CInstance* instance, bool flag) {
    instance->SetDeactivated(flag);
    Instance_PendingActivations().Append(instance);
}

// Calls f for the room's instances in list order, the active list first: with active, those
// neither marked nor deactivated; otherwise those deactivated and not marked. Both lists are
// walked because an instance changed earlier in the same event still sits in its old list until
// the flush. A flip of the flag by f leaves the lists as they are: each instance is met once.
template <class F>
void ForEachCandidate(bool active, F f) {
    CRoom* room = Room_GetCurrent();
    if (!room) return;
    for (CInstanceList* list : {&room->active, &room->deactivated})
        for (CInstance* i = list->first; i; i = i->next)
            if (!i->marked && (i->deactivated == 0) == active) f(i);
}

struct Region {
    float left, top, width, height;
};

Region ReadRegion(ScriptValue* args) {
    return {Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3)};
}

// Wholly outside the region, by the instance's bounding box.
bool OutsideByBox(CInstance* i, const Region& r) {
    i->UpdateBoundingBox();
    return r.left > float(i->bbox_right) || float(i->bbox_left) > r.left + r.width || r.top > float(i->bbox_bottom) ||
           float(i->bbox_top) > r.top + r.height;
}

// An instance without sprite and mask is tested by its position instead of its box.
bool OutsideForActivation(CInstance* i, const Region& r) {
    if (i->sprite_index < 0 && i->mask_index < 0)
        return r.left > i->x || i->x > r.left + r.width || r.top > i->y || i->y > r.top + r.height;
    return OutsideByBox(i, r);
}

// notme: the caller stays active when the call deactivated it.
void KeepCaller(CInstance* self, bool notme) {
    if (notme && self && !self->marked && self->deactivated) SetDeactivatedNow(self, false);
}

// Row 0 of an array argument as numbers (object indices or instance ids); empty for any other
// value.
std::vector<int32_t> IdList(ScriptValue* value) {
    std::vector<int32_t> out;
    if (Value_Kind(value) != VALUE_ARRAY) return out;
    ScriptValue item;
    for (int32_t k = 0; Array_GetElement(&item, value, k); ++k) out.push_back(Value_ToInt32(&item));
    return out;
}

// Does an entry of the list name the instance, its object or an ancestor of its object?
bool Matches(const CInstance* i, const std::vector<int32_t>& list) {
    for (int32_t entry : list) {
        if (entry == i->id || entry == i->object_index) return true;
        if (i->object && Object_Exists(entry) && i->object->IsOrDescendsFrom(entry)) return true;
    }
    return false;
}

}  // namespace

void F_InstanceIdGet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t variable = Variable_FindBuiltin("instance_id");
    const BuiltinVariable* record = variable >= 0 ? Variable_GetBuiltin(variable) : nullptr;
    if (!record || !record->getter) return;
    Value_Free(result);
    record->getter(self, Arg_Int32(args, 0), result);
}

void F_InstanceDeactivateAll(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    const bool notme = Arg_Bool(args, 0);
    ForEachCandidate(true, [](CInstance* i) { SetDeactivatedNow(i, true); });
    if (notme && self && !self->marked) SetDeactivatedNow(self, false);
}

void F_InstanceDeactivateObject(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue* args) {
    CInstanceIterator it;
    it.Init(Arg_Int32(args, 0), self, other, false);
    std::vector<CInstance*> collected;
    collected.reserve(32);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        if (!i->IsActive()) continue;
        i->SetDeactivated(true);
        collected.push_back(i);
    }
    for (CInstance* i : collected) Instance_PendingActivations().Append(i);
}

void F_InstanceDeactivateRegion(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    const Region region = ReadRegion(args);
    const bool inside = Arg_Bool(args, 4);
    const bool notme = Arg_Bool(args, 5);
    ForEachCandidate(true, [&](CInstance* i) {
        if (OutsideByBox(i, region) != inside) SetDeactivatedNow(i, true);
    });
    KeepCaller(self, notme);
}

void F_InstanceActivateAll(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    ForEachCandidate(false, [](CInstance* i) { SetDeactivatedNow(i, false); });
}

void F_InstanceActivateObject(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_Int32(args, 0);
    if (target == -1 || target == -2) {
        CInstance* one = target == -1 ? self : other;
        if (one && !one->marked) SetDeactivatedNow(one, false);
        return;
    }
    if (target == -3) {
        ForEachCandidate(false, [](CInstance* i) { SetDeactivatedNow(i, false); });
        return;
    }
    if (target >= kObjectIndexLimit) {
        CInstance* one = Instance_FindById(target);
        if (one && one->deactivated && !one->marked) SetDeactivatedNow(one, false);
        return;
    }
    if (target < 0) return;
    ForEachCandidate(false, [target](CInstance* i) {
        if (i->object_index == target || (i->object && i->object->IsOrDescendsFrom(target))) SetDeactivatedNow(i, false);
    });
}

void F_InstanceActivateRegion(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const Region region = ReadRegion(args);
    const bool inside = Arg_Bool(args, 4);
    ForEachCandidate(false, [&](CInstance* i) {
        if (OutsideForActivation(i, region) != inside) SetDeactivatedNow(i, false);
    });
}

void F_InstanceDeactivateRegionSpecial(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    const Region region = ReadRegion(args);
    const bool inside = Arg_Bool(args, 4);
    const bool notme = Arg_Bool(args, 5);
    const std::vector<int32_t> keep = IdList(&args[6]);
    const std::vector<int32_t> always = IdList(&args[7]);
    ForEachCandidate(true, [&](CInstance* i) {
        if (Matches(i, always))
            SetDeactivatedNow(i, true);
        else if (!Matches(i, keep) && OutsideByBox(i, region) != inside)
            SetDeactivatedNow(i, true);
    });
    KeepCaller(self, notme);
}
