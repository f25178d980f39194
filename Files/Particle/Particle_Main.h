// Particle systems: the tables and shape textures of start-up, the frame's update, and the
// particles removed at game start and room end. Particles are not offered yet: the null
// implementation (Particle_Null.cpp) creates no system, so every call has nothing to do.
#pragma once

class CRoom;

void Particle_Init();
void Particle_InitShapeTextures();
void Particle_CreateShapes();  // after the embedded images (EMBI)
void Particle_Free();
// The frame's update of every system.
void ParticleSystem_UpdateAll();
// The effect systems' particles, removed at game start.
void Effect_ClearParticles();
// The systems detached from the room's layers at room end.
void Particle_RoomEnd(CRoom* room);
