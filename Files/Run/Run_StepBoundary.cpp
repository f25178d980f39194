// The boundary phase of the frame step: outside room, intersect boundary, outside view and
// intersect view boundary.
#include <cmath>

#include "Files/Object/Instance_Class.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_Class.h"
#include "Files/Run/Run_Listed.h"
#include "Files/Run/Run_Step.h"
#include "Platform/Double.h"

namespace {

constexpr int32_t kOtherOutsideRoom = 0;
constexpr int32_t kOtherIntersectBoundary = 1;
// The view index is added to these two: view 3 uses 43 for outside and 53 for intersect.
constexpr int32_t kOtherOutsideView = 40;
constexpr int32_t kOtherIntersectView = 50;
constexpr float kDegreesToRadians = 0.017453292f;

// Sprite indices below 0 name no sprite: the sprite table is not asked about them.
bool SpriteExists(int32_t index) { return index >= 0 && Sprite_Exists(index); }

// The instance's box is meaningful only with a sprite or a mask; it is refreshed first.
bool PrepareBox(CInstance* instance) {
    // Either one is enough. On false the box fields must not be used, and callers fall back on the
    // position or skip the instance.
    if (!SpriteExists(instance->sprite_index) && !SpriteExists(instance->mask_index)) return false;
    if (instance->bbox_dirty) instance->ComputeBoundingBox(true);
    return true;
}

struct Point {
    double x, y;
};

// A view as the boundary tests see it: its bounding rectangle and, when rotated, its four
// corners (edges run from each corner to the next).
struct ViewShape {
    // For a rotated view this rectangle encloses the corners, so it is larger than the view
    // itself. The corners stay zero when the view is not rotated.
    int32_t left, top, right, bottom;
    bool rotated;
    Point corners[4];
};

// Turns the view about its centre, not its top left corner. A 200 by 100 view at (0, 0) turned by
// 90 degrees keeps its centre (100, 50) and gets bounds of about 50 to 150 across and -50 to 150
// down.
ViewShape ShapeOf(const RoomView& view) {
    ViewShape shape{};
    if (std::fabs(view.angle) <= 0.0001f) {
        shape.left = Double_ToInt32(std::nearbyint(view.xview));
        shape.top = Double_ToInt32(std::nearbyint(view.yview));
        // The sum is rounded, not the width: a view at 10.4 that is 100 wide runs from 10 to 110.
        shape.right = Double_ToInt32(std::nearbyint(double(view.xview) + view.wview));
        shape.bottom = Double_ToInt32(std::nearbyint(double(view.yview) + view.hview));
        return shape;
    }
    shape.rotated = true;
    const double a = double(view.angle * kDegreesToRadians);
    const double c = std::cos(a), s = std::sin(a);
    const double w = view.wview / 2.0, h = view.hview / 2.0;
    const double cx = view.xview + w, cy = view.yview + h;
    // Bottom left, bottom right, top right, top left, with y growing downwards. The edge tests
    // depend on this direction: the reverse order would swap the inner and outer sides.
    const Point offsets[4] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        const Point& o = offsets[k];
        shape.corners[k] = Point{cx + o.x * c - o.y * s, cy + o.y * c + o.x * s};
        const Point& p = shape.corners[k];
        // The first corner sets all four limits; otherwise the starting zeros would stretch the
        // rectangle to the origin.
        if (k == 0 || p.x < minX) minX = p.x;
        if (k == 0 || p.x > maxX) maxX = p.x;
        if (k == 0 || p.y < minY) minY = p.y;
        if (k == 0 || p.y > maxY) maxY = p.y;
    }
    shape.left = Double_ToInt32(minX);
    shape.right = Double_ToInt32(maxX);
    shape.top = Double_ToInt32(minY);
    shape.bottom = Double_ToInt32(maxY);
    return shape;
}

