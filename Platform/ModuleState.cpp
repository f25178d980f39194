/*
 * Collects reset functions and hook checks in two lists that registrations append to.
 * Module_ResetAll runs the resets in sorted order, while the hook functions read their list by
 * index.
 */
#include "Platform/ModuleState.h"

#include <algorithm>
#include <vector>

namespace {

struct ResetEntry {
    int32_t level;
    ResetTurn turn;
    void (*reset)();
};

struct HookEntry {
    const char* setter;
    bool (*isSet)();
};

// Registrations come from other files' static initialisers, in an order the link decides: the
// lists are made on first use.
std::vector<ResetEntry>& Resets() {
    static std::vector<ResetEntry> resets;
    return resets;
}

std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> hooks;
    return hooks;
}

}  // namespace

bool Module_RegisterReset(int32_t level, void (*reset)(), ResetTurn turn) {
    Resets().push_back({level, turn, reset});
    return true;
}

void Module_ResetAll() {
    // Sorting a copy keeps the registration order in the list itself. The stable sort leaves equal
    // entries in that order: level 5, level 7 AfterArea, level 7 WithArea run as 7 WithArea, 7
    // AfterArea, 5.
    std::vector<ResetEntry> order = Resets();
    std::stable_sort(order.begin(), order.end(), [](const ResetEntry& a, const ResetEntry& b) {
        if (a.level != b.level) return a.level > b.level;
        return a.turn == ResetTurn::WithArea && b.turn == ResetTurn::AfterArea;
    });
    for (const ResetEntry& entry : order) entry.reset();
}

bool Module_RegisterHook(const char* setter, bool (*isSet)()) {
    Hooks().push_back({setter, isSet});
    return true;
}

int32_t Module_HookCount() { return int32_t(Hooks().size()); }
// The index is not checked: it must be from 0 to Module_HookCount() - 1.
const char* Module_HookSetter(int32_t index) { return Hooks()[size_t(index)].setter; }
bool Module_HookIsSet(int32_t index) { return Hooks()[size_t(index)].isSet(); }
