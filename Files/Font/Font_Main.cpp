#include "Files/Font/Font_Main.h"

namespace {
int32_t g_texturePageSize = 1024;
}  // namespace

void Font_Init() {}
bool Font_Load(const GameChunk&) { return true; }
void Font_InitTextures() {}
void Font_FreeDefault() {}
int32_t Font_Find(const char*) { return -1; }
int32_t Font_GetTexturePageSize() { return g_texturePageSize; }
void Font_SetTexturePageSize(int32_t size) { g_texturePageSize = size; }
