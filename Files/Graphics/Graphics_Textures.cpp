/*
 * Keeps the GPU textures: makes them from sizes, pixels, raw blocks or image files, uploads and
 * binds them, and switches render targets with a stack of saved ones. The objects form one list in
 * g_textures, beside the bound targets and the on-demand switch. With that switch on, creation
 * makes no device objects; SetupD3DTexture builds them when a texture is first uploaded, bound or
 * made a target, and again after a flush. Setting a target marks its texture as rendered, and
 * Texture_Bind uses that mark to choose between the texture itself and a copy.
 */
#include "Files/Graphics/Graphics_Textures.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_Main.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/Graphics_API/Image_Loader.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

// Size of the target arrays. A device may offer fewer, so the loops that talk to it take the
// smaller number.
constexpr int32_t kMaxTargets = 4;

// One saved set of targets. The surfaces are held by reference, but the textures are plain
// pointers, so Texture_Flush clears them here and Texture_Delete refuses while one remains.
struct StackLevel {
    IGrSurface* surfaces[kMaxTargets];  // one reference each, or null
    GPUTexture* textures[kMaxTargets];
    IGrSurface* depth;
};

// depth counts the stack levels in use; the next push fills stack[depth].
struct TextureState {
    GPUTexture* first = nullptr;
    // Only compared, not read through; it is cleared when the texture it names is deleted.
    const IGrTexture* lastBound = nullptr;
    int32_t swaps = 0;
    bool onDemand = false;
    bool compress = false;
    GPUTexture* bound[kMaxTargets] = {};
    StackLevel stack[kRenderTargetStackLevels] = {};
    int32_t depth = 0;
};

TextureState g_textures;

// The allocation records name the texture module as the owner of pixel copies.
constexpr const char* kPixelOwner = "Files/Graphics_API/Win32/TexturesM";

uint32_t DeviceFormat(int32_t code) {
    switch (code) {
        // Compressed and as-stored formats are decoded to 32 bits by our image loader.
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: return GRFMT_A8R8G8B8;
        case 7: return GRFMT_D32;
        case 8: return GRFMT_D24S8;
        case 9: return GRFMT_R16F;
        case 10: return GRFMT_R32F;
        case 11: return GRFMT_A4R4G4B4;
        // Other codes are passed on as device formats.
        default: return uint32_t(code);
    }
}

int32_t BytesPerPixel(int32_t code) { return code == kTextureFormatA4R4G4B4 ? 2 : 4; }

// Rounds up to a power of two, but not past the limit: 100 becomes 128, and 3000 with a limit of
// 2048 becomes 2048. The last min matters when the limit itself is no power of two.
int32_t PowerOfTwo(int32_t size, int32_t limit) {
    int32_t p = 1;
    while (p < size && p < limit) p *= 2;
    return std::min(p, limit);
}

// The pool is kept as a flag on the texture; PoolOf turns it back when the texture is filled.
uint32_t PoolFlag(uint32_t pool) { return pool == GRPOOL_MANAGED ? kTextureManagedPool : kTextureDefaultPool; }
uint32_t PoolOf(const GPUTexture* t) { return (t->flags & kTextureManagedPool) ? GRPOOL_MANAGED : GRPOOL_DEFAULT; }

// The length is tested before the tag, so shorter data is simply not raw.
bool IsRaw(const void* data, uint32_t size) {
    return data && size >= 4 && memcmp(data, "RAW ", 4) == 0;
}

bool IsPng(const void* data, uint32_t size) {
    return data && size >= 4 && memcmp(data, "\x89PNG", 4) == 0;
}


// A checked "RAW " block: its size, pixel format and pixels, which the data must hold.
struct RawBlock {
    // The pixels point into the caller's data and are not a copy, so ConvertRaw changes that data.
    int32_t width = 0, height = 0;
    uint32_t format = 0;
    uint8_t* pixels = nullptr;
};

