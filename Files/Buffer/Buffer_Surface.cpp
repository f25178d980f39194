// Surface pixels into and out of buffers, through the access the graphics area installs.
#include <cstring>

#include "Files/Buffer/Buffer_Main.h"
#include "Platform/ModuleState.h"
#include "Platform/MemoryManager.h"

namespace {
// Empty until hooks are installed, so each use tests the hook it is about to call.
BufferSurfaceHooks g_surfaces;

bool SurfaceSize(int32_t surface, int32_t* width, int32_t* height) {
    return g_surfaces.size && g_surfaces.size(surface, width, height);
}
}  // namespace

void Buffer_SetSurfaceHooks(const BufferSurfaceHooks& hooks) { g_surfaces = hooks; }

namespace {
// The check reports on exists and size only; the pixel hooks are tested where they are used.
const bool kBufferSetSurfaceHooksListed = Module_RegisterHook("Buffer_SetSurfaceHooks",
    [] { return g_surfaces.exists && g_surfaces.size; });
}  // namespace

bool Buffer_SurfaceExists(int32_t surface) { return g_surfaces.exists && g_surfaces.exists(surface); }

void IBuffer::GetSurface(int32_t surface, int32_t offset, int32_t rowGap) {
    int32_t width, height;
    if (!SurfaceSize(surface, &width, &height) || offset < 0 || rowGap < 0) return;
    const int64_t rowBytes = int64_t(width) * 4;
    // The gap after the last row counts too: 2 rows of 10 pixels with a gap of 8 need 96 bytes,
    // not 88.
    if (int64_t(offset) + (rowBytes + rowGap) * height > int64_t(size)) return;
    uint8_t* block = g_surfaces.readPixels ? g_surfaces.readPixels(surface, width, height) : nullptr;
    if (!block) return;
    for (int32_t row = 0; row < height; ++row)
        memcpy(data + offset + (rowBytes + rowGap) * row, block + rowBytes * row, size_t(rowBytes));
    // The hook hands over ownership, so its block must come from the memory manager.
    MemoryManager_Free(block);
    NoteUsed(int64_t(offset) + (rowBytes + rowGap) * height);
}

void IBuffer::SetSurface(int32_t surface, int32_t offset) {
    int32_t width, height;
    if (!SurfaceSize(surface, &width, &height) || offset < 0) return;
    if (int64_t(offset) + int64_t(width) * 4 * height > int64_t(size)) return;
    // The hook gets a pointer straight into the buffer, with the whole pixel range already checked
    // to fit.
    if (g_surfaces.writePixels) g_surfaces.writePixels(surface, data + offset, width, height);
}
