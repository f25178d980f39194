// Collision queries: which instance of a target lies at a point, meets a shape or would be met at
// another position, which is nearest or furthest (the commands that destroy or change the instances
// at a point stand with the other instance commands in Files/Run/Run_Command.h). Targets: -3 all
// instances of the room, an object index (the object and its descendants) or an instance id; self
// and other are resolved by the built-ins. Rectangle, line and placement queries go through the
// collision tree when the game keeps one; the others walk the lists. Marked and deactivated
// instances are never found.
#pragma once

#include <cstdint>

class CInstance;
class CObject;

// How a target is searched: 1 through the tree, 2 by walking lists, -1 no such object (nothing
// is found). object receives the target's object when there is one.
int32_t Collision_ResolveTarget(int32_t target, CObject** object);

CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe);
CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool notMe);
// The ellipse inscribed in the rectangle (circles are ellipses in a square).
CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe);
CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool notMe);
CInstance* Command_InstancePosition(float x, float y, int32_t target);
bool Command_PositionMeeting(float x, float y, int32_t target);
// position_meeting: through the tree when the target allows; self and other are resolved here.
bool Instance_PositionMeeting(CInstance* self, CInstance* other, float x, float y, int32_t target);
// The first instance of the target that self would meet at (x, y).
CInstance* Command_InstancePlace(CInstance* self, float x, float y, int32_t target);
bool Command_PlaceMeeting(CInstance* self, int32_t target, float x, float y);
// Self at (x, y) meets no instance (empty) or no solid instance (free).
bool Command_PlaceEmpty(CInstance* self, float x, float y);
bool Command_PlaceFree(CInstance* self, float x, float y);
CInstance* Command_InstanceNearest(float x, float y, int32_t target);
CInstance* Command_InstanceFurthest(float x, float y, int32_t target);