bool ReadRaw(void* data, uint32_t size, RawBlock* raw) {
    if (!IsRaw(data, size) || size < 16) return false;
    auto* p = static_cast<uint8_t*>(data);
    // The header is 16 bytes: tag, width, height and format, with the pixels right behind.
    const uint32_t w = Read_U32LE(p + 4), h = Read_U32LE(p + 8), format = Read_U32LE(p + 12);
    // Format 0 has 4 bytes a pixel and format 1 has 2; other values are refused.
    if (format > 1 || !Image_SizeAcceptable(w, h)) return false;
    // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32.
    const uint64_t bytes = uint64_t(w) * uint64_t(h) * (format == 0 ? 4 : 2);
    // size is at least 16 here, so the subtraction cannot wrap.
    if (bytes > size - 16) return false;
    *raw = RawBlock{int32_t(w), int32_t(h), format, p + 16};
    return true;
}

// Bytes R, G, B, A to B, G, R, A; 16-bit A, R, G, B nibbles (low to high) to A4R4G4B4.
void ConvertRaw(const RawBlock& raw) {
    // Works in place and must run once for a block: a second pass over 32-bit pixels would swap
    // red and blue back.
    const size_t count = size_t(raw.width) * size_t(raw.height);
    if (raw.format == 0) {
        for (size_t i = 0; i < count; ++i) std::swap(raw.pixels[i * 4], raw.pixels[i * 4 + 2]);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        uint16_t v = uint16_t(raw.pixels[i * 2] | raw.pixels[i * 2 + 1] << 8);
        // Reverses the four nibbles: 0x4321 becomes 0x1234.
        uint16_t r = uint16_t((v & 0xF) << 12 | ((v >> 4) & 0xF) << 8 | ((v >> 8) & 0xF) << 4 | (v >> 12));
        raw.pixels[i * 2] = uint8_t(r);
        raw.pixels[i * 2 + 1] = uint8_t(r >> 8);
    }
}

// Puts the object at the head of the list at once, so a caller that gives up must Unlink it before
// deleting it. Flags, pixels and device objects are left to the caller.
GPUTexture* NewObject(int32_t width, int32_t height, int32_t format) {
    GPUTexture* t = new GPUTexture;
    t->format = format;
    t->width = width;
    t->height = height;
    t->levels = 1;
    t->next = g_textures.first;
    g_textures.first = t;
    return t;
}

void AllocatePixels(GPUTexture* t) {
    // Four bytes a pixel whatever the format, plus 16 to leave room for the alignment.
    const uint32_t blockSize = uint32_t(t->width) * uint32_t(t->height) * 4u + 16u;
    t->pixelBlock = static_cast<uint8_t*>(MemoryManager_Alloc(blockSize, kPixelOwner, __LINE__, true));
    // Rounds up to a multiple of 16: a block at 0x1008 has its pixels at 0x1010. Only pixelBlock
    // may be given back to the memory manager.
    t->pixels = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(t->pixelBlock) + 15) & ~uintptr_t(15));
}

void Unlink(GPUTexture* t) {
    // Walks the links rather than the objects, so the first one needs no special case. An object
    // that is not in the list changes nothing.
    for (GPUTexture** p = &g_textures.first; *p; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            return;
        }
}

// Clears the caller's pointer, so a second release does nothing.
void ReleaseSurface(IGrSurface*& s) {
    if (s) s->Release();
    s = nullptr;
}

// The size, the CPU copy and the source stay, and SetupD3DTexture can rebuild from them.
void ReleaseDeviceObjects(GPUTexture* t) {
    t->copiedStamp = 0;
    t->ownSurface = false;
    ReleaseSurface(t->surface);
    ReleaseSurface(t->depth);
    for (IGrTexture** texture : {&t->texture, &t->snapshot}) {
        // A new texture could get the same address, and a stale pointer would then hide a swap
        // from the count.
        if (g_textures.lastBound == *texture) g_textures.lastBound = nullptr;
        delete *texture;
        *texture = nullptr;
    }
}

