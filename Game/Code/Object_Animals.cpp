// Crows and rats. A crow cries once and flies on a physics body towards where the camera is and
// on past it; a rat scurries round its own copy of the looping path pa_Rat, now fast, now slow.
// Neither reacts to anything; both go once they are far from the camera.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Crow_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::image_speed] = 1;
    // 2.
    self[v::startx] = self[b::x];
    self[v::starty] = self[b::y];
    // 3. The body's x axis towards the camera.
    self[b::phy_rotation] = -point_direction(s, self[b::x], self[b::y], ObjectVar(obj::obj_Camera, b::x),
                                             ObjectVar(obj::obj_Camera, b::y));
    // 4.
    self[v::scale] = 0.7 + random(s, 0.2);
    self[b::image_xscale] = self[v::scale];
    self[b::image_yscale] = self[v::scale];
    // 5.
    CallScript(qvl_Script_audio_play_sound2, s, choose(s, snd_Crow1, snd_Crow2), 0, 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Crow_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The rest of the step still runs on a crow that goes.
    if (distance_to_object(s, obj::obj_Camera) - 2500 > 0) instance_destroy(s);
    // 2.
    physics_apply_local_impulse(s, 0, 0, 3, 0);
    // 3. The heading from where it started to where the camera is now.
    self[b::phy_rotation] = -point_direction(s, self[v::startx], self[v::starty], ObjectVar(obj::obj_Camera, b::x),
                                             ObjectVar(obj::obj_Camera, b::y));
    return result;
}

// The sprite heads up at angle 0.
QVL_FUNCTION(qvl_Object_obj_Crow_Draw_0) {
    QVL_SCOPE(s);
    s.self[b::image_angle] = -90 - s.self[b::phy_rotation];
    draw_self(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Rat_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::Shadow] = 0;
    self[v::Height] = 0;
    self[v::Depth] = self[b::depth];
    // 2.
    self[b::image_speed] = 0.5;
    // 3. Its own copy of the loop, started where the rat stands.
    self[v::path] = path_add(s);
    path_assign(s, self[v::path], pa_Rat);
    // 4.
    path_start(s, self[v::path], 4, 2, 0);
    // 5.
    self[b::alarm][0] = random(s, 50);
    return result;
}

// A new speed now and then.
QVL_FUNCTION(qvl_Object_obj_Rat_Alarm_0) {
    QVL_SCOPE(s);
    s.self[b::alarm][0] = 50 + random(s, 100);
    s.self[b::path_speed] = random(s, 4);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Rat_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. and 2.
    self[v::dp2] = distance_to_point(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y));
    self[b::depth] = self[v::Depth] + self[v::dp2];
    // 3.
    if (self[v::dp2] - 1500 > 0) {
        path_delete(s, self[v::path]);
        instance_destroy(s);
    }
    // 4. The running animation keyed to the speed.
    self[b::image_speed] = self[b::path_speed] / 8 + 0.01;
    return result;
}

// The current frame, turned to the direction it runs.
QVL_FUNCTION(qvl_Object_obj_Rat_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    draw_sprite_ext(s, self[b::sprite_index], self[b::image_single], self[b::x], self[b::y], 1, 1, self[b::direction],
                    c_white, 1);
    return result;
}

// The rat's path copy goes with its room, so that no copy outlives the rat.
QVL_FUNCTION(qvl_Object_obj_Rat_Other_5) {
    QVL_SCOPE(s);
    path_delete(s, s.self[v::path]);
    return result;
}

}  // namespace game
