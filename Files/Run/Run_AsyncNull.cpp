#include "Files/Run/Run_Async.h"

void Platform_ProcessCallbacks() {}
void ProcessAsyncEvents() {}
AsyncMapIds Async_MapIds() { return AsyncMapIds{-1, -1, -1}; }