// The render-target texture, its own surface and its depth surface. Failures are the result.
GrResult CreateRenderTargetObjects(IGrDevice* device, GPUTexture* t) {
    const GrPresentParams& params = Graphics_GetPresentParams();
    const uint32_t format = DeviceFormat(t->format);
    // Each step runs only if the one before succeeded. What was made before a failure stays in the
    // texture, and the callers clear it with ReleaseDeviceObjects.
    GrResult r = device->CreateTexture(t->width, t->height, 1, GRUSAGE_RENDERTARGET, format, GRPOOL_DEFAULT, &t->texture);
    // Several samples a pixel need storage of their own; otherwise drawing goes straight into
    // the texture and sampling it needs no copy.
    t->ownSurface = params.multiSampleType > 1;
    if (!Gr_Failed(r))
        r = t->ownSurface ? device->CreateRenderTarget(t->width, t->height, format, params.multiSampleType, false,
                                                       &t->surface)
                          : t->texture->GetSurfaceLevel(0, &t->surface);
    if (!Gr_Failed(r))
        r = device->CreateDepthStencilSurface(t->width, t->height, params.autoDepthStencilFormat,
                                              params.multiSampleType, true, &t->depth);
    return r;
}

void TakeLevelZeroAsSurface(GPUTexture* t) {
    // A surface that is already there is kept, so a multisampled target does not lose its own.
    if (t->texture && !t->surface) t->texture->GetSurfaceLevel(0, &t->surface);
}

// Clears the batch and the bound slots but not the saved stack levels.
void ForgetEverywhere(GPUTexture* t) {
    Batch_ForgetTexture(t);
    for (GPUTexture*& b : g_textures.bound)
        if (b == t) b = nullptr;
}

}  // namespace

void Texture_SetCreateOnDemand(bool on) { g_textures.onDemand = on; }
bool Texture_GetCreateOnDemand() { return g_textures.onDemand; }
void Texture_SetCompress(bool on) { g_textures.compress = on; }

int32_t Texture_MaxSize() {
    IGrDevice* device = Graphics_GetDevice();
    // 8192 stands in when there is no device or it reports no usable size.
    if (!device) return 8192;
    GrDeviceCaps caps;
    device->GetDeviceCaps(&caps);
    int32_t m = std::min(caps.maxTextureWidth, caps.maxTextureHeight);
    return m > 0 ? m : 8192;
}

GPUTexture* Texture_CreateGPU(int32_t width, int32_t height, uint32_t options, int32_t format) {
    if (width < 1 || height < 1) return nullptr;
    IGrDevice* device = Graphics_GetDevice();
    const bool onDemand = g_textures.onDemand;
    // On demand an object can be made before there is a device.
    if (!onDemand && !device) return nullptr;
    const bool target = (options & kTextureOptionRenderTarget) != 0;
    const int32_t limit = Texture_MaxSize();
    int32_t w = width, h = height;
    uint32_t pool = GRPOOL_DEFAULT;
    // Render targets keep their exact size and the default pool. Other textures made at once grow
    // to powers of two, so a request for 100 x 50 yields an object of 128 x 64.
    if (!target) {
        if (!onDemand) {
            w = PowerOfTwo(width, limit);
            h = PowerOfTwo(height, limit);
        }
        pool = Graphics_GetResourcePool();
    }
    GPUTexture* t = NewObject(w, h, format);
    // An on-demand target gets no CPU copy: having neither source nor pixels is how
    // SetupD3DTexture recognises a target.
    if (!target || !onDemand) AllocatePixels(t);
    t->flags = PoolFlag(pool);
    if (!onDemand) {
        GrResult r = target ? CreateRenderTargetObjects(device, t)
                            : device->CreateTexture(w, h, 1, 0, DeviceFormat(format), pool, &t->texture);
        // Undoes the whole creation. The object leaves the list before it is deleted, or the list
        // would keep a dead pointer.
        if (Gr_Failed(r)) {
            Console_Main().Output("CreateTexture failed - %08x\n", uint32_t(r));
            ReleaseDeviceObjects(t);
            Unlink(t);
            MemoryManager_Free(t->pixelBlock);
            delete t;
            return nullptr;
        }
        TakeLevelZeroAsSurface(t);
    }
    return t;
}

