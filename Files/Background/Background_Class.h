// A background: an image drawn behind or before a room, cut into tiles, or (new form) a tile set.
// Backgrounds of the data file draw from their texture-page entry; those made at run time keep a
// 32-bit bitmap with a texture and an entry of their own.
#pragma once

#include <cstddef>
#include <cstdint>

class CBitmap32;
struct TPageEntry;

class CBackground {
public:
    CBackground();
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Reads the BGND record at the file offset; false (the data reported as malformed) when a
    // reference or the tile table does not lie in the file.
    bool LoadFromData(uint32_t recordOffset, int32_t index);
    void Reset();
    void CreateTexture();
    void MakeOwnEntry();
    // Decoded pixels (ARGB words) become the background; copy keeps their alpha, otherwise they
    // are made opaque with the background colour removed (transparent) and edges smoothed.
    void CreateFromBitmap(const uint32_t* pixels, int32_t w, int32_t h, bool transparent, bool smooth, bool preload,
                          bool copy);
    // Always true; "Failed to decode background data in <name>" when no decoder reads the file.
    bool LoadFromFile(const char* name, bool transparent, bool smooth, bool preload, bool copy);
    // Decodes image data (JPEG, GIF, PNG by their first bytes); false when none reads it.
    bool LoadFromData(const uint8_t* data, uint32_t size, bool transparent, bool smooth, bool preload, bool copy);
    void CreateColour(int32_t w, int32_t h, uint32_t colour, bool preload);
    void CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind, bool preload);
    void SetAlphaFromBackground(const CBackground* other);
    void Assign(const CBackground& other);
    // A data-file background takes a bitmap of its page area; false when it has one already or
    // the pixels cannot be read.
    bool TakePixels();

    // Drawing: angles in degrees, script colours, alpha 0..1.
    void Draw(float x, float y);
    void DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale, float angle,
                     uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool hTiled, bool vTiled, float left, float top,
                   float w, float h, uint32_t colour, float alpha);

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    bool GetTransparent() const { return transparent; }
    bool GetSmooth() const { return smooth; }
    bool GetPreload() const { return preload; }
    // The entry's address when there is one, else the own texture id.
    intptr_t GetTextureEntry() const;
    void FreeTexture();

    int32_t width = 0, height = 0;
    bool transparent = false, smooth = false, preload = false;
    int32_t textureId = -1;
    CBitmap32* bitmap = nullptr;
    TPageEntry* entry = nullptr;
    bool entryOwned = false;
    // New-form tile sets.
    int32_t tileWidth = 0, tileHeight = 0, hborder = 0, vborder = 0, columns = 0, framesPerTile = 0, tileCount = 0;
    uint64_t frameTime = 0;
    const uint8_t* animation = nullptr;  // tileCount x framesPerTile little-endian words in the file

private:
    void FreeOwnEntry();
};
