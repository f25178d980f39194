// A room's physics world over Box2D, the bodies of instances and the fixture templates they are
// made from. Scripts measure in room pixels and degrees; the engine in metres and radians (y down
// on both sides): the world's scale is metres per pixel.
//
// Box2D stops the process on a failed internal check, so every value that reaches it from game
// data or scripts is checked here first and refused.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Physics/PhysicsDebugRender.h"
#include "Files/Physics/PhysicsParticles.h"
#include "Files/Physics/PhysicsVec.h"

class CInstance;
class CRoom;
class CPhysicsWorld;
class IBuffer;

// Our own collision filter of a fixture: 32 category bits, 32 mask bits and a 16-bit group. The
// engine's 16-bit filter is not used; the world's contact filter decides every pair from this.
struct PhysicsFilter {
    uint32_t category = 1;
    uint32_t mask = 0xFFFF;
    int16_t group = 0;
};

// Fixtures of one non-zero group always collide when it is positive and never when negative;
// otherwise each one's mask must hold a bit of the other's category.
bool PhysicsFilter_ShouldCollide(const PhysicsFilter& a, const PhysicsFilter& b);

enum class FixtureShape { None, Circle, Box, Edge, Polygon, Chain };

// The materials of a fixture a script reads and sets.
enum class PhysicsMaterial { Friction, Density, Restitution };

constexpr int32_t kPolygonPointLimit = 8;

// A fixture template: a shape in metres with the material, filter and body settings that a bind
// turns into a fixture on an instance's body.
class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t templateId) : id(templateId) {}

    // False (and nothing changed) for a size the engine cannot take.
    bool SetCircleShape(float radius);
    bool SetBoxShape(float halfWidth, float halfHeight);
    bool SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool closedLoop);
    // Polygon: appended below 8 points, then the outline must still turn clockwise on screen.
    // Chain: always appended. Other shapes refuse.
    bool AddPoint(float x, float y);
    // False when a point lies on the wrong side of an edge (concave or anti-clockwise).
    bool CheckConvex() const;
    // Builds the engine shape from the collected points; false (with the report made) when the
    // outline cannot make one.
    bool FinaliseShape(const CInstance* instance);
    // The engine shape the next bind uses, or null.
    const b2Shape* Shape() const;

    int32_t id;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool awake = true;
    bool kinematic = false;
    bool closed = false;
    bool sensor = false;
    float density = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    PhysicsFilter filter;
    FixtureShape shape = FixtureShape::None;
    std::vector<b2Vec2> points;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2ChainShape chain;
    bool built = false;  // circle, box and edge at once; polygon and chain when finalised
};

// The global template table: ids from 1, never reused.
CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
void PhysicsFixture_DeleteAll();

// The link between an instance and its body.
class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* owner, b2Body* engineBody, int32_t categorySlot, float ox, float oy);

    bool SetPosition(float x, float y);
    bool SetRotation(float degrees);
    // The body's angle in degrees, read back in single precision: a script that turns a body by
    // whole degrees reads back what it wrote.
    double Rotation() const;
    bool SetLinearVelocity(float vx, float vy);
    bool SetAngularVelocity(float degrees);
    bool ApplyForce(float px, float py, float fx, float fy);
    bool ApplyImpulse(float px, float py, float ix, float iy);
    bool ApplyTorque(float torque);
    // A point and vector in the body's own frame (metres, body axes).
    bool ApplyLocalForce(float lx, float ly, float fx, float fy);
    bool ApplyLocalImpulse(float lx, float ly, float ix, float iy);
    bool ApplyAngularImpulse(float impulse);
    bool SetMassProperties(float mass, float cx, float cy, float inertia);
    // Outlines of the body's circles and polygons and marks of its joints, in the draw colour.
    void DrawDebug(float inverseScale) const;
    int32_t AddFixtureRecord(b2Fixture* fixture);
    b2Fixture* FindFixture(int32_t fixtureId) const;
    bool RemoveFixture(int32_t fixtureId);
    // A fixture's material; false without the fixture. A new density changes the body's mass.
    bool GetFixtureMaterial(int32_t fixtureId, PhysicsMaterial material, float* out) const;
    void SetFixtureMaterial(int32_t fixtureId, PhysicsMaterial material, float value);

    // The body's state as the built-in variables and the debugger read and set it, in the
    // engine's units (metres, radians, kilograms).
    PhysicsVec Position() const;
    PhysicsVec LinearVelocity() const;
    PhysicsVec WorldCentre() const;
    PhysicsVec LocalCentre() const;
    float Angle() const;
    float AngularVelocity() const;
    float LinearDamping() const;
    float AngularDamping() const;
    void SetLinearDamping(float damping);
    void SetAngularDamping(float damping);
    bool IsBullet() const;
    void SetBullet(bool on);
    bool IsFixedRotation() const;
    void SetFixedRotation(bool on);
    bool IsEnabled() const;
    void SetEnabled(bool on);
    bool IsAwake() const;
    bool IsDynamic() const;
    bool IsKinematic() const;
    float Mass() const;
    float Inertia() const;  // about the body origin

    CPhysicsWorld* world;
    b2Body* body;
    float offsetX, offsetY;    // pixels, in the body's frame
    float previousX, previousY;  // metres
    int32_t storeSlot = -1;      // the place in the world's bodies whose previous position is due
    int32_t slot;
    int32_t fixtureCounter = 0;
    std::vector<std::pair<int32_t, b2Fixture*>> fixtures;  // in order of creation
};

