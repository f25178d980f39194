// The name-map string hash, beneath everything that keys tables by name.
#pragma once

#include <cstdint>

// MurmurHash3 x86 32-bit, seed 0; callers mask it to 31 bits.
uint32_t String_Hash(const char* text);
