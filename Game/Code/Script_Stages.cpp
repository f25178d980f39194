// The story's stage scripts: the opening stage, the free-roam stages between the missions, and
// mission 1. The controller calls them every step with itself as self; each acts only while
// Mission holds its number and keeps its state in the controller's MissionCreated: 0 set up,
// 1 running, 2 reset (respawn or retry), 3 finish (move on), 4 give up (missions only). Each
// state block tests MissionCreated afresh, so a block that changes it lets a later one run in the
// same call.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace stages {

Value Actor(const Scope& s, const Value& i) { return s.self[v::m].Get().At(Index(i)); }

void DestroyActor(const Scope& s, const Value& i) {
    const Value actor = Actor(s, i);
    if (instance_exists(s, actor)) With(s, actor, [](const Scope& w) { instance_destroy(w); });
}

void CameraCulling(const Scope& s, double ready) { SetOn(obj::obj_Camera, v::Ready, ready); }

void Face(const Value& car, double angle) {
    SetOn(car, b::direction, angle);
    SetOn(car, b::phy_rotation, -angle);
    SetOn(car, b::image_angle, angle);
}

void Seat(const Value& car) {
    Instance global = Global();
    global[g::InCar] = 1;
    global[g::Car] = car;
    SetOn(car, v::Forward, 1);
    SetOn(car, v::AudioEngine, 0);
    SetOn(car, v::NPC, 0);
    SetOn(car, v::Driving, 2);
}

void DestroyAll(const Scope& s, int32_t object) {
    if (instance_exists(s, object)) With(s, object, [](const Scope& w) { instance_destroy(w); });
}

void DestroyEntry(const Scope& s) { DestroyActor(s, s.self[v::i]); }

void MoveTo(const Scope& s, const Value& target) {
    for (int32_t object : {obj::obj_Camera, obj::obj_Game, obj::obj_Map, obj::obj_LightMap, obj::obj_ShadowMap}) {
        SetOn(object, b::x, GetOn(target, b::x));
        SetOn(object, b::y, GetOn(target, b::y));
    }
    s.self[b::x] = GetOn(target, b::x);
    s.self[b::y] = GetOn(target, b::y);
}

void MoveToPlayer(const Scope& s) { MoveTo(s, obj::obj_Player); }

void StartSounds(const Scope& s, double track) {
    audio_stop_all(s);
    s.self[v::ambient] = CallScript(qvl_Script_audio_play_sound2, s, snd_Ambience, 0, 1);
    s.self[v::music] = audio_play_sound(s, track, 0, 1);
    audio_sound_gain(s, s.self[v::music], Global()[g::Music], 0);
}

// The opening of the stages that set the clock (the opening stage and mission 1): whether a story
// mission runs, no hint checked yet, the stage's voices, the clock at 1.2, the traffic cap and
// full health.
void OpenCityStage(const Scope& s, double onMission, double track) {
    Instance global = Global();
    global[g::OnMission] = onMission;
    global[g::HintCheck] = 0;
    StartSounds(s, track);
    global[g::Time] = 1.2;
    global[g::MaxCarCount] = 15;
    global[g::Health] = global[g::MaxHealth];
}

bool SaveAndGoTo(const Scope& s, double level, bool fade) {
    CallScript(qvl_Script_save_game, s);
    s.self[v::Level] = level;
    if (s.self[b::room] != s.self[v::Level]) {
        if (fade) {
            CallScript(qvl_Script_room_fade, s, s.self[v::Level]);
        } else {
            room_goto(s, s.self[v::Level]);
        }
        return true;
    }
    return false;
}

void Reset(const Scope& s) {
    Instance global = Global();
    if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
    global[g::HintCheck] = 0;
    global[g::Hint] = 0;
    CameraCulling(s, 2);
    instance_activate_all(s);
    for (s.self[v::i] = 0; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        if (instance_exists(s, obj::obj_Player)) With(s, obj::obj_Player, [](const Scope& w) { instance_destroy(w); });
        DestroyActor(s, s.self[v::i]);
        if (s.self[v::i] == s.self[v::ii] - 1) {
            s.self[v::MissionCreated] = 0;
            CameraCulling(s, 1);
        }
    }
}

// Finish: the actors but the player (m[0]) go and Mission moves on; the free-roam stages of the
// first half move on only while no challenge runs.
void Finish(const Scope& s, bool offChallengeOnly) {
    Instance global = Global();
    CameraCulling(s, 2);
    instance_activate_all(s);
    for (s.self[v::i] = 1; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        DestroyActor(s, s.self[v::i]);
        if (s.self[v::i] == s.self[v::ii] - 1) {
            if (!offChallengeOnly || global[g::OnChallenge] == 0) {
                global[g::Mission] += 1;
                s.self[v::MissionCreated] = 0;
            }
            CameraCulling(s, 1);
        }
    }
}

