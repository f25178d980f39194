/*
 * Draws the physics state in room pixels in two separate ways. CPhysicsWorld::DrawDebug translates
 * the script's flags and runs the engine's own debug pass, which calls back into
 * CPhysicsDebugRender; most of those callbacks set a colour, then turn metres into pixels with
 * Inverse. CPhysicsObject::DrawDebug instead walks the fixtures and joints of one body itself,
 * with a scale from its caller and whatever draw colour is current.
 */
#include "Files/Physics/PhysicsDebugRender.h"

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsWorld_Class.h"

namespace {
// Length of the drawn axes of a body's frame, in metres.
constexpr float kAxisLength = 0.4f;
}  // namespace

// The bits are mapped one by one because the two sets of values are independent. Script flags 73
// (64 + 8 + 1) ask for pairs, boxes and shapes, while 48 maps to 0 and draws nothing.
uint32_t PhysicsDebug_EngineFlags(uint32_t scriptFlags) {
    uint32_t flags = 0;
    if (scriptFlags & kPhysicsDebugShapes) flags |= b2Draw::e_shapeBit;
    if (scriptFlags & kPhysicsDebugJoints) flags |= b2Draw::e_jointBit;
    if (scriptFlags & kPhysicsDebugCentres) flags |= b2Draw::e_centerOfMassBit;
    if (scriptFlags & kPhysicsDebugBoxes) flags |= b2Draw::e_aabbBit;
    if (scriptFlags & kPhysicsDebugPairs) flags |= b2Draw::e_pairBit;
    return flags;
}

// Red goes in the low byte and blue in the third. Components 0.5, 0.25 and 0.75 become 128, 64 and
// 192, which pack to 0xC04080.
uint32_t PhysicsDebug_Colour(const b2Color& c) {
    const auto byte = [](float v) { return int32_t(v * 256.0f) & 0xFF; };
    return uint32_t(byte(c.r)) | uint32_t(byte(c.g)) << 8 | uint32_t(byte(c.b)) << 16;
}

float CPhysicsDebugRender::Inverse() const { return 1.0f / world->scale; }

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
    Draw_SetColour(PhysicsDebug_Colour(colour));
    const float k = Inverse();
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        // The remainder closes the outline: with 4 vertices the last line runs from vertex 3 back
        // to vertex 0.
        const b2Vec2& b = v[(i + 1) % count];
        Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
    Draw_SetColour(PhysicsDebug_Colour(colour));
    const float k = Inverse();
    // A fan around vertex 0: four vertices give triangles 0-1-2 and 0-2-3, and fewer than three
    // give none. This fills the outline correctly because the engine's polygons are convex.
    for (int32 i = 1; i + 1 < count; ++i)
        Draw_Triangle(v[0].x * k, v[0].y * k, v[i].x * k, v[i].y * k, v[i + 1].x * k, v[i + 1].y * k, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& c, float radius, const b2Color& colour) {
    Draw_SetColour(PhysicsDebug_Colour(colour));
    const float k = Inverse();
    // The ellipse is given by the corners of its bounding box. Centre (2, 3) with radius 1 at 10
    // pixels per metre spans (10, 20) to (30, 40).
    Draw_Ellipse((c.x - radius) * k, (c.y - radius) * k, (c.x + radius) * k, (c.y + radius) * k, true);
}

// The axis is ignored, so a filled circle does not show its body's rotation.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& c, float radius, const b2Vec2&, const b2Color& colour) {
    Draw_SetColour(PhysicsDebug_Colour(colour));
    const float k = Inverse();
    Draw_Ellipse((c.x - radius) * k, (c.y - radius) * k, (c.x + radius) * k, (c.y + radius) * k, false);
}

// This is not an engine callback, so it runs only when our own code calls it. With null colours
// all particles take the current draw colour; otherwise the fourth byte of each colour is ignored.
void CPhysicsDebugRender::DrawParticles(const b2Vec2* centres, float radius, const uint8_t (*colours)[4],
                                        int32 count) {
    const float k = Inverse();
    for (int32 i = 0; i < count; ++i) {
        if (colours) Draw_SetColour(uint32_t(colours[i][0]) | uint32_t(colours[i][1]) << 8 | uint32_t(colours[i][2]) << 16);
        const b2Vec2& c = centres[i];
        Draw_Ellipse((c.x - radius) * k, (c.y - radius) * k, (c.x + radius) * k, (c.y + radius) * k, true);
    }
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    Draw_SetColour(PhysicsDebug_Colour(colour));
    const float k = Inverse();
    Draw_Line(p1.x * k, p1.y * k, p2.x * k, p2.y * k);
}

