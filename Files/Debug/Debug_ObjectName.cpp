#include "Files/Debug/Debug_ObjectName.h"

namespace {
ObjectNameLookup g_lookup = nullptr;
}  // namespace

void Object_SetNameLookup(ObjectNameLookup lookup) { g_lookup = lookup; }

const char* Object_GetName(int32_t index) {
    const char* name = g_lookup ? g_lookup(index) : nullptr;
    return name ? name : "<undefined>";
}
