/*
 * Brings the run-wide state to its start and later releases it, by calling the modules that own
 * each part; no data is held here.
 */
#include "Files/Runner/Runner_Globals.h"

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Support/Support_Paths.h"

void Runner_InitRunGlobals() {
    Run_SetRunning(false);
    Run_ResetGlobals();
}

void Runner_FreeGlobals() {
    Run_FreeCaptions();
    Win32_FreePaths();
    Header_SetConfigName(nullptr);
    Header_SetDisplayName(nullptr);
    Run_ResetSurfaceMarks();
    Variable_FreeGlobals();
    TZObjectBase_FreePool();
}
