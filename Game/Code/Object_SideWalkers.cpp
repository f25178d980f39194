// The walkers of the side content: the neighbour beside his car, Pedro's friend at his meeting
// point, and the crowd round the fight club's ring. They run one walker Step that differs in a few
// switches, draw as the pedestrians do, and react to cars as the street's other walkers do (the
// neighbour counts no run-over).
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// How one of these walkers' Step differs from the neighbour's.
struct SideWalkerKind {
    bool steers;        // steers to its path marker (Pedro's friend never does)
    bool walksMarkers;  // walks from marker to marker: starts walking when steering, stops without one
    bool fights;        // alerted, it attacks or flees, and punches
    bool cleansUp;      // leaves the city once far from the camera
};
constexpr SideWalkerKind kNeighbourKind{true, false, true, false};
constexpr SideWalkerKind kFriendKind{false, false, false, false};
constexpr SideWalkerKind kSpectatorKind{true, true, true, true};

void SideWalker_Step(Scope& s, const SideWalkerKind& kind) {
    Instance self = s.self;
    // Steering to the marker ahead, the planner every sixth step.
    if (kind.steers) {
        if (self[v::Target] != kNoone && self[b::visible] == 1) {
            if (kind.walksMarkers) {
                Walker_Steer(s, 5, true);
            } else {
                if (self[v::rp] == 0) {
                    mp_potential_step(s, GetOn(self[v::Target], b::x), GetOn(self[v::Target], b::y),
                                      self[v::MaxSpeed] * 100, false);
                    self[v::rp] = 5;
                } else {
                    self[v::rp] -= 1;
                }
                self[b::speed] = self[v::MaxSpeed] * 100;
                self[v::tdir] = self[b::direction];
                self[v::dir] += sin(s, degtorad(s, self[v::tdir] - self[v::dir])) * 10;
            }
        } else if (kind.walksMarkers && self[v::Walk] == 1) {
            self[v::Walk] = 0;
            self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_Path2);
        }
    }
    // The resting facing, taken on the eleventh step, and looking about within 90 degrees of it.
    Walker_LookAbout(s);
    if (self[v::Walk] == -1) self[b::phy_rotation] = lerp(s, self[b::phy_rotation], self[v::SetRot2], 0.25);
    if (kind.walksMarkers && self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        physics_apply_local_force(s, 0, 0, self[v::MaxSpeed], 0);
    }
    if (self[v::Walk] == 2) {
        if (kind.fights) {
            // Turned back: attack or flee, half and half.
            self[v::Walk] = choose(s, 2.1, 2.2);
            self[v::Target] = self[v::PrevTarget];
            self[v::DirVar] = self[v::DirVar] == 1 ? 2 : 1;
            self[v::Shadow] = 2;
        } else {
            // Up again, he stays standing.
            self[v::Shadow] = 2;
        }
    }
    if (kind.fights) {
        Walker_Confront(s);
        Walker_Flee(s);
    }
    Walker_FallAndRise(s);
    Walker_WalkCycle(s, true);
    if (kind.fights) {
        Walker_Punch(s);
        Walker_Cooldown(s);
    }
    Walker_Death(s);
    Walker_DepthAndDamping(s);
    if (kind.cleansUp && self[b::room] == rm::rm_Game && distance_to_object(s, obj::obj_Camera) > 3500)
        instance_destroy(s);
}

// From the lying pose to the path markers: the counters, a still image, the heading and base
// depth, and the first markers by a direction drawn at random; then the planner's settings.
void SideWalker_Middle(Scope& s, double direction) {
    Instance self = s.self;
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = -1;
    Walker_Counters(s);
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[v::dir] = 0;
    self[b::direction] = direction;
    self[v::Depth] = -99;
    self[v::DirVar] = choose(s, 1, 2);
    Walker_FirstNodes(s, obj::obj_Path2, obj::obj_Path1);
    mp_potential_settings(s, 360, 20, 5, false);
}

void SideWalker_Look(Scope& s) {
    Instance self = s.self;
    self[v::VarSet] = 10;
    self[v::VarSet2] = 0;
    self[v::SetRot] = self[b::phy_rotation];
    self[v::SetRot2] = self[b::phy_rotation];
    self[v::RandomRot] = 100;
}

// Idle talk while standing or walking: one of the first `count` lines.
void SideWalker_Talk(Scope& s, double count) {
    Instance self = s.self;
    self[b::alarm][1] = 250 + random(s, 650);
    if ((self[v::Walk] == 1 || self[v::Walk] == -1) && self[v::line][0] != "") {
        const int32_t k = Index(irandom(s, count - 1));
        CallScript(qvl_Script_say_show, s, 130, 0, -100, self[v::line][k]);
    }
}

