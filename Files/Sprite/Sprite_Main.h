// Sprites (SPRT chunk). Stand-in: the start-up calls are here with the least body; the sprite
// table, its reader and its textures come with the sprite module.
#pragma once

#include <cstdint>

struct GameChunk;

void Sprite_Init();  // empties the sprite table before loading
bool Sprite_Load(const GameChunk& chunk);
void Sprite_InitTextures();
void Sprite_FreeNames();
int32_t Sprite_Find(const char* name);  // -1 when there is none
