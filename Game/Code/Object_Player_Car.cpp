// Getting into a car: the get-in key picks the nearest car and starts a walk to its door when it
// is near enough; the walk steers around obstacles and, at the door, hands over to the car.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// Tested whatever Paused holds; only the nearest car of all counts.
void Player_GetInKey(Scope& s) {
    Instance global = Global();
    // 1.
    if (!((keyboard_check_pressed(s, global[g::KeyEnter]) || keyboard_check_pressed(s, 13)) &&
          global[g::Paused] == 0 && instance_exists(s, obj::obj_ParentCar)))
        return;
    // 2.
    s.self[v::nc] = instance_nearest(s, s.self[b::phy_position_x], s.self[b::phy_position_y], obj::obj_ParentCar);
    const Value nc = s.self[v::nc];
    // 3. Never a wreck.
    if (GetOn(nc, v::Destroyed) == 2) return;
    // 4. Never this one enemy car, told by its name.
    if (object_get_name(s, GetOn(nc, b::object_index)) == "obj_EnemyCar1") return;
    // 5.
    global[g::Car] = nc;
    // 6.
    s.self[v::nc_dist] = distance_to_point(s, GetOn(nc, v::EnterX), GetOn(nc, v::EnterY));
    // 7.
    if (s.self[v::nc_dist] < 300) {
        s.self[v::GetIn] = 1;
        s.self[v::GetInTimer] = 0;
    }
}

void Player_WalkToCar(Scope& s) {
    Instance global = Global();
    const Value nc = s.self[v::nc];
    // 1.
    s.self[v::GetInTimer] += 1;
    // 2. Measured before this step's move; both tests below use it.
    s.self[v::nc_dist] = distance_to_point(s, GetOn(nc, v::EnterX), GetOn(nc, v::EnterY));
    // 3.
    mp_potential_settings(s, 85, 5, 5, 1);
    // 4. The planner leaves its heading in direction.
    mp_potential_step(s, GetOn(nc, v::EnterX), GetOn(nc, v::EnterY), s.self[v::MaxSpeed] * 20, 0);
    // 5.
    s.self[b::speed] = s.self[v::MaxSpeed] * 20;
    // 6.
    s.self[v::dir] += sin(s, degtorad(s, s.self[b::direction] - s.self[v::dir])) * 15;
    // 7.
    s.self[b::direction] = s.self[v::dir];
    // 8. The body turns halfway to the facing each step.
    s.self[b::phy_rotation] = lerp(s, s.self[b::phy_rotation], -s.self[v::dir], 0.5);
    // 9.
    physics_apply_local_force(s, 0, 0, s.self[v::MaxSpeed], 0);
    // 10. At the door: the car takes over, and the car-name banner toggles.
    if (s.self[v::nc_dist] < 10 && GetOn(nc, v::Driving) != 6) {
        s.self[v::GetIn] = 2;
        SetOn(nc, v::Driving, 1);
        if (instance_exists(s, obj::obj_CarNames)) {
            With(s, obj::obj_CarNames, [&](Scope& w) { instance_destroy(w); });
        } else {
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_CarNames);
        }
    }
    // 11. Giving up, never in the walk's first 30 steps.
    if (s.self[v::nc_dist] > 310 && s.self[v::GetInTimer] > 30) {
        s.self[v::GetIn] = 0;
        s.self[v::GetInTimer] = 0;
    }
    const GameVar keys[] = {g::KeyW, g::KeyA, g::KeyS, g::KeyD};
    for (GameVar key : keys) {
        if (keyboard_check(s, global[key]) && s.self[v::GetInTimer] > 30) {
            s.self[v::GetIn] = 0;
            s.self[v::GetInTimer] = 0;
        }
    }
    if (s.self[v::GetInTimer] > 5000 && s.self[v::GetInTimer] > 30) {
        s.self[v::GetIn] = 0;
        s.self[v::GetInTimer] = 0;
    }
}

}  // namespace game
