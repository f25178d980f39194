/*
 * Walks the instances a target stands for, one at a time, as a small state machine. Init chooses
 * the starting state, and Next steps past the current instance. For an object target, Settle then
 * searches forward through the object's descendants list, the pending object changes, the pending
 * activations and, if asked for, the room's deactivated instances. The lists are read in place and
 * not copied, so changes made to them between steps affect the walk.
 */
#include "Files/Object/Instance_Iterator.h"

#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"

void CInstanceIterator::Init(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated) {
    *this = CInstanceIterator{};
    m_target = target;
    // The flag matters only to an object target: -3 walks the active list alone, and a single
    // instance is given whatever the flag says.
    m_includeDeactivated = includeDeactivated;
    if (target == -1 || target == -2) {
        m_single = target == -1 ? self : other;
        m_state = m_single ? kSingle : kDone;
        m_current = m_single;
        return;
    }
    if (target == -3) {
        CRoom* room = Room_GetCurrent();
        m_active = room ? room->active.first : nullptr;
        m_state = m_active ? kAll : kDone;
        m_current = m_active;
        return;
    }
    if (target >= kObjectIndexLimit) {
        m_single = Instance_FindById(target);
        m_state = m_single ? kSingle : kDone;
        m_current = m_single;
        return;
    }
    // A negative or unknown target leaves the state set by the reset, so the iteration is over
    // before it starts.
    if (target < 0 || !(m_object = Object_Find(target))) return;
    m_state = kDescendants;
    m_node = m_object->descendants.head;
    Settle();
}

// An instance whose activation changed twice in one event is listed twice, and one that was
// active all along still sits in the object's lists, which the walk has visited already.
bool CInstanceIterator::SeenBefore(const InstanceArray& list, int32_t position) const {
    const CInstance* instance = list.items[position];
    for (int32_t k = 0; k < position; ++k)
        if (list.items[k] == instance) return true;
    // This check is what keeps an instance already given by the descendants stage from being given
    // again.
    return m_object && m_object->descendants.Contains(instance);
}

void CInstanceIterator::Settle() {
    m_current = nullptr;
    for (;;) {
        switch (m_state) {
            case kDone:
            case kSingle:
            case kAll:
                return;
            case kDescendants:
                // A node without an instance ends this stage just as the end of the list does.
                if (m_node && m_node->instance) {
                    m_current = m_node->instance;
                    return;
                }
                m_state = kObjectChanges;
                m_position = 0;
                break;
            case kObjectChanges:
            case kActivationChanges: {
                const InstanceArray& list = m_state == kObjectChanges ? Instance_PendingObjectChanges()
                                                                      : Instance_PendingActivations();
                // Both pending lists are matched on the exact object index, while the deactivated
                // list below also accepts descendants. Only activations are checked for repeats.
                while (m_position < list.count &&
                       (list.items[m_position]->object_index != m_target ||
                        (m_state == kActivationChanges && SeenBefore(list, m_position))))
                    ++m_position;
                if (m_position < list.count) {
                    m_current = list.items[m_position];
                    return;
                }
                // The two pending lists share the position, so it must return to zero before the
                // second is searched.
                m_position = 0;
                if (m_state == kObjectChanges) {
                    m_state = kActivationChanges;
                } else if (m_includeDeactivated) {
                    CRoom* room = Room_GetCurrent();
                    m_deactivated = room ? room->deactivated.first : nullptr;
                    m_state = kDeactivated;
                } else {
                    m_state = kDone;
                }
                break;
            }
            case kDeactivated:
                while (m_deactivated &&
                       !(m_deactivated->object && m_deactivated->object->IsOrDescendsFrom(m_target)))
                    m_deactivated = m_deactivated->next;
                if (m_deactivated) {
                    m_current = m_deactivated;
                    return;
                }
                m_state = kDone;
                break;
        }
    }
}

void CInstanceIterator::Next() {
    switch (m_state) {
        case kDone:
            m_current = nullptr;
            return;
        case kSingle:
            m_state = kDone;
            m_current = nullptr;
            return;
        case kAll:
            // The link is read from the current instance, which must therefore still exist when
            // Next is called.
            m_active = m_active ? m_active->next : nullptr;
            m_current = m_active;
            if (!m_active) m_state = kDone;
            return;
        case kDescendants:
            m_node = m_node ? m_node->next : nullptr;
            break;
        case kObjectChanges:
        case kActivationChanges:
            // Without this step Settle would find the same entry again, as it tests the position
            // it stands on first.
            ++m_position;
            break;
        case kDeactivated:
            m_deactivated = m_deactivated ? m_deactivated->next : nullptr;
            break;
    }
    // Only the states that need a search get here. Settle begins by clearing the current instance
    // and would leave it null for the others.
    Settle();
}
