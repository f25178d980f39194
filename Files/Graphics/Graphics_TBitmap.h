// Plain in-memory bitmaps behind an interface: the pixel blocks that decoded images, surfaces
// and the screen hand to the 32-bit working bitmaps. A TBitmap keeps its pixels in one block laid
// out like a BMP file without its two-byte signature, so a BMP read from a stream stays as it came.
#pragma once

#include <cstddef>
#include <cstdint>

class CStream;

// Pixel formats: 1, 4, 8, 15, 16, 24 and 32 bits per pixel. Rows are never padded.
enum : uint32_t {
    kBitmapFormat1 = 1,
    kBitmapFormat4 = 2,
    kBitmapFormat8 = 3,
    kBitmapFormat15 = 4,
    kBitmapFormat16 = 5,
    kBitmapFormat24 = 6,  // bytes blue, green, red
    kBitmapFormat32 = 7,  // bytes blue, green, red, alpha
};
constexpr int32_t kBitmapHeaderSize = 52;  // the block's header before its pixels

uint32_t Bitmap_FormatFromBitCount(int32_t bits);

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual void LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() = 0;
    virtual void SetFormat(uint32_t format) = 0;
    virtual uint32_t GetFormat() = 0;
    // The pixels, allocating pitch x height (cleared) when there is no block yet; null when the
    // size is one no block can hold.
    virtual uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* pitch) = 0;
    virtual void Unlock(uint8_t* pixels) = 0;
    virtual void CopyFrom(IBitmap* other) = 0;
    virtual void FreePixels() = 0;
    virtual uint32_t GetTag() = 0;
    // Takes over a block of 32-bit pixels (from the memory manager) with its header.
    virtual void Attach(uint8_t* block, int32_t size) = 0;
    // Bytes from the first pixel to the end of the block: a reader never goes past them, even
    // when the size was changed after the block was made.
    virtual int64_t GetPixelBytes() = 0;

    static void* operator new(size_t size);
    static void operator delete(void* block);
};

class TBitmap final : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    void LoadFromStream(CStream* stream) override;
    void SetWidth(int32_t width) override;
    int32_t GetWidth() override { return m_width; }
    void SetHeight(int32_t height) override;
    int32_t GetHeight() override { return m_height; }
    void SetFormat(uint32_t format) override;
    uint32_t GetFormat() override { return m_format; }
    uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* pitch) override;
    void Unlock(uint8_t*) override {}
    void CopyFrom(IBitmap* other) override;
    void FreePixels() override;
    uint32_t GetTag() override { return m_tag; }
    void Attach(uint8_t* block, int32_t size) override;
    int64_t GetPixelBytes() override;

    int32_t GetPitch() const { return m_pitch; }
    int32_t GetChangeCount() const { return m_changes; }
    const uint8_t* GetBlock() const { return m_block; }
    int32_t GetBlockSize() const { return m_blockSize; }

private:
    void RecomputePitch();
    bool LoadBMP(CStream* stream);
    bool ExpandPalette();

    uint8_t* m_block = nullptr;
    uint32_t m_tag = 0;
    uint8_t* m_pixels = nullptr;
    int32_t m_blockSize = 0;
    uint32_t m_format = kBitmapFormat32;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;
    int32_t m_changes = -1;
};

TBitmap* TBitmap_Create();

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool HasFrames() = 0;
    virtual int32_t GetFrameCount() = 0;
    virtual IBitmap* GetFrame(int32_t index) = 0;  // a new bitmap the caller owns, or null

    static void* operator new(size_t size);
    static void operator delete(void* block);
};

// A loader over a copy of width x height 32-bit pixels (rows top-down); null for a size no
// block can hold.
IBitmapLoader* BitmapLoader_Create(const uint32_t* pixels, int32_t width, int32_t height);
