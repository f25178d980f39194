/*
 * Bodies for unbuilt codes, which return the caller's result unwritten.
 */
#include "Game/QVL/QVL_NotBuilt.h"

#include "Game/QVL/QVL_Builtins.h"

namespace qvl {

QVL_FUNCTION(NotBuiltEvent) {
    // This two-argument form pushes no trace frame.
    Scope s(qvl_self, qvl_other);
    fn::event_inherited(s);
    return result;
}

QVL_FUNCTION(NotBuiltCode) { return result; }

}  // namespace qvl
