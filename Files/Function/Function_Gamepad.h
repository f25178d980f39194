// The gamepad built-ins: slots, thresholds and dead zones, buttons and axes (raw indices or the
// gp_ constants), vibration and colour.
#pragma once

// Registers the 18 gamepad built-ins in their order.
void Gamepad_RegisterFunctions();
