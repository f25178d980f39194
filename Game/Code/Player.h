// The player character's shared pieces: the phases its Step runs (each in the file of its own
// topic) and the small forms of `target.variable` its code uses.
#pragma once

#include "Game/Code/Game_Scripts.h"

namespace game {

// The Step's phases, in the order the Step runs them.
void Player_Health(qvl::Scope& s);          // 2
void Player_Facing(qvl::Scope& s);          // 3
void Player_MoveStyle0(qvl::Scope& s);      // 3
void Player_Swing(qvl::Scope& s);           // 4
void Player_AttackDelay(qvl::Scope& s);     // 5
void Player_SelectWeapon(qvl::Scope& s);    // 6
void Player_Reload(qvl::Scope& s);          // 7
void Player_IntroWalk(qvl::Scope& s);       // 8
void Player_WalkCycle(qvl::Scope& s);       // 9
void Player_Footsteps(qvl::Scope& s);       // 10
void Player_WalkToCar(qvl::Scope& s);       // 11
void Player_MoveStyle1(qvl::Scope& s);      // 12
void Player_RunningCleanUp(qvl::Scope& s);  // 13
void Player_GetInKey(qvl::Scope& s);        // 14

// The first steps of a ground item's or a poster's Create: no shadow, a low height, the base
// depth, and ready 25 steps on.
void Pickup_Create(qvl::Scope& s);

// Unspent shots back to the selected weapon's reserve, the magazine to be filled again.
void Player_MagazineReturn(qvl::Scope& s);

// A number as an array index or an instance target, as compiled code converts it.
inline int32_t Index(const qvl::Value& v) { return int32_t(v.Real()); }

// target.variable = value: every active instance the target denotes (or the one instance).
inline void SetOn(const qvl::Value& target, qvl::GameVar variable, const qvl::Value& value) {
    qvl::Value copy = value;
    Variable_SetOn(Index(target), variable.slot, kArrayNoIndex, copy.Raw());
}
inline void SetOn(const qvl::Value& target, const VariableSlot& variable, const qvl::Value& value) {
    qvl::Value copy = value;
    Variable_SetBuiltinOn(Index(target), variable.id, kArrayNoIndex, copy.Raw());
}
// target.variable: the first active instance the target denotes (undefined when none).
inline qvl::Value GetOn(const qvl::Value& target, qvl::GameVar variable) {
    return qvl::ObjectVar(Index(target), variable);
}
inline qvl::Value GetOn(const qvl::Value& target, const VariableSlot& variable) {
    return qvl::ObjectVar(Index(target), variable);
}

}  // namespace game
