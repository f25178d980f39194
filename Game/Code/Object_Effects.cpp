// Weather, blood and blasts. obj_Rain keeps rain falling over the view and now and then lets
// lightning flash through the controller's bloom; the blood decals lie where hits and bodies left
// them until the camera is far away; obj_Explosion is one fireball and obj_Explosion2 a blast's
// sound and the fire that burns after it.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The controller's bloom: writes both settings on every controller.
void RainSetBloom(Scope& s, const Value& intensity, const Value& blur) {
    With(s, obj::obj_Game, [&](Scope& w) { w.self[v::bl1] = intensity; });
    With(s, obj::obj_Game, [&](Scope& w) { w.self[v::bl2] = blur; });
}

// A decal is removed once its box is more than 3200 pixels from the camera's.
void BloodStep(Scope& s) {
    if (distance_to_object(s, obj::obj_Camera) - 3200 > 0) instance_destroy(s);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Rain_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::pemit] = part_emitter_create(s, Global()[g::ParticleA]);
    self[b::alarm][0] = 100 + random(s, 50);
    self[v::lightning] = 0;
    self[b::alarm][11] = 2;
    return result;
}

// A burst of 30 drops of one kind over view 0 and 50 pixels around it, every second step.
QVL_FUNCTION(qvl_Object_obj_Rain_Alarm_11) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value system = Global()[g::ParticleA];
    const Value vx = self[b::view_xview][0], vy = self[b::view_yview][0];
    part_emitter_region(s, system, self[v::pemit], vx - 50, vx + self[b::view_wview][0] + 50, vy - 50,
                        vy + self[b::view_hview][0] + 50, 0, 0);
    self[v::r] = choose(s, ObjectVar(obj::obj_Game, v::Rain), ObjectVar(obj::obj_Game, v::Rain2));
    part_emitter_burst(s, system, self[v::pemit], self[v::r], 30);
    self[b::alarm][11] = 2;
    return result;
}

// Lightning: thunder and 50 steps of flash.
QVL_FUNCTION(qvl_Object_obj_Rain_Alarm_0) {
    QVL_SCOPE(s);
    s.self[b::alarm][0] = 1000 + random(s, 1000);
    CallScript(qvl_Script_audio_play_sound2, s, snd_Lightning, 0, 0);
    s.self[v::lightning] = 50;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Rain_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    if (self[v::lightning] > 0) {
        // 2. A new random bloom in every flash step.
        self[v::lightning] -= 1;
        RainSetBloom(s, random(s, 1), 0.001953125);
    } else {
        // 3.
        RainSetBloom(s, 0, 0);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BloodFloor_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::image_single] = random(s, 10);
    self[v::scale] = random(s, 0.5);
    self[b::image_xscale] = self[v::scale] + 0.5;
    self[b::image_yscale] = self[v::scale] + 0.5;
    self[b::image_angle] = random(s, 360);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BloodFloor_Step_0) {
    QVL_SCOPE(s);
    BloodStep(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BloodSplat_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::image_single] = random(s, 10);
    self[v::scale] = 1.1 - random(s, 0.2);
    self[b::image_xscale] = self[v::scale];
    self[b::image_yscale] = self[v::scale];
    self[b::image_angle] = random(s, 360);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_BloodSplat_Step_0) {
    QVL_SCOPE(s);
    BloodStep(s);
    return result;
}

// A fireball: 25 to 40 steps of flames and smoke around it.
QVL_FUNCTION(qvl_Object_obj_Explosion_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::alarm][0] = 25 + random(s, 15);
    part_particles_create(s, Global()[g::ParticleA], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Explo2), 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explosion_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value system = Global()[g::ParticleA];
    for (const GameVar type : {v::Explo1, v::Smoke2}) {
        const Value x = self[b::x] - 100 + random(s, 200);
        const Value y = self[b::y] - 100 + random(s, 200);
        part_particles_create(s, system, x, y, ObjectVar(obj::obj_Game, type), 1);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explosion_Alarm_0) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explosion_Destroy_0) {
    QVL_SCOPE(s);
    return result;
}

// The blast's sound, and 50 fire points that burn from the first second to past the second.
QVL_FUNCTION(qvl_Object_obj_Explosion2_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::visible] = false;
    self[b::alarm][0] = 60;
    self[b::alarm][1] = 125;
    self[v::Ready] = 0;
    for (self[v::i] = 0; self[v::i] < 50; self[v::i] += 1) {
        const int32_t n = int32_t(self[v::i].Real());
        self[v::FireX][n] = self[b::x] - 100 + random(s, 200);
        self[v::FireY][n] = self[b::y] - 100 + random(s, 200);
    }
    CallScript(qvl_Script_audio_play_sound2, s, choose(s, snd_Explosion1, snd_Explosion2, snd_Explosion3), 0, 0);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explosion2_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::Ready] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explosion2_Alarm_1) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Explosion2_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (self[v::Ready] == 1) {
        const Value system = Global()[g::ParticleA];
        const Value fire = ObjectVar(obj::obj_Game, v::Fire);
        for (self[v::i] = 0; self[v::i] < 50; self[v::i] += 1) {
            const int32_t n = int32_t(self[v::i].Real());
            part_particles_create(s, system, self[v::FireX][n], self[v::FireY][n], fire, 1);
        }
    }
    return result;
}

}  // namespace game
