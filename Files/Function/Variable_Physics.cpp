// The physics variables of instances (phy_...). They read and write the instance's physics body
// and, for pixel measures and contacts, the room's physics world. Rooms make no physics world
// (Files/Physics has the null implementation), so no instance has a body and every read and
// write reports failure, as the variables do for an instance without a body: the getter leaves
// the out value untouched.
#include "Files/Variable/Variable_Convert.h"

using namespace builtin;

namespace {

bool NoBody(CInstance*, int32_t, ScriptValue*) { return false; }

#define RW(name) {#name, NoBody, NoBody}
#define RO(name) {#name, NoBody, nullptr}

const Entry kPhysics[] = {
    RW(phy_rotation),           RW(phy_position_x),         RW(phy_position_y),     RW(phy_angular_velocity),
    RW(phy_linear_velocity_x),  RW(phy_linear_velocity_y),  RW(phy_speed_x),        RW(phy_speed_y),
    RW(phy_angular_damping),    RW(phy_linear_damping),     RW(phy_bullet),         RW(phy_fixed_rotation),
    RW(phy_active),             RO(phy_mass),               RO(phy_inertia),        RO(phy_com_x),
    RO(phy_com_y),              RO(phy_speed),              RO(phy_dynamic),        RO(phy_kinematic),
    RO(phy_sleeping),           RO(phy_position_xprevious), RO(phy_position_yprevious), RO(phy_collision_points),
    RO(phy_collision_x),        RO(phy_collision_y),        RO(phy_col_normal_x),   RO(phy_col_normal_y),
};

#undef RW
#undef RO

}  // namespace

void Variable_RegisterPhysics() { RegisterAll(kPhysics); }
