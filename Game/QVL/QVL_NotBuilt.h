// The functions of code-table entries whose code is not built yet.
#pragma once

#include "Game/QVL/QVL_Scope.h"

namespace qvl {

// An object event still to come: it passes on to the parent's event of the same kind, as if the
// object had none of its own, so that an object behaves as its parent until its event is built.
QVL_FUNCTION(NotBuiltEvent);
// Any other code still to come (a script, a timeline moment, a creation code): it does nothing.
QVL_FUNCTION(NotBuiltCode);

}  // namespace qvl
