/*
 * Keeps a linked list of texture records, each pairing a device texture with a 16-byte aligned
 * pixel copy in CPU memory. Creation rounds the size up to powers of two and puts the record at
 * the head of the list; an upload fills the CPU copy first and then the locked device level from
 * it. Binding counts texture changes through state shared with deletion, which must clear it and
 * unlink the record before freeing it.
 */
#include "Files/Graphics_API/Graphics_Textures.h"

#include <algorithm>
#include <cstring>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Files/Graphics_API/Graphics_Display.h"
#include "Platform/MemoryManager.h"

namespace {

struct TextureState {
    GPUTexture* first = nullptr;
    // Compared by address only, and shared by the stages rather than kept for each one.
    const IGrTexture* lastBound = nullptr;
    int32_t swaps = 0;
};

TextureState g_textures;

// The allocation records name the texture module as the owner of pixel copies.
constexpr const char* kPixelOwner = "Files/Graphics_API/Win32/TexturesM";

// Codes above 11 pass through unchanged as device formats; those below 6 become unknown.
uint32_t DeviceFormat(int32_t code) {
    switch (code) {
        case 6: return GRFMT_A8R8G8B8;
        case 7: return GRFMT_D32;
        case 8: return GRFMT_D24S8;
        case 9: return GRFMT_R16F;
        case 10: return GRFMT_R32F;
        case 11: return GRFMT_A4R4G4B4;
        default: return code > 11 ? uint32_t(code) : GRFMT_UNKNOWN;
    }
}

int32_t BytesPerPixel(int32_t code) { return code == kTextureFormatA4R4G4B4 ? 2 : 4; }

// Rounds up to a power of two, capped at the limit: 300 gives 512, but with a limit of 400 it
// gives 400.
int32_t PowerOfTwo(int32_t size, int32_t limit) {
    int32_t p = 1;
    while (p < size && p < limit) p *= 2;
    return std::min(p, limit);
}

}  // namespace

int32_t Texture_MaxSize() {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return 8192;
    GrDeviceCaps caps;
    device->GetDeviceCaps(&caps);
    int32_t m = std::min(caps.maxTextureWidth, caps.maxTextureHeight);
    return m > 0 ? m : 8192;
}

// The record holds the rounded size, so a 300 by 200 request yields 512 by 256 and callers must
// keep the image's own size themselves.
GPUTexture* Texture_CreateGPU(int32_t width, int32_t height, uint32_t options, int32_t format) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || width < 1 || height < 1) return nullptr;
    // Render targets come with the surface work; only plain textures are made here.
    if (options & kTextureOptionRenderTarget) return nullptr;
    int32_t limit = Texture_MaxSize();
    int32_t pw = PowerOfTwo(width, limit), ph = PowerOfTwo(height, limit);
    uint32_t pool = Graphics_GetResourcePool();
    IGrTexture* t = nullptr;
    GrResult r = device->CreateTexture(pw, ph, 1, 0, DeviceFormat(format), pool, &t);
    if (Gr_Failed(r) || !t) return nullptr;
    GPUTexture* texture = new GPUTexture;
    texture->format = format;
    texture->width = pw;
    texture->height = ph;
    texture->levels = 1;
    texture->texture = t;
    texture->flags = pool == GRPOOL_MANAGED ? kTextureManagedPool : kTextureDefaultPool;
    // Four bytes a pixel whatever the format, plus room for the alignment: 256 by 256 takes 262160
    // bytes.
    uint32_t blockSize = uint32_t(pw) * uint32_t(ph) * 4u + 16u;
    texture->pixelBlock = static_cast<uint8_t*>(MemoryManager_Alloc(blockSize, kPixelOwner, __LINE__, true));
    // Rounds the address up to a multiple of 16, so 0x1008 becomes 0x1010. The block's original
    // address is kept because that is the one to free.
    texture->pixels = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(texture->pixelBlock) + 15) & ~uintptr_t(15));
    texture->next = g_textures.first;
    g_textures.first = texture;
    return texture;
}

