// obj_Cop, the police officer on foot, and obj_CopRiot, the riot officer who holds the cordon of the
// riot side mission. An officer patrols the pavement nodes, takes up an alert raised by violence
// near the player, spreads it, hunts the player with fists and pistol, falls and gets up, and dies
// into a corpse; its first alert switches the wanted level on. The riot officer is the same officer
// with a short list of differences (Riot below).
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The riot officer's differences from the patrolling officer.
struct OfficerKind {
    // Riot leaves out three things the patrolling officer has: the creation of obj_Wanted, the
    // checkconer pacing of the sight check and the removal far from the camera.
    bool riot;
    double alertDistance;
    // How far ahead mp_potential_settings lets the officer look for obstacles; the riot officer's
    // 5 makes it react earlier than the patrolling officer's 2.
    double lookAhead;
    double replan;
};
constexpr OfficerKind kOfficer{false, 500, 2, 15};
constexpr OfficerKind kRiot{true, 1500, 5, 5};

// Target holds this object index while the player is on foot and a car's instance id while the
// player drives; instance_exists accepts both kinds of value.
constexpr double kPlayerObject = obj::obj_Player;

// Sets the state that OfficerStep runs on. After goes from 0 (calm) to 1 (alert received) to 2
// (hunting). Walk is 1 on patrol, 2 for the switch into the hunt, 2.1 during it and 3 when a car
// knocks the officer down.
void OfficerCreate(Scope& s, const OfficerKind& kind) {
    Instance self = s.self;
    // 1.
    if (!kind.riot) self[v::checkconer] = 0;
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    // 2.
    self[v::MaxSpeed] = 0.43 - random(s, 0.1);
    // The random part is subtracted, so the run value lies between 0.62 and 0.67, above the
    // fastest patrol value of 0.43.
    self[v::MaxRunSpeed] = 0.67 - random(s, 0.05);
    // 3.
    self[v::Weapon] = 1;
    self[v::Health] = 100;
    self[v::AlertDistance] = kind.alertDistance;
    // 4.
    Walker_SetLook(self, WalkerLook{spr_Man9Walk, spr_Man9Body, spr_Man9Legs, spr_Man9Fall, spr_Man9Punch});
    // 5.
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = 1;
    // 6.
    Walker_Counters(s);
    // 7.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[v::dir] = 0;
    self[b::direction] = 0;
    self[b::phy_rotation] = 0;
    self[v::Depth] = -99;
    // 8.
    self[v::DirVar] = choose(s, 1, 2);
    // 9.
    Walker_FirstNodes(s, obj::obj_Path2, obj::obj_Path1);
    // 10.
    mp_potential_settings(s, 360, 20, kind.lookAhead, 0);
    // 11.
    self[v::rp] = 0;
    self[v::After] = 0;
    self[v::Alert] = 0;
    self[v::FirstAlert] = 0;
    // 12.
    self[b::alarm][1] = random(s, 600) + 200;
    // 13.
    self[v::saying] = 0;
}

// A pistol shot from the muzzle, about 50 px ahead and 4 px to the right of the facing.
void Shoot(Scope& s) {
    Instance self = s.self;
    // 1.
    const Value distance = point_distance(s, 50, 50, 100, 54);
    // The muzzle offset (50, 4) becomes a length and an angle, about 50.2 px at 355.4 degrees, so
    // that it can turn with the body. With rotation 0 at (100, 100) the bullet starts at (150,
    // 104).
    const Value direction = point_direction(s, 50, 50, 100, 54);
    // 2.
    self[v::FireRate] = 1;
    // 3.
    self[v::i] = instance_create(
        s, self[b::phy_position_x] + lengthdir_x(s, distance, -self[b::phy_rotation] + direction),
        self[b::phy_position_y] + lengthdir_y(s, distance, -self[b::phy_rotation] + direction), obj::obj_PistolBullet);
    // 4.
    SetOn(self[v::i], b::phy_rotation, self[b::phy_rotation]);
    // The rotation has to be set before the push below, because a local impulse follows the
    // bullet's own axes. From records which officer fired.
    SetOn(self[v::i], v::From, self[b::id]);
    // 5.
    With(s, self[v::i], [](Scope& w) { physics_apply_local_impulse(w, 0, 0, 5000, 0); });
}

