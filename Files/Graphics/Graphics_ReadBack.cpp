// Pixel read-back from the screen and from textures, writes of pixel blocks into textures, and
// copies between textures: each goes through a lockable staging render target.
#include <algorithm>
#include <cstring>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* kOwner = "Files/Graphics_API/Win32/Graphics_FunctionsM";

// 13 becomes 20 & ~7 = 16, while 16 stays 16.
int32_t RoundUp8(int32_t v) { return (v + 7) & ~7; }

// Null for a size no block can hold (a request of that size is refused rather than wrapped).
uint8_t* NewBlock(int32_t width, int32_t height) {
    // Four bytes a pixel, counted in 64 bits: two positive 32-bit sizes times 4 still fit, so the
    // limit check sees the true size.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4u;
    if (width <= 0 || height <= 0 || bytes > 0x7FFFFFFFu) return nullptr;
    return static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(bytes), kOwner, __LINE__, true));
}

// A lockable staging target holding the rectangle of the source in its top-left corner.
IGrSurface* Stage(IGrDevice* device, IGrSurface* source, const GrRect& rect, int32_t stageWidth,
                  int32_t stageHeight) {
    // The caller owns the returned surface and must release it; on failure nothing is left to
    // release. The stage must be at least as large as the rectangle.
    IGrSurface* staging = nullptr;
    if (Gr_Failed(device->CreateRenderTarget(stageWidth, stageHeight, GRFMT_A8R8G8B8, 0, true, &staging)))
        return nullptr;
    // Both rectangles have the same size, so the pixels are copied without scaling.
    const GrRect to{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    if (Gr_Failed(device->StretchRect(source, &rect, staging, &to, GRTEXF_LINEAR))) {
        staging->Release();
        return nullptr;
    }
    return staging;
}

// Copies rows of the locked staging target into the block (block row stride blockWidth x 4).
bool CopyOut(IGrSurface* staging, uint8_t* block, int32_t blockWidth, int32_t width, int32_t height) {
    // The two strides differ: the surface's rows are locked.pitch bytes apart, which can be more
    // than the pixels need, so the copy goes row by row.
    GrLockedRect locked;
    if (Gr_Failed(staging->LockRect(&locked, nullptr, GRLOCK_READONLY))) return false;
    for (int32_t row = 0; row < height; ++row)
        memcpy(block + size_t(row) * size_t(blockWidth) * 4,
               static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch), size_t(width) * 4);
    staging->UnlockRect();
    return true;
}

// The part of a texture that a rectangle covers: a negative corner is moved to 0 and the size
// is cut at the texture's edge. False when nothing is left.
bool ClipToTexture(const GPUTexture* texture, int32_t* x, int32_t* y, int32_t width, int32_t height,
                   int32_t* copiedWidth, int32_t* copiedHeight) {
    // Moving the corner does not shrink the size: x = -5 with width 20 becomes x = 0, still 20
    // wide, in a texture of 64. This differs from Screen_ReadPixels and Texture_CopyRect, which
    // cut off the part before 0. The corner is changed even when the result is false.
    if (*y < 0) *y = 0;
    if (*x < 0) *x = 0;
    *copiedWidth = *x + int64_t(width) > texture->width ? texture->width - *x : width;
    *copiedHeight = *y + int64_t(height) > texture->height ? texture->height - *y : height;
    return *copiedWidth > 0 && *copiedHeight > 0;
}

}  // namespace