bool Texture_Upload(GPUTexture* texture, int32_t level, int32_t width, int32_t height, const void* pixels) {
    if (!texture || !pixels || width < 1 || height < 1) return false;
    int32_t bpp = BytesPerPixel(texture->format);
    // Into the CPU copy first.
    if (texture->format == kTextureFormatA4R4G4B4) {
        // These pixels are copied as one run, keeping the source's row pitch; the other formats
        // are laid out again at the texture's width.
        size_t bytes = std::min<size_t>(size_t(width) * size_t(height), size_t(texture->width) * size_t(texture->height)) * 2;
        memcpy(texture->pixels, pixels, bytes);
    } else {
        int32_t rows = std::min(texture->height, height), rowBytes = std::min(texture->width, width) * 4;
        for (int32_t y = 0; y < rows; ++y)
            memcpy(texture->pixels + size_t(y) * size_t(texture->width) * 4,
                   static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(width) * 4, size_t(rowBytes));
    }
    // A record without a device texture is complete once its CPU copy is filled.
    if (!texture->texture) return true;
    // Then the device texture, level by level as the copy is laid out.
    GrLockedRect locked;
    if (Gr_Failed(texture->texture->LockRect(level, &locked, nullptr, 0))) return false;
    int32_t levelWidth = std::max(1, texture->width >> level), levelHeight = std::max(1, texture->height >> level);
    int32_t rows = std::min(levelHeight, std::max(1, height >> level));
    int32_t rowBytes = std::min(levelWidth, std::max(1, width >> level)) * bpp;
    // Must match the layout written above: for an image 100 wide in a texture 128 wide, rows lie
    // 200 bytes apart in A4R4G4B4 and 512 otherwise.
    int32_t copyPitch = texture->format == kTextureFormatA4R4G4B4 ? width * 2 : texture->width * 4;
    for (int32_t y = 0; y < rows; ++y)
        memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
               texture->pixels + size_t(y) * size_t(copyPitch), size_t(rowBytes));
    return !Gr_Failed(texture->texture->UnlockRect(level));
}

GPUTexture* Texture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info) {
    GPUTexture* texture = Texture_CreateGPU(width, height, 0, kTextureFormatA8R8G8B8);
    if (!texture) return nullptr;
    Texture_Upload(texture, 0, width, height, pixels);
    // Reports the image's size, not the rounded size of the texture.
    if (info) *info = TextureInfo{width, height, 32, kTextureFormatA8R8G8B8};
    return texture;
}

int32_t Texture_Bind(int32_t stage, GPUTexture* texture) {
    IGrDevice* device = Graphics_GetDevice();
    if (stage < 0 || stage > 8 || !device) return GR_E_INVALIDCALL;
    if (!texture) return device->SetTexture(uint32_t(stage), nullptr);
    GrResult r = device->SetTexture(uint32_t(stage), texture->texture);
    // Binding A, A, B, A counts three swaps. Unbinding returns earlier and leaves the last texture
    // remembered, so binding it again adds none.
    if (texture->texture != g_textures.lastBound) {
        g_textures.lastBound = texture->texture;
        ++g_textures.swaps;
    }
    return r;
}

void Texture_Delete(GPUTexture* texture) {
    if (!texture) return;
    Batch_ForgetTexture(texture);
    // A later texture could be allocated at the same address and its first bind would go
    // uncounted.
    if (g_textures.lastBound == texture->texture) g_textures.lastBound = nullptr;
    // The device unbinds a texture that goes away.
    delete texture->texture;
    MemoryManager_Free(texture->pixelBlock);
    // Walking the links themselves lets the head be removed like any other record.
    for (GPUTexture** p = &g_textures.first; *p; p = &(*p)->next) {
        if (*p == texture) {
            *p = texture->next;
            break;
        }
    }
    delete texture;
}

void Texture_SetStageModulate(bool on) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    // With modulation off, stage 0 passes its first argument through for both colour and alpha.
    uint32_t op = on ? GRTOP_MODULATE : GRTOP_SELECTARG1;
    device->SetTextureStageState(0, GRTSS_COLOROP, op);
    device->SetTextureStageState(0, GRTSS_ALPHAOP, op);
}

int32_t Texture_GetSwapCount() { return g_textures.swaps; }
void Texture_ResetSwapCount() { g_textures.swaps = 0; }
GPUTexture* Texture_First() { return g_textures.first; }
