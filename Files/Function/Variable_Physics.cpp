// The physics variables of instances (phy_...). They read and write the instance's physics body
// and, for pixel measures and contacts, the current room's physics world. Without a body (or,
// for the pixel measures, without a world) a read or write reports failure and the getter leaves
// the out value untouched.
#include <cmath>

#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Variable/Variable_Convert.h"

using namespace builtin;

namespace {

// Pi rounded to single precision and widened to double. An engine angle held as a float pi thus
// converts to 180 degrees, without the small remainder a more exact pi would leave.
constexpr double kPi = 3.1415927410125732;

// What a rule works on. The arrow goes straight to the physics object, so b->Mass() and
// b.object->Mass() are the same call.
struct Body {
    CPhysicsObject* object;
    CPhysicsWorld* world;
    CPhysicsObject* operator->() const { return object; }
};

// The body, and the world when the variable measures in pixels.
bool Find(CInstance* instance, bool needWorld, Body* out) {
    // Both pointers are filled in before the test. When needWorld is false the result can be true
    // with a null world, so a rule registered that way must not touch b.world.
    out->object = Physics_ObjectOf(instance);
    out->world = Physics_CurrentWorld();
    return out->object && (!needWorld || out->world);
}

// One reading or writing rule per variable, in engine values.
using Reader = double (*)(const Body& b);
using Writer = bool (*)(const Body& b, double value);

// Makes one plain function per variable, with the signature the table needs, from a rule that
// knows nothing of script values. The body is looked up at every read, so no pointer to it is kept
// between calls.
template <bool Pixels, Reader R>
bool Get(CInstance* instance, int32_t, ScriptValue* out) {
    Body b{};
    if (!Find(instance, Pixels, &b)) return false;
    return Real(out, R(b));
}

// The value is converted only once the body has been found, and the writer's own result decides
// whether the write succeeded.
template <bool Pixels, Writer W>
bool Set(CInstance* instance, int32_t, ScriptValue* value) {
    Body b{};
    if (!Find(instance, Pixels, &b)) return false;
    return W(b, Number(value));
}

// Engine units per pixel. Writers multiply by it and readers divide: at a scale of 0.1, 50 pixels
// are stored as 5 and read back as 50. It follows b.world unchecked, so each variable that uses it
// needs pixels set to true in the table.
double Scale(const Body& b) { return b.world->scale; }
// Steps per second, which turns velocities per second into speeds per step.
double Speed() { return Physics_GameSpeed(); }

double PositionX(const Body& b) { return b->Position().x / Scale(b); }
double PositionY(const Body& b) { return b->Position().y / Scale(b); }
// The engine takes both coordinates at once, so the other one is read from the body and passed
// back unscaled, since it is already in engine units.
bool SetPositionX(const Body& b, double v) { return b.object->SetPosition(float(v * Scale(b)), b->Position().y); }
bool SetPositionY(const Body& b, double v) { return b.object->SetPosition(b->Position().x, float(v * Scale(b))); }
double Rotation(const Body& b) { return b.object->Rotation(); }
bool SetRotation(const Body& b, double v) { return b.object->SetRotation(float(v)); }
double VelocityX(const Body& b) { return b->LinearVelocity().x / Scale(b); }
double VelocityY(const Body& b) { return b->LinearVelocity().y / Scale(b); }
// As with the position, the other component is kept, so the two axes can be set one after the
// other.
bool SetVelocityX(const Body& b, double v) {
    return b.object->SetLinearVelocity(float(v * Scale(b)), b->LinearVelocity().y);
}
bool SetVelocityY(const Body& b, double v) {
    return b.object->SetLinearVelocity(b->LinearVelocity().x, float(v * Scale(b)));
}
// The phy_speed variables count pixels per step, the phy_linear_velocity ones pixels per second.
// At 60 steps per second a velocity of 120 reads as a speed of 2.
double SpeedX(const Body& b) { return b->LinearVelocity().x / Scale(b) / Speed(); }
double SpeedY(const Body& b) { return b->LinearVelocity().y / Scale(b) / Speed(); }
// The reverse of the reader: a speed of 2 at 60 steps per second and a scale of 0.1 gives the
// engine 2 * 0.1 * 60 = 12.
bool SetSpeedX(const Body& b, double v) {
    return b.object->SetLinearVelocity(float(v * Scale(b) * Speed()), b->LinearVelocity().y);
}
bool SetSpeedY(const Body& b, double v) {
    return b.object->SetLinearVelocity(b->LinearVelocity().x, float(v * Scale(b) * Speed()));
}
// Length of the two speeds together, in pixels per step: 3 across and 4 down give 5. It carries no
// direction, and the table gives it no writer.
double SpeedLength(const Body& b) { return std::hypot(SpeedX(b), SpeedY(b)); }
// The engine value is in radians, and scripts read degrees.
double AngularVelocity(const Body& b) { return b->AngularVelocity() * 180.0 / kPi; }
bool SetAngularVelocity(const Body& b, double v) { return b.object->SetAngularVelocity(float(v)); }

// Negative damping would add speed every step: the engine is given none instead.
float Damping(double v) { return std::isfinite(v) && v > 0.0 ? float(v) : 0.0f; }
double LinearDamping(const Body& b) { return b->LinearDamping(); }
double AngularDamping(const Body& b) { return b->AngularDamping(); }
bool SetLinearDamping(const Body& b, double v) {
    // Damping also turns NaN and infinity into 0, so the write succeeds for them as well.
    b->SetLinearDamping(Damping(v));
    return true;
}
bool SetAngularDamping(const Body& b, double v) {
    b->SetAngularDamping(Damping(v));
    return true;
}
double Bullet(const Body& b) { return b->IsBullet() ? 1.0 : 0.0; }
// The three switches share this rule: more than 0.5 is on, so 1 turns it on while 0.5 and -1 turn
// it off.
bool SetBullet(const Body& b, double v) {
    b->SetBullet(v > 0.5);
    return true;
}
double FixedRotation(const Body& b) { return b->IsFixedRotation() ? 1.0 : 0.0; }
bool SetFixedRotation(const Body& b, double v) {
    b->SetFixedRotation(v > 0.5);
    return true;
}
double Active(const Body& b) { return b->IsEnabled() ? 1.0 : 0.0; }
bool SetActive(const Body& b, double v) {
    b->SetEnabled(v > 0.5);
    return true;
}
double Mass(const Body& b) { return b->Mass(); }
double Inertia(const Body& b) { return b->Inertia(); }  // about the body origin
// The centre of mass in the world, not relative to the body, so it moves along with the body.
double CentreX(const Body& b) { return b->WorldCentre().x / Scale(b); }
double CentreY(const Body& b) { return b->WorldCentre().y / Scale(b); }
double Dynamic(const Body& b) { return b->IsDynamic() ? 1.0 : 0.0; }
double Kinematic(const Body& b) { return b->IsKinematic() ? 1.0 : 0.0; }
// The engine reports being awake, so the answer is turned round.
double Sleeping(const Body& b) { return b->IsAwake() ? 0.0 : 1.0; }
// The previous position is a field kept by the physics object in engine units, so it is scaled
// like the current one.
double PreviousX(const Body& b) { return b.object->previousX / Scale(b); }
double PreviousY(const Body& b) { return b.object->previousY / Scale(b); }

// The contact being reported: the variable's array index picks the point.
bool CollisionPoints(CInstance* instance, int32_t, ScriptValue* out) {
    // Contacts come from the world, so these getters do the lookup themselves instead of going
    // through Find.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world || !Physics_ObjectOf(instance)) return false;
    return Real(out, world->GetCollisionPointCount(instance));
}

// One body serves four variables: Normal chooses between the contact's normal and its point, and Y
// picks the component. Both components are fetched each time and one is dropped.
template <bool Normal, bool Y>
bool CollisionValue(CInstance* instance, int32_t index, ScriptValue* out) {
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world || !Physics_ObjectOf(instance)) return false;
    float x = 0.0f, y = 0.0f;
    const bool found = Normal ? world->GetCollisionNormal(instance, index, &x, &y)
                              : world->GetCollisionPoint(instance, index, &x, &y);
    // When the world has nothing for this index the read fails and out keeps its value, so a
    // script should stay below phy_collision_points.
    if (!found) return false;
    return Real(out, Y ? y : x);
}

