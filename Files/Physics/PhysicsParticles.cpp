/*
 * Keeps particles in one flat array and groups as a first index and a count into it, so a group's
 * particles must stand side by side. Creation appends to the array, while removal and joining
 * rebuild it in order and renumber the groups; an index therefore holds only until the next such
 * change. Step adds gravity, lets neighbouring particles push each other apart and then moves them
 * one at a time against the world's fixtures. Fixtures are only read, so particles do not push
 * bodies.
 */
#include "Files/Physics/PhysicsParticles.h"

#include <box2d/b2_distance.h>

#include "Files/Physics/PhysicsWorld_Class.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Particles of a group stand this fraction of a diameter apart.
constexpr float kStride = 0.75f;

// The nearest fixture a moving particle's centre meets on its way.
class FirstHit : public b2RayCastCallback {
public:
    // Returning -1 makes the engine pass over a sensor. Returning the fraction cuts the ray at
    // this hit, so later reports can only be nearer and the last one kept is the nearest.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (fixture->IsSensor()) return -1.0f;
        hit = true;
        at = point;
        along = normal;
        return fraction;
    }
    bool hit = false;
    b2Vec2 at{0.0f, 0.0f};
    b2Vec2 along{0.0f, 0.0f};
};

// Collects solid fixtures whose bounding boxes touch the asked box. They are candidates only; the
// caller measures the real distance.
class Overlapping : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        if (!fixture->IsSensor()) found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> found;
};

// Takes the velocity into the surface out; what runs along it stays.
void StopAgainst(b2Vec2& velocity, const b2Vec2& normal) {
    // Negative means moving against the normal. With velocity (3, -4) and normal (0, 1) it is -4,
    // and (3, 0) remains; a particle already leaving is not changed.
    const float into = b2Dot(velocity, normal);
    if (into < 0.0f) velocity -= into * normal;
}

// The shape is taken where its own coordinates put it. The destroy calls therefore pass shapes in
// world coordinates, while CreateGroup tests points before placing them.
bool Inside(const b2Shape& shape, const b2Vec2& p) {
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    for (int32_t child = 0; child < shape.GetChildCount(); ++child)
        if (shape.TestPoint(identity, p)) return true;
    return false;
}

}  // namespace

CPhysicsParticleSystem::~CPhysicsParticleSystem() = default;

// Each particle stands for a square as wide as the spacing in a group: a radius of 2 gives a
// spacing of 3, so at density 1 the mass is 9.
float CPhysicsParticleSystem::ParticleMass() const {
    const float stride = kStride * 2.0f * radius;
    return density * stride * stride;
}

int32_t CPhysicsParticleSystem::CreateParticle(uint32_t flags, b2Vec2 position, b2Vec2 velocity,
                                               PhysicsParticleColour colour, int32_t category) {
    // A maximum of 0 or less means no limit of its own, and the ceiling applies in either case.
    const int32_t limit = maxCount > 0 ? std::min(maxCount, kCeiling) : kCeiling;
    if (Count() >= limit) return -1;
    PhysicsParticle p;
    p.flags = flags;
    p.position = position;
    p.velocity = velocity;
    p.colour = colour;
    p.category = category;
    particles.push_back(p);
    // The new particle is the last one and belongs to no group until CreateGroup assigns it.
    return Count() - 1;
}

// Closes the gaps in place and keeps the order, which is what keeps groups in one piece. The list
// of flags must be as long as the particle array.
void CPhysicsParticleSystem::RemoveIf(const std::vector<bool>& gone) {
    size_t out = 0;
    for (size_t i = 0; i < particles.size(); ++i)
        if (!gone[i]) particles[out++] = particles[i];
    particles.resize(out);
    RenumberGroups();
}

// Rebuilds the ranges from the particles' group pointers in one pass. It relies on groups being
// unbroken and on each pointer naming a group that still exists.
void CPhysicsParticleSystem::RenumberGroups() {
    for (auto& g : groups) g->count = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        PhysicsParticleGroup* g = particles[size_t(i)].group;
        if (!g) continue;
        if (g->count == 0) g->first = i;
        ++g->count;
    }
}

void CPhysicsParticleSystem::DestroyParticle(int32_t index) {
    if (index < 0 || index >= Count()) return;
    std::vector<bool> gone(particles.size(), false);
    gone[size_t(index)] = true;
    RemoveIf(gone);
}

int32_t CPhysicsParticleSystem::DestroyInCircle(float x, float y, float radius) {
    b2CircleShape circle;
    circle.m_p = b2Vec2(x, y);
    circle.m_radius = radius;
    return DestroyInShape(circle);
}

