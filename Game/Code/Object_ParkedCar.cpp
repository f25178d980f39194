// obj_ParkedCar: a parking place that keeps a driverless car standing on its spot. Far from the
// camera, with nothing of the car family covering its point, it makes one of eight street models
// ten steps later, turned to its own angle.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_ParkedCar_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Spawning] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ParkedCar_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (distance_to_object(s, obj::obj_Camera) > 1600 &&
        collision_point(s, self[b::x], self[b::y], obj::obj_ParentCar, true, true) == noone &&
        self[v::Spawning] == 0) {
        self[v::Spawning] = 1;
        self[b::alarm][0] = 10;
    }
    return result;
}

// A car that rolled onto the spot meanwhile keeps the place due for good.
QVL_FUNCTION(qvl_Object_obj_ParkedCar_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (collision_point(s, self[b::x], self[b::y], obj::obj_ParentCar, true, true) != noone) return result;
    // 2.1.
    self[v::ParkedModel] = choose(s, obj::obj_Car1, obj::obj_Car7, obj::obj_Car6, obj::obj_Car4, obj::obj_Car3,
                                  obj::obj_Car8, obj::obj_Car9, obj::obj_Car11);
    // 2.2.
    self[v::i] = instance_create(s, self[b::x], self[b::y], self[v::ParkedModel]);
    // 2.3. Parked: turned to the place, nobody inside.
    const Value car = self[v::i];
    SetOn(car, b::direction, self[b::image_angle]);
    SetOn(car, b::phy_rotation, -self[b::image_angle]);
    SetOn(car, v::dir, self[b::image_angle]);
    SetOn(car, v::Driving, -1);
    SetOn(car, b::image_angle, GetOn(car, b::direction));
    SetOn(car, v::NPC, 0);
    // 2.4.
    self[v::Spawning] = 0;
    return result;
}

}  // namespace game
