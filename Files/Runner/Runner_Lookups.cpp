#include "Files/Runner/Runner_Lookups.h"

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Font/Font_Main.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Timeline/Timeline_Main.h"

namespace {

// The order in which a constant's name is tried against the resources.
const ConstantResourceFinder kResourceFinders[] = {
    Sprite_Find,     Sound_FindByName, Object_FindByName,   Audio_FindByName, Background_FindByName,
    Path_FindByName, Font_Find,        Timeline_FindByName, Script_Find,      Room_FindByName,
    RunnerGraphics_FindShader,
};

}  // namespace

void Runner_InstallLookups() {
    Constant_SetResourceFinders(kResourceFinders, int32_t(sizeof kResourceFinders / sizeof kResourceFinders[0]));
    Option_SetColourHooks(OptionColourHooks{RunnerGraphics_SetDrawColour, RunnerGraphics_SetWindowColour});
}
