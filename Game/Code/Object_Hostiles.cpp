// The hostile walkers: the enemy driver on foot (obj_EnemyNPCCar), the enemy of the mission rooms
// (obj_Enemy1) and the patrol markers they walk between (obj_EPath1 to 4, obj_E2Path1 to 4).
//
// One Step serves them all (Hostile_Step): the route and its planned path, looking around, the
// fight with the player or the player's car, the fall, the swings, death into a corpse, depth and
// damping, and the sight rays. The driver's is the reference; the others switch a few blocks.
//
// PROVISIONAL: obj_Enemy1's own Create, Destroy and Step, the markers' events and records, and the
// enemy's skins are this game's provisional behaviour. Only what the other characters' and the
// rooms' rules say of the enemy is settled (its start values, its Weapon, Walk and Path, what its
// death leaves, how it is alerted); the rest is assembled from its relatives, the driver and the
// side-mission targets, and may change once the enemy's own rules are known.
#include "Game/Code/Hostile.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

const HostileKind kDriverKind{true, true, true, 25, false, false};
// PROVISIONAL: the enemy runs the driver's Step; only its path planned every 32 steps and its
// sight by weapon are its own.
const HostileKind kEnemyKind{true, true, true, 32, true, false};
const HostileKind kTargetKind{false, false, false, 25, false, true};

namespace {

constexpr double kPlayerTarget = obj::obj_Player;

}  // namespace

Value Hostile_Muzzle(Scope& s, int32_t object, const Value& distance, const Value& direction) {
    Instance self = s.self;
    return instance_create(s, self[b::phy_position_x] + lengthdir_x(s, distance, -self[b::phy_rotation] + direction),
                           self[b::phy_position_y] + lengthdir_y(s, distance, -self[b::phy_rotation] + direction),
                           object);
}

void Hostile_Send(Scope& s, const Value& bullet, const Value& rotation) {
    SetOn(bullet, b::phy_rotation, rotation);
    SetOn(bullet, v::From, s.self[b::id]);
    With(s, bullet, [](Scope& w) { physics_apply_local_impulse(w, 0, 0, 5000, 0); });
}

