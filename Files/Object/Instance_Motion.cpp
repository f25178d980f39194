// Instance motion: the two forms of the speed vector kept in step, friction and gravity, and
// following a path.
#include <cmath>

#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Collision.h"

namespace {

// Angles go to radians through a single-precision value, as the engine always did.
double Radians(double degrees) { return double(float(degrees * 3.1415927410125732 / 180.0)); }

// Values within 0.0001 of a whole number become that number.
double Snap(double v) {
    // At speed 4 and direction 90 the cosine leaves about -0.0000002 instead of 0, which this
    // removes; 2.5 stays as it is.
    double nearest = std::nearbyint(v);
    return std::fabs(v - nearest) < 0.0001 ? nearest : v;
}

}  // namespace

// An unchanged value returns early and so spares the box and the collision entry. A changed one
// only marks them, leaving the box to be computed when it is next needed.
#define INSTANCE_BOX_SETTER(name, field, type)  \
    void CInstance::name(type value) {          \
        if (field == value) return;             \
        field = value;                          \
        bbox_dirty = 1;                         \
        Collision_MarkDirty(this);              \
    }
INSTANCE_BOX_SETTER(SetXScale, image_xscale, float)
INSTANCE_BOX_SETTER(SetYScale, image_yscale, float)
INSTANCE_BOX_SETTER(SetImageAngle, image_angle, float)
INSTANCE_BOX_SETTER(SetMaskIndex, mask_index, int32_t)
#undef INSTANCE_BOX_SETTER

void CInstance::SetDirection(float degrees) {
    double d = degrees;
    while (d < 0.0) d += 360.0;
    while (d > 360.0) d -= 360.0;
    // The loops leave 0 to 360 with both ends included, and the remainder turns 360 into 0: -90
    // becomes 270, and 720 becomes 0.
    direction = float(std::fmod(d, 360.0));
    ComputeHVSpeed();
}

void CInstance::SetSpeed(float value) {
    // The speed may be negative, which moves the instance against its direction. The direction
    // survives a speed of 0, as ComputeHVSpeed does not write it.
    if (speed == value) return;
    speed = value;
    ComputeHVSpeed();
}

void CInstance::SetHSpeed(float value) {
    // The early return also protects the direction: setting 0 on an instance at rest would
    // otherwise reset it to 0 degrees.
    if (hspeed == value) return;
    hspeed = value;
    ComputeDirectionSpeed();
}

void CInstance::SetVSpeed(float value) {
    if (vspeed == value) return;
    vspeed = value;
    ComputeDirectionSpeed();
}

void CInstance::AddMotion(float degrees, float amount) {
    double r = Radians(degrees);
    hspeed = float(hspeed + amount * std::cos(r));
    // Subtracted because y grows downwards while angles turn counter-clockwise, so 90 degrees is
    // up.
    vspeed = float(vspeed - amount * std::sin(r));
    ComputeDirectionSpeed();
}

void CInstance::SetPathPosition(float value) { path_position = std::fmin(std::fmax(value, 0.0f), 1.0f); }

void CInstance::SetPathPositionPrevious(float value) {
    path_positionprevious = std::fmin(std::fmax(value, 0.0f), 1.0f);
}

void CInstance::SetPathSpeed(float value) { path_speed = value; }

void CInstance::ComputeHVSpeed() {
    double r = Radians(direction);
    hspeed = float(Snap(speed * std::cos(r)));
    vspeed = float(Snap(-speed * std::sin(r)));
    bbox_dirty = 1;
    Collision_MarkDirty(this);
}

void CInstance::ComputeDirectionSpeed() {
    double d;
    if (hspeed != 0.0f) {
        // The angle's sign is reversed for the downward y. Speeds (3, -3) give -45 and so 45
        // degrees; (3, 3) gives 45 and so 315.
        double a = std::atan2(double(vspeed), double(hspeed)) * 180.0 / double(3.1415927f);
        d = a <= 0.0 ? -a : 360.0 - a;
    } else {
        // With no horizontal part the direction is straight down, straight up or, at rest, 0.
        d = vspeed > 0.0f ? 270.0 : vspeed < 0.0f ? 90.0 : 0.0;
    }
    // Snapping can lift a value such as 359.99995 to 360, which the remainder brings back to 0.
    direction = float(std::fmod(Snap(d), 360.0));
    speed = float(Snap(std::sqrt(double(hspeed) * hspeed + double(vspeed) * vspeed)));
    bbox_dirty = 1;
    Collision_MarkDirty(this);
}

void CInstance::ApplyFrictionGravity() {
    if (friction != 0.0f) {
        float n = speed > 0.0f ? speed - friction : speed + friction;
        // Friction stops the instance instead of reversing it: speed 0.3 with friction 0.5 would
        // reach -0.2, so it becomes 0.
        if ((speed > 0.0f && n < 0.0f) || (speed < 0.0f && n > 0.0f)) {
            speed = 0.0f;
            // The direction is kept when friction changes the speed, since only the horizontal and
            // vertical parts are rebuilt.
            ComputeHVSpeed();
        } else if (speed != 0.0f && n != speed) {
            speed = n;
            ComputeHVSpeed();
        }
    }
    if (gravity != 0.0f) AddMotion(gravity_direction, gravity);
}

