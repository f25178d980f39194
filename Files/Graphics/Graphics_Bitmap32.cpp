/*
 * Holds a 32-bit ARGB image as one tightly packed block and converts it to and from device
 * bitmaps, texture pages, surfaces and the screen. The factories hand back a new object even when
 * the input is refused, so callers judge success by its validity rather than by null. Pixel
 * storage is obtained through Allocate or Resize and released through FreePixels, which keep
 * pointer, byte size and valid flag in step. Optional clean-up runs in a fixed order: background
 * removal first, then edge smoothing, which works from the transparent pixels it finds. Blocks
 * read back from textures or the screen belong to the reader here and are freed once copied.
 */
#include "Files/Graphics/Graphics_Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_TBitmap.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kSmoothStep = 0x20000000u;

// True for an alpha of 1 or more, so a faint pixel counts as opaque; only alpha 0 is transparent
// to the box, fill and smoothing code.
bool Opaque(uint32_t pixel) { return pixel >= 0x01000000u; }

// Script colour (red in the low byte) as an opaque ARGB word.
uint32_t OpaqueFromScript(uint32_t colour) {
    // Red and blue change places, green stays, and the top byte of the input is dropped:
    // 0x00112233 becomes 0xFF332211.
    return kAlphaMask | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// Each of the three low bytes a x (1 - t) + b x t, to the nearest integer (ties to even).
uint32_t Blend(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = double((a >> shift) & 0xFFu), cb = double((b >> shift) & 0xFFu);
        // Blending 0 and 255 at t = 0.5 gives 127.5, which rounds to 128. The clamp below keeps a
        // result inside its own byte, so it can't spill into the neighbouring channel when
        // shifted.
        const double v = std::nearbyint(ca * (1.0 - t) + cb * t);
        out |= uint32_t(std::clamp(v, 0.0, 255.0)) << shift;
    }
    return out;
}

}  // namespace

void* CBitmap32::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CBitmap32::operator delete(void* block) { MemoryManager_Free(block); }

// Makes a deep copy: the new object gets its own block, so either one can be destroyed or edited
// without touching the other.
CBitmap32::CBitmap32(const CBitmap32& other) : m_valid(other.m_valid), m_width(other.m_width), m_height(other.m_height) {
    if (other.m_valid && other.m_pixels && Allocate(other.m_width, other.m_height))
        memcpy(m_pixels, other.m_pixels, size_t(m_byteSize));
}

CBitmap32::~CBitmap32() { FreePixels(); }

// The old pixels go first, even if the new size is then refused, so a caller must not still need
// them. A refused size stays in the width and height fields with the object marked invalid; test
// validity before trusting the dimensions.
bool CBitmap32::Allocate(int32_t width, int32_t height) {
    FreePixels();
    m_width = width;
    m_height = height;
    // Sizes no image could have are refused rather than wrapped.
    if (width < 1 || height < 1 || !Image_SizeAcceptable(width, height)) {
        m_valid = false;
        return false;
    }
    // A 32-bit product, which relies on the size check above having turned away dimensions that
    // would overflow it.
    m_byteSize = width * height * 4;
    m_pixels = static_cast<uint32_t*>(MemoryManager_Alloc(uint32_t(m_byteSize), __FILE__, __LINE__, true));
    m_valid = true;
    return true;
}

// Width and height are left as they were; the null pointer and zero byte size are what make a
// second call harmless to the object's state.
void CBitmap32::FreePixels() {
    MemoryManager_Free(m_pixels);
    m_pixels = nullptr;
    m_byteSize = 0;
    m_valid = false;
}

// Sides below 1 are raised to 1, so a request for 0 x 5 gives a 1 x 5 image.
CBitmap32* CBitmap32::CreateFilled(int32_t width, int32_t height, uint32_t colour) {
    auto* b = new CBitmap32();
    if (b->Allocate(std::max(width, 1), std::max(height, 1)))
        std::fill(b->m_pixels, b->m_pixels + b->m_width * b->m_height, OpaqueFromScript(colour));
    return b;
}

