// What the mission's glowing objectives share: the trash cans and the destinations.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace game::trash {

// Alarm 0: re-armed every 50 steps; one glow particle at the marker while it is the objective.
void Glow(const qvl::Scope& s);
// Ready (1) while the marker is the objective of that stage of the story, else 0.
void Objective(const qvl::Scope& s, int32_t mission);
// The burst of a reached marker, at its body.
void Burst(const qvl::Scope& s);

}  // namespace game::trash
