// Small image files made by the tests themselves: PNG (through the writer's encoder or libpng
// for palette and grey images), JPEG through libjpeg and GIF through giflib, all in memory.
#pragma once

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "tools/writer/DataWriter.h"

namespace test {

// RGBA rows, top first.
inline std::vector<uint8_t> PngRgba(int32_t w, int32_t h, const std::vector<uint8_t>& rgba) {
    return Writer::Image_EncodePng(w, h, rgba);
}

// A 1 x 1 grid of RGBA pixels whose red and green tell where they are: (x * 16, y * 16, 0x80, 255).
inline std::vector<uint8_t> CoordinatePixels(int32_t w, int32_t h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(y * 16);
            p[2] = 0x80;
            p[3] = 0xFF;
        }
    return rgba;
}

// The device word of such a pixel.
inline uint32_t CoordinateWord(int32_t x, int32_t y) {
    return 0xFF000000u | uint32_t(uint8_t(x * 16)) << 16 | uint32_t(uint8_t(y * 16)) << 8 | 0x80u;
}

// A PNG through libpng with any colour type, bit depth and optional palette / transparency.
inline std::vector<uint8_t> PngCustom(int32_t w, int32_t h, int colourType, int depth,
                                      const std::vector<std::vector<uint8_t>>& rows,
                                      const std::vector<png_color>& palette = {},
                                      const std::vector<uint8_t>& transparency = {},
                                      int interlace = PNG_INTERLACE_NONE) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colourType, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.empty()) png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    png_write_info(png, info);
    // An interlaced image takes its rows once for each pass.
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
        for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of the samples (1 or 3 components a pixel), best quality.
inline std::vector<uint8_t> Jpeg(int32_t w, int32_t h, int components, const std::vector<uint8_t>& samples) {
    jpeg_compress_struct c{};
    jpeg_error_mgr error{};
    c.err = jpeg_std_error(&error);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(c.next_scanline) * size_t(w * components));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

// A GIF of palette indices (logical screen = image), with a graphics control block whose first
// byte is `controlFlags` and whose transparent index is `transparent` (no block when negative).
inline std::vector<uint8_t> Gif(int32_t w, int32_t h, const std::vector<GifColorType>& colours,
                                const std::vector<uint8_t>& indices, int controlFlags, int transparent,
                                bool interlaced = false) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* f, const GifByteType* data, int n) {
            auto* v = static_cast<std::vector<uint8_t>*>(f->UserData);
            v->insert(v->end(), data, data + n);
            return n;
        },
        &error);
    int bits = 1;
    while ((1 << bits) < int(colours.size())) ++bits;
    std::vector<GifColorType> padded(colours);
    padded.resize(size_t(1) << bits);
    ColorMapObject* map = GifMakeMapObject(1 << bits, padded.data());
    EGifPutScreenDesc(gif, w, h, bits, 0, map);
    if (transparent >= 0) {
        const GifByteType block[4] = {GifByteType(controlFlags), 0, 0, GifByteType(transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    }
    EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
    // Interlaced rows are stored in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    static const int32_t kStart[4] = {0, 4, 2, 1};
    static const int32_t kStep[4] = {8, 8, 4, 2};
    std::vector<int32_t> order;
    for (int pass = 0; pass < 4; ++pass) {
        if (!interlaced && pass > 0) break;
        for (int32_t y = interlaced ? kStart[pass] : 0; y < h; y += interlaced ? kStep[pass] : 1) order.push_back(y);
    }
    for (int32_t y : order)
        EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + size_t(y) * size_t(w)), w);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

}  // namespace test
