#include "Files/Background/Background_Main.h"

void Background_Init() {}
bool Background_Load(const GameChunk&) { return true; }
void Background_InitTextures() {}
void Background_Free() {}
int32_t Background_FindByName(const char*) { return -1; }
