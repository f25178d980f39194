// The timeline built-ins of the resource group: names, adding and deleting timelines, and their
// moments. A missing timeline leaves the changes without effect and the counts at -1.
#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Timeline/Timeline_Main.h"

namespace {

// Gives each built-in the same signature. The instances and the argument count stay unnamed
// because the bodies use only result and args.
#define TIMELINE_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

// Gives null for a missing timeline, so each caller tests the pointer before using it.
CTimeLine* TimelineArg(ScriptValue* args) { return timeline_get(Arg_Int32(args, 0)); }

TIMELINE_BUILTIN(F_TimelineGetName) {
    // The old value is released before the text replaces it. A missing timeline gives
    // "<undefined>".
    Value_Free(result);
    Value_MakeString(result, timeline_get_name_or_undefined(Arg_Int32(args, 0)));
}
TIMELINE_BUILTIN(F_TimelineExists) { Value_SetReal(result, Timeline_Exists(Arg_Int32(args, 0)) ? 1 : 0); }
TIMELINE_BUILTIN(F_TimelineAdd) { Value_SetReal(result, TimeLine_Add()); }
TIMELINE_BUILTIN(F_TimelineDelete) {
    const int32_t index = Arg_Int32(args, 0);
    // Checked first so that a missing timeline reports an error and gives 0 instead of passing
    // silently.
    if (!Timeline_Exists(index)) {
        Error_ShowAction("Trying to delete non-existing timeline.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Timeline_Delete(index) ? 1 : 0);
}
TIMELINE_BUILTIN(F_TimelineMomentClear) {
    // Only a moment at exactly this step is removed; otherwise the timeline stays as it is.
    if (CTimeLine* t = TimelineArg(args)) t->ClearMoment(Arg_Int32(args, 1));
}
TIMELINE_BUILTIN(F_TimelineClear) {
    if (CTimeLine* t = TimelineArg(args)) t->Clear();
}
// Changes no timeline, yet stays registered so that scripts calling it still find the name.
TIMELINE_BUILTIN(F_TimelineMomentAdd) { Console_Main().Output("timeline_moment_add :: deprecated function\n"); }
// A moment holds one entry: a script for a step that already has a moment is not added.
TIMELINE_BUILTIN(F_TimelineMomentAddScript) {
    if (CTimeLine* t = TimelineArg(args)) t->SetMomentScript(Arg_Int32(args, 1), Arg_Int32(args, 2));
}
TIMELINE_BUILTIN(F_TimelineSize) {
    const CTimeLine* t = TimelineArg(args);
    Value_SetReal(result, t ? t->GetCount() : -1);
}
TIMELINE_BUILTIN(F_TimelineMaxMoment) {
    const CTimeLine* t = TimelineArg(args);
    // Relies on ascending times, which make the last entry the latest. An empty timeline asks for
    // index -1 and gets 0, unlike the -1 for a missing one.
    Value_SetReal(result, t ? t->GetTime(t->GetCount() - 1) : -1);
}

#undef TIMELINE_BUILTIN

}  // namespace

// The first number matches the arguments a function reads: timeline_moment_clear uses args 0 and 1
// and registers 2. Two script names share F_TimelineGetName.
void Timeline_RegisterFunctions() {
    Code_Function_Register("timeline_name", F_TimelineGetName, 1, 1);
    Code_Function_Register("timeline_get_name", F_TimelineGetName, 1, 1);
    Code_Function_Register("timeline_exists", F_TimelineExists, 1, 1);
    Code_Function_Register("timeline_add", F_TimelineAdd, 0, 1);
    Code_Function_Register("timeline_delete", F_TimelineDelete, 1, 1);
    Code_Function_Register("timeline_moment_clear", F_TimelineMomentClear, 2, 1);
    Code_Function_Register("timeline_clear", F_TimelineClear, 1, 1);
    Code_Function_Register("timeline_moment_add", F_TimelineMomentAdd, 3, 1);
    Code_Function_Register("timeline_moment_add_script", F_TimelineMomentAddScript, 3, 1);
    Code_Function_Register("timeline_size", F_TimelineSize, 1, 1);
    Code_Function_Register("timeline_max_moment", F_TimelineMaxMoment, 1, 1);
}
