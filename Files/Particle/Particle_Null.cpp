/*
 * Gives these particle entry points empty bodies, so calling them changes nothing.
 */
#include "Files/Particle/Particle_Main.h"

void Particle_Init() {}
void Particle_InitShapeTextures() {}
void Particle_CreateShapes() {}
void Particle_Free() {}
void ParticleSystem_UpdateAll() {}
void Effect_ClearParticles() {}
void Particle_RoomEnd(CRoom*) {}
