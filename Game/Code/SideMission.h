// The frame every side mission's step script shares. Each script acts only while SideMission holds
// its number and keeps its state in the controller's MissionCreated: 0 set up, 1 running, 2 retry,
// 3 done, 4 given up; the result screens move the state on. Each state block tests MissionCreated
// afresh, so a block that changes it lets a later one run in the same call.
#pragma once

#include "Game/Code/Game_Scripts.h"

namespace game::side_mission {

// The set-up waits while a success banner still shows; outside the city it asks for the city.
bool SetUpDue(const qvl::Scope& s);
// The previous stage's list is cleared; then the side mission's hint, voices, traffic cap and full
// health, and the player at the spawn point when there is none on foot or at a wheel.
void Open(const qvl::Scope& s, double hint, double track, double px, double py);
// The view and what rides on it go to the player on foot; then the side mission runs.
void Close(const qvl::Scope& s);
// The entry created last, at m[n].
qvl::Value Make(const qvl::Scope& s, int32_t n, double x, double y, int32_t object);
// One failure screen at the controller.
void Fail(const qvl::Scope& s);
// The player's death, the failure every side mission shares.
void DeathWatch(const qvl::Scope& s);
// Retry, done and given up. Done clears from entry 1 on, or from leaveafter (the player and what the
// side mission leaves in the city stay), and marks the side mission; given up removes every player.
void Outcomes(const qvl::Scope& s, bool fromLeaveAfter);
// A found win makes one success banner.
void Banner(const qvl::Scope& s);

}  // namespace game::side_mission
