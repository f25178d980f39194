/*
 * Moves instances by rule: snapping to a grid, wrapping round the room, heading for a point,
 * stepping until contact or until free, and bouncing. The stepping and bouncing commands share
 * IsFree, where all selects which of two placement tests decides. Angles are in degrees and y
 * grows downwards, which is why the sine is subtracted. A null instance is ignored throughout.
 */
#include "Files/Run/Run_CommandMotion.h"

#include <cmath>

#include "Files/Motion/Motion_Collision.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_Class.h"
#include "Platform/Double.h"

namespace {

constexpr int32_t kUnlimitedSteps = 1000;
// 35 tries of 10 degrees cover 350 degrees, every multiple of ten except the starting direction
// itself.
constexpr int32_t kBounceTries = 35;

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double v) { return Double_ToInt32(std::nearbyint(v)); }

// The angle is narrowed to float before its sine and cosine are taken; keeping more digits would
// shift positions slightly.
double Radians(double degrees) { return double(float(degrees * 3.1415927410125732 / 180.0)); }

bool IsFree(CInstance* self, float x, float y, bool all) {
    return all ? Command_PlaceEmpty(self, x, y) : Command_PlaceFree(self, x, y);
}

// A distance of zero or less means up to 1000 steps, 4.6 means 5, and 0.3 rounds to no step at
// all.
int32_t StepCount(float distance) { return distance <= 0.0f ? kUnlimitedSteps : Nearest(distance); }

}  // namespace

void Command_MoveSnap(CInstance* self, float hsnap, float vsnap) {
    if (!self) return;
    // With a spacing of 16, x 40 goes to 32 (2.5 rounds to 2) and x 41 to 48. A spacing of zero or
    // less leaves that axis alone.
    const float x = hsnap > 0.0f ? float(double(Nearest(double(self->x) / hsnap)) * hsnap) : self->x;
    const float y = vsnap > 0.0f ? float(double(Nearest(double(self->y) / vsnap)) * vsnap) : self->y;
    self->SetPosition(x, y);
}

void Command_MoveWrap(CInstance* self, bool horizontal, bool vertical) {
    CRoom* room = Room_GetCurrent();
    if (!self || !room) return;
    SpriteCollisionInfo sprite;
    const bool hasSprite = Sprite_GetCollisionInfo(self->sprite_index, &sprite);
    const float w = hasSprite ? float(sprite.width) * self->image_xscale : 0.0f;
    const float h = hasSprite ? float(sprite.height) * self->image_yscale : 0.0f;
    if (horizontal) {
        // Wraps only while moving outwards, so an instance just placed beyond the far edge is not
        // sent straight back. In a room 640 wide with a sprite 32 wide, x -5 moving left becomes
        // 667, and x 640 moving right becomes -32.
        if (self->hspeed < 0.0f && self->x < 0.0f)
            self->SetPosition(float(room->width) + self->x + w, self->y);
        else if (self->hspeed > 0.0f && self->x >= float(room->width))
            self->SetPosition(self->x - float(room->width) - w, self->y);
    }
    if (vertical) {
        if (self->vspeed < 0.0f && self->y < 0.0f)
            self->SetPosition(self->x, float(room->height) + self->y + h);
        else if (self->vspeed > 0.0f && self->y >= float(room->height))
            self->SetPosition(self->x, self->y - float(room->height) - h);
    }
}

void Command_MoveTowardsPoint(CInstance* self, float x, float y, float speed) {
    if (!self) return;
    // The offset to the point sets the direction; SetSpeed must come last, as it replaces the
    // length that the offset gave.
    self->SetHSpeed(x - self->x);
    self->SetVSpeed(y - self->y);
    self->SetSpeed(speed);
}

void Command_MoveContact(CInstance* self, float direction, float distance, bool all) {
    if (!self) return;
    const int32_t steps = StepCount(distance);
    // An instance that already overlaps something does not move.
    if (!IsFree(self, self->x, self->y, all)) return;
    const double r = Radians(direction);
    const double c = std::cos(r), s = std::sin(r);
    for (int32_t i = 1; i <= steps; ++i) {
        const float x = float(self->x + c), y = float(self->y - s);
        // Tests the next place before moving there, so the instance stops at the last free
        // position, one unit per step.
        if (!IsFree(self, x, y, all)) break;
        self->SetPosition(x, y);
    }
}

// Moves one unit at a time until the place is free. False means the steps ran out; the instance
// then stays where the last step put it.
bool Command_MoveOutside(CInstance* self, float direction, float distance, bool all) {
    if (!self) return false;
    const int32_t steps = StepCount(distance);
    const double r = Radians(direction);
    const double c = std::cos(r), s = std::sin(r);
    bool free = IsFree(self, self->x, self->y, all);
    for (int32_t i = 0; !free && i < steps; ++i) {
        self->SetPosition(float(self->x + c), float(self->y - s));
        free = IsFree(self, self->x, self->y, all);
    }
    return free;
}

void Command_MoveBounce(CInstance* self, bool advanced, bool all) {
    if (!self) return;
    bool bounce = false;
    if (!IsFree(self, self->x, self->y, all)) {
        // Steps back to the previous position, so the tests below start from there and not from
        // inside the obstacle.
        self->SetPosition(self->xprevious, self->yprevious);
        bounce = true;
    }
    if (advanced) {
        // Find the free directions nearest the current one on either side; the new direction
        // mirrors the current one about the middle of the gap between them.
        const int32_t base = 10 * Nearest(self->direction / 10.0);
        auto freeAt = [&](int32_t degrees) {
            const double r = Radians(degrees);
            return IsFree(self, float(self->x + self->speed * std::cos(r)), float(self->y - self->speed * std::sin(r)),
                          all);
        };
        int32_t g = base;
        for (int32_t k = 1; k <= kBounceTries; ++k) {
            // Each blocked direction makes this a real bounce; without a free one, g ends at base
            // - 350.
            g = base - 10 * k;
            if (freeAt(g)) break;
            bounce = true;
        }
        int32_t h = base;
        for (int32_t k = 1; k <= kBounceTries; ++k) {
            h = base + 10 * k;
            if (freeAt(h)) {
                // Reached with bounce unset only if the start was free and so were the directions
                // 10 degrees to either side: nothing to bounce off.
                if (!bounce) return;
                break;
            }
            bounce = true;
        }
        // Moving at 300 onto a flat floor, g ends at 180 and h at 360, so the result is 360 + 180
        // + 180 - 300 = 420, the same as 60. If no direction was free, g and h cancel out and the
        // instance turns right round.
        self->SetDirection(float(h + g + 180 - base));
        return;
    }
    // Copied first, so that all three tests and the reversals use the speeds from before the
    // bounce.
    const float hs = self->hspeed, vs = self->vspeed;
    const bool horizontalFree = IsFree(self, self->x + hs, self->y, all);
    const bool verticalFree = IsFree(self, self->x, self->y + vs, all);
    const bool diagonalFree = IsFree(self, self->x + hs, self->y + vs, all);
    if (!horizontalFree) {
        self->SetHSpeed(-hs);
        if (!verticalFree) self->SetVSpeed(-vs);
    } else if (verticalFree) {
        // Each axis is free alone but the two together are not: the instance is hitting a corner,
        // so it goes back the way it came.
        if (!diagonalFree) {
            self->SetHSpeed(-hs);
            self->SetVSpeed(-vs);
        }
    } else {
        self->SetVSpeed(-vs);
    }
}
