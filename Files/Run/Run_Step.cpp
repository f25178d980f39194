#include "Files/Run/Run_Step.h"

#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_Loop.h"

void Run_Step() { Run_MarkStepStart(); }

void Run_ClearDeferredLists() {
    Instance_PendingObjectChanges().Clear();
    Instance_PendingDepthChanges().Clear();
}