namespace {

// One shot of the firearm: the muzzle about 50 px ahead and 4 px to the right of the facing, each
// projectile turned, owned and pushed along its own facing.
void FireShot(Scope& s, int32_t weapon) {
    Instance self = s.self;
    // 1.
    if (weapon == 4) CallScript(qvl_Script_audio_play_sound2, s, snd_Shotgun, 1, 0);
    // 2.
    const Value distance = point_distance(s, 50, 50, 100, 54);
    const Value direction = point_direction(s, 50, 50, 100, 54);
    // 3.
    self[v::FireRate] = 1;
    // 4. The rotation is worked out once the projectile exists; of a random spread the value taken
    // away is drawn first.
    auto projectile = [&](int32_t object, auto rotation) {
        const Value bullet = Hostile_Muzzle(s, object, distance, direction);
        Hostile_Send(s, bullet, rotation());
    };
    auto spread = [&](double width) {
        return [&s, self, width] {
            const Value first = random(s, width);
            const Value second = random(s, width);
            return self[b::phy_rotation] + second - first;
        };
    };
    switch (weapon) {
        case 3: projectile(obj::obj_PistolBullet, [&] { return self[b::phy_rotation].Get(); }); break;
        case 4:
            projectile(obj::obj_ShotgunBullet, [&] { return self[b::phy_rotation] - 2; });
            projectile(obj::obj_ShotgunBullet, [&] { return self[b::phy_rotation] + 2; });
            break;
        case 5: projectile(obj::obj_UziBullet, spread(2)); break;
        case 6: projectile(obj::obj_RifleBullet, spread(1)); break;
        case 7: projectile(obj::obj_SniperBullet, [&] { return self[b::phy_rotation].Get(); }); break;
    }
}

// A firearm against the target at (px, py): aim and shoot once it is seen, else close in.
void FirearmAttack(Scope& s, const Value& px, const Value& py) {
    Instance self = s.self;
    for (int32_t weapon = 3; weapon <= 7; ++weapon) {
        if (!(self[v::Weapon] == weapon)) continue;
        if (self[v::Alert] == 1) {
            Walker_Face(s, px, py);
            if (self[v::FireRate] == 0) FireShot(s, weapon);
        } else if (self[v::dpp] > 67) {
            Walker_Run(s);
        }
    }
}

void AttackPlayersCar(Scope& s) {
    Instance self = s.self;
    Instance global = Global();
    // 1, 2.
    self[v::Target] = global[g::Car];
    const Value cx = GetOn(global[g::Car], b::phy_position_x);
    const Value cy = GetOn(global[g::Car], b::phy_position_y);
    self[v::dpp] = point_distance(s, cx, cy, self[b::phy_position_x], self[b::phy_position_y]);
    // 3. Fists and the bat do nothing against a car.
    FirearmAttack(s, cx, cy);
}

void AttackPlayerOnFoot(Scope& s) {
    Instance self = s.self;
    // 1.
    if (!instance_exists(s, obj::obj_Player)) {
        self[v::Target] = kNoone;
        return;
    }
    // 2, 3.
    self[v::Target] = kPlayerTarget;
    const Value px = ObjectVar(obj::obj_Player, b::phy_position_x);
    const Value py = ObjectVar(obj::obj_Player, b::phy_position_y);
    self[v::dpp] = point_distance(s, px, py, self[b::phy_position_x], self[b::phy_position_y]);
    // 4. Fists and the bat, tested one after the other.
    for (double weapon : {1.0, 2.0}) {
        if (!(self[v::Weapon] == weapon)) continue;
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
    // 5.
    FirearmAttack(s, px, py);
}

void FightBlock(Scope& s, const HostileKind& kind) {
    Instance self = s.self;
    // 1.
    if (self[v::FirstAlert] == 0) {
        self[v::FirstAlert] = 1;
        part_particles_create(s, Global()[g::ParticleA], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Alert), 1);
    }
    // 2.
    if (kind.carBranch && Global()[g::InCar] == 1) {
        AttackPlayersCar(s);
    } else {
        AttackPlayerOnFoot(s);
    }
    // 3.
    self[v::Shadow] = 2;
}

// The route: a path planned to Target every `replan` steps and the heading eased along it; a lost
// target sends a walker back to the nearest second marker of its route. Then the rest facing, the
// look direction, the guard's turn and the walk.
void FollowRoute(Scope& s, double replan) {
    Instance self = s.self;
    // A.
    if (self[v::Target] != kNoone && instance_exists(s, self[v::Target]) && self[b::visible] == 1) {
        if (self[v::ptimer] == 0) {
            const Value tx = GetOn(self[v::Target], b::x);
            const Value ty = GetOn(self[v::Target], b::y);
            if (self[v::AI] == 0) mp_potential_path(s, self[v::path1], tx, ty, self[v::AIpathspeed], 1, 0);
            if (self[v::AI] == 1) mp_grid_path(s, Global()[g::Grid], self[v::path1], self[b::x], self[b::y], tx, ty, 1);
            path_start(s, self[v::path1], self[v::AIpathspeed], 2, 1);
            self[v::ptimer] = replan;
        }
        if (self[v::ptimer] > 0) self[v::ptimer] -= 1;
        self[b::speed] = self[v::AIpathspeed];
        self[v::tdir] = self[b::direction];
        self[v::dir] += sin(s, degtorad(s, self[v::tdir] - self[v::dir])) * 10;
        if (self[v::Walk] == 0) self[v::Walk] = 1;
    } else if (self[v::Walk] == 1) {
        self[v::Walk] = 0;
        if (self[v::Path] == 1) {
            self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_EPath2);
        } else {
            self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_E2Path2);
        }
    }
    // B.
    if (self[v::VarSet2] == 0) {
        if (self[v::VarSet] > 0) {
            self[v::VarSet] -= 1;
        } else {
            self[v::SetRot] = self[b::phy_rotation];
            self[v::VarSet2] = 1;
        }
    }
    // C.
    if (self[v::RandomRot] > 0) {
        self[v::RandomRot] -= 1;
    } else {
        self[v::RandomRot] = random(s, 400) + 100;
        const Value first = random(s, 90);
        const Value second = random(s, 90);
        self[v::SetRot2] = self[v::SetRot] + second - first;
    }
    // D.
    if (self[v::Walk] == -1) self[b::phy_rotation] = lerp(s, self[b::phy_rotation], self[v::SetRot2], 0.25);
    // E.
    if (self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        physics_apply_local_force(s, 0, 0, self[v::MaxSpeed], 0);
    }
}

// A swing of the weapon under way: the hit lands in the eighth of fifteen steps, 50 px ahead.
void SwingUnderWay(Scope& s, double weapon, int32_t hit) {
    Instance self = s.self;
    if (!(self[v::Punch] == 1 && self[v::Weapon] == weapon)) return;
    if (self[v::PunchAnim] == 7) {
        self[v::i] = instance_create(s, self[b::phy_position_x] + lengthdir_x(s, 50, -self[b::phy_rotation]),
                                     self[b::phy_position_y] + lengthdir_y(s, 50, -self[b::phy_rotation]), hit);
        SetOn(self[v::i], v::From, self[b::id]);
    }
    if (self[v::PunchAnim] < 14) {
        self[v::PunchAnim] += 1;
    } else {
        self[v::PunchAnim] = 0;
        self[v::Punch] = 0;
    }
}

