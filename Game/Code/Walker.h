// The walkers' shared pieces: the pedestrian family's sprite sets and the small steps that its
// members' events repeat.
#pragma once

#include "Game/Code/Player.h"

namespace game {

constexpr double kNoone = -4;

// The look of a walker: its upper body unarmed and armed, legs, fall sequence and punch.
struct WalkerLook {
    double walk2, body, legs, dead, punch;
};
// The ten looks of the city's pedestrians by Skin (1 to 10).
extern const WalkerLook kPedestrianLooks[10];
// Sets Walk2, Body, Legs, Dead and PunchSprite from the look.
void Walker_SetLook(const qvl::Instance& self, const WalkerLook& look);

// The start every plain walker shares: its shadow, walking and running strengths drawn at random,
// bare hands and full health.
void Walker_Start(qvl::Scope& s);
// The counters every walker starts with: resting damping, attack, walk cycle and fall.
void Walker_Counters(qvl::Scope& s);
// The first nodes by DirVar: forward the nearest `ahead` is the Target and the nearest `behind`
// the PrevTarget; backward the other way round.
void Walker_FirstNodes(qvl::Scope& s, int32_t ahead, int32_t behind);
// Steering to Target: the planner every `replan` steps, the heading eased towards the direction it
// leaves; a walker without a node yet starts walking.
void Walker_Steer(qvl::Scope& s, const qvl::Value& replan, bool setSpeed);
// The walk-cycle counter: by the body's speed (unless bySpeed is false), wrapped at AnimFrames.
void Walker_WalkCycle(qvl::Scope& s, bool bySpeed);
// The reactions: confronting the player (Walk 2.1; fleeing without one), fleeing (2.2), and the
// knock-down, fall, lying and getting up (3 to 5).
void Walker_Confront(qvl::Scope& s);
void Walker_Flee(qvl::Scope& s);
void Walker_FallAndRise(qvl::Scope& s);
// The punch under way: the hit lands in the eighth of fifteen steps, 50 px in front of the body.
void Walker_Punch(qvl::Scope& s);
// Fighting on foot: the body turned towards the point, at most 15 degrees a step; running along
// the planned heading.
void Walker_Face(qvl::Scope& s, const qvl::Value& px, const qvl::Value& py);
void Walker_Run(qvl::Scope& s);
// The attack cooldown by the weapon's delay.
void Walker_Cooldown(qvl::Scope& s);
// Death: the fall forced, and the corpse left once the fall reaches the lying frame.
void Walker_Death(qvl::Scope& s);

// The street characters' own start: a fixed look, a still pose, their hit points and whether they
// talk.
struct StreetCharacter {
    WalkerLook look;
    double still;
    double health;
    bool talks;
};
// The Create of the pedestrian (street null) and of the street characters.
void Walker_Create(qvl::Scope& s, const StreetCharacter* street);

// How the street characters who stand on their spot differ from the walking pedestrian.
struct StandingVariant {
    bool helpSign;       // drops a help sign when first startled
    double stillRate;    // still-pose frames a step
    double stillFrames;  // the still pose's own cycle length (0: the walk cycle's)
};
// The Step of the pedestrian (standing null) and of the street characters who stand.
void Walker_Step(qvl::Scope& s, const StandingVariant* standing);

// Looking about: the resting facing taken once VarSet has run out, and every 100 to 500 steps a
// new facing within 90 degrees of it (the added share drawn first).
void Walker_LookAbout(qvl::Scope& s);

// The end of lying: the getting up begins.
void Walker_GetUp(qvl::Scope& s);
// The depth by the distance to the camera (lying: -40), the damping eased back unless lying.
void Walker_DepthAndDamping(qvl::Scope& s);
// Every three steps: the depth by the distance to the camera, the damping eased back.
void Walker_Upkeep(qvl::Scope& s);
// The street characters' and protesters' idle talk: only their own lines, in every room.
void Walker_OwnLines(qvl::Scope& s);

// A car's contact (other is the car): a run-over above 8 px a step knocks down, hurts, bleeds and
// alerts the officers near the player's car; every contact sets the body's damping by the car's
// speed. The plain pedestrians count the run-over only under the player's own police car.
// countsRunOver false: no run-over is counted at all (the neighbour).
void Walker_CarHit(qvl::Scope& s, bool onlyPlayersPoliceCar, bool countsRunOver = true);
// How a walker's drawing differs: a still pose for those that stand in one at Walk -1; an armed
// walker shows the Body frame Weapon + armedShift; a paramedic's treatment at Walk 1.9.
struct WalkerDrawStyle {
    bool still = false;
    double armedShift = 0;
    bool treats = false;
};
// The walkers' drawing: drop shadows by ShadowQuality, then the body.
void Walker_Draw(qvl::Scope& s, const WalkerDrawStyle& style);

}  // namespace game
