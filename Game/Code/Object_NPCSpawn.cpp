// The city's spawn markers: obj_NPCSpawn brings groups of pedestrians, now and then an officer, and
// drops rats, puddles and litter; obj_NPCSpawn2 brings a homeless person or a smoker who stands on
// its spot facing the marker's way. Both spawn only out of the camera's sight (beyond 1,400 px) and
// below the crowd cap of 42, on an alarm whose period grows with the distance to the camera.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double kCrowdCap = 42;

void SpawnerCreate(Scope& s) { s.self[b::alarm][0] = 50 + random(s, 150); }

// Steps 1 and 2 of both alarms: the distance to the camera, and the next alarm by it.
Value SpawnerRearm(Scope& s) {
    const Value d = distance_to_object(s, obj::obj_Camera);
    s.self[b::alarm][0] = random(s, 125) + (100 + d * 0.6) / 20;
    return d;
}

// A random spot up to 140 px from the marker on one axis, most often near it; the subtracted share
// is drawn first, as written.
Value Scatter(Scope& s, const Value& at) {
    const Value minus = random(s, 140);
    const Value plus = random(s, 140);
    return at - minus + plus;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_NPCSpawn_Create_0) {
    QVL_SCOPE(s);
    SpawnerCreate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCSpawn_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1, 2.
    const Value d = SpawnerRearm(s);
    // 3.
    if (Global()[g::NPCCount] < kCrowdCap) {
        const Value group = choose(s, 1, 2, 3, 2, 1);
        if (d > 1400 && place_free(s, self[b::x], self[b::y])) {
            const Value r = random(s, 13);
            if (r > 12) {
                if (instance_number(s, obj::obj_Cop) <= 3) {
                    self[v::i] = instance_create(s, self[b::x], self[b::y], obj::obj_Cop);
                    SetOn(self[v::i], v::dir, choose(s, 0, 180));
                }
            } else {
                for (int n = 0; n < Index(group); ++n) {
                    // Drawn in the order written: the x offset first.
                    const Value x = self[b::x] - 50 + random(s, 100);
                    const Value y = self[b::y] - 50 + random(s, 100);
                    self[v::i] = instance_create(s, x, y, obj::obj_NPC);
                    SetOn(self[v::i], v::dir, choose(s, 0, 180));
                }
            }
        }
    }
    // 4.
    self[v::ts] = choose(s, 0, 1, 2);
    // 5.
    if (Global()[g::Gfx] > 0 && self[v::ts] == 2 && distance_to_object(s, obj::obj_Camera) > 1000) {
        if (distance_to_object(s, obj::obj_Rat) > 500) instance_create(s, self[b::x], self[b::y], obj::obj_Rat);
        if (distance_to_object(s, obj::obj_Puddle) > 200) {
            const Value x = Scatter(s, self[b::x]);
            const Value y = Scatter(s, self[b::y]);
            instance_create(s, x, y, obj::obj_Puddle);
        }
        if (distance_to_object(s, obj::obj_ThrownStuff) > 200) {
            const Value x = Scatter(s, self[b::x]);
            const Value y = Scatter(s, self[b::y]);
            instance_create(s, x, y, obj::obj_ThrownStuff);
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCSpawn2_Create_0) {
    QVL_SCOPE(s);
    SpawnerCreate(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPCSpawn2_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1, 2.
    const Value d = SpawnerRearm(s);
    // 3.
    if (Global()[g::NPCCount] < kCrowdCap && d > 1400 && place_free(s, self[b::x], self[b::y])) {
        const Value kind = choose(s, obj::obj_Homeless, obj::obj_Smoker);
        const Value x = self[b::x] - 10 + random(s, 10);
        const Value y = self[b::y] - 10 + random(s, 10);
        self[v::i] = instance_create(s, x, y, kind);
        const Value angle = self[b::image_angle];
        SetOn(self[v::i], v::dir, angle);
        SetOn(self[v::i], b::direction, angle);
        SetOn(self[v::i], b::phy_rotation, -angle);
        SetOn(self[v::i], b::image_angle, angle);
        SetOn(self[v::i], v::dir2, angle);
    }
    return result;
}

}  // namespace game
