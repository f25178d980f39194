// What the particle modules share among themselves.
#pragma once

// The effects' type pool is gone with the type table: the next effect makes it again.
void Effect_ForgetTypes();
// The effects' two systems and type pool forgotten (start-up).
void Effect_Reset();

// The triangle wave of the wiggles: -1 to 1 and back over a phase p in [0, 4).
inline float Particle_Triangle(float p) { return (p > 2 ? 4 - p : p) - 1; }

// Degrees to radians with pi as the 32-bit real.
constexpr double kParticleDegToRad = double(3.1415927f) / 180.0;

class CRoom;
struct ParticleSystem;
// The system's layer element taken out of the room (an automatic layer left empty goes too).
void ParticleSystem_LeaveLayer(ParticleSystem* s, CRoom* room);
