// obj_Player: the player character on foot. Its creation, its end (by death, by a car taking it
// in, by the room ending), the empty contact with the solid world, and the order in which its Step
// runs the phases kept in the Object_Player_* files.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Player_MagazineReturn(Scope& s) {
    Instance global = Global();
    global[g::Weapon][Index(global[g::SelWeapon])] += global[g::Clip];
    global[g::Clip] = 0;
    s.self[v::Reload] = 0;
}

QVL_FUNCTION(qvl_Object_obj_Player_Create_0) {
    QVL_SCOPE(s);
    // 1.
    Global()[g::PlayerDead] = 0;
    // 2.
    s.self[v::Height] = 50;
    s.self[v::Shadow] = 2;
    s.self[v::ShadowSprite] = spr_ShadowMan;
    // 3.
    s.self[v::MaxSpeed] = 0.42;
    s.self[v::MaxRunSpeed] = 0.68;
    s.self[v::Body] = spr_PlayerBody;
    // 4.
    s.self[v::Depth] = s.self[b::depth];
    // 5.
    s.self[v::FireRate] = 0;
    s.self[v::Reload] = 0;
    s.self[v::ReloadT] = 0;
    s.self[v::Punch] = 0;
    s.self[v::PunchAnim] = 0;
    s.self[v::PunchSprite] = spr_PlayerPunch;
    // 6.
    s.self[v::Anim] = 0;
    s.self[v::AnimSpeed] = 0.5;
    s.self[v::AnimFrames] = 20;
    // 7.
    s.self[b::image_speed] = 0;
    s.self[b::image_single] = 0;
    // 8.
    s.self[v::dir] = 0;
    s.self[v::Throw] = 0;
    s.self[v::GetIn] = 0;
    s.self[v::GetInTimer] = 0;
    // 9. The planner that steers the walk to a car.
    mp_potential_settings(s, 85, 5, 5, 1);
    // 10.
    s.self[v::saying] = 0;
    s.self[v::Jump] = 1;
    s.self[v::Running] = 0;
    // 11. The first idle check.
    s.self[b::alarm][1] = 300;
    // 12.
    s.self[v::prevx] = s.self[b::phy_position_x];
    s.self[v::prevy] = s.self[b::phy_position_y];
    return result;
}

// However the player ends, a loaded magazine goes back to the reserve.
QVL_FUNCTION(qvl_Object_obj_Player_Destroy_0) {
    QVL_SCOPE(s);
    if (Global()[g::Clip] > 0) Player_MagazineReturn(s);
    return result;
}

// With a firearm selected the magazine goes back whatever it holds; fists and bat have none.
QVL_FUNCTION(qvl_Object_obj_Player_Other_5) {
    QVL_SCOPE(s);
    if (Global()[g::SelWeapon] > 2) Player_MagazineReturn(s);
    return result;
}

// Present so that the world's blocks hold the player back; nothing is scripted on contact.
QVL_FUNCTION(qvl_Object_obj_Player_Collision_450) { return result; }

QVL_FUNCTION(qvl_Object_obj_Player_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1. Farther from the camera, drawn later.
    s.self[b::depth] = s.self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x),
                                                              ObjectVar(obj::obj_Camera, b::y));
    // 2.
    if (global[g::Paused] == 0) Player_Health(s);
    // 3.
    if (global[g::Paused] == 0 && s.self[v::GetIn] == 0) {
        Player_Facing(s);
        if (global[g::Controls] == 0) Player_MoveStyle0(s);
    }
    // 4.
    if (global[g::Paused] == 0) Player_Swing(s);
    // 5.
    if (global[g::Paused] == 0) Player_AttackDelay(s);
    // 6.
    if (global[g::Paused] == 0 && global[g::Weapons] == 1) Player_SelectWeapon(s);
    // 7.
    if (global[g::Paused] == 0 && global[g::SelWeapon] > 2) Player_Reload(s);
    // 8.
    if (global[g::Intro] == 1 && s.self[b::path_index] != -1) Player_IntroWalk(s);
    // 9.
    Player_WalkCycle(s);
    // 10.
    Player_Footsteps(s);
    // 11.
    if (s.self[v::GetIn] == 1) Player_WalkToCar(s);
    // 12.
    if (global[g::Controls] == 1 && global[g::Paused] == 0) Player_MoveStyle1(s);
    // 13.
    Player_RunningCleanUp(s);
    // 14.
    Player_GetInKey(s);
    return result;
}

}  // namespace game
