// What the city keeps for those who look: the duck on its pond, which unlocks its achievement when
// the player comes near; two pictures shown at night in a completed game; and a picture that turns
// at 100 per cent and keeps the crocodile car waiting at its place.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Duck_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. Laid from where the duck stands, round and round.
    path_start(s, pa_Duck, 0.5, 1, false);
    // 2.
    self[v::rot] = 0;
    self[v::rot2] = 100;
    // 3.
    self[b::alarm][0] = 10;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Duck_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::rot2] = random(s, 360);
    s.self[b::alarm][0] = 50;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Duck_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. and 2. A quarter degree a step toward rot2; the second test sees the first's result.
    if (self[v::rot] < self[v::rot2]) self[v::rot] += 0.25;
    if (self[v::rot] > self[v::rot2]) self[v::rot] -= 0.25;
    // 3.
    if (instance_exists(s, obj::obj_Player) && Global()[g::steam_api] == 1 && distance_to_object(s, obj::obj_Player) < 500 &&
        !(steam_get_achievement(s, "ach_I_Found") > 0.5))
        steam_set_achievement(s, "ach_I_Found");
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Duck_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    draw_sprite_ext(s, self[b::sprite_index], 0, self[b::x], self[b::y], 1, 1, self[v::rot], c_white, 1);
    return result;
}

namespace {

// obj_TIP and obj_Penis: shown while the game is complete and the clock stands above 1.
void CompletedAtNight(Scope& s) {
    Instance self = s.self;
    // 1.
    if (!instance_exists(s, obj::obj_Steam)) return;
    // 2. and 3.
    if (ObjectVar(obj::obj_Steam, v::Complete_100) == 1)
        self[b::visible] = Global()[g::Time] > 1 ? 1 : 0;
    else
        self[b::visible] = 0;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_TIP_Step_0) {
    QVL_SCOPE(s);
    CompletedAtNight(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Penis_Step_0) {
    QVL_SCOPE(s);
    CompletedAtNight(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ComeLater_Create_0) {
    QVL_SCOPE(s);
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ComeLater_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (!instance_exists(s, obj::obj_Steam)) return result;
    if (Global()[g::Progress] == 100) {
        // 2.
        self[b::image_single] = 1;
        if (!instance_exists(s, obj::obj_Croco)) instance_create(s, self[b::x], self[b::y], obj::obj_Croco);
    } else {
        // 3.
        self[b::image_single] = 0;
    }
    return result;
}

}  // namespace game
