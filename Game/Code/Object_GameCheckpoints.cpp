// The checkpoints of the mission rooms and their notice. The first checkpoint the player touches
// in an attempt records its number and the weapons carried (slots 3 to 8 and the one selected)
// and shows the notice; after a retry the room's code puts the player there, and two steps into
// the room the checkpoint of that number gives the recorded weapons back, after the mission's own
// set-up has handed out its weapons.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/ResultScreens.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace game_checkpoint {

void Create(const Scope& s) { s.self[b::alarm][0] = 2; }

void Restore(const Scope& s, int32_t n) {
    Instance global = Global();
    if (global[g::GameCheckpoint] == n) {
        for (int32_t k = 3; k <= 8; ++k) global[g::Weapon][k] = global[g::SaveWeapon][k];
        global[g::SelWeapon] = global[g::SaveCurrentWeapon];
    }
}

// Touched by the player: only the first checkpoint of an attempt counts.
void Reach(const Scope& s, int32_t n) {
    Instance global = Global();
    if (global[g::GameCheckpoint] == 0) {
        instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ShowCheckpoint);
        global[g::GameCheckpoint] = n;
        for (int32_t k = 3; k <= 8; ++k) global[g::SaveWeapon][k] = global[g::Weapon][k];
        global[g::SaveCurrentWeapon] = global[g::SelWeapon];
    }
}

}  // namespace game_checkpoint

#define GAME_CHECKPOINT(object, n)                         \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {         \
        QVL_SCOPE(s);                                      \
        game_checkpoint::Create(s);                        \
        return result;                                     \
    }                                                      \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {          \
        QVL_SCOPE(s);                                      \
        game_checkpoint::Restore(s, n);                    \
        return result;                                     \
    }                                                      \
    QVL_FUNCTION(qvl_Object_##object##_Collision_454) {    \
        QVL_SCOPE(s);                                      \
        game_checkpoint::Reach(s, n);                      \
        return result;                                     \
    }
GAME_CHECKPOINT(obj_GameCheckpoint, 1)
GAME_CHECKPOINT(obj_GameCheckpoint2, 2)
#undef GAME_CHECKPOINT

// The notice grows and fades in, holds, and fades out from its 80th step.
QVL_FUNCTION(qvl_Object_obj_ShowCheckpoint_Create_0) {
    QVL_SCOPE(s);
    s.self[v::sc] = 0;
    s.self[b::alarm][0] = 80;
    s.self[v::fade] = 0;
    s.self[v::fv] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShowCheckpoint_Alarm_0) {
    QVL_SCOPE(s);
    s.self[v::fade] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_ShowCheckpoint_Step_0) {
    QVL_SCOPE(s);
    // 1.
    if (s.self[v::sc] < 1) s.self[v::sc] += 0.1;
    // 2.
    if (s.self[v::fade] == 1) {
        if (s.self[v::fv] > 0) {
            s.self[v::fv] -= 0.1;
        } else {
            s.self[v::fade] = 2;
            instance_destroy(s);
        }
    }
    // 3.
    if (s.self[v::fade] == 0 && s.self[v::fv] < 1) s.self[v::fv] += 0.1;
    return result;
}

// The notice's origin at (960, 500) of the 1920-wide layout, at its grown size and opacity.
QVL_FUNCTION(qvl_Object_obj_ShowCheckpoint_Draw_64) {
    QVL_SCOPE(s);
    result_screen::DrawBanner(s);
    return result;
}

// Empty: the notice shows on the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_ShowCheckpoint_Draw_0) { return result; }

}  // namespace game
