#include "Files/Object/Object_Main.h"

void Object_InitTable() {}
bool Object_Load(const GameChunk&) { return true; }
bool Object_Prepare() { return true; }
void Object_FreeAll() {}
int32_t Object_FindByName(const char*) { return -1; }
void ObjectLists_Build() {}
void ObjectLists_Free() {}
