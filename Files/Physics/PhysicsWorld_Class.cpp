/*
 * Ties instances to Box2D bodies and runs the simulation of one room. Binding gives an instance's
 * object a collision category, makes the body on the first fixture and adds later fixtures to it.
 * Each frame, Update carries bodies along paths, stores where they were, steps the engine and the
 * particles, copies the results back to the instances and then raises the collision events
 * gathered while stepping. Lengths are pixels on the instance side and metres on the engine side,
 * joined by the world's scale. Body user data points to the instance, fixture user data to a
 * PhysicsFilter that this code owns and frees.
 */
#include "Files/Physics/PhysicsWorld_Class.h"

#include <cmath>
#include <cstdio>

#include "Files/Base/Common.h"
#include "Files/Base/TimeSource.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_Class.h"

namespace {

// The single-precision pi of every degree conversion.
constexpr float kPi = 3.1415927410125732f;
constexpr int32_t kOtherEndOfPath = 8;
constexpr int32_t kBodyDynamic = 2;

// Turns an offset by an angle in radians: (2, 0) turned by a quarter circle becomes (0, 2). A zero
// offset returns early, which spares the sine and cosine for each such body in UpdateInstances.
b2Vec2 RotateOffset(float ox, float oy, float angle) {
    if (ox == 0.0f && oy == 0.0f) return b2Vec2(0.0f, 0.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    return b2Vec2(ox * c - oy * s, ox * s + oy * c);
}

// Reads back the pointer BindFixture stored in the body definition. A null body, or one made
// without an instance, gives null.
CInstance* InstanceOf(const b2Body* body) {
    return body ? reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

// Calls visit(body, instance, physics object) for every body of the world that carries an instance
// with a physics object, in the world's order. The instances and their physics objects lie apart
// from the bodies: the walk asks the processor for an instance's fields (those of the frame's
// passes too) and then for its physics object some bodies ahead of the visit.
template <typename Visit>
void ForEachInstanceBody(b2World& world, Visit visit) {
    auto bodyAfter = [&world](int count) {
        b2Body* b = world.GetBodyList();
        for (int k = 0; k < count && b; ++k) b = b->GetNext();
        return b;
    };
    // Two cursors run ahead of the visit. An instance's fields are requested eight bodies early,
    // so that four bodies later its physics_body can be read to request the physics object without
    // waiting. A cursor is null when the world has fewer bodies than its lead.
    b2Body* instanceAhead = bodyAfter(8);
    b2Body* objectAhead = bodyAfter(4);
    // The visit must not destroy bodies: the loop reads the visited body's successor afterwards,
    // and the two cursors already point at bodies further on.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (instanceAhead) {
            if (const CInstance* i = InstanceOf(instanceAhead)) {
                __builtin_prefetch(&i->physics_body);
                i->FetchHotFields();
                __builtin_prefetch(&i->candidate_slot);
                __builtin_prefetch(&i->image_angle);
            }
            instanceAhead = instanceAhead->GetNext();
        }
        if (objectAhead) {
            if (const CInstance* i = InstanceOf(objectAhead)) __builtin_prefetch(i->physics_body);
            objectAhead = objectAhead->GetNext();
        }
        CInstance* instance = InstanceOf(b);
        if (CPhysicsObject* object = Physics_ObjectOf(instance)) visit(b, instance, object);
    }
}

// The filter is a heap object belonging to its fixture. Whoever destroys the fixture must delete
// the filter first, because the pointer to it is kept only in the fixture.
PhysicsFilter* FilterOf(const b2Fixture* fixture) {
    return reinterpret_cast<PhysicsFilter*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Negative damping would make the engine add speed every step: none is given instead.
float Damping(float d) { return std::isfinite(d) && d > 0.0f ? d : 0.0f; }
// Makes density, friction and restitution fit for the engine: negative, infinite and NaN values
// all become 0, so -0.5 gives 0 while 0.5 passes unchanged.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

// A shared group other than 0 decides alone: a positive one collides, a negative one does not.
// Otherwise both sides must agree. With categories 1 and 2, masks 2 and 1 collide, but masks 2 and
// 0 do not.
bool PhysicsFilter_ShouldCollide(const PhysicsFilter& a, const PhysicsFilter& b) {
    if (a.group == b.group && a.group != 0) return a.group > 0;
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
}

// Far beyond any room, well inside the engine's float range: a body further out is refused.
constexpr float kMaxCoordinate = 1.0e7f;

// The limit itself still passes. SetLinearVelocity applies the same bound to speeds, in metres per
// second.
bool Physics_ValidLength(float metres) { return std::isfinite(metres) && std::fabs(metres) <= kMaxCoordinate; }

CPhysicsObject* Physics_ObjectOf(const CInstance* instance) {
    return instance ? static_cast<CPhysicsObject*>(instance->physics_body) : nullptr;
}

CPhysicsWorld* Physics_CurrentWorld() {
    CRoom* room = Room_GetCurrent();
    return room ? static_cast<CPhysicsWorld*>(room->physicsWorld) : nullptr;
}

// The newer format takes the speed from the game's time source, cut to a whole number, the older
// one from the current room. Without a room the result is 0, a speed at which
// CPhysicsWorld::Update does nothing.
int32_t Physics_GameSpeed() {
    if (Game_IsNewFormat()) return int32_t(game_speed_fps(&TimeSource_Game()));
    CRoom* room = Room_GetCurrent();
    return room ? room->speed : 0;
}

// ---------------------------------------------------------------------------------------------

CPhysicsObject::CPhysicsObject(CPhysicsWorld* owner, b2Body* engineBody, int32_t categorySlot, float ox, float oy)
    : world(owner), body(engineBody), offsetX(ox), offsetY(oy), slot(categorySlot) {
    // Starting the previous position at the present one means a new body shows no movement before
    // its first step. Static bodies stay out of the store list until something moves them.
    previousX = body->GetPosition().x;
    previousY = body->GetPosition().y;
    if (body->GetType() != b2_staticBody) world->NoteMayMove(this);
}

// Refuses the whole move if either coordinate is out of range, leaving the body untouched. The
// angle is kept. Even a static body is noted here, so that its previous position catches up at the
// next store.
bool CPhysicsObject::SetPosition(float x, float y) {
    if (!Physics_ValidLength(x) || !Physics_ValidLength(y)) return false;
    body->SetTransform(b2Vec2(x, y), body->GetAngle());
    body->SetAwake(true);
    world->NoteMayMove(this);
    return true;
}

bool CPhysicsObject::SetRotation(float degrees) {
    // Converted in double and rounded once, as the getter converts back: whole degrees then make
    // the round trip exactly.
    const float angle = float(double(degrees) * double(kPi) / 180.0);
    // An infinite or NaN angle is turned away before it reaches the engine. No NoteMayMove is
    // needed, since only positions are stored and turning leaves the body's origin in place.
    if (!std::isfinite(angle)) return false;
    body->SetTransform(body->GetPosition(), angle);
    body->SetAwake(true);
    return true;
}

// Rounding to float at the end removes the tiny error of the double arithmetic: 90 degrees is held
// as half of kPi and comes back as exactly 90.
double CPhysicsObject::Rotation() const { return float(double(body->GetAngle()) * 180.0 / double(kPi)); }

// The engine never moves a static body, so a velocity other than zero first turns it kinematic and
// puts it on the store list. A zero velocity leaves it static.
bool CPhysicsObject::SetLinearVelocity(float vx, float vy) {
    if (!Physics_ValidLength(vx) || !Physics_ValidLength(vy)) return false;
    if (vx * vx + vy * vy > 0.0f && body->GetType() == b2_staticBody) {
        body->SetType(b2_kinematicBody);
        world->NoteMayMove(this);
    }
    // The type is asked again because the block above may just have changed it. The velocity has
    // to follow that change, as a static body cannot hold one.
    if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(vx, vy));
    body->SetAwake(true);
    return true;
}

// Takes degrees per second, so 180 becomes kPi radians per second. Unlike a linear velocity, this
// does not make a static body kinematic: the value is dropped and the call still returns true.
bool CPhysicsObject::SetAngularVelocity(float degrees) {
    const float w = degrees * kPi / 180.0f;
    if (!std::isfinite(w)) return false;
    if (body->GetType() != b2_staticBody) body->SetAngularVelocity(w);
    body->SetAwake(true);
    return true;
}

// The point comes first here and second in the engine's call. It is in world metres and must be in
// range, while the force need only be finite. The engine ignores forces on bodies that are not
// dynamic, yet the result is still true.
bool CPhysicsObject::ApplyForce(float px, float py, float fx, float fy) {
    if (!Physics_ValidLength(px) || !Physics_ValidLength(py) || !std::isfinite(fx) || !std::isfinite(fy)) return false;
    body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
    return true;
}

// An impulse changes the velocity at once, where a force acts over the next step.
bool CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy) {
    if (!Physics_ValidLength(px) || !Physics_ValidLength(py) || !std::isfinite(ix) || !std::isfinite(iy)) return false;
    body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
    return true;
}