CBitmap32* CBitmap32::CreateFromRect(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height) {
    auto* b = new CBitmap32();
    // The sums are taken in 64 bits so that a large x plus width can't wrap and pass. With a
    // source 10 wide, x = 8 and width = 3 reach 11 and are refused. Allocate comes last, so a
    // rectangle outside the source costs no allocation, and it also rejects a width or height
    // below 1.
    if (!source.m_valid || !source.m_pixels || x < 0 || y < 0 || int64_t(source.m_width) < int64_t(x) + width ||
        int64_t(source.m_height) < int64_t(y) + height || !b->Allocate(width, height))
        return b;
    for (int32_t row = 0; row < height; ++row)
        memcpy(b->m_pixels + size_t(row) * size_t(width),
               source.m_pixels + (size_t(y) + size_t(row)) * size_t(source.m_width) + size_t(x), size_t(width) * 4);
    return b;
}

// The caller's array must hold width x height words with no padding between rows; it is copied, so
// it may be freed afterwards. Smoothing is ignored unless the background is removed too.
CBitmap32* CBitmap32::CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool keepAlpha,
                                       bool removeBackground, bool smooth) {
    auto* b = new CBitmap32();
    if (!pixels || !b->Allocate(width, height)) return b;
    const size_t n = size_t(width) * size_t(height);
    if (keepAlpha) {
        memcpy(b->m_pixels, pixels, n * 4);
    } else {
        for (size_t i = 0; i < n; ++i) b->m_pixels[i] = kAlphaMask | (pixels[i] & 0xFFFFFFu);
    }
    if (removeBackground) {
        b->RemoveBackground();
        if (smooth) b->SmoothEdges();
    }
    return b;
}

CBitmap32* CBitmap32::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind) {
    auto* b = new CBitmap32();
    const int32_t width = std::max(w, 1), height = std::max(h, 1);
    if (!b->Allocate(width, height)) return b;
    // Painted in script colours, then made opaque ARGB; a side below 1 leaves it black.
    std::vector<uint32_t> paint(size_t(width) * size_t(height), 0u);
    auto at = [&](int32_t column, int32_t row) -> uint32_t& { return paint[size_t(row) * size_t(width) + size_t(column)]; };
    if (w >= 1 && h >= 1) {
        const double half = std::min(w, h) * 0.5;
        // Each kind turns a position into a t that starts at 0 and stays below 1. For kind 0 at
        // width 4 the columns get 0, 0.25, 0.5 and 0.75. An unknown kind paints nothing and the
        // image comes out black.
        switch (kind) {
            case 0:
                for (int32_t r = 0; r < h; ++r)
                    for (int32_t j = 0; j < w; ++j) at(j, r) = Blend(colour1, colour2, double(j) / w);
                break;
            case 1:
                for (int32_t r = 0; r < h; ++r)
                    for (int32_t j = 0; j < w; ++j) at(j, r) = Blend(colour1, colour2, double(r) / h);
                break;
            case 2:
                for (int32_t r = 0; r < h; ++r)
                    for (int32_t j = 0; j < w; ++j) {
                        // Distance to the nearest side, which gives nested rectangular frames. In
                        // a 5 x 5 image half is 2.5 and the centre has d = 2, so t is 0.8 there
                        // and 0 along the border.
                        const int32_t d = std::min({r, h - 1 - r, j, w - 1 - j});
                        at(j, r) = Blend(colour1, colour2, d / half);
                    }
                break;
            case 3: {
                std::fill(paint.begin(), paint.end(), colour1 & 0xFFFFFFu);
                // Ellipses are painted from the largest inwards, each smaller one covering the
                // middle of the one before; reversing the order would leave just the outermost.
                // Because i stays below half the shorter side, both radii are above 0 and the
                // divisions are defined. The corners keep colour1 from the fill.
                for (int32_t i = 0; i < half; ++i) {
                    const uint32_t c = Blend(colour1, colour2, i / half);
                    const double a = (w - 2.0 * i) / 2.0, bb = (h - 2.0 * i) / 2.0;
                    for (int32_t r = i; r < h - i; ++r)
                        for (int32_t j = i; j < w - i; ++j) {
                            const double u = (j - w / 2.0) / a, v = (r - h / 2.0) / bb;
                            if (u * u + v * v <= 1.0) at(j, r) = c;
                        }
                }
                break;
            }
            case 4:
                for (int32_t r = 0; r < h; ++r)
                    for (int32_t j = 0; j < w; ++j) at(j, r) = Blend(colour1, colour2, std::min(j, w - 1 - j) / (w * 0.5));
                break;
            case 5:
                for (int32_t r = 0; r < h; ++r)
                    for (int32_t j = 0; j < w; ++j) at(j, r) = Blend(colour1, colour2, std::min(r, h - 1 - r) / (h * 0.5));
                break;
            default:
                break;
        }
    }
    for (size_t i = 0; i < paint.size(); ++i) b->m_pixels[i] = OpaqueFromScript(paint[i]);
    return b;
}

