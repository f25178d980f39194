// Fixture templates and their global table.
#include <cmath>
#include <cstdio>
#include <map>

#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"

namespace {

// The map owns the templates through plain pointers, so an entry must be deleted before it is
// erased.
struct FixtureTable {
    int32_t lastId = 0;
    std::map<int32_t, CPhysicsFixture*> templates;
};
FixtureTable g_fixtures;

bool ValidSize(float metres) { return Physics_ValidLength(metres) && metres > 0.0f; }

// The sign tells on which side of e the vector v lies: e = (1, 0) and v = (0, 1) give 1, and v =
// (0, -1) gives -1.
float Cross(const b2Vec2& e, const b2Vec2& v) { return e.x * v.y - e.y * v.x; }

}  // namespace

// What the engine needs of a polygon before it will take it: no two points it would merge and an
// area it can divide by.
bool Physics_PolygonFits(const std::vector<b2Vec2>& points) {
    const size_t n = points.size();
    if (n < 3 || n > size_t(kPolygonPointLimit)) return false;
    for (const b2Vec2& p : points)
        if (!Physics_ValidLength(p.x) || !Physics_ValidLength(p.y)) return false;
    // Half the slop is the distance within which the engine welds polygon points together. Squared
    // distances are compared to spare the square roots.
    const float weld = 0.5f * b2_linearSlop;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (b2DistanceSquared(points[i], points[j]) <= weld * weld) return false;
    float area = 0.0f;
    // The sum is twice the signed area, hence the half below; a unit square sums to 2 or -2.
    // Taking the absolute value accepts either winding, as CheckConvex is what tests the order.
    for (size_t i = 0; i < n; ++i) area += Cross(points[i], points[(i + 1) % n]);
    return std::fabs(area) * 0.5f > 10.0f * b2_epsilon;
}

// The size is checked before anything changes, so a refused radius leaves the former shape in
// place. Circles, boxes and edges are built at once and need no FinaliseShape.
bool CPhysicsFixture::SetCircleShape(float radius) {
    if (!ValidSize(radius)) return false;
    points.clear();
    circle = b2CircleShape();
    circle.m_radius = radius;
    shape = FixtureShape::Circle;
    built = true;
    return true;
}

// Sizes are halves: 0.5 and 1 make a box 1 wide and 2 high. The box is kept in the same polygon
// member that outlines use.
bool CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight) {
    if (!ValidSize(halfWidth) || !ValidSize(halfHeight)) return false;
    points.clear();
    polygon.SetAsBox(halfWidth, halfHeight);
    shape = FixtureShape::Box;
    built = true;
    return true;
}

// An edge no longer than the engine's slop is refused before any member changes.
bool CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2) {
    const b2Vec2 a(x1, y1), b(x2, y2);
    if (!Physics_ValidLength(x1) || !Physics_ValidLength(y1) || !Physics_ValidLength(x2) || !Physics_ValidLength(y2) ||
        b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop)
        return false;
    points = {a, b};
    edge = b2EdgeShape();
    edge.SetTwoSided(a, b);
    shape = FixtureShape::Edge;
    built = true;
    return true;
}

// Starts an empty outline. Until FinaliseShape builds it, Shape gives null, even if the template
// had a usable shape before.
void CPhysicsFixture::SetPolygonShape() {
    points.clear();
    points.reserve(kPolygonPointLimit);
    shape = FixtureShape::Polygon;
    built = false;
}

void CPhysicsFixture::SetChainShape(bool closedLoop) {
    points.clear();
    points.reserve(kPolygonPointLimit);
    closed = closedLoop;
    shape = FixtureShape::Chain;
    built = false;
}

bool CPhysicsFixture::AddPoint(float x, float y) {
    if (shape == FixtureShape::Chain) {
        // Chains have no point limit. A full list grows by half, for example from 8 to 12.
        if (points.size() == points.capacity()) points.reserve(points.size() * 3 / 2);
        points.emplace_back(x, y);
        return true;
    }
    if (shape != FixtureShape::Polygon || points.size() >= size_t(kPolygonPointLimit)) return false;
    points.emplace_back(x, y);
    // The newest point stays in the list even when this reports an error; FinaliseShape tests the
    // whole outline again.
    if (CheckConvex()) return true;
    Script_Error("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", id);
    return false;
}

