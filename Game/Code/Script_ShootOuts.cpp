// The shoot-out missions: fights inside a building of their own (missions 3, 7, 11, 15, 19, 23,
// 27, 31, 35 and 39). The room's placed instances make the fight (the player, the enemies, the
// checkpoint), so the script only takes the game into the room, arms the player and watches: a dead
// player brings the failure screen, and once the foe object has no instance left the closing comic
// starts, whose end shows the completion banner. A retry restarts the room, which builds every
// instance anew.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace shootouts {

// One fight's own values: its room, its music, the object whose last instance ends it, the store
// achievement its win unlocks (none: nullptr) and its closing comic.
struct ShootOut {
    double number;
    int32_t room;
    double track;
    int32_t foe;
    const char* achievement;
    const char* page1;
    const char* page2;
    double sub;
};

void Play(const Scope& s, const ShootOut& k) {
    Instance global = Global();
    if (global[g::Mission] != k.number) return;
    // Set-up; outside the fight's room it only saves and asks for the room, whose fresh controller
    // sets the fight up there.
    if (s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_MissionComplete)) {
        CallScript(qvl_Script_save_game, s);
        s.self[v::Won] = 0;
        s.self[v::Level] = k.room;
        if (s.self[b::room] != s.self[v::Level]) {
            room_goto(s, s.self[v::Level]);
        } else {
            // The first fight starts with no hint showing.
            if (k.number == 3) global[g::Hint] = 0;
            global[g::OnMission] = 1;
            global[g::HintCheck] = 0;
            audio_stop_all(s);
            s.self[v::music] = audio_play_sound(s, k.track, 0, 1);
            audio_sound_gain(s, s.self[v::music], global[g::Music], 0);
            global[g::MaxCarCount] = 15;
            global[g::Health] = global[g::MaxHealth];
            s.self[v::Target] = -4;
            stages::MoveToPlayer(s);
            s.self[v::MissionCreated] = 1;
            // The first fight is fought with the fists (the bat lies in the room); the later ones
            // hand the bat over and select it. Slot 1 stays as it is.
            if (k.number == 3) {
                global[g::SelWeapon] = 1;
                for (int32_t w = 2; w <= 8; ++w) global[g::Weapon][w] = 0;
            } else {
                global[g::Weapon][2] = 1;
                for (int32_t w = 3; w <= 8; ++w) global[g::Weapon][w] = 0;
                global[g::SelWeapon] = 2;
            }
        }
    }
    // Failure: one screen for one death.
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_MissionFailed)) {
        if (global[g::PlayerDead] == 1) instance_create(s, s.self[b::x], s.self[b::y], obj::obj_MissionFailed);
    }
    // Retry: the restarted room brings everything back, the controller included.
    if (s.self[v::MissionCreated] == 2) {
        if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
        global[g::HintCheck] = 0;
        global[g::Hint] = 0;
        room_restart(s);
        s.self[v::MissionCreated] = 0;
    }
    // Advance.
    if (s.self[v::MissionCreated] == 3) {
        global[g::Mission] += 1;
        s.self[v::MissionCreated] = 0;
    }
    // Give up: back to the free-roam stage before the fight.
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        global[g::Mission] -= 1;
        s.self[v::MissionCreated] = 0;
    }
    // Won: the comic starts once per set-up, never under the pause screen.
    if (!instance_exists(s, k.foe) && s.self[v::Won] == 0 && s.self[v::MissionCreated] == 1 &&
        !instance_exists(s, obj::obj_Pause)) {
        if (k.achievement && global[g::steam_api] == 1 && !(steam_get_achievement(s, k.achievement) > 0.5))
            steam_set_achievement(s, k.achievement);
        CallScript(qvl_Script_show_cutscene, s, k.page1, k.page2, k.sub, 2);
        s.self[v::Won] = 1;
    }
}

}  // namespace shootouts

#define SHOOT_OUT(n, room, track, foe, achievement, page1, page2, sub)                                              \
    QVL_FUNCTION(qvl_Script_scr_Mission##n) {                                                                       \
        QVL_SCOPE(s);                                                                                               \
        Value_MakeReal(result, 0);                                                                                  \
        shootouts::Play(s, shootouts::ShootOut{n, rm::room, track, obj::foe, achievement, page1, page2, sub}); \
        return result;                                                                                              \
    }
SHOOT_OUT(3, rm_Mission3, snd_Track3, obj_Enemy1, nullptr, "4-1", "4-2", 2)
SHOOT_OUT(7, rm_Mission7, snd_Track5, obj_Enemy1, nullptr, "8-1", "8-2", 2)
SHOOT_OUT(11, rm_Mission11, snd_Track7, obj_Kubo, nullptr, "12-1", "12-2", 3)
SHOOT_OUT(15, rm_Mission15, snd_Track9, obj_Enemy1, nullptr, "16-1", "16-2", 2)
SHOOT_OUT(19, rm_Mission19, snd_Track11, obj_Enemy1, nullptr, "20", "20", 2)
SHOOT_OUT(23, rm_Mission23, snd_Track13, obj_Enemy1, nullptr, "24-1", "24-2", 2)
SHOOT_OUT(27, rm_Mission27, snd_Track15, obj_Thomas, "ach_Another_Hitman", "28-1", "28-2", 2)
SHOOT_OUT(31, rm_Mission31, snd_Track17, obj_Enemy1, nullptr, "32", "32", 2)
SHOOT_OUT(35, rm_Mission35, snd_Track19, obj_Shuba, "ach_Right_Hand", "36-1", "36-2", 3)
SHOOT_OUT(39, rm_Mission39, snd_Track21, obj_Enemy1, "ach_The_End", "40-1", "40-2", 3)
#undef SHOOT_OUT

}  // namespace game
