/*
 * Decodes PNG data to 32-bit pixels through libpng, shrinks pixels by box averaging and writes PNG
 * files. PNG_ReadHeader checks the data and sets libpng up to deliver four bytes a pixel;
 * PNG_Decode and PNGRowReader then fetch rows with that same setup. PNG_LoadFromMemory and
 * PNG_GetSize work on one shared state, g_state, while DecodeQuietly and PNGRowReader keep their
 * own. libpng's errors arrive as long jumps, so each decoding step sets its own jump point before
 * it reads.
 */
#include "Files/Graphics_API/Image_PNG.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"
#include "Platform/MemoryManager.h"

// One decode at a time: the state lives from a decode until PNG_Free.
struct PNGDecodeState {
    bool error = false;
    bool quiet = false;  // decodes for the image loader print nothing
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // Never passes size: ReadFromMemory checks the length first, so size - position cannot wrap.
    uint32_t position = 0;
    int32_t width = 0, height = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    uint8_t* pixels = nullptr;
    std::vector<png_bytep> rows;
};

namespace {

PNGDecodeState* g_state = nullptr;
int32_t g_globalScale = 1;

// libpng does not allow its error handler to return, so control goes to the latest setjmp on this
// png.
void ErrorHandler(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningHandler(png_structp, png_const_charp) {}

// Copies from the data; a read past its end is an error, never a read outside it.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PNGDecodeState*>(png_get_io_ptr(png));
    if (length > state->size - state->position) png_error(png, "read past the end of the data");
    memcpy(out, state->data + state->position, length);
    state->position += uint32_t(length);
}

// Clearing the pointers lets this run again on the same state, as when DeleteState follows Fail.
void DestroyStructures(PNGDecodeState* state) {
    if (state->png) png_destroy_read_struct(&state->png, &state->info, &state->endInfo);
    state->png = nullptr;
    state->info = state->endInfo = nullptr;
}

bool Fail(PNGDecodeState* state) {
    state->error = true;
    DestroyStructures(state);
    if (!state->quiet) Console_Main().Output("ReadPNG :: a PNG error occured");
    return false;
}

void DeleteState(PNGDecodeState* state) {
    if (!state) return;
    DestroyStructures(state);
    MemoryManager_Free(state->pixels);
    delete state;
}

}  // namespace

// 8192 x 8192 is exactly 2^26 pixels and passes; 16384 x 16384 passes the side tests but has 2^28
// and is refused. At four bytes a pixel an accepted image takes at most 2^28 bytes, which fits the
// 32-bit sizes given to the allocator.
bool Image_SizeAcceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide &&
           width * height <= kImageMaxPixels;
}

void Texture_SetGlobalScale(int32_t scale) { g_globalScale = scale; }
int32_t Texture_GetGlobalScale() { return g_globalScale; }

