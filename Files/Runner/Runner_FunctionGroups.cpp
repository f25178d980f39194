#include "Files/Runner/Runner_FunctionGroups.h"

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Misc.h"

void FunctionGroup_Register(FunctionGroup group) {
    switch (group) {
        case FunctionGroup::Math:
            Math_RegisterFunctions();
            break;
        case FunctionGroup::Misc:
            Misc_RegisterFunctions();
            break;
        case FunctionGroup::Buffers:
            Buffer_RegisterFunctions();
            break;
        default:
            break;
    }
}

void BuiltinVariables_Register() {}