// Seen: the alert, and a walker that was not fighting yet rouses those of its object within 1000 px.
void RaiseAlarm(Scope& s) {
    Instance self = s.self;
    self[v::Alert] = 1;
    if (self[v::Walk] < 2) {
        self[v::Walk] = 2;
        With(s, self[b::object_index], [](Scope& w) {
            if (distance_to_object(w, w.other[b::id]) < 1000) w.self[v::Walk] = 2;
        });
    }
}

bool NearCameraAndShown(Scope& s) {
    return distance_to_object(s, obj::obj_Camera) < 3000 && s.self[b::visible] == 1;
}

// The five rays, 40 degrees wide, ahead of the body.
void CastFan(Scope& s) {
    Instance self = s.self;
    constexpr double kOffsets[5] = {-20, -10, 0, 10, 20};
    for (int32_t k = 1; k <= 5; ++k) {
        self[v::conex][k] = self[b::x] + lengthdir_x(s, self[v::dtpc], kOffsets[k - 1] - self[b::phy_rotation]);
        self[v::coney][k] = self[b::y] + lengthdir_y(s, self[v::dtpc], kOffsets[k - 1] - self[b::phy_rotation]);
    }
}

// The rays in turn: a ray that gets past the solid world (`through` of the first block it meets)
// either touches the target, which raises the alarm and ends the look, or misses it.
template <class Through>
void TestRays(Scope& s, const Value& target, Through through) {
    Instance self = s.self;
    for (int32_t k = 1; k <= 5; ++k) {
        self[v::i] = k;
        self[v::cid] = CallScript(qvl_Script_collision_line_first, s, self[b::x], self[b::y], self[v::conex][k],
                                  self[v::coney][k], obj::obj_ParentBlock, false, true);
        if (!through(self[v::cid].Get())) continue;
        if (collision_line(s, self[b::x], self[b::y], self[v::conex][k], self[v::coney][k], target, true, true) !=
            kNoone) {
            RaiseAlarm(s);
            return;
        }
        self[v::Alert] = 0;
    }
    self[v::i] = 6;
}

// A look for the player on foot, every third step.
void LookForPlayerOnFoot(Scope& s, bool gate) {
    Instance self = s.self;
    if (self[v::conecheckr] == 0 && gate) {
        self[v::conecheckr] = 3;
        if (NearCameraAndShown(s)) {
            if (instance_exists(s, obj::obj_Player)) {
                self[v::dtpc] = min(s,
                                    distance_to_point(s, ObjectVar(obj::obj_Player, b::x), ObjectVar(obj::obj_Player, b::y)) +
                                        75,
                                    self[v::LOS]);
            } else {
                self[v::dtpc] = self[v::LOS];
            }
            CastFan(s);
            TestRays(s, kPlayerTarget, [](const Value& cid) { return cid == kNoone; });
        }
    }
    if (self[v::conecheckr] > 0) self[v::conecheckr] -= 1;
}

// The driver's sight: the player's car every step while the player drives, else the player.
void SightOfDriver(Scope& s) {
    Instance self = s.self;
    Instance global = Global();
    if (!(global[g::InCar] == 1)) {
        LookForPlayerOnFoot(s, true);
        return;
    }
    if (!NearCameraAndShown(s)) return;
    const Value car = global[g::Car];
    if (instance_exists(s, car)) {
        self[v::dtpc] = min(s, distance_to_point(s, GetOn(car, b::x), GetOn(car, b::y)) + 75, self[v::LOS] + 300);
    } else {
        self[v::dtpc] = self[v::LOS] + 300;
    }
    CastFan(s);
    TestRays(s, car, [&car](const Value& cid) { return cid == kNoone || cid == car; });
}

// The objects whose existence ends a passive character's calm, in the order they are tested.
constexpr int32_t kFightObjects[] = {obj::obj_PunchHit,      obj::obj_BatHit,   obj::obj_ThrowHit,
                                      obj::obj_PistolBullet,  obj::obj_ShotgunBullet, obj::obj_UziBullet,
                                      obj::obj_RifleBullet,   obj::obj_SniperBullet,  obj::obj_Grenade};

