// Whether any object of the game owns an event: a pass over every instance for an event that no
// object has would only ask each instance's object chain and find nothing.
#pragma once

#include <cstdint>

// Some object owns an event of the type and subtype with code to run (what HasEvent asks).
bool Object_AnyOwnsEvent(int32_t type, int32_t subtype);
// Some object owns an event record of the type, of any subtype, with or without code (what a
// lookup by FindEvent can find).
bool Object_AnyOwnsEventType(int32_t type);

// Moves on whenever objects or their event records may change (an object added, inserted or
// deleted, the table freed, an event record made): an answer of the census that was found at one
// value stays right while the value stays.
inline uint32_t g_objectEventsGeneration = 0;
inline uint32_t Object_EventsGeneration() { return g_objectEventsGeneration; }
inline void Object_NoteEventsChanged() { ++g_objectEventsGeneration; }