int32_t CPhysicsParticleSystem::DestroyInBox(float x, float y, float halfWidth, float halfHeight) {
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight, b2Vec2(x, y), 0.0f);
    return DestroyInShape(box);
}

int32_t CPhysicsParticleSystem::DestroyInPolygon(const std::vector<PhysicsVec>& points) {
    const std::vector<b2Vec2> outline(points.begin(), points.end());
    // An outline that does not pass is never handed to the engine's polygon, and nothing is
    // destroyed.
    if (!Physics_PolygonFits(outline)) return 0;
    b2PolygonShape polygon;
    polygon.Set(outline.data(), int32_t(outline.size()));
    return DestroyInShape(polygon);
}

// A particle goes when its centre lies in the shape; one that merely overlaps the edge stays.
// Returns how many went.
int32_t CPhysicsParticleSystem::DestroyInShape(const b2Shape& shape) {
    std::vector<bool> gone(particles.size(), false);
    int32_t n = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        gone[i] = Inside(shape, particles[i].position);
        n += gone[i] ? 1 : 0;
    }
    if (n > 0) RemoveIf(gone);
    return n;
}

PhysicsParticleGroup* CPhysicsParticleSystem::CreateGroup(const PhysicsParticleGroupDef& def, const b2Shape& shape) {
    auto owned = std::make_unique<PhysicsParticleGroup>();
    PhysicsParticleGroup* group = owned.get();
    group->groupFlags = def.groupFlags;
    group->position = def.position;
    group->angle = def.angle;
    group->strength = def.strength;
    group->destroyAutomatically = def.destroyAutomatically;
    // The particles made below are appended from here on, so the group is one unbroken range from
    // the start.
    group->first = Count();
    groups.push_back(std::move(owned));

    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    const b2Transform placed(def.position, b2Rot(def.angle));
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    for (int32_t child = 1; child < shape.GetChildCount(); ++child) {
        b2AABB more;
        shape.ComputeAABB(&more, identity, child);
        box.Combine(more);
    }
    // Counted in double before any particle is made: a radius of 10 gives a spacing of 15, and a
    // box from 0 to 100 gives 6 - 0 + 1 = 7 columns.
    const double stride = double(kStride) * 2.0 * double(radius);
    const double columns = std::floor(double(box.upperBound.x) / stride) - std::floor(double(box.lowerBound.x) / stride) + 1;
    const double rows = std::floor(double(box.upperBound.y) / stride) - std::floor(double(box.lowerBound.y) / stride) + 1;
    // A shape many times wider than the particles would take longer to fill than any frame has:
    // it stays empty.
    if (!(stride > 0.0) || !(columns * rows <= 4.0 * double(kCeiling))) return group;
    const float s = float(stride);
    // The points lie on multiples of the spacing, not on the edge of the box: a lower bound of -20
    // with a spacing of 15 starts at -30, and points outside the shape are skipped.
    for (float y = std::floor(box.lowerBound.y / s) * s; y < box.upperBound.y; y += s) {
        for (float x = std::floor(box.lowerBound.x / s) * s; x < box.upperBound.x; x += s) {
            const b2Vec2 local(x, y);
            if (!Inside(shape, local)) continue;
            const b2Vec2 p = b2Mul(placed, local);
            // Adds the turning about the group's position, so particles farther out start faster.
            const b2Vec2 v = def.linearVelocity + b2Cross(def.angularVelocity, p - def.position);
            const int32_t index = CreateParticle(def.flags, p, v, def.colour, def.category);
            // The system is full: the group keeps the particles it has so far and is still
            // returned.
            if (index < 0) return group;
            particles[size_t(index)].group = group;
            ++group->count;
        }
    }
    return group;
}

void CPhysicsParticleSystem::JoinGroups(PhysicsParticleGroup* a, PhysicsParticleGroup* b) {
    if (!a || !b || a == b) return;
    std::vector<PhysicsParticle> joined;
    joined.reserve(particles.size());
    std::vector<PhysicsParticle> moving;
    for (const PhysicsParticle& p : particles)
        if (p.group == b) moving.push_back(p);
    // The index just past the first group, where the second group's particles go in so that the
    // joined group is one range. With a at 0 to 2, a loose particle at 3 and b at 4 to 5, the
    // order becomes a, a, a, b, b, loose.
    const int32_t end = a->first + a->count;
    for (int32_t i = 0; i < Count(); ++i) {
        if (i == end) joined.insert(joined.end(), moving.begin(), moving.end());
        if (particles[size_t(i)].group != b) joined.push_back(particles[size_t(i)]);
    }
    // When the first group ends the array, the loop never reaches that index and the particles are
    // added here.
    if (end >= Count()) joined.insert(joined.end(), moving.begin(), moving.end());
    // Must happen before the group is erased below, or RenumberGroups would follow pointers to a
    // freed group.
    for (PhysicsParticle& p : joined)
        if (p.group == b) p.group = a;
    particles.swap(joined);
    a->groupFlags |= b->groupFlags;
    groups.erase(std::remove_if(groups.begin(), groups.end(), [b](const auto& g) { return g.get() == b; }),
                 groups.end());
    RenumberGroups();
}

