/*
 * Passes background size queries to one installed function and answers "not found" while none is
 * installed.
 */
#include "Files/Room/Room_BackgroundLookup.h"
#include "Platform/ModuleState.h"

namespace {
BackgroundSizeLookup g_lookup = nullptr;
}  // namespace

void Background_SetSizeLookup(BackgroundSizeLookup lookup) { g_lookup = lookup; }

namespace {
const bool kBackgroundSetSizeLookupListed = Module_RegisterHook("Background_SetSizeLookup",
    [] { return g_lookup != nullptr; });
}  // namespace

bool Background_GetSize(int32_t index, int32_t* width, int32_t* height) {
    int32_t w = 0, h = 0;
    const bool found = g_lookup && g_lookup(index, &w, &h);
    // A failing lookup may already have written a size, so both values go back to zero.
    if (!found) w = h = 0;
    if (width) *width = w;
    if (height) *height = h;
    return found;
}

bool Background_Exists(int32_t index) { return Background_GetSize(index, nullptr, nullptr); }
