// Texture pages: the runner's handles of GPU textures (an index into one table, with the size
// of the image and the reciprocals that turn pixels into texture coordinates), the TPAG
// entries that place images inside atlas pages, the TXTR, TPAG and EMBI chunks, and the quads
// that draw a page or an entry through the vertex batch.
#pragma once

#include <cstdint>

struct GPUTexture;

struct TexturePage {
    GPUTexture* texture;
    int16_t width, height;  // of the image on the page
    float texelWidth;       // 1 / the width reported for the texture
    float texelHeight;
    bool loaded;
};

// One TPAG entry (22 bytes in the file). The page field holds the TXTR page number as read and
// the texture-page index once the TXTR chunk has been read.
struct TPageEntry {
    int16_t x, y, width, height;
    int16_t xOffset, yOffset;
    int16_t targetWidth, targetHeight;
    int16_t boundingWidth, boundingHeight;
    int16_t page;
};

// ---- the page table -------------------------------------------------------------------
int32_t Texture_AllocSlot();
int32_t Texture_CreatePage(void* image, uint32_t size, uint32_t flags);
// Raw 32-bit pixels (device ARGB words) when size = width x height x 4, else image data.
int32_t Texture_CreateFromMemory(int32_t width, int32_t height, void* data, uint32_t size);
int32_t Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha);
int32_t Texture_CreateRenderTarget(int32_t width, int32_t height, bool renderTarget, bool depth, int32_t kind);
int32_t Texture_AddPage(GPUTexture* texture, int32_t width, int32_t height);
bool Texture_Exists(int32_t index);
GPUTexture* texture_get(int32_t index);
TexturePage* Texture_GetPage(int32_t index);  // null unless valid and loaded
int32_t Texture_PageCount();
void Texture_Free(int32_t index);
void Texture_Preload(int32_t index);
uint32_t Texture_SetPriority(int32_t index, uint32_t priority);
double Texture_GetUExtent(int32_t index);
double Texture_GetVExtent(int32_t index);
void Texture_FreeAll();
void Texture_ClearTable();

// ---- chunks ---------------------------------------------------------------------------
// The readers see the whole loaded file (offsets count from its "FORM" tag) and the chunk's
// payload by offset and size. A malformed chunk makes them return false with the reason in
// TextureChunk_LastError; nothing they read lies outside the file.
bool TPageEntry_LoadChunk(uint8_t* file, uint32_t fileLength, uint32_t payloadOffset, uint32_t payloadSize);
bool Textures_LoadChunk(uint8_t* file, uint32_t fileLength, uint32_t payloadOffset, uint32_t payloadSize,
                        bool newFormat);
bool Texture_LoadEMBI(uint8_t* file, uint32_t fileLength, uint32_t payloadOffset, uint32_t payloadSize);
const char* TextureChunk_LastError();
// The entry record at a file offset (made on first request, so records that refer to entries
// may be read before TPAG); null when the 22 bytes do not lie in the file.
TPageEntry* TPageEntry_AtOffset(uint8_t* file, uint32_t fileLength, uint32_t offset);
// Entries by their index in the TPAG chunk; null outside it.
TPageEntry* TPageEntry_Get(int32_t index);
int32_t TPageEntry_Count();
// Whether an address is one of the entry records (values scripts hand back as textures are
// checked before they are read).
bool TPageEntry_IsKnown(const TPageEntry* entry);
// Forgets every entry, the TXTR page list and the embedded images (the data file goes away).
void TexturePages_ForgetData();

struct EmbeddedImagePair {
    const char* name;
    uint8_t* image;
    uint32_t size;  // bytes from the image to the end of its chunk
};
const EmbeddedImagePair* EmbeddedImage_Find(const char* name, bool partial);

// ---- quads (radians; the page or entry check fails with false and draws nothing) ------
bool Texture_Draw(int32_t page, float x, float y);
bool TPageEntry_Draw(TPageEntry* entry, float x, float y);
bool Texture_DrawExt(int32_t page, float xo, float yo, float x, float y, float xs, float ys, float angle,
                     uint32_t colour, float alpha);
bool TPageEntry_DrawExt(TPageEntry* entry, float xo, float yo, float x, float y, float xs, float ys, float angle,
                        uint32_t colour, float alpha);
bool Texture_DrawPart(int32_t page, float left, float top, float width, float height, float x, float y, float xs,
                      float ys, float angle, uint32_t colour, float alpha);
bool TPageEntry_DrawPart(TPageEntry* entry, float left, float top, float width, float height, float x, float y,
                         float xs, float ys, float angle, uint32_t colour, float alpha);
bool Texture_DrawGeneral(int32_t page, float left, float top, float width, float height, float x, float y, float xs,
                         float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
bool TPageEntry_DrawGeneral(TPageEntry* entry, float left, float top, float width, float height, float x, float y,
                            float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                            float alpha);
bool Texture_DrawTiled(int32_t page, float xo, float yo, float x, float y, float xs, float ys, bool hTiled,
                       bool vTiled, float left, float top, float width, float height, uint32_t colour, float alpha);
bool TPageEntry_DrawTiled(TPageEntry* entry, float xo, float yo, float x, float y, float xs, float ys, bool hTiled,
                          bool vTiled, float, float, float, float, uint32_t colour, float alpha);
bool TPageEntry_DrawPos(TPageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, uint32_t colour, float alpha);
