// The engine's debug drawing turned into the runner's own lines, triangles and ellipses in room
// pixels, in the engine's colours.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

class CPhysicsWorld;

// Script flags of physics_world_draw_debug.
enum : uint32_t {
    kPhysicsDebugShapes = 1,
    kPhysicsDebugJoints = 2,
    kPhysicsDebugCentres = 4,
    kPhysicsDebugBoxes = 8,
    kPhysicsDebugOrientedBoxes = 16,
    kPhysicsDebugCoreShapes = 32,
    kPhysicsDebugPairs = 64,
};

// The engine's flags for the script's; the flags without an engine counterpart are dropped.
uint32_t PhysicsDebug_EngineFlags(uint32_t scriptFlags);

// An engine colour as the draw colour: each component times 256 keeps its low 8 bits.
uint32_t PhysicsDebug_Colour(const b2Color& colour);

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(const CPhysicsWorld* owner) : world(owner) {}

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    // Particles as outlined circles, each in its own colour.
    void DrawParticles(const b2Vec2* centres, float radius, const uint8_t (*colours)[4], int32 count);
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

    const CPhysicsWorld* world;

private:
    float Inverse() const;
};
