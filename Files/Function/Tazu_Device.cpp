// Device and operating-system queries of the extra built-ins, the platform's read-only
// variables and the release-mode switch.
#include "Files/Code/Code_Argument.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Tazu_Functions.h"

namespace {

bool g_developmentMode = true;

}  // namespace

bool Platform_IsDevelopmentMode() { return g_developmentMode; }

// Release mode drops the development checks of the grid accessors.
TAZU_FN(F_QvlReleaseMode) {
    g_developmentMode = !(Arg_Real(args, 0) >= 0.5);
    DsGrid_SelectAccessors(g_developmentMode);
}

void Tazu_RegisterDeviceFunctions() {
    static const TazuRow kRows[] = {
        {"qvl_release_mode", F_QvlReleaseMode, 1, 1},
    };
    Tazu_RegisterRows(kRows);
}

void Platform_ResetDevice() {
    g_developmentMode = true;
}
