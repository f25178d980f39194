/*
 * Fetches object names through an installed lookup, falling back to a fixed text, so callers can
 * print the result without a null check.
 */
#include "Files/Debug/Debug_ObjectName.h"
#include "Platform/ModuleState.h"

namespace {
ObjectNameLookup g_lookup = nullptr;
}  // namespace

void Object_SetNameLookup(ObjectNameLookup lookup) { g_lookup = lookup; }

namespace {
const bool kObjectSetNameLookupListed = Module_RegisterHook("Object_SetNameLookup", [] { return g_lookup != nullptr; });
}  // namespace

const char* Object_GetName(int32_t index) {
    const char* name = g_lookup ? g_lookup(index) : nullptr;
    return name ? name : "<undefined>";
}