// Reads from the bound render target, or from the device's own when no surface is bound. width and
// height go in as the wanted size and come out as the size read, which is also the block's row
// length; they are left alone when the rectangle misses the screen. The caller frees the block
// with MemoryManager_Free.
uint8_t* Screen_ReadPixels(int32_t screenWidth, int32_t screenHeight, int32_t x, int32_t y, int32_t* width,
                           int32_t* height) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || !width || !height) return nullptr;
    // Pending drawing must reach the target before it is read.
    batch_flush();
    int32_t w = *width, h = *height;
    // Only the part of the rectangle on the screen is read.
    if (x < 0) {
        // x is negative here: x = -10 with a width of 50 leaves 40 pixels starting at 0.
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    w = std::min<int64_t>(w, int64_t(screenWidth) - x);
    h = std::min<int64_t>(h, int64_t(screenHeight) - y);
    if (w <= 0 || h <= 0) return nullptr;
    IGrSurface* source = nullptr;
    const int32_t bound = Surface_GetTargetId(0);
    if (bound < 0) {
        if (Gr_Failed(device->GetRenderTarget(0, &source))) return nullptr;
    } else {
        GPUTexture* texture = texture_get(Surface_GetTexture(bound));
        if (!texture) return nullptr;
        Texture_EnsureCreated(texture);
        if (!texture->surface) return nullptr;
        source = texture->surface;
        // GetRenderTarget hands out a reference of its own, so the texture's surface gets one too;
        // the Release calls below then suit both cases.
        source->AddRef();
    }
    // The surface may be smaller than the screen size passed in, so the rectangle is cut again to
    // what it really holds.
    w = std::min(w, source->GetWidth() - x);
    h = std::min(h, source->GetHeight() - y);
    if (w <= 0 || h <= 0) {
        source->Release();
        return nullptr;
    }
    *width = w;
    *height = h;
    // Only the stage is rounded up to multiples of 8; the block stays tightly packed at w by h.
    IGrSurface* staging = Stage(device, source, GrRect{x, y, x + w, y + h}, RoundUp8(w), RoundUp8(h));
    source->Release();
    if (!staging) return nullptr;
    uint8_t* block = NewBlock(w, h);
    if (block && !CopyOut(staging, block, w, w, h)) {
        MemoryManager_Free(block);
        block = nullptr;
    }
    staging->Release();
    return block;
}

// The block has the full width by height asked for, with the covered part in its top-left corner.
// With x = 60 and width 10 in a texture 64 wide, 4 pixels are copied into each row of 10. The
// caller frees the block.
uint8_t* Texture_ReadPixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || !texture) return nullptr;
    batch_flush();
    if (width <= 0 || height <= 0) return nullptr;
    // Creates the device objects that the tests of texture->texture and texture->surface below
    // rely on.
    Texture_EnsureCreated(texture);
    int32_t cw, ch;
    if (!ClipToTexture(texture, &x, &y, width, height, &cw, &ch)) return nullptr;
    uint8_t* block = NewBlock(width, height);
    if (!block) return nullptr;
    // Plain textures are locked and read; render targets through a stage.
    if (!texture->depth && texture->texture) {
        GrLockedRect locked;
        GrRect rect{x, y, x + cw, y + ch};
        // Locking just the rectangle makes locked.bits point at its first pixel, so x and y are
        // not added again. If the lock fails, the staged path below is tried.
        if (!Gr_Failed(texture->texture->LockRect(0, &locked, &rect, GRLOCK_READONLY))) {
            for (int32_t row = 0; row < ch; ++row)
                memcpy(block + size_t(row) * size_t(width) * 4,
                       static_cast<const uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch), size_t(cw) * 4);
            texture->texture->UnlockRect(0);
            return block;
        }
    }
    // What lies outside the texture stays zero in the block.
    IGrSurface* staging =
        texture->surface ? Stage(device, texture->surface, GrRect{x, y, x + cw, y + ch}, cw, ch) : nullptr;
    if (!staging || !CopyOut(staging, block, width, cw, ch)) {
        if (staging) staging->Release();
        // The block is given up as a whole; a partly filled one is not returned.
        MemoryManager_Free(block);
        return nullptr;
    }
    staging->Release();
    return block;
}

uint8_t* Surface_ReadPixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    return Texture_ReadPixels(texture, x, y, width, height);
}

