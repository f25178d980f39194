// The two maps on the GUI layer. The minimap in the screen's bottom-right corner: a window of the
// room's map picture centred on the player, one map pixel to one GUI pixel, with the hostiles and
// the mission target and, in the city while no activity runs, the challenge starts, the givers and
// the fight club; the player's mark and the frame on top. The city map: the whole city while Tab
// is held, unfolding and folding, with the same marks once it lies open.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// The id of the placed marker that the camera keeps in entry n of its list.
Value CameraMarker(int32_t n) {
    Value id;
    Variable_GetOn(obj::obj_Camera, v::InstanceID.slot, n, id.Raw());
    return id;
}

// A family of marks: the instances the target denotes, with frame F of spr_Map, or for the
// challenge markers frame base + the done flag of camera entry `entry`; `shown` marks the givers
// that must be visible.
struct MarkFamily {
    int32_t target;
    double frame;
    int32_t entry;  // 0: a fixed frame
    bool shown;
};

constexpr MarkFamily kFreeRoamMarks[] = {
    {obj::obj_Challenge1, 4, 1, false},   {obj::obj_Challenge2, 4, 2, false},  {obj::obj_Challenge3, 4, 3, false},
    {obj::obj_Challenge4, 6, 4, false},   {obj::obj_Challenge5, 6, 5, false},  {obj::obj_Challenge6, 6, 6, false},
    {obj::obj_Challenge11, 6, 20, false}, {obj::obj_Challenge7, 8, 7, false},  {obj::obj_Challenge8, 8, 8, false},
    {obj::obj_Challenge9, 8, 9, false},   {obj::obj_Challenge10, 4, 19, false}, {obj::obj_SideMission1, 10, 0, true},
    {obj::obj_SideMission2, 10, 0, true}, {obj::obj_SideMission3, 10, 0, true}, {obj::obj_SideMission4, 10, 0, true},
    {obj::obj_FightClub, 11, 0, true},    {obj::obj_Cat2, 12, 0, true},        {obj::obj_Pedro1, 13, 0, true},
    {obj::obj_Pedro2, 13, 0, true},       {obj::obj_Nabo, 14, 0, true},
};

