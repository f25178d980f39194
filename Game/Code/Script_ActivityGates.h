// The activity scripts that hold only their gate so far: a story, challenge, side-mission or
// fight-club step script first tests whether its activity is the current one and does nothing else
// while it is not, so the gate alone is the whole script until its activity is built.
#pragma once

#include "Game/QVL/QVL_Scope.h"
#include "Game/Tables/Table_Code.h"

namespace game {

// Code entry Code: the script whose activity runs while global GlobalSlot equals Number.
template <int32_t Code, int32_t GlobalSlot, int32_t Number>
QVL_FUNCTION(ActivityGate) {
    qvl::Scope s(qvl_self, qvl_other, kCodeNames[Code]);
    Value_MakeReal(result, 0);
    if (qvl::Global()[qvl::GameVar{GlobalSlot}] != Number) return result;
    return result;
}

}  // namespace game