bool CPhysicsObject::ApplyTorque(float torque) {
    if (!std::isfinite(torque)) return false;
    body->ApplyTorque(torque, true);
    return true;
}

// Every call uses up an id, even when nothing is recorded. A null fixture is recorded as it is,
// but one that belongs to another body gets an id that FindFixture will not find.
int32_t CPhysicsObject::AddFixtureRecord(b2Fixture* fixture) {
    const int32_t id = fixtureCounter++;
    bool mine = fixture == nullptr;
    for (b2Fixture* f = body->GetFixtureList(); f && !mine; f = f->GetNext()) mine = f == fixture;
    if (mine) fixtures.emplace_back(id, fixture);
    return id;
}

b2Fixture* CPhysicsObject::FindFixture(int32_t fixtureId) const {
    for (const auto& [id, f] : fixtures)
        if (id == fixtureId) return f;
    return nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t fixtureId) {
    for (auto it = fixtures.begin(); it != fixtures.end(); ++it) {
        // Records holding a null fixture are passed over and stay in the list, so asking to remove
        // one returns false.
        if (it->first != fixtureId || !it->second) continue;
        b2Fixture* f = it->second;
        // The order matters: waiting contact records let go of the fixture first, then the filter
        // is freed while the fixture can still lead to it, and only then is the fixture destroyed.
        world->ForgetFixture(f);
        delete FilterOf(f);
        body->DestroyFixture(f);
        fixtures.erase(it);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

CPhysicsWorld::CPhysicsWorld(float metresPerPixel, int32_t stepsPerSecond)
    : world(b2Vec2(0.0f, 10.0f)), updateSpeed(stepsPerSecond), scale(metresPerPixel) {
    contacts.reserve(10);
    world.SetContactListener(&listener);
    world.SetContactFilter(&filter);
    particles = std::make_unique<CPhysicsParticleSystem>(&world);
    debugRender = std::make_unique<CPhysicsDebugRender>(this);
    world.SetDebugDraw(debugRender.get());
}

// Copies settings, not contents: scale, step rate, iterations and gravity. The new world starts
// without the other's bodies, joints or particles.
CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& other) : CPhysicsWorld(other.scale, other.updateSpeed) {
    iterations = other.iterations;
    world.SetGravity(other.world.GetGravity());
}

CPhysicsWorld::~CPhysicsWorld() {
    for (PhysicsParticleGroup*& group : particleGroups) {
        particles->DestroyGroup(group);
        group = nullptr;
    }
    DestroyAllJoints();
    // Every instance that still has a body here loses it with the world.
    for (b2Body* b = world.GetBodyList(); b;) {
        // The successor is fetched first, because DestroyInstanceBody frees the body being looked
        // at.
        b2Body* next = b->GetNext();
        if (CInstance* instance = InstanceOf(b)) DestroyInstanceBody(instance);
        b = next;
    }
    // Bodies still left have no instance to clean up after them. The engine frees their fixtures
    // with the world but knows nothing of the filters, which would leak.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) delete FilterOf(f);
    world.SetContactListener(nullptr);
}

void CPhysicsWorld::DestroyInstanceBody(CInstance* instance) {
    CPhysicsObject* object = Physics_ObjectOf(instance);
    if (!object) return;
    // Joints go first, since the engine's DestroyBody would otherwise destroy the attached ones on
    // its own.
    DestroyBodyJoints(object->body);
    for (b2Fixture* f = object->body->GetFixtureList(); f; f = f->GetNext()) {
        ForgetFixture(f);
        delete FilterOf(f);
    }
    world.DestroyBody(object->body);
    // The store list holds plain pointers, so the object must leave it before being deleted.
    // Clearing physics_body afterwards makes Physics_ObjectOf answer null for this instance.
    ForgetStore(object);
    delete object;
    instance->physics_body = nullptr;
}

void CPhysicsWorld::SetGravity(float x, float y) {
    world.SetGravity(b2Vec2(x, y));
    // With no gravity nothing new pulls on sleeping bodies, so they may sleep on. Otherwise they
    // are woken, or they would hang where they rest and ignore the new direction.
    if (x == 0.0f && y == 0.0f) return;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
}

void CPhysicsWorld::Update(int32_t speed, bool anyInstanceOnPath) {
    if (speed <= 0) return;
    // Paths are followed even while the world is paused; the stepping, the copying back and the
    // events are not reached then.
    if (anyInstanceOnPath) FollowPaths();
    if (paused) return;
    StorePreviousPositions();
    // The number of world steps this frame covers, fractions included. At 60 steps per second and
    // a speed of 30 it is 2: two steps of 1/60 s. At a speed of 40 it is 1.5: one step of 1/60 s
    // and one of 1/120 s. The steps add up to one frame, 1/speed seconds.
    float d = float(updateSpeed) / float(speed);
    const float h = 1.0f / float(updateSpeed);
    const bool steps = d > 0.0f;
    while (d > 0.0f) {
        const float dt = d > 1.0f ? h : d * h;
        world.Step(dt, iterations, iterations);
        particles->Step(dt);
        d -= 1.0f;
    }
    ForgetEmptyGroups();
    // The world clears the forces at the end of every step (its automatic clearing is on) and
    // nothing applies one after the last step, so only a frame without a step has forces left.
    // Clearing them again would walk every body of the world for nothing.
    if (!steps) world.ClearForces();
    // Instances are moved before the events run, so that event code sees positions from after the
    // steps.
    UpdateInstances();
    DispatchCollisionEvents();
}

void CPhysicsWorld::FollowPaths() {
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i;) {
        // Taken before the path event, whose code may change the list. The physics object is
        // looked up only after that event, so a body made or destroyed in it is taken into
        // account.
        CInstance* next = i->next;
        if (i->path_index >= 0) {
            if (i->FollowPath()) PerformEvent_ForInstance(i, i, kEventOther, kOtherEndOfPath);
            // Dynamic bodies answer to forces only; the others are carried along the path.
            CPhysicsObject* object = Physics_ObjectOf(i);
            if (object && object->body->GetType() != b2_dynamicBody) object->SetPosition(i->x * scale, i->y * scale);
        }
        i = next;
    }
}

