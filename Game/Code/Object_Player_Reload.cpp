// Firearms fire from a magazine: filling it from the reserve, reloading when it runs dry, and the
// reload key (R, not rebindable). Only while a firearm is selected.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

void Player_Reload(Scope& s) {
    Instance global = Global();
    const int32_t w = Index(global[g::SelWeapon]);
    // 1. Loading.
    if (s.self[v::Reload] == 0) {
        global[g::Clip] = min(s, global[g::WeaponClip][w], global[g::Weapon][w] - 1);
        global[g::Weapon][w] -= global[g::Clip];
        if ((global[g::Weapon][w] > 1 || global[g::Clip] > 0) && !audio_is_playing(s, snd_Reload))
            CallScript(qvl_Script_audio_play_sound2, s, snd_Reload, 0, 0);
        s.self[v::Reload] = 1;
    }
    // 2. Empty magazine.
    if (global[g::Clip] == 0 && s.self[v::Reload] == 1) {
        s.self[v::ReloadT] = global[g::WeaponRT][w];
        s.self[v::Reload] = 2;
    }
    // 3. Reload timer.
    if (s.self[v::Reload] == 2) {
        if (s.self[v::ReloadT] > 0) {
            s.self[v::ReloadT] -= 1;
        } else {
            s.self[v::Reload] = 0;
        }
    }
    // 4. The R key, with room in the magazine and shots in reserve.
    if (keyboard_check_pressed(s, 82) && global[g::Clip] < global[g::WeaponClip][w] && global[g::Weapon][w] > 1) {
        global[g::Weapon][w] += global[g::Clip];
        global[g::Clip] = 0;
        s.self[v::Reload] = 1;
    }
}

}  // namespace game
