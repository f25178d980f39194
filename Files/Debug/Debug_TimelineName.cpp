#include "Files/Debug/Debug_TimelineName.h"

namespace {
TimelineNameLookup g_lookup = nullptr;
}  // namespace

void Timeline_SetNameLookup(TimelineNameLookup lookup) { g_lookup = lookup; }

const char* Timeline_GetName(int32_t index) {
    const char* name = g_lookup ? g_lookup(index) : nullptr;
    return name ? name : "<undefined>";
}
