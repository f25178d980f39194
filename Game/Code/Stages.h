// What the story's stage scripts share: the followers' jump, the city's voices, the player seated
// at the wheel, and the clean-up loop over the controller's creation list.
#pragma once

#include "Game/Code/Player.h"
#include "Game/QVL/QVL_Builtins.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Variables.h"

namespace game::stages {

// The view, the minimap, the light and shadow surfaces and the controller jump to the player.
void MoveToPlayer(const qvl::Scope& s);
// The same followers jump to an instance (the car the player starts in).
void MoveTo(const qvl::Scope& s, const qvl::Value& target);
// The city's voices: the ambience and the track, both looping, the track at the music volume.
void StartSounds(const qvl::Scope& s, double track);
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
