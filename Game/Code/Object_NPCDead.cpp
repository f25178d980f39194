// The corpses: obj_NPCDead, the body every dying walker leaves (in the city one in three calls an
// ambulance, and it goes once it is far behind the camera), the scenery corpse obj_NPCDeadFixed and
// obj_JohnDead. All three lie on a blood pool under a soft drop shadow.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The start every corpse shares: its depth kept, the pose still, the stain under it.
void CorpseCreate(Scope& s) {
    Instance self = s.self;
    self[v::Depth] = self[b::depth];
    self[b::image_speed] = 0;
    instance_create(s, self[b::x], self[b::y], obj::obj_BloodFloor);
}

void CorpseDraw(Scope& s) {
    Instance self = s.self;
    const Value quality = Global()[g::ShadowQuality];
    // 1.
    if (quality >= 3) {
        draw_sprite_ext(s, self[b::sprite_index], self[b::image_index], self[b::x] - 6, self[b::y] - 6, 1, 1,
                        self[b::image_angle], c_black, 0.26);
        draw_sprite_ext(s, self[b::sprite_index], self[b::image_index], self[b::x] - 3, self[b::y] - 3, 1, 1,
                        self[b::image_angle], c_black, 0.26);
    }
    // 2.
    if (quality > -1 && quality < 3)
        draw_sprite_ext(s, self[b::sprite_index], self[b::image_index], self[b::x] - 3, self[b::y] - 3, 1, 1,
                        self[b::image_angle], c_black, 0.4);
    // 3.
    draw_sprite_ext(s, spr_DeadBlood, self[b::image_index], self[b::x], self[b::y], 1, 1, self[b::image_angle], c_white,
                    1);
    // 4.
    draw_self(s);
}

// The traffic spawn markers an ambulance may set out from, in the order they are searched.
constexpr int32_t kCarSpawners[] = {obj::obj_CarSpawnR, obj::obj_CarSpawnL, obj::obj_CarSpawnU, obj::obj_CarSpawnD};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_NPCDead_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    CorpseCreate(s);
    self[v::KillCount] = 0;
    self[v::Ambulance] = choose(s, 1, 2, 3);
    self[b::alarm][0] = 50;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCDead_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (!(self[v::Ambulance] == 1 && self[b::room] == rm::rm_Game)) return result;
    // 2.
    self[v::n] = 999999;
    self[v::n2] = self[b::id];
    // 3.
    for (int32_t spawner : kCarSpawners) {
        With(s, spawner, [](Scope& w) {
            Instance corpse = w.other;
            w.self[v::near] = distance_to_object(w, obj::obj_Camera);
            if (w.self[v::near] < corpse[v::n] && w.self[v::near] > 1300) {
                corpse[v::n] = w.self[v::near];
                corpse[v::n2] = w.self[b::id];
            }
        });
    }
    // 4.
    if (!instance_exists(s, obj::obj_Ambulance)) {
        self[v::i] = instance_create(s, GetOn(self[v::n2], b::x), GetOn(self[v::n2], b::y), obj::obj_Ambulance);
        SetOn(self[v::i], v::Driving, 4.2);
        SetOn(self[v::i], v::PoliceAlert, 1);
        SetOn(self[v::i], v::NPC, 1);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCDead_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::depth] = self[v::Depth] + 5000;
    if (distance_to_object(s, obj::obj_Camera) > 3200) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCDead_Draw_0) {
    QVL_SCOPE(s);
    CorpseDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCDeadFixed_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    CorpseCreate(s);
    self[b::sprite_index] = choose(s, spr_Man1Fall, spr_Man2Fall, spr_Man3Fall, spr_Man4Fall, spr_Man5Fall);
    self[b::image_single] = choose(s, 3, 4, 5);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCDeadFixed_Step_0) {
    QVL_SCOPE(s);
    s.self[b::depth] = s.self[v::Depth] + 5000;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCDeadFixed_Draw_0) {
    QVL_SCOPE(s);
    CorpseDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_JohnDead_Create_0) {
    QVL_SCOPE(s);
    CorpseCreate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_JohnDead_Step_0) {
    QVL_SCOPE(s);
    s.self[b::depth] = s.self[v::Depth] + 5000;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_JohnDead_Draw_0) {
    QVL_SCOPE(s);
    CorpseDraw(s);
    return result;
}

}  // namespace game
