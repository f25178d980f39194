// The two cars that only side missions make: the neighbour's car, which glows in the street until
// it is wrecked, and Nabo's special car, which is to be stolen and delivered. Each Create repeats
// the parent car's set-up with values of its own (the parent's Create never runs for them);
// everything else they do is the parent car's.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr Paint kNoPaint{0, 0, 0, 0, 0, 0};

//                               paint 1       paint 2   centre spawn name   top  acc  turn  damage door      horn       drive       driver
constexpr CarModel kNeighborCar{PaintSet(14), kNoPaint, 30, 1, "Parent", 29, 630, 5000, 100, 225, 122, snd_Horn3, snd_Drive3, obj::obj_NPC};
constexpr CarModel kCarNabo{PaintSet(24), kNoPaint, -70, 0, "Parent", 36, 650, 2300, 120, 225, 122, snd_Horn1, snd_Drive1, obj::obj_NPC};

}  // namespace

// The glow starts full and grows while it fades, before the car's own set-up.
QVL_FUNCTION(qvl_Object_obj_NeighborCar_Create_0) {
    QVL_SCOPE(s);
    s.self[v::efreverse] = 0;
    s.self[v::efscale] = 0.7;
    s.self[v::effade] = 1;
    CarModel_Create(s, kNeighborCar);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NeighborCar_Draw_0) {
    QVL_SCOPE(s);
    Car_GlowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CarNabo_Create_0) {
    QVL_SCOPE(s);
    CarModel_Create(s, kCarNabo);
    return result;
}

}  // namespace game