// An absent source or a format other than 24 or 32 bits returns before anything changes, so the
// present pixels survive. Once Allocate has run they are gone, whatever the result.
bool CBitmap32::ReadBitmap(IBitmap* source, bool opaque, bool removeBackground, bool smooth) {
    if (!source) return false;
    const uint32_t format = source->GetFormat();
    if (format != kBitmapFormat24 && format != kBitmapFormat32) return false;
    if (!Allocate(source->GetWidth(), source->GetHeight())) return false;
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    source->Lock(0, &row, &pitch);
    const int32_t bytesPerPixel = format == kBitmapFormat24 ? 3 : 4;
    // Rows that the source's block does not hold (a size changed after its pixels were made)
    // are not read: such a bitmap is refused rather than read past its end.
    if (!row || pitch < m_width * bytesPerPixel || int64_t(pitch) * m_height > source->GetPixelBytes()) {
        // Allocate has already marked the object valid, so the refusal has to release the new
        // block as well as the lock; otherwise callers would take unfilled pixels for an image.
        source->Unlock(row);
        FreePixels();
        return false;
    }
    for (int32_t r = 0; r < m_height; ++r) {
        // Rows are stepped by pitch, not by width, since they may be padded: five 24-bit pixels
        // use 15 bytes, and with a pitch of 16 the last byte is skipped.
        const uint8_t* in = row + int64_t(r) * pitch;
        uint32_t* out = m_pixels + size_t(r) * size_t(m_width);
        for (int32_t c = 0; c < m_width; ++c, in += bytesPerPixel) {
            // A 24-bit pixel has no fourth byte, so in[3] must not be read for it: it would belong
            // to the next pixel or lie past the row.
            const uint32_t alpha = (opaque || bytesPerPixel == 3) ? 0xFFu : in[3];
            out[c] = alpha << 24 | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
        }
    }
    source->Unlock(row);
    if (removeBackground) {
        RemoveBackground();
        if (smooth) SmoothEdges();
    }
    return true;
}

CBitmap32* CBitmap32::CreateOpaque(IBitmap* source, bool removeBackground, bool smooth) {
    auto* b = new CBitmap32();
    b->ReadBitmap(source, true, removeBackground, smooth);
    return b;
}

CBitmap32* CBitmap32::CreateFromIBitmap(IBitmap* source, bool removeBackground, bool smooth) {
    auto* b = new CBitmap32();
    // Only a 32-bit source carries alpha to keep; with other formats the new object is returned
    // without pixels being read.
    if (source && source->GetFormat() == kBitmapFormat32) b->ReadBitmap(source, false, removeBackground, smooth);
    return b;
}

CBitmap32* CBitmap32::CreateFromTBitmap(TBitmap* source, bool removeBackground, bool smooth) {
    if (!source) return new CBitmap32();
    const uint32_t format = source->GetFormat();
    if (format == kBitmapFormat24 || format == kBitmapFormat32) return CreateOpaque(source, removeBackground, smooth);
    // Another format is read through a copy, which keeps the format of its block's bit count.
    TBitmap* copy = TBitmap_Create();
    copy->CopyFrom(source);
    CBitmap32* b = CreateOpaque(copy, removeBackground, smooth);
    delete copy;
    return b;
}

CBitmap32* CBitmap32::CreateFromTBitmapExt(TBitmap* source, bool removeBackground, bool smooth, int32_t keepAlpha) {
    // Alpha is kept for exactly 1; other values, including other non-zero ones, take the opaque
    // route. Both routes accept a null source and still return an object, so the dereference below
    // is sound.
    CBitmap32* made = keepAlpha == 1 ? CreateFromIBitmap(source, removeBackground, smooth)
                                     : CreateFromTBitmap(source, removeBackground, smooth);
    auto* b = new CBitmap32();
    b->Assign(*made);
    delete made;
    return b;
}

