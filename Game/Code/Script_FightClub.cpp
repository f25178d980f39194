// The fight club's step script: side mission 5, a ladder of nine bare-handed fights in the club's
// room. The room brings the player, the opponent, the crowd and the fight card itself, so the
// script makes no actors: a lost fight retried and a won one below the last restart the room, whose
// opponent is the one FightClubEnemy names; the ninth win gives the brass knuckles.
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Code/Stages.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

QVL_FUNCTION(qvl_Script_scr_FightClub) {
    QVL_SCOPE(s);
    Value_MakeReal(result, 0);
    Instance self = s.self;
    Instance global = Global();
    if (global[g::SideMission] != 5) return result;
    // 1. Set-up, in the club's room (the city's instances went with the room change).
    if (self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_ChallengeComplete) &&
        !stages::SaveAndGoTo(s, rm::rm_FightClub, false)) {
        self[v::Won] = 0;
        stages::CameraCulling(s, 1);
        // Fists only.
        global[g::Weapons] = 0;
        global[g::SelWeapon] = 1;
        global[g::OnChallenge] = 1;
        global[g::HintCheck] = 0;
        global[g::Hint] = 119;
        stages::StartSounds(s, snd_Track27);
        global[g::MaxCarCount] = 15;
        global[g::Health] = global[g::MaxHealth];
        self[v::ii] = 0;
        self[v::Target] = -4;
        stages::MoveToPlayer(s);
        self[v::MissionCreated] = 1;
    }
    // 2. The player's death is the only defeat.
    if (self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_ChallengeFailed) &&
        global[g::PlayerDead] == 1)
        instance_create(s, self[b::x], self[b::y], obj::obj_ChallengeFailed);
    // 3. Retry: the same opponent in a fresh room.
    if (self[v::MissionCreated] == 2) {
        if (instance_exists(s, obj::obj_Game)) SetOn(obj::obj_Game, v::hintsready, 0);
        global[g::HintCheck] = 0;
        global[g::Hint] = 0;
        stages::CameraCulling(s, 2);
        room_restart(s);
        self[v::MissionCreated] = 0;
    }
    // 4. Won: the next opponent, or the brass knuckles after the last.
    if (self[v::MissionCreated] == 3) {
        if (global[g::FightClubEnemy] >= 10) {
            global[g::BrassKnuckles] = 1;
            global[g::Weapons] = 1;
            global[g::SideMission] = 0;
            global[g::OnChallenge] = 0;
            self[v::MissionCreated] = 0;
            stages::CameraCulling(s, 1);
        } else {
            room_restart(s);
        }
    }
    // 5. Given up: the same opponent waits for the next visit.
    if (self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        stages::CameraCulling(s, 2);
        global[g::Weapons] = 1;
        global[g::SideMission] = 0;
        global[g::OnChallenge] = 0;
        self[v::MissionCreated] = 0;
        stages::CameraCulling(s, 1);
    }
    // 6. The opponent gone: counted at once, so a retry never fights a beaten one again.
    if (!instance_exists(s, obj::obj_Fighter) && self[v::Won] == 0 && self[v::MissionCreated] == 1 &&
        !instance_exists(s, obj::obj_Pause)) {
        global[g::FightClubEnemy] += 1;
        instance_create(s, self[b::x], self[b::y], obj::obj_ChallengeComplete);
        self[v::Won] = 1;
    }
    return result;
}

}  // namespace game