// A passive character's sight: only once aggressive; every sixth step it checks for an attack.
void SightOfPassive(Scope& s) {
    Instance self = s.self;
    // 1, 2.
    LookForPlayerOnFoot(s, self[v::Agressive] == 1);
    // 3.
    if (self[v::ACheck] == 0 && self[v::Agressive] == 0) {
        for (int32_t object : kFightObjects) {
            if (instance_exists(s, object)) {
                self[v::Agressive] = 1;
                break;
            }
        }
    }
    // 4.
    if (self[v::ACheck] < 5) {
        self[v::ACheck] += 1;
    } else {
        self[v::ACheck] = 0;
    }
}

// How far an enemy of obj_Enemy1 itself sees, by the weapon it carries (fists and the bat keep
// what it had); its children keep their own.
void ReachByWeapon(Scope& s) {
    Instance self = s.self;
    constexpr double kReach[8] = {0, 0, 0, 560, 520, 600, 670, 780};
    for (int32_t weapon = 3; weapon <= 7; ++weapon)
        if (self[v::Weapon] == weapon) self[v::LOS] = kReach[weapon];
}

}  // namespace

void Hostile_Upkeep(Scope& s) {
    // 7.
    Walker_FallAndRise(s);
    // 8, 9.
    Walker_WalkCycle(s, true);
    SwingUnderWay(s, 1, obj::obj_PunchHit);
    SwingUnderWay(s, 2, obj::obj_BatHit);
    Walker_Cooldown(s);
    // 10.
    Walker_Death(s);
    // 11.
    Walker_DepthAndDamping(s);
}

void Hostile_Step(Scope& s, const HostileKind& kind) {
    Instance self = s.self;
    if (kind.losByWeapon && self[b::object_index] == obj::obj_Enemy1) ReachByWeapon(s);
    // 1.
    if (!kind.cutSceneGuard || !instance_exists(s, obj::obj_CutScene)) {
        // 2.
        if (kind.alertFold && self[v::Walk] == 2.2) self[v::Walk] = 2;
        // 3 to 5.
        FollowRoute(s, kind.replan);
        // 6.
        if (self[v::Walk] == 2) FightBlock(s, kind);
        // 7 to 11.
        Hostile_Upkeep(s);
    }
    // 12.
    if (kind.passive) {
        SightOfPassive(s);
    } else {
        SightOfDriver(s);
    }
}

void Hostile_BodyStart(Scope& s) {
    Instance self = s.self;
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    self[v::MaxSpeed] = 0.42 - random(s, 0.1);
    self[v::MaxRunSpeed] = 0.68 - random(s, 0.05);
}

void Hostile_ArmedStart(Scope& s, double weapon) {
    Instance self = s.self;
    self[v::Alert] = 0;
    self[v::Weapon] = weapon;
    self[v::Health] = 100;
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = 1;
    Walker_Counters(s);
    Hostile_PoseStart(s);
}

void Hostile_PoseStart(Scope& s) {
    Instance self = s.self;
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[v::dir] = 0;
    self[b::direction] = 0;
    self[v::Depth] = self[b::depth];
}

void Hostile_PlannerStart(Scope& s) {
    Instance self = s.self;
    mp_potential_settings(s, 70, 35, 15, 1);
    self[v::path1] = path_add(s);
    self[v::AIpathspeed] = self[v::MaxSpeed] * 20;
    self[v::AI] = self[b::room] == rm::rm_Game ? 0 : 1;
    self[v::ptimer] = 0;
    self[v::FirstAlert] = 0;
    self[b::alarm][2] = random(s, 600) + 200;
    self[v::saying] = 0;
    for (int32_t k = 0; k < 5; ++k) self[v::line][k] = "";
}

void Hostile_LookStart(Scope& s) {
    Instance self = s.self;
    self[v::VarSet] = 10;
    self[v::VarSet2] = 0;
    self[v::SetRot] = self[b::phy_rotation];
    self[v::SetRot2] = self[b::phy_rotation];
    self[v::RandomRot] = 100;
    self[v::conecheckr] = 0;
}

void Hostile_RouteTargets(Scope& s) {
    Instance self = s.self;
    // 1.
    if (self[v::Path] == 1) {
        self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_EPath2);
        self[v::PrevTarget] = instance_nearest(s, self[b::x], self[b::y], obj::obj_EPath1);
    }
    // 2.
    if (self[v::Path] == 2) {
        self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_E2Path2);
        self[v::PrevTarget] = instance_nearest(s, self[b::x], self[b::y], obj::obj_E2Path1);
    }
}

