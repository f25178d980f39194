// The banner pieces the result screens share with the checkpoint notice, and the failure screen
// that story missions and activities share.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace game::result_screen {

// The counters on the GUI layer (the mission timer, the spree's kill pop-up): on the camera, with
// col2 pulsing between 0 and 1 in steps of 0.05, back telling the way; each test sees the ones
// before it.
void FollowAndPulse(const qvl::Scope& s);
// gx the window's width, GUIScale the GUI's scale for a layout 1920 wide (0.2 to 5).
void GuiScale(const qvl::Scope& s);
// Draws the banner at (960, 500) of the 1920-wide layout, grown by sc, at alpha fv.
void DrawBanner(const qvl::Scope& s);
// Grows and fades in; fading out, loses fadeOut a step; true once the alpha has reached 0.
bool Animate(const qvl::Scope& s, double fadeOut);
// sc and fv from 0, fading in, and the fade-out due 120 steps on.
void Start(const qvl::Scope& s);

// The failure screen's Create: its two buttons under the banner, the corpse, a player on foot and
// the wanted level gone, the car left without its driver, and the game paused until a button
// ends the screen.
void Fail(const qvl::Scope& s);
// Its Destroy: the game runs again and the death is forgotten.
void FailEnd(const qvl::Scope& s);
// Its Step: grows and fades in; it never fades out.
void FailStep(const qvl::Scope& s);
// Its GUI drawing: the shade band, then the banner at (960, 380) of the 1920-wide layout.
void DrawFailed(const qvl::Scope& s);

}  // namespace game::result_screen
