// The pieces that the story's stages and the activities (challenges, side missions) share: their
// scripts run with the mission controller as self and keep the instances they made in its m[0] to
// m[ii - 1].
#pragma once

#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/QVL/QVL_Builtins.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Variables.h"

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
// A car turned to face `angle` degrees: its heading, its body (the opposite sign) and its image.
void Face(const qvl::Value& car, double angle);
// The player at the wheel of the car, as getting in leaves a car.
void Seat(const qvl::Value& car);
// Every instance of the object goes, when one exists.
void DestroyAll(const qvl::Scope& s, int32_t object);
// The creation list's entry i goes, when it exists.
void DestroyEntry(const qvl::Scope& s);

// The clean-up loop: culling off while it finds what goes, then from entry `from` on each pass
// runs `each` and destroys the entry; the last pass runs `close` and turns culling on again. With
// no pass to make, nothing closes.
template <class Each, class Close>
void CleanUp(const qvl::Scope& s, double from, Each each, Close close) {
    SetOn(obj::obj_Camera, v::Ready, 2);
    qvl::fn::instance_activate_all(s);
    for (s.self[v::i] = from; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        each();
        DestroyEntry(s);
        if (s.self[v::i] == s.self[v::ii] - 1) {
            close();
            SetOn(obj::obj_Camera, v::Ready, 1);
        }
    }
}

}  // namespace game::stages