// The caller owns the returned bitmap and must delete it. Null means there was no image to convert
// or the new bitmap could not be locked.
TBitmap* CBitmap32::ToTBitmap() const {
    if (!m_valid || !m_pixels) return nullptr;
    TBitmap* out = TBitmap_Create();
    out->SetFormat(kBitmapFormat32);
    out->SetWidth(m_width);
    out->SetHeight(m_height);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    if (!out->Lock(0, &row, &pitch)) {
        delete out;
        return nullptr;
    }
    for (int32_t r = 0; r < m_height; ++r) {
        uint8_t* p = row + int64_t(r) * pitch;
        for (int32_t c = 0; c < m_width; ++c, p += 4) {
            const uint32_t v = m_pixels[size_t(r) * size_t(m_width) + size_t(c)];
            p[0] = uint8_t(v >> 16);
            p[1] = uint8_t(v >> 8);
            p[2] = uint8_t(v);
            p[3] = uint8_t(v >> 24);
        }
    }
    out->Unlock(row);
    return out;
}

void CBitmap32::Assign(const CBitmap32& other) {
    // Without this test, assigning an object to itself would free the very pixels about to be
    // copied.
    if (&other == this) return;
    FreePixels();
    m_width = other.m_width;
    m_height = other.m_height;
    if (other.m_valid && other.m_pixels && Allocate(other.m_width, other.m_height))
        memcpy(m_pixels, other.m_pixels, size_t(m_byteSize));
    // Valid only if the source was and the block was really made, so a failed allocation does not
    // leave a valid object without pixels.
    m_valid = other.m_valid && m_pixels;
}

void CBitmap32::SetAlphaFrom(const CBitmap32* other) {
    if (!m_valid || !m_pixels || !other || !other->m_valid || !other->m_pixels) return;
    const int32_t rows = std::min(m_height, other->m_height), columns = std::min(m_width, other->m_width);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            const uint32_t o = other->m_pixels[size_t(r) * size_t(other->m_width) + size_t(c)];
            // The other image acts as a greyscale mask: 0xFF8000 gives (255 + 128 + 0) / 3 = 127.
            // Taking the smaller value means alpha can fall but not rise, so a pixel at 100 stays
            // at 100. Pixels beyond the area common to both images are left alone.
            const uint32_t mean = (((o >> 16) & 0xFFu) + ((o >> 8) & 0xFFu) + (o & 0xFFu)) / 3u;
            uint32_t& p = m_pixels[size_t(r) * size_t(m_width) + size_t(c)];
            const uint32_t alpha = std::min(p >> 24, mean);
            p = (p & 0xFFFFFFu) | alpha << 24;
        }
}

void CBitmap32::Resize(int32_t width, int32_t height) {
    if (!m_valid || !m_pixels || (width == m_width && height == m_height)) return;
    // An unacceptable size leaves the image untouched, unlike Allocate, which drops it.
    if (width < 1 || height < 1 || !Image_SizeAcceptable(width, height)) return;
    const int32_t oldWidth = m_width, oldHeight = m_height;
    uint32_t* old = m_pixels;
    auto* pixels = static_cast<uint32_t*>(
        MemoryManager_Alloc(uint32_t(width * height * 4), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < height; ++i)
        for (int32_t j = 0; j < width; ++j) {
            // Nearest sampling, rounded down: going from 4 columns to 2 picks 0 and 2, and from 2
            // to 4 picks 0, 0, 1, 1. The products are 64-bit so that large sides don't overflow.
            const int64_t sx = int64_t(oldWidth) * j / width, sy = int64_t(oldHeight) * i / height;
            if (sx < oldWidth && sy < oldHeight)
                pixels[size_t(i) * size_t(width) + size_t(j)] = old[size_t(sy) * size_t(oldWidth) + size_t(sx)];
        }
    MemoryManager_Free(old);
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_byteSize = width * height * 4;
}

void CBitmap32::GetBoundingBox(int32_t box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (!m_valid || !m_pixels || m_width == 0 || m_height == 0) return;
    // The box starts inverted and shrinks onto the pixels found; right and bottom are inclusive. A
    // fully transparent 8 x 4 image therefore gives 7, 3, 0, 0, while an image without pixels
    // gives four zeros.
    box[0] = m_width - 1;
    box[1] = m_height - 1;
    for (int32_t r = 0; r < m_height; ++r)
        for (int32_t c = 0; c < m_width; ++c) {
            if (!Opaque(m_pixels[size_t(r) * size_t(m_width) + size_t(c)])) continue;
            box[0] = std::min(box[0], c);
            box[1] = std::min(box[1], r);
            box[2] = std::max(box[2], c);
            box[3] = std::max(box[3], r);
        }
}

void CBitmap32::RemoveBackground() {
    if (!m_valid || !m_pixels || m_width == 0 || m_height == 0) return;
    // The key is the colour of the bottom-left pixel. Every pixel of that colour becomes
    // transparent, including enclosed areas not connected to the border, and its alpha plays no
    // part in the match.
    const uint32_t key = m_pixels[size_t(m_height - 1) * size_t(m_width)] & 0xFFFFFFu;
    const size_t n = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < n; ++i)
        if ((m_pixels[i] & 0xFFFFFFu) == key) m_pixels[i] &= 0xFFFFFFu;
    FillTransparentColours();
}

