// What the mission's glowing objectives share: the trash cans and the destinations.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace game::trash {

// Alarm 0: re-armed every 50 steps; one glow particle at the marker while it is the objective.
void Glow(const qvl::Scope& s);

}  // namespace game::trash
