/*
 * Keeps a bitmap as one memory-manager block, 52 header bytes and then the pixels, with size,
 * format and pitch held in members beside it. The block comes from a first lock, a copy of another
 * bitmap, a caller handing one over, or a BMP stream, and a new source replaces and frees the old
 * block. The stream path checks the header, turns the rows top-down and widens 8-bit palette
 * images to 32 bits. Since the members can change without the block, the count of readable pixel
 * bytes is taken from the block alone. The loader at the end keeps one image and gives out bitmaps
 * that own their copies.
 */
#include "Files/Graphics/Graphics_TBitmap.h"

#include <cstring>

#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

// Header words of the block (offsets from the block's start).
constexpr int32_t kPixelOffsetField = 8;
constexpr int32_t kInfoSizeField = 12;
constexpr int32_t kWidthField = 16;
constexpr int32_t kHeightField = 20;
constexpr int32_t kPlanesField = 24;
constexpr int32_t kBitCountField = 26;

uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

int64_t PitchOf(uint32_t format, int64_t width) {
    switch (format) {
        case kBitmapFormat1: return width / 8;
        case kBitmapFormat4: return width / 2;
        case kBitmapFormat8: return width;
        case kBitmapFormat15:
        case kBitmapFormat16: return width * 2;
        case kBitmapFormat24: return width * 3;
        case kBitmapFormat32: return width * 4;
        default: return -1;  // unknown: the pitch stays
    }
}

// A block of that many bytes, or null when no block could be that large.
uint8_t* NewBlock(int64_t bytes) {
    // Zero and negative counts are refused along with those above 2147483647, so the cast to 32
    // bits and the signed m_blockSize stay exact.
    if (bytes <= 0 || bytes > 0x7FFFFFFF) return nullptr;
    return static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(bytes), __FILE__, __LINE__, true));
}

// A 32-bit block with its header: info size 40, the size, 1 plane, 32 bits, no compression and
// the pixels at offset 52. Null for a size no image could have.
uint8_t* NewBlock32(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || !Image_SizeAcceptable(width, height)) return nullptr;
    uint8_t* block = NewBlock(int64_t(width) * height * 4 + kBitmapHeaderSize);
    if (!block) return nullptr;
    WriteU32(block + kPixelOffsetField, kBitmapHeaderSize);
    WriteU32(block + kInfoSizeField, 40);
    WriteU32(block + kWidthField, uint32_t(width));
    WriteU32(block + kHeightField, uint32_t(height));
    WriteU16(block + kPlanesField, 1);
    WriteU16(block + kBitCountField, 32);
    return block;
}

}  // namespace

void* IBitmap::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void IBitmap::operator delete(void* block) { MemoryManager_Free(block); }
void* IBitmapLoader::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void IBitmapLoader::operator delete(void* block) { MemoryManager_Free(block); }

uint32_t Bitmap_FormatFromBitCount(int32_t bits) {
    switch (bits) {
        case 1: return kBitmapFormat1;
        case 4: return kBitmapFormat4;
        case 8: return kBitmapFormat8;
        case 15: return kBitmapFormat15;
        case 16: return kBitmapFormat16;
        case 24: return kBitmapFormat24;
        default: return kBitmapFormat32;
    }
}

TBitmap* TBitmap_Create() { return new TBitmap(); }

TBitmap::~TBitmap() {
    MemoryManager_Free(m_block);
    m_block = nullptr;
    m_pixels = nullptr;
    ++m_changes;
}

void TBitmap::RecomputePitch() {
    const int64_t pitch = PitchOf(m_format, m_width);
    // A negative pitch, from an unknown format or a negative width, is not stored and the previous
    // one stays. One that is too large is clamped: 0x20000000 pixels of 32 bits would need
    // 0x80000000 bytes and get 0x7FFFFFFF, which Lock then refuses to allocate for a height of 1
    // or more.
    if (pitch >= 0) m_pitch = pitch > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(pitch);
}

// Changes only the description: a block that already exists keeps its memory and contents until it
// is freed or replaced, and Lock goes on returning it with the new pitch.
void TBitmap::SetWidth(int32_t width) {
    m_width = width;
    ++m_changes;
    RecomputePitch();
}

void TBitmap::SetHeight(int32_t height) {
    m_height = height;
    ++m_changes;
    RecomputePitch();
}

void TBitmap::SetFormat(uint32_t format) {
    m_format = format;
    ++m_changes;
    RecomputePitch();
}

