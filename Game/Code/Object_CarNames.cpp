// obj_CarNames: the picture of the name of the car the player gets into, faded in and out over
// about two seconds near the bottom of the screen; one frame of its sprite for each car object.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The car object's frame; mission, race, enemy and story cars share frame 17.
double CarNameFrame(const Value& object) {
    struct Entry {
        int object;
        double frame;
    };
    static constexpr Entry kFrames[] = {
        {obj::obj_Limo, 0},   {obj::obj_Ambulance, 1}, {obj::obj_Police, 2}, {obj::obj_Car4, 3},
        {obj::obj_Car2, 4},   {obj::obj_Car5, 5},      {obj::obj_Car12, 6},  {obj::obj_Car6, 7},
        {obj::obj_Car13, 8},  {obj::obj_Car10, 9},     {obj::obj_Car9, 10},
        {obj::obj_Car3, 11},  {obj::obj_Car8, 12},     {obj::obj_Car1, 13},  {obj::obj_Car14, 14},
        {obj::obj_Car7, 15},  {obj::obj_Car11, 16},    {obj::obj_Croco, 18},
    };
    for (const Entry& e : kFrames)
        if (object == e.object) return e.frame;
    return 17;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_CarNames_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::image_speed] = 0;
    self[b::image_index] = 0;
    self[b::image_alpha] = 0;
    self[v::Alpha] = 0;
    // 2. The car's own object, not its parent.
    self[b::image_index] = CarNameFrame(GetOn(Global()[g::Car], b::object_index));
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CarNames_Step_0) {
    QVL_SCOPE(s);
    s.self[b::x] = GetOn(obj::obj_Camera, b::x);
    s.self[b::y] = GetOn(obj::obj_Camera, b::y);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CarNames_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1, 2. Scaled per axis from the 1920 x 1080 design screen.
    self[v::gx] = window_get_width(s);
    self[v::gy] = window_get_height(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    self[v::GUIScaleY] = clamp(s, self[v::gy] / 1080, 0.2, 5);
    // 3 to 6. Up to 3, then down; gone below 0.
    if (self[b::image_alpha] < 3 && self[v::Alpha] == 0) self[b::image_alpha] += 0.05;
    if (self[b::image_alpha] >= 3 && self[v::Alpha] == 0) self[v::Alpha] = 1;
    if (self[b::image_alpha] > 0 && self[v::Alpha] == 1) self[b::image_alpha] -= 0.05;
    if (self[b::image_alpha] <= 0 && self[v::Alpha] == 1) instance_destroy(s);
    // 7.
    draw_sprite_ext(s, self[b::sprite_index], self[b::image_index], 960 * self[v::GUIScale], 960 * self[v::GUIScaleY],
                    self[v::GUIScale], self[v::GUIScaleY], 0, c_white, self[b::image_alpha]);
    return result;
}

// Drawn on the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_CarNames_Draw_0) { return result; }

}  // namespace game
