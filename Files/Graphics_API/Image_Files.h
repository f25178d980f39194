// SEAM: where image files are written. Screenshots and saved images go into the game's save
// area, created with its folders; until the save-area layer is part of the build the name is
// opened as it stands.
#pragma once

#include <cstdio>

// A stream opened "wb" for the named image file, or null.
FILE* ImageFile_OpenForWrite(const char* fileName);
