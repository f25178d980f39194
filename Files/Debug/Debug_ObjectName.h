// Names of objects for reports. The object table installs its lookup when it is loaded.
#pragma once

#include <cstdint>

using ObjectNameLookup = const char* (*)(int32_t index);
void Object_SetNameLookup(ObjectNameLookup lookup);

// The object's name, "<undefined>" when there is no such object.
const char* Object_GetName(int32_t index);
