// The body's state and its fixtures' materials as the areas above physics read and set them.
#include "Files/Physics/PhysicsWorld_Class.h"

namespace {
// Copies the engine's vector into a plain one, so the callers of these getters need no engine
// type. The units stay the engine's.
PhysicsVec Vec(const b2Vec2& v) { return PhysicsVec{v.x, v.y}; }
}  // namespace

// When the fixture is unknown the result is false and the output is left untouched, so it must not
// be read without checking.
bool CPhysicsObject::GetFixtureMaterial(int32_t fixtureId, PhysicsMaterial material, float* out) const {
    const b2Fixture* f = FindFixture(fixtureId);
    if (!f) return false;
    switch (material) {
        case PhysicsMaterial::Friction: *out = f->GetFriction(); break;
        case PhysicsMaterial::Density: *out = f->GetDensity(); break;
        case PhysicsMaterial::Restitution: *out = f->GetRestitution(); break;
    }
    return true;
}

void CPhysicsObject::SetFixtureMaterial(int32_t fixtureId, PhysicsMaterial material, float value) {
    b2Fixture* f = FindFixture(fixtureId);
    if (!f) return;
    switch (material) {
        // Contacts that already exist keep the friction they were created with; the new value
        // counts for later ones.
        case PhysicsMaterial::Friction: f->SetFriction(value); break;
        case PhysicsMaterial::Density:
            f->SetDensity(value);
            // Setting the density alone leaves the body's mass as it was. This works out mass,
            // centre and inertia again from the fixtures, and so replaces values given through
            // SetMassProperties.
            f->GetBody()->ResetMassData();
            break;
        case PhysicsMaterial::Restitution: f->SetRestitution(value); break;
    }
}

PhysicsVec CPhysicsObject::Position() const { return Vec(body->GetPosition()); }
PhysicsVec CPhysicsObject::LinearVelocity() const { return Vec(body->GetLinearVelocity()); }
// The centre of mass, which differs from Position, the body's origin, when the mass lies to one
// side.
PhysicsVec CPhysicsObject::WorldCentre() const { return Vec(body->GetWorldCenter()); }
PhysicsVec CPhysicsObject::LocalCentre() const { return Vec(body->GetLocalCenter()); }
float CPhysicsObject::Angle() const { return body->GetAngle(); }
float CPhysicsObject::AngularVelocity() const { return body->GetAngularVelocity(); }
float CPhysicsObject::LinearDamping() const { return body->GetLinearDamping(); }
float CPhysicsObject::AngularDamping() const { return body->GetAngularDamping(); }
void CPhysicsObject::SetLinearDamping(float damping) { body->SetLinearDamping(damping); }
void CPhysicsObject::SetAngularDamping(float damping) { body->SetAngularDamping(damping); }
bool CPhysicsObject::IsBullet() const { return body->IsBullet(); }
void CPhysicsObject::SetBullet(bool on) { body->SetBullet(on); }
bool CPhysicsObject::IsFixedRotation() const { return body->IsFixedRotation(); }
// The engine also stops the spin and recomputes the mass from the fixtures, so mass properties set
// by hand must be set again afterwards.
void CPhysicsObject::SetFixedRotation(bool on) { body->SetFixedRotation(on); }
bool CPhysicsObject::IsEnabled() const { return body->IsEnabled(); }
void CPhysicsObject::SetEnabled(bool on) { body->SetEnabled(on); }
bool CPhysicsObject::IsAwake() const { return body->IsAwake(); }
bool CPhysicsObject::IsDynamic() const { return body->GetType() == b2_dynamicBody; }
bool CPhysicsObject::IsKinematic() const { return body->GetType() == b2_kinematicBody; }
float CPhysicsObject::Mass() const { return body->GetMass(); }
// Taken about the body's origin, the same point SetMassProperties uses, and not about the centre
// of mass.
float CPhysicsObject::Inertia() const { return body->GetInertia(); }