void CPhysicsWorld::NoteMayMove(CPhysicsObject* object) {
    // A slot of 0 or more means the object is already listed, so noting it twice adds nothing.
    if (object->storeSlot >= 0) return;
    object->storeSlot = int32_t(toStore.size());
    toStore.push_back(object);
}

void CPhysicsWorld::ForgetStore(CPhysicsObject* object) {
    const int32_t k = object->storeSlot;
    if (k < 0) return;
    // Fills the gap with the last entry, without shifting the rest: forgetting A in [A, B, C]
    // leaves [C, B], with C now in slot 0. If the object is itself the last, it is given its own
    // slot back here, which is why -1 is written at the very end.
    toStore[size_t(k)] = toStore.back();
    toStore[size_t(k)]->storeSlot = k;
    toStore.pop_back();
    object->storeSlot = -1;
}

// Static bodies leave the list once stored: they stay where they are until put somewhere again.
void CPhysicsWorld::StorePreviousPositions() {
    // Packs the list in place while reading it; kept never overtakes the read position. From
    // [static S, dynamic D], both positions are stored, D moves to slot 0 and the list shrinks to
    // one entry.
    size_t kept = 0;
    for (CPhysicsObject* object : toStore) {
        const b2Vec2& p = object->body->GetPosition();
        object->previousX = p.x;
        object->previousY = p.y;
        if (object->body->GetType() == b2_staticBody) {
            object->storeSlot = -1;
            continue;
        }
        object->storeSlot = int32_t(kept);
        toStore[kept++] = object;
    }
    toStore.resize(kept);
}