// Negative for points on the inner side of edge k.
double EdgeValue(const ViewShape& shape, int k, double px, double py) {
    const Point& a = shape.corners[k];
    const Point& b = shape.corners[(k + 1) % 4];
    // Cross product of the edge with the line from its start to the point; 0 means on the edge.
    // For an edge from (0, 100) to (200, 100), the point (50, 40) gives 200 * -60 = -12000,
    // inside, and (50, 120) gives 4000, outside.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

void BoxCorners(const CInstance* i, Point out[4]) {
    out[0] = {double(i->bbox_left), double(i->bbox_top)};
    out[1] = {double(i->bbox_right), double(i->bbox_top)};
    out[2] = {double(i->bbox_right), double(i->bbox_bottom)};
    out[3] = {double(i->bbox_left), double(i->bbox_bottom)};
}

// Edges that only touch count as overlapping.
bool BoxOverlaps(const CInstance* i, const ViewShape& v) {
    return i->bbox_right >= v.left && i->bbox_left <= v.right && i->bbox_bottom >= v.top && i->bbox_top <= v.bottom;
}

// Some edge has all four box corners on its outer side (or on it).
bool BoxOutsideAnEdge(const CInstance* i, const ViewShape& v) {
    Point corners[4];
    BoxCorners(i, corners);
    for (int k = 0; k < 4; ++k) {
        // All four corners must be beyond the same edge. Corners beyond different edges prove
        // nothing, as a box larger than the view has them too.
        bool allOut = true;
        for (const Point& p : corners) allOut = allOut && EdgeValue(v, k, p.x, p.y) >= 0.0;
        if (allOut) return true;
    }
    return false;
}

bool OutsideView(CInstance* instance, const ViewShape& v) {
    if (PrepareBox(instance)) {
        // The rectangle test settles the common case cheaply; the edges are tried only for a
        // rotated view, whose rectangle has empty areas near its corners.
        if (!BoxOverlaps(instance, v)) return true;
        return v.rotated && BoxOutsideAnEdge(instance, v);
    }
    // Without a box the position alone decides. A point on the border is inside an upright view,
    // but on an edge of a rotated one it is outside.
    const double x = instance->x, y = instance->y;
    if (x < v.left || x > v.right || y < v.top || y > v.bottom) return true;
    if (!v.rotated) return false;
    for (int k = 0; k < 4; ++k)
        if (EdgeValue(v, k, x, y) >= 0.0) return true;
    return false;
}

// Reads the box as it is, so PrepareBox must have succeeded first.
bool IntersectsViewBoundary(const CInstance* instance, const ViewShape& v) {
    if (!v.rotated) {
        if (!BoxOverlaps(instance, v)) return false;
        // Touching the border from within counts as crossing: in a view starting at 0, a box with
        // its left side at 0 crosses, while one at 1 does not on that side.
        const bool strictlyInside = instance->bbox_left > v.left && instance->bbox_right < v.right &&
                                    instance->bbox_top > v.top && instance->bbox_bottom < v.bottom;
        return !strictlyInside;
    }
    if (BoxOutsideAnEdge(instance, v)) return false;
    Point corners[4];
    BoxCorners(instance, corners);
    // No edge has the whole box outside at this point, so one corner strictly beyond an edge is
    // taken as a crossing.
    for (int k = 0; k < 4; ++k)
        for (const Point& p : corners)
            if (EdgeValue(v, k, p.x, p.y) > 0.0) return true;
    return false;
}

}  // namespace

void Run_BoundaryEvents() {
    ProfileScope section(kProfileEngine, kProfHandleOther);
    CRoom* room = Room_GetCurrent();
    if (!room) return;
    // Copied once, so event code that resizes the room does not affect the tests of this frame.
    const int32_t width = room->width, height = room->height;

    Run_ForEachListed(kEventOther, kOtherOutsideRoom, Run_NextPass(), [&](CInstance* i) {
        // The limits are inclusive: a box whose right side is at 0 is still inside, at -1 it is
        // out.
        bool inside;
        if (PrepareBox(i))
            inside = i->bbox_right >= 0 && i->bbox_left <= width && i->bbox_bottom >= 0 && i->bbox_top <= height;
        else
            inside = i->x >= 0.0f && i->x <= float(width) && i->y >= 0.0f && i->y <= float(height);
        if (inside) {
            // Written only when it changes: most instances stay inside, frame after frame.
            if (i->outside_room) i->outside_room = 0;
        } else if (!i->outside_room) {
            // Once per exit: the flag stays until the instance is back inside.
            i->outside_room = 1;
            PerformEvent_ForInstance(i, i, kEventOther, kOtherOutsideRoom);
        }
    });

    Run_ForEachListed(kEventOther, kOtherIntersectBoundary, Run_NextPass(), [&](CInstance* i) {
        // True whenever the instance is not wholly within the room, even when it is far outside.
        // No flag is kept, so the event repeats every frame until it is back.
        bool crosses;
        if (PrepareBox(i))
            crosses = !(i->bbox_left >= 0 && i->bbox_right <= width && i->bbox_top >= 0 && i->bbox_bottom <= height);
        else
            crosses = !(i->x >= 0.0f && i->x <= float(width) && i->y >= 0.0f && i->y <= float(height));
        if (crosses) PerformEvent_ForInstance(i, i, kEventOther, kOtherIntersectBoundary);
    });

    // One pass number serves all views, so an instance created by the event of one view is left
    // out for the later views too.
    const uint64_t outsidePass = Run_NextPass();
    // The switch is read again for each view, so event code that turns views off ends the loop.
    for (int32_t v = 0; v < kRoomViewCount && room->viewsEnabled; ++v) {
        const RoomView* view = room->views[v];
        if (!view || !view->visible) continue;
        // Taken once per view: event code that moves the view does not change the test for the
        // instances still to come.
        const ViewShape shape = ShapeOf(*view);
        Run_ForEachListed(kEventOther, kOtherOutsideView + v, outsidePass, [&](CInstance* i) {
            if (OutsideView(i, shape)) PerformEvent_ForInstance(i, i, kEventOther, kOtherOutsideView + v);
        });
    }
    const uint64_t intersectPass = Run_NextPass();
    for (int32_t v = 0; v < kRoomViewCount && room->viewsEnabled; ++v) {
        const RoomView* view = room->views[v];
        if (!view || !view->visible) continue;
        const ViewShape shape = ShapeOf(*view);
        Run_ForEachListed(kEventOther, kOtherIntersectView + v, intersectPass, [&](CInstance* i) {
            // The box must be refreshed before it is tested, hence the order. An instance with
            // neither sprite nor mask never gets this event, as there is no fallback on its
            // position.
            if (PrepareBox(i) && IntersectsViewBoundary(i, shape))
                PerformEvent_ForInstance(i, i, kEventOther, kOtherIntersectView + v);
        });
    }
}
