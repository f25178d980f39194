// The resolver of a target (self, other, all, an object or an instance id) to the instances it
// denotes, for the built-ins that take a target.
#pragma once

#include <cstdint>

class CInstance;
class CObject;
struct InstanceArray;
struct ObjectInstanceNode;

class CInstanceIterator {
public:
    void Init(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated);
    // The instance the iteration stands on, null at the end.
    CInstance* Current() const { return m_current; }
    void Next();

private:
    enum State { kDone, kSingle, kAll, kDescendants, kObjectChanges, kActivationChanges, kDeactivated };
    // Moves on from the current state's position to the next instance, changing state as needed.
    void Settle();
    bool SeenBefore(const InstanceArray& list, int32_t position) const;

    ObjectInstanceNode* m_node = nullptr;
    CInstance* m_active = nullptr;
    CInstance* m_deactivated = nullptr;
    CObject* m_object = nullptr;
    CInstance* m_single = nullptr;
    int32_t m_target = 0;
    State m_state = kDone;
    int32_t m_position = 0;
    bool m_includeDeactivated = false;
    CInstance* m_current = nullptr;
};
