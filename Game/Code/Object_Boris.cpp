// Boris (obj_Boris), the player's companion in two shoot-outs: he keeps to the player and fires his
// own bullets (obj_BorisBullet) at the nearest enemy he can see. He is no enemy: nothing of the
// enemy family's alarms reaches him, and the end of a shoot-out does not wait for him.
//
// PROVISIONAL: his Create and Step are this game's provisional behaviour. Settled are only that he
// takes his target among the enemies by instance_nth_nearest (else he keeps to the player), fires
// obj_BorisBullet from his muzzle while Alert is 1 and FireRate is 0, punches or swings at PunchAnim
// 7 by his Weapon, and dies into a corpse. His look, hit points, reach, cadence and the way he
// follows the player are assembled from the enemy's.
#include "Game/Code/Hostile.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// PROVISIONAL: how far he sees an enemy, and how near to the player he stays.
constexpr double kBorisReach = 600;
constexpr double kBorisKeeps = 120;

// The nearest enemy, or noone.
void PickTarget(Scope& s) {
    Instance self = s.self;
    if (instance_exists(s, obj::obj_Enemy1)) {
        self[v::EnemyTarget] =
            CallScript(qvl_Script_instance_nth_nearest, s, obj::obj_Enemy1, self[b::x], self[b::y], 1, 0, self[b::id]);
    } else {
        self[v::EnemyTarget] = kNoone;
    }
}

// Seen: within reach and no solid block on the line to it.
void LookAtTarget(Scope& s) {
    Instance self = s.self;
    self[v::Alert] = 0;
    const Value target = self[v::EnemyTarget];
    if (target == kNoone || !instance_exists(s, target)) return;
    if (!(distance_to_object(s, target) < kBorisReach)) return;
    if (collision_line(s, self[b::x], self[b::y], GetOn(target, b::x), GetOn(target, b::y), obj::obj_ParentBlock, true,
                       true) == kNoone)
        self[v::Alert] = 1;
}

// The fight with the enemy in sight: turned to it; with fists or the bat a swing when it is near,
// and a shot whenever the cooldown allows.
void Fight(Scope& s) {
    Instance self = s.self;
    const Value target = self[v::EnemyTarget];
    const Value tx = GetOn(target, b::phy_position_x);
    const Value ty = GetOn(target, b::phy_position_y);
    self[v::dpp] = point_distance(s, tx, ty, self[b::phy_position_x], self[b::phy_position_y]);
    Walker_Face(s, tx, ty);
    if (self[v::Weapon] < 3 && self[v::Punch] == 0 && self[v::FireRate] == 0 && self[v::dpp] < 75) {
        self[v::Punch] = 1;
        self[v::FireRate] = 1;
    }
    if (self[v::FireRate] == 0) {
        self[v::FireRate] = 1;
        const Value bullet = Hostile_Muzzle(s, obj::obj_BorisBullet, point_distance(s, 50, 50, 100, 54),
                                            point_direction(s, 50, 50, 100, 54));
        Hostile_Send(s, bullet, self[b::phy_rotation]);
    }
}

// Keeping to the player: a path planned to the player every 32 steps, walked while farther away
// than he keeps.
void KeepToPlayer(Scope& s) {
    Instance self = s.self;
    if (!instance_exists(s, obj::obj_Player)) return;
    if (!(distance_to_object(s, obj::obj_Player) > kBorisKeeps)) {
        self[v::ptimer] = 0;
        return;
    }
    if (self[v::ptimer] == 0) {
        mp_grid_path(s, Global()[g::Grid], self[v::path1], self[b::x], self[b::y], ObjectVar(obj::obj_Player, b::x),
                     ObjectVar(obj::obj_Player, b::y), 1);
        path_start(s, self[v::path1], self[v::AIpathspeed], 2, 1);
        self[v::ptimer] = 32;
    }
    self[v::ptimer] -= 1;
    self[b::speed] = self[v::AIpathspeed];
    self[v::dir] += sin(s, degtorad(s, self[b::direction] - self[v::dir])) * 10;
    Walker_Run(s);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Boris_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // PROVISIONAL: the enemy's body, the enemy driver's sprite set round his own body, a pistol and
    // an enemy's health.
    Hostile_BodyStart(s);
    Walker_SetLook(self, WalkerLook{spr_Man6Walk, spr_BorisBody, spr_Man6Legs, spr_Man6Fall, spr_Man6Punch});
    self[v::BatSprite] = spr_Man6Bat;
    Hostile_ArmedStart(s, 3);
    self[v::EnemyTarget] = kNoone;
    self[v::path1] = path_add(s);
    self[v::AIpathspeed] = self[v::MaxSpeed] * 20;
    self[v::ptimer] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Boris_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (self[v::Walk] < 3) {
        PickTarget(s);
        LookAtTarget(s);
        if (self[v::Alert] == 1) {
            Fight(s);
        } else {
            KeepToPlayer(s);
        }
    }
    Hostile_Upkeep(s);
    return result;
}

}  // namespace game