GPUTexture* Texture_CreateFromFileData(void* data, uint32_t size, TextureInfo* info, int32_t format) {
    const bool onDemand = g_textures.onDemand;
    if (IsRaw(data, size)) {
        RawBlock raw;
        // Data with the raw tag but a bad header fails here and is not tried as an image file.
        if (!ReadRaw(data, size, &raw)) return nullptr;
        // Done once, before the source is stored: SetupD3DTexture reads the same bytes later and
        // takes them as converted.
        ConvertRaw(raw);
        const int32_t code = raw.format == 0 ? kTextureFormatA8R8G8B8 : kTextureFormatA4R4G4B4;
        if (info) *info = TextureInfo{raw.width, raw.height, raw.format == 0 ? 32 : 16, code};
        if (onDemand) {
            GPUTexture* t = NewObject(raw.width, raw.height, code);
            t->flags = PoolFlag(Graphics_GetResourcePool());
            // The data is kept by pointer, so it must outlive the texture's use. Texture_Delete
            // frees it unless it lies in the game file or the embedded images.
            t->source = data;
            t->sourceSize = int32_t(size);
            return t;
        }
        GPUTexture* t = Texture_CreateGPU(raw.width, raw.height, 0, code);
        // The pixels are copied here, and the object keeps no pointer to the data.
        if (t) Texture_Upload(t, 0, raw.width, raw.height, raw.pixels);
        return t;
    }
    if (onDemand) {
        // Only the size is read now; decoding waits for SetupD3DTexture.
        int32_t w = 0, h = 0, code = format, bits = 32;
        if (IsPng(data, size)) {
            if (!PNG_GetSize(data, size, &w, &h, false)) {
                Console_Main().Output("an error occured");
                w = h = 0;
            }
            code = kTextureFormatA8R8G8B8;
        } else {
            ImageFileInfo image;
            if (!ImageLoader_GetInfo(data, size, &image)) return nullptr;
            w = image.width;
            h = image.height;
        }
        GPUTexture* t = NewObject(w, h, code);
        t->flags = PoolFlag(Graphics_GetResourcePool());
        t->source = data;
        t->sourceSize = int32_t(size);
        if (info) *info = TextureInfo{w, h, bits, code};
        return t;
    }
    // The image loader makes the device texture in one call.
    IGrDevice* device = Graphics_GetDevice();
    const uint32_t pool = Graphics_GetResourcePool();
    ImageFileInfo image{0, 0, 1, GRFMT_A8R8G8B8};
    IGrTexture* texture = nullptr;
    ImageLoader_CreateTexture(device, data, size, 0, 0, pool, g_textures.compress, &image, &texture);
    // Fails only when there is neither a size nor a texture.
    if (image.width <= 0 && !texture) return nullptr;
    // No CPU copy is allocated on this path, and Texture_Upload and Texture_UpdateRect return
    // false without one.
    GPUTexture* t = NewObject(image.width, image.height, kTextureFormatA8R8G8B8);
    t->levels = image.levels;
    t->flags = PoolFlag(pool);
    t->texture = texture;
    TakeLevelZeroAsSurface(t);
    if (info) *info = TextureInfo{image.width, image.height, 32, format};
    return t;
}

GPUTexture* Texture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info) {
    GPUTexture* texture = Texture_CreateGPU(width, height, 0, kTextureFormatA8R8G8B8);
    if (!texture) return nullptr;
    Texture_Upload(texture, 0, width, height, pixels);
    // Reports the size of the texture, which may exceed the image's: 100 pixels can become 128.
    if (info) *info = TextureInfo{texture->width, texture->height, 32, kTextureFormatA8R8G8B8};
    return texture;
}