// Rows in the block are width pixels apart even when the texture's edge cuts the copy short. Plain
// textures are written through a lock; render targets, and textures whose lock fails, through a
// staging target.
void Texture_WritePixels(const uint8_t* block, GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                         int32_t height) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || !texture || !block) return;
    batch_flush();
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * 4u > 0x7FFFFFFFu) return;
    Texture_EnsureCreated(texture);
    int32_t cw, ch;
    if (!ClipToTexture(texture, &x, &y, width, height, &cw, &ch)) return;
    if (!texture->depth && texture->texture) {
        GrLockedRect locked;
        GrRect rect{x, y, x + cw, y + ch};
        if (!Gr_Failed(texture->texture->LockRect(0, &locked, &rect, GRLOCK_DISCARD))) {
            for (int32_t row = 0; row < ch; ++row)
                memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                       block + size_t(row) * size_t(width) * 4, size_t(cw) * 4);
            texture->texture->UnlockRect(0);
            return;
        }
    }
    if (!texture->surface) return;
    IGrSurface* staging = nullptr;
    // The stage takes the whole block, and the cut to the texture happens in the StretchRect
    // below.
    if (Gr_Failed(device->CreateRenderTarget(width, height, GRFMT_A8R8G8B8, 0, true, &staging))) return;
    GrLockedRect locked;
    if (!Gr_Failed(staging->LockRect(&locked, nullptr, 0))) {
        for (int32_t row = 0; row < height; ++row)
            memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                   block + size_t(row) * size_t(width) * 4, size_t(width) * 4);
        staging->UnlockRect();
        const GrRect from{0, 0, cw, ch}, to{x, y, x + cw, y + ch};
        device->StretchRect(staging, &from, texture->surface, &to, GRTEXF_LINEAR);
        // Set on the staged path only; a texture written through the lock keeps its flags.
        texture->flags |= kTextureRendered;
    }
    // Reached whether or not the lock succeeded, so the stage is not leaked.
    staging->Release();
}

void Texture_CopyRect(GPUTexture* destination, int32_t dx, int32_t dy, GPUTexture* source, int32_t sx, int32_t sy,
                      int32_t width, int32_t height) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || !destination || !source) return;
    Texture_EnsureCreated(destination);
    Texture_EnsureCreated(source);
    batch_flush();
    int64_t w = width, h = height;
    // Cutting one side moves the other by the same amount, so pixels stay paired: sx = -4 with
    // width 20 leaves 16 pixels and moves dx right by 4.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    // The same cut for the destination: dx = -3 takes 3 pixels off and moves sx right by 3. sx
    // only grows here, so it stays at 0 or more.
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    // The smaller of the room left in both textures wins; a corner past an edge makes the size
    // negative, and the next test then drops the copy.
    w = std::min({w, int64_t(destination->width) - dx, int64_t(source->width) - sx});
    h = std::min({h, int64_t(destination->height) - dy, int64_t(source->height) - sy});
    if (w <= 0 || h <= 0 || !destination->surface || !source->surface) return;
    const GrRect from{sx, sy, int32_t(sx + w), int32_t(sy + h)}, to{dx, dy, int32_t(dx + w), int32_t(dy + h)};
    device->StretchRect(source->surface, &from, destination->surface, &to, GRTEXF_LINEAR);
    destination->flags |= kTextureRendered;
}

// Returns 0 when the pixel cannot be read, which looks the same as a transparent black pixel.
uint32_t Screen_GetPixel(int32_t x, int32_t y) {
    int32_t sw = 0, sh = 0;
    Graphics_GetScreenSize(&sw, &sh);
    int32_t w = 1, h = 1;
    uint8_t* block = Screen_ReadPixels(sw, sh, x, y, &w, &h);
    if (!block) return 0;
    // The block holds blue, green, red, alpha, and the result is 0xAABBGGRR: bytes 10 20 30 FF
    // (hex) give 0xFF102030.
    const uint32_t pixel = uint32_t(block[2]) | uint32_t(block[1]) << 8 | uint32_t(block[0]) << 16 |
                           uint32_t(block[3]) << 24;
    MemoryManager_Free(block);
    return pixel;
}
