// The frame the side missions' step scripts share.
#include "Game/Code/SideMission.h"
#include "Game/Code/Player.h"
#include "Game/Code/Stages.h"

namespace game::side_mission {

using namespace qvl;
using namespace qvl::fn;

// The set-up waits while a success banner still shows; outside the city it asks for the city.
bool SetUpDue(const Scope& s) {
    return s.self[v::MissionCreated] == 0 && !instance_exists(s, obj::obj_ChallengeComplete) &&
           !stages::SaveAndGoTo(s, rm::rm_Game, false);
}

// The previous stage's list is cleared; then the side mission's hint, voices, traffic cap and full
// health, and the player at the spawn point when there is none on foot or at a wheel.
void Open(const Scope& s, double hint, double track, double px, double py) {
    Instance global = Global();
    stages::CleanUp(s, 0, [] {}, [] {});
    global[g::OnChallenge] = 1;
    global[g::HintCheck] = 0;
    global[g::Hint] = hint;
    stages::StartSounds(s, track);
    global[g::MaxCarCount] = 15;
    global[g::Health] = global[g::MaxHealth];
    if (!instance_exists(s, obj::obj_Player) && global[g::InCar] == 0)
        s.self[v::m][0] = instance_create(s, px, py, obj::obj_Player);
}

// The view and what rides on it go to the player on foot; then the side mission runs.
void Close(const Scope& s) {
    if (Global()[g::InCar] == 0) stages::MoveToPlayer(s);
    s.self[v::MissionCreated] = 1;
}

// The entry created last, at m[n].
Value Make(const Scope& s, int32_t n, double x, double y, int32_t object) {
    s.self[v::m][n] = instance_create(s, x, y, object);
    return s.self[v::m][n].Get();
}

void Fail(const Scope& s) { instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeFailed); }

// Retry, done and given up. Done clears from entry 1 on, or from leaveafter (the player and what the
// side mission leaves in the city stay), and marks the side mission; given up removes every player.
void Outcomes(const Scope& s, bool fromLeaveAfter) {
    Instance global = Global();
    if (s.self[v::MissionCreated] == 2) stages::Reset(s);
    if (s.self[v::MissionCreated] == 3) {
        global[g::Hint] = 0;
        const double from = fromLeaveAfter ? s.self[v::leaveafter].Get().Real() : 1;
        stages::CleanUp(
            s, from, [] {},
            [&] {
                global[g::SideMissions][Index(global[g::SideMission])] = 1;
                global[g::SideMission] = 0;
                global[g::OnChallenge] = 0;
                s.self[v::MissionCreated] = 0;
            });
    }
    if (s.self[v::MissionCreated] == 4) {
        global[g::Hint] = 0;
        stages::CleanUp(
            s, 0,
            [&] {
                if (instance_exists(s, obj::obj_Player))
                    With(s, obj::obj_Player, [](const Scope& w) { instance_destroy(w); });
            },
            [&] {
                global[g::SideMission] = 0;
                global[g::OnChallenge] = 0;
                s.self[v::MissionCreated] = 0;
            });
    }
}

// The player's death, the failure every side mission shares.
void DeathWatch(const Scope& s) {
    if (s.self[v::MissionCreated] == 1 && !instance_exists(s, obj::obj_ChallengeFailed) &&
        Global()[g::PlayerDead] == 1)
        Fail(s);
}

// A found win makes one success banner.
void Banner(const Scope& s) {
    if (s.self[v::Won] == 1) {
        instance_create(s, s.self[b::x], s.self[b::y], obj::obj_ChallengeComplete);
        s.self[v::Won] = 2;
    }
}

}  // namespace game::side_mission
