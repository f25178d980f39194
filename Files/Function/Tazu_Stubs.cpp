#include "Files/Function/Tazu_Functions.h"

void Tazu_RegisterStubFunctions() {}
