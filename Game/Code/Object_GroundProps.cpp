// Flat things on the ground: puddles, litter and help signs. Their parent obj_Optimize hides a
// child while it lies wholly outside view 0 and shows it while it crosses the view's edge; the
// props lie at a depth that grows with their distance from the camera, and all but the placed
// puddles go once they are far from it. Puddles splash when something walks or drives into them.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// Flat, a random frame and a random angle (the frame drawn from random(5) modulo the frames).
void GroundPropCreate(Scope& s) {
    Instance self = s.self;
    self[v::Shadow] = 0;
    self[v::Height] = 0;
    self[v::Depth] = self[b::depth];
    self[b::image_single] = random(s, 5);
    self[b::image_speed] = 0;
    self[b::image_angle] = random(s, 360);
}

// The depth follows the distance to the camera; a removable prop goes beyond 1500 pixels.
void GroundPropStep(Scope& s, bool removable) {
    Instance self = s.self;
    self[v::dp2] = distance_to_point(s, ObjectVar(obj::obj_Camera, b::x), ObjectVar(obj::obj_Camera, b::y));
    self[b::depth] = self[v::Depth] + self[v::dp2];
    if (removable && self[v::dp2] - 1500 > 0) instance_destroy(s);
}

// Water sprays around the puddle's centre, small twice as often as medium.
void PuddleSpray(Scope& s) {
    Instance self = s.self;
    const Value x = self[b::phy_position_x] - 50 + random(s, 100);
    const Value y = self[b::phy_position_y] - 50 + random(s, 100);
    effect_create_below(s, 3, x, y, choose(s, 0, 0.5, 1), 10919051);
}

void PuddleSplashSound(Scope& s) {
    CallScript(qvl_Script_audio_play_sound2, s, choose(s, snd_Splash1, snd_Splash2), 0, 0);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Optimize_Other_40) {
    QVL_SCOPE(s);
    s.self[b::visible] = false;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Optimize_Other_50) {
    QVL_SCOPE(s);
    s.self[b::visible] = true;
    return result;
}

#define GROUND_PROP(name, removable)             \
    QVL_FUNCTION(qvl_Object_##name##_Create_0) { \
        QVL_SCOPE(s);                            \
        GroundPropCreate(s);                     \
        return result;                           \
    }                                            \
    QVL_FUNCTION(qvl_Object_##name##_Step_0) {   \
        QVL_SCOPE(s);                            \
        GroundPropStep(s, removable);            \
        return result;                           \
    }
GROUND_PROP(obj_FixedPuddle, false)
GROUND_PROP(obj_Puddle, true)
GROUND_PROP(obj_ThrownStuff, true)
GROUND_PROP(obj_HelpSign, true)
#undef GROUND_PROP

// The player splashes with a sound; cars, road blocks and the other walkers without one.
#define PUDDLE_SPLASHES(name)                         \
    QVL_FUNCTION(qvl_Object_##name##_Collision_454) { \
        QVL_SCOPE(s);                                 \
        PuddleSplashSound(s);                         \
        PuddleSpray(s);                               \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##name##_Collision_450) { \
        QVL_SCOPE(s);                                 \
        PuddleSpray(s);                               \
        return result;                                \
    }                                                 \
    QVL_FUNCTION(qvl_Object_##name##_Collision_449) { \
        QVL_SCOPE(s);                                 \
        PuddleSpray(s);                               \
        return result;                                \
    }
PUDDLE_SPLASHES(obj_FixedPuddle)
PUDDLE_SPLASHES(obj_Puddle)
#undef PUDDLE_SPLASHES

}  // namespace game