// Give up: every player and every actor go and Mission goes back to the stage before the mission.
void GiveUp(const Scope& s) {
    Instance global = Global();
    global[g::Hint] = 0;
    CameraCulling(s, 2);
    instance_activate_all(s);
    for (s.self[v::i] = 0; s.self[v::i] < s.self[v::ii]; s.self[v::i] += 1) {
        if (instance_exists(s, obj::obj_Player)) With(s, obj::obj_Player, [](const Scope& w) { instance_destroy(w); });
        DestroyActor(s, s.self[v::i]);
        if (s.self[v::i] == s.self[v::ii] - 1) {
            global[g::Mission] -= 1;
            s.self[v::MissionCreated] = 0;
            CameraCulling(s, 1);
        }
    }
}

// The free-roam stages' death, reset and finish, after their own set-up.
void FreeRoamRest(const Scope& s, bool offChallengeOnly) {
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionDead)) {
        if (Global()[g::PlayerDead] == 1) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionDead);
    }
    if (s.self[v::MissionCreated] == 2) Reset(s);
    if (s.self[v::MissionCreated] == 3) Finish(s, offChallengeOnly);
}

}  // namespace stages

// The opening stage: a new game starts here, with the intro while Intro is 1, a homeless man near
// the start and the marker of mission 1.
QVL_FUNCTION(qvl_Script_scr_Mission0) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 0) return result;
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        // 1. to 3.
        if (!stages::SaveAndGoTo(s, rm::rm_Game, false)) {
            // 4. to 8.
            stages::OpenCityStage(s, 0, snd_Track1);
            // 9.
            s.self[v::MissionCreated] = 1;
            // 10. The intro walks the player up from the lower start point.
            if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0) {
                if (global[g::Intro] == 1) {
                    s.self[v::m][0] = instance_create(s, 27939, 20684, obj::obj_Player);
                } else {
                    s.self[v::m][0] = instance_create(s, 27939, 19753, obj::obj_Player);
                }
            }
            // 11.
            if (global[g::Intro] == 1) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_Intro);
            // 12.
            s.self[v::m][1] = instance_create(s, 29204, 19817, obj::obj_Mission1Start);
            // 13.
            s.self[v::m][2] = instance_create(s, 28521, 20277, obj::obj_Homeless);
            SetOn(s.self[v::m].Get().At(2), b::phy_rotation, -180);
            // 14.
            s.self[v::ii] = 3;
            s.self[v::Target] = s.self[v::m].Get().At(1);
            // 15.
            if (global[g::InCar] == 0) stages::MoveToPlayer(s);
        }
    }
    stages::FreeRoamRest(s, true);
    return result;
}

namespace stages {

// A free-roam stage's own values: where the player starts and the next mission's marker (none: -1,
// for the stage after the last mission).
struct FreeRoam {
    double number;
    double playerX, playerY;
    int32_t marker;
    double markerX, markerY;
};

// The free-roam stages 2 to 20; stage 4 arms weapon 2 and fades into its room.
void FreeRoamStage(const Scope& s, const FreeRoam& k) {
    Instance global = Global();
    if (global[g::Mission] != k.number) return;
    const bool four = k.number == 4;
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (!SaveAndGoTo(s, rm::rm_Game, four)) {
            global[g::OnMission] = 0;
            global[g::HintCheck] = 0;
            if (four) global[g::Weapon][2] = 1;
            StartSounds(s, snd_Track1);
            global[g::Health] = global[g::MaxHealth];
            global[g::MaxCarCount] = 15;
            s.self[v::MissionCreated] = 1;
            if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
                s.self[v::m][0] = instance_create(s, k.playerX, k.playerY, obj::obj_Player);
            if (k.marker >= 0) {
                s.self[v::m][1] = instance_create(s, k.markerX, k.markerY, k.marker);
                s.self[v::ii] = 2;
                s.self[v::Target] = s.self[v::m].Get().At(1);
            } else {
                s.self[v::ii] = 1;
                s.self[v::Target] = -4;
            }
            if (global[g::InCar] == 0) MoveToPlayer(s);
        }
    }
    // The stages of the second half move on whether or not a challenge runs.
    FreeRoamRest(s, k.number < 22);
}

}  // namespace stages

#define FREE_ROAM_STAGE(n, px, py, marker, mx, my)                                  \
    QVL_FUNCTION(qvl_Script_scr_Mission##n) {                                       \
        QVL_SCOPE(s);                                                               \
        Value_MakeReal(result, 0);                                                  \
        stages::FreeRoamStage(s, stages::FreeRoam{n, px, py, marker, mx, my}); \
        return result;                                                              \
    }