uint8_t* TBitmap::Lock(int32_t row, uint8_t** rowPointer, int32_t* pitch) {
    if (!m_block) {
        // Sizes are checked before anything is allocated: a negative side or a block past 2 GB
        // is refused.
        if (m_width < 0 || m_height < 0 || m_pitch < 0) return nullptr;
        // A size with a zero side still gets a block of just the 52 header bytes, so the returned
        // pointer is not null but has no pixels behind it.
        const int64_t bytes = int64_t(m_pitch) * m_height + kBitmapHeaderSize;
        m_block = NewBlock(bytes);
        if (!m_block) return nullptr;
        m_blockSize = int32_t(bytes);
        m_pixels = m_block + kBitmapHeaderSize;
        WriteU32(m_block + kPixelOffsetField, kBitmapHeaderSize);
    }
    if (pitch) *pitch = m_pitch;
    // The row is not compared with the height, so the caller must keep it in range. With a pitch
    // of 400, row 3 starts 1200 bytes in.
    if (rowPointer) *rowPointer = m_pixels + int64_t(row) * m_pitch;
    return m_pixels;
}

void TBitmap::FreePixels() {
    MemoryManager_Free(m_block);
    m_block = nullptr;
    m_pixels = nullptr;
    m_blockSize = 0;
    ++m_changes;
}

void TBitmap::Attach(uint8_t* block, int32_t size) {
    // From here the bitmap owns the new block and frees it itself, even when it is too short for a
    // header and no pixel pointer is set.
    MemoryManager_Free(m_block);
    m_block = block;
    m_blockSize = size;
    m_pixels = nullptr;
    if (!block || size < kBitmapHeaderSize) return;
    const uint32_t offset = ReadU32(block + kPixelOffsetField);
    // An offset beyond the block is pulled back to its end, which makes GetPixelBytes return 0.
    m_pixels = offset <= uint32_t(size) ? block + offset : block + size;
    m_width = int32_t(ReadU32(block + kWidthField));
    m_height = int32_t(ReadU32(block + kHeightField));
    m_format = kBitmapFormat32;
    m_pitch = m_width * 4;
}

int64_t TBitmap::GetPixelBytes() {
    if (!m_block || !m_pixels) return 0;
    return int64_t(m_blockSize) - (m_pixels - m_block);
}

void TBitmap::CopyFrom(IBitmap* other) {
    FreePixels();
    if (!other) return;
    m_width = other->GetWidth();
    m_height = other->GetHeight();
    auto* source = dynamic_cast<TBitmap*>(other);
    // Only another TBitmap with a block can give pixels; from any other source just the width and
    // height are taken.
    if (source && source->m_block) {
        m_block = NewBlock(source->m_blockSize);
        if (m_block) {
            memcpy(m_block, source->m_block, size_t(source->m_blockSize));
            m_blockSize = source->m_blockSize;
            // The pixels lie where they lay in the source, whichever way its block was made.
            m_pixels = m_block + (source->m_pixels - source->m_block);
            m_format = source->m_format;
            m_pitch = source->m_pitch;
        }
    }
    ++m_changes;
}

void TBitmap::LoadFromStream(CStream* stream) {
    FreePixels();
    // An empty stream or one without the signature also ends with no pixels, but the earlier size
    // and format stay as they were.
    if (!stream || stream->GetSize() == stream->GetPosition()) return;
    uint8_t signature[2] = {0, 0};
    if (stream->Read(signature, 2) != 2 || signature[0] != 'B' || signature[1] != 'M') return;
    if (LoadBMP(stream)) return;
    // A file that failed leaves nothing behind, not even its size.
    FreePixels();
    m_width = m_height = m_pitch = 0;
    m_format = kBitmapFormat32;
}

