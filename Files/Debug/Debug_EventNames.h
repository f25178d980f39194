// Names of events, keys and event subtypes as runtime error reports print them. The results of
// Event_GetName and Event_KeyName live in static buffers that the next call overwrites.
#pragma once

#include <cstdint>

const char* Event_GetName(int32_t type, int32_t subtype);
const char* Event_KeyName(int32_t key);
const char* Event_MouseName(int32_t subtype);
const char* Event_OtherName(int32_t subtype);
const char* Event_AsyncName(int32_t subtype);
