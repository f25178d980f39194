#include "Files/Run/Run_Listed.h"

#include <deque>

namespace {

struct ObjectOrder {
    const ObjectInstanceList* list = nullptr;
    uint64_t changes = 0;
    std::vector<ListedNode> items;
};
// By object index. A deque: growing it for one object keeps the others where they are, so a walk
// whose visit starts another walk still holds its own array.
std::deque<ObjectOrder> g_objectOrders;

}  // namespace

const std::vector<ListedNode>& Run_ListedNodes(int32_t objectIndex, const ObjectInstanceList& list) {
    if (size_t(objectIndex) >= g_objectOrders.size()) g_objectOrders.resize(size_t(objectIndex) + 1);
    ObjectOrder& order = g_objectOrders[size_t(objectIndex)];
    if (order.list != &list || order.changes != list.version ||
        order.items.size() != size_t(list.count) ||
        (order.items.empty() ? nullptr : order.items.front().node) != list.head) {
        order.list = &list;
        order.changes = list.version;
        order.items.clear();
        for (ObjectInstanceNode* node = list.head; node; node = node->next) order.items.push_back({node, node->instance});
    }
    return order.items;
}
