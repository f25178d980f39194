// Surfaces: off-screen render targets that scripts create by size and address by id (the
// application surface is one of them), the surface target stack that redirects drawing into a
// surface and back, the surface draws, and pixel read-back from the screen and from textures.
#pragma once

#include <cstdint>
#include <vector>

struct GPUTexture;

struct SurfaceRecord {
    int32_t id;
    int32_t page;  // texture page index, -1 while it has none
    int32_t width, height;
};

// The id of the application surface while it does not exist.
constexpr int32_t kSurfaceNone = int32_t(0xFEEEDEADu);
// Target stack levels of 14 words; a set-target is refused once the depth exceeds 496 words.
constexpr int32_t kSurfaceLevelWords = 14;
constexpr int32_t kSurfaceStackLimitWords = 496;

// ---- the surface table -------------------------------------------------------------------
SurfaceRecord* Surface_Find(int32_t id);
bool Surface_Exists(int32_t id);
// A new id (id < 0) or the existing entry of id; -1 when the texture cannot be made.
int32_t Surface_Create(int32_t width, int32_t height, int32_t id = -1);
// With a depth buffer and a format kind (surface_create_special).
int32_t Surface_CreateExt(int32_t width, int32_t height, int32_t id, int32_t kind);
// The application surface: a new surface whose id becomes the application surface's.
int32_t Surface_CreateApplication(int32_t width, int32_t height);
SurfaceRecord* Surface_FreeTexture(int32_t id);
// The application surface is only freed with force.
void Surface_Free(int32_t id, bool force);
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_GetTexture(int32_t id);
// Every surface's texture and record, the application surface included (device resets and
// shutdown).
void Surface_FreeAll();
// Back to the start: no surfaces, no targets set, the id count from zero.
void Surface_Reset();
// The ids of every existing surface, ascending.
std::vector<int32_t> Surface_Ids();

int32_t Surface_GetApplicationId();
void Surface_SetApplicationId(int32_t id);

// ---- targets -----------------------------------------------------------------------------
bool Surface_SetTargetExt(int32_t slot, int32_t id);
bool Surface_SetTarget(int32_t id);
bool Surface_ResetTarget();
// Levels left by unbalanced set-targets of earlier frames, whose device levels went with the
// frame, are dropped; nothing while the device stack holds levels.
void Surface_DropStaleLevels();
// The depth of the surface target stack in words (0, 14, 28 ...).
int32_t Surface_StackDepth();
// The surface bound to a target slot (-1 for the back buffer or none).
int32_t Surface_GetTargetId(int32_t slot);

// ---- draws (angles in degrees; colours are script colours) -------------------------------
void Surface_Draw(int32_t id, float x, float y);
void Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                     float alpha);
void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
// Reports a missing surface and returns false.
bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                      float yscale, uint32_t colour, float alpha);
void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         float alpha);
void Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled, float left,
                       float top, float width, float height, uint32_t colour, float alpha);

// ---- read-back ---------------------------------------------------------------------------
// Blocks are memory-manager blocks of 4 bytes a pixel (blue, green, red, alpha), rows top to
// bottom without gaps; the caller frees them. Null on failure, with nothing allocated.
uint8_t* Screen_ReadPixels(int32_t screenWidth, int32_t screenHeight, int32_t x, int32_t y, int32_t* width,
                           int32_t* height);
uint8_t* Texture_ReadPixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint8_t* Surface_ReadPixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
void Texture_WritePixels(const uint8_t* block, GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                         int32_t height);
void Texture_CopyRect(GPUTexture* destination, int32_t dx, int32_t dy, GPUTexture* source, int32_t sx, int32_t sy,
                      int32_t width, int32_t height);
// The pixel at (x, y) of the screen with red in the low byte and alpha on top; 0 on failure.
uint32_t Screen_GetPixel(int32_t x, int32_t y);

// The buffers' access to the surfaces (buffer_get_surface, buffer_set_surface).
struct BufferSurfaceHooks;
BufferSurfaceHooks Surface_BufferAccess();