// width and height describe the incoming pixels, not the texture. Returns false for a texture
// without a CPU copy.
bool Texture_Upload(GPUTexture* texture, int32_t level, int32_t width, int32_t height, const void* pixels) {
    if (!texture || !pixels || width < 1 || height < 1 || !texture->pixels) return false;
    // Into the CPU copy first.
    if (texture->format == kTextureFormatA4R4G4B4) {
        // 16-bit pixels go in as one run that keeps the incoming row length, which is why the
        // pitch below is width * 2 for them.
        size_t bytes = std::min<size_t>(size_t(width) * size_t(height), size_t(texture->width) * size_t(texture->height)) * 2;
        memcpy(texture->pixels, pixels, bytes);
    } else {
        // 32-bit rows are cut to the smaller width and spaced by the texture's: an image 100 wide
        // in a texture of 128 copies 400 bytes into every 512.
        const int32_t rows = std::min(texture->height, height), rowBytes = std::min(texture->width, width) * 4;
        for (int32_t y = 0; y < rows; ++y)
            memcpy(texture->pixels + size_t(y) * size_t(texture->width) * 4,
                   static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(width) * 4, size_t(rowBytes));
    }
    IGrDevice* device = Graphics_GetDevice();
    // Still a success without a device texture, as the copy now holds the pixels and a later
    // SetupD3DTexture fills from it.
    if (!texture->texture) {
        // Made now on demand, from the copy.
        if (g_textures.onDemand && device) SetupD3DTexture(texture);
        return true;
    }
    if (level != 0) return true;
    const int32_t pitch = texture->format == kTextureFormatA4R4G4B4 ? width * 2 : texture->width * 4;
    return !Gr_Failed(GrTexture_Fill(device, texture->texture, PoolOf(texture), texture->pixels, pitch,
                                     std::min(width, texture->width), std::min(height, texture->height)));
}

bool Texture_UpdateRect(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!texture || !texture->pixels) return false;
    // Nothing to send yet: the device texture will be filled from the whole copy when it is made.
    if (!texture->texture) return true;
    // Clips the rectangle to the texture: x -5 with width 20 leaves 0 to 15. An empty rest counts
    // as success.
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    const int32_t right = std::min(x + width, texture->width), bottom = std::min(y + height, texture->height);
    if (right <= left || bottom <= top) return true;
    const int32_t bpp = BytesPerPixel(texture->format);
    const size_t pitch = size_t(texture->width) * 4;
    // Only managed textures are written in part; others are filled again from the whole copy.
    if (PoolOf(texture) == GRPOOL_MANAGED)
        return !Gr_Failed(texture->texture->WriteRect(0, GrRect{left, top, right, bottom},
                                                      texture->pixels + size_t(top) * pitch + size_t(left) * size_t(bpp),
                                                      int32_t(pitch)));
    return !Gr_Failed(GrTexture_Fill(Graphics_GetDevice(), texture->texture, GRPOOL_DEFAULT, texture->pixels,
                                     int32_t(pitch), texture->width, texture->height));
}

int32_t SetupD3DTexture(GPUTexture* t) {
    IGrDevice* device = Graphics_GetDevice();
    if (!t || !device) return GR_E_INVALIDCALL;
    // Calling it again for a finished texture is harmless.
    if (t->texture) return GR_OK;
    RawBlock raw;
    const bool rawSource = t->source && ReadRaw(t->source, uint32_t(t->sourceSize), &raw);
    // Three cases follow from this: a raw source or a CPU copy gives pixels, an image file gives
    // null but has a source, and a render target has neither.
    const uint8_t* pixels = rawSource ? raw.pixels : (t->source ? nullptr : t->pixels);
    GrResult r;
    if (!t->source && !t->pixels) {
        r = CreateRenderTargetObjects(device, t);
    } else if (pixels) {
        const uint32_t pool = Graphics_GetResourcePool();
        r = device->CreateTexture(t->width, t->height, t->levels, 0, DeviceFormat(t->format), pool, &t->texture);
        if (!Gr_Failed(r)) {
            const int32_t bpp = BytesPerPixel(t->format);
            r = GrTexture_Fill(device, t->texture, pool, pixels, t->width * bpp, t->width, t->height);
        }
    } else {
        // Image file: made at the global texture scale, or at the default size when
        // compressed.
        const int32_t scale = std::max(1, Texture_GetGlobalScale());
        // With scale 2 a 1024 wide image is made 512 wide, and never less than 1. The object's own
        // width keeps the full size.
        const int32_t w = g_textures.compress ? 0 : std::max(1, t->width / scale);
        const int32_t h = g_textures.compress ? 0 : std::max(1, t->height / scale);
        r = ImageLoader_CreateTexture(device, t->source, uint32_t(t->sourceSize), w, h, Graphics_GetResourcePool(),
                                      g_textures.compress, nullptr, &t->texture);
    }
    if (Gr_Failed(r)) {
        Console_Main().Output("SetupD3DTexture failed - %08x\n", uint32_t(r));
        // Leaves no half-made texture behind, so the next use tries again from the start.
        ReleaseDeviceObjects(t);
        return r;
    }
    TakeLevelZeroAsSurface(t);
    return r;
}

