/*
 * Turns image files held in memory into device textures, choosing the decoder by the data's first
 * bytes. ImageLoader_CreateTexture first tries to send a PNG to a managed texture band by band;
 * when that does not suit, it decodes the whole image, resamples it if the texture's size differs
 * and copies it in through GrTexture_Fill. Both routes take the texture's size from TextureSide,
 * so they agree on when scaling is needed. Decoded pixels are freed here once copied, except those
 * that ImageLoader_Decode hands to its caller.
 */
#include "Files/Graphics_API/Image_Loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Files/Graphics_API/Image_DDS.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Graphics_API/JPEG_Main.h"
#include "Platform/MemoryManager.h"

namespace {

enum class ImageKind { None, Png, Jpeg, Gif, Dds };

// Looks at the leading bytes alone, so a match does not promise that the decode will succeed. PNG
// needs eight bytes to match, hence its own size test: a PNG cut off after six gives None.
ImageKind KindOf(const void* data, uint32_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || size < 4) return ImageKind::None;
    if (size >= 8 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageKind::Png;
    if (p[0] == 0xFF && p[1] == 0xD8) return ImageKind::Jpeg;
    if (memcmp(p, "GIF8", 4) == 0) return ImageKind::Gif;
    if (memcmp(p, "DDS ", 4) == 0) return ImageKind::Dds;
    return ImageKind::None;
}

// 300 with a limit of 8192 gives 512. The final minimum matters when the limit is no power of two:
// 5000 with a limit of 5000 doubles up to 8192 and is cut back to 5000.
int32_t PowerOfTwo(int32_t size, int32_t limit) {
    int32_t p = 1;
    while (p < size && p < limit) p *= 2;
    return std::min(p, limit);
}

// The texture's side for an image's side: the one asked for, else the image's rounded up to a
// power of two; at most the device's largest.
int32_t TextureSide(IGrDevice* device, int32_t asked, int32_t image) {
    GrDeviceCaps caps;
    device->GetDeviceCaps(&caps);
    int32_t limit = std::min(caps.maxTextureWidth, caps.maxTextureHeight);
    // A device that reports no limit is taken to allow 8192.
    if (limit <= 0) limit = 8192;
    return asked > 0 ? std::min(asked, limit) : PowerOfTwo(image, limit);
}

// A band of rows small enough to stay in the cache between the decoder and the upload.
constexpr int32_t kBandBytes = 256 * 1024;

// A PNG that fills its texture unscaled, in the managed pool, is decoded band by band and each
// band sent to the texture: no buffer of the whole image is made, filled and freed. False when
// the image does not suit or its data fails: the caller then decodes it whole.
bool CreateFromPngRows(IGrDevice* device, const void* data, uint32_t size, int32_t width, int32_t height,
                       ImageFileInfo* info, IGrTexture** texture) {
    PNGRowReader reader(data, size);
    if (!reader.Ready()) return false;
    const int32_t iw = reader.Width(), ih = reader.Height();
    // Both sides must come out unchanged: a 256 x 128 image with no size asked for passes, while a
    // side of 300 would become 512 and need scaling.
    if (TextureSide(device, width, iw) != iw || TextureSide(device, height, ih) != ih) return false;
    IGrTexture* made = nullptr;
    if (Gr_Failed(device->CreateTexture(iw, ih, 1, 0, GRFMT_A8R8G8B8, GRPOOL_MANAGED, &made))) return false;
    // An image 1024 wide has 4096 bytes a row, so 64 rows make a band; the minimum of one keeps
    // the loop moving for very wide rows.
    const int32_t band = std::max(1, kBandBytes / (iw * 4));
    std::vector<uint8_t> rows(size_t(std::min(band, ih)) * size_t(iw) * 4);
    for (int32_t top = 0; top < ih; top += band) {
        const int32_t count = std::min(band, ih - top);
        if (!reader.ReadRows(rows.data(), iw * 4, count) ||
            Gr_Failed(made->WriteRect(0, GrRect{0, top, iw, top + count}, rows.data(), iw * 4))) {
            // The caller's info and texture are still untouched here, so it can start again with a
            // whole decode.
            delete made;
            return false;
        }
    }
    if (info) *info = ImageFileInfo{iw, ih, 1, GRFMT_A8R8G8B8};
    *texture = made;
    return true;
}

}  // namespace

bool ImageLoader_GetInfo(const void* data, uint32_t size, ImageFileInfo* info) {
    int32_t w = 0, h = 0;
    bool ok = false;
    switch (KindOf(data, size)) {
        case ImageKind::Png: ok = PNG_ReadSize(data, size, &w, &h); break;
        case ImageKind::Dds: ok = DDS_GetInfo(data, size, &w, &h); break;
        case ImageKind::Jpeg:
        case ImageKind::Gif: {
            // These two sizes are found by decoding everything and dropping the pixels, so damaged
            // pixel data fails here too, whereas a PNG is judged by its header.
            uint8_t* pixels = ImageLoader_Decode(data, size, &w, &h);
            ok = pixels != nullptr;
            MemoryManager_Free(pixels);
            break;
        }
        case ImageKind::None: break;
    }
    if (!ok) return false;
    *info = ImageFileInfo{w, h, 1, GRFMT_A8R8G8B8};
    return true;
}

uint8_t* ImageLoader_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    switch (KindOf(data, size)) {
        case ImageKind::Png: return PNG_DecodeToBlock(data, size, width, height);
        case ImageKind::Jpeg: return JPEG_Decode(data, size, width, height);
        case ImageKind::Gif: return GIF_Decode(data, size, width, height);
        case ImageKind::Dds: return DDS_Decode(data, size, width, height);
        case ImageKind::None: return nullptr;
    }
    return nullptr;
}