// The inverse of the placement in BindFixture. With a scale of 0.1, a body at 20 m and a turned
// offset of 5 pixels puts the instance at 200 + 5 = 205. The offset is already in pixels, so it is
// not scaled, and the angle changes sign because the two sides turn opposite ways.
void CPhysicsWorld::UpdateInstances() {
    const float inverse = 1.0f / scale;
    ForEachInstanceBody(world, [inverse](b2Body* b, CInstance* instance, CPhysicsObject* object) {
        const float angle = b->GetAngle();
        const b2Vec2 offset = RotateOffset(object->offsetX, object->offsetY, angle);
        instance->x = b->GetPosition().x * inverse + offset.x;
        instance->y = b->GetPosition().y * inverse + offset.y;
        instance->SetImageAngle(-angle * 180.0f / kPi);
        instance->MarkBoxDirty();
    });
}

// ---------------------------------------------------------------------------------------------
// Collision categories

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t objectIndex) {
    // Without collision partners no category is spent, and the -1 leaves the fixture with empty
    // bits and mask.
    const std::vector<int32_t>& partners = ObjectLists_Partners(objectIndex);
    if (partners.empty()) return -1;
    // A parent with as many partners takes the category for its children too.
    int32_t owner = objectIndex;
    // Climbs until the number of partners differs. If an object and its parent have 3 partners
    // each and the grandparent 2, the parent becomes the owner.
    for (CObject* o = Object_Find(objectIndex); o && o->parentIndex >= 0 && Object_Exists(o->parentIndex);) {
        if (ObjectLists_Partners(o->parentIndex).size() != partners.size()) break;
        owner = o->parentIndex;
        o = Object_Find(owner);
    }
    int32_t slot = -1;
    // An owner that already has a slot keeps it; only then is a free one, marked by object -1,
    // taken. There are 32 slots because each owns one bit of a 32-bit mask: slot 5 has the bit 32.
    for (int32_t k = 0; k < 32 && slot < 0; ++k)
        if (categories[k].object == owner) slot = k;
    for (int32_t k = 0; k < 32 && slot < 0; ++k) {
        if (categories[k].object != -1) continue;
        categories[k] = Category{owner, 1u << k, 0};
        slot = k;
        filtersStale = true;
    }
    if (slot < 0) {
        char text[1024];
        const char* name = Object_GetName(owner);
        snprintf(text, sizeof text,
                 "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                 "collision overheads where possible.",
                 name ? name : "");
        Error_ShowAction(text, false);
        return -1;
    }
    // Links both ways, with those partners that hold a slot by now. If this slot has bit 1 and the
    // partner's has bit 8, this mask gains 8 and the other gains 1. An owner that is its own
    // partner gains its own bit, which lets its instances hit each other.
    for (int32_t p : partners) {
        for (int32_t k = 0; k < 32; ++k) {
            if (categories[k].object != p) continue;
            const uint32_t mine = categories[slot].mask, theirs = categories[k].mask;
            categories[slot].mask |= categories[k].bits;
            categories[k].mask |= categories[slot].bits;
            if (categories[slot].mask != mine || categories[k].mask != theirs) filtersStale = true;
        }
    }
    return slot;
}

