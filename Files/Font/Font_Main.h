// The font table: every font by index, read from the FONT chunk or added while the game runs
// (from TrueType files or sprites), with a name per slot. Slots never move and are never
// reused: a deleted font leaves an empty slot and a new font always takes the next index. A
// default font outside the table serves whenever no valid font is selected.
#pragma once

#include <cstdint>

class CFontQV;
struct GameChunk;

// ---- the table ----------------------------------------------------------------------------
void Font_Init();  // starts the font engine and empties the table
bool Font_Load(const GameChunk& chunk);
int32_t Font_Count();
bool font_exists_index(int32_t index);
const char* Font_GetName(int32_t index);  // "<undefined>" when the font does not exist
int32_t Font_Find(const char* name);      // -1 when there is none
CFontQV* font_get(int32_t index);         // null outside the table (the slot may be empty)

// ---- fonts added at run time (each named "__newfont<index>"; the new index) ----------------
int32_t Font_Add(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation);
bool Font_Delete(int32_t index);

// ---- textures and lifetime ----------------------------------------------------------------
void Font_InitTextures();
void Font_FreeTextures();
void Font_FreeAll();
// The default font, made on first need; null only when it cannot be made.
CFontQV* Font_GetDefault();
void Font_CreateDefault();
void Font_FreeDefault();  // also resets the text state

// Reads a whole file for a TrueType font (the save area first, then the program's folder) into
// a memory-manager block the caller frees; null when there is none. The file layer lies above
// the fonts, so the runner installs it at start-up; without one no font file is found.
using FontFileReader = uint8_t* (*)(const char* name, uint32_t* size);
void Font_SetFileReader(FontFileReader reader);
FontFileReader Font_GetFileReader();

// The size in pixels of the cache textures of fonts added at run time (1024 at start).
int32_t Font_GetTexturePageSize();
void Font_SetTexturePageSize(int32_t size);

// The font rows of the resource group.
void Font_RegisterFunctions();
