#include "Files/Run/Run_Collision.h"

// The collision tree is not kept yet: nothing to refresh.
void Collision_MarkDirty(CInstance*) {}

void Run_CollisionEvents() {}