// Step 8 for one family: each instance inside the window, strictly, at its place on the map.
void DrawMarks(Scope& s, const Value& target, double base, int32_t entry, bool shown) {
    Instance map = s.self;
    if (!instance_exists(s, target)) return;
    With(s, target, [&](Scope& w) {
        Instance one = w.self;
        if (shown && !(one[b::visible] == 1)) return;
        // A challenge's frame shows the done flag of the marker the camera keeps.
        Value frame = base;
        if (entry > 0) frame = base + GetOn(CameraMarker(entry), b::image_single);
        map[v::ex] = 10 * (one[b::x] / map[b::room_width] * 100);
        map[v::ey] = 10 * (one[b::y] / map[b::room_height] * 100);
        if (map[v::ex] > map[v::dx] && map[v::ex] < map[v::dx2] && map[v::ey] > map[v::dy] && map[v::ey] < map[v::dy2]) {
            const Value S = map[v::GUIScale], T = map[v::GUIScaleY];
            draw_sprite_ext(w, spr_Map, frame, map[v::xx] * S + ((map[v::dx2] - map[v::px]) - map[v::px] + map[v::ex]),
                            map[v::yy] * T + ((map[v::dy2] - map[v::py]) - map[v::py] + map[v::ey]), S, T, 0, c_white, 1);
        }
    });
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Map_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::xx] = 1646;
    self[v::yy] = 818;
    self[v::xx2] = 235;
    self[v::yy2] = 235;
    self[v::px] = 0;
    self[v::py] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Map_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    // 2. The city is frame 0, the mission rooms 1 to 10.
    self[v::Map] = 0;
    for (int32_t r = 9; r <= 19; ++r) {
        if (self[b::room] == r) {
            self[v::Map] = r - 9;
            break;
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Map_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Map_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    if (global[g::Intro] == 1 || instance_exists(s, obj::obj_IntroOther) || self[b::room] == rm::rm_FightClub) return result;
    // 2.
    self[v::gx] = window_get_width(s);
    self[v::gy] = window_get_height(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    self[v::GUIScaleY] = clamp(s, self[v::gy] / 1080, 0.2, 5);
    const Value S = self[v::GUIScale], T = self[v::GUIScaleY];
    // 3.
    self[v::yoffs] = 0;
    // 4. On foot, or in the car; else where it was.
    if (instance_exists(s, obj::obj_Player)) {
        self[v::px] = 1000 * (ObjectVar(obj::obj_Player, b::phy_position_x) / self[b::room_width]);
        self[v::py] = 1000 * (ObjectVar(obj::obj_Player, b::phy_position_y) / self[b::room_height]);
    } else if (global[g::InCar] == 1 && instance_exists(s, global[g::Car])) {
        self[v::px] = 10 * (GetOn(global[g::Car], b::x) / self[b::room_width] * 100);
        self[v::py] = 10 * (GetOn(global[g::Car], b::y) / self[b::room_height] * 100);
    }
    // 5.
    self[v::dx] = clamp(s, self[v::px] - (self[v::xx2] / 2) * S, -235, 1235);
    self[v::dy] = clamp(s, (self[v::py] - self[v::yoffs]) - (self[v::yy2] / 2) * T, -235, 1235);
    self[v::dx2] = clamp(s, self[v::px] + (self[v::xx2] / 2) * S, -235, 1235);
    self[v::dy2] = clamp(s, (self[v::py] - self[v::yoffs]) + (self[v::yy2] / 2) * T, -235, 1235);
    // 6.
    draw_set_colour(s, 15789799);
    draw_rectangle(s, self[v::xx] * S, self[v::yy] * T, self[v::xx] * S + self[v::xx2] * S, self[v::yy] * T + self[v::yy2] * T,
                   false);
    // 7.
    draw_sprite_part(s, self[b::sprite_index], self[v::Map], self[v::dx], self[v::dy], self[v::xx2] * S, self[v::yy2] * T,
                     self[v::xx] * S, self[v::yy] * T);
    // 8. Hostiles and the target anywhere; the rest in the city while no activity runs.
    DrawMarks(s, obj::obj_Enemy1, 2, 0, false);
    DrawMarks(s, ObjectVar(obj::obj_Mission, v::Target), 3, 0, false);
    if (self[b::room] == rm::rm_Game && !(global[g::OnMission] == 1) && !(global[g::OnChallenge] == 1))
        for (const MarkFamily& f : kFreeRoamMarks) DrawMarks(s, f.target, f.frame, f.entry, f.shown);
    // 9. The player at the window's centre.
    draw_sprite_ext(s, spr_Map, 1, self[v::xx] * S + (self[v::dx2] - self[v::px]), self[v::yy] * T + (self[v::dy2] - self[v::py]), S,
                    T, 0, c_white, 1);
    // 10.
    draw_sprite_ext(s, spr_Map, 0, self[v::xx] * S + (self[v::xx2] / 2) * S, self[v::yy] * T + (self[v::yy2] / 2) * T, S, T, 0,
                    c_white, 1);
    return result;
}

// The city map.

namespace {

// One mark of spr_Map at map position (mx, my) of the map area.
void CityMarkAt(Scope& s, Instance map, const Value& frame, const Value& mx, const Value& my) {
    const Value S = map[v::GUIScale];
    draw_sprite_ext(s, spr_Map, frame, (map[v::xx] + mx) * S, (map[v::yy] + my) * S, S, S, 0, c_white, 1);
}

// One mark at a place of the room, through the map's transform; its map position is kept in the
// map's own ex and ey.
void CityMark(Scope& s, Instance map, const Value& frame, const Value& wx, const Value& wy) {
    map[v::ex] = map[v::OFS] * (wx / map[b::room_width]);
    map[v::ey] = map[v::OFS] * (wy / map[b::room_height]);
    CityMarkAt(s, map, frame, map[v::ex], map[v::ey]);
}

// A placed marker of the camera's list: the frame from its image_single where `single` says so.
// An entry that names no instance (a marker not placed) is skipped rather than read.
void CityPlace(Scope& s, Instance map, int32_t n, double base, bool single) {
    const Value id = CameraMarker(n);
    if (!instance_exists(s, id)) return;
    const Value frame = single ? base + GetOn(id, b::image_single) : Value(base);
    CityMark(s, map, frame, GetOn(id, b::x), GetOn(id, b::y));
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_CityMap_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::xx] = 490;
    self[v::yy] = 85;
    self[v::px] = 0;
    self[v::py] = 0;
    self[b::image_speed] = 0.5;
    self[b::image_index] = 0;
    self[v::Open] = 0;
    self[v::OFS] = 930;
    self[v::OFS2] = 100;
    return result;
}

// Unfolds while Tab is held, folds from the frame reached once it is let go, and ends at frame 0.
QVL_FUNCTION(qvl_Object_obj_CityMap_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    // 2.
    if (keyboard_check_released(s, 9)) self[v::Open] = -1;
    // 3.
    if (self[v::Open] == -1) {
        if (self[b::image_index] == 0) instance_destroy(s);
        self[b::image_speed] = -0.5;
    }
    // 4.
    if (self[v::Open] == 0 && self[b::image_index] == self[b::image_number] - 1) {
        self[b::image_speed] = 0;
        self[v::Open] = 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CityMap_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_CityMap_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    if (global[g::Intro] == 1) return result;
    // 2.
    self[v::gx] = window_get_width(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    const Value S = self[v::GUIScale];
    // 3. On foot, or in the car; else where it was.
    if (instance_exists(s, obj::obj_Player)) {
        self[v::px] = self[v::OFS] * (ObjectVar(obj::obj_Player, b::x) / self[b::room_width]);
        self[v::py] = self[v::OFS] * (ObjectVar(obj::obj_Player, b::y) / self[b::room_height]);
    } else if (global[g::InCar] == 1 && instance_exists(s, global[g::Car])) {
        self[v::px] = self[v::OFS] * (GetOn(global[g::Car], b::x) / self[b::room_width]);
        self[v::py] = self[v::OFS] * (GetOn(global[g::Car], b::y) / self[b::room_height]);
    }
    // 4.
    draw_sprite_ext(s, spr_CityMap, self[b::image_index], 429 * S, 6 * S, S, S, 0, c_white, 1);
    // 5. Folding or unfolding: the picture alone.
    if (!(self[v::Open] == 1)) return result;
    // 6.1.
    if (instance_exists(s, obj::obj_Enemy1))
        With(s, obj::obj_Enemy1, [&](Scope& w) { CityMark(w, self, 2, w.self[b::x], w.self[b::y]); });
    // 6.2. A target that is gone shows no mark.
    const Value target = ObjectVar(obj::obj_Mission, v::Target);
    if (!(target == noone) && instance_exists(s, target)) CityMark(s, self, 3, GetOn(target, b::x), GetOn(target, b::y));
    // 6.3.
    if (!(global[g::OnMission] == 1) && !(global[g::OnChallenge] == 1)) {
        // The challenge starts, open or done.
        static constexpr struct {
            int32_t entry;
            double base;
        } kChallenges[] = {{1, 4}, {2, 4}, {3, 4}, {4, 6}, {5, 6}, {6, 6}, {20, 6}, {7, 8}, {8, 8}, {9, 8}, {19, 4}};
        for (const auto& c : kChallenges) CityPlace(s, self, c.entry, c.base, true);
        VarRef side = global[g::SideMissions];
        // The givers of the first chain, each once the one before is done and until its own is.
        for (int32_t n = 0; n < 4; ++n)
            if (side[n] > 0 && !(side[n + 1] == 1)) CityPlace(s, self, 10 + n, 10, false);
        if (global[g::FightClubEnemy] < 10) CityPlace(s, self, 14, 11, false);
        if (!(side[8] == 1)) CityPlace(s, self, 15, 12, false);
        if (!(side[9] == 1)) CityPlace(s, self, 16, 13, false);
        if (!(side[10] == 1) && side[9] == 1) CityPlace(s, self, 17, 13, false);
        if (!(side[11] == 1)) CityPlace(s, self, 18, 14, false);
        if (!(side[12] == 1) && side[11] > 0) CityPlace(s, self, 18, 14, false);
    }
    // 6.4.
    CityMarkAt(s, self, 1, self[v::px], self[v::py]);
    return result;
}

}  // namespace game
