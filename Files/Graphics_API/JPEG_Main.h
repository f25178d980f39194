// JPEG and GIF images from memory. Both give a new memory-manager block of width x height
// 32-bit pixels (bytes blue, green, red, alpha), rows top first, or null when the data cannot
// be decoded. They never read outside the data they are given.
#pragma once

#include <cstdint>

uint8_t* JPEG_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height);
uint8_t* GIF_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height);
