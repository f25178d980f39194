// The player's health, once an unpaused step: the low-health warning, death into a corpse,
// slow regeneration and the ceiling. Whatever hurts the player lowers the global itself.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Player_Health(Scope& s) {
    Instance global = Global();
    // 1. Repeats back to back while health stays below 50.
    if (global[g::Health] < 50 && !audio_is_playing(s, snd_LowHealth))
        CallScript(qvl_Script_audio_play_sound2, s, snd_LowHealth, 1, 0);
    // 2. Below 0 the corpse takes the player's place, lying the way the body faced.
    if (global[g::Health] < 0) {
        global[g::Health] = 0;
        s.self[v::iii] = instance_create(s, s.self[b::x], s.self[b::y], obj::obj_PlayerDead);
        SetOn(s.self[v::iii], b::image_angle, -s.self[b::phy_rotation]);
        instance_destroy(s);
        if (instance_exists(s, obj::obj_Wanted)) With(s, obj::obj_Wanted, [&](Scope& w) { instance_destroy(w); });
    }
    // 3. Exactly 0 neither dies nor heals.
    if (global[g::Health] < global[g::MaxHealth] && global[g::Health] > 0) global[g::Health] += 0.1;
    // 4.
    if (global[g::Health] > global[g::MaxHealth]) global[g::Health] = global[g::MaxHealth];
}

}  // namespace game
