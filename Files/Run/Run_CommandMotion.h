// Motion commands of instances: snapping to a grid, wrapping round the room, heading for a
// point, and stepping until contact (or out of it) or bouncing off what is in the way. "Free"
// means meeting no solid instance, or no instance at all when the command is against all.
#pragma once

class CInstance;

void Command_MoveSnap(CInstance* self, float hsnap, float vsnap);
// action_wrap: leaves the room on one side, comes in on the other (the sprite's size counts).
void Command_MoveWrap(CInstance* self, bool horizontal, bool vertical);
void Command_MoveTowardsPoint(CInstance* self, float x, float y, float speed);
// One-pixel steps in the direction until the next would not be free (a distance of 0 or less
// allows 1000 steps).
void Command_MoveContact(CInstance* self, float direction, float distance, bool all);
// One-pixel steps while the place is not free; true when the last place is free.
bool Command_MoveOutside(CInstance* self, float direction, float distance, bool all);
void Command_MoveBounce(CInstance* self, bool advanced, bool all);
