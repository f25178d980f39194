// Physics worlds: the engine's check reports ("-debug"), the rooms' worlds and one frame of a
// room's world.
#pragma once

#include <cstdint>

void Physics_SetAssertHook(bool on);
// What rooms ask to get their worlds and instances their bodies, and to release a body with its
// instance.
struct RoomPhysicsHooks;
class CInstance;
RoomPhysicsHooks Physics_RoomHooks();
void Physics_ReleaseInstanceBody(CInstance* instance);
// Frees every fixture template and joint record and restarts their ids (shut-down and tests).
void Physics_Reset();
// One frame of a room's physics world, at the room speed.
void PhysicsWorld_Step(void* world, int32_t speed, bool anyInstanceOnPath);
// After a change of object: the old body goes, the new object's body (if it has one) is made.
class CInstance;
void Physics_RenewInstanceBody(CInstance* instance);
