// The city's garden props and road blocks. The pool is an animated picture at a fixed depth; the
// bushes and the road blocks sort themselves by their distance to the camera, so that the nearer
// one is drawn over the farther, and draw over a soft shadow of their own (the shadow map casts
// none for them).
#include "Game/Code/Props.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The four borders of the city: no shadow, full opacity whatever the room gave, and a static box
// the size of the scaled sprite, so that nothing leaves the city across the edge. The two whose
// object has physics on keep the body the room gave them and get the box as a second fixture.
void BorderCreate(const Scope& s) {
    Instance self = s.self;
    self[v::Shadow] = 0;
    self[v::Height] = 0;
    self[b::image_alpha] = 1;
    const Value fixture = physics_fixture_create(s);
    physics_fixture_set_box_shape(s, fixture, self[b::sprite_width] / 2, self[b::sprite_height] / 2);
    physics_fixture_set_density(s, fixture, 0);
    physics_fixture_set_collision_group(s, fixture, 1);
    physics_fixture_set_linear_damping(s, fixture, 0);
    self[v::my_fix] = physics_fixture_bind(s, fixture, self[b::id]);
    physics_fixture_delete(s, fixture);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Pool_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::image_speed] = 0.25;
    self[v::Height] = 0;
    self[v::Shadow] = 0;
    return result;
}

#define GARDEN_PROP(name)                                                \
    QVL_FUNCTION(qvl_Object_##name##_Create_0) {                         \
        QVL_SCOPE(s); \
        PropCreate(s, 4);                                                   \
        return result;                                                   \
    }                                                                    \
    QVL_FUNCTION(qvl_Object_##name##_Step_0) {                           \
        QVL_SCOPE(s); \
        PropStep(s);                                                     \
        return result;                                                   \
    }                                                                    \
    QVL_FUNCTION(qvl_Object_##name##_Draw_0) {                           \
        QVL_SCOPE(s); \
        PropShadowDraw(s);                                                     \
        return result;                                                   \
    }
GARDEN_PROP(obj_Bush)
GARDEN_PROP(obj_Bush2)
GARDEN_PROP(obj_RoadBlock)
#undef GARDEN_PROP

#define BORDER(name)                                                     \
    QVL_FUNCTION(qvl_Object_##name##_Create_0) {                         \
        QVL_SCOPE(s); \
        BorderCreate(s);                                                 \
        return result;                                                   \
    }
BORDER(obj_BorderH)
BORDER(obj_BorderH2)
BORDER(obj_BorderV)
BORDER(obj_BorderV2)
#undef BORDER

}  // namespace game
