// The physics engine's assertion hook ("-debug"). Stand-in until the physics module is built.
#pragma once

void Physics_SetAssertHook(bool on);
