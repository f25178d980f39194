#include "Files/Run/Run_Step.h"

#include "Files/Run/Run_Loop.h"

void Run_Step() { Run_MarkStepStart(); }

void Run_ClearDeferredLists() {}
