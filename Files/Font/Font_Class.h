// One font: its glyph records sorted by character and the texture they are cut from. Fonts of
// the data file cut their glyphs from a texture-page entry, sprite fonts draw sprite subimages,
// and TrueType fonts rasterise their glyphs on first use into a cache texture of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct GameChunk;
struct TPageEntry;
struct GPUTexture;
struct FT_FaceRec_;

// One glyph: where it lies in the font's image and how far the pen moves past it. A TrueType
// glyph has x = y = -1 while it is not in the cache.
struct FontGlyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0;
    int16_t width = 0;  // for a sprite font: the subimage
    int16_t height = 0;
    int16_t advance = 0;
    int16_t xOffset = 0;  // from the pen to the rectangle's left edge
    std::vector<std::pair<uint16_t, int16_t>> kerning;  // {other character, adjustment}; kept, not applied
};

// The cells of a TrueType font's cache texture, most recently acquired first; the tail is the
// next cell to recycle.
class FontGlyphCache {
public:
    struct Slot {
        Slot* next = nullptr;
        Slot* previous = nullptr;
        FontGlyph* glyph = nullptr;
        int32_t x = 0, y = 0;
        int32_t lastFrame = -1;
    };

    ~FontGlyphCache() { Clear(); }
    // Makes the texture (its index, or -1 when it cannot be made) and the cells.
    int32_t Init(int32_t width, int32_t height, FT_FaceRec_* face);
    // The tail cell, moved to the front and filled with the glyph; null when there are no cells.
    Slot* Acquire(FontGlyph* glyph, int32_t frame);
    void Clear();

    Slot* head = nullptr;
    Slot* tail = nullptr;
    GPUTexture* image = nullptr;
    int32_t texture = -1;
    int32_t slotCount = 0;
    FT_FaceRec_* face = nullptr;
    int32_t cellWidth = 0, cellHeight = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t gapX = 2, gapY = 2;
    long ascender = 0;  // 26.6 fixed point: where bitmaps are placed in their cells

private:
    void ClearCell(int32_t x, int32_t y);
    void Render(FontGlyph* glyph, int32_t x, int32_t y);
};

class CFontQV {
public:
    CFontQV();
    virtual ~CFontQV();
    CFontQV(const CFontQV&) = delete;
    CFontQV& operator=(const CFontQV&) = delete;

    // A font of the data file from its record at the file offset; false (the data reported as
    // malformed) when the record, its glyphs or its entry do not lie in the file.
    bool Load(const GameChunk& chunk, uint32_t recordOffset, int32_t index);
    void Clear();
    // The default font over the built-in image: glyphs first..last from {x, y, width, height}.
    void MakeDefault(const uint8_t (*table)[4], int32_t firstChar, int32_t lastChar, TPageEntry* entry);
    // A TrueType font from a file (the save area first, then the program's folder).
    void MakeTrueType(const char* fileName, int32_t size, bool bold, bool italic, int32_t firstChar, int32_t lastChar);
    // A font whose glyph j is subimage j of the sprite, for the characters given.
    void MakeFromSprite(int32_t spriteIndex, const std::vector<uint16_t>& characters, bool proportional,
                        int32_t separation);

    void PrepareTexture();
    void FreeTexture();

    // ---- glyphs ---------------------------------------------------------------------------
    // The glyph of a character (a TrueType glyph is put in the cache); a missing character falls
    // back to U+25AF once; null when neither is there.
    FontGlyph* FindGlyph(uint16_t character);
    int32_t CharWidth(uint16_t character);
    int32_t TextWidth(const char16_t* text);

    // ---- drawing one line (pen at the top of the line; angles in degrees) -----------------
    void Draw(float x, float y, const char16_t* line, uint32_t colour, float alpha);
    void DrawTransformed(float x, float y, const char16_t* line, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha);
    void DrawLine(float x, float y, const char16_t* line, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                  float alpha);
    void DrawLineTransformed(float x, float y, const char16_t* line, float xscale, float yscale, float angle,
                             uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    // ---- accessors ------------------------------------------------------------------------
    const char* GetFontName() const { return name.c_str(); }
    int32_t GetSize() const { return size; }
    bool IsBold() const { return bold; }
    bool IsItalic() const { return italic; }
    int32_t GetFirst() const { return first; }
    int32_t GetLast() const { return last; }
    int32_t GetMaxHeight(const char16_t*) const { return lineHeight; }
    // The page entry's address, else the own texture's index.
    intptr_t GetTexture() const;

    std::string name;
    int32_t size = 12;
    bool bold = false, italic = false;
    int32_t charset = 0, antialias = 0;
    int32_t first = 32, last = 128;
    int32_t sprite = -1;
    int32_t imageWidth = 0, imageHeight = 0;
    int32_t lineHeight = 0;
    std::vector<uint8_t> alphaImage;  // no loader fills it
    int32_t texture = -1;
    TPageEntry* page = nullptr;
    bool ownsPage = false;
    std::vector<FontGlyph> glyphs;  // sorted by character
    float scaleX = 1.0f, scaleY = 1.0f;
    float texelInset = 0.0f;
    std::vector<uint8_t> fileData;
    FontGlyphCache cache;
    std::vector<FontGlyphCache::Slot*> glyphSlots;  // TrueType fonts only

private:
    void DrawColouredLine(float x, float y, const char16_t* line, float pen, float xscale, float yscale, float angle,
                          uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void LoadTrueType();
    void CloseFace();
};
