// Image data for texture pages and embedded images: PNG files and "RAW " blocks.
#include <png.h>

#include "tools/writer/DataWriterInternal.h"

namespace Writer {

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}

// The rows through libpng; false when it reports an error (it jumps back here).
bool WritePng(png_structp png, png_infop info, std::vector<uint8_t>* out, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgba) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Texture pages are large and mostly flat: the "up" filter alone with a middle level packs
    // them about as small as trying every filter on every row does, in a part of the time, and
    // they decode as quickly.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * size_t(width) * 4]));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> Image_EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        Writer_Fail("a PNG image needs width x height x 4 bytes of RGBA");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> out;
    const bool ok = info && WritePng(png, info, &out, width, height, rgba);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) Writer_Fail("PNG encoding failed");
    return out;
}

std::vector<uint8_t> Image_MakeRaw(int32_t width, int32_t height, uint32_t format, const std::vector<uint8_t>& pixels) {
    const size_t pixelBytes = format == 1 ? 2 : 4;
    if (width < 0 || height < 0 || pixels.size() != size_t(width) * size_t(height) * pixelBytes)
        Writer_Fail("a RAW block needs width x height pixels of its format");
    std::vector<uint8_t> block = {'R', 'A', 'W', ' '};
    for (uint32_t word : {uint32_t(width), uint32_t(height), format})
        for (int i = 0; i < 4; ++i) block.push_back(uint8_t(word >> (8 * i)));
    block.insert(block.end(), pixels.begin(), pixels.end());
    return block;
}

}  // namespace Writer
