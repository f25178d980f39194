// The banner pieces the result screens share with the checkpoint notice.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace game::result_screen {

// Draws the banner at (960, 500) of the 1920-wide layout, grown by sc, at alpha fv.
void DrawBanner(const qvl::Scope& s);
// Grows and fades in; fading out, loses fadeOut a step; true once the alpha has reached 0.
bool Animate(const qvl::Scope& s, double fadeOut);

}  // namespace game::result_screen