void CPhysicsParticleSystem::DestroyGroup(PhysicsParticleGroup* group) {
    if (!group) return;
    std::vector<bool> gone(particles.size(), false);
    // The particles are marked while the group exists; RemoveIf then drops them before it
    // renumbers, so the freed group is not reached through them.
    for (size_t i = 0; i < particles.size(); ++i) gone[i] = particles[i].group == group;
    groups.erase(std::remove_if(groups.begin(), groups.end(), [group](const auto& g) { return g.get() == group; }),
                 groups.end());
    RemoveIf(gone);
}

// Only lists the groups: they stay in the system, and the pointers hold until DestroyGroup is
// called for them.
std::vector<PhysicsParticleGroup*> CPhysicsParticleSystem::TakeEmptyGroups() {
    std::vector<PhysicsParticleGroup*> empty;
    for (const auto& g : groups)
        if (g->count == 0 && g->destroyAutomatically) empty.push_back(g.get());
    return empty;
}

PhysicsParticleGroupStats CPhysicsParticleSystem::Stats(const PhysicsParticleGroup* group) const {
    PhysicsParticleGroupStats s;
    if (!group || group->count == 0) return s;
    const float m = ParticleMass();
    b2Vec2 sumP(0.0f, 0.0f), sumV(0.0f, 0.0f);
    for (int32_t i = group->first; i < group->first + group->count; ++i) {
        sumP += particles[size_t(i)].position;
        sumV += particles[size_t(i)].velocity;
    }
    s.mass = m * float(group->count);
    s.centre = (1.0f / float(group->count)) * sumP;
    s.linearVelocity = (1.0f / float(group->count)) * sumV;
    float angular = 0.0f;
    for (int32_t i = group->first; i < group->first + group->count; ++i) {
        const b2Vec2 r = particles[size_t(i)].position - s.centre;
        s.inertia += m * b2Dot(r, r);
        // Spin about the group's own centre, without its common motion. Two particles of mass 1 at
        // (-1, 0) and (1, 0) moving at (0, -1) and (0, 1) give 2, with an inertia of 2, so an
        // angular velocity of 1.
        angular += m * b2Cross(r, particles[size_t(i)].velocity - s.linearVelocity);
    }
    // A single particle has no inertia about itself, so the angular velocity keeps its default.
    if (s.inertia > 0.0f) s.angularVelocity = angular / s.inertia;
    return s;
}

void CPhysicsParticleSystem::Step(float dt) {
    if (!(dt > 0.0f) || particles.empty()) return;
    const b2Vec2 gravity = dt * gravityScale * world->GetGravity();
    for (PhysicsParticle& p : particles) p.velocity += gravity;
    // Runs for all particles before any of them moves, so the pushes are worked out from one
    // common set of positions.
    const std::vector<b2Vec2> shift = SeparateParticles();
    for (size_t i = 0; i < particles.size(); ++i) MoveAgainstFixtures(particles[i], dt, shift[i]);
}