void Hostile_IdleTalk(Scope& s) {
    Instance self = s.self;
    // 1.
    self[b::alarm][2] = random(s, 650) + 250;
    // 2.
    if (self[v::line][0] == "") return;
    // 3.
    if (self[v::Walk] < 2) {
        const int32_t k = Index(irandom(s, 4));
        CallScript(qvl_Script_say_show, s, 130, 0, -100, self[v::line][k]);
    }
}

void Hostile_CarHit(Scope& s) {
    Instance self = s.self;
    Instance car = s.other;
    // 1.
    if (car[b::phy_speed] > 8) {
        if (self[v::Walk] < 3) self[v::Walk] = 3;
        self[v::Health] -= car[b::phy_speed] * 2 + 10 + random(s, 10);
        self[v::pd] = point_direction(s, self[b::x], self[b::y], car[b::x], car[b::y]);
        part_particles_create(s, Global()[g::ParticleB], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Blood),
                              random(s, 10) + 2);
    }
    // 2.
    self[b::phy_linear_damping] = self[v::DampL] - car[b::phy_speed] * 3;
    self[b::phy_angular_damping] = self[v::DampA] + car[b::phy_speed];
}

void Hostile_RoomEnd(Scope& s) { path_delete(s, s.self[v::path1]); }

void Hostile_DropWeapon(Scope& s) {
    Instance self = s.self;
    constexpr int32_t kPickups[8] = {-1, -1, -1, obj::obj_Pistol, obj::obj_Shotgun, obj::obj_Uzi, obj::obj_Rifle,
                                     obj::obj_Sniper};
    for (int32_t weapon = 3; weapon <= 7; ++weapon)
        if (self[v::Weapon] == weapon) instance_create(s, self[b::x], self[b::y], kPickups[weapon]);
}

namespace {

// The drop-shadow copies and the figure: offset, colour and alpha.
struct DrawLayer {
    double offset, colour, alpha;
};
constexpr DrawLayer kShadowFar{-6, c_black, 0.2};
constexpr DrawLayer kShadowNear{-3, c_black, 0.26};
constexpr DrawLayer kShadowSingle{-3, c_black, 0.4};
constexpr DrawLayer kFigureLayer{0, c_white, 1};

void DrawPart(Scope& s, const Value& sprite, const Value& frame, const Value& angle, const DrawLayer& layer) {
    Instance self = s.self;
    draw_sprite_ext(s, sprite, frame, self[b::x] + layer.offset, self[b::y] + layer.offset, 1, 1, angle, layer.colour,
                    layer.alpha);
}

bool IsUpright(Scope& s) { return s.self[v::Walk] >= -1 && s.self[v::Walk] <= 2; }

void DrawLegs(Scope& s, const DrawLayer& layer) {
    Instance self = s.self;
    DrawPart(s, self[v::Legs], self[v::frame], self[v::dir2], layer);
}

// The upper body by weapon: fists walking or punching, the bat, or the firearm's own image.
void DrawUpperBody(Scope& s, const DrawLayer& layer) {
    Instance self = s.self;
    if (self[v::Weapon] < 2) {
        if (self[v::Punch] == 0) {
            DrawPart(s, self[v::Walk2], self[v::frame], self[v::dir2], layer);
        } else {
            DrawPart(s, self[v::PunchSprite], self[v::PunchAnim], self[v::dir2], layer);
        }
    } else if (self[v::Weapon] == 2) {
        DrawPart(s, self[v::BatSprite], self[v::PunchAnim], self[v::dir2], layer);
    } else {
        DrawPart(s, self[v::Body], self[v::Weapon] - 1, self[v::dir2], layer);
    }
}

// From the knock-down on: the fall sprite.
void DrawFallen(Scope& s, const DrawLayer& layer) {
    Instance self = s.self;
    if (self[v::Walk] >= 3) DrawPart(s, self[v::Dead], round(s, self[v::DeadAnim]), -self[b::phy_rotation], layer);
}

}  // namespace