void CBitmap32::FillTransparentColours() {
    if (!m_valid || !m_pixels || m_width == 0 || m_height == 0) return;
    // Transparent pixels take a neighbour's colour so that filtering does not pull the key
    // colour into the edges.
    for (int32_t r = 0; r < m_height; ++r)
        for (int32_t c = 0; c < m_width; ++c) {
            uint32_t& p = m_pixels[size_t(r) * size_t(m_width) + size_t(c)];
            if (Opaque(p)) continue;
            auto pixel = [&](int32_t cc, int32_t rr) { return m_pixels[size_t(rr) * size_t(m_width) + size_t(cc)]; };
            uint32_t source = 0;
            bool found = false;
            if (c > 0 && Opaque(pixel(c - 1, r))) {
                source = pixel(c - 1, r);
                found = true;
            } else if (c < m_width - 1 && Opaque(pixel(c + 1, r))) {
                source = pixel(c + 1, r);
                found = true;
            } else if (r > 0 && Opaque(pixel(c, r - 1))) {
                source = pixel(c, r - 1);
                found = true;
            } else if (r < m_height - 1 && Opaque(pixel(c, r + 1))) {
                source = pixel(c, r + 1);
                found = true;
            }
            // The alpha stays 0, so a filled pixel is not a source for the next one. That is why
            // the pass can work in place and the colour spreads just one pixel out from the opaque
            // area.
            if (found) p = source & 0xFFFFFFu;
        }
}

// Each transparent pixel takes one step of alpha from its neighbours, diagonals included. An
// opaque pixel along a straight edge touches three of them and drops from 255 to 255 - 3 x 32 =
// 159.
void CBitmap32::SmoothEdges() {
    if (!m_valid || !m_pixels || m_width == 0 || m_height == 0) return;
    for (int32_t r = 0; r < m_height; ++r)
        for (int32_t c = 0; c < m_width; ++c) {
            if (Opaque(m_pixels[size_t(r) * size_t(m_width) + size_t(c)])) continue;
            for (int32_t rr = std::max(r - 1, 0); rr <= std::min(r + 1, m_height - 1); ++rr)
                for (int32_t cc = std::max(c - 1, 0); cc <= std::min(c + 1, m_width - 1); ++cc) {
                    uint32_t& q = m_pixels[size_t(rr) * size_t(m_width) + size_t(cc)];
                    // The step lies wholly in the alpha byte, so the colour is unaffected. The
                    // test stops alpha from wrapping round: after seven steps 255 has become 31,
                    // and an eighth is skipped.
                    if (q >= kSmoothStep) q -= kSmoothStep;
                }
        }
}

int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap) {
    if (!bitmap || !bitmap->IsValid() || !bitmap->GetPixels()) return -1;
    return Texture_CreateFromMemory(bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPixels(),
                                    uint32_t(bitmap->GetByteSize()));
}

