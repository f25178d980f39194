// The script runtime's text of a number: the shortest digits that read back as the same double,
// in fixed notation or with an exponent.
#pragma once

#include <cstddef>

// Writes the text of value into buffer and returns the position of its terminator; null when the
// buffer is too small for it (every value needs at least 10 bytes).
char* JS_FormatNumber(char* buffer, double value, size_t bufferSize);
