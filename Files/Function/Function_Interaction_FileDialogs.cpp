// The file dialog built-ins: the desktop's open and save dialogs. A chosen path joins the list
// of paths the player picked, which is what lets the file built-ins read, or write, that exact
// file outside the bundle and the save area.
#include <string>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_Shell.h"
#include "Files/Support/LoadSave.h"

namespace {

// An empty folder or title means the dialog's own default.
const char* OrNone(const char* text) { return text && text[0] ? text : nullptr; }

void FileDialog(ScriptValue* result, int argc, ScriptValue* args, bool save) {
    const char* filter = Arg_String(args, 0);
    const char* name = Arg_String(args, 1);
    const char* folder = argc >= 4 ? OrNone(Arg_String(args, 2)) : nullptr;
    const char* title = argc >= 4 ? OrNone(Arg_String(args, 3)) : nullptr;
    const std::string chosen = save ? Dialog_GetSaveFileName(filter, name, folder, title)
                                    : Dialog_GetOpenFileName(filter, name, folder, title);
    if (!chosen.empty()) PathList_Add(save ? PathList::AllowedWrite : PathList::AllowedRead, chosen.c_str(), false);
    Value_MakeString(result, chosen.c_str());
    IO_Clear();
}

}  // namespace

void F_GetOpenFilename(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    FileDialog(result, argc, args, false);
}

void F_GetSaveFilename(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    FileDialog(result, argc, args, true);
}
