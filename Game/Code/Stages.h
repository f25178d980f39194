// The pieces that the story's stages and the activities (challenges, side missions) share: their
// scripts run with the mission controller as self and keep the instances they made in its m[0] to
// m[ii - 1].
#pragma once

#include "Game/Code/Game_Scripts.h"

namespace game::stages {

// The instance m[i] of the controller.
qvl::Value Actor(const qvl::Scope& s, const qvl::Value& i);
// Destroys m[i] when it still exists.
void DestroyActor(const qvl::Scope& s, const qvl::Value& i);
// The camera's culling: 2 holds it (every instance stays active while a list is cleared), 1 resumes.
void CameraCulling(const qvl::Scope& s, double ready);
// The view, the minimap, the light and shadow surfaces and the controller jump to the target (an
// object's first instance or one instance).
void MoveTo(const qvl::Scope& s, const qvl::Value& target);
void MoveToPlayer(const qvl::Scope& s);
// The stage's voices: the city's ambience and a music track, both looping.
void StartSounds(const qvl::Scope& s, double track);
// The set-up's opening: the progress file is written, and outside the stage's room the controller
// asks for the room (the new room's controller sets the stage up there). True while the stage
// belongs elsewhere.
bool SaveAndGoTo(const qvl::Scope& s, double level, bool fade);
// Reset: every player and every actor goes, culling off while they are found; the next call sets
// the stage up again.
void Reset(const qvl::Scope& s);

}  // namespace game::stages