// For each edge, every other point must lie on its positive side. The square (0,0), (1,0), (1,1),
// (0,1) passes, and the same points in reverse order fail. The small negative tolerance lets
// points in line with an edge through, and fewer than three points pass because they have no turn
// yet.
bool CPhysicsFixture::CheckConvex() const {
    const size_t n = points.size();
    if (n < 3) return true;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (i + 1) % n;
        const b2Vec2 e = points[k] - points[i];
        for (size_t j = 0; j < n; ++j) {
            if (j == i || j == k) continue;
            if (Cross(e, points[j] - points[i]) <= -0.00001f) return false;
        }
    }
    return true;
}

// False is returned only for a polygon with two points or fewer. True does not promise a usable
// shape, so callers must still test Shape for null. Shapes other than polygons and chains are left
// as they are.
bool CPhysicsFixture::FinaliseShape(const CInstance* instance) {
    if (shape == FixtureShape::Polygon) {
        built = false;
        if (points.size() <= 2) {
            char text[1024];
            const char* name = instance ? Object_GetName(instance->object_index) : nullptr;
            snprintf(text, sizeof text, "Too few vertices in polygon shape fixture for %s", name ? name : "");
            Error_ShowAction(text, true);
            return false;
        }
        // An outline the engine would stop on is left without a shape: the bind reports it.
        if (!CheckConvex() || !Physics_PolygonFits(points)) return true;
        polygon.Set(points.data(), int32_t(points.size()));
        built = true;
    } else if (shape == FixtureShape::Chain) {
        built = false;
        const size_t need = closed ? 3 : 2;
        if (points.size() < need) return true;
        const float weld = b2_linearSlop;
        for (size_t i = 0; i < points.size(); ++i) {
            if (!Physics_ValidLength(points[i].x) || !Physics_ValidLength(points[i].y)) return true;
            if (i > 0 && b2DistanceSquared(points[i - 1], points[i]) <= weld * weld) return true;
        }
        // The engine expects an empty chain before it creates one, so the vertices of an earlier
        // build must be released first.
        chain.Clear();
        const auto count = int32_t(points.size());
        // An open chain passes its own end points as the neighbours the engine wants beyond each
        // end.
        if (closed)
            chain.CreateLoop(points.data(), count);
        else
            chain.CreateChain(points.data(), count, points.front(), points.back());
        built = true;
    }
    return true;
}

// The pointer leads into this template, so it must not outlive it, and a later Set call changes
// what it points to.
const b2Shape* CPhysicsFixture::Shape() const {
    if (!built) return nullptr;
    switch (shape) {
    case FixtureShape::Circle: return &circle;
    case FixtureShape::Box:
    case FixtureShape::Polygon: return &polygon;
    case FixtureShape::Edge: return &edge;
    case FixtureShape::Chain: return &chain;
    case FixtureShape::None: break;
    }
    return nullptr;
}

// Ids start at 1 and are not reused after a single delete.
CPhysicsFixture* PhysicsFixture_Create() {
    auto* t = new CPhysicsFixture(++g_fixtures.lastId);
    g_fixtures.templates[t->id] = t;
    return t;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id) {
    auto it = g_fixtures.templates.find(id);
    return it == g_fixtures.templates.end() ? nullptr : it->second;
}

bool PhysicsFixture_Delete(int32_t id) {
    auto it = g_fixtures.templates.find(id);
    if (it == g_fixtures.templates.end()) return false;
    delete it->second;
    g_fixtures.templates.erase(it);
    return true;
}

// Resetting the whole table also restarts the ids at 1, so an id kept from before may later name a
// different template.
void PhysicsFixture_DeleteAll() {
    for (auto& [id, t] : g_fixtures.templates) delete t;
    g_fixtures = FixtureTable{};
}