void Texture_EnsureCreated(GPUTexture* texture) {
    // Without the on-demand switch nothing is rebuilt here.
    if (texture && g_textures.onDemand && !texture->texture) SetupD3DTexture(texture);
}

namespace {

// Looks at the current slots only, not at the saved stack levels.
bool IsTargetNow(const GPUTexture* texture) {
    for (const GPUTexture* t : g_textures.bound)
        if (t == texture) return true;
    return false;
}

// Copies a render target's surface whole into a texture of its size; false when it cannot.
bool CopySurfaceInto(IGrDevice* device, GPUTexture* texture, IGrTexture* into) {
    IGrSurface* level = nullptr;
    // A null destination fails here, which covers a snapshot that could not be created.
    if (!into || Gr_Failed(into->GetSurfaceLevel(0, &level))) return false;
    const bool copied = !Gr_Failed(device->StretchRect(texture->surface, nullptr, level, nullptr, GRTEXF_LINEAR));
    // GetSurfaceLevel handed out a reference, so it is given back whether or not the copy worked.
    level->Release();
    return copied;
}

// The texture to sample for a render target: the multisampled one's own surface resolved into its
// texture, unless nothing was written into it since the last copy (a surface set as the target in
// every frame but painted in some only); one being drawn into, a copy of what it held at the first
// such sampling.
IGrTexture* RenderedTexture(IGrDevice* device, GPUTexture* texture) {
    // The mark is taken and cleared; RenderTarget_Set and RenderTarget_Pop set it again. A second
    // bind without either in between therefore makes no new copy.
    const bool rendered = (texture->flags & kTextureRendered) != 0;
    texture->flags &= ~kTextureRendered;
    if (!texture->texture || !texture->surface) return texture->texture;
    if (texture->ownSurface) {
        const uint64_t stamp = texture->surface->WriteStamp();
        // A stamp of 0 cannot show that nothing changed, so it always leads to a copy.
        if (rendered && (stamp == 0 || stamp != texture->copiedStamp) &&
            CopySurfaceInto(device, texture, texture->texture))
            texture->copiedStamp = stamp;
        return texture->texture;
    }
    // Such a target was drawn straight into its texture, so once it is no longer bound the texture
    // itself is current.
    if (!IsTargetNow(texture)) return texture->texture;
    if (rendered || !texture->snapshot) {
        if (!texture->snapshot &&
            Gr_Failed(device->CreateTexture(texture->width, texture->height, 1, GRUSAGE_RENDERTARGET,
                                            texture->texture->GetFormat(), GRPOOL_DEFAULT, &texture->snapshot)))
            texture->snapshot = nullptr;
        // If the copy fails, the texture itself is sampled.
        if (!CopySurfaceInto(device, texture, texture->snapshot)) return texture->texture;
    }
    return texture->snapshot;
}

}  // namespace

int32_t Texture_Bind(int32_t stage, GPUTexture* texture) {
    IGrDevice* device = Graphics_GetDevice();
    if (stage < 0 || stage > 8 || !device) return GR_E_INVALIDCALL;
    // A null texture clears the stage and leaves the swap count alone.
    if (!texture) return device->SetTexture(uint32_t(stage), nullptr);
    Texture_EnsureCreated(texture);
    // A texture with a snapshot takes this way even without the mark, since it may still be the
    // target and must then be sampled from the snapshot.
    IGrTexture* sampled = (texture->flags & kTextureRendered) || texture->snapshot ? RenderedTexture(device, texture)
                                                                                   : texture->texture;
    GrResult r = device->SetTexture(uint32_t(stage), sampled);
    // One value serves all stages: binding A, B, A counts three swaps, and A, A only one.
    if (sampled != g_textures.lastBound) {
        g_textures.lastBound = sampled;
        ++g_textures.swaps;
    }
    return r;
}