void Hostile_Draw(Scope& s, bool facePlayer) {
    Instance self = s.self;
    // 1. The glow pulses once a drawn frame.
    if (self[v::efscale] < 0.3 && self[v::efreverse] == 0) {
        self[v::efscale] += 0.0025;
        self[v::effade] += 0.025;
    }
    if (self[v::efscale] >= 0.3 && self[v::efreverse] == 0) self[v::efreverse] = 1;
    if (self[v::efscale] > 0.15 && self[v::efreverse] == 1) {
        self[v::efscale] -= 0.0025;
        self[v::effade] -= 0.025;
    }
    if (self[v::efscale] <= 0.15 && self[v::efreverse] == 1) self[v::efreverse] = 0;
    // 2.
    draw_sprite_ext(s, spr_GlowEf, 0, self[b::x], self[b::y], self[v::efscale], self[v::efscale], 0, c_white,
                    self[v::effade]);
    // 3, 4. The club's opponent stands facing the player while there is one.
    if (facePlayer && instance_exists(s, obj::obj_Player)) {
        self[v::dir2] = point_direction(s, self[b::x], self[b::y], ObjectVar(obj::obj_Player, b::x),
                                        ObjectVar(obj::obj_Player, b::y));
    } else {
        self[v::dir2] = -self[b::phy_rotation];
    }
    self[v::frame] = round(s, self[v::Anim]);
    // 5. The shadow copies, the farther first.
    const Value quality = Global()[g::ShadowQuality];
    if (quality >= 3) {
        if (IsUpright(s)) {
            DrawLegs(s, kShadowFar);
            DrawLegs(s, kShadowNear);
            DrawUpperBody(s, kShadowFar);
            DrawUpperBody(s, kShadowNear);
        }
        DrawFallen(s, kShadowFar);
        DrawFallen(s, kShadowNear);
    }
    if (quality > -1 && quality < 3) {
        if (IsUpright(s)) {
            DrawLegs(s, kShadowSingle);
            DrawUpperBody(s, kShadowSingle);
        }
        DrawFallen(s, kShadowSingle);
    }
    // 6, 7.
    if (IsUpright(s)) {
        DrawLegs(s, kFigureLayer);
        DrawUpperBody(s, kFigureLayer);
    }
    DrawFallen(s, kFigureLayer);
}

// ------------------------------------------------------------------------------------------------
// obj_EnemyNPCCar, the driver of an enemy car.