// Every fixture takes the bits and mask of its object's category. Only a change of the table can
// make a fixture's filter differ from its slot's, and only a fixture whose filter changed is
// filtered again: a city of thousands of bodies of a few objects binds in linear time, where
// touching every fixture at each new body would fill the broad phase's move buffer with the
// square of their number.
void CPhysicsWorld::RefreshFilters() {
    if (!filtersStale) return;
    filtersStale = false;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        CPhysicsObject* object = Physics_ObjectOf(InstanceOf(b));
        // Objects without a category keep the empty bits and mask they were bound with.
        if (!object || object->slot < 0) continue;
        const Category& c = categories[object->slot];
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            PhysicsFilter* own = FilterOf(f);
            if (own->category == c.bits && own->mask == c.mask) continue;
            own->category = c.bits;
            own->mask = c.mask;
            // Has the engine reconsider the fixture's existing contacts and look for new pairs,
            // which a plain change of the filter's fields would not do.
            f->Refilter();
        }
    }
}

// Replaces the engine's default filtering. Both pointers are followed unchecked, so every fixture
// of this world must carry a PhysicsFilter from the moment it is created.
bool CPhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return PhysicsFilter_ShouldCollide(*FilterOf(a), *FilterOf(b));
}

// ---------------------------------------------------------------------------------------------
// Binding

