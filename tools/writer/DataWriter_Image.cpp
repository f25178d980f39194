// Image data for texture pages and embedded images: PNG files and "RAW " blocks.
#include <png.h>

#include "tools/writer/DataWriterInternal.h"

namespace Writer {

std::vector<uint8_t> Image_EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        Writer_Fail("a PNG image needs width x height x 4 bytes of RGBA");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;

    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr))
        Writer_Fail(std::string("PNG encoding failed: ") + image.message);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr))
        Writer_Fail(std::string("PNG encoding failed: ") + image.message);
    png.resize(size);
    return png;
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
