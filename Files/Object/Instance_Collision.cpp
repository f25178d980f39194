// Bounding boxes and the collision tests of instances: the box from the collision sprite, the
// scales, the angle and the position; then point, rectangle, ellipse, line and instance tests,
// the box first and the sprite's mask only when precision is asked for.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Platform/Double.h"

namespace {

// Nearest integer, halves to even.
int32_t Nearest(double v) { return Double_ToInt32(std::nearbyint(v)); }

// Games that keep the collision tree truncate their boxes unless they ask for rounding.
bool BoxesTruncate() { return Option_Is(kOptionCollisionTree) && !Option_Is(kOptionBoxRounding); }

// At 10.7 this gives 10 when boxes truncate and 11 when they round; 10.5 gives 10 either way, as
// halves go to even.
int32_t RoundBox(double v) { return BoxesTruncate() ? Double_ToInt32(v) : Nearest(v); }

// One less, wrapping instead of overflowing at the bottom of the range.
int32_t Less1(int32_t v) { return int32_t(uint32_t(v) - 1u); }

// The narrowing to float is part of the result: the sine and cosine of a turned box are taken from
// the single-precision angle, so dropping it can move an edge that lies close to a rounding limit.
double Radians(double degrees) { return double(float(degrees * 3.1415927410125732 / 180.0)); }

// The collision sprite when it exists and has frames.
bool CollisionSprite(const CInstance* i, SpriteCollisionInfo* info) {
    // The frame count is read only after the lookup has succeeded, since info is not initialised
    // by the callers.
    return Sprite_GetCollisionInfo(i->CollisionSpriteIndex(), info) && info->frameCount > 0;
}

// The position is passed in because callers differ in how they make it whole. The box fields are
// copied as they stand, so UpdateBoundingBox must have run first.
SpriteMaskPlacement Placement(const CInstance* i, int32_t x, int32_t y) {
    return {i->CollisionSpriteIndex(),
            Double_ToInt32(i->image_index),
            i->bbox_left,
            i->bbox_top,
            i->bbox_right,
            i->bbox_bottom,
            x,
            y,
            i->image_xscale,
            i->image_yscale,
            i->image_angle};
}

SpriteMaskPlacement RoundedPlacement(const CInstance* i) { return Placement(i, Nearest(i->x), Nearest(i->y)); }

// The box rejections shared by the rectangle, ellipse and line tests: the rectangle (in any
// corner order) must reach into the box's pixels.
bool RectangleReachesBox(const CInstance* i, float x1, float y1, float x2, float y2) {
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    // The right and bottom edges name the last pixel inside, so the box reaches up to, but not
    // including, that edge plus one. With a box from 10 to 19, a rectangle starting at 19.5 hits
    // and one starting at 20 misses; one ending at 10 hits. Adding in double keeps the plus one
    // from overflowing.
    return minX < double(i->bbox_right) + 1.0 && double(i->bbox_left) <= maxX && minY < double(i->bbox_bottom) + 1.0 &&
           double(i->bbox_top) <= maxY;
}

// The answer of an instance's skeleton, when it shows one.
bool SkeletonAnswers(CInstance* i, const SkeletonCollisionQuery& query, bool* hit) {
    // Returns whether the skeleton gave an answer, not the answer itself. Callers leave hit
    // uninitialised and may read it only after true.
    const SpriteCollisionSource& masks = Sprite_GetCollisionSource();
    return masks.skeleton && masks.skeleton(i, query, hit);
}

}  // namespace

