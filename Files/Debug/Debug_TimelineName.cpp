/*
 * Fetches timeline names through an installed function pointer, so this code needs no timeline
 * table; a missing lookup and a null name both give the fallback text.
 */
#include "Files/Debug/Debug_TimelineName.h"
#include "Platform/ModuleState.h"

namespace {
TimelineNameLookup g_lookup = nullptr;
}  // namespace

void Timeline_SetNameLookup(TimelineNameLookup lookup) { g_lookup = lookup; }

namespace {
const bool kTimelineSetNameLookupListed = Module_RegisterHook("Timeline_SetNameLookup",
    [] { return g_lookup != nullptr; });
}  // namespace

const char* Timeline_GetName(int32_t index) {
    const char* name = g_lookup ? g_lookup(index) : nullptr;
    return name ? name : "<undefined>";
}