// The engine calls this for the centre of mass flag. The x axis is drawn red and the y axis blue,
// as red sits in the low byte. The ends are worked out in metres before scaling, so the axes grow
// with the pixels per metre.
void CPhysicsDebugRender::DrawTransform(const b2Transform& xf) {
    const float k = Inverse();
    const b2Vec2 p = xf.p;
    const b2Vec2 x = p + kAxisLength * xf.q.GetXAxis();
    const b2Vec2 y = p + kAxisLength * xf.q.GetYAxis();
    Draw_SetColour(0x0000FF);
    Draw_Line(p.x * k, p.y * k, x.x * k, x.y * k);
    Draw_SetColour(0xFF0000);
    Draw_Line(p.x * k, p.y * k, y.x * k, y.y * k);
}

// The engine marks points only for its own tests; nothing of ours asks for them.
void CPhysicsDebugRender::DrawPoint(const b2Vec2&, float, const b2Color&) {}

// ---------------------------------------------------------------------------------------------

void CPhysicsWorld::DrawDebug(uint32_t flags) {
    debugRender->SetFlags(PhysicsDebug_EngineFlags(flags));
    world.DebugDraw();
    // Flags are on only for this one pass, so a debug pass started elsewhere draws nothing.
    debugRender->SetFlags(0);
}

// The factor k is pixels per metre. Only circle and polygon fixtures are outlined; edges and
// chains are passed over.
void CPhysicsObject::DrawDebug(float k) const {
    const b2Vec2 p = body->GetPosition();
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            // Around the body's position: the circle's own offset is not applied.
            const float r = shape->m_radius;
            Draw_Ellipse((p.x - r) * k, (p.y - r) * k, (p.x + r) * k, (p.y + r) * k, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int32 n = polygon->m_count;
            for (int32 i = 0; i < n; ++i) {
                // Vertices are stored relative to the body, so each goes through the body's
                // transform before scaling.
                const b2Vec2 a = b2Mul(body->GetTransform(), polygon->m_vertices[i]);
                const b2Vec2 b = b2Mul(body->GetTransform(), polygon->m_vertices[(i + 1) % n]);
                Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
            }
        }
    }
    // The engine lists a joint under both of its bodies, so drawing both bodies handles it twice.
    for (const b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        const b2Joint* j = edge->joint;
        const CPhysicsJoint* record = Physics_FindJointRecord(j);
        const int32_t kind = record ? record->kind : 0;
        const b2Vec2 a = j->GetAnchorA();
        const b2Vec2 b = j->GetAnchorB();
        switch (kind) {
        case kJointRevolute: {
            const float x = a.x * k, y = a.y * k;
            // The cross is offset after scaling, so it spans 4 pixels whatever the world's scale.
            Draw_Line(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f);
            Draw_Line(x - 2.0f, y + 2.0f, x + 2.0f, y - 2.0f);
            break;
        }
        // This line goes to the body being drawn, not to the other anchor, so each body shows its
        // own link.
        case kJointPrismatic: Draw_Line(a.x * k, a.y * k, p.x * k, p.y * k); break;
        case kJointDistance: Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k); break;
        case kJointPulley: {
            const auto* pulley = static_cast<const b2PulleyJoint*>(j);
            // The cast is needed because the engine's GetBodyA is not const; nothing is changed
            // through it. The test picks this body's side, so each body draws its own rope and
            // both draw the line between the ground anchors.
            const bool isA = const_cast<b2Joint*>(j)->GetBodyA() == body;
            const b2Vec2 mine = isA ? a : b;
            const b2Vec2 ground = isA ? pulley->GetGroundAnchorA() : pulley->GetGroundAnchorB();
            Draw_Line(mine.x * k, mine.y * k, ground.x * k, ground.y * k);
            const b2Vec2 g1 = pulley->GetGroundAnchorA(), g2 = pulley->GetGroundAnchorB();
            Draw_Line(g1.x * k, g1.y * k, g2.x * k, g2.y * k);
            break;
        }
        default: break;
        }
    }
}
