// The particle built-ins: types, systems, particles, emitters and the ready-made effects.
#pragma once

// Registers the group's built-ins; their order fixes their indices.
void Particle_RegisterFunctions();
