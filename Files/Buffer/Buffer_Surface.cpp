// Surface pixels into and out of buffers.
#include <cstring>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Platform/MemoryManager.h"

namespace {

// The surface's texture and size; false when it is missing.
bool SurfaceSize(int32_t surface, GPUTexture** texture, int32_t* width, int32_t* height) {
    if (!Surface_Exists(surface)) return false;
    *texture = texture_get(Surface_GetTexture(surface));
    *width = Surface_GetWidth(surface);
    *height = Surface_GetHeight(surface);
    return *texture && *width > 0 && *height > 0;
}

}  // namespace

void IBuffer::GetSurface(int32_t surface, int32_t offset, int32_t rowGap) {
    GPUTexture* texture;
    int32_t width, height;
    if (!SurfaceSize(surface, &texture, &width, &height) || offset < 0 || rowGap < 0) return;
    const int64_t rowBytes = int64_t(width) * 4;
    if (int64_t(offset) + (rowBytes + rowGap) * height > int64_t(size)) return;
    uint8_t* block = Texture_ReadPixels(texture, 0, 0, width, height);
    if (!block) return;
    for (int32_t row = 0; row < height; ++row)
        memcpy(data + offset + (rowBytes + rowGap) * row, block + rowBytes * row, size_t(rowBytes));
    MemoryManager_Free(block);
    NoteUsed(int64_t(offset) + (rowBytes + rowGap) * height);
}

void IBuffer::SetSurface(int32_t surface, int32_t offset) {
    GPUTexture* texture;
    int32_t width, height;
    if (!SurfaceSize(surface, &texture, &width, &height) || offset < 0) return;
    if (int64_t(offset) + int64_t(width) * 4 * height > int64_t(size)) return;
    Texture_WritePixels(data + offset, texture, 0, 0, width, height);
}
