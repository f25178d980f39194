// The hit objects' shared pieces: every attack of the game (shot, punch, swing, thrown chair,
// grenade, blast) is an object that acts in its own collision events, and these are the steps
// several of them take word for word, each in the order of its statements.
#pragma once

#include "Game/Code/Player.h"

namespace game {

// The values a projectile starts with: where it was made (a tracer's tail), full tracer, no aim.
void Hit_Start(qvl::Scope& s);
// Collision with obj_ParentBreak: a standing prop falls over (its broken picture) at a random
// angle; whatever else it shows is left alone. The hit object goes on.
void Hit_KnockProp(qvl::Scope& s);
// Collision with obj_WindowBlock: a whole window is marked hit; its own step shatters it.
void Hit_BreakWindow(qvl::Scope& s);
// The shot's noise as it is made: calm enemies within 1000 pixels turn alert and, when
// pedestrians is true, calm passers-by within 600 (officers of obj_Cop itself excepted) flee.
void Hit_AlertOnLaunch(qvl::Scope& s, bool pedestrians);
// Every calm officer nearer the player than its own AlertDistance (or than a fixed range when
// range is given) turns on the player.
void Hit_AlarmPolice(qvl::Scope& s);
void Hit_AlarmPolice(qvl::Scope& s, double range);
// Asks the storefront for the achievement unless it reports it unlocked.
void Hit_Unlock(qvl::Scope& s, const char* name);
// Adds one to the store statistic; the value it now reads.
qvl::Value Hit_CountStat(qvl::Scope& s, const char* name);
// In a `with` on the character hit: the jolt of choose(0, 5, -5) degrees, then a force of f from
// the character back toward the hit object (other), which has written its pd.
void Hit_Jolt(qvl::Scope& w, double f);
// The force alone.
void Hit_Push(qvl::Scope& w, double f);
// The pd of the hit object: from it to the character (other) it hits.
void Hit_Direction(qvl::Scope& s);
// Blood at a point: n2 + random(10) of obj_Game.Blood2 in ParticleA, then n + random(10) of
// obj_Game.Blood in ParticleB.
void Hit_Bleed(qvl::Scope& s, const qvl::Value& x, const qvl::Value& y, double n2, double n);

// In a `with` on the character hit by a bullet or a blast (other): a blood splat in bs turned
// along the hit object's heading, then 50 drops of obj_Game.Blood3 sprayed along it, the shared
// type's direction set for every later use.
void Hit_Spray(qvl::Scope& w);

// The bullets' car hit: the damage, a chase by the police cars near a bullet the player fired,
// and the end of the bullet.
void Bullet_HitCar(qvl::Scope& s, double damage);
// The bullets' Draw: a tracer fading over ten drawn frames.
void Bullet_DrawTracer(qvl::Scope& s);

}  // namespace game