std::vector<b2Vec2> CPhysicsParticleSystem::SeparateParticles() {
    // Particles closer than a diameter stop closing in on each other (their approach speed is
    // shared out, as in an inelastic knock) and are moved apart by part of the overlap. The move
    // is not kept as speed, so a crowd settles instead of bursting apart. A grid of
    // diameter-sized cells keeps the search to neighbours.
    const float diameter = 2.0f * radius;
    const float cell = diameter;
    std::unordered_map<int64_t, std::vector<int32_t>> grid;
    // Packs both cell numbers into one key. The mask keeps the sign bits of a negative row from
    // spilling into the column half.
    auto key = [](int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); };
    auto cellOf = [cell](float v) { return int64_t(std::floor(v / cell)); };
    grid.reserve(particles.size());
    for (int32_t i = 0; i < Count(); ++i)
        grid[key(cellOf(particles[size_t(i)].position.x), cellOf(particles[size_t(i)].position.y))].push_back(i);
    std::vector<b2Vec2> shift(particles.size(), b2Vec2(0.0f, 0.0f));
    for (int32_t i = 0; i < Count(); ++i) {
        PhysicsParticle& a = particles[size_t(i)];
        const int64_t cx = cellOf(a.position.x), cy = cellOf(a.position.y);
        for (int64_t dy = -1; dy <= 1; ++dy) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                auto it = grid.find(key(cx + dx, cy + dy));
                if (it == grid.end()) continue;
                for (int32_t j : it->second) {
                    // Handles each pair once, from its lower index, and keeps a particle from
                    // meeting itself.
                    if (j <= i) continue;
                    PhysicsParticle& b = particles[size_t(j)];
                    const b2Vec2 d = b.position - a.position;
                    const float distance = d.Length();
                    if (distance >= diameter) continue;
                    // Two particles on one spot part along a fixed axis.
                    const b2Vec2 n = distance > b2_epsilon ? (1.0f / distance) * d : b2Vec2(1.0f, 0.0f);
                    const float closing = b2Dot(b.velocity - a.velocity, n);
                    if (closing < 0.0f) {
                        // Each takes half of the approach speed: if a moves at 2 towards a resting
                        // b, closing is -2 and both end at 1.
                        a.velocity += (0.5f * closing) * n;
                        b.velocity -= (0.5f * closing) * n;
                    }
                    // Each particle moves a quarter of the overlap, so a pair closes half of it
                    // per step: a diameter of 4 at distance 3 moves each by 0.25, to 3.5 apart.
                    const b2Vec2 apart = (0.25f * (diameter - distance)) * n;
                    shift[size_t(i)] -= apart;
                    shift[size_t(j)] += apart;
                }
            }
        }
    }
    return shift;
}

void CPhysicsParticleSystem::MoveAgainstFixtures(PhysicsParticle& p, float dt, const b2Vec2& shift) {
    b2Vec2 target = p.position + dt * p.velocity + shift;
    // A target that is not finite would spoil the ray and the box query below, so the particle
    // stays where it is and stops.
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) {
        p.velocity.SetZero();
        return;
    }
    // The centre's path first, so that no fixture is passed through in one step.
    if (b2DistanceSquared(p.position, target) > 0.0f) {
        FirstHit hit;
        world->RayCast(&hit, p.position, target);
        if (hit.hit) {
            // Stops slightly off the surface, so that the next ray does not start on or inside the
            // fixture.
            target = hit.at + b2_linearSlop * hit.along;
            StopAgainst(p.velocity, hit.along);
            // Damping counts only when the path was blocked; with damping * dt at 0.25 the speed
            // falls to 0.8 of what it was.
            p.velocity *= 1.0f / (1.0f + damping * dt);
        }
    }
    // Then the particle's radius: out of every fixture it overlaps.
    b2AABB box;
    box.lowerBound = target - b2Vec2(radius, radius);
    box.upperBound = target + b2Vec2(radius, radius);
    Overlapping near;
    world->QueryAABB(&near, box);
    for (b2Fixture* f : near.found) {
        const b2Shape* shape = f->GetShape();
        for (int32_t child = 0; child < shape->GetChildCount(); ++child) {
            b2DistanceInput input;
            input.proxyA.Set(shape, child);
            // The particle's centre is a single point already in world coordinates, which is why
            // its transform below is the identity.
            input.proxyB.Set(&target, 1, 0.0f);
            input.transformA = f->GetBody()->GetTransform();
            input.transformB = b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
            input.useRadii = false;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            // The radii were left out of the distance, so both are added here. With a reach of 1
            // and a distance of 0.75 the particle is pushed out by 0.25.
            const float reach = radius + shape->m_radius;
            // At distance 0 the centre is inside the shape and there is no direction to push in;
            // the test after this loop deals with that.
            if (output.distance >= reach || output.distance <= 0.0f) continue;
            const b2Vec2 n = (1.0f / output.distance) * (output.pointB - output.pointA);
            // The target moves at once, so the next fixture is measured from the corrected place.
            target += (reach - output.distance) * n;
            StopAgainst(p.velocity, n);
        }
    }
    // A push out of one fixture may have put the centre inside another: the particle then stays
    // where it was.
    for (b2Fixture* f : near.found) {
        if (f->TestPoint(target)) {
            target = p.position;
            p.velocity.SetZero();
            break;
        }
    }
    p.position = target;
}