bool TBitmap::LoadBMP(CStream* stream) {
    const int64_t size = stream->GetSize();
    if (size - 2 < kBitmapHeaderSize) return false;
    m_block = NewBlock(size);
    if (!m_block) return false;
    m_blockSize = int32_t(size - 2);
    stream->Seek(0, 0);
    uint8_t signature[2];
    stream->Read(signature, 2);
    if (stream->Read(m_block, size - 2) != size - 2) return false;
    // Every field read from the file is checked against the block before it is used.
    const uint32_t offset = ReadU32(m_block + kPixelOffsetField);
    const int32_t width = int32_t(ReadU32(m_block + kWidthField));
    const int32_t height = int32_t(ReadU32(m_block + kHeightField));
    // File offsets count from the signature while the block starts after it, so a stored 54 means
    // byte 52 here. Below 2 the subtraction would wrap around.
    if (offset < 2 || offset - 2 > uint32_t(m_blockSize) || width < 1 || height < 1 ||
        !Image_SizeAcceptable(width, height))
        return false;
    m_pixels = m_block + (offset - 2);
    m_width = width;
    m_height = height;
    m_format = Bitmap_FormatFromBitCount(ReadU16(m_block + kBitCountField));
    RecomputePitch();
    // The row swap and ExpandPalette rely on this to stay inside the block: 10 x 10 pixels at 24
    // bits need 300 bytes from the pixel offset on.
    if (int64_t(m_pitch) * m_height > GetPixelBytes()) return false;
    // BMP rows run bottom-up.
    for (int32_t j = 0; j < m_height - 1 - j; ++j) {
        // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays.
        uint8_t* a = m_pixels + int64_t(j) * m_pitch;
        uint8_t* b = m_pixels + int64_t(m_height - 1 - j) * m_pitch;
        for (int32_t k = 0; k < m_pitch; ++k) {
            const uint8_t t = a[k];
            a[k] = b[k];
            b[k] = t;
        }
    }
    if (m_format == kBitmapFormat8) return ExpandPalette();
    return true;
}

// Replaces each 8-bit index by its palette colour with full alpha, after LoadBMP has put the rows
// top-down. The old block is released only once the new one is complete, so after a failure it is
// still there for LoadFromStream to free.
bool TBitmap::ExpandPalette() {
    uint8_t* block = NewBlock32(m_width, m_height);
    if (!block) return false;
    // The file's header is carried over, then the fields that no longer fit are rewritten; the
    // offset now counts from the block's start.
    memcpy(block, m_block, kBitmapHeaderSize);
    WriteU16(block + kBitCountField, 32);
    WriteU32(block + kPixelOffsetField, kBitmapHeaderSize);
    uint8_t* out = block + kBitmapHeaderSize;
    const int64_t count = int64_t(m_width) * m_height;
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t index = m_pixels[i];
        // The palette follows the 40-byte info header; an index past the block reads black.
        const int64_t entry = kBitmapHeaderSize + 4 * int64_t(index);
        uint32_t pixel = 0xFF000000u;
        // Index 2 lies at 52 + 8 = 60 and takes bytes 60 to 62, so the block must hold at least
        // 63.
        if (entry + 3 <= m_blockSize)
            pixel |= uint32_t(m_block[entry + 2]) << 16 | uint32_t(m_block[entry + 1]) << 8 | m_block[entry];
        WriteU32(out + i * 4, pixel);
    }
    MemoryManager_Free(m_block);
    m_block = block;
    m_pixels = block + kBitmapHeaderSize;
    m_format = kBitmapFormat32;
    m_pitch = m_width * 4;
    m_blockSize = int32_t(count * 4 + kBitmapHeaderSize);
    return true;
}

// ---- loader -----------------------------------------------------------------------------

namespace {

class BitmapLoader final : public IBitmapLoader {
public:
    BitmapLoader(uint8_t* block, int32_t width, int32_t height) : m_block(block), m_width(width), m_height(height) {}
    ~BitmapLoader() override { MemoryManager_Free(m_block); }
    bool HasFrames() override { return false; }
    int32_t GetFrameCount() override { return m_frames; }
    IBitmap* GetFrame(int32_t index) override {
        if (index >= m_frames) return nullptr;
        const int64_t bytes = int64_t(m_width) * m_height * 4 + kBitmapHeaderSize;
        uint8_t* copy = NewBlock(bytes);
        if (!copy) return nullptr;
        // The frame needs a copy of its own because Attach takes the block over; it can then
        // outlive the loader. Attach reads the size back from the header that NewBlock32 wrote.
        memcpy(copy, m_block, size_t(bytes));
        TBitmap* frame = TBitmap_Create();
        frame->Attach(copy, int32_t(bytes));
        return frame;
    }

private:
    uint8_t* m_block;
    int32_t m_width, m_height;
    int32_t m_frames = 1;
};

}  // namespace

IBitmapLoader* BitmapLoader_Create(const uint32_t* pixels, int32_t width, int32_t height) {
    uint8_t* block = NewBlock32(width, height);
    if (!block) return nullptr;
    if (pixels) memcpy(block + kBitmapHeaderSize, pixels, size_t(width) * size_t(height) * 4);
    return new BitmapLoader(block, width, height);
}
