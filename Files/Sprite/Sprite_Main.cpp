#include "Files/Sprite/Sprite_Main.h"

void Sprite_Init() {}
bool Sprite_Load(const GameChunk&) { return true; }
void Sprite_InitTextures() {}
void Sprite_FreeNames() {}
int32_t Sprite_Find(const char*) { return -1; }