int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* t, CInstance* instance, float ox, float oy) {
    // Returns the new fixture's id, or -1 when nothing was bound.
    if (!t || !instance) return -1;
    if (!t->FinaliseShape(instance)) return -1;
    if (!t->Shape()) {
        char text[1024];
        const char* name = Object_GetName(instance->object_index);
        snprintf(text, sizeof text, "No fixture shape data present for %s\n", name ? name : "");
        Error_Show(text, true);
        return -1;
    }
    // Must come before the filter is built, which copies the slot's bits and mask.
    const int32_t slot = AssignCollisionCategory(instance->object_index);
    b2FixtureDef def;
    def.shape = t->Shape();
    def.density = NonNegative(t->density);
    def.friction = NonNegative(t->friction);
    def.restitution = NonNegative(t->restitution);
    def.isSensor = t->sensor;
    auto* own = new PhysicsFilter{slot >= 0 ? categories[slot].bits : 0u, slot >= 0 ? categories[slot].mask : 0u,
                                  t->filter.group};
    def.userData.pointer = reinterpret_cast<uintptr_t>(own);

    // An instance with a body only gains a fixture. The template's damping, awake and kinematic
    // settings, and the offset passed in, count for the first fixture alone.
    if (CPhysicsObject* object = Physics_ObjectOf(instance)) {
        return object->AddFixtureRecord(object->body->CreateFixture(&def));
    }

    b2BodyDef bd;
    // A positive density makes the body dynamic even if the kinematic flag is set; the flag
    // chooses only between kinematic and static.
    bd.type = t->density > 0.0f ? b2_dynamicBody : t->kinematic ? b2_kinematicBody : b2_staticBody;
    bd.allowSleep = true;
    bd.awake = t->awake;
    bd.enabled = true;
    bd.linearDamping = Damping(t->linearDamping);
    bd.angularDamping = Damping(t->angularDamping);
    bd.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    const float angle = -instance->image_angle * kPi / 180.0f;
    // The offset is turned with the body and taken away in pixels before scaling: an instance at x
    // 205 with a turned offset of 5 and a scale of 0.1 puts the body at 20 m.
    const b2Vec2 r = RotateOffset(ox, oy, angle);
    bd.angle = angle;
    bd.position = b2Vec2((instance->x - r.x) * scale, (instance->y - r.y) * scale);
    // Checked before the body exists, so a refusal has only the filter to free.
    if (!std::isfinite(angle) || !Physics_ValidLength(bd.position.x) || !Physics_ValidLength(bd.position.y)) {
        delete own;
        return -1;
    }
    b2Body* body = world.CreateBody(&bd);
    b2Fixture* fixture = body->CreateFixture(&def);
    auto* object = new CPhysicsObject(this, body, slot, ox, oy);
    // Has to be set before RefreshFilters, which reaches the object through the instance.
    // Otherwise this body would be skipped while the stale mark is cleared.
    instance->physics_body = object;
    const int32_t id = object->AddFixtureRecord(fixture);
    RefreshFilters();
    return id;
}

