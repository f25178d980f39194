// obj_04, the ambulance's paramedic: it steps out of the ambulance at the scene, picks one of the
// nearest corpses, runs to it and kneels beside it treating it. Disturbed, it fights or flees like
// any pedestrian and never returns to the corpse.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// Walk at 1 with Target at kNoone is the pair Step reads as a call to choose a corpse, so the
// search runs on the first step. VarSet, VarSet2 and RandomRot start at 0 so that the same step
// also fills SetRot and SetRot2, which get no value here.
QVL_FUNCTION(qvl_Object_obj_04_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    // The random share is subtracted, so 0.43 is the ceiling and 0.33 the floor; the run speed
    // below lies between 0.62 and 0.67.
    self[v::MaxSpeed] = 0.43 - random(s, 0.1);
    self[v::MaxRunSpeed] = 0.67 - random(s, 0.05);
    self[v::Weapon] = 1;
    self[v::Health] = 100;
    self[v::AlertDistance] = 500;
    self[v::Walk2] = spr_DoctorWalk;
    self[v::Body] = spr_DoctorBody;
    self[v::Legs] = spr_DoctorLegs;
    self[v::Dead] = spr_DoctorFall;
    self[v::Try] = spr_DoctorTry;
    self[v::PunchSprite] = spr_DoctorPunch;
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = 1;
    Walker_Counters(s);
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[v::dir] = 0;
    self[b::direction] = 0;
    self[b::phy_rotation] = 0;
    self[v::Depth] = -99;
    self[v::VarSet2] = 0;
    self[v::VarSet] = 0;
    self[v::RandomRot] = 0;
    self[v::DirVar] = choose(s, 1, 2);
    // Held in reserve: Step hands this path marker to Target once Walk reaches 2.
    self[v::PrevTarget] = instance_nearest(s, self[b::x], self[b::y], obj::obj_Path1);
    self[v::Target] = kNoone;
    mp_potential_settings(s, 360, 20, 2, false);
    self[v::rp] = 0;
    self[v::After] = 0;
    self[v::Alert] = 0;
    self[v::FirstAlert] = 0;
    self[v::saying] = 0;
    return result;
}

// Destroying a paramedic runs no code.
QVL_FUNCTION(qvl_Object_obj_04_Destroy_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_04_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

namespace {

// The officer's chatter, which no paramedic ever starts.
constexpr const char* kUnusedLines[6] = {
    "I hate patrolling Dizezidi city.",
    "Just a few more minutes until the end of my shift.",
    "I hope no one messes up this peaceful day.",
    "I like protecting people.",
    "Maybe I can get a promotion this year...",
    "What a boring day.",
};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_04_Alarm_1) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // Rearmed before the test, so the alarm repeats every 250 to 900 steps whatever the state.
    self[b::alarm][1] = random(s, 650) + 250;
    if (self[v::Walk] == 1 && self[b::room] == rm::rm_Game) {
        // irandom includes its upper bound, so 5 covers all six lines; a new line needs both the
        // bound and the array size raised.
        const int n = Index(irandom(s, 5));
        CallScript(qvl_Script_say_show, s, 130, 0, -100, CallScript(qvl_Script_translate, s, kUnusedLines[n]));
    }
    return result;
}

// Walk is the state: 1 runs, 1.9 treats, 2 lasts a single step and -1 turns idly. The blocks test
// it in sequence, so a change made early acts at once: arriving in block 6 already treats in block
// 8.
QVL_FUNCTION(qvl_Object_obj_04_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    const Value replan = self[b::visible] == 1 ? 20 : 30;
    // 2.
    if (self[v::Target] != kNoone) {
        Walker_Steer(s, replan, true);
    } else if (self[v::Walk] == 1) {
        // 3.
        self[v::Walk] = 0;
        // Walk is already 0 here, so with no corpse about the search is not repeated until Walk is
        // 1 again. The rank passed runs from 1 to just under 4.
        if (instance_exists(s, obj::obj_NPCDead))
            self[v::Target] =
                CallScript(qvl_Script_instance_nth_nearest, s, obj::obj_NPCDead, self[b::x], self[b::y], random(s, 3) + 1, 0, 0);
    }
    // 4.
    if (self[v::VarSet2] == 0) {
        // This must come before the RandomRot block, which reads SetRot on the very first step.
        if (self[v::VarSet] <= 0) {
            self[v::SetRot] = self[b::phy_rotation];
            self[v::VarSet2] = 1;
        } else {
            self[v::VarSet] -= 1;
        }
    }
    if (self[v::RandomRot] <= 0) {
        self[v::RandomRot] = random(s, 400) + 100;
        // Drawn in the order written: the added share first.
        const Value plus = random(s, 90);
        const Value minus = random(s, 90);
        // Two draws make small turns likelier than large ones, within 90 degrees of SetRot: with
        // SetRot 10, plus 70 and minus 20 the result is 60.
        self[v::SetRot2] = self[v::SetRot] + plus - minus;
    } else {
        self[v::RandomRot] -= 1;
    }
    // 5.
    if (self[v::Walk] == -1) self[b::phy_rotation] = lerp(s, self[b::phy_rotation], self[v::SetRot2], 0.25);
    // 6. The paramedic always runs.
    if (self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        // Physics rotation counts clockwise and dir counterclockwise, hence the minus. Each step
        // closes a quarter of the gap: from 0 towards -80 it goes to -20, then -35.
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        // The force is local to the body, so it pushes along the rotation just set.
        physics_apply_local_force(s, 0, 0, self[v::MaxRunSpeed], 0);
        // A corpse removes itself far from the camera, so the target's existence is tested before
        // its position is read.
        if (self[v::Target] != kNoone && instance_exists(s, self[v::Target]) &&
            distance_to_point(s, GetOn(self[v::Target], b::x), GetOn(self[v::Target], b::y)) < 5)
            self[v::Walk] = 1.9;
    }
    // 7.
    if (self[v::Walk] == 2) {
        // Both values differ from 2, so this block runs once for each arrival at 2.
        self[v::Walk] = choose(s, 2.1, 2.2);
        self[v::Target] = self[v::PrevTarget];
        self[v::DirVar] = self[v::DirVar] == 1 ? 2 : 1;
        self[v::Shadow] = 2;
    }
    // 8.
    if (self[v::Walk] == 1.9) {
        // Treatment begins under 5 px but ends only at 9 or more, so a small shove, say to 7, does
        // not flip the state back and forth.
        if (distance_to_point(s, GetOn(self[v::Target], b::x), GetOn(self[v::Target], b::y)) >= 9) self[v::Walk] = 1;
        self[v::Anim] += 0.5;
        self[v::Shadow] = 2;
    }
    // 9 to 14.
    Walker_Confront(s);
    Walker_Flee(s);
    Walker_FallAndRise(s);
    // 15. Treating, the treatment counter is neither advanced by speed nor reset.
    Walker_WalkCycle(s, !(self[v::Walk] == 1.9));
    // 16 to 18.
    Walker_Punch(s);
    Walker_Cooldown(s);
    Walker_Death(s);
    // 19, 20.
    Walker_DepthAndDamping(s);
    // 21.
    if (self[b::room] == rm::rm_Game && distance_to_object(s, obj::obj_Camera) > 2500) instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_04_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{false, 0, true});
    return result;
}

}  // namespace game