void Texture_Flush(GPUTexture* texture) {
    // Does nothing without the on-demand switch, because the device objects would then not be
    // rebuilt at the next use.
    if (!texture || !g_textures.onDemand) return;
    ForgetEverywhere(texture);
    // Saved levels drop the texture as well, so a pop will not mark it or build it again. The
    // saved surface stays valid through its own reference.
    for (int32_t l = 0; l < g_textures.depth; ++l)
        for (GPUTexture*& t : g_textures.stack[l].textures)
            if (t == texture) t = nullptr;
    ReleaseDeviceObjects(texture);
}

void Texture_FlushAll() {
    // Flushing unlinks nothing, so the list can be walked meanwhile.
    for (GPUTexture* t = g_textures.first; t; t = t->next) Texture_Flush(t);
}

void Texture_Delete(GPUTexture* texture) {
    if (!texture) return;
    Batch_ForgetTexture(texture);
    // Refused while a saved level names the texture, because a pop would put the deleted pointer
    // back into the bound slots.
    for (int32_t l = 0; l < g_textures.depth; ++l)
        for (GPUTexture* t : g_textures.stack[l].textures)
            if (t == texture) {
                Script_Error("Cannot free this surface - call surface_reset_target before calling surface_free\n");
                return;
            }
    for (GPUTexture*& b : g_textures.bound)
        if (b == texture) b = nullptr;
    ReleaseDeviceObjects(texture);
    // A source inside the game file or the embedded images belongs to that larger block and must
    // not be freed alone.
    if (g_textures.onDemand && texture->source && !GameFile_Contains(texture->source) &&
        !EmbeddedImage_Contains(texture->source))
        MemoryManager_Free(texture->source);
    // The block is freed, not pixels, which may point up to 15 bytes into it.
    MemoryManager_Free(texture->pixelBlock);
    Unlink(texture);
    delete texture;
}

void Texture_ReleaseAllDeviceObjects() {
    // The saved levels hold references to surfaces, so they go before the textures do. Objects and
    // CPU copies stay in the list.
    RenderTarget_SetStackDepth(0);
    for (GPUTexture*& b : g_textures.bound) b = nullptr;
    for (GPUTexture* t = g_textures.first; t; t = t->next) ReleaseDeviceObjects(t);
    g_textures.lastBound = nullptr;
}

void Texture_ResetObjects() {
    RenderTarget_SetStackDepth(0);
    // Takes the head off the list before deleting it, so the list stays valid throughout.
    while (GPUTexture* t = g_textures.first) {
        g_textures.first = t->next;
        ForgetEverywhere(t);
        ReleaseDeviceObjects(t);
        MemoryManager_Free(t->pixelBlock);
        delete t;
    }
    // Also puts the on-demand and compress switches and the swap count back to their defaults.
    g_textures = TextureState{};
}

namespace {
// The value is not needed; initialising it registers the reset at program start.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, Texture_ResetObjects, ResetTurn::AfterArea);
}  // namespace

void Texture_SetStageModulate(bool on) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    // Modulate multiplies the stage's two arguments; the other setting passes the first through
    // alone.
    uint32_t op = on ? GRTOP_MODULATE : GRTOP_SELECTARG1;
    device->SetTextureStageState(0, GRTSS_COLOROP, op);
    device->SetTextureStageState(0, GRTSS_ALPHAOP, op);
}

int32_t Texture_GetSwapCount() { return g_textures.swaps; }
void Texture_ResetSwapCount() { g_textures.swaps = 0; }
GPUTexture* Texture_First() { return g_textures.first; }

// ---- render targets -------------------------------------------------------------------

