#include "Files/Path/Path_Main.h"

void Path_Init() {}
bool Path_Load(const GameChunk&) { return true; }
void Path_Free() {}
int32_t Path_FindByName(const char*) { return -1; }