void CInstance::StartPath(int32_t path, float pathSpeed, float scale, float orientation, bool keepPosition,
                          int32_t endAction) {
    path_index = path;
    // A negative path ends any following and leaves the other path fields as they were.
    if (path < 0) return;
    const CPath* p = Path_Get(path);
    // A path without length is refused because FollowPath divides by the length; the negated test
    // also catches a length that is not a number.
    if (!p || !(p->GetLength() > 0.0f)) {
        path_index = -1;
        return;
    }
    path_speed = pathSpeed;
    // A negative speed runs the path from its end.
    path_position = path_positionprevious = pathSpeed >= 0.0f ? 0.0f : 1.0f;
    path_scale = scale;
    if (scale < 0.0f) {
        path_index = -1;
        return;
    }
    path_orientation = orientation;
    path_endaction = endAction;
    if (keepPosition) {
        path_xstart = x;
        path_ystart = y;
    } else {
        const PathPoint start = p->GetPosition(path_position);
        SetPosition(start.x, start.y);
        // The anchor is where position 0 lies, even for a run that starts at 1, because FollowPath
        // measures its offsets from there.
        const PathPoint origin = p->GetPosition(0.0f);
        path_xstart = origin.x;
        path_ystart = origin.y;
    }
}

bool CInstance::FollowPath() {
    const CPath* p = Path_Get(path_index);
    if (path_index < 0 || !p || !(p->GetLength() > 0.0f)) return false;
    const float length = p->GetLength();
    const float factor = p->GetPosition(path_position).speed;
    // The point's speed is a percentage and the position a fraction of the length. Speed 4, factor
    // 100, scale 1 and length 200 advance it by 0.02; scale 2 halves that, so the speed in the
    // room stays the same.
    path_position = float(path_position + path_speed * (factor / (path_scale * 100.0f)) / length);

    const double o = Radians(path_orientation);
    const double c = std::cos(o), s = std::sin(o);
    bool ended = false;
    if (path_position >= 1.0f || path_position <= 0.0f) {
        ended = path_speed != 0.0f;
        switch (path_endaction) {
            case 0:
                if (path_speed < 0.0f) {
                    path_position = 0.0f;
                    path_index = -1;
                } else if (path_speed > 0.0f) {
                    path_position = 1.0f;
                    path_index = -1;
                }
                break;
            case 1:
                // Whatever overshot the end is carried over: 1.02 becomes 0.02, and -0.02 becomes
                // 0.98.
                path_position += path_position < 0.0f ? 1.0f : -1.0f;
                break;
            case 2: {
                // Continue from the end: the start moves by the span of the path.
                const PathPoint a = p->GetPosition(0.0f), b = p->GetPosition(1.0f);
                const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
                // The span is turned by the orientation and scaled as the offsets below are. At 90
                // degrees a span of (10, 0) becomes (0, -10), which is up.
                const double sx = (s * dy + c * dx) * path_scale, sy = (c * dy - s * dx) * path_scale;
                const double sign = path_position < 0.0f ? -1.0 : 1.0;
                path_xstart = float(path_xstart + sign * sx);
                path_ystart = float(path_ystart + sign * sy);
                path_position += path_position < 0.0f ? 1.0f : -1.0f;
                break;
            }
            case 3:
                if (path_position < 0.0f) {
                    path_position = -path_position;
                    path_speed = std::fabs(path_speed);
                } else {
                    // The overshoot is reflected, 1.02 becoming 0.98, and the sign of the speed is
                    // set outright so that it leads away from the end.
                    path_position = 2.0f - path_position;
                    path_speed = -std::fabs(path_speed);
                }
                break;
            default:
                path_position = 1.0f;
                path_index = -1;
                break;
        }
    }

    // This uses the position left by the end action, so an instance whose path has just ended is
    // still placed at its end point.
    const PathPoint at = p->GetPosition(path_position), start = p->GetPosition(0.0f);
    const double dx = double(at.x) - start.x, dy = double(at.y) - start.y;
    const float newX = float((s * dy + c * dx) * path_scale + path_xstart);
    const float newY = float((c * dy - s * dx) * path_scale + path_ystart);
    // The differences need the old position, so SetPosition has to wait. These calls serve to
    // derive the direction of travel.
    SetHSpeed(newX - x);
    SetVSpeed(newY - y);
    // Still on the path: the direction of travel stays, the speed vector does not.
    if (speed != 0.0f) {
        speed = 0.0f;
        ComputeHVSpeed();
    }
    SetPosition(newX, newY);
    return ended;
}