void Physics_CreateInstanceBody(CRoom* room, CInstance* instance) {
    auto* world = room ? static_cast<CPhysicsWorld*>(room->physicsWorld) : nullptr;
    const CObject* object = instance ? instance->object : nullptr;
    // Leaves quietly unless the room has a physics world, the object uses physics and the
    // instance's sprite exists.
    if (!world || !object || !object->physics.usesPhysics || !Sprite_Exists(instance->sprite_index)) return;
    const ObjectPhysics& p = object->physics;
    const char* name = Object_GetName(instance->object_index);
    char text[1024];
    CPhysicsFixture* t = PhysicsFixture_Create();
    float ox = 0.0f, oy = 0.0f;
    if (p.shape == 0) {
        if (p.shapePointCount < 2) {
            snprintf(text, sizeof text, "Corrupt shape data for %s\n", name ? name : "");
            Error_Show(text, false);
        } else {
            float s = instance->image_xscale;
            // Written as a negated comparison so that a NaN scale is caught as well. Scales of 2
            // and 3 are reported and the circle is then built at scale 1.
            if (!(std::fabs(instance->image_xscale - instance->image_yscale) < 0.0001f)) {
                snprintf(text, sizeof text,
                         "Image scale for physics object using circle collision should not vary across axes: %s\n",
                         name ? name : "");
                Error_Show(text, false);
                s = 1.0f;
            }
            // The circle's points hold its centre and then its radius, in pixels. The negated
            // centre puts the body on the circle's middle: a centre of (16, 8) at scale 2 gives
            // the offset (-32, -16), and BindFixture subtracts it, so an unturned body lies at the
            // instance plus (32, 16).
            ox = -p.shapePoints[0] * s;
            oy = -p.shapePoints[1] * s;
            t->SetCircleShape(p.shapePoints[2] * world->scale * s);
        }
    } else if (p.shape == 1 || p.shape == 2) {
        t->SetPolygonShape();
        // Flipping one axis reverses the winding of the points, so they are read backwards to
        // restore it: four points go in as 3, 2, 1, 0. Flipping both axes is a half turn and keeps
        // the winding.
        const bool mirrored = instance->image_xscale * instance->image_yscale < 0.0f;
        for (int32_t k = 0; k < p.shapePointCount; ++k) {
            const int32_t n = mirrored ? p.shapePointCount - 1 - k : k;
            if (!t->AddPoint(p.shapePoints[2 * n] * world->scale * instance->image_xscale,
                             p.shapePoints[2 * n + 1] * world->scale * instance->image_yscale))
                break;
        }
    }
    t->linearDamping = p.linearDamping;
    t->angularDamping = p.angularDamping;
    t->sensor = p.sensor != 0;
    t->filter.group = int16_t(p.collisionGroup);
    t->density = p.density;
    t->restitution = p.restitution;
    t->friction = p.friction;
    t->awake = p.awake != 0;
    if (p.kinematic) t->kinematic = true;
    world->BindFixture(t, instance, ox, oy);
    // The fixture was only a template. The engine clones the shape when it creates its own
    // fixture, so this one can go whether or not the binding succeeded.
    PhysicsFixture_Delete(t->id);
}

// ---------------------------------------------------------------------------------------------
// Contacts

void CPhysicsWorld::Listener::BeginContact(b2Contact* contact) {
    // Sensor pairs are never solved and so never reach PostSolve; they are recorded once, when the
    // overlap begins. Solid pairs are left to PostSolve, which records them at every step that
    // solves them.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) owner->AddContact(contact);
}

void CPhysicsWorld::Listener::PostSolve(b2Contact* contact, const b2ContactImpulse*) { owner->AddContact(contact); }

void CPhysicsWorld::AddContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2WorldManifold wm;
    wm.Initialize(contact->GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                  b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    PhysicsContactRecord* entry = nullptr;
    // A pair has one record whichever way round its fixtures come, so two steps in a frame add
    // manifolds to the same record and do not raise the events twice.
    for (PhysicsContactRecord& e : contacts) {
        if ((e.fixtureA == a && e.fixtureB == b) || (e.fixtureA == b && e.fixtureB == a)) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        if (contacts.size() == contacts.capacity()) contacts.reserve(contacts.capacity() + 10);
        entry = &contacts.emplace_back();
        entry->fixtureA = a;
        entry->fixtureB = b;
    }
    // Further manifolds of a full record are dropped, but the pair still gets its events.
    if (entry->count >= kContactManifoldLimit) {
        fputs("WARNING: Too many manifolds in collision\n", stdout);
        return;
    }
    const int32_t n = entry->count++;
    entry->manifolds[n] = *contact->GetManifold();
    // Both point places are filled even if the manifold has a single point; its pointCount tells
    // how many count.
    entry->world[n] = {wm.normal.x, wm.normal.y, wm.points[0].x, wm.points[0].y, wm.points[1].x, wm.points[1].y};
}

