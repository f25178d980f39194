// The doors of the mission interiors. A door is a leaf of 150 x 16 hinged at its origin, a static
// body while shut. When the player or an enemy touches it, or an enemy comes within 50 pixels, it
// turns a quarter clockwise in 18 steps with a sensor for a fixture, so that it pushes nobody, and
// then stands open as a solid leaf again. Some rooms place doors open: those turn at once. The
// door keeps the enemies' planning grid in step: the cells under a shut door are free, those under
// an open one forbidden. The locked door never opens and leaves the grid as the controller made it.
#include "Game/Code/Blocks.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double kDoorSide1Sprite = 535, kDoorSide2Sprite = 534;

// The leaf's shape and settings on a fixture template: 0 to 150 along the leaf, 0 to 16 across.
void LeafShape(const Scope& s, const Value& fixture) {
    physics_fixture_set_polygon_shape(s, fixture);
    physics_fixture_add_point(s, fixture, 0, 0);
    physics_fixture_add_point(s, fixture, 150, 0);
    physics_fixture_add_point(s, fixture, 150, 16);
    physics_fixture_add_point(s, fixture, 0, 16);
    physics_fixture_set_density(s, fixture, 0);
    physics_fixture_set_angular_damping(s, fixture, 1);
    physics_fixture_set_linear_damping(s, fixture, 9999);
}

// The door's fixture replaced on its body by a fresh leaf, a sensor or solid.
void SwapLeaf(const Scope& s, double sensor) {
    Instance self = s.self;
    const Value fixture = physics_fixture_create(s);
    physics_remove_fixture(s, self[b::id], self[v::fixture]);
    LeafShape(s, fixture);
    physics_fixture_set_sensor(s, fixture, sensor);
    physics_fixture_set_collision_group(s, fixture, 1);
    self[v::fixture] = physics_fixture_bind(s, fixture, self[b::id]);
    physics_fixture_delete(s, fixture);
}

// The Step's common part: culling, the depth by the camera and the body held where it stands.
void DoorUpkeep(const Scope& s, int probes, bool halfTurn) {
    s.self[v::voffs] = 200;
    Block_CullToView(s);
    Slab_Probes(s, probes);
    Slab_ProbeDepth(s, halfTurn);
    Slab_HoldPosition(s);
}

void DoorTouched(const Scope& s) {
    if (s.self[v::Open] == 0) s.self[v::Open] = 1;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Door_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. to 3.
    Slab_Looks(s, kDoorSide1Sprite, kDoorSide2Sprite);
    self[v::Rotate] = -self[b::image_angle];
    self[v::Open] = 0;
    self[v::val] = -70;
    // 4. The cells under the shut door are free.
    Slab_MarkCells(s, false);
    // 5. and 6. The shut leaf, which gives the door its static body turned as placed.
    self[v::creating] = 0;
    const Value fixture = physics_fixture_create(s);
    LeafShape(s, fixture);
    physics_fixture_set_collision_group(s, fixture, 1);
    self[v::fixture] = physics_fixture_bind(s, fixture, self[b::id]);
    physics_fixture_delete(s, fixture);
    // 7.
    self[b::phy_rotation] = -self[b::image_angle];
    return result;
}

// The cells under the door where it stands forbidden (a door placed open, once it has turned).
QVL_FUNCTION(qvl_Object_obj_Door_Alarm_0) {
    QVL_SCOPE(s);
    Slab_MarkCells(s, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Door_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. to 5.
    DoorUpkeep(s, 10, true);
    // 6. Swinging: a sensor while it turns, 5 degrees a step; turned through, it is open and its
    // cells, with a margin, are forbidden.
    if (self[v::Open] == 1) {
        if (self[v::creating] == 0) {
            SwapLeaf(s, 1);
            self[v::creating] = 1;
        }
        self[b::solid] = 1;
        if (self[b::phy_rotation] < self[v::Rotate] + 90) {
            self[b::phy_rotation] += 5;
        } else {
            self[v::Open] = 3;
            Slab_MarkCells(s, true, 10);
        }
    }
    // 7. Placed open: the quarter turn at once, the cells forbidden a few steps on.
    if (self[v::Open] == 2 && self[b::phy_rotation] < self[v::Rotate] + 90) {
        self[b::phy_rotation] += 90;
        self[b::alarm][0] = 5;
    }
    // 8. Open: a solid leaf again.
    if (self[v::Open] == 3) {
        if (self[v::creating] == 1) {
            self[v::creating] = 2;
            SwapLeaf(s, 0);
        }
    }
    // 9. An enemy close by opens a shut door.
    if (distance_to_object(s, obj::obj_Enemy1) < 50) {
        if (self[v::Open] == 0) self[v::Open] = 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Door_Collision_454) {
    QVL_SCOPE(s);
    DoorTouched(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Door_Collision_192) {
    QVL_SCOPE(s);
    DoorTouched(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Door_Draw_0) {
    QVL_SCOPE(s);
    Slab_Draw(s);
    return result;
}

// The locked door's kinematic body comes from its object; its facing is the angle that body
// already has.
QVL_FUNCTION(qvl_Object_obj_DoorLocked_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Slab_Looks(s, kDoorSide1Sprite, kDoorSide2Sprite);
    self[v::Rotate] = self[b::phy_rotation].Get();
    self[v::val] = -70;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_DoorLocked_Step_0) {
    QVL_SCOPE(s);
    DoorUpkeep(s, 6, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_DoorLocked_Draw_0) {
    QVL_SCOPE(s);
    Slab_DrawLocked(s);
    return result;
}

}  // namespace game
