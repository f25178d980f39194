// Fonts (FONT chunk). The null implementation (Font_Main.cpp) reads no font: the chunk is
// accepted and skipped, the table stays empty and no name is found.
#pragma once

#include <cstdint>

struct GameChunk;

void Font_Init();  // empties the table and starts the font engine
bool Font_Load(const GameChunk& chunk);
void Font_InitTextures();
void Font_FreeDefault();  // every font and the default font
int32_t Font_Find(const char* name);  // -1 when there is none
// The size in pixels of the texture pages made for fonts added at run time (1024 at start).
int32_t Font_GetTexturePageSize();
void Font_SetTexturePageSize(int32_t size);
