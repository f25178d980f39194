// obj_Protester: the riot side mission's chanting crowd. A protester stands where the mission put
// it, sways its facing and chants; it is never removed for its distance from the camera, steers only
// while on screen and keeps its depth and damping in every step instead of on an alarm. Disturbed,
// it fights or runs like any pedestrian.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Object_obj_Protester_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1 to 3.
    Walker_Start(s);
    // 4.
    self[v::Skin] = choose(s, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    for (int skin = 1; skin <= 10; ++skin)
        if (self[v::Skin] == skin) Walker_SetLook(self, kPedestrianLooks[skin - 1]);
    // 5, 6.
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = -1;
    // 7.
    Walker_Counters(s);
    // 8.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[v::dir] = 0;
    self[b::direction] = 0;
    self[b::phy_rotation] = 0;
    self[v::Depth] = -99;
    // 9. The kinds the other way round from the pedestrian's.
    self[v::DirVar] = choose(s, 1, 2);
    Walker_FirstNodes(s, obj::obj_Path1, obj::obj_Path2);
    // 10.
    mp_potential_settings(s, 360, 20, 5, false);
    // 11.
    self[v::rp] = 0;
    self[v::After] = 0;
    self[v::FirstAlert] = 0;
    // 12.
    self[b::alarm][1] = 200 + random(s, 600);
    // 13.
    self[v::saying] = 0;
    // 14.
    self[v::line][0] = CallScript(qvl_Script_translate, s, "FOR THE KING!");
    self[v::line][1] = "Amdeni motmineba damtavrda...";
    self[v::line][2] = CallScript(qvl_Script_translate, s, "FOR THE KING!");
    self[v::line][3] = CallScript(qvl_Script_translate, s, "FOR THE KING!");
    self[v::line][4] = CallScript(qvl_Script_translate, s, "FOR THE KING!");
    // 15.
    self[v::VarSet] = 10;
    self[v::VarSet2] = 0;
    self[v::SetRot] = self[b::phy_rotation];
    self[v::SetRot2] = self[b::phy_rotation];
    self[v::RandomRot] = 100;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Protester_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (self[v::Target] != kNoone && self[b::visible] == 1) {
        Walker_Steer(s, 5, true);
    } else if (self[v::Walk] == 1) {
        self[v::Walk] = 0;
        self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_Path2);
    }
    // 2.
    Walker_LookAbout(s);
    if (self[v::Walk] == -1 && self[v::SetRot2] != 0)
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], self[v::SetRot2], 0.25);
    // 3.
    if (self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        physics_apply_local_force(s, 0, 0, self[v::MaxSpeed], 0);
    }
    // 4.
    if (self[v::Walk] == 2) {
        self[v::Walk] = choose(s, 2.1, 2.2);
        self[v::Target] = self[v::PrevTarget];
        self[v::DirVar] = self[v::DirVar] == 1 ? 2 : 1;
        self[v::Shadow] = 2;
    }
    // 5 to 7.
    Walker_Confront(s);
    Walker_Flee(s);
    Walker_FallAndRise(s);
    // 8 to 11.
    Walker_WalkCycle(s, true);
    Walker_Punch(s);
    Walker_Cooldown(s);
    Walker_Death(s);
    // 12, 13.
    Walker_DepthAndDamping(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Protester_Alarm_1) {
    QVL_SCOPE(s);
    Walker_OwnLines(s);
    return result;
}

}  // namespace game
