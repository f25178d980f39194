// The surfaces' side of buffer_get_surface and buffer_set_surface: their size and pixels, handed
// to the buffers through the access they install.
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"

namespace {

GPUTexture* SurfaceTexture(int32_t surface) { return texture_get(Surface_GetTexture(surface)); }

// The surface's size; false when it is missing or has no texture or no pixels.
bool SurfaceSize(int32_t surface, int32_t* width, int32_t* height) {
    if (!Surface_Exists(surface)) return false;
    GPUTexture* texture = SurfaceTexture(surface);
    *width = Surface_GetWidth(surface);
    *height = Surface_GetHeight(surface);
    return texture && *width > 0 && *height > 0;
}

uint8_t* ReadPixels(int32_t surface, int32_t width, int32_t height) {
    return Texture_ReadPixels(SurfaceTexture(surface), 0, 0, width, height);
}

void WritePixels(int32_t surface, const uint8_t* pixels, int32_t width, int32_t height) {
    Texture_WritePixels(pixels, SurfaceTexture(surface), 0, 0, width, height);
}

}  // namespace

BufferSurfaceHooks Surface_BufferAccess() {
    BufferSurfaceHooks hooks;
    hooks.exists = Surface_Exists;
    hooks.size = SurfaceSize;
    hooks.readPixels = ReadPixels;
    hooks.writePixels = WritePixels;
    return hooks;
}
