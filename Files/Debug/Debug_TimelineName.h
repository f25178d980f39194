// Names of timelines for reports. The timeline table installs its lookup when it is loaded.
#pragma once

#include <cstdint>

using TimelineNameLookup = const char* (*)(int32_t index);
void Timeline_SetNameLookup(TimelineNameLookup lookup);

// The timeline's name, "<undefined>" when there is no such timeline.
const char* Timeline_GetName(int32_t index);
