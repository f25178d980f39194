// The enemy's children: the bosses of the mission rooms (obj_Kubo, obj_Thomas, obj_Shuba), the
// targets of the side missions who stay calm until a fight starts in the room (obj_Keath,
// obj_Virtha, obj_HuiSmoll), and the side missions' guards (obj_HuiGuard), whose run-over rouses
// the whole family. Everything they do not set or do themselves is obj_Enemy1's.
#include "Game/Code/Hostile.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void ClearLines(const Instance& self) {
    for (int32_t k = 0; k < 5; ++k) self[v::line][k] = "";
}

// The bosses: the enemy with a pistol and 300 hit points.
void BossCreate(Scope& s) {
    Instance self = s.self;
    event_inherited(s);
    self[v::Path] = 1;
    self[v::Alert] = 0;
    self[v::Weapon] = 3;
    self[v::Health] = 300;
    self[v::Walk] = 1;
    ClearLines(self);
}

// What sets the side missions' targets apart from one another.
struct TargetLook {
    double health, body, legs, dead, los;
};
constexpr TargetLook kKeathLook{300, spr_KeathBody, spr_Man1Legs, spr_KeathFall, 900};
constexpr TargetLook kVirthaLook{200, spr_VirthaBody, spr_Man2Legs, spr_VirthaFall, 1000};
constexpr TargetLook kHuiSmollLook{300, spr_HuiBody, spr_Man6Legs, spr_HuiFall, 1000};

void TargetCreate(Scope& s, const TargetLook& look) {
    Instance self = s.self;
    // 1.
    event_inherited(s);
    // 2.
    self[v::Agressive] = 0;
    self[v::ACheck] = 0;
    self[v::Path] = 1;
    self[v::Alert] = 0;
    self[v::Weapon] = 3;
    self[v::Health] = look.health;
    // 3.
    Walker_SetLook(self, WalkerLook{spr_Man6Walk, look.body, look.legs, look.dead, spr_Man6Punch});
    self[v::BatSprite] = spr_Man6Bat;
    // 4, 5.
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = 1;
    // 6.
    Walker_Counters(s);
    // 7.
    Hostile_PoseStart(s);
    self[v::DirVar] = 1;
    self[b::alarm][1] = 1;
    // 8.
    Hostile_RouteTargets(s);
    // 9 to 14.
    Hostile_PlannerStart(s);
    // 15.
    self[v::LOS] = look.los;
}

// A side mission clearing its scene removes its people without counting them.
bool MissionClearing() {
    const Value state = ObjectVar(obj::obj_Mission, v::MissionCreated);
    return state == 2 || state == 4;
}

void CountFallen() { SetOn(obj::obj_Mission, v::Dead, ObjectVar(obj::obj_Mission, v::Dead) + 1); }

void TargetDestroy(Scope& s) {
    // 1.
    if (MissionClearing()) return;
    // 2.
    event_inherited(s);
    // 3.
    CountFallen();
    // 4.
    SetOn(obj::obj_Mission, v::Target, kNoone);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Kubo_Create_0) {
    QVL_SCOPE(s);
    BossCreate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Thomas_Create_0) {
    QVL_SCOPE(s);
    BossCreate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Shuba_Create_0) {
    QVL_SCOPE(s);
    BossCreate(s);
    return result;
}

#define TARGET_EVENTS(object, look)                  \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {   \
        QVL_SCOPE(s);                                \
        TargetCreate(s, look);                       \
        return result;                               \
    }                                                \
    QVL_FUNCTION(qvl_Object_##object##_Destroy_0) {  \
        QVL_SCOPE(s);                                \
        TargetDestroy(s);                            \
        return result;                               \
    }                                                \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {     \
        QVL_SCOPE(s);                                \
        Hostile_Step(s, kTargetKind);                \
        return result;                               \
    }

TARGET_EVENTS(obj_Keath, kKeathLook)
TARGET_EVENTS(obj_Virtha, kVirthaLook)
TARGET_EVENTS(obj_HuiSmoll, kHuiSmollLook)

// The guard: the enemy standing at its post, calm until a fight starts, seeing 600 px.
QVL_FUNCTION(qvl_Object_obj_HuiGuard_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    event_inherited(s);
    self[v::Agressive] = 0;
    self[v::ACheck] = 0;
    self[v::Walk] = -1;
    ClearLines(self);
    self[v::LOS] = 600;
    return result;
}

// Its fallen count for the side mission, unless the mission is clearing its scene.
QVL_FUNCTION(qvl_Object_obj_HuiGuard_Destroy_0) {
    QVL_SCOPE(s);
    if (MissionClearing()) return result;
    event_inherited(s);
    CountFallen();
    return result;
}

// PROVISIONAL: the guard runs the side-mission targets' Step, which holds its fall, its getting up,
// its death into a corpse and its damping, and lets it fight once roused.
QVL_FUNCTION(qvl_Object_obj_HuiGuard_Step_0) {
    QVL_SCOPE(s);
    Hostile_Step(s, kTargetKind);
    return result;
}

// RunAlongPath over: the enemy's car hit, and a fast car rouses the whole family.
QVL_FUNCTION(qvl_Object_obj_HuiGuard_Collision_11) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance car = s.other;
    // 1.
    if (car[b::phy_speed] > 8) {
        if (self[v::Walk] < 3) self[v::Walk] = 3;
        self[v::Health] -= (random(s, 10) + 10) + car[b::phy_speed] * 2;
        part_particles_create(s, Global()[g::ParticleB], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Blood),
                              random(s, 10) + 2);
        With(s, obj::obj_Enemy1, [](Scope& w) {
            w.self[v::Agressive] = 1;
            w.self[v::Alert] = 1;
        });
    }
    // 2, 3.
    self[b::phy_linear_damping] = self[v::DampL] - car[b::phy_speed] * 3;
    self[b::phy_angular_damping] = self[v::DampA] + car[b::phy_speed] * 1;
    return result;
}

}  // namespace game