// Reader and writer share one pixels flag, so it must be true if either of them uses the scale.
#define RW(name, pixels, reader, writer) {#name, Get<pixels, reader>, Set<pixels, writer>}
#define RO(name, pixels, reader) {#name, Get<pixels, reader>, nullptr}

// The flag in each row is what guards the world pointer: a wrong false lets the rule run without a
// world, and a wrong true makes the variable fail where no world is needed.
const Entry kPhysics[] = {
    RW(phy_rotation, false, Rotation, SetRotation),
    RW(phy_position_x, true, PositionX, SetPositionX),
    RW(phy_position_y, true, PositionY, SetPositionY),
    RW(phy_angular_velocity, false, AngularVelocity, SetAngularVelocity),
    RW(phy_linear_velocity_x, true, VelocityX, SetVelocityX),
    RW(phy_linear_velocity_y, true, VelocityY, SetVelocityY),
    RW(phy_speed_x, true, SpeedX, SetSpeedX),
    RW(phy_speed_y, true, SpeedY, SetSpeedY),
    RW(phy_angular_damping, false, AngularDamping, SetAngularDamping),
    RW(phy_linear_damping, false, LinearDamping, SetLinearDamping),
    RW(phy_bullet, false, Bullet, SetBullet),
    RW(phy_fixed_rotation, false, FixedRotation, SetFixedRotation),
    RW(phy_active, false, Active, SetActive),
    RO(phy_mass, false, Mass),
    RO(phy_inertia, false, Inertia),
    RO(phy_com_x, true, CentreX),
    RO(phy_com_y, true, CentreY),
    RO(phy_speed, true, SpeedLength),
    RO(phy_dynamic, false, Dynamic),
    RO(phy_kinematic, false, Kinematic),
    RO(phy_sleeping, false, Sleeping),
    RO(phy_position_xprevious, true, PreviousX),
    RO(phy_position_yprevious, true, PreviousY),
    {"phy_collision_points", CollisionPoints, nullptr},
    {"phy_collision_x", CollisionValue<false, false>, nullptr},
    {"phy_collision_y", CollisionValue<false, true>, nullptr},
    {"phy_col_normal_x", CollisionValue<true, false>, nullptr},
    {"phy_col_normal_y", CollisionValue<true, true>, nullptr},
};

#undef RW
#undef RO

}  // namespace

// The phy_ variables exist for scripts only after this has run.
void Variable_RegisterPhysics() { RegisterAll(kPhysics); }
