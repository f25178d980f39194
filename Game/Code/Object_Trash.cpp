// The three trash cans of the garbage run. While a can is the controller's Target it glows; the
// player next to it presses the interact key and stays close while a ring fills (99 steps); then
// the first two hand the objective to the next can with a line from the truck, and the third opens
// the mission's closing comic.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Markers.h"
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace trash {

void Create(const Scope& s) {
    s.self[b::alarm][0] = 10;
    s.self[v::Interacting] = 0;
    s.self[v::Ready] = 0;
}

// The glow, while the can is the objective.
void Glow(const Scope& s) {
    s.self[b::alarm][0] = 50;
    if (s.self[v::Ready] == 1)
        part_particles_create(s, Global()[g::ParticleC], s.self[b::phy_position_x], s.self[b::phy_position_y],
                              ObjectVar(obj::obj_Game, v::Interact2), 1);
}

void Objective(const Scope& s, int32_t mission) {
    if (Global()[g::Mission] == mission && ObjectVar(obj::obj_Mission, v::Target) == s.self[b::id]) {
        s.self[v::Ready] = 1;
    } else {
        s.self[v::Ready] = 0;
    }
}

void Burst(const Scope& s) {
    part_particles_create(s, Global()[g::ParticleA], s.self[b::phy_position_x], s.self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Check), 1);
}

Value Actor(int32_t n) { return ObjectVar(obj::obj_Mission, v::m).At(n); }

// The objective moves on to the controller's m[next] and the truck (m[1]) says so.
void HandOn(const Scope& s, int32_t next, const char* line) {
    SetOn(obj::obj_Mission, v::Target, Actor(next));
    if (next == 3) Global()[g::Hint] = 5;
    s.self[v::Interacting] = 0;
    s.self[v::Ready] = 0;
    With(s, Actor(1), [line](const Scope& w) {
        CallScript(qvl_Script_say_show, w, 150, 0, -100, CallScript(qvl_Script_translate, w, line));
    });
}

// The step; `complete` runs on the step a collection reaches 100.
template <class Complete>
void Step(const Scope& s, Complete complete) {
    Instance global = Global();
    // 1. and 2.
    Objective(s, 1);
    // 3. Walking away cancels a collection.
    if (instance_exists(s, obj::obj_Player) && distance_to_object(s, obj::obj_Player) > 25) s.self[v::Interacting] = 0;
    // 4.
    if (s.self[v::Interacting] > 0 && s.self[v::Interacting] < 100) s.self[v::Interacting] += 1;
    // 5.
    if (s.self[v::Interacting] == 100) {
        Burst(s);
        complete();
    }
    // 6. The key is cleared, so holding it starts no second collection.
    if (s.self[v::Ready] == 1 && keyboard_check(s, global[g::KeyInteract]) && instance_exists(s, obj::obj_Player)) {
        if (distance_to_object(s, obj::obj_Player) < 25 && s.self[v::Interacting] == 0) {
            CallScript(qvl_Script_audio_play_sound2, s, snd_Trash, 0, 0);
            s.self[v::Interacting] = 1;
            keyboard_clear(s, global[g::KeyInteract]);
        }
    }
}

// Three rings filling clockwise from the right, one segment of 3.6 degrees a step.
void Draw(const Scope& s) {
    if (!(s.self[v::Interacting] > 0)) return;
    const struct {
        double width, colour;
    } rings[] = {{24, 6273024}, {22, 9106201}, {20, 10354484}};
    for (const auto& ring : rings)
        CallScript(qvl_Script_scr_ring, s, s.self[b::x], s.self[b::y], 100, ring.width, 100, s.self[v::Interacting], 0,
                   360, -1, ring.colour);
}

}  // namespace trash

#define TRASH_CAN(object, complete)                                                                \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) {                                                 \
        QVL_SCOPE(s);                                                                              \
        trash::Create(s);                                                                          \
        return result;                                                                             \
    }                                                                                              \
    QVL_FUNCTION(qvl_Object_##object##_Alarm_0) {                                                  \
        QVL_SCOPE(s);                                                                              \
        trash::Glow(s);                                                                            \
        return result;                                                                             \
    }                                                                                              \
    QVL_FUNCTION(qvl_Object_##object##_Step_0) {                                                   \
        QVL_SCOPE(s);                                                                              \
        trash::Step(s, [&s] { complete; });                                                        \
        return result;                                                                             \
    }                                                                                              \
    QVL_FUNCTION(qvl_Object_##object##_Draw_0) {                                                   \
        QVL_SCOPE(s);                                                                              \
        trash::Draw(s);                                                                            \
        return result;                                                                             \
    }
TRASH_CAN(obj_Trash1, trash::HandOn(s, 3, "Alright, get back in and let's drive to the next one!"))
TRASH_CAN(obj_Trash2, trash::HandOn(s, 4, "Come on, just one more left in this area!"))
// The last can opens the closing comic, which ends in the mission-complete banner.
TRASH_CAN(obj_Trash3, (CallScript(qvl_Script_show_cutscene, s, "2-1", "2-2", 2, 2),
                       SetOn(obj::obj_Mission, v::Target, -4), s.self[v::Interacting] = 0, s.self[v::Ready] = 0))
#undef TRASH_CAN

}  // namespace game
