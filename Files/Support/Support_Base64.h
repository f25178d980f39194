// Base64 text (standard alphabet, "=" padding).
#pragma once

#include <cstdint>

// Writes the text of `length` bytes and a NUL; output needs 4 * ceil(length / 3) + 1 bytes.
void Base64_Encode(const void* bytes, int32_t length, char* output);
// Decodes up to the first character outside the alphabet (or the first "=") into at most
// capacity - 1 bytes; with terminate, a 0 byte follows them. Gives the number of bytes.
int32_t Base64_Decode(const char* text, int32_t capacity, void* output, bool terminate);
