/*
 * Accepts the assert-hook and world-step calls and ignores them.
 */
#include "Files/Physics/Physics_Main.h"

void Physics_SetAssertHook(bool) {}
void PhysicsWorld_Step(void*, int32_t, bool) {}