bool RenderTarget_Set(int32_t index, GPUTexture* texture) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || !texture || index < 0) return false;
    // Quads still waiting in the batch belong to the old target and must be drawn before the
    // switch.
    batch_flush();
    Texture_EnsureCreated(texture);
    if (index >= std::min(Graphics_GetMaxRenderTargets(), kMaxTargets)) return false;
    GrResult r = device->SetRenderTarget(uint32_t(index), texture->surface);
    // Only target 0 brings its depth surface along.
    if (index == 0) r = device->SetDepthStencilSurface(texture->depth);
    g_textures.bound[index] = texture;
    // Tells the next Texture_Bind that the content may have changed.
    texture->flags |= kTextureRendered;
    return !Gr_Failed(r);
}

// Saves the current targets without changing them. Returns false when the stack is full.
bool RenderTarget_Push() {
    if (g_textures.depth >= kRenderTargetStackLevels) return false;
    IGrDevice* device = Graphics_GetDevice();
    StackLevel& level = g_textures.stack[g_textures.depth];
    const int32_t targets = std::min(Graphics_GetMaxRenderTargets(), kMaxTargets);
    for (int32_t i = 0; i < kMaxTargets; ++i) {
        // Every slot is reset first, so those beyond the device's limit are null when the level is
        // released.
        level.surfaces[i] = nullptr;
        level.textures[i] = nullptr;
        if (i >= targets) continue;
        // The device hands out a reference here; RenderTarget_Pop or RenderTarget_SetStackDepth
        // releases it.
        if (!device || Gr_Failed(device->GetRenderTarget(uint32_t(i), &level.surfaces[i]))) level.surfaces[i] = nullptr;
        level.textures[i] = g_textures.bound[i];
    }
    level.depth = nullptr;
    if (!device || Gr_Failed(device->GetDepthStencilSurface(&level.depth))) level.depth = nullptr;
    ++g_textures.depth;
    return true;
}

bool RenderTarget_Pop() {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || g_textures.depth == 0) return false;
    // Draws what is waiting into the targets that are about to be replaced.
    batch_flush();
    StackLevel& level = g_textures.stack[--g_textures.depth];
    bool ok = true;
    const int32_t targets = std::min(Graphics_GetMaxRenderTargets(), kMaxTargets);
    for (int32_t i = 0; i < targets; ++i) {
        // A failure is noted but does not stop the loop, so the remaining references are still
        // released.
        if (Gr_Failed(device->SetRenderTarget(uint32_t(i), level.surfaces[i]))) ok = false;
        ReleaseSurface(level.surfaces[i]);
        GPUTexture* t = level.textures[i];
        g_textures.bound[i] = t;
        level.textures[i] = nullptr;
        if (t) {
            Texture_EnsureCreated(t);
            // Drawing may go on in the restored target, so it counts as rendered again.
            t->flags |= kTextureRendered;
        }
    }
    if (Gr_Failed(device->SetDepthStencilSurface(level.depth))) ok = false;
    ReleaseSurface(level.depth);
    return ok;
}

bool RenderTarget_PopAll() {
    bool ok = true;
    // Ends in every case: a pop with a device lowers the depth even when it fails, and without one
    // the stack is emptied.
    while (g_textures.depth > 0)
        if (!RenderTarget_Pop()) {
            ok = false;
            // Without a device the levels are dropped.
            if (!Graphics_GetDevice()) RenderTarget_SetStackDepth(0);
        }
    return ok;
}

int32_t RenderTarget_StackDepth() { return g_textures.depth; }

// Drops levels without restoring them; the device's targets and the bound slots stay as they are.
// A depth above the current one changes nothing.
void RenderTarget_SetStackDepth(int32_t depth) {
    depth = std::clamp(depth, 0, kRenderTargetStackLevels);
    while (g_textures.depth > depth) {
        StackLevel& level = g_textures.stack[--g_textures.depth];
        for (int32_t i = 0; i < kMaxTargets; ++i) {
            ReleaseSurface(level.surfaces[i]);
            level.textures[i] = nullptr;
        }
        ReleaseSurface(level.depth);
    }
    // Raising the depth only makes sense for levels that still hold what they held.
    g_textures.depth = std::min(g_textures.depth, depth);
}

GPUTexture* RenderTarget_GetBound(int32_t index) {
    // An index out of range gives null, just like an empty slot.
    return index >= 0 && index < kMaxTargets ? g_textures.bound[index] : nullptr;
}
