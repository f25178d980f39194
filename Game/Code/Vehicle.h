// The vehicles' shared pieces: their paint sets, the sections of the parent car's Step (each
// in the file of its own topic), the model set-up that every car model repeats, and the steering
// step of the cars the game drives.
#pragma once

#include "Game/Code/Player.h"

namespace game {

// A paint set: the four body quarters, the door and the placement mask. Set k has the six
// sprites from 6 (k - 1): set 1 its quarters, door and mask in that order, every other set its
// door first, then its quarters and its mask.
struct Paint {
    double q1, q2, q3, q4, door, mask;
};
constexpr Paint PaintSet(int k) {
    const double base = 6.0 * (k - 1);
    if (k == 1) return Paint{base, base + 1, base + 2, base + 3, base + 4, base + 5};
    return Paint{base + 1, base + 2, base + 3, base + 4, base, base + 5};
}

// The sections of the parent car's Step, in the order it runs them.
bool Car_PlayerDriving(qvl::Scope& s);  // false: the countdown freezes the car
void Car_Upkeep(qvl::Scope& s);
void Car_TargetDriving(qvl::Scope& s);
void Car_Drivers(qvl::Scope& s);

// The steering step: turn gain g, follow factor l, push p, speed factor k. Without the follow and
// the push (follow false) only the heading turns and the speed force acts.
void Car_Steer(qvl::Scope& s, const qvl::Value& g, const qvl::Value& l, const qvl::Value& p, const qvl::Value& k,
               bool follow = true);
// The heading test: the body within 10 degrees counter-clockwise of the lane heading, or clockwise of it.
bool Car_HeadingPasses(qvl::Scope& s);

// Set-up steps every car's Create shares, each in the order of its statements.
void Car_ClearState(qvl::Scope& s);                                          // Damage to Handbrake
void Car_DoorOffset(qvl::Scope& s, double x, double y);                      // PDISE, PDIRE
void Car_PlaceBody(qvl::Scope& s);                                           // Destroyed to ShadowOffset
void Car_LightOffsets(qvl::Scope& s);                                        // CLDIS to CLDIR2
void Car_MakeLights(qvl::Scope& s);                                          // CarLights, CarLights2
// Shared by every Step that keeps a car: the door spot, and the wreck armed past the damage limit.
void Car_DoorSpot(qvl::Scope& s);
void Car_WreckTrigger(qvl::Scope& s);
// The racers behind a route guide: the catch-up boost far from the view, the brake near it, and
// the parent's driving while no cut-scene shows and the guide's last marker still exists.
void Car_ChaseGuide(qvl::Scope& s);
// The glow under a driven mission car or a race car pulses once a drawn frame; the car is drawn over it.
void Car_GlowDraw(qvl::Scope& s);

// The values in which the car models' Creates differ.
struct CarModel {
    Paint paint1, paint2;  // paint2.mask 0: one paint only
    double centreX;
    double spawn;
    const char* name;
    double maxSpeed, acc, turn, maxDamage;
    double doorX, doorY;
    double horn, driveSound;
    double npcObject;
    bool police = false;     // the roof light and the emergency values
    bool ambulance = false;  // and the corpse it drives to
    bool fixed = false;      // stands at a road block: its light marked fixed, alerted from the start
};
void CarModel_Create(qvl::Scope& s, const CarModel& m);

}  // namespace game
