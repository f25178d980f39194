/*
 * Every routine does nothing; the two with a result report success.
 */
#include "Files/Object/Object_Main.h"

bool Object_Load(const GameChunk&) { return true; }
bool Object_Prepare() { return true; }
void ObjectLists_Build() {}
void ObjectLists_Free() {}
