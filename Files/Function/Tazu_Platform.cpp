/*
 * Answers the operating-system query with a constant, kOsLinux, which is 6.
 */
#include "Files/Function/Tazu_Platform.h"

int32_t OS_GetType() { return kOsLinux; }
