// The police cars and the ambulance on an emergency run: after the parent car's Step, the police
// car's driver shouts warnings and calls the wanted level, and one siren sounds for all of them; the
// stationary police car at a road block sounds it while the camera is near.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void Siren(Scope& s) {
    Instance self = s.self;
    const Value gain =
        clamp(s, 1 - (distance_to_object(s, obj::obj_Camera) + 1) / 2000, 0, Global()[g::SoundVolume]);
    // Only the vehicle that started the siren turns its volume.
    if (audio_is_playing(s, snd_Police)) {
        if (audio_is_playing(s, self[v::siren])) audio_sound_gain(s, self[v::siren], gain, 0);
    } else {
        self[v::siren] = CallScript(qvl_Script_audio_play_sound2, s, snd_Police, 0, 0);
        audio_sound_gain(s, self[v::siren], gain, 0);
    }
}

// A non-numeric alert ends the event; a non-numeric wreck state counts as no wreck.
bool OnEmergencyRun(Scope& s) {
    const Value alert = s.self[v::PoliceAlert];
    if (!alert.IsNumber()) return false;
    return alert == 1 && !(s.self[v::Destroyed] == 2);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Police_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    event_inherited(s);
    // 2.
    if (!OnEmergencyRun(s)) return result;
    if (self[v::NPC] == 1) {
        if (self[v::SayTimer] > 0) {
            self[v::SayTimer] -= 1;
        } else {
            self[v::SayTimer] = 2000;
            const Value line = choose(s, CallScript(qvl_Script_translate, s, "STOP RIGHT NOW!"),
                                      CallScript(qvl_Script_translate, s, "Stop or we'll shoot!"));
            CallScript(qvl_Script_say_show, s, 150, 0, -100, line);
            if (!instance_exists(s, obj::obj_Wanted))
                instance_create(s, GetOn(obj::obj_Camera, b::x), GetOn(obj::obj_Camera, b::y), obj::obj_Wanted);
        }
    }
    Siren(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Ambulance_Step_0) {
    QVL_SCOPE(s);
    event_inherited(s);
    if (OnEmergencyRun(s)) Siren(s);
    return result;
}

// The stationary police car: after the parent car's Step, its siren while the camera is near, one
// siren for every source of it.
QVL_FUNCTION(qvl_Object_obj_PoliceFixed_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    event_inherited(s);
    // 2.
    if (self[v::PoliceAlert] == 1 && !(self[v::Destroyed] == 2) && !audio_is_playing(s, snd_Police) &&
        distance_to_object(s, obj::obj_Camera) < 1500)
        CallScript(qvl_Script_audio_play_sound2, s, snd_Police, 0, false);
    return result;
}

}  // namespace game
