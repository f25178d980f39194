// Chooses the back-end that makes the graphics system object; what every back-end shares.
#include <cstring>

#include "Files/Graphics_API/GL/GL_Device.h"
#include "Files/Graphics_API/Graphics_Device.h"

namespace {
// While this is null the OpenGL back-end makes the system, and the extended flag reads as false
// whatever was passed with it.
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

GrResult IGrTexture::WriteRect(int32_t level, const GrRect& rect, const void* pixels, int32_t pitch) {
    if (!pixels || rect.right <= rect.left || rect.bottom <= rect.top) return GR_E_INVALIDCALL;
    const uint32_t format = GetFormat();
    // Formats other than these two count as four bytes, so a row 10 pixels wide is 20 bytes in
    // A4R4G4B4 or R16F and 40 otherwise.
    const size_t bytesPerPixel = format == GRFMT_A4R4G4B4 || format == GRFMT_R16F ? 2 : 4;
    GrLockedRect locked;
    const GrResult r = LockRect(level, &locked, &rect, GRLOCK_DISCARD);
    if (Gr_Failed(r)) return r;
    const size_t rowBytes = size_t(rect.right - rect.left) * bytesPerPixel;
    // Both pointers start at the rectangle's own top-left pixel, not the level's. The two pitches
    // may differ, so rows go one by one.
    for (int32_t y = 0; y < rect.bottom - rect.top; ++y)
        memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
               static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch), rowBytes);
    return UnlockRect(level);
}