// One fixture pair's contacts of the current frame.
constexpr int32_t kContactManifoldLimit = 8;
struct PhysicsContactRecord {
    int32_t count = 0;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    b2Manifold manifolds[kContactManifoldLimit];
    struct {
        float normalX, normalY, x0, y0, x1, y1;
    } world[kContactManifoldLimit];
};

class CPhysicsWorld {
public:
    CPhysicsWorld(float metresPerPixel, int32_t stepsPerSecond);
    // Settings and gravity of another world; no bodies.
    explicit CPhysicsWorld(const CPhysicsWorld& other);
    ~CPhysicsWorld();
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // One frame at the game speed (frames per second).
    void Update(int32_t speed, bool anyInstanceOnPath);
    void SetGravity(float x, float y);
    int32_t AssignCollisionCategory(int32_t objectIndex);
    void RefreshFilters();
    // The template's fixture on the instance's body (made on the first bind); the body fixture id,
    // or -1 when nothing was made.
    int32_t BindFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY);
    // Frees the instance's body and physics object (its joints first).
    void DestroyInstanceBody(CInstance* instance);
    // Whether any fixture of self's body, placed at (x, y) metres and angle radians, overlaps a
    // fixture of the other body where it is.
    bool TestOverlap(const CInstance* self, const CInstance* other, float x, float y, float angle) const;

    // Joints between two bodies; the new joint's id, or -1 when nothing was made. Positions in
    // metres, angles in radians.
    int32_t CreateDistanceJoint(b2Body* a, b2Body* b, b2Vec2 anchor1, b2Vec2 anchor2, bool collide);
    int32_t CreateRopeJoint(b2Body* a, b2Body* b, b2Vec2 anchor1, b2Vec2 anchor2, float maxLength, bool collide);
    int32_t CreateRevoluteJoint(b2Body* a, b2Body* b, b2Vec2 anchor, float lower, float upper, bool enableLimit,
                                float maxMotorTorque, float motorSpeed, bool enableMotor, bool collide);
    int32_t CreatePrismaticJoint(b2Body* a, b2Body* b, b2Vec2 anchor, b2Vec2 axis, float lower, float upper,
                                 bool enableLimit, float maxMotorForce, float motorSpeed, bool enableMotor,
                                 bool collide);
    int32_t CreatePulleyJoint(b2Body* a, b2Body* b, b2Vec2 ground1, b2Vec2 ground2, b2Vec2 local1, b2Vec2 local2,
                              float ratio, bool collide);
    int32_t CreateWheelJoint(b2Body* a, b2Body* b, b2Vec2 anchor, b2Vec2 axis, bool enableMotor,
                             float maxMotorTorque, float motorSpeed, float frequency, float dampingRatio,
                             bool collide);
    int32_t CreateWeldJoint(b2Body* a, b2Body* b, b2Vec2 anchor, float referenceAngle, float frequency,
                            float dampingRatio, bool collide);
    int32_t CreateFrictionJoint(b2Body* a, b2Body* b, b2Vec2 anchor, float maxForce, float maxTorque, bool collide);
    int32_t CreateGearJoint(b2Body* a, b2Body* b, b2Joint* joint1, b2Joint* joint2, float ratio);
    bool DestroyJoint(int32_t id);
    void DestroyAllJoints();
    void DestroyBodyJoints(b2Body* body);

    // Particle groups: the pending definition and shape that the next group is made from, and
    // the table of groups by slot (null slots are free).
    struct PendingParticleShape {
        enum Kind { None, Circle, Box, Polygon } kind = None;
        float radius = 0.0f;
        float halfWidth = 0.0f, halfHeight = 0.0f;
        std::vector<b2Vec2> points;
    };
    // The slot of the new group, or -1 when no group could be made.
    int32_t EndParticleGroup();
    PhysicsParticleGroup* ParticleGroup(int32_t slot) const;
    void JoinParticleGroups(int32_t slot1, int32_t slot2);
    void DeleteParticleGroup(int32_t slot);
    void WriteParticleData(IBuffer* buffer, uint32_t flags, int32_t first, int32_t last) const;
    void DrawParticles(uint32_t flags, int32_t category, int32_t sprite, int32_t subimg) const;
    void DrawParticlesExt(uint32_t flags, int32_t category, int32_t sprite, int32_t subimg, float xscale,
                          float yscale, float angle, uint32_t colour, float alpha) const;

    // The engine's own drawing of the world with the script's debug flags.
    void DrawDebug(uint32_t flags);

    void AddContact(b2Contact* contact);
    void ForgetFixture(b2Fixture* fixture);
    void DispatchCollisionEvents();
    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t index, float* x, float* y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t index, float* x, float* y) const;

    int32_t BodyCount() const { return world.GetBodyCount(); }
    // The object's body may stand elsewhere when the next step begins than where the last one
    // left it: a body that is not static always, a static one when it is put somewhere.
    void NoteMayMove(CPhysicsObject* object);

    struct Category {
        int32_t object = -1;
        uint32_t bits = 0;
        uint32_t mask = 0;
    };

    b2World world;
    int32_t updateSpeed;
    int32_t iterations = 10;
    float scale;
    bool paused = false;
    Category categories[32];
    // Set when a category's bits or mask changed since the fixtures last took theirs.
    bool filtersStale = false;
    std::vector<PhysicsContactRecord> contacts;
    const PhysicsContactRecord* current = nullptr;
    std::unique_ptr<CPhysicsParticleSystem> particles;
    PhysicsParticleGroupDef pendingGroup;
    PendingParticleShape pendingShape;
    std::vector<PhysicsParticleGroup*> particleGroups;
    std::unique_ptr<CPhysicsDebugRender> debugRender;

