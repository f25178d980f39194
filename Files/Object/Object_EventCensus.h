// Whether any object of the game owns an event: a pass over every instance for an event that no
// object has would only ask each instance's object chain and find nothing.
#pragma once

#include <cstdint>

// Some object owns an event of the type and subtype with code to run (what HasEvent asks).
bool Object_AnyOwnsEvent(int32_t type, int32_t subtype);
// Some object owns an event record of the type, of any subtype, with or without code (what a
// lookup by FindEvent can find).
bool Object_AnyOwnsEventType(int32_t type);