FREE_ROAM_STAGE(2, 28757, 23989, obj::obj_Mission2Start, 29353, 28310)
FREE_ROAM_STAGE(4, 29353, 28310, obj::obj_Mission5Start, 27570, 29850)
FREE_ROAM_STAGE(6, 45850, 31638, obj::obj_Mission7Start, 46240, 32628)
FREE_ROAM_STAGE(8, 46240, 32628, obj::obj_Mission9Start, 46100, 32300)
FREE_ROAM_STAGE(10, 15888, 38763, obj::obj_Mission11Start, 16034, 38158)
FREE_ROAM_STAGE(12, 16034, 38158, obj::obj_Mission13Start, 8806, 26184)
FREE_ROAM_STAGE(14, 31430, 32220, obj::obj_Mission15Start, 40785, 32035)
FREE_ROAM_STAGE(16, 40785, 32035, obj::obj_Mission17Start, 40785, 31135)
FREE_ROAM_STAGE(18, 40700, 5500, obj::obj_Mission19Start, 40380, 3680)
FREE_ROAM_STAGE(20, 40380, 3680, obj::obj_Mission21Start, 39485, 3570)
FREE_ROAM_STAGE(22, 22314, 38345, obj::obj_Mission23Start, 22949, 38247)
FREE_ROAM_STAGE(24, 22949, 38247, obj::obj_Mission25Start, 21905, 38284)
FREE_ROAM_STAGE(26, 32363, 17247, obj::obj_Mission27Start, 33379, 17616)
FREE_ROAM_STAGE(28, 33341, 17576, obj::obj_Mission29Start, 32773, 17905)
FREE_ROAM_STAGE(30, 29540, 28386, obj::obj_Mission31Start, 7415, 42586)
FREE_ROAM_STAGE(32, 7415, 42586, obj::obj_Mission33Start, 6299, 42291)
FREE_ROAM_STAGE(34, 42026, 9009, obj::obj_Mission35Start, 42925, 8931)
FREE_ROAM_STAGE(36, 42925, 8931, obj::obj_Mission37Start, 8057, 14456)
FREE_ROAM_STAGE(38, 27164, 44407, obj::obj_Mission39Start, 26745, 44849)
// The stage after the last mission: no marker, so it never moves on.
FREE_ROAM_STAGE(40, 26745, 44849, -1, 0, 0)
#undef FREE_ROAM_STAGE

// Mission 1: the garbage run. The truck and three trash cans go into the city and the arrow points
// at the truck; driving it, then each emptied can, moves the objective on (the truck and the cans
// do that), and the third can's comic ends in the mission-complete banner, which asks for the
// finish. A wrecked truck or a dead player fails the mission.
QVL_FUNCTION(qvl_Script_scr_Mission1) {
    QVL_SCOPE(s);
    Instance global = Global();
    Value_MakeReal(result, 0);
    if (global[g::Mission] != 1) return result;
    // Set-up.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        if (!stages::SaveAndGoTo(s, rm::rm_Game, false)) {
            // 4.1 to 4.4
            stages::OpenCityStage(s, 1, snd_Track2);
            // 4.5
            if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
                s.self[v::m][0] = instance_create(s, 29204, 19817, obj::obj_Player);
            // 4.6
            s.self[v::m][1] = instance_create(s, 29651, 19370, obj::obj_Car2);
            s.self[v::m][2] = instance_create(s, 31886, 19221, obj::obj_Trash1);
            s.self[v::m][3] = instance_create(s, 34121, 21456, obj::obj_Trash2);
            s.self[v::m][4] = instance_create(s, 28608, 24287, obj::obj_Trash3);
            // 4.7
            s.self[v::ii] = 5;
            s.self[v::Target] = s.self[v::m].Get().At(1);
            // 4.8
            stages::MoveToPlayer(s);
            // 4.9
            s.self[v::MissionCreated] = 1;
        }
    }
    // Watching: one failure screen, whichever of the two losses came first.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        const Value truck = s.self[v::m].Get().At(1);
        if (GetOn(truck, v::Damage) > GetOn(truck, v::MaxDamage) || global[g::PlayerDead] == 1)
            instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
    }
    // Retry, advance, roll back.
    if (s.self[v::MissionCreated] == 2) stages::Reset(s);
    if (s.self[v::MissionCreated] == 3) stages::Finish(s, false);
    if (s.self[v::MissionCreated] == 4) stages::GiveUp(s);
    return result;
}

}  // namespace game
