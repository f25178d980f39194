// Particle tables and the particle shape textures. Stand-in: the start-up calls with the least
// body until the particle module is built.
#pragma once

void Particle_Init();
void Particle_InitShapeTextures();
void Particle_CreateShapes();  // after the embedded images (EMBI)
void Particle_Free();