// Source and destination must not overlap: source pixels are read again after destination pixels
// have been written.
void Image_Resample(const uint8_t* source, int32_t sw, int32_t sh, uint8_t* destination, int32_t dw, int32_t dh) {
    if (sw == dw && sh == dh) {
        memcpy(destination, source, size_t(sw) * size_t(sh) * 4);
        return;
    }
    for (int32_t y = 0; y < dh; ++y) {
        // Maps pixel centres onto pixel centres. From 2 to 4 pixels the positions are -0.25, 0.25,
        // 0.75 and 1.25, clamped to 0 and 1 at the ends, so values 0 and 100 become 0, 25, 75 and
        // 100.
        const float fy = std::clamp((float(y) + 0.5f) * float(sh) / float(dh) - 0.5f, 0.0f, float(sh - 1));
        const int32_t y0 = int32_t(fy), y1 = std::min(y0 + 1, sh - 1);
        const float ty = fy - float(y0);
        for (int32_t x = 0; x < dw; ++x) {
            const float fx = std::clamp((float(x) + 0.5f) * float(sw) / float(dw) - 0.5f, 0.0f, float(sw - 1));
            const int32_t x0 = int32_t(fx), x1 = std::min(x0 + 1, sw - 1);
            const float tx = fx - float(x0);
            const uint8_t* a = source + (size_t(y0) * size_t(sw) + size_t(x0)) * 4;
            const uint8_t* b = source + (size_t(y0) * size_t(sw) + size_t(x1)) * 4;
            const uint8_t* c = source + (size_t(y1) * size_t(sw) + size_t(x0)) * 4;
            const uint8_t* d = source + (size_t(y1) * size_t(sw) + size_t(x1)) * 4;
            uint8_t* out = destination + (size_t(y) * size_t(dw) + size_t(x)) * 4;
            for (int k = 0; k < 4; ++k) {
                float top = float(a[k]) + (float(b[k]) - float(a[k])) * tx;
                float bottom = float(c[k]) + (float(d[k]) - float(c[k])) * tx;
                out[k] = uint8_t(std::lround(top + (bottom - top) * ty));
            }
        }
    }
}

GrResult GrTexture_Fill(IGrDevice* device, IGrTexture* texture, uint32_t pool, const uint8_t* pixels, int32_t pitch,
                        int32_t width, int32_t height) {
    if (!device || !texture || !pixels) return GR_E_INVALIDCALL;
    // Clips to the part that image and texture share; a part with no area counts as success.
    const int32_t rows = std::min(height, texture->GetHeight()), columns = std::min(width, texture->GetWidth());
    if (rows < 1 || columns < 1) return GR_OK;
    auto copy = [&](IGrTexture* target) { return target->WriteRect(0, GrRect{0, 0, columns, rows}, pixels, pitch); };
    if (pool == GRPOOL_MANAGED) return copy(texture);
    IGrTexture* staging = nullptr;
    GrResult r = device->CreateTexture(texture->GetWidth(), texture->GetHeight(), 1, 0, texture->GetFormat(),
                                       GRPOOL_SYSTEMMEM, &staging);
    // Success without a texture is treated as a failure too, so that copy is not given null.
    if (Gr_Failed(r) || !staging) {
        Console_Main().Output("Failed CreateTexture on SystemMem");
        return Gr_Failed(r) ? r : GR_E_FAIL;
    }
    r = copy(staging);
    if (!Gr_Failed(r)) r = device->UpdateTexture(staging, texture);
    delete staging;
    return r;
}

GrResult ImageLoader_CreateTexture(IGrDevice* device, const void* data, uint32_t size, int32_t width, int32_t height,
                                   uint32_t pool, bool, ImageFileInfo* info, IGrTexture** texture) {
    *texture = nullptr;
    // A false result is not final: the whole decode below then runs on the same data.
    if (device && pool == GRPOOL_MANAGED && KindOf(data, size) == ImageKind::Png &&
        CreateFromPngRows(device, data, size, width, height, info, texture))
        return GR_OK;
    int32_t iw = 0, ih = 0;
    uint8_t* pixels = ImageLoader_Decode(data, size, &iw, &ih);
    if (!pixels) return GR_E_INVALIDCALL;
    if (info) *info = ImageFileInfo{iw, ih, 1, GRFMT_A8R8G8B8};
    // Stays the result when there is no device, after info has been filled.
    GrResult r = GR_E_INVALIDCALL;
    if (device) {
        const int32_t tw = TextureSide(device, width, iw), th = TextureSide(device, height, ih);
        r = device->CreateTexture(tw, th, 1, 0, GRFMT_A8R8G8B8, pool, texture);
        if (!Gr_Failed(r)) {
            // The image covers the whole texture, whatever their sizes.
            uint8_t* fitted = pixels;
            if (tw != iw || th != ih) {
                fitted = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(tw) * uint32_t(th) * 4, false));
                Image_Resample(pixels, iw, ih, fitted, tw, th);
            }
            r = GrTexture_Fill(device, *texture, pool, fitted, tw * 4, tw, th);
            // fitted is pixels itself when no scaling took place, and that block is freed once,
            // below.
            if (fitted != pixels) MemoryManager_Free(fitted);
            if (Gr_Failed(r)) {
                delete *texture;
                *texture = nullptr;
            }
        }
    }
    MemoryManager_Free(pixels);
    return r;
}
