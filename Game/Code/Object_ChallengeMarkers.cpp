// The eleven challenge markers in the city and the time attacks' destination. A marker shows only
// in free roam: it turns, glows, shows its hint under the player and, with the interact key held
// on it, starts the black fade of its challenge. The destination ends a time attack by itself once
// the player (or the car the player drives) has stayed on it 40 steps in a row.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace challenge_marker {

void Create(const Scope& s, double number, double hint) {
    s.self[v::Shadow] = 0;
    s.self[v::Height] = 10;
    s.self[v::Depth] = s.self[b::depth];
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
    s.self[b::alarm][0] = 25;
    s.self[v::Ready] = 0;
    s.self[v::ChallengeNumber] = number;
    s.self[v::Hint] = hint;
    s.self[v::Trig] = 0;
}

// The glow's rhythm goes on while the marker is hidden; only a shown marker glows.
void Alarm(const Scope& s) {
    s.self[v::Ready] = 1;
    s.self[b::alarm][0] = 50;
    if (s.self[b::visible] == 1)
        part_particles_create(s, Global()[g::ParticleC], s.self[b::x], s.self[b::y],
                              ObjectVar(obj::obj_Game, v::PurpleGlow), 1);
}

void Step(const Scope& s) {
    Instance global = Global();
    // 1.
    if (global[g::OnMission] == 1 || global[g::OnChallenge] == 1) {
        s.self[b::visible] = 0;
    } else {
        s.self[b::visible] = 1;
    }
    // 2. Frame 1 once the challenge is done.
    s.self[b::image_single] = global[g::Challenges][Index(s.self[v::ChallengeNumber])].Get();
    // 3.
    if (s.self[b::visible] != 1) return;
    // a. Farther from the camera, drawn farther back.
    s.self[b::depth] = s.self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x),
                                                            ObjectVar(obj::obj_Camera, b::y));
    // b.
    s.self[b::phy_rotation] += 1;
    if (place_meeting(s, s.self[b::x], s.self[b::y], obj::obj_Player)) {
        // c. The key counts while held, not only when newly pressed.
        s.self[v::Trig] = 1;
        global[g::Hint] = s.self[v::Hint];
        if (s.self[v::Ready] == 1 && keyboard_check(s, global[g::KeyInteract])) {
            if (!instance_exists(s, obj::obj_ChallengeStart))
                instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeStart);
            global[g::Challenge] = s.self[v::ChallengeNumber];
        }
    } else if (s.self[v::Trig] == 1) {
        // d. The player has left: back to the arrow's hint.
        global[g::Hint] = 2;
        s.self[v::Trig] = 0;
    }
}

}  // namespace challenge_marker

#define CHALLENGE_MARKER(object, number, hint)       \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {   \
        QVL_SCOPE(s);                                \
        challenge_marker::Create(s, number, hint);   \
        return result;                               \
    }                                                \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {    \
        QVL_SCOPE(s);                                \
        challenge_marker::Alarm(s);                  \
        return result;                               \
    }                                                \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {     \
        QVL_SCOPE(s);                                \
        challenge_marker::Step(s);                   \
        return result;                               \
    }
CHALLENGE_MARKER(obj_Challenge1, 1, 100)
CHALLENGE_MARKER(obj_Challenge2, 2, 102)
CHALLENGE_MARKER(obj_Challenge3, 3, 104)
CHALLENGE_MARKER(obj_Challenge4, 4, 106)
CHALLENGE_MARKER(obj_Challenge5, 5, 108)
CHALLENGE_MARKER(obj_Challenge6, 6, 110)
CHALLENGE_MARKER(obj_Challenge7, 7, 112)
CHALLENGE_MARKER(obj_Challenge8, 8, 114)
CHALLENGE_MARKER(obj_Challenge9, 9, 116)
CHALLENGE_MARKER(obj_Challenge10, 10, 120)
CHALLENGE_MARKER(obj_Challenge11, 11, 122)
#undef CHALLENGE_MARKER

QVL_FUNCTION(qvl_Object_obj_TimeAttackDest_Create_0) {
    QVL_SCOPE(s);
    s.self[b::alarm][0] = 10;
    s.self[v::Ready] = 0;
    s.self[v::Interacting] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_TimeAttackDest_Alarm_0) {
    QVL_SCOPE(s);
    s.self[b::alarm][0] = 50;
    if (s.self[v::Ready] == 1)
        part_particles_create(s, Global()[g::ParticleC], s.self[b::phy_position_x], s.self[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Interact2), 1);
    return result;
}

// Any car the player drives counts, or the player on foot; a single step off starts the count
// again. A failure screen holds the count at 40.
QVL_FUNCTION(qvl_Object_obj_TimeAttackDest_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    s.self[v::Ready] = 1;
    // 2.
    auto count = [&s](const Value& who) {
        if (place_meeting(s, s.self[b::x], s.self[b::y], who) && s.self[v::Interacting] < 40)
            s.self[v::Interacting] += 1;
        if (!place_meeting(s, s.self[b::x], s.self[b::y], who)) s.self[v::Interacting] = 0;
    };
    if (global[g::InCar] == 1) {
        count(global[g::Car]);
    } else if (instance_exists(s, obj::obj_Player)) {
        count(obj::obj_Player);
    }
    // 3. Arrived: the rest of the step still runs after the destroy.
    if (s.self[v::Interacting] == 40 && !instance_exists(s, obj::obj_ChallengeFailed)) {
        s.self[v::Interacting] = 41;
        part_particles_create(s, global[g::ParticleA], s.self[b::phy_position_x], s.self[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Check), 1);
        instance_destroy(s);
        if (instance_exists(s, obj::obj_Timer)) With(s, obj::obj_Timer, [](const Scope& w) { instance_destroy(w); });
        instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeComplete);
        if (global[g::InCar] == 1) SetOn(global[g::Car], v::Driving, 3);
        SetOn(obj::obj_Mission, v::Target, -4);
    }
    return result;
}

// Empty: the destination is seen by its glow and the arrow only.
QVL_FUNCTION(qvl_Object_obj_TimeAttackDest_Draw_0) { return result; }

}  // namespace game
