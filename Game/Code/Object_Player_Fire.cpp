// The player's attack, held left button anywhere: throwing a carried chair, or a punch, a bat
// swing or a shot of the selected weapon. The step carries swings, delays and reloads on.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

struct Gun {
    int projectile;
    int shots;
    double shake, shake2;
};

// By slot 3 to 8; the shotgun fires two pellets.
constexpr Gun kGuns[] = {
    {obj::obj_PistolBullet, 1, 4, 20}, {obj::obj_ShotgunBullet, 2, 5, 25}, {obj::obj_UziBullet, 1, 3, 25},
    {obj::obj_RifleBullet, 1, 3, 30},  {obj::obj_SniperBullet, 1, 5, 30},  {obj::obj_Grenade, 1, 15, 60},
};

// The launch angle of shot n of the weapon, the spreads drawn fresh for each shot.
Value LaunchAngle(Scope& s, int slot, int n) {
    const Value dir = s.self[v::dir];
    switch (slot) {
        case 4:
            return n == 0 ? dir - 2 : dir + 2;
        case 5: {
            const Value a = dir + random(s, 2);
            return a - random(s, 2);
        }
        case 6: {
            const Value a = dir + random(s, 1);
            return a - random(s, 1);
        }
        default:
            return dir;
    }
}

// The muzzle point, (100, 54) of the 100 x 100 sprite whose origin is (50, 50), turned with the
// player; the chair starts halfway out.
Value MuzzleX(Scope& s, const Value& d, const Value& a) {
    return s.self[b::x] + lengthdir_x(s, d, a - s.self[v::dir]);
}
Value MuzzleY(Scope& s, const Value& d, const Value& a) {
    return s.self[b::y] + lengthdir_y(s, d, a - s.self[v::dir]);
}

void ThrowChair(Scope& s) {
    // 3.
    const Value d = point_distance(s, 50, 50, 100, 54) / 2;
    const Value a = point_direction(s, 50, 50, 100, 54);
    // 4.
    const Value chair = instance_create(s, MuzzleX(s, d, a), MuzzleY(s, d, a), obj::obj_ThrowHit);
    // 5.
    SetOn(chair, b::phy_rotation, s.self[v::dir]);
    SetOn(chair, v::From, s.self[b::id]);
    // 6. Flies the way the player faces.
    With(s, chair, [&](Scope& w) { physics_apply_local_impulse(w, 0, 0, 10, 0); });
    // 7.
    s.self[v::Throw] = 0;
    // 8. One press, one chair: the button counts as released until pressed again.
    mouse_clear(s, 1);
}

void Shoot(Scope& s, int slot) {
    Instance global = Global();
    const Gun& gun = kGuns[slot - 3];
    // 12.1
    const Value d = point_distance(s, 50, 50, 100, 54);
    const Value a = point_direction(s, 50, 50, 100, 54);
    // 12.2
    s.self[v::FireRate] = 1;
    // 12.3
    for (int n = 0; n < gun.shots; ++n) {
        const Value shot = instance_create(s, MuzzleX(s, d, a), MuzzleY(s, d, a), gun.projectile);
        SetOn(shot, b::phy_rotation, LaunchAngle(s, slot, n));
        SetOn(shot, v::From, s.self[b::id]);
        if (slot == 8) {
            SetOn(shot, v::PointX, s.self[b::mouse_x]);
            SetOn(shot, v::PointY, s.self[b::mouse_y]);
        }
        // A shot fired while the crosshair rests on a character hits harder.
        if (global[g::hs] == 1) SetOn(shot, v::Aimed, 1);
        With(s, shot, [&](Scope& w) { physics_apply_local_impulse(w, 0, 0, 5000, 0); });
    }
    // 12.4
    global[g::Clip] -= 1;
    // 12.5
    CallScript(qvl_Script_camera_shake, s, gun.shake, gun.shake2);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Player_Mouse_50) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    if (global[g::Paused] != 0) return result;
    // 2. A carried chair is thrown whatever else is going on.
    if (s.self[v::Throw] != 0) {
        ThrowChair(s);
        return result;
    }
    // 9.
    const Value weapon = global[g::SelWeapon];
    if (weapon == 1) {
        // 10. A punch turns the body to the aim and lunges; the step makes the hit.
        if (s.self[v::Punch] == 0 && s.self[v::FireRate] == 0) {
            s.self[v::PunchSprite] = choose(s, spr_PlayerPunch, spr_PlayerPunch2);
            s.self[v::Punch] = 1;
            s.self[b::phy_rotation] = s.self[v::dir];
            physics_apply_local_force(s, 0, 0, s.self[v::MaxRunSpeed] * 2, 0);
            s.self[v::FireRate] = 1;
        }
    } else if (weapon == 2) {
        // 11.
        if (s.self[v::Punch] == 0 && s.self[v::FireRate] == 0) {
            s.self[v::Punch] = 1;
            s.self[v::FireRate] = 1;
            CallScript(qvl_Script_camera_shake, s, 6, 15);
        }
    } else {
        // 12. The grenade launcher also wants the cursor more than 200 pixels away.
        for (int slot = 3; slot <= 8; ++slot) {
            if (weapon != slot) continue;
            if (global[g::Clip] > 0 && s.self[v::FireRate] == 0 &&
                (slot != 8 ||
                 point_distance(s, s.self[b::x], s.self[b::y], s.self[b::mouse_x], s.self[b::mouse_y]) > 200))
                Shoot(s, slot);
        }
    }
    return result;
}

}  // namespace game
