// The pseudo-3D blocks of the mission interiors: wall segments, windows, glass panes and doors.
// Each stands on its floor outline and is drawn with a raised copy of it that leans away from the
// camera; what their events share is here.
#pragma once

#include "Game/Code/Game_Scripts.h"

namespace game {

// The culling every block makes each step: in view 0 widened by `voffs` on every side (bounds
// included, tested left, right, top, bottom and stopping at the first that fails), `visible`
// and then `Shadow` become 1, else both 0.
void Block_CullToView(const qvl::Scope& s);

// How far a raised point leans away from the camera along one axis, for a signed distance d
// from the camera: clamp(d / 10, -Height, Height) * (Height / 70).
qvl::Value Block_Lean(const qvl::Scope& s, const qvl::Value& d);

// The camera point of the projection: x and y of the instance that `Camera` names.
qvl::Value Block_CameraX(const qvl::Scope& s);
qvl::Value Block_CameraY(const qvl::Scope& s);

// Windows, glass panes and doors (150 x 16 slabs on their sprite's origin).
// The drawing's values every slab starts with: its side faces' sprites (long faces, ends) at frame
// 0, its height, base depth and strips, the camera, and no shadow until it is first culled.
void Slab_Looks(const qvl::Scope& s, double sideSprite1, double sideSprite2);
// p1 to p<count>: the distances along one axis from the camera to the depth probes.
void Slab_Probes(const qvl::Scope& s, int count);
// The depth from the probes by the facing `Rotate`: -90 and, with halfTurn, -180 have rules of
// their own; every other facing takes the rule of 0.
void Slab_ProbeDepth(const qvl::Scope& s, bool halfTurn);
// The planning grid's cells under the bounding box grown by margin on every side, forbidden or
// freed (the city has no grid).
void Slab_MarkCells(const qvl::Scope& s, bool forbid, double margin = 0);
// Undoes whatever the last world step did to the body's position.
void Slab_HoldPosition(const qvl::Scope& s);
// The slab drawn: four side faces from the farthest to the nearest, then its sprite on top.
// The windows' and doors' order comes from the camera's sector among the corners seen from the
// reference point; the locked door's from fixed sectors in its sprite's own frame.
void Slab_Draw(const qvl::Scope& s);
void Slab_DrawLocked(const qvl::Scope& s);

}  // namespace game