namespace {

void DriverStart(Scope& s) {
    Instance self = s.self;
    // 1.
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    // 2.
    self[v::MaxSpeed] = 0.42 - random(s, 0.1);
    self[v::MaxRunSpeed] = 0.65 - random(s, 0.05);
    // 3.
    self[v::Path] = 1;
    self[v::Alert] = 0;
    self[v::Weapon] = 6;
    self[v::Health] = 100;
    // 4.
    Walker_SetLook(self, WalkerLook{spr_Man6Walk, spr_Man6Body, spr_Man6Legs, spr_Man6Fall, spr_Man6Punch});
    self[v::BatSprite] = spr_Man6Bat;
    // 5, 6.
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = 1;
    // 7.
    Walker_Counters(s);
    // 8, 9.
    Hostile_PoseStart(s);
    // 10.
    self[b::alarm][1] = 1;
    // 11, 12.
    Hostile_RouteTargets(s);
    // 13 to 20.
    Hostile_PlannerStart(s);
    // 21 to 23.
    self[v::LOS] = 450;
    Hostile_LookStart(s);
    // 24.
    self[v::efreverse] = 0;
    self[v::efscale] = 0.3;
    self[v::effade] = 1;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_EnemyNPCCar_Create_0) {
    QVL_SCOPE(s);
    DriverStart(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_EnemyNPCCar_Destroy_0) {
    QVL_SCOPE(s);
    if (s.self[v::Health] < 1) Hostile_DropWeapon(s);
    return result;
}

// ------------------------------------------------------------------------------------------------
// obj_Enemy1, the enemy of the mission rooms, and the parent of the bosses and the side missions'
// hostiles.

namespace {

// PROVISIONAL: the enemy's five taunts; it keeps them and says none of them itself.
constexpr const char* kEnemyTaunts[5] = {
    "There he is!", "Get him!", "Stop right there!", "You're dead!", "Take him down!",
};

// PROVISIONAL: the skins 1 to 3 all wear the driver's sprite set, the only walker set that holds
// an upper body for every weapon and a bat swing.
void EnemySkin(Scope& s) {
    Instance self = s.self;
    Walker_SetLook(self, WalkerLook{spr_Man6Walk, spr_Man6Body, spr_Man6Legs, spr_Man6Fall, spr_Man6Punch});
    self[v::BatSprite] = spr_Man6Bat;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Enemy1_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::N] = 0;
    Hostile_BodyStart(s);
    self[v::Skin] = choose(s, 1, 2, 3);
    EnemySkin(s);
    self[v::Path] = 1;
    Hostile_ArmedStart(s, 1);
    self[v::DirVar] = 1;
    self[b::alarm][1] = 1;
    Hostile_RouteTargets(s);
    // PROVISIONAL: the driver's planner settings.
    Hostile_PlannerStart(s);
    self[v::LOS] = 500;
    Hostile_LookStart(s);
    for (int32_t k = 0; k < 5; ++k) self[v::shout][k] = CallScript(qvl_Script_translate, s, kEnemyTaunts[k]);
    self[v::efreverse] = 0;
    self[v::efreverse2] = 0;
    self[v::efscale] = 0.3;
    self[v::effade] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Enemy1_Destroy_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // The mission room's record of who is still alive, kept until a checkpoint.
    if (global[g::GameCheckpoint] == 0) global[g::EnemyN][Index(self[v::N])] = 0;
    if (!(self[v::Health] <= 0)) return result;
    With(s, self[b::object_index], [](Scope& w) {
        if (distance_to_object(w, w.other[b::id]) < 150) w.self[v::Walk] = 2;
    });
    Hostile_DropWeapon(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Enemy1_Step_0) {
    QVL_SCOPE(s);
    Hostile_Step(s, kEnemyKind);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_EnemyNPCCar_Step_0) {
    QVL_SCOPE(s);
    Hostile_Step(s, kDriverKind);
    return result;
}

// The events the driver and the enemy family run alike.
#define HOSTILE_SHARED_EVENTS(object)                 \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {     \
        QVL_SCOPE(s);                                 \
        Walker_GetUp(s);                              \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_1) {     \
        QVL_SCOPE(s);                                 \
        Hostile_RouteTargets(s);                      \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_2) {     \
        QVL_SCOPE(s);                                 \
        Hostile_IdleTalk(s);                          \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##object##_Collision_11) { \
        QVL_SCOPE(s);                                 \
        Hostile_CarHit(s);                            \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##object##_Other_5) {     \
        QVL_SCOPE(s);                                 \
        Hostile_RoomEnd(s);                           \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) {      \
        QVL_SCOPE(s);                                 \
        Hostile_Draw(s);                              \
        return result;                                \
    }

HOSTILE_SHARED_EVENTS(obj_EnemyNPCCar)
HOSTILE_SHARED_EVENTS(obj_Enemy1)

// ------------------------------------------------------------------------------------------------
// obj_M5NPC, the driver of the tailed car of missions 5 and 33, who walks off to a place of the
// story once his car has stopped. PROVISIONAL: he starts as the enemy driver does, with a pistol,
// and walks his planned path as the driver walks to a target; what happens at the place, the
// mission's end when he dies and the pistol he leaves are settled.

namespace {

// Where each mission's driver goes, what is said when he gets out and the pages shown when he is
// there.
struct DriverErrand {
    double mission;
    const char* line;
    double x, y;
    const char* page1;
    const char* page2;
};
constexpr DriverErrand kErrands[2] = {
    {5, "He got out of the car.", 46240, 32628, "6-1", "6-2"},
    {33, "He is getting out.", 42925, 8931, "34-1", "34-2"},
};

const DriverErrand* Errand() {
    for (const DriverErrand& e : kErrands)
        if (Global()[g::Mission] == e.mission) return &e;
    return nullptr;
}

// Along a path planned every 25 steps to the place.
void WalkToPlace(Scope& s) {
    Instance self = s.self;
    if (self[v::ptimer] == 0) {
        if (self[v::AI] == 0)
            mp_potential_path(s, self[v::path1], self[v::TargetX], self[v::TargetY], self[v::AIpathspeed], 1, 0);
        if (self[v::AI] == 1)
            mp_grid_path(s, Global()[g::Grid], self[v::path1], self[b::x], self[b::y], self[v::TargetX], self[v::TargetY],
                         1);
        path_start(s, self[v::path1], self[v::AIpathspeed], 2, 1);
        self[v::ptimer] = 25;
    }
    if (self[v::ptimer] > 0) self[v::ptimer] -= 1;
    self[b::speed] = self[v::AIpathspeed];
    self[v::tdir] = self[b::direction];
    self[v::dir] += sin(s, degtorad(s, self[v::tdir] - self[v::dir])) * 10;
    if (self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        physics_apply_local_force(s, 0, 0, self[v::MaxSpeed], 0);
    }
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_M5NPC_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    DriverStart(s);
    self[v::Weapon] = 3;
    self[v::Health] = 100;
    const DriverErrand* errand = Errand();
    if (!errand) return result;
    // Said over the player, or over the car the player drives.
    const Value line = CallScript(qvl_Script_translate, s, errand->line);
    if (instance_exists(s, obj::obj_Player)) {
        With(s, obj::obj_Player, [&](Scope& w) { CallScript(qvl_Script_say_show, w, 150, 0, -100, line); });
    } else if (global[g::InCar] == 1) {
        With(s, global[g::Car], [&](Scope& w) { CallScript(qvl_Script_say_show, w, 150, 0, -100, line); });
    }
    self[v::TargetX] = errand->x;
    self[v::TargetY] = errand->y;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_M5NPC_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const DriverErrand* errand = Errand();
    if (!errand) return result;
    WalkToPlace(s);
    if (distance_to_point(s, self[v::TargetX], self[v::TargetY]) < 25) {
        instance_destroy(s);
        CallScript(qvl_Script_show_cutscene, s, errand->page1, errand->page2, 1, 2);
        SetOn(obj::obj_Mission, v::Target, kNoone);
    }
    if (errand->mission == 5 && distance_to_object(s, obj::obj_Camera) > 3200) instance_destroy(s);
    return result;
}

// His pistol stays where he falls, and his death fails the mission.
QVL_FUNCTION(qvl_Object_obj_M5NPC_Destroy_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (self[v::Weapon] == 3) instance_create(s, self[b::x], self[b::y], obj::obj_Pistol);
    if (self[v::Health] <= 0 && !instance_exists(s, obj::obj_MissionFailed))
        instance_create(s, self[b::x], self[b::y], obj::obj_MissionFailed);
    return result;
}

// ------------------------------------------------------------------------------------------------
// The patrol markers. PROVISIONAL: every fourth step a marker takes one enemy that overlaps it; if
// the enemy is on its way to this marker of its own route, the marker names itself as where the
// enemy came from and hands on the nearest marker of the next number, or of the previous one when
// the enemy walks the route backward. The ends turn it round: 1, 2, 3, 4, 3, 2, 1, 2 and so on.

namespace {

struct RouteMarker {
    double route;     // the enemies' Path that the marker serves
    int32_t number;   // 1 to 4 along the route
    int32_t next, previous;
};
constexpr RouteMarker kRouteEPath1{1, 1, obj::obj_EPath2, -1};
constexpr RouteMarker kRouteEPath2{1, 2, obj::obj_EPath3, obj::obj_EPath1};
constexpr RouteMarker kRouteEPath3{1, 3, obj::obj_EPath4, obj::obj_EPath2};
constexpr RouteMarker kRouteEPath4{1, 4, -1, obj::obj_EPath3};
constexpr RouteMarker kRouteE2Path1{2, 1, obj::obj_E2Path2, -1};
constexpr RouteMarker kRouteE2Path2{2, 2, obj::obj_E2Path3, obj::obj_E2Path1};
constexpr RouteMarker kRouteE2Path3{2, 3, obj::obj_E2Path4, obj::obj_E2Path2};
constexpr RouteMarker kRouteE2Path4{2, 4, -1, obj::obj_E2Path3};

void MarkerCreate(Scope& s) {
    if (Global()[g::Debug] == 2) s.self[b::visible] = true;
    s.self[v::r] = 0;
}

void MarkerStep(Scope& s, const RouteMarker& marker) {
    Instance self = s.self;
    if (self[v::r] == 0) {
        self[v::r] = 4;
        const Value enemy = instance_place(s, self[b::x], self[b::y], obj::obj_Enemy1);
        if (enemy != kNoone && GetOn(enemy, v::Target) == self[b::id] && GetOn(enemy, v::Path) == marker.route) {
            SetOn(enemy, v::PrevTarget, self[b::id]);
            if (marker.number == 4) SetOn(enemy, v::DirVar, 2);
            if (marker.number == 1) SetOn(enemy, v::DirVar, 1);
            const int32_t to = GetOn(enemy, v::DirVar) == 1 ? marker.next : marker.previous;
            SetOn(enemy, v::Target, instance_nearest(s, self[b::x], self[b::y], to));
        }
    }
    if (self[v::r] > 0) self[v::r] -= 1;
}

}  // namespace

#define MARKER_EVENTS(object, marker)                  \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {     \
        QVL_SCOPE(s);                                  \
        MarkerCreate(s);                               \
        return result;                                 \
    }                                                  \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {       \
        QVL_SCOPE(s);                                  \
        MarkerStep(s, marker);                         \
        return result;                                 \
    }

MARKER_EVENTS(obj_EPath1, kRouteEPath1)
MARKER_EVENTS(obj_EPath2, kRouteEPath2)
MARKER_EVENTS(obj_EPath3, kRouteEPath3)
MARKER_EVENTS(obj_EPath4, kRouteEPath4)
MARKER_EVENTS(obj_E2Path1, kRouteE2Path1)
MARKER_EVENTS(obj_E2Path2, kRouteE2Path2)
MARKER_EVENTS(obj_E2Path3, kRouteE2Path3)
MARKER_EVENTS(obj_E2Path4, kRouteE2Path4)

}  // namespace game