void CInstance::ComputeBoundingBox(bool updateTree) {
    // Kept before the fields are overwritten, because the tree update at the end is given the box
    // the instance had until now.
    const InstanceBox old{bbox_left, bbox_top, bbox_right, bbox_bottom};
    SpriteCollisionInfo info;
    // Without a sprite the box is the single pixel at the position, converted directly and not
    // through RoundBox.
    if (!Sprite_GetCollisionInfo(CollisionSpriteIndex(), &info)) {
        bbox_left = bbox_right = Double_ToInt32(x);
        bbox_top = bbox_bottom = Double_ToInt32(y);
        precise = 0;
    } else if (image_angle == 0.0f) {
        bbox_left = RoundBox((double(info.left) - info.xorigin) * image_xscale + x);
        // The right edge is measured from the left edge already rounded, not from x, so the width
        // does not vary with the fraction of x. Sprite columns 0 to 15 with origin 8, scale 1 and
        // x 100.4 give left 92 and right 108, which becomes 107 below: 16 pixels.
        bbox_right = RoundBox((double(info.right) - info.left + 1.0) * image_xscale + bbox_left);
        // A negative scale puts the edges in reverse. The sprite above at scale -1 and x 100 gives
        // left 108 and right 92, swapped to 92 and 108.
        if (bbox_right < bbox_left) std::swap(bbox_left, bbox_right);
        bbox_top = RoundBox((double(info.top) - info.yorigin) * image_yscale + y);
        bbox_bottom = RoundBox((double(info.bottom) - info.top + 1.0) * image_yscale + bbox_top);
        if (bbox_bottom < bbox_top) std::swap(bbox_top, bbox_bottom);
        // Up to here the right and bottom edges lie one past the last pixel. They are reduced
        // after the swaps, so that a mirrored box loses its pixel at the far end too.
        bbox_right = Less1(bbox_right);
        bbox_bottom = Less1(bbox_bottom);
        precise = info.precise ? 1 : 0;
    } else {
        const double r = Radians(image_angle);
        const double c = std::cos(r), s = std::sin(r);
        // Here both edges are taken relative to the origin, with the far one a pixel past the end
        // before scaling, so that the corners can be turned about the origin.
        const double xlo = (double(std::min(info.left, info.right)) - info.xorigin) * image_xscale;
        const double xhi = (double(std::max(info.left, info.right)) - info.xorigin + 1.0) * image_xscale;
        const double ylo = (double(std::min(info.top, info.bottom)) - info.yorigin) * image_yscale;
        const double yhi = (double(std::max(info.top, info.bottom)) - info.yorigin + 1.0) * image_yscale;
        // Each minimum or maximum picks the extreme corner, whatever the quadrant of the angle or
        // the sign of the scales. A 32 by 16 box with origin 0 at (100, 100), turned 90 degrees
        // and rounded to nearest, spans 100 to 115 across and 68 to 99 down.
        bbox_left = RoundBox(x + std::min(c * xlo, c * xhi) + std::min(s * ylo, s * yhi));
        bbox_right = Less1(RoundBox(x + std::max(c * xlo, c * xhi) + std::max(s * ylo, s * yhi)));
        bbox_top = RoundBox(y + std::min(c * ylo, c * yhi) - std::max(s * xlo, s * xhi));
        bbox_bottom = Less1(RoundBox(y + std::max(c * ylo, c * yhi) - std::min(s * xlo, s * xhi)));
        precise = info.precise ? 1 : 0;
    }
    bbox_dirty = 0;
    if (updateTree) Collision_UpdateEntry(this, old);
}

bool CInstance::CollisionPoint(float px, float py, bool precise_) {
    UpdateBoundingBox();
    if (marked) return false;
    // A skeleton's answer is final and comes before the box test, so it can report a hit where the
    // box would have rejected the point. The leading number tells the kinds of query apart, 0 here
    // to 4 for instances.
    if (bool hit; SkeletonAnswers(this, {0, px, py, px, py, nullptr}, &hit)) return hit;
    if (!(px >= bbox_left && px < double(bbox_right) + 1.0 && py >= bbox_top && py < double(bbox_bottom) + 1.0))
        return false;
    SpriteCollisionInfo info;
    // An instance without a usable sprite is not hit by a point, even on the one pixel of its box.
    if (!CollisionSprite(this, &info)) return false;
    if (!precise_ || !info.precise) return true;
    const SpriteCollisionSource& masks = Sprite_GetCollisionSource();
    // With no mask test installed, the box hit stands.
    return !masks.point || masks.point(RoundedPlacement(this), Nearest(px), Nearest(py));
}

bool CInstance::CollisionRectangle(float x1, float y1, float x2, float y2, bool precise_) {
    UpdateBoundingBox();
    if (marked) return false;
    if (bool hit; SkeletonAnswers(this, {1, x1, y1, x2, y2, nullptr}, &hit)) return hit;
    if (!RectangleReachesBox(this, x1, y1, x2, y2)) return false;
    // An imprecise test ends at the box without looking up the sprite, so unlike CollisionPoint it
    // can hit the single-pixel box of an instance that has none.
    if (!precise_ || !precise) return true;
    SpriteCollisionInfo info;
    if (!CollisionSprite(this, &info)) return false;
    const SpriteCollisionSource& masks = Sprite_GetCollisionSource();
    return !masks.rectangle || masks.rectangle(RoundedPlacement(this), Nearest(std::min(x1, x2)),
                                               Nearest(std::min(y1, y2)), Nearest(std::max(x1, x2)),
                                               Nearest(std::max(y1, y2)));
}

bool CInstance::CollisionEllipse(float x1, float y1, float x2, float y2, bool precise_) {
    UpdateBoundingBox();
    if (marked) return false;
    if (bool hit; SkeletonAnswers(this, {2, x1, y1, x2, y2, nullptr}, &hit)) return hit;
    if (!RectangleReachesBox(this, x1, y1, x2, y2)) return false;
    // A flat ellipse is its rectangle.
    if (Nearest(x1) == Nearest(x2) || Nearest(y1) == Nearest(y2)) return CollisionRectangle(x1, y1, x2, y2, precise_);
    const int32_t left = Nearest(std::min(x1, x2)), top = Nearest(std::min(y1, y2));
    const int32_t right = Nearest(std::max(x1, x2)), bottom = Nearest(std::max(y1, y2));
    const double cx = (double(x1) + x2) / 2.0, cy = (double(y1) + y2) / 2.0;
    // The rectangle already reaches the box. If the centre shares a column or row with the box,
    // that is enough; otherwise the box lies diagonally off the centre and its corners decide. For
    // an ellipse from (0, 0) to (10, 10), a box starting at (9, 9) misses: 0.64 + 0.64 exceeds 1.
    const bool meets = (cx >= bbox_left && cx <= bbox_right) || (cy >= bbox_top && cy <= bbox_bottom) ||
                       Ellipse_ContainsPoint(left, top, right, bottom, bbox_left, bbox_top) ||
                       Ellipse_ContainsPoint(left, top, right, bottom, bbox_left, bbox_bottom) ||
                       Ellipse_ContainsPoint(left, top, right, bottom, bbox_right, bbox_top) ||
                       Ellipse_ContainsPoint(left, top, right, bottom, bbox_right, bbox_bottom);
    if (!meets) return false;
    if (!precise_ || !precise) return true;
    SpriteCollisionInfo info;
    if (!CollisionSprite(this, &info)) return false;
    const SpriteCollisionSource& masks = Sprite_GetCollisionSource();
    return !masks.ellipse || masks.ellipse(RoundedPlacement(this), left, top, right, bottom);
}

