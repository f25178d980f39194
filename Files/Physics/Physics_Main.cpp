#include "Files/Physics/Physics_Main.h"

void Physics_SetAssertHook(bool) {}