// After a success libpng's structures stay alive, ready for the first row, and the state's owner
// must destroy them. After a failure Fail has already done so.
bool PNG_ReadHeader(PNGDecodeState* state) {
    if (state->size < 8 || png_sig_cmp(state->data, 0, 8) != 0) {
        if (!state->quiet) Console_Main().Output("Not a PNG");
        return Fail(state);
    }
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, ErrorHandler, WarningHandler);
    if (!state->png) return Fail(state);
    state->info = png_create_info_struct(state->png);
    state->endInfo = png_create_info_struct(state->png);
    if (!state->info || !state->endInfo) return Fail(state);
    // Errors in the calls below return here; the structures are created first because the jump
    // buffer lives in png.
    if (setjmp(png_jmpbuf(state->png))) return Fail(state);
    png_set_user_limits(state->png, kImageMaxSide, kImageMaxSide);
    state->position = 8;
    png_set_read_fn(state->png, state, ReadFromMemory);
    png_set_sig_bytes(state->png, 8);
    png_read_info(state->png, state->info);
    const int depth = png_get_bit_depth(state->png, state->info);
    const int type = png_get_color_type(state->png, state->info);
    const bool palette = type == PNG_COLOR_TYPE_PALETTE;
    const bool transparency = palette && png_get_valid(state->png, state->info, PNG_INFO_tRNS);
    // Every kind of image becomes four bytes a pixel: 16-bit channels are cut to 8 bits and
    // grey of fewer than 8 bits is widened, so that rows are always width x 4 bytes.
    if (depth == 16) png_set_strip_16(state->png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(state->png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(state->png);
    // Kinds without alpha get an opaque fourth byte; grey with alpha, RGBA and a palette with
    // transparency bring their own.
    if ((palette && !transparency) || type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB)
        png_set_filler(state->png, 0xFF, PNG_FILLER_AFTER);
    if (palette) {
        png_set_palette_to_rgb(state->png);
        if (transparency) png_set_tRNS_to_alpha(state->png);
    }
    if (type == PNG_COLOR_TYPE_RGB || palette || type == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(state->png);
    png_set_interlace_handling(state->png);
    // Must follow all the transformations: it works out the row size they lead to, which is
    // checked below.
    png_read_update_info(state->png, state->info);
    const png_uint_32 w = png_get_image_width(state->png, state->info);
    const png_uint_32 h = png_get_image_height(state->png, state->info);
    // The row test protects the buffers, which are sized on four bytes a pixel: 100 pixels must
    // give 400 bytes.
    if (!Image_SizeAcceptable(w, h) || png_get_rowbytes(state->png, state->info) != size_t(w) * 4)
        return Fail(state);
    state->width = int32_t(w);
    state->height = int32_t(h);
    return true;
}

bool PNG_Decode(PNGDecodeState* state) {
    if (!PNG_ReadHeader(state)) return false;
    // The jump point set in PNG_ReadHeader ended with that call, so a new one is needed before
    // libpng is called again.
    if (setjmp(png_jmpbuf(state->png))) return Fail(state);
    const size_t rowBytes = png_get_rowbytes(state->png, state->info);
    if (!state->pixels)
        state->pixels = static_cast<uint8_t*>(
            MemoryManager_Alloc_Here(uint32_t(rowBytes * size_t(state->height)), false));
    state->rows.resize(size_t(state->height));
    for (int32_t y = 0; y < state->height; ++y) state->rows[size_t(y)] = state->pixels + rowBytes * size_t(y);
    png_read_image(state->png, state->rows.data());
    return true;
}

uint8_t* PNG_LoadFromMemory(const void* data, uint32_t size, int32_t* width, int32_t* height, bool applyScale) {
    int32_t scale = applyScale ? g_globalScale : 1;
    if (!g_state) {
        g_state = new PNGDecodeState;
        g_state->data = static_cast<const uint8_t*>(data);
        g_state->size = data ? size : 0;
        if (!PNG_Decode(g_state)) {
            DeleteState(g_state);
            g_state = nullptr;
            *width = *height = -1;
            return nullptr;
        }
    }
    // A scale of 4 takes 100 x 60 to 50 x 30 and then 25 x 15. Halving stops early once a side is
    // down to one pixel, so neither side reaches zero.
    while (scale >= 2) {
        if (g_state->width < 2 || g_state->height < 2) break;
        Image_HalveBox(g_state->width / 2, g_state->height / 2, g_state->pixels, g_state->width, g_state->height,
                       g_state->pixels);
        g_state->width /= 2;
        g_state->height /= 2;
        scale /= 2;
    }
    *width = g_state->width;
    *height = g_state->height;
    return g_state->pixels;
}

bool PNG_GetSize(const void* data, uint32_t size, int32_t* width, int32_t* height, bool applyScale) {
    int32_t scale = applyScale && g_globalScale > 0 ? g_globalScale : 1;
    bool ok = true;
    if (!g_state) {
        g_state = new PNGDecodeState;
        g_state->data = static_cast<const uint8_t*>(data);
        g_state->size = data ? size : 0;
        ok = PNG_ReadHeader(g_state);
    }
    if (ok) {
        *width = g_state->width / scale;
        *height = g_state->height / scale;
    } else {
        *width = *height = -1;
    }
    // A state left by PNG_LoadFromMemory is freed here as well, which ends the life of the pixels
    // that call returned.
    PNG_Free();
    return ok;
}

namespace {

// Keeps its state on the stack, so a shared decode held in g_state is not disturbed. On failure
// width and height are not written.
bool DecodeQuietly(const void* data, uint32_t size, int32_t* width, int32_t* height, bool headerOnly,
                   uint8_t** pixels) {
    PNGDecodeState state;
    state.quiet = true;
    state.data = static_cast<const uint8_t*>(data);
    state.size = data ? size : 0;
    bool ok = headerOnly ? PNG_ReadHeader(&state) : PNG_Decode(&state);
    if (ok) {
        *width = state.width;
        *height = state.height;
        if (pixels) {
            *pixels = state.pixels;
            state.pixels = nullptr;
        }
    }
    DestroyStructures(&state);
    MemoryManager_Free(state.pixels);
    return ok;
}

}  // namespace

uint8_t* PNG_DecodeToBlock(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    uint8_t* pixels = nullptr;
    return DecodeQuietly(data, size, width, height, false, &pixels) ? pixels : nullptr;
}

bool PNG_ReadSize(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    return DecodeQuietly(data, size, width, height, true, nullptr);
}

void PNG_Free() {
    DeleteState(g_state);
    g_state = nullptr;
}

// Averages 2 x 2 source pixels at each step, with positions in 16.16 fixed point: from 5 to 2
// pixels the step is 2.5, so columns 0 and 1, then 2 and 3 are used. At the last row or column the
// same one is taken twice.
void Image_HalveBox(int32_t dw, int32_t dh, uint8_t* destination, int32_t sw, int32_t sh, const uint8_t* source) {
    if (dw < 1 || dh < 1 || sw < 1 || sh < 1) return;
    const int64_t stepX = int64_t(sw) * 65536 / dw, stepY = int64_t(sh) * 65536 / dh;
    for (int32_t y = 0; y < dh; ++y) {
        const int32_t sy = int32_t((y * stepY) >> 16);
        const int32_t sy1 = sy + 1 < sh ? sy + 1 : sy;
        for (int32_t x = 0; x < dw; ++x) {
            const int32_t sx = int32_t((x * stepX) >> 16);
            const int32_t sx1 = sx + 1 < sw ? sx + 1 : sx;
            const uint8_t* p[4] = {source + (size_t(sy) * size_t(sw) + size_t(sx)) * 4,
                                   source + (size_t(sy) * size_t(sw) + size_t(sx1)) * 4,
                                   source + (size_t(sy1) * size_t(sw) + size_t(sx)) * 4,
                                   source + (size_t(sy1) * size_t(sw) + size_t(sx1)) * 4};
            // All four pixels are read before the write. When shrinking in place, the source
            // pixels that later steps read lie beyond the one written, so none is overwritten too
            // early.
            uint8_t out[4];
            for (int c = 0; c < 4; ++c) out[c] = uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c]) >> 2);
            memcpy(destination + (size_t(y) * size_t(dw) + size_t(x)) * 4, out, 4);
        }
    }
}

