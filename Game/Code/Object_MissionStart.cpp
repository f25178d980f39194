// The start markers of the story missions: one in the city for each mission, placed by the
// free-roam stage before it. A marker only glows; the player walking onto it while the story is at
// its stage opens the mission's comic, whose page control then starts the mission.
#include "Game/Code/Game_Scripts.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace mission_start {

// The glow: the alarm re-arms itself first, so it repeats while the marker lives.
void Glow(const Scope& s) {
    s.self[b::alarm][0] = 20;
    part_particles_create(s, Global()[g::ParticleC], s.self[b::phy_position_x], s.self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Interact), 1);
}

// A touch while the story is at the marker's stage opens the mission's two pages; the comic asks
// the stage to move on (end code 1). A touch while a comic shows opens none.
void Touch(const Scope& s, double stage, const char* image, const char* image2, double sub) {
    if (Global()[g::Mission] == stage) CallScript(qvl_Script_show_cutscene, s, image, image2, sub, 1);
}

}  // namespace mission_start

#define MISSION_START(object, stage, image, image2, sub)                         \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {                               \
        QVL_SCOPE(s);                                                            \
        s.self[b::alarm][0] = 10;                                                \
        return result;                                                           \
    }                                                                            \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {                                \
        QVL_SCOPE(s);                                                            \
        mission_start::Glow(s);                                                  \
        return result;                                                           \
    }                                                                            \
    QVL_FUNCTION(qvl_Object_##object##_Collision_454) {                          \
        QVL_SCOPE(s);                                                            \
        mission_start::Touch(s, stage, image, image2, sub);                      \
        return result;                                                           \
    }                                                                            \
    /* Empty: nothing of the marker is drawn but its glow. */                    \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) { return result; }
MISSION_START(obj_Mission1Start, 0, "1-1", "1-2", 3)
MISSION_START(obj_Mission2Start, 2, "3-1", "3-2", 3)
MISSION_START(obj_Mission5Start, 4, "5-1", "5-2", 2)
MISSION_START(obj_Mission7Start, 6, "7-1", "7-1", 1)
MISSION_START(obj_Mission9Start, 8, "9-1", "9-2", 2)
MISSION_START(obj_Mission11Start, 10, "11-1", "11-2", 3)
MISSION_START(obj_Mission13Start, 12, "13-1", "13-2", 2)
MISSION_START(obj_Mission15Start, 14, "15-1", "15-2", 3)
MISSION_START(obj_Mission17Start, 16, "17-1", "17-2", 1)
MISSION_START(obj_Mission19Start, 18, "19", "19", 1)
MISSION_START(obj_Mission21Start, 20, "21-1", "21-2", 1)
MISSION_START(obj_Mission23Start, 22, "23-1", "23-2", 2)
MISSION_START(obj_Mission25Start, 24, "25", "25", 1)
MISSION_START(obj_Mission27Start, 26, "27", "27", 1)
MISSION_START(obj_Mission29Start, 28, "29-1", "29-2", 1)
MISSION_START(obj_Mission31Start, 30, "31-1", "31-2", 2)
MISSION_START(obj_Mission33Start, 32, "33-1", "33-2", 1)
MISSION_START(obj_Mission35Start, 34, "35-1", "35-2", 2)
MISSION_START(obj_Mission37Start, 36, "37-1", "37-2", 3)
MISSION_START(obj_Mission39Start, 38, "39", "39", 1)
#undef MISSION_START

}  // namespace game