// Runs in each step in which Walk is 2.1 and After is 2. It picks the player on foot first, then
// the player's car, and with neither present it ends the hunt.
void Hunt(Scope& s) {
    Instance self = s.self;
    Instance global = Global();
    // 1.
    if (instance_exists(s, obj::obj_Player)) {
        const Value px = ObjectVar(obj::obj_Player, b::phy_position_x);
        const Value py = ObjectVar(obj::obj_Player, b::phy_position_y);
        self[v::Target] = kPlayerObject;
        self[v::dpp] = point_distance(s, px, py, self[b::phy_position_x], self[b::phy_position_y]);
        if (self[v::Weapon] == 1) {
            // The punch range (below 75) overlaps the running range (above 67), so at 70 px the
            // officer strikes while still closing in. FireRate serves punches and shots alike and
            // must be back at 0 before the next one.
            if (self[v::Punch] == 0 && self[v::FireRate] == 0 && self[v::dpp] < 75) {
                self[v::Punch] = 1;
                self[v::FireRate] = 1;
            }
            if (self[v::dpp] > 67) {
                Walker_Run(s);
            } else {
                Walker_Face(s, px, py);
            }
        }
        if (self[v::Weapon] == 3) {
            // With the target in sight the officer stands, turns and fires; without it he runs on
            // until he is within 80 px. Alert comes from the last sight check, so it can be a few
            // steps old.
            if (self[v::Alert] == 1) {
                Walker_Face(s, px, py);
                if (self[v::FireRate] == 0) Shoot(s);
            } else if (self[v::dpp] > 80) {
                Walker_Run(s);
            }
        }
    } else if (global[g::InCar] == 1) {
        // 2.
        self[v::Target] = global[g::Car];
        const Value cx = GetOn(global[g::Car], b::phy_position_x);
        const Value cy = GetOn(global[g::Car], b::phy_position_y);
        self[v::dpp] = point_distance(s, cx, cy, self[b::phy_position_x], self[b::phy_position_y]);
        if (self[v::Weapon] == 3 && instance_exists(s, global[g::Car])) {
            if (self[v::Alert] == 1) {
                Walker_Face(s, cx, cy);
                if (self[v::FireRate] == 0) Shoot(s);
            } else if (self[v::dpp] > 80) {
                Walker_Run(s);
            }
        }
    } else {
        // 3.
        self[v::Walk] = 1;
        // Back to the target held before the hunt, unarmed. FirstAlert stays 1, so a later alert
        // brings neither the particle nor another try at creating obj_Wanted.
        self[v::Target] = self[v::PrevTarget];
        self[v::After] = 0;
        self[v::Weapon] = 1;
    }
}

// One sight check over the five rays; true when a ray saw the target.
void SightCheck(Scope& s) {
    // The result is left in Alert. The first ray that finds the target ends the check, so a later
    // ray cannot clear the sighting. Sightings count only while After is 2, so a calm officer
    // ignores a player in plain view.
    Instance self = s.self;
    Instance global = Global();
    for (int k = 1; k <= 5; ++k) {
        // The field i is scratch space: Shoot overwrites it with the bullet's id.
        self[v::i] = k;
        // 1.
        self[v::cid] = CallScript(qvl_Script_collision_line_first, s, self[b::x], self[b::y], self[v::conex][k],
                                  self[v::coney][k], obj::obj_ParentBlock, false, true);
        if (global[g::InCar] == 0) {
            // 2.
            if (self[v::cid] == kNoone) {
                if (collision_line(s, self[b::x], self[b::y], self[v::conex][k], self[v::coney][k], obj::obj_Player,
                                   true, true) != kNoone &&
                    self[v::After] == 2) {
                    self[v::Alert] = 1;
                    if (self[v::Walk] < 2) self[v::Walk] = 2;
                    return;
                }
                self[v::Alert] = 0;
            }
        } else {
            // 3.
            if (self[v::cid] == global[g::Car] && self[v::After] == 2) {
                // In a car the player has no instance of its own, so the car itself must be the
                // first thing the ray meets.
                self[v::Alert] = 1;
                if (self[v::Walk] < 2) self[v::Walk] = 2;
                return;
            }
            self[v::Alert] = 0;
        }
    }
}

