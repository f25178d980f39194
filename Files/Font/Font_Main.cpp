#include "Files/Font/Font_Main.h"

void Font_Init() {}
bool Font_Load(const GameChunk&) { return true; }
void Font_InitTextures() {}
void Font_FreeDefault() {}
int32_t Font_Find(const char*) { return -1; }
