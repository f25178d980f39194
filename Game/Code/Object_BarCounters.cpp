// The bar counters whose outline is not one convex shape: their records leave physics off, and
// their Creates bind two or three convex polygons to one static body (the first bind makes it).
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

struct Point {
    double x, y;
};
// One fixture: its points from the instance origin, clockwise on the screen.
struct CounterFixture {
    GameVar keptIn;
    std::initializer_list<Point> points;
};

void BindFixture(const Scope& s, const CounterFixture& f) {
    const Value fix = physics_fixture_create(s);
    physics_fixture_set_polygon_shape(s, fix);
    for (const Point& p : f.points) physics_fixture_add_point(s, fix, p.x, p.y);
    physics_fixture_set_density(s, fix, 0);
    physics_fixture_set_collision_group(s, fix, 1);
    s.self[f.keptIn] = physics_fixture_bind(s, fix, s.self[b::id]);
    physics_fixture_delete(s, fix);
}

}  // namespace

// An L: an arm down the left side and one along the bottom.
QVL_FUNCTION(qvl_Object_obj_TableBar1_Create_0) {
    QVL_SCOPE(s);
    PropCreate(s, 4);
    BindFixture(s, {v::my_fix, {{20, 20}, {110, 20}, {110, 220}, {20, 220}}});
    BindFixture(s, {v::my_fix2, {{20, 120}, {500, 120}, {500, 220}, {20, 220}}});
    return result;
}

// A long counter bulging at its middle, with a block at each end.
QVL_FUNCTION(qvl_Object_obj_TableBar2_Create_0) {
    QVL_SCOPE(s);
    PropCreate(s, 4);
    BindFixture(s, {v::my_fix, {{80, 50}, {480, 50}, {480, 130}, {300, 160}, {80, 130}}});
    BindFixture(s, {v::my_fix2, {{20, 20}, {90, 20}, {90, 110}, {20, 110}}});
    BindFixture(s, {v::my_fix3, {{470, 20}, {550, 20}, {550, 110}, {470, 110}}});
    return result;
}

}  // namespace game
