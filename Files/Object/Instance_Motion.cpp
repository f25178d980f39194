// Instance motion: the two forms of the speed vector kept in step, friction and gravity.
#include <cmath>

#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_Collision.h"

namespace {

// Angles go to radians through a single-precision value, as the engine always did.
double Radians(double degrees) { return double(float(degrees * 3.1415927410125732 / 180.0)); }

// Values within 0.0001 of a whole number become that number.
double Snap(double v) {
    double nearest = std::nearbyint(v);
    return std::fabs(v - nearest) < 0.0001 ? nearest : v;
}

}  // namespace

void CInstance::SetPosition(float newX, float newY) {
    if (newX == x && newY == y) return;
    x = newX;
    y = newY;
    bbox_dirty = 1;
    Collision_MarkDirty(this);
}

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
    direction = float(std::fmod(d, 360.0));
    ComputeHVSpeed();
}

void CInstance::SetSpeed(float value) {
    if (speed == value) return;
    speed = value;
    ComputeHVSpeed();
}

void CInstance::SetHSpeed(float value) {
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
        double a = std::atan2(double(vspeed), double(hspeed)) * 180.0 / double(3.1415927f);
        d = a <= 0.0 ? -a : 360.0 - a;
    } else {
        d = vspeed > 0.0f ? 270.0 : vspeed < 0.0f ? 90.0 : 0.0;
    }
    direction = float(std::fmod(Snap(d), 360.0));
    speed = float(Snap(std::sqrt(double(hspeed) * hspeed + double(vspeed) * vspeed)));
    bbox_dirty = 1;
    Collision_MarkDirty(this);
}

void CInstance::ApplyFrictionGravity() {
    if (friction != 0.0f) {
        float n = speed > 0.0f ? speed - friction : speed + friction;
        if ((speed > 0.0f && n < 0.0f) || (speed < 0.0f && n > 0.0f)) {
            speed = 0.0f;
            ComputeHVSpeed();
        } else if (speed != 0.0f && n != speed) {
            speed = n;
            ComputeHVSpeed();
        }
    }
    if (gravity != 0.0f) AddMotion(gravity_direction, gravity);
}

// Paths are not loaded yet: no instance can be on one.
void CInstance::StartPath(int32_t path, float, float, float, bool, int32_t) {
    path_index = path < 0 ? path : -1;
}

bool CInstance::FollowPath() { return false; }

// Sprites and masks are not loaded yet: an instance's box is its position.
void CInstance::ComputeBoundingBox(bool) {
    bbox_left = bbox_right = int32_t(x);
    bbox_top = bbox_bottom = int32_t(y);
    bbox_dirty = 0;
}
