/*
 * Collects the instances a with block visits and steps through them. With_Begin saves self and
 * other, turns the target into a list and sets self to the first instance; With_Next walks the
 * cursor back through the list until it meets the null in element 0; With_End frees the list and
 * restores both saved values. When With_Begin returns 0 or -1 there is no list, and self and other
 * are unchanged.
 */
#include "Files/Room/Room_With.h"

#include <initializer_list>

#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Platform/MemoryManager.h"

namespace {

CInstance** NewList(int32_t count) {
    return static_cast<CInstance**>(MemoryManager_Alloc(uint32_t(count) * sizeof(CInstance*), __FILE__, __LINE__, true));
}

// One instance: list {null}, cursor after it.
void Single(WithIterator* it) {
    // The element is not written here, so its null has to come from the allocation.
    it->list = NewList(1);
    it->cursor = it->list + 1;
}

// Fills the list so that the block visits the instances from the last given to the first: each
// element holds the instance given before it (the first element null), and self becomes the last.
template <typename Next>
int32_t Fill(WithIterator* it, CInstance** self, CInstance** other, int32_t count, Next next) {
    // For a, b, c from next, the list becomes {null, a, b} and self becomes c. With_Next then
    // gives b and a, and stops at the null. The count must match what next can deliver.
    it->list = NewList(count);
    *other = it->savedSelf;
    CInstance* previous = nullptr;
    for (int32_t k = 0; k < count; ++k) {
        CInstance* instance = next();
        it->list[k] = previous;
        previous = instance;
    }
    *self = previous;
    it->cursor = it->list + count;
    return count;
}

}  // namespace

int32_t With_Begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target) {
    it->savedSelf = *self;
    it->savedOther = *other;
    it->list = nullptr;
    it->cursor = nullptr;

    if (target == -1 || target == -6) {
        Single(it);
        *other = it->savedSelf;
        return 1;
    }
    if (target == -2) {
        Single(it);
        *self = it->savedOther;
        *other = it->savedSelf;
        return 1;
    }
    if (target == -3) {
        CRoom* room = Room_GetCurrent();
        int32_t count = 0;
        for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next)
            if (i->IsActive()) ++count;
        if (count == 0) return 0;
        CInstance* walk = room->active.first;
        // Repeats the walk with the same test as the count above, so the inner loop finds an
        // active instance each time before the chain ends.
        return Fill(it, self, other, count, [&walk]() {
            while (!walk->IsActive()) walk = walk->next;
            CInstance* found = walk;
            walk = walk->next;
            return found;
        });
    }
    if (target >= 0 && target < kObjectIndexLimit) {
        CObject* object = Object_Find(target);
        if (!object) return 0;
        GatheringList_Reset();
        for (ObjectInstanceNode* n = object->descendants.head; n; n = n->next)
            if (n->instance && n->instance->IsActive()) GatheringList_Append(n->instance);
        // An instance waiting to change object joins the new object's list only at the flush, so
        // the pending lists are searched as well. They match the exact object index, not
        // descendants.
        for (InstanceArray* pending : {&Instance_PendingObjectChanges(), &Instance_PendingActivations()})
            for (int32_t k = 0; k < pending->count; ++k) {
                CInstance* i = pending->items[k];
                if (i->IsActive() && i->object_index == target) GatheringList_Append(i);
            }
        // Taken before Fill, because TakeFirst draws the entries out of the shared gathering list.
        const int32_t count = GatheringList_Count();
        if (count == 0) {
            GatheringList_Reset();
            return 0;
        }
        const int32_t result = Fill(it, self, other, count, []() { return GatheringList_TakeFirst(); });
        GatheringList_Reset();
        return result;
    }
    if (target >= kObjectIndexLimit) {
        CInstance* instance = Instance_FindById(target);
        if (!instance || !instance->IsActive()) return 0;
        Single(it);
        *other = it->savedSelf;
        *self = instance;
        return 1;
    }
    // Negative targets not handled above end here, with nothing to iterate.
    return -1;
}

// Once it has returned false at the null it must not be called again, as the cursor would step in
// front of the list.
bool With_Next(WithIterator* it, CInstance** self) {
    if (!it->list) return false;
    --it->cursor;
    CInstance* instance = *it->cursor;
    if (!instance) return false;
    *self = instance;
    return true;
}

void With_End(WithIterator* it, CInstance** self, CInstance** other) {
    MemoryManager_Free(it->list);
    it->list = nullptr;
    *self = it->savedSelf;
    *other = it->savedOther;
}
