// Forces and mass of a body given in its own frame, and the overlap test of a body placed
// elsewhere.
#include <cmath>

#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"

namespace {
bool Finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
}  // namespace

bool CPhysicsObject::ApplyLocalForce(float lx, float ly, float fx, float fy) {
    if (!Physics_ValidLength(lx) || !Physics_ValidLength(ly) || !Finite(fx, fy)) return false;
    body->ApplyForce(body->GetWorldVector(b2Vec2(fx, fy)), body->GetWorldPoint(b2Vec2(lx, ly)), true);
    return true;
}

bool CPhysicsObject::ApplyLocalImpulse(float lx, float ly, float ix, float iy) {
    if (!Physics_ValidLength(lx) || !Physics_ValidLength(ly) || !Finite(ix, iy)) return false;
    body->ApplyLinearImpulse(body->GetWorldVector(b2Vec2(ix, iy)), body->GetWorldPoint(b2Vec2(lx, ly)), true);
    return true;
}

bool CPhysicsObject::ApplyAngularImpulse(float impulse) {
    if (!std::isfinite(impulse)) return false;
    body->ApplyAngularImpulse(impulse, true);
    return true;
}

bool CPhysicsObject::SetMassProperties(float mass, float cx, float cy, float inertia) {
    if (!std::isfinite(mass) || !Physics_ValidLength(cx) || !Physics_ValidLength(cy) || !std::isfinite(inertia))
        return false;
    // The engine takes the inertia about the body origin and stops when the part left about the
    // centre is not positive; such a body gets no rotational inertia instead.
    b2MassData data;
    data.mass = mass;
    data.center = b2Vec2(cx, cy);
    data.I = inertia;
    const float engineMass = mass > 0.0f ? mass : 1.0f;
    if (inertia > 0.0f && !(inertia - engineMass * b2Dot(data.center, data.center) > 0.0f)) data.I = 0.0f;
    body->SetMassData(&data);
    return true;
}

bool CPhysicsWorld::TestOverlap(const CInstance* self, const CInstance* other, float x, float y, float angle) const {
    const CPhysicsObject* mine = Physics_ObjectOf(self);
    const CPhysicsObject* theirs = Physics_ObjectOf(other);
    if (!mine || !theirs || !Physics_ValidLength(x) || !Physics_ValidLength(y) || !std::isfinite(angle)) return false;
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    for (const b2Fixture* a = mine->body->GetFixtureList(); a; a = a->GetNext())
        for (const b2Fixture* b = theirs->body->GetFixtureList(); b; b = b->GetNext())
            if (b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, placed, theirs->body->GetTransform())) return true;
    return false;
}
