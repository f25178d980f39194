/*
 * Moves an instance towards a goal one step at a time, and builds paths by running those same
 * steps on the real instance. The linear step goes straight and waits when blocked; the potential
 * step tries directions fanning out from the goal's. Both ask MP_IsFree whether a place is open.
 * The path commands repeat a step, record each place visited, then put the instance back where it
 * was. The potential step reads settings shared by all instances.
 */
#include "Files/Motion/Motion_Planning.h"

#include <cmath>
#include <vector>

#include "Files/Motion/Motion_Collision.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Class.h"

namespace {

constexpr int32_t kAll = -3;
constexpr float kPathPointSpeed = 100.0f;
constexpr int32_t kStallLimit = 100;

MPPotentialSettings g_settings;

double Radians(double degrees) { return double(float(degrees * 3.1415927410125732 / 180.0)); }

double DistanceTo(const CInstance* self, float x, float y) {
    const double dx = double(x) - self->x, dy = double(y) - self->y;
    return std::sqrt(dx * dx + dy * dy);
}

// Turns towards (x, y) and moves there.
void MoveTo(CInstance* self, float x, float y) {
    // The direction must be set first: once the instance has moved, both points would be equal and
    // the direction would come out as 0.
    self->SetDirection(MP_Direction(self->x, self->y, x, y));
    self->SetPosition(x, y);
}

// Tries one direction of the potential step: within the turn limit of the current direction,
// free a few steps ahead and free at the step itself.
bool TryDirection(CInstance* self, double a, float stepSize, int32_t target, bool all) {
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    // Measures the shorter way round: from 10 to 350 the difference is 340, so the turn is 360 -
    // 340 = 20.
    double turn = std::fabs(a - self->direction);
    if (turn > 180.0) turn = 360.0 - turn;
    if (turn > g_settings.maxRotation) return false;
    const double r = Radians(a);
    const double c = std::cos(r), s = std::sin(r);
    const double ahead = double(g_settings.lookAhead) * stepSize;
    // Only two places are tested, this one and the step itself. With a look-ahead of 3 and a step
    // of 4, this one lies 12 units away. Sine is subtracted because y points down.
    if (!MP_IsFree(self, float(self->x + c * ahead), float(self->y - s * ahead), target, all)) return false;
    const float x = float(self->x + c * stepSize), y = float(self->y - s * stepSize);
    if (!MP_IsFree(self, x, y, target, all)) return false;
    // Reached only when both places are free, so a refused direction leaves place and heading as
    // they were.
    self->SetDirection(float(a));
    self->SetPosition(x, y);
    return true;
}

void ResetPath(CPath* path) {
    path->Clear();
    path->SetKind(CPath::kStraight);
    path->SetClosed(false);
}

// The instance's place and heading, put back when a path search ends.
struct SavedPlace {
    explicit SavedPlace(CInstance* i) : self(i), x(i->x), y(i->y), direction(i->direction) {}
    void Restore() const {
        self->SetPosition(x, y);
        self->SetDirection(direction);
    }
    CInstance* self;
    float x, y, direction;
};

// The places a search visits, with the length of the straight path through them (as the path
// will compute it), kept here so that a long search does not recompute the path at every point.
struct PointTrail {
    std::vector<PathPoint> points;
    float length = 0.0f;

    // A repeated place is still added but leaves length unchanged, which the potential path search
    // uses to notice stalling. Places (0, 0), (3, 4) and (3, 10) give 5 + 6 = 11.
    void Add(float x, float y) {
        if (!points.empty()) {
            const float dx = x - points.back().x, dy = y - points.back().y;
            length += float(std::sqrt(double(dx) * dx + double(dy) * dy));
        }
        points.push_back({x, y, kPathPointSpeed});
    }
};

bool Finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

float MP_Direction(float x1, float y1, float x2, float y2) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    // Straight down is 270, straight up 90, and two equal points give 0.
    if (dx == 0.0) return dy > 0.0 ? 270.0f : (dy < 0.0 ? 90.0f : 0.0f);
    const double a = std::atan2(dy, dx) * 180.0 / double(3.1415927f);
    // atan2 works with y down, so its sign is turned round: from (0, 0) to (1, 1) it gives 45,
    // returned as 315, while (1, -1) gives -45, returned as 45.
    return float(a <= 0.0 ? -a : 360.0 - a);
}

bool MP_IsFree(CInstance* self, float x, float y, int32_t target, bool all) {
    // Any target but -3 ignores the all flag. Command_PlaceMeeting takes the target before the
    // coordinates, unlike the other two.
    if (target != kAll) return !Command_PlaceMeeting(self, target, x, y);
    return all ? Command_PlaceEmpty(self, x, y) : Command_PlaceFree(self, x, y);
}