private:
    // Frees the slots of groups whose last particle went.
    void ForgetEmptyGroups();
    void FollowPaths();
    void StorePreviousPositions();
    void ForgetStore(CPhysicsObject* object);
    void UpdateInstances();
    const PhysicsContactRecord* CurrentFor(const CInstance* instance) const;

    class Listener : public b2ContactListener {
    public:
        explicit Listener(CPhysicsWorld* w) : owner(w) {}
        void BeginContact(b2Contact* contact) override;
        void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
        CPhysicsWorld* owner;
    };
    class Filter : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };
    Listener listener{this};
    Filter filter;
    // The bodies that may have moved since their previous position was stored: every body that
    // is not static, and the static ones put somewhere since. A step moves no static body, so the
    // position stored for the others is still where they stand.
    std::vector<CPhysicsObject*> toStore;
};

// Engine values a script may hand us: finite and within the range the engine works in.
bool Physics_ValidLength(float metres);
// Whether the engine can make a polygon of these points (3 to 8, none merged, an area).
bool Physics_PolygonFits(const std::vector<b2Vec2>& points);
// The instance's physics object, or null.
CPhysicsObject* Physics_ObjectOf(const CInstance* instance);
// The world of the current room, or null.
CPhysicsWorld* Physics_CurrentWorld();
// Frames per second that the motion phase steps the world at.
int32_t Physics_GameSpeed();

// Makes the instance's body from its object's physics block when the room has a world.
void Physics_CreateInstanceBody(CRoom* room, CInstance* instance);
