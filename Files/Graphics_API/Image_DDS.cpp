/*
 * Converts between 32-bit pixels and DDS files of DXT5 blocks. After a 128-byte header, each
 * 16-byte block covers 4 x 4 texels: two alpha endpoints with 3-bit indices, then two 565 colours
 * with 2-bit indices. DDS_Decode lets DDS_GetInfo check the header and length before it touches a
 * block. Encoder and decoder expand endpoints through the same palette helpers, so indices are
 * chosen against the very values that decoding yields. Palettes are in red, green, blue order
 * while pixels start with blue, hence the swapped channels on both sides.
 */
#include "Files/Graphics_API/Image_DDS.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kFourCC_DXT5 = 0x35545844u;  // "DXT5"
constexpr uint32_t kFlagsCaps = 0x1, kFlagsHeight = 0x2, kFlagsWidth = 0x4, kFlagsPixelFormat = 0x1000,
                   kFlagsLinearSize = 0x80000;
constexpr uint32_t kPixelFormatFourCC = 0x4;
constexpr uint32_t kCapsTexture = 0x1000;


// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 | 7
// = 255, and 0 stays 0.
void Colour565(uint16_t c, uint8_t rgb[3]) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = uint8_t((r << 3) | (r >> 2));
    rgb[1] = uint8_t((g << 2) | (g >> 4));
    rgb[2] = uint8_t((b << 3) | (b >> 2));
}

// Drops the low bits without rounding: 200 becomes 25, which Colour565 expands to 206.
uint16_t To565(const uint8_t rgb[3]) {
    return uint16_t(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
}

// The order of the endpoints selects the mode. With a0 greater, six steps lie between them (255
// and 0 give 218 at index 2); otherwise there are four steps, and indices 6 and 7 mean fully clear
// and fully opaque.
void AlphaPalette(uint8_t a0, uint8_t a1, uint8_t out[8]) {
    out[0] = a0;
    out[1] = a1;
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) out[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (int i = 1; i < 5; ++i) out[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        out[6] = 0;
        out[7] = 255;
    }
}

// The endpoints are not compared: DXT5 colour blocks use the four-colour form whichever is larger.
void ColourPalette(uint16_t c0, uint16_t c1, uint8_t out[4][3]) {
    Colour565(c0, out[0]);
    Colour565(c1, out[1]);
    for (int c = 0; c < 3; ++c) {
        out[2][c] = uint8_t((2 * out[0][c] + out[1][c]) / 3);
        out[3][c] = uint8_t((out[0][c] + 2 * out[1][c]) / 3);
    }
}

}  // namespace

bool DDS_GetInfo(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    const auto* p = static_cast<const uint8_t*>(data);
    // The size test precedes the reads, so the header fields lie within the data and the
    // subtraction further down cannot wrap.
    if (!p || size < kDdsHeaderSize || memcmp(p, "DDS ", 4) != 0 || Read_U32LE(p + 4) != 124) return false;
    if (!(Read_U32LE(p + 80) & kPixelFormatFourCC) || Read_U32LE(p + 84) != kFourCC_DXT5) return false;
    const uint32_t h = Read_U32LE(p + 12), w = Read_U32LE(p + 16);
    if (!Image_SizeAcceptable(w, h)) return false;
    // Partial blocks count as whole ones: 5 x 5 pixels need 2 x 2 blocks, or 64 bytes. Data beyond
    // the first level is accepted and ignored.
    const uint64_t blocks = uint64_t((w + 3) / 4) * uint64_t((h + 3) / 4);
    if (blocks * 16 > size - kDdsHeaderSize) return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

uint8_t* DDS_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    int32_t w, h;
    if (!DDS_GetInfo(data, size, &w, &h)) return nullptr;
    const uint8_t* block = static_cast<const uint8_t*>(data) + kDdsHeaderSize;
    auto* pixels = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(w) * uint32_t(h) * 4, true));
    for (int32_t by = 0; by < (h + 3) / 4; ++by)
        for (int32_t bx = 0; bx < (w + 3) / 4; ++bx, block += 16) {
            uint8_t alphas[8], colours[4][3];
            AlphaPalette(block[0], block[1], alphas);
            uint64_t alphaBits = 0;
            // The 16 indices of 3 bits fill 48 bits, low byte first. Some straddle bytes (texel 5
            // uses bits 15 to 17), so they are gathered into one word.
            for (int i = 0; i < 6; ++i) alphaBits |= uint64_t(block[2 + i]) << (8 * i);
            ColourPalette(uint16_t(block[8] | block[9] << 8), uint16_t(block[10] | block[11] << 8), colours);
            const uint32_t colourBits = Read_U32LE(block + 12);
            for (int i = 0; i < 16; ++i) {
                const int32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Blocks on the right and bottom edges may reach past the image; at width 6,
                // columns 6 and 7 are dropped. The index bits are found from i, so skipping a
                // texel does not shift the others.
                if (x >= w || y >= h) continue;
                uint8_t* out = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
                const uint8_t* rgb = colours[(colourBits >> (2 * i)) & 3];
                out[0] = rgb[2];
                out[1] = rgb[1];
                out[2] = rgb[0];
                out[3] = alphas[(alphaBits >> (3 * i)) & 7];
            }
        }
    *width = w;
    *height = h;
    return pixels;
}

