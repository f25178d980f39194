// obj_Mission: the one controller behind every activity of the game. It rides on the camera, keeps
// the music and ambience voices at the volumes of the settings, calls the step scripts of the
// story (or, while a challenge or side mission runs, of those) every step, and draws the arrow
// from the player towards its Target. The scripts run with it as self, so their state lives in its
// variables.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Game_Module.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace mission_controller {

// The code indices of the step scripts, in calling order: the 41 stages of the story (a stage that
// raises Mission is followed in the same step by the script of the next stage), then the 11
// challenges, the 11 side missions (there is no fifth) and the fight club.
constexpr int32_t kStoryScripts = 28, kStoryScriptCount = 41;
constexpr int32_t kOtherScripts = 69, kOtherScriptCount = 23;

void CallScripts(const Scope& s, int32_t first, int32_t count) {
    for (int32_t code = first; code < first + count; ++code) CallScript(kCodeTable[code].function, s);
}

void FollowCamera(const Scope& s) {
    if (instance_exists(s, obj::obj_Camera)) {
        s.self[b::x] = ObjectVar(obj::obj_Camera, b::x);
        s.self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    }
}

}  // namespace mission_controller

QVL_FUNCTION(qvl_Object_obj_Mission_Create_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    s.self[v::MissionCreated] = 0;
    s.self[v::Target] = -4;
    s.self[v::single] = 0;
    s.self[v::Won] = 0;
    // 2.
    mission_controller::FollowCamera(s);
    // 3.
    s.self[v::Intro] = 1;
    // 4. and 5. Both voices hold valid sound ids from the start, so the volume updates of the
    // Step always address one.
    s.self[v::ambient] = CallScript(qvl_Script_audio_play_sound2, s, snd_Ambience, 0, 1);
    s.self[v::music] = audio_play_sound(s, snd_Track1, 0, 1);
    // 6.
    s.self[v::lastvolume] = global[g::Music];
    s.self[v::lastvolume2] = global[g::SoundVolume];
    // 7.
    audio_sound_gain(s, s.self[v::music], global[g::Music], 0);
    // 8. Nothing is heard from here: the stages start their own voices.
    audio_stop_sound(s, s.self[v::ambient]);
    audio_stop_sound(s, s.self[v::music]);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Mission_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1. A checkpoint is forgotten whenever no story mission runs.
    if (global[g::OnMission] == 0) global[g::GameCheckpoint] = 0;
    // 2.
    if (s.self[v::lastvolume] != global[g::Music]) {
        s.self[v::lastvolume] = global[g::Music];
        audio_sound_gain(s, s.self[v::music], global[g::Music], 0);
    }
    // 3.
    if (s.self[v::lastvolume2] != global[g::SoundVolume]) {
        s.self[v::lastvolume2] = global[g::SoundVolume];
        audio_sound_gain(s, s.self[v::ambient], global[g::SoundVolume], 0);
    }
    // 4.
    mission_controller::FollowCamera(s);
    // 5. The list is chosen once; every script in it tests its own entry condition.
    const Value onChallenge = global[g::OnChallenge];
    if (onChallenge.IsNumber() && onChallenge == 0) {
        mission_controller::CallScripts(s, mission_controller::kStoryScripts, mission_controller::kStoryScriptCount);
    } else {
        mission_controller::CallScripts(s, mission_controller::kOtherScripts, mission_controller::kOtherScriptCount);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Mission_Draw_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    if (s.self[v::single] < 19) {
        s.self[v::single] += 0.25;
    } else {
        s.self[v::single] = 0;
    }
    // 2.
    if (s.self[v::Target] == -4 || global[g::ShowArrows] != 1) return result;
    const Value target = s.self[v::Target];
    // An arrow at an instance that is gone has no direction, and reading its position would end
    // the game: a mission's advance removes the limo or the race's gates while the arrow still
    // names them, until the next stage aims it anew.
    if (!instance_exists(s, target)) return result;
    // 3.
    if (global[g::InCar] == 0 && instance_exists(s, obj::obj_Player)) {
        const Value px = ObjectVar(obj::obj_Player, b::x), py = ObjectVar(obj::obj_Player, b::y);
        draw_sprite_ext(s, spr_PlayerArrow, s.self[v::single], px, py, 1, 1,
                        point_direction(s, px, py, GetOn(target, b::x), GetOn(target, b::y)), c_white, 1);
    }
    // 4.
    if (global[g::InCar] == 1 && global[g::Car] != -4) {
        const Value car = global[g::Car];
        const Value cx = GetOn(car, b::x), cy = GetOn(car, b::y);
        draw_sprite_ext(s, spr_CarArrow, s.self[v::single], cx, cy, 1, 1,
                        point_direction(s, cx, cy, GetOn(target, b::x), GetOn(target, b::y)), c_white, 1);
    }
    return result;
}

}  // namespace game
