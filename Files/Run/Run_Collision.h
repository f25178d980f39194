// The collision tree's view of instances: what changes to an instance tell it.
#pragma once

class CInstance;

// The instance's tree entry must be refreshed and the next collision phase must test it.
void Collision_MarkDirty(CInstance* instance);

// The frame step's collision phase: runs the collision events of touching instances.
void Run_CollisionEvents();