CBitmap32* Bitmap32_FromPageEntry(const TPageEntry* entry) {
    if (!entry || entry->width <= 0 || entry->height <= 0) return nullptr;
    const TexturePage* page = Texture_GetPage(entry->page);
    if (!page || !page->texture || page->width <= 0 || page->height <= 0) return nullptr;
    // Must come before the device texture's size is read below, since the scale depends on it.
    Texture_EnsureCreated(page->texture);
    // An image whose sides are not powers of two is stretched onto the device's texture: the
    // entry's rectangle is read where it landed and sampled back at its own size.
    const IGrTexture* device = page->texture->texture;
    const int32_t dw = device ? device->GetWidth() : page->texture->width;
    const int32_t dh = device ? device->GetHeight() : page->texture->height;
    if (dw <= 0 || dh <= 0) return nullptr;
    const double sx = double(dw) / page->width, sy = double(dh) / page->height;
    // The origin is rounded down and the size up. For a page 100 wide on a texture 128 wide the
    // scale is 1.28, so an entry at x = 10, 20 wide, is read from 12 for 26 texels.
    const int32_t rx = int32_t(entry->x * sx), ry = int32_t(entry->y * sy);
    const int32_t rw = std::max(int32_t(std::ceil(entry->width * sx)), 1);
    const int32_t rh = std::max(int32_t(std::ceil(entry->height * sy)), 1);
    uint8_t* block = Surface_ReadPixels(page->texture, rx, ry, rw, rh);
    if (!block) return nullptr;
    // A page may hold the image reduced; the bitmap is of the stored size.
    int32_t r = entry->targetWidth / entry->width;
    if (r < 1) r = 1;
    const int32_t w = std::max(entry->boundingWidth / r, 1), h = std::max(entry->boundingHeight / r, 1);
    const int32_t ox = entry->xOffset / r, oy = entry->yOffset / r;
    // Starts fully transparent, so the margin between the entry and its bounding size stays clear.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0u);
    for (int32_t row = 0; row < entry->height; ++row)
        for (int32_t column = 0; column < entry->width; ++column) {
            const int32_t x = ox + column, y = oy + row;
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            // Samples at pixel centres. With the numbers above, column 0 reads (10.5 x 1.28) = 13,
            // less 12, so texel 1, and column 19 reads texel 25, the last one. The clamp guards
            // against the two roundings disagreeing at the edge.
            const int32_t u = std::clamp(int32_t((entry->x + column + 0.5) * sx) - rx, 0, rw - 1);
            const int32_t v = std::clamp(int32_t((entry->y + row + 0.5) * sy) - ry, 0, rh - 1);
            uint32_t word;
            memcpy(&word, block + (size_t(v) * size_t(rw) + size_t(u)) * 4, 4);
            pixels[size_t(y) * size_t(w) + size_t(x)] = word;
        }
    MemoryManager_Free(block);
    return CBitmap32::CreateFromPixels(pixels.data(), w, h, true, false, false);
}

namespace {

// A new 32-bit bitmap of the size whose first rows take those of a block of blockWidth x 4 bytes
// a row and blockRows rows.
IBitmap* BitmapFromBlock(const uint8_t* block, int32_t blockWidth, int32_t blockRows, int32_t width, int32_t height) {
    TBitmap* bitmap = TBitmap_Create();
    bitmap->SetFormat(kBitmapFormat32);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    if (!bitmap->Lock(0, &row, &pitch)) {
        delete bitmap;
        return nullptr;
    }
    if (block) {
        // The block is tightly packed while the bitmap has its own pitch, so rows are copied
        // singly, limited to the smaller of both sizes. A null block is allowed and copies
        // nothing.
        const int32_t copied = std::min(blockWidth, width);
        for (int32_t r = 0; r < std::min(height, blockRows); ++r)
            memcpy(row + int64_t(r) * pitch, block + int64_t(r) * blockWidth * 4, size_t(copied) * 4);
    }
    bitmap->Unlock(row);
    return bitmap;
}

}  // namespace

IBitmap* Surface_CopyToBitmap(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!Graphics_GetDevice() || !Surface_Exists(surface)) return nullptr;
    if (width < 1 || height < 1 || !Image_SizeAcceptable(width, height)) return nullptr;
    // The block is packed at exactly the requested size, which is why the same width and height
    // are passed twice below. A failed read gives null here, unlike the screen version.
    uint8_t* block = Texture_ReadPixels(texture_get(Surface_GetTexture(surface)), x, y, width, height);
    if (!block) return nullptr;
    IBitmap* bitmap = BitmapFromBlock(block, width, height, width, height);
    MemoryManager_Free(block);
    return bitmap;
}

IBitmap* Screen_CopyToBitmap(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    View_GetVisibleRect(&left, &top, &right, &bottom);
    const int32_t screenWidth = right - left, screenHeight = bottom - top;
    // A negative origin moves to 0 without shortening the request: x = -10 with width 100 becomes
    // 0 with width 100, then limited to the visible width.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    width = std::min(width, screenWidth);
    height = std::min(height, screenHeight);
    if (width < 1 || height < 1 || !Image_SizeAcceptable(width, height)) return nullptr;
    // Passed by address, because the read may report a smaller block than was asked for. The
    // bitmap keeps the requested size, and the block's own size is used to step through its rows.
    int32_t readWidth = width, readHeight = height;
    uint8_t* block = Screen_ReadPixels(screenWidth, screenHeight, x, y, &readWidth, &readHeight);
    // The bitmap is made even when the read failed; it then stays clear.
    IBitmap* bitmap = BitmapFromBlock(block, readWidth, readHeight, width, height);
    MemoryManager_Free(block);
    return bitmap;
}
