#include "Files/Graphics_API/JPEG_Main.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "Files/Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

// ---- JPEG -----------------------------------------------------------------------------

namespace {

// A fatal libjpeg error comes back here instead of ending the process: the message still goes
// to the standard error stream, and the decode gives null.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->output_message)(info);
    longjmp(error->jump, 1);
}

void SourceNothing(j_decompress_ptr) {}

// The whole image is in memory from the start: asking for more means the data ended early,
// which is an error (an image cut short is not decoded as if its end were grey).
boolean SourceFill(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void SourceSkip(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = info->src;
    if (size_t(count) > src->bytes_in_buffer) ERREXIT(info, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegError error{};
    jpeg_source_mgr source{};
    uint8_t* row = nullptr;
    uint8_t* pixels = nullptr;
};

}  // namespace

uint8_t* JPEG_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    if (!data || size == 0) return nullptr;
    // Heap state: nothing that changes after setjmp lives in this frame.
    JpegDecode* d = new JpegDecode;
    d->info.err = jpeg_std_error(&d->error.manager);
    d->error.manager.error_exit = JpegErrorExit;
    if (setjmp(d->error.jump)) {
        jpeg_destroy_decompress(&d->info);
        MemoryManager_Free(d->row);
        MemoryManager_Free(d->pixels);
        delete d;
        return nullptr;
    }
    jpeg_create_decompress(&d->info);
    d->source.init_source = SourceNothing;
    d->source.fill_input_buffer = SourceFill;
    d->source.skip_input_data = SourceSkip;
    d->source.resync_to_restart = jpeg_resync_to_restart;
    d->source.term_source = SourceNothing;
    d->source.next_input_byte = static_cast<const JOCTET*>(data);
    d->source.bytes_in_buffer = size;
    d->info.src = &d->source;
    int result;
    do {
        result = jpeg_read_header(&d->info, TRUE);
    } while (result == JPEG_HEADER_TABLES_ONLY);
    if (result != JPEG_HEADER_OK) longjmp(d->error.jump, 1);
    // Checked before libjpeg sizes its own buffers by the header.
    if (!Image_SizeAcceptable(d->info.image_width, d->info.image_height)) longjmp(d->error.jump, 1);
    jpeg_start_decompress(&d->info);
    const int32_t w = int32_t(d->info.output_width), h = int32_t(d->info.output_height);
    const int32_t components = d->info.output_components;
    if (!Image_SizeAcceptable(w, h) || components < 1 || components > 4) longjmp(d->error.jump, 1);
    d->row = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(w * components), false));
    d->pixels = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(w) * uint32_t(h) * 4, true));
    while (d->info.output_scanline < d->info.output_height) {
        uint8_t* out = d->pixels + size_t(d->info.output_scanline) * size_t(w) * 4;
        JSAMPROW rows[1] = {d->row};
        if (jpeg_read_scanlines(&d->info, rows, 1) != 1) longjmp(d->error.jump, 1);
        for (int32_t x = 0; x < w; ++x, out += 4) {
            const uint8_t* in = d->row + size_t(x) * size_t(components);
            switch (components) {
                case 1: out[0] = out[1] = out[2] = in[0]; out[3] = 255; break;
                case 3: out[0] = in[2]; out[1] = in[1]; out[2] = in[0]; out[3] = 255; break;
                case 4: out[0] = in[2]; out[1] = in[1]; out[2] = in[0]; out[3] = in[3]; break;
                default: break;
            }
        }
    }
    jpeg_finish_decompress(&d->info);
    jpeg_destroy_decompress(&d->info);
    MemoryManager_Free(d->row);
    uint8_t* pixels = d->pixels;
    delete d;
    *width = w;
    *height = h;
    return pixels;
}

// ---- GIF ------------------------------------------------------------------------------

namespace {

struct GifSource {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};

// Copies what is left, never more: a short read makes giflib fail the decode.
int GifRead(GifFileType* file, GifByteType* out, int length) {
    auto* source = static_cast<GifSource*>(file->UserData);
    if (length <= 0) return 0;
    uint32_t left = source->size - source->position;
    uint32_t n = uint32_t(length) < left ? uint32_t(length) : left;
    memcpy(out, source->data + source->position, n);
    source->position += n;
    return int(n);
}

}  // namespace

namespace {

// The first image of the file, read record by record so that its size is checked before giflib
// allocates its raster (reading the whole file would size every image of it first).
struct GifFirstImage {
    GifImageDesc desc{};
    std::vector<GifByteType> raster;
    const ColorMapObject* localMap = nullptr;
    int transparent = -1;
};

bool ReadRows(GifFileType* gif, GifFirstImage* image) {
    const int32_t w = image->desc.Width, h = image->desc.Height;
    auto row = [&](int32_t y) { return DGifGetLine(gif, &image->raster[size_t(y) * size_t(w)], w) == GIF_OK; };
    if (!image->desc.Interlace) {
        for (int32_t y = 0; y < h; ++y)
            if (!row(y)) return false;
        return true;
    }
    // Interlaced rows come in four passes.
    static const int32_t kStart[4] = {0, 4, 2, 1};
    static const int32_t kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = kStart[pass]; y < h; y += kStep[pass])
            if (!row(y)) return false;
    return true;
}

bool ReadFirstImage(GifFileType* gif, GifFirstImage* image) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
            // A graphic control block: byte count 4, flags (bit 0: transparency), delay, index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 && (block[1] & 1)) image->transparent = block[4];
            while (block)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return false;
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        image->desc = gif->Image;
        image->localMap = gif->Image.ColorMap;
        if (image->desc.Width <= 0 || image->desc.Height <= 0) return false;
        if (!Image_SizeAcceptable(image->desc.Width, image->desc.Height)) return false;
        image->raster.resize(size_t(image->desc.Width) * size_t(image->desc.Height));
        return ReadRows(gif, image);
    }
}

}  // namespace

uint8_t* GIF_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height) {
    if (!data || size == 0) return nullptr;
    GifSource source{static_cast<const uint8_t*>(data), size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifRead, &error);
    if (!gif) return nullptr;
    uint8_t* pixels = nullptr;
    const int32_t w = gif->SWidth, h = gif->SHeight;
    GifFirstImage image;
    if (Image_SizeAcceptable(w, h) && ReadFirstImage(gif, &image)) {
        // The image's own colour map when the file has no global one.
        const ColorMapObject* map = gif->SColorMap ? gif->SColorMap : image.localMap;
        const GifImageDesc& desc = image.desc;
        if (map) {
            pixels = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(w) * uint32_t(h) * 4, true));
            // The image is placed where its descriptor says; the rest of the screen stays
            // transparent, as do indices beyond the colour map.
            for (int32_t y = 0; y < desc.Height; ++y) {
                const int32_t sy = desc.Top + y;
                if (sy < 0 || sy >= h) continue;
                for (int32_t x = 0; x < desc.Width; ++x) {
                    const int32_t sx = desc.Left + x;
                    if (sx < 0 || sx >= w) continue;
                    const int index = image.raster[size_t(y) * size_t(desc.Width) + size_t(x)];
                    uint8_t* out = pixels + (size_t(sy) * size_t(w) + size_t(sx)) * 4;
                    if (index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    out[0] = c.Blue;
                    out[1] = c.Green;
                    out[2] = c.Red;
                    out[3] = index == image.transparent ? 0 : 255;
                }
            }
            *width = w;
            *height = h;
        }
    }
    DGifCloseFile(gif, &error);
    return pixels;
}