constexpr const char* kNeighbourLines[5] = {
    "I need to buy a bigger car.", "What a nice day.", "What a nice day.", "I need to buy a bigger car.",
    "Maybe I should paint it black.",
};

// The crowd's shouts; the first is the club's own call, the others ours.
constexpr const char* kSpectatorShouts[10] = {
    "FIGHT! FIGHT!",
    "My money's on the new guy!",
    "Punch him in the face!",
    "Boring...",
    "Come on, fight!",
    "Chickens!",
    "May the best man win!",
    "Is this fight fixed?",
    "Smash his skull!",
    "Break his face!",
};

}  // namespace

// ------------------------------------------------------------------------------------------------
// obj_Neighbor

QVL_FUNCTION(qvl_Object_obj_Neighbor_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    Walker_Start(s);
    self[v::Skin] = 10;
    Walker_SetLook(self, kPedestrianLooks[9]);
    // 1 to 3.
    SideWalker_Middle(s, 0);
    // 4.
    self[v::rp] = 0;
    self[v::After] = 0;
    self[v::FirstAlert] = 0;
    self[b::alarm][1] = 200 + random(s, 600);
    self[v::saying] = 0;
    for (int32_t k = 0; k < 5; ++k) self[v::line][k] = CallScript(qvl_Script_translate, s, kNeighbourLines[k]);
    // 5.
    SideWalker_Look(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Neighbor_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Neighbor_Alarm_1) {
    QVL_SCOPE(s);
    SideWalker_Talk(s, 5);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Neighbor_Step_0) {
    QVL_SCOPE(s);
    SideWalker_Step(s, kNeighbourKind);
    return result;
}

// Run over: as the street's walkers, without the run-over count.
QVL_FUNCTION(qvl_Object_obj_Neighbor_Collision_11) {
    QVL_SCOPE(s);
    Walker_CarHit(s, false, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Neighbor_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{});
    return result;
}

// ------------------------------------------------------------------------------------------------
// obj_PedrosFriend

QVL_FUNCTION(qvl_Object_obj_PedrosFriend_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Walker_Start(s);
    self[v::Skin] = 3;
    Walker_SetLook(self, kPedestrianLooks[2]);
    SideWalker_Middle(s, 90);
    self[v::rp] = 0;
    self[v::After] = 0;
    self[v::FirstAlert] = 0;
    self[v::saying] = 0;
    for (int32_t k = 0; k < 5; ++k) self[v::line][k] = "";
    SideWalker_Look(s);
    self[v::LineSaid] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PedrosFriend_Step_0) {
    QVL_SCOPE(s);
    SideWalker_Step(s, kFriendKind);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PedrosFriend_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

// Nothing arms it; his lines are empty.
QVL_FUNCTION(qvl_Object_obj_PedrosFriend_Alarm_1) {
    QVL_SCOPE(s);
    SideWalker_Talk(s, 5);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PedrosFriend_Collision_11) {
    QVL_SCOPE(s);
    Walker_CarHit(s, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_PedrosFriend_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{});
    return result;
}

// ------------------------------------------------------------------------------------------------
// obj_Spectator

QVL_FUNCTION(qvl_Object_obj_Spectator_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1 to 3.
    Walker_Start(s);
    // 4.
    self[v::Skin] = choose(s, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    for (int32_t skin = 1; skin <= 10; ++skin)
        if (self[v::Skin] == skin) Walker_SetLook(self, kPedestrianLooks[skin - 1]);
    // 5 to 9.
    SideWalker_Middle(s, 0);
    // 10.
    self[v::rp] = 0;
    self[v::After] = 0;
    self[b::alarm][1] = 200 + random(s, 600);
    self[v::saying] = 0;
    // 11.
    for (int32_t k = 0; k < 10; ++k) self[v::line][k] = CallScript(qvl_Script_translate, s, kSpectatorShouts[k]);
    // 12.
    SideWalker_Look(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Spectator_Step_0) {
    QVL_SCOPE(s);
    SideWalker_Step(s, kSpectatorKind);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Spectator_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Spectator_Alarm_1) {
    QVL_SCOPE(s);
    SideWalker_Talk(s, 10);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Spectator_Collision_11) {
    QVL_SCOPE(s);
    Walker_CarHit(s, false);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Spectator_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{});
    return result;
}

}  // namespace game
