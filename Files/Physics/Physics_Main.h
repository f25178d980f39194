// Physics worlds: the engine's assertion hook ("-debug") and one frame of a room's world. Rooms
// make no physics world yet: the null implementation (Physics_Null.cpp) is never given one.
#pragma once

#include <cstdint>

void Physics_SetAssertHook(bool on);
// One frame of a room's physics world, at the room speed.
void PhysicsWorld_Step(void* world, int32_t speed, bool anyInstanceOnPath);