PNGRowReader::PNGRowReader(const void* data, uint32_t size) : m_state(new PNGDecodeState) {
    m_state->quiet = true;
    m_state->data = static_cast<const uint8_t*>(data);
    m_state->size = data ? size : 0;
    // Interlaced rows come in several passes and cannot be given out band by band, so such an
    // image leaves the reader not ready.
    if (!PNG_ReadHeader(m_state) || png_get_interlace_type(m_state->png, m_state->info) != PNG_INTERLACE_NONE) {
        DeleteState(m_state);
        m_state = nullptr;
    }
}

PNGRowReader::~PNGRowReader() { DeleteState(m_state); }

bool PNGRowReader::Ready() const { return m_state && !m_state->error; }
int32_t PNGRowReader::Width() const { return m_state ? m_state->width : 0; }
int32_t PNGRowReader::Height() const { return m_state ? m_state->height : 0; }

bool PNGRowReader::ReadRows(uint8_t* out, int32_t pitch, int32_t count) {
    // Rows already given out count against the height: of 100 rows with 64 read, 36 may be asked
    // for, and 37 fails without reading. After an error Ready stays false, because Fail has
    // destroyed what png_read_row needs.
    if (!Ready() || !out || count < 0 || count > m_state->height - m_nextRow) return false;
    if (setjmp(png_jmpbuf(m_state->png))) return Fail(m_state);
    for (int32_t i = 0; i < count; ++i) png_read_row(m_state->png, out + ptrdiff_t(i) * pitch, nullptr);
    m_nextRow += count;
    return true;
}

// ---- writing --------------------------------------------------------------------------

namespace {

// A short write, as on a full disk, becomes a libpng error and jumps to the stage in progress in
// PNG_WriteStream.
void WriteToStream(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<FILE*>(png_get_io_ptr(png));
    if (fwrite(data, 1, length, file) != length) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Frees libpng's structures on each way out of PNG_WriteStream, the error returns after a jump
// included.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

}  // namespace

bool PNG_WriteStream(FILE* file, const uint8_t* pixels, int32_t width, int32_t height) {
    if (!file || !pixels || width < 1 || height < 1) return false;
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorHandler, WarningHandler);
    if (!w.png) {
        Console_Main().Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    w.info = png_create_info_struct(w.png);
    if (!w.info) {
        Console_Main().Output("[write_png_file] png_create_info_struct failed\n");
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * size_t(width) * 4);
    // Each stage has its own message; libpng returns here through the jump buffer.
    if (setjmp(png_jmpbuf(w.png))) {
        Console_Main().Output("[write_png_file] Error during init_io\n");
        return false;
    }
    png_set_write_fn(w.png, file, WriteToStream, FlushNothing);
    if (setjmp(png_jmpbuf(w.png))) {
        Console_Main().Output("[write_png_file] Error during writing header\n");
        return false;
    }
    // The bytes go out in RGBA order without a swap, unlike the decoders' pixels, which are blue
    // first.
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    if (setjmp(png_jmpbuf(w.png))) {
        Console_Main().Output("[write_png_file] Error during writing bytes");
        return false;
    }
    png_write_image(w.png, rows.data());
    if (setjmp(png_jmpbuf(w.png))) {
        Console_Main().Output("[write_png_file] Error during end of write");
        return false;
    }
    png_write_end(w.png, nullptr);
    return true;
}

bool write_png_file(const char* fileName, const uint8_t* pixels, int32_t width, int32_t height) {
    // Written in the save area, under the same check as the file built-ins' names.
    const std::string path = File_SafeSavePath(fileName);
    if (path.empty()) return false;
    FILE* file = LoadSave_OpenSavePath(path.c_str(), "wb");
    if (!file) return false;
    bool ok = PNG_WriteStream(file, pixels, width, height);
    // Closing writes out what is still buffered, so a failure here means an incomplete file.
    if (fclose(file) != 0) ok = false;
    return ok;
}
