#include "Files/Timeline/Timeline_Main.h"

void Timeline_Init() {}
bool TimeLine_Load(const GameChunk&) { return true; }
bool TimeLine_Prepare() { return true; }
void Timeline_Release() {}
int32_t Timeline_FindByName(const char*) { return -1; }
