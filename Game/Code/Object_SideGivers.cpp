// The side-mission givers standing in the city. A giver shows while its side mission is open, the
// one before it in its chain is done and the player is free; when the player walks up to it, it
// clears the wanted level, covers the screen's edges and plays its conversation on itself, and
// once the conversation has passed its last moment it hands the side mission to the start fade.
// The cat and Nabo offer several side missions one after another and offer one again after it
// ends, done or not. The two other cats only stand beside the cat giver and join in one line.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// The glow every 50 steps, shared with the challenge markers.
namespace challenge_marker {
void Alarm(const Scope& s);
}  // namespace challenge_marker

namespace side_giver {

namespace {

void Create(const Scope& s, double sideMission, double timeline) {
    s.self[v::SideMission] = sideMission;
    s.self[v::Timeline] = timeline;
    s.self[v::TalkState] = 0;
    s.self[v::Depth] = s.self[b::depth];
    s.self[v::saying] = 0;
    s.self[v::Ready] = 0;
    s.self[b::image_speed] = 0.25;
    s.self[b::alarm][0] = 25;
}

// Steps 1 to 7: shown and triggered while the mission is open (and its predecessor done, where
// the giver has one), then the conversation started, then handed over once it has passed its
// last moment.
void Offer(const Scope& s, bool predecessor) {
    Instance global = Global();
    // 1, 2.
    const bool open = !(global[g::SideMissions][Index(s.self[v::SideMission])] == 1) &&
                      (!predecessor || global[g::SideMissions][Index(s.self[v::SideMission] - 1)] > 0);
    if (open) {
        // 3.
        s.self[b::visible] = global[g::OnMission] == 1 || global[g::OnChallenge] == 1 ? 0 : 1;
        // 4.
        if (s.self[b::visible] == 1) {
            s.self[b::depth] = s.self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x),
                                                                    ObjectVar(obj::obj_Camera, b::y));
            if (instance_exists(s, obj::obj_Player) && distance_to_object(s, obj::obj_Player) < 85 &&
                s.self[v::TalkState] == 0) {
                CallScript(qvl_Script_clear_wanted, s);
                s.self[v::TalkState] = 1;
            }
        }
        // 5.
        s.self[b::phy_active] = s.self[b::visible] == 1 ? 1 : 0;
    }
    // 6.
    if (s.self[v::TalkState] == 1) {
        instance_create(s, s.self[b::x], s.self[b::y], obj::obj_IntroOther);
        s.self[b::timeline_index] = s.self[v::Timeline];
        s.self[b::timeline_position] = 0;
        s.self[b::timeline_running] = 1;
        s.self[v::TalkState] = 2;
    }
    // 7. The start fade raises Paused as it is made; the overlay, removed last, clears it.
    if (s.self[v::TalkState] == 2) {
        if (s.self[b::timeline_position] > timeline_max_moment(s, s.self[b::timeline_index]))
            s.self[b::timeline_running] = 0;
        if (s.self[b::timeline_running] == 0) {
            if (!instance_exists(s, obj::obj_ChallengeStart))
                instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeStart);
            global[g::SideMission] = s.self[v::SideMission];
            s.self[v::TalkState] = 3;
            With(s, obj::obj_IntroOther, [](const Scope& w) { instance_destroy(w); });
        }
    }
}

// 8. Once the mission it handed over has ended, done or not, the giver offers again.
void ReArm(const Scope& s) {
    Instance global = Global();
    if (s.self[v::TalkState] == 3 && global[g::OnMission] == 0 && global[g::OnChallenge] == 0 &&
        s.self[b::visible] == 1 && global[g::SideMission] != s.self[v::SideMission])
        s.self[v::TalkState] = 0;
}

void Choose(const Scope& s, double sideMission, double timeline) {
    s.self[v::SideMission] = sideMission;
    s.self[v::Timeline] = timeline;
}

}  // namespace

}  // namespace side_giver

#define SIDE_GIVER(object, sideMission, timeline)       \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {      \
        QVL_SCOPE(s);                                   \
        side_giver::Create(s, sideMission, timeline);   \
        return result;                                  \
    }                                                   \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {       \
        QVL_SCOPE(s);                                   \
        challenge_marker::Alarm(s);                     \
        return result;                                  \
    }
SIDE_GIVER(obj_SideMission1, 1, tl_SideMission1)
SIDE_GIVER(obj_SideMission2, 2, tl_SideMission2)
SIDE_GIVER(obj_SideMission3, 3, tl_SideMission3)
SIDE_GIVER(obj_SideMission4, 4, tl_SideMission4)
SIDE_GIVER(obj_Cat2, 6, tl_SideMission6)
SIDE_GIVER(obj_Pedro1, 9, tl_SideMission9)
SIDE_GIVER(obj_Pedro2, 10, tl_SideMission10)
SIDE_GIVER(obj_Nabo, 11, tl_SideMission11)
#undef SIDE_GIVER

#define SIDE_GIVER_STEP(object, predecessor)        \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {    \
        QVL_SCOPE(s);                               \
        side_giver::Offer(s, predecessor);          \
        return result;                              \
    }
SIDE_GIVER_STEP(obj_SideMission1, true)
SIDE_GIVER_STEP(obj_SideMission2, true)
SIDE_GIVER_STEP(obj_SideMission3, true)
SIDE_GIVER_STEP(obj_SideMission4, true)
SIDE_GIVER_STEP(obj_Pedro1, false)
SIDE_GIVER_STEP(obj_Pedro2, true)
#undef SIDE_GIVER_STEP

// The cat offers 6, then 7, then 8; a later match overrides an earlier one.
QVL_FUNCTION(qvl_Object_obj_Cat2_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    if (global[g::SideMissions][7] == 1) side_giver::Choose(s, 8, tl_SideMission8);
    if (global[g::SideMissions][7] == 0 && global[g::SideMissions][6] == 1) side_giver::Choose(s, 7, tl_SideMission7);
    if (global[g::SideMissions][6] == 0) side_giver::Choose(s, 6, tl_SideMission6);
    side_giver::Offer(s, false);
    side_giver::ReArm(s);
    return result;
}

// Nabo offers 11, then 12, and hides for good once 12 is done.
QVL_FUNCTION(qvl_Object_obj_Nabo_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    if (global[g::SideMissions][12] == 0 && global[g::SideMissions][11] == 1) side_giver::Choose(s, 12, tl_SideMission12);
    if (global[g::SideMissions][11] == 0) side_giver::Choose(s, 11, tl_SideMission11);
    if (global[g::SideMissions][12] == 1) {
        side_giver::Choose(s, 12, tl_SideMission12);
        s.self[b::visible] = 0;
    }
    side_giver::Offer(s, false);
    side_giver::ReArm(s);
    return result;
}

// The cats beside the cat giver: they only stand there, and speak in one line of its conversation.
#define STANDING_CAT(object)                        \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {  \
        QVL_SCOPE(s);                               \
        s.self[v::saying] = 0;                      \
        s.self[b::image_speed] = 0.25;              \
        return result;                              \
    }
STANDING_CAT(obj_Cat1)
STANDING_CAT(obj_Cat3)
#undef STANDING_CAT

}  // namespace game
