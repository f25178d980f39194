// Chooses the back-end that makes the graphics system object.
#include "Files/Graphics_API/GL/GL_Device.h"
#include "Files/Graphics_API/Graphics_Device.h"

namespace {
GrBackendFactory g_factory = nullptr;
bool g_extended = false;
}  // namespace

IGrSystem* GrBackend_CreateSystem(HostWindow* window) {
    return g_factory ? g_factory(window) : GL_CreateSystem(window);
}

bool GrBackend_IsExtended() { return g_factory ? g_extended : false; }

void GrBackend_SetFactory(GrBackendFactory factory, bool extended) {
    g_factory = factory;
    g_extended = factory ? extended : false;
}
