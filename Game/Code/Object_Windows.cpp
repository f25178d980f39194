// The breakable windows of the mission interiors and the glass panes among them. Both stand as
// static bodies in the walls and keep their cells forbidden in the enemies' planning grid; a
// window lights the room the frame after it is made. A hit sets Broken to 1 (the weapons' hit
// objects do it); the next Step bursts shards at the middle of the pane, plays a glass sound and
// lays the slab flat at the bottom of the draw order. A broken window still blocks; a broken pane
// gives way: its body leaves the world and its cells are free again.
#include "Game/Code/Blocks.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr double kWindowBrokenSprite = 539;
constexpr double kWindowSide1Sprite = 538, kWindowSide2Sprite = 537;
constexpr double kBottle1Sound = 51, kBottle2Sound = 52;

// Create steps 1 to 8, common to windows and panes: the drawing's values, the facing, the
// planning cells freed under the pane until Alarm 0 forbids them again, the static body, and the
// state with the sound and the broken picture's angle drawn now.
void WindowCreate(const Scope& s) {
    Instance self = s.self;
    // 1. and 2.
    Slab_Looks(s, kWindowSide1Sprite, kWindowSide2Sprite);
    // 3. and 4.
    self[v::Rotate] = -self[b::image_angle];
    self[v::val] = -70;
    // 5.
    Slab_MarkCells(s, false);
    // 6. The body's box runs the whole length of the pane and from its origin across.
    const Value fixture = physics_fixture_create(s);
    physics_fixture_set_polygon_shape(s, fixture);
    physics_fixture_add_point(s, fixture, -37, 0);
    physics_fixture_add_point(s, fixture, 113, 0);
    physics_fixture_add_point(s, fixture, 113, 16);
    physics_fixture_add_point(s, fixture, -37, 16);
    physics_fixture_set_density(s, fixture, 0);
    physics_fixture_set_angular_damping(s, fixture, 1);
    physics_fixture_set_linear_damping(s, fixture, 9999);
    physics_fixture_set_collision_group(s, fixture, 1);
    physics_fixture_bind(s, fixture, self[b::id]);
    physics_fixture_delete(s, fixture);
    // 7.
    self[b::phy_rotation] = -self[b::image_angle];
    // 8.
    self[v::Broken] = 0;
    self[v::BreakSound] = choose(s, kBottle1Sound, kBottle2Sound);
    self[v::BrokenAngle] = random(s, 360);
}

// Step 1 to 5, common to windows and panes: culling, the depth by the camera (a hit pane lies
// under everything), and the body held where it stands.
void WindowStep(const Scope& s) {
    Instance self = s.self;
    self[v::voffs] = 200;
    Block_CullToView(s);
    Slab_Probes(s, 10);
    if (self[v::Broken] == 0)
        Slab_ProbeDepth(s, true);
    else
        self[b::depth] = 50000;
    Slab_HoldPosition(s);
}

// The burst of 30 to 39 shards at the middle of the pane, the state, the sound.
void WindowShatter(const Scope& s) {
    Instance self = s.self;
    part_particles_create(s, Global()[g::ParticleA],
                          self[b::phy_position_x] + lengthdir_x(s, 38, self[b::phy_rotation]),
                          self[b::phy_position_y] - lengthdir_y(s, 38, self[b::phy_rotation]),
                          ObjectVar(obj::obj_Game, v::Window), Value(30) + random(s, 10));
    self[v::Broken] = 2;
    CallScript(qvl_Script_audio_play_sound2, s, self[v::BreakSound], 0, 0);
}

// Whole (or hit but not yet broken): the slab; broken: two pictures of glass flat on the floor,
// one along the pane and one at its own angle.
void WindowDraw(const Scope& s) {
    Instance self = s.self;
    if (self[v::Broken] < 2) {
        Slab_Draw(s);
        return;
    }
    draw_sprite_ext(s, kWindowBrokenSprite, 0, self[b::x], self[b::y], 1, 1, -self[b::phy_rotation], c_white, 1);
    draw_sprite_ext(s, kWindowBrokenSprite, 1, self[b::x], self[b::y], 1, 1, self[v::BrokenAngle], c_white, 1);
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_WindowBlock_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    WindowCreate(s);
    // 9. The room light's colour and the beam; the room's creation code may change both.
    self[v::Color] = 13103359;
    self[v::Rays] = 1;
    // 10.
    self[b::alarm][0] = 1;
    self[b::alarm][1] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_WindowBlock_Alarm_0) {
    QVL_SCOPE(s);
    // The cells under the pane forbidden in the planning grid, for good.
    Slab_MarkCells(s, true);
    return result;
}

// The lights: a beam turned with the window, unless its room turned the rays off, and a room light
// in the window's colour.
QVL_FUNCTION(qvl_Object_obj_WindowBlock_Alarm_1) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (self[v::Rays] == 1) {
        self[v::wl] = instance_create(s, self[b::x], self[b::y], obj::obj_WindowLight);
        SetOn(self[v::wl], b::image_angle, -self[b::phy_rotation]);
    }
    self[v::lt] = instance_create(s, self[b::x], self[b::y], obj::obj_RoomLight);
    SetOn(self[v::lt], v::Radius, 1.5);
    SetOn(self[v::lt], v::Color, self[v::Color]);
    SetOn(self[v::lt], b::image_blend, GetOn(self[v::lt], v::Color));
    SetOn(self[v::lt], b::image_alpha, 0.5);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_WindowBlock_Step_0) {
    QVL_SCOPE(s);
    WindowStep(s);
    if (s.self[v::Broken] == 1) WindowShatter(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_WindowBlock_Draw_0) {
    QVL_SCOPE(s);
    WindowDraw(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Glass_Create_0) {
    QVL_SCOPE(s);
    WindowCreate(s);
    s.self[b::alarm][0] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Glass_Alarm_0) {
    QVL_SCOPE(s);
    // The cells under the pane forbidden in the planning grid, for good.
    Slab_MarkCells(s, true);
    return result;
}

// A pane that breaks frees its cells and leaves the world before it shatters.
QVL_FUNCTION(qvl_Object_obj_Glass_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    WindowStep(s);
    if (self[v::Broken] == 1) {
        Slab_MarkCells(s, false);
        self[b::phy_active] = 0;
        WindowShatter(s);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Glass_Draw_0) {
    QVL_SCOPE(s);
    WindowDraw(s);
    return result;
}

}  // namespace game