void OfficerStep(Scope& s, const OfficerKind& kind) {
    Instance self = s.self;
    // 1.
    if (self[v::Target] != kNoone && instance_exists(s, self[v::Target])) {
        // The target may have been destroyed since the last step, for example when the player
        // enters a car, so it is checked before steering.
        Walker_Steer(s, kind.replan, false);
    }
    // 2.
    if (self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        // Closes a quarter of the remaining angle per step: a gap of 80 degrees shrinks to 60,
        // then 45. The sign is flipped because physics rotation runs clockwise and dir
        // counter-clockwise.
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        physics_apply_local_force(s, 0, 0, self[v::MaxSpeed], 0);
    }
    // 3.
    if (self[v::Walk] == 2) {
        // Walk 2 lasts until this point of the next step, so DirVar flips once per switch and not
        // on every step of the hunt.
        self[v::Walk] = 2.1;
        self[v::DirVar] = self[v::DirVar] == 1 ? 2 : 1;
        self[v::Shadow] = 2;
    }
    // 4.
    if (self[v::After] == 1 && self[v::Walk] < 3) {
        // An alert that reaches a fallen officer (Walk 3 or more) waits here with After at 1 until
        // he is up again. FirstAlert limits the block below to once per officer.
        if (self[v::FirstAlert] == 0) {
            // The riot officer never switches the wanted level on.
            if (!kind.riot && !instance_exists(s, obj::obj_Wanted))
                instance_create(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y), obj::obj_Wanted);
            self[v::FirstAlert] = 1;
            part_particles_create(s, Global()[g::ParticleA], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Alert),
                                  1);
        }
        // This comes after the Walk 2 step above, so the hunt begins one step later, when Walk has
        // become 2.1.
        self[v::After] = 2;
        self[v::Walk] = 2;
        self[v::Weapon] = 3;
        // Calm officers within 500 px of the player, not of this officer, get the alert and act on
        // it in their own Step. The range is fixed here and does not use AlertDistance.
        With(s, obj::obj_Cop, [](Scope& w) {
            if (distance_to_object(w, obj::obj_Player) < 500 && w.self[v::After] == 0) w.self[v::After] = 1;
        });
    }
    // 5.
    if (self[v::Walk] == 2.1 && self[v::After] == 2) Hunt(s);
    // 6.
    Walker_FallAndRise(s);
    // 7 to 10.
    Walker_WalkCycle(s, true);
    Walker_Punch(s);
    Walker_Cooldown(s);
    Walker_Death(s);
    // 11, 12.
    Walker_DepthAndDamping(s);
    // 13.
    if (instance_exists(s, obj::obj_Player)) {
        // The rays reach 25 px past the player's position, up to 450: a player 200 px away gives
        // 225.
        self[v::dtpc] = min(s, distance_to_point(s, ObjectVar(obj::obj_Player, b::x), ObjectVar(obj::obj_Player, b::y)) + 25,
                            450);
    } else {
        self[v::dtpc] = 450;
    }
    constexpr double kOffsets[5] = {-20, -10, 0, 10, 20};
    for (int k = 1; k <= 5; ++k) {
        // Five end points fan out 20 degrees to each side of the facing. They must be set before
        // SightCheck, which reads them.
        self[v::conex][k] = self[b::x] + lengthdir_x(s, self[v::dtpc], kOffsets[k - 1] - self[b::phy_rotation]);
        self[v::coney][k] = self[b::y] + lengthdir_y(s, self[v::dtpc], kOffsets[k - 1] - self[b::phy_rotation]);
    }
    if (kind.riot) {
        // The riot officer looks every step and is never removed.
        SightCheck(s);
        // Leaving here also keeps the riot officer away from checkconer, which its Create never
        // sets.
        return;
    }
    // 14.
    if (self[v::checkconer] == 0) {
        SightCheck(s);
        // The decrement below runs in this same step, so 5 becomes 4 at once and the next check
        // falls on the fifth step after this one.
        self[v::checkconer] = 5;
    }
    // 15.
    if (self[v::checkconer] > 0) self[v::checkconer] -= 1;
    // 16.
    if (distance_to_object(s, obj::obj_Camera) > 3500) instance_destroy(s);
}

void OfficerCarHit(Scope& s) {
    Instance self = s.self;
    Instance car = s.other;
    // 1.
    if (car[b::phy_speed] > 8) {
        // Being hit counts as an alert, even for an officer already hunting, whose After drops
        // from 2 to 1. One already down keeps his state and only loses health.
        if (self[v::Walk] < 3) {
            self[v::Walk] = 3;
            self[v::After] = 1;
        }
        // At speed 12 a hit costs 34 to 44 of the 100 health set at creation.
        self[v::Health] -= car[b::phy_speed] * 2 + random(s, 10) + 10;
        part_particles_create(s, Global()[g::ParticleB], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Blood),
                              random(s, 10) + 2);
    }
    // 2.
    self[b::phy_linear_damping] = self[v::DampL] - car[b::phy_speed] * 3;
    // This part runs at any car speed. At speed 10 the linear damping falls by 30 and the angular
    // damping rises by 10, so the body slides farther but spins less.
    self[b::phy_angular_damping] = self[v::DampA] + car[b::phy_speed];
}

