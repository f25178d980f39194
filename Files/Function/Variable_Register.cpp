/*
 * Empties the built-in table and registers the variable groups in a fixed order, noting the
 * table's count after the three instance groups so that it serves as the first game-level index.
 */
#include "Files/Function/Variable_Register.h"

#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Variable/Variable_Convert.h"

namespace {

constexpr int32_t kNameMapCapacity = 128;
int32_t g_firstGameBuiltin = 0;

}  // namespace

void Variable_BuiltIn_Init() {
    Variable_InitBuiltins(kNameMapCapacity);
    Variable_RegisterInstancePosition();
    Variable_RegisterPhysics();
    Variable_RegisterInstanceRest();
    // Stays between the last instance group and the first game-level one; moving a group across it
    // changes which variables count as global.
    g_firstGameBuiltin = Variable_BuiltinCount();
    Variable_RegisterScriptContext();
    Variable_RegisterRoomAndGame();
    Variable_RegisterBackgrounds();
    Variable_RegisterViews();
    Variable_RegisterInput();
    Variable_RegisterScoreDisplay();
    Variable_RegisterTime();
    Variable_RegisterEvents();
    Variable_RegisterGraphics();
}

int32_t Variable_FirstGameBuiltin() { return g_firstGameBuiltin; }
