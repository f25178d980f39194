// The particle system of a physics world: liquid-like particles that fall under the world's
// gravity, push each other apart and slide along the world's fixtures, made one by one or in
// groups that fill a shape. The engine here has none, so this is our own small one; its settings
// and flag words are those scripts know (radius, density, damping, gravity scale, maximum count).
//
// Particles live in one array; indices shift down when a particle before them is destroyed.
// The particles of a group always stand together in the array.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Physics/PhysicsVec.h"

struct PhysicsParticleGroup;

struct PhysicsParticleColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct PhysicsParticle {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};  // metres
    b2Vec2 velocity{0.0f, 0.0f};  // metres per second
    PhysicsParticleColour colour;
    int32_t category = 0;
    PhysicsParticleGroup* group = nullptr;
};

struct PhysicsParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    PhysicsParticleColour colour;
    float strength = 1.0f;
    bool destroyAutomatically = true;
    int32_t category = 0;
};

struct PhysicsParticleGroup {
    int32_t first = 0;
    int32_t count = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float strength = 1.0f;
    bool destroyAutomatically = true;
};

// What a group's particles add up to.
struct PhysicsParticleGroupStats {
    float mass = 0.0f;
    float inertia = 0.0f;
    b2Vec2 centre{0.0f, 0.0f};
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
};

class CPhysicsParticleSystem {
public:
    // Far more than any game keeps alive; a group that would pass it is cut short.
    static constexpr int32_t kCeiling = 1 << 18;

    explicit CPhysicsParticleSystem(b2World* engineWorld) : world(engineWorld) {}
    ~CPhysicsParticleSystem();
    CPhysicsParticleSystem(const CPhysicsParticleSystem&) = delete;
    CPhysicsParticleSystem& operator=(const CPhysicsParticleSystem&) = delete;

    int32_t Count() const { return int32_t(particles.size()); }
    // The new particle's index, or -1 when the maximum count is reached.
    int32_t CreateParticle(uint32_t flags, b2Vec2 position, b2Vec2 velocity, PhysicsParticleColour colour,
                           int32_t category);
    void DestroyParticle(int32_t index);
    // Destroys every particle inside the shape (identity transform); how many went.
    int32_t DestroyInShape(const b2Shape& shape);
    // The same for a circle, a box (its centre and half sizes) and a polygon the engine can make;
    // a polygon it cannot make holds no particles.
    int32_t DestroyInCircle(float x, float y, float radius);
    int32_t DestroyInBox(float x, float y, float halfWidth, float halfHeight);
    int32_t DestroyInPolygon(const std::vector<PhysicsVec>& points);
    // Fills the shape, placed by the definition, with particles on a grid of the particle spacing.
    PhysicsParticleGroup* CreateGroup(const PhysicsParticleGroupDef& def, const b2Shape& shape);
    // b's particles move behind a's and join it; b is freed.
    void JoinGroups(PhysicsParticleGroup* a, PhysicsParticleGroup* b);
    // Destroys the group's particles and the group.
    void DestroyGroup(PhysicsParticleGroup* group);
    // Groups emptied since the last call that go by themselves; they are freed by the call.
    std::vector<PhysicsParticleGroup*> TakeEmptyGroups();
    PhysicsParticleGroupStats Stats(const PhysicsParticleGroup* group) const;
    // One time step: gravity, spacing between particles, then movement against the fixtures.
    void Step(float dt);

    float ParticleMass() const;

    b2World* world;
    std::vector<PhysicsParticle> particles;
    std::vector<std::unique_ptr<PhysicsParticleGroup>> groups;
    float radius = 1.0f;
    float density = 1.0f;
    float damping = 1.0f;
    float gravityScale = 1.0f;
    int32_t maxCount = 0;  // 0: no limit

private:
    void RemoveIf(const std::vector<bool>& gone);
    void RenumberGroups();
    // How far each particle is to move apart from its neighbours this step.
    std::vector<b2Vec2> SeparateParticles();
    void MoveAgainstFixtures(PhysicsParticle& p, float dt, const b2Vec2& shift);
};