// The patrol chatter.
constexpr const char* kPatrolLines[6] = {
    "I hate patrolling Dizezidi city.",
    "Just a few more minutes until the end of my shift.",
    "I hope no one messes up this peaceful day.",
    "I like protecting people.",
    "Maybe I can get a promotion this year...",
    "What a boring day.",
};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Cop_Create_0) {
    QVL_SCOPE(s);
    OfficerCreate(s, kOfficer);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Cop_Destroy_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    if (distance_to_object(s, obj::obj_Camera) < 800) {
        // Officers removed for being over 3500 px away fail the distance test, so they leave no
        // pistol and do not count in the statistic.
        instance_create(s, self[b::x], self[b::y], obj::obj_Pistol);
        if (global[g::steam_api] == 1) {
            steam_set_stat_int(s, "cops", steam_get_stat_int(s, "cops") + 1);
            // The statistic is read again after the increase, so the hundredth officer already
            // unlocks the achievement.
            if (steam_get_stat_int(s, "cops") >= 100 && !(steam_get_achievement(s, "ach_No_Reason") > 0.5))
                steam_set_achievement(s, "ach_No_Reason");
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Cop_Alarm_1) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::alarm][1] = random(s, 650) + 250;
    // 2.
    if (self[v::Walk] == 1 && self[b::room] == rm::rm_Game) {
        // irandom includes its upper bound, so 0 to 5 covers exactly the six lines. The alarm is
        // rearmed before the test above, which keeps the chatter going after a hunt.
        const int n = Index(irandom(s, 5));
        CallScript(qvl_Script_say_show, s, 130, 0, -100, CallScript(qvl_Script_translate, s, kPatrolLines[n]));
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Cop_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Cop_Step_0) {
    QVL_SCOPE(s);
    OfficerStep(s, kOfficer);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Cop_Collision_11) {
    QVL_SCOPE(s);
    OfficerCarHit(s);
    return result;
}

// An armed officer shows the Body frame before its weapon's number.
QVL_FUNCTION(qvl_Object_obj_Cop_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{false, -1});
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CopRiot_Create_0) {
    QVL_SCOPE(s);
    OfficerCreate(s, kRiot);
    return result;
}

// Deaths count for the riot mission, unless the mission is clearing its scene.
QVL_FUNCTION(qvl_Object_obj_CopRiot_Destroy_0) {
    QVL_SCOPE(s);
    // 1.
    const Value state = ObjectVar(obj::obj_Mission, v::MissionCreated);
    // Returning this early also skips the inherited Destroy event, along with the Dead count.
    if (state == 2 || state == 4) return result;
    // 2.
    event_inherited(s);
    // 3.
    SetOn(obj::obj_Mission, v::Target, kNoone);
    // 4.
    SetOn(obj::obj_Mission, v::Dead, ObjectVar(obj::obj_Mission, v::Dead) + 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CopRiot_Alarm_1) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::alarm][1] = random(s, 650) + 250;
    // 2.
    if (self[v::Walk] == -1) {
        // Six equally likely draws share four lines: the first and last come up once in six, the
        // two middle ones twice.
        const int n = Index(irandom(s, 5));
        Value line;
        if (n == 0) line = "NU GRIALEB!";
        if (n == 1 || n == 2) line = CallScript(qvl_Script_translate, s, "Nobody needs to die!");
        if (n == 3 || n == 4) line = CallScript(qvl_Script_translate, s, "One more step and we will open fire!");
        if (n == 5) line = CallScript(qvl_Script_translate, s, "You all need to leave now!");
        CallScript(qvl_Script_say_show, s, 130, 0, -100, line);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CopRiot_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CopRiot_Step_0) {
    QVL_SCOPE(s);
    OfficerStep(s, kRiot);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CopRiot_Collision_11) {
    QVL_SCOPE(s);
    OfficerCarHit(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CopRiot_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{false, -1});
    return result;
}

}  // namespace game
