// The passes of the mark-and-sweep collector of script objects: objects marked by a pass carry
// its number. The collection itself starts from the running game's roots, the global variables
// and the room's instances, and sits with the rooms (Files/Room/Room_Collector.h).
#pragma once

#include <cstdint>

// The number of the collection running now (objects marked by it carry this stamp).
int32_t GC_CurrentPass();
// Back to the start: no collection has run (tests).
void GC_ResetPasses();
// Starts the next collection; its number.
int32_t GC_BeginPass();

// Marks what lives outside the object graph (the data-structure containers), called once per
// collection after the globals and instances; installed at start-up by the module that owns it.
using GCContainerMarker = void (*)(uint8_t* markBytes, int32_t length);
void GC_SetContainerMarker(GCContainerMarker marker);
void GC_MarkContainers(uint8_t* markBytes, int32_t length);
