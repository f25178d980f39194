// The physics built-ins: worlds, fixture templates, bodies, joints, particles and debug drawing.
#pragma once

// Registers the group's built-ins; their order fixes their indices.
void Physics_RegisterFunctions();