std::vector<uint8_t> DDS_EncodeDXT5(const uint8_t* pixels, int32_t width, int32_t height) {
    // Zero-filled, so header fields not written below stay zero. A 64 x 64 image gets 16 * 16 * 16
    // = 4096 bytes after the header.
    std::vector<uint8_t> out(kDdsHeaderSize + size_t(width / 4) * size_t(height / 4) * 16, 0);
    memcpy(out.data(), "DDS ", 4);
    Write_U32LE(&out[4], 124);
    Write_U32LE(&out[8], kFlagsCaps | kFlagsHeight | kFlagsWidth | kFlagsPixelFormat | kFlagsLinearSize);
    Write_U32LE(&out[12], uint32_t(height));
    Write_U32LE(&out[16], uint32_t(width));
    // The byte count of the block data, as announced by kFlagsLinearSize.
    Write_U32LE(&out[20], uint32_t(out.size() - kDdsHeaderSize));
    Write_U32LE(&out[28], 1);
    Write_U32LE(&out[76], 32);
    Write_U32LE(&out[80], kPixelFormatFourCC);
    Write_U32LE(&out[84], kFourCC_DXT5);
    Write_U32LE(&out[108], kCapsTexture);
    size_t at = kDdsHeaderSize;
    for (int32_t by = 0; by < height / 4; ++by)
        for (int32_t bx = 0; bx < width / 4; ++bx, at += 16) {
            uint8_t texel[16][4];
            for (int i = 0; i < 16; ++i)
                memcpy(texel[i], pixels + (size_t(by * 4 + (i >> 2)) * size_t(width) + size_t(bx * 4 + (i & 3))) * 4,
                       4);
            // Alpha: the block's extremes with the eight-value ramp, each texel the nearest.
            uint8_t amax = 0, amin = 255;
            for (auto& t : texel) {
                amax = std::max(amax, t[3]);
                amin = std::min(amin, t[3]);
            }
            uint8_t a0 = amax, a1 = amin;
            // A flat block gets its second endpoint lowered by one to stay in the eight-value
            // mode; index 0 still gives the exact alpha. At zero both endpoints are 0, and index 0
            // is again exact.
            if (a0 == a1) a1 = a0 > 0 ? uint8_t(a0 - 1) : 0;
            uint8_t alphas[8];
            AlphaPalette(a0, a1, alphas);
            uint64_t alphaBits = 0;
            for (int i = 0; i < 16; ++i) {
                int best = 0;
                for (int k = 1; k < 8; ++k)
                    if (std::abs(alphas[k] - texel[i][3]) < std::abs(alphas[best] - texel[i][3])) best = k;
                alphaBits |= uint64_t(best) << (3 * i);
            }
            out[at] = a0;
            out[at + 1] = a1;
            for (int i = 0; i < 6; ++i) out[at + 2 + size_t(i)] = uint8_t(alphaBits >> (8 * i));
            // Colour: the corners of the block's colour box, each texel the nearest of four.
            uint8_t hi[3] = {0, 0, 0}, lo[3] = {255, 255, 255};
            for (auto& t : texel)
                for (int c = 0; c < 3; ++c) {
                    hi[c] = std::max(hi[c], t[2 - c]);
                    lo[c] = std::min(lo[c], t[2 - c]);
                }
            // Each channel of hi is at least that of lo, so c0 is never below c1. The corners need
            // not be colours in the block: pure red beside pure blue gives magenta and black.
            const uint16_t c0 = To565(hi), c1 = To565(lo);
            uint8_t colours[4][3];
            ColourPalette(c0, c1, colours);
            uint32_t colourBits = 0;
            for (int i = 0; i < 16; ++i) {
                // The starting distance lies above the largest possible one, 3 * 255 * 255 =
                // 195075, so the first colour is always taken; on a tie the lower index stays.
                int best = 0, bestDistance = 1 << 30;
                for (int k = 0; k < 4; ++k) {
                    int d = 0;
                    for (int c = 0; c < 3; ++c) {
                        int e = int(colours[k][c]) - int(texel[i][2 - c]);
                        d += e * e;
                    }
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = k;
                    }
                }
                colourBits |= uint32_t(best) << (2 * i);
            }
            // Endpoints are stored low byte first, as DDS_Decode reassembles them.
            out[at + 8] = uint8_t(c0);
            out[at + 9] = uint8_t(c0 >> 8);
            out[at + 10] = uint8_t(c1);
            out[at + 11] = uint8_t(c1 >> 8);
            Write_U32LE(&out[at + 12], colourBits);
        }
    return out;
}
