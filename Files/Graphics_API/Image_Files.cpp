/*
 * Opens image files for binary writing, emptying existing ones; a null or empty name gives null.
 */
#include "Files/Graphics_API/Image_Files.h"

FILE* ImageFile_OpenForWrite(const char* fileName) {
    if (!fileName || !*fileName) return nullptr;
    return fopen(fileName, "wb");
}
