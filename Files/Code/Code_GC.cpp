/*
 * Numbers the collector's passes and forwards container marking to an installed hook. The counter
 * is raised before it is returned, so the first pass is 1.
 */
#include "Files/Code/Code_GC.h"
#include "Platform/ModuleState.h"

namespace {
int32_t g_pass = 0;
GCContainerMarker g_containerMarker = nullptr;
}  // namespace

int32_t GC_CurrentPass() { return g_pass; }
void GC_ResetPasses() { g_pass = 0; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, GC_ResetPasses);
const bool kGCSetContainerMarkerListed = Module_RegisterHook("GC_SetContainerMarker", [] { return g_containerMarker != nullptr; });
}  // namespace
int32_t GC_BeginPass() { return ++g_pass; }

void GC_SetContainerMarker(GCContainerMarker marker) { g_containerMarker = marker; }

void GC_MarkContainers(uint8_t* markBytes, int32_t length) {
    // With no marker installed, this step of the collection does nothing.
    if (g_containerMarker) g_containerMarker(markBytes, length);
}