// Blanks the fixture in waiting records and leaves them in the list. DispatchCollisionEvents
// passes over a record with a blank side.
void CPhysicsWorld::ForgetFixture(b2Fixture* fixture) {
    for (PhysicsContactRecord& e : contacts) {
        if (e.fixtureA == fixture) e.fixtureA = nullptr;
        if (e.fixtureB == fixture) e.fixtureB = nullptr;
    }
}

void CPhysicsWorld::DispatchCollisionEvents() {
    while (!contacts.empty()) {
        // Copied and removed before any event runs, since event code may change the list. Records
        // are handled from the last to the first.
        const PhysicsContactRecord entry = contacts.back();
        contacts.pop_back();
        if (!entry.fixtureA || !entry.fixtureB || !entry.fixtureA->GetBody() || !entry.fixtureB->GetBody()) continue;
        current = &entry;
        CInstance* a = InstanceOf(entry.fixtureA->GetBody());
        CInstance* b = InstanceOf(entry.fixtureB->GetBody());
        if (a && b) {
            const int32_t objectB = b->object_index;
            PerformEvent_ForInstance(a, b, kEventCollision, objectB);
            PerformEvent_ForInstance(b, a, kEventCollision, a->object_index);
        }
        current = nullptr;
    }
}

// Gives an answer only while a collision event is being dispatched, and only to an instance whose
// body takes part in that contact.
const PhysicsContactRecord* CPhysicsWorld::CurrentFor(const CInstance* instance) const {
    if (!current || !instance) return nullptr;
    // A fixture removed during the event is no longer looked at.
    const b2Fixture* fixtures[2] = {current->fixtureA, current->fixtureB};
    for (const b2Fixture* f : fixtures)
        if (f && InstanceOf(f->GetBody()) == instance) return current;
    return nullptr;
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const {
    const PhysicsContactRecord* e = CurrentFor(instance);
    int32_t count = 0;
    // Points are counted across all manifolds of the record: two manifolds with 2 and 1 points
    // give 3.
    for (int32_t k = 0; e && k < e->count; ++k) count += e->manifolds[k].pointCount;
    return count;
}

namespace {
// The manifold holding point n of an entry, and n's place in it; -1 when there is none.
int32_t ManifoldOfPoint(const PhysicsContactRecord* e, int32_t n, int32_t* within) {
    if (!e || n < 0) return -1;
    // Counts the points passed so far. With manifolds of 2 and 1 points, n = 2 is not below 2, so
    // c becomes 2; then 2 is below 3, which gives manifold 1 and place 0.
    int32_t c = 0;
    for (int32_t k = 0; k < e->count; ++k) {
        const int32_t points = e->manifolds[k].pointCount;
        if (n < c + points) {
            *within = n - c;
            return k;
        }
        c += points;
    }
    return -1;
}
}  // namespace

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t index, float* x, float* y) const {
    const PhysicsContactRecord* e = CurrentFor(instance);
    int32_t within = 0;
    const int32_t k = ManifoldOfPoint(e, index, &within);
    // When there is no such point, x and y are left as they were.
    if (k < 0) return false;
    const float inverse = 1.0f / scale;
    *x = (within == 0 ? e->world[k].x0 : e->world[k].x1) * inverse;
    *y = (within == 0 ? e->world[k].y0 : e->world[k].y1) * inverse;
    return true;
}

// The index counts points, as in GetCollisionPoint, so two points of one manifold give the same
// normal. It is a direction of unit length and is not converted to pixels.
bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t index, float* x, float* y) const {
    const PhysicsContactRecord* e = CurrentFor(instance);
    int32_t within = 0;
    const int32_t k = ManifoldOfPoint(e, index, &within);
    if (k < 0) return false;
    *x = e->world[k].normalX;
    *y = e->world[k].normalY;
    return true;
}

// Stops the build if the engine's number for a dynamic body is ever other than the one written
// down here.
static_assert(kBodyDynamic == int32_t(b2_dynamicBody));
