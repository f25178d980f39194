// The sprite table: every sprite by index, read from the SPRT chunk or added while the game
// runs, with a name per slot and a name map. Slots never move: a deleted sprite leaves an empty
// slot and later additions append. Loading the table installs the lookups that instances,
// bounding boxes and collision tests use (Files/Object/Object_SpriteLookup.h).
#pragma once

#include <cstdint>

class CSprite;
struct GameChunk;

// ---- lookups ----------------------------------------------------------------------------
int32_t Sprite_Count();
bool sprite_exists_index(int32_t index);
// Null outside 0..count-1 (the slot itself may be empty).
CSprite* sprite_get(int32_t index);
// "<undefined>" for an index out of range or an empty slot.
const char* Sprite_GetName(int32_t index);
// -1 when no sprite has that name.
int32_t Sprite_Find(const char* name);

// ---- loading and freeing ----------------------------------------------------------------
// Empties the table for a fresh load ("initialise everything!").
void Sprite_FreeAll();
void Sprite_Init();  // the chunk walker's name for Sprite_FreeAll
// The SPRT reader; false (the data reported as malformed) when a record does not hold together.
bool Sprite_Load(const GameChunk& chunk);
// Textures and entries of sprites made at run time (none for sprites of the data file).
void Sprite_InitTextures();
// Shutdown: the names, the textures and the sprites.
void Sprite_FreeNames();
// What instances ask of this table: frame counts (-1 without the sprite), geometry (false
// without it) and the masks.
struct SpriteGeometry;
struct SpriteCollisionSource;
int32_t Sprite_FrameCountOf(int32_t index);
bool Sprite_GeometryOf(int32_t index, SpriteGeometry* out);
SpriteCollisionSource Sprite_CollisionSource();

// ---- run-time sprites -------------------------------------------------------------------
// A new empty sprite "__newsprite<n>"; its index.
int32_t Sprite_New();
// From an image file (the save area first, then the program's folder) or a web address; the
// new index or -1.
int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorigin, int32_t yorigin);
int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xorigin,
                        int32_t yorigin);
bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorigin, int32_t yorigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* file, int32_t frames, bool precise, bool preload,
                         int32_t xorigin, int32_t yorigin);
// A copy that owns its images; -1 for a missing sprite.
int32_t Sprite_Duplicate(int32_t index);
// False when either index names no slot (the destination's slot may be empty) or the source is empty.
bool Sprite_Assign(int32_t destination, int32_t source);
bool Sprite_Delete(int32_t index);

// ---- images from the web ----------------------------------------------------------------
// What an image download carries for the sprite it fills.
struct SpriteImageRequest {
    int32_t slot;
    int32_t frames;
    int32_t xorigin, yorigin;
    uint32_t flags;  // bit 0 precise, 1 transparent, 2 smooth, 3 preload
};
// The HTTP layer starts a download for a sprite (or a background) and later hands the answer
// to the completion below; without one installed, web addresses make an empty slot only.
using ImageDownloadStarter = bool (*)(const char* url, const SpriteImageRequest& request, bool background);
void Sprite_SetDownloadStarter(ImageDownloadStarter starter);
ImageDownloadStarter Sprite_GetDownloadStarter();
// The completion of a sprite's download: decodes the data into the slot when the status is 200
// and data came; the asynchronous event number to raise (60, image loaded).
int32_t Sprite_OnImageLoaded(const char* url, int32_t httpStatus, const uint8_t* data, uint32_t size,
                             const SpriteImageRequest& request);