bool Command_MPLinearStep(CInstance* self, float x, float y, float stepSize, int32_t target, bool all) {
    if (!self) return false;
    if (self->x == x && self->y == y) return true;
    const double d = DistanceTo(self, x, y);
    bool reached = false;
    float nx, ny;
    // Landing exactly on the goal avoids overshooting it. True is returned even if the goal is
    // occupied and the instance stays put.
    if (stepSize >= d) {
        nx = x, ny = y;
        reached = true;
    } else {
        // Moves the fraction stepSize / d of the way: from (0, 0) to (30, 40) with a step of 5, d
        // is 50 and the new place is (3, 4).
        nx = float(self->x + (double(x) - self->x) * stepSize / d);
        ny = float(self->y + (double(y) - self->y) * stepSize / d);
    }
    if (MP_IsFree(self, nx, ny, target, all)) MoveTo(self, nx, ny);
    return reached;
}

bool Command_MPPotentialStep(CInstance* self, float x, float y, float stepSize, int32_t target, bool all) {
    if (!self) return false;
    if (self->x == x && self->y == y) return true;
    const double d = DistanceTo(self, x, y);
    if (stepSize >= d) {
        if (MP_IsFree(self, x, y, target, all)) MoveTo(self, x, y);
        return true;
    }
    const double direct = MP_Direction(self->x, self->y, x, y);
    // A step of 0 or less would try the direct way for ever.
    const double spread = g_settings.rotationStep > 0.0f ? g_settings.rotationStep : 1.0;
    // Tries the directions nearest the goal's first, the clockwise side before the other: for 90
    // and a spread of 10 the order is 90, 80, 100, 70, 110. TryDirection also applies the turn
    // limit, so an instance heading 0 with a limit of 30 first passes at 30 and curves towards the
    // goal.
    for (double m = 0.0; m < 180.0; m += spread) {
        if (TryDirection(self, direct - m, stepSize, target, all)) return false;
        if (TryDirection(self, direct + m, stepSize, target, all)) return false;
    }
    // Turning on the spot brings other directions within the limit for the next call.
    if (g_settings.rotateOnSpot) self->SetDirection(self->direction + g_settings.maxRotation);
    return false;
}

bool Command_MPLinearPath(CInstance* self, CPath* path, float x, float y, float stepSize, int32_t target, bool all) {
    // Written as a negated comparison so that a NaN step is refused too.
    if (!self || !path || !(stepSize > 0.0f)) return false;
    const SavedPlace start(self);
    ResetPath(path);
    // Without a finite goal no step gets closer.
    if (!Finite(x, y, stepSize)) return false;
    PointTrail trail;
    bool found = false;
    for (;;) {
        trail.Add(self->x, self->y);
        const float fromX = self->x, fromY = self->y;
        if (Command_MPLinearStep(self, x, y, stepSize, target, all)) {
            trail.Add(x, y);
            found = true;
            break;
        }
        // A step that changed nothing would repeat for ever. This covers an obstacle and also a
        // step too small for the float: at 100000000, adding 1 gives the same value.
        if (self->x == fromX && self->y == fromY) break;
    }
    // The places visited go into the path even when the goal was not reached, so the return value
    // alone tells the two apart.
    path->AppendPoints(trail.points);
    start.Restore();
    return found;
}

bool Command_MPPotentialPath(CInstance* self, CPath* path, float x, float y, float stepSize, float factor,
                             int32_t target, bool all) {
    if (!self || !path || !(stepSize > 0.0f) || factor < 1.0f) return false;
    const SavedPlace start(self);
    ResetPath(path);
    if (!Finite(x, y, stepSize)) return false;
    // A factor of 4 and a straight distance of 100 end the search once the trail is longer than
    // 400.
    const double limit = double(factor) * DistanceTo(self, x, y);
    PointTrail trail;
    trail.Add(self->x, self->y);
    float lastLength = trail.length;
    int32_t stalled = 0;
    bool found = false;
    for (;;) {
        if (Command_MPPotentialStep(self, x, y, stepSize, target, all)) {
            trail.Add(x, y);
            found = true;
            break;
        }
        trail.Add(self->x, self->y);
        if (trail.length > limit) break;
        // Turning on the spot adds no length, so the limit alone would never stop a hemmed-in
        // instance. Up to 100 such steps in a row are allowed, giving it time to turn to an open
        // direction; the next one ends the search.
        stalled = trail.length == lastLength ? stalled + 1 : 0;
        lastLength = trail.length;
        if (stalled > kStallLimit) break;
    }
    path->AppendPoints(trail.points);
    // The steps really moved and turned the instance, so this must follow the loop however it
    // ended.
    start.Restore();
    return found;
}

void Command_MPPotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnSpot) {
    g_settings.maxRotation = maxRotation < 1.0f ? 1.0f : maxRotation;
    g_settings.rotationStep = rotationStep < 1.0f ? 1.0f : rotationStep;
    g_settings.lookAhead = lookAhead < 1.0f ? 1.0f : lookAhead;
    g_settings.rotateOnSpot = rotateOnSpot;
}

// Returns the live settings, so a reference kept by the caller shows later changes.
const MPPotentialSettings& MP_GetPotentialSettings() { return g_settings; }
