/*
 * Draws the built-in images, encodes them as DXT5 DDS or palette PNG, and packs them behind a
 * directory of sizes and offsets. A table in that layout is registered through
 * EmbeddedImage_SetTable, which walks the directory once and keeps the sums in g_table. The
 * lookups answer from that record, so until a table is set they report zero or false. Nothing is
 * copied on lookup: the pointers handed out lead into the table, which must outlive their use.
 */
#include "Files/Graphics_API/Image_Builtin.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Graphics_API/Image_DDS.h"

namespace {

struct EmbeddedTable {
    const uint8_t* table = nullptr;
    uint32_t count = 0;
    uint32_t total = 0;   // the sizes added up
    uint32_t extent = 0;  // where the last image ends
};

EmbeddedTable g_table;

// The io pointer is the output vector given to png_set_write_fn; libpng calls this repeatedly, so
// each piece goes at the end.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng would otherwise use its default flush, which treats the io
// pointer as a FILE.
void FlushNothing(png_structp) {}

// An 8-bit palette PNG of the indices.
std::vector<uint8_t> EncodePalettePng(const uint8_t* indices, const uint8_t* palette, int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) rows[size_t(y)] = const_cast<png_bytep>(indices + size_t(y) * size_t(width));
    // A libpng error jumps back here with a nonzero value and takes the else branch, so a
    // half-written PNG comes back as an empty vector. Both vectors are constructed before this
    // point, so the jump skips no destructor.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_set_write_fn(png, &out, AppendPng, FlushNothing);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = png_color{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
        png_set_PLTE(png, info, colours, 256);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    } else {
        out.clear();
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    return out;
}

std::vector<uint8_t> BuildTable() {
    std::vector<std::vector<uint8_t>> images;
    std::vector<uint8_t> pixels(64 * 64 * 4);
    // Image 0: an opaque white square.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF;
    images.push_back(DDS_EncodeDXT5(pixels.data(), 64, 64));
    for (int32_t shape = 0; shape < 14; ++shape) {
        BuiltinImage_DrawShape(shape, pixels.data());
        images.push_back(DDS_EncodeDXT5(pixels.data(), 64, 64));
    }
    std::vector<uint8_t> panel(256 * 128 * 4);
    BuiltinImage_DrawPanel(panel.data());
    images.push_back(DDS_EncodeDXT5(panel.data(), 256, 128));
    std::vector<uint8_t> indices(1024 * 1024), palette(256 * 3);
    BuiltinImage_DrawSplash(indices.data(), palette.data());
    images.push_back(EncodePalettePng(indices.data(), palette.data(), 1024, 1024));

    // The directory takes 4 + 17 * 8 = 140 bytes; the rest stays zero up to offset 256, where
    // image 0 begins.
    std::vector<uint8_t> table(kBuiltinImageFirstOffset, 0);
    Write_U32LE(&table[0], uint32_t(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        Write_U32LE(&table[4 + i * 8], uint32_t(images[i].size()));
        // Must be read before the insert below, while the table's size is still this image's
        // start. Image 0 takes 128 + 256 * 16 = 4224 bytes, so image 1 starts at 4480.
        Write_U32LE(&table[8 + i * 8], uint32_t(table.size()));
        table.insert(table.end(), images[i].begin(), images[i].end());
    }
    return table;
}

}  // namespace

const uint8_t* EmbeddedImage_BuiltinTable() {
    static const std::vector<uint8_t> table = BuildTable();
    return table.data();
}

void EmbeddedImage_SetTable(const uint8_t* table) {
    // Starting from zero keeps a second call from adding to the old sums, and lets null unregister
    // the table.
    g_table = EmbeddedTable{};
    if (!table) return;
    g_table.table = table;
    g_table.count = Read_U32LE(table);
    for (uint32_t i = 0; i < g_table.count; ++i) {
        const uint32_t size = Read_U32LE(table + 4 + i * 8), offset = Read_U32LE(table + 8 + i * 8);
        g_table.total += size;
        // Taking the maximum makes the result independent of the order in which the images lie.
        if (offset + size > g_table.extent) g_table.extent = offset + size;
    }
}

uint32_t EmbeddedImage_TotalSize() { return g_table.total; }

bool EmbeddedImage_Get(int32_t n, const uint8_t** data, uint32_t* size) {
    // The negative test comes before the cast, and a failed call leaves both outputs untouched.
    if (!g_table.table || n < 0 || uint32_t(n) >= g_table.count) return false;
    *size = Read_U32LE(g_table.table + 4 + uint32_t(n) * 8);
    *data = g_table.table + Read_U32LE(g_table.table + 8 + uint32_t(n) * 8);
    return true;
}

bool EmbeddedImage_Contains(const void* address) {
    const auto* p = static_cast<const uint8_t*>(address);
    // Up to the end of the last image: the header before the first image makes the plain sum
    // of the sizes fall short of the table's end.
    return g_table.table && p >= g_table.table && p < g_table.table + g_table.extent;
}

bool Show_VideoStub(const char*, bool, bool) { return true; }
bool Show_ImageStub(const char*, bool, int32_t) { return true; }
bool Show_TextStub(const char*, bool, int32_t, int32_t) { return true; }
