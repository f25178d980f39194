// The working image of every run-time sprite frame and background: width x height 32-bit ARGB
// words (0xAARRGGBB; in memory blue, green, red, alpha), rows from the top, and a validity flag.
// Masks and bounding boxes are computed from its alpha, textures are made from its pixels.
#pragma once

#include <cstddef>
#include <cstdint>

class IBitmap;
class TBitmap;

class CBitmap32 {
public:
    CBitmap32() = default;
    // A copy: valid, size and, when the source is valid, its pixels.
    CBitmap32(const CBitmap32& other);
    CBitmap32& operator=(const CBitmap32& other) = delete;
    virtual ~CBitmap32();

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Every pixel the script colour (red in the low byte) made opaque; sides below 1 become 1.
    static CBitmap32* CreateFilled(int32_t width, int32_t height, uint32_t colour);
    // A rectangle of the source; invalid unless it lies inside a valid source.
    static CBitmap32* CreateFromRect(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height);
    // Decoded pixels (ARGB words): with keepAlpha copied as they are, otherwise made opaque;
    // then the background colour removed on request, and the edges smoothed when both are asked.
    static CBitmap32* CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool keepAlpha,
                                       bool removeBackground, bool smooth);
    // From a plain bitmap: CreateOpaque reads 24- and 32-bit sources and makes every pixel opaque;
    // CreateFromIBitmap reads only 32-bit sources, alpha kept; CreateFromTBitmap reads other
    // formats through a copy; CreateFromTBitmapExt keeps alpha when keepAlpha is 1. Each is invalid
    // for a source it cannot read.
    static CBitmap32* CreateOpaque(IBitmap* source, bool removeBackground, bool smooth);
    static CBitmap32* CreateFromIBitmap(IBitmap* source, bool removeBackground, bool smooth);
    static CBitmap32* CreateFromTBitmap(TBitmap* source, bool removeBackground, bool smooth);
    static CBitmap32* CreateFromTBitmapExt(TBitmap* source, bool removeBackground, bool smooth, int32_t keepAlpha);
    // A new 32-bit bitmap whose bytes are red, green, blue, alpha (the order PNG files are written
    // in); null when invalid.
    TBitmap* ToTBitmap() const;

    // Kinds 0 columns, 1 rows, 2 rectangle, 3 ellipse, 4 double columns, 5 double rows; opaque.
    static CBitmap32* CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind);

    void Assign(const CBitmap32& other);
    bool IsValid() const { return m_valid; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetByteSize() const { return m_byteSize; }
    uint32_t* GetPixels() const { return m_pixels; }

    // Each pixel's alpha becomes the smaller of its own and the other's mean of red, green, blue.
    void SetAlphaFrom(const CBitmap32* other);
    // Nearest-neighbour stretch.
    void Resize(int32_t width, int32_t height);
    // {left, top, right, bottom} of the opaque pixels; {w-1, h-1, 0, 0} when none is opaque,
    // all 0 for an invalid or empty bitmap.
    void GetBoundingBox(int32_t box[4]) const;

    // The bottom-left pixel's colour becomes transparent everywhere; those pixels then take an
    // opaque neighbour's colour.
    void RemoveBackground();
    void FillTransparentColours();
    // Each transparent pixel takes 32 of alpha from every neighbour that has at least 32.
    void SmoothEdges();

private:
    // Reads the rows of a 24- or 32-bit source; opaque makes every pixel's alpha 255.
    bool ReadBitmap(IBitmap* source, bool opaque, bool removeBackground, bool smooth);
    bool Allocate(int32_t width, int32_t height);
    void FreePixels();

    bool m_valid = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_byteSize = 0;
    uint32_t* m_pixels = nullptr;
};

// A texture page made from a bitmap's pixels; -1 for none or an invalid bitmap.
int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap);

struct TPageEntry;
// The image of a texture-page entry read back from its page's GPU texture: a bitmap of the
// entry's bounding size (divided by the page's reduction, target width / width on the page),
// transparent but for the stored part, placed at its offset. Null when the page cannot be read.
CBitmap32* Bitmap32_FromPageEntry(const TPageEntry* entry);

// A rectangle of a surface, or of the screen (cut to the visible rectangle), as a new 32-bit
// bitmap the caller owns; null without a device, for a missing surface or an empty rectangle.
IBitmap* Surface_CopyToBitmap(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height);
IBitmap* Screen_CopyToBitmap(int32_t x, int32_t y, int32_t width, int32_t height);
