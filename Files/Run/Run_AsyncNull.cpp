#include "Files/Run/Run_Async.h"

// The platform layer has no per-frame callbacks yet.
void Platform_ProcessCallbacks() {}
