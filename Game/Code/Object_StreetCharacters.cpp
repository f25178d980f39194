// obj_Homeless and obj_Smoker: pedestrians who stand on their spot in a still pose of their own,
// glance around the facing they were given and, once disturbed, react like any pedestrian and never
// stand again. The homeless calls for help and drops a help sign when first startled; the smoker
// keeps quiet.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

constexpr StreetCharacter kHomeless{
    {spr_Man24Walk, spr_Man24Body, spr_Man24Legs, spr_Man24Fall, spr_Man24Punch}, spr_Man24Still, 100, true};
// The smoker's legs are the skin-7 pedestrian's.
constexpr StreetCharacter kSmoker{
    {spr_Man25Walk, spr_Man25Body, spr_Man8Legs, spr_Man25Fall, spr_Man25Punch}, spr_Man25Still, 120, false};

constexpr StandingVariant kHomelessStands{true, 0.4, 0};
constexpr StandingVariant kSmokerStands{false, 0.2, 35};

}  // namespace

void Walker_OwnLines(Scope& s) {
    Instance self = s.self;
    // 1.
    self[b::alarm][1] = random(s, 650) + 250;
    // 2, 3.
    if (self[v::Walk] == 1 || self[v::Walk] == -1) {
        if (self[v::line][0] != "") {
            const int n = Index(irandom(s, 4));
            CallScript(qvl_Script_say_show, s, 130, 0, -100, self[v::line][n]);
        }
    }
}

#define STREET_CHARACTER_EVENTS(object, start, stands)  \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {      \
        QVL_SCOPE(s);                                   \
        Walker_Create(s, &start);                       \
        return result;                                  \
    }                                                   \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {        \
        QVL_SCOPE(s);                                   \
        Walker_Step(s, &stands);                        \
        return result;                                  \
    }                                                   \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {       \
        QVL_SCOPE(s);                                   \
        Walker_GetUp(s);                                \
        return result;                                  \
    }                                                   \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_1) {       \
        QVL_SCOPE(s);                                   \
        Walker_OwnLines(s);                             \
        return result;                                  \
    }                                                   \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_11) {      \
        QVL_SCOPE(s);                                   \
        Walker_Upkeep(s);                               \
        return result;                                  \
    }                                                   \
    /* Counted under any police car, whoever drives it. */ \
    QVL_FUNCTION(qvl_Object_##object##_Collision_11) {  \
        QVL_SCOPE(s);                                   \
        Walker_CarHit(s, false);                        \
        return result;                                  \
    }                                                   \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) {        \
        QVL_SCOPE(s);                                   \
        Walker_Draw(s, WalkerDrawStyle{true});                           \
        return result;                                  \
    }

STREET_CHARACTER_EVENTS(obj_Homeless, kHomeless, kHomelessStands)
STREET_CHARACTER_EVENTS(obj_Smoker, kSmoker, kSmokerStands)

}  // namespace game
