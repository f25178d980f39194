#include "Files/Runner/Runner_FunctionGroups.h"

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"

void FunctionGroup_Register(FunctionGroup group) {
    switch (group) {
        case FunctionGroup::Misc:
            Code_Function_Register("debug_get_callstack", F_DebugGetCallstack, 0, 1);
            break;
        default:
            break;
    }
}