bool Ellipse_ContainsPoint(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t px, int32_t py) {
    // Integer halves, as the rectangle was always read; wide enough not to overflow.
    const int64_t cx = (int64_t(left) + right) / 2, rx = (int64_t(right) - left) / 2;
    const int64_t cy = (int64_t(top) + bottom) / 2, ry = (int64_t(bottom) - top) / 2;
    // Offsets are measured in radii. From 0 to 9 on both axes the centre and radii are 4, so (8,
    // 4) gives exactly 1 and counts as inside, while (9, 4) gives 1.5625 and does not.
    const double u = double(px - cx) / double(rx), v = double(py - cy) / double(ry);
    return u * u + v * v <= 1.0;
}

bool CInstance::CollisionLine(float x1, float y1, float x2, float y2, bool precise_) {
    UpdateBoundingBox();
    if (marked) return false;
    if (bool hit; SkeletonAnswers(this, {3, x1, y1, x2, y2, nullptr}, &hit)) return hit;
    if (!RectangleReachesBox(this, x1, y1, x2, y2)) return false;
    double ax = x1, ay = y1, bx = x2, by = y2;
    // Ordering the ends by x lets the left edge clip only the first and the right edge only the
    // second.
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const double left = bbox_left, right = double(bbox_right) + 1.0;
    const double top = bbox_top, bottom = double(bbox_bottom) + 1.0;
    // The divisor is not zero: the rectangle test ensured that the line's far end reaches the left
    // edge. With left at 10, a line from (0, 0) to (20, 10) is cut to start at (10, 5).
    if (ax < left) {
        ay = ay + (left - ax) * (by - ay) / (bx - ax);
        ax = left;
    }
    if (bx > right) {
        by = by + (right - bx) * (by - ay) / (bx - ax);
        bx = right;
    }
    // Both ends now lie within the box's columns, so the line misses only if both are above it or
    // both below it.
    if (ay < top && by < top) return false;
    if (ay >= bottom && by >= bottom) return false;
    if (!precise_ || !precise) return true;
    SpriteCollisionInfo info;
    if (!CollisionSprite(this, &info)) return false;
    const SpriteCollisionSource& masks = Sprite_GetCollisionSource();
    return !masks.line || masks.line(RoundedPlacement(this), float(ax), float(ay), float(bx), float(by));
}

bool CInstance::CollisionInstance(CInstance* other, bool precise_) {
    CInstance* a = this;
    CInstance* b = other;
    if (!b || b == a || a->marked || b->marked) return false;
    a->UpdateBoundingBox();
    b->UpdateBoundingBox();
    // The first of the two skeletons to answer decides; the second is asked only when the first
    // gives none.
    if (bool hit; SkeletonAnswers(a, {4, 0, 0, 0, 0, b}, &hit) || SkeletonAnswers(b, {4, 0, 0, 0, 0, a}, &hit))
        return hit;
    // The sums are made in 64 bits so that an edge at the top of the range does not wrap.
    if (!(int64_t(b->bbox_left) < int64_t(a->bbox_right) + 1 && int64_t(a->bbox_left) < int64_t(b->bbox_right) + 1 &&
          int64_t(b->bbox_top) < int64_t(a->bbox_bottom) + 1 && int64_t(a->bbox_top) < int64_t(b->bbox_bottom) + 1))
        return false;
    SpriteCollisionInfo infoA, infoB;
    if (!CollisionSprite(a, &infoA) || !CollisionSprite(b, &infoB)) return false;
    // One precise sprite is enough to call for the masks.
    if (!precise_ || (!infoA.precise && !infoB.precise)) return true;
    const SpriteCollisionSource& masks = Sprite_GetCollisionSource();
    if (!masks.collide) return true;
    // Positions go to the masks truncated in games that keep the tree, rounded otherwise.
    const bool truncate = Option_Is(kOptionCollisionTree);
    auto place = [truncate](const CInstance* i) {
        return truncate ? Placement(i, Double_ToInt32(i->x), Double_ToInt32(i->y)) : RoundedPlacement(i);
    };
    return masks.collide(place(a), place(b));
}
