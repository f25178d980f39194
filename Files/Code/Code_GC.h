// The passes of the mark-and-sweep collector of script objects: objects marked by a pass carry
// its number. The collection itself starts from the running game's roots, the global variables
// and the room's instances, and sits with the rooms (Files/Room/Room_Collector.h).
#pragma once

#include <cstdint>

// The number of the collection running now (objects marked by it carry this stamp).
int32_t GC_CurrentPass();
// Starts the next collection; its number.
int32_t GC_BeginPass();
