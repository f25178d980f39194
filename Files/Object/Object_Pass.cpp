/*
 * Numbers event passes from 0: Run_NextPass returns the value before its increment, and a module
 * reset starts the count again.
 */
#include "Files/Object/Object_Pass.h"
#include "Platform/ModuleState.h"

namespace {
uint64_t g_passCounter = 0;
}  // namespace

uint64_t Run_GetPassCounter() { return g_passCounter; }
uint64_t Run_NextPass() { return g_passCounter++; }

void Run_ResetPassCounter() { g_passCounter = 0; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelObject, Run_ResetPassCounter);
}  // namespace
