// The saved-game built-ins of the instance and room group: a whole game into a file of the save
// area or a buffer, and back at the start of the next frame step.
#include "Files/Code/Code_Argument.h"
#include "Files/Function/Function_Game_Builtins.h"
#include "Files/Run/Run_SavedGame.h"

void F_GameSave(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) { Game_Save(Arg_String(args, 0)); }
void F_GameLoad(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) { Game_Load(Arg_String(args, 0)); }
void F_GameSaveBuffer(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Game_SaveToBuffer(Arg_Int32(args, 0));
}
void F_GameLoadBuffer(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Game_LoadFromBuffer(Arg_Int32(args, 0));
}
