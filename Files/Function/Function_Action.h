// The built-ins behind the editor's drag-and-drop actions.
#pragma once

#include <cstdint>

// Registers the group's built-ins (their order fixes their indices), with the relative flag
// off, no action particle system and every type and emitter entry 0.
void Action_RegisterFunctions();
// The module back to its start: the state registration leaves (tests).
void Action_Reset();

// The module's state, for the callers that show or check it.
bool Action_GetRelative();
int32_t Action_GetParticleSystem();                 // -1 for none
int32_t Action_GetParticleType(int32_t number);     // -1 outside 0 to 15
int32_t Action_GetParticleEmitter(int32_t number);  // -1 outside 0 to 15
