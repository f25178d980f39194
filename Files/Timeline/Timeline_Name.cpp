/*
 * Gives a printable name for a timeline index through an installable lookup, with "<undefined>"
 * when no lookup is set or it returns null.
 */
#include "Files/Timeline/Timeline_Name.h"

namespace {
TimelineNameLookup g_lookup = nullptr;
}  // namespace

void Timeline_SetNameLookup(TimelineNameLookup lookup) { g_lookup = lookup; }

const char* Timeline_GetName(int32_t index) {
    const char* name = g_lookup ? g_lookup(index) : nullptr;
    return name ? name : "<undefined>";
}
