// The hostile walkers' shared pieces: the enemy (obj_Enemy1) and its children, the enemy driver on
// foot (obj_EnemyNPCCar), and the passive targets of the side missions (obj_Keath, obj_Virtha,
// obj_HuiSmoll) with the guards. They share one set of alarms, one car hit, one room end and one
// drawing, and their Steps are one sequence of blocks that differ in a few switches (HostileKind).
#pragma once

#include "Game/Code/Walker.h"

namespace game {

// How a hostile's Step differs from the enemy driver's.
struct HostileKind {
    bool cutSceneGuard;  // the Step but the sight rays waits while a cut-scene shows
    bool alertFold;      // Walk 2.2 becomes 2 before any block reads it
    bool carBranch;      // while the player drives, the fight is against the car
    double replan;       // steps between two planned paths
    bool losByWeapon;    // obj_Enemy1's own instances see as far as their weapon reaches
    bool passive;        // no sight until an attack object exists in the room
};
extern const HostileKind kDriverKind;
extern const HostileKind kEnemyKind;
extern const HostileKind kTargetKind;

// The Step of every hostile walker, by its kind.
void Hostile_Step(qvl::Scope& s, const HostileKind& kind);
// The Step's closing blocks: the fall and getting up, the walk cycle, the swings under way, the
// attack cooldown, death into a corpse, depth and damping.
void Hostile_Upkeep(qvl::Scope& s);
// The start values every hostile walker's Create gives alike: the planner (the engine-wide
// potential-field settings, its own path, path speed, grid or field by room), the first idle talk and
// five empty lines; and the looking about from its placed facing.
void Hostile_PlannerStart(qvl::Scope& s);
// The enemy's body: its height and shadow, its walking and running force.
void Hostile_BodyStart(qvl::Scope& s);
// Calm, carrying the weapon, with an enemy's health, the fall's last frame, walking; the walker's
// counters and the still pose.
void Hostile_ArmedStart(qvl::Scope& s, double weapon);
// Standing still on the placed facing: no image animation, no heading, the base depth.
void Hostile_PoseStart(qvl::Scope& s);
void Hostile_LookStart(qvl::Scope& s);
// The shared alarms (0: getting up, 1: the route's first markers, 2: the idle talk), the car hit,
// the room end and the drawing.
void Hostile_RouteTargets(qvl::Scope& s);
void Hostile_IdleTalk(qvl::Scope& s);
void Hostile_CarHit(qvl::Scope& s);
void Hostile_RoomEnd(qvl::Scope& s);
// facePlayer: the standing figure turned to the player while one exists (the club's opponent).
void Hostile_Draw(qvl::Scope& s, bool facePlayer = false);
// A projectile at the muzzle (`distance` and `direction` from the body's middle, turned with the
// body), then sent: turned to `rotation`, owned by self and pushed along its own facing.
qvl::Value Hostile_Muzzle(qvl::Scope& s, int32_t object, const qvl::Value& distance, const qvl::Value& direction);
void Hostile_Send(qvl::Scope& s, const qvl::Value& bullet, const qvl::Value& rotation);
// The weapon left as a pick-up where a character dies: 3 to 7 in the player's weapon numbering.
void Hostile_DropWeapon(qvl::Scope& s);

}  // namespace game
