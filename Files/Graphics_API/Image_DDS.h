// DDS images holding DXT5 blocks (the built-in images are stored so): reading, and writing for
// the images the runner draws itself.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kDdsHeaderSize = 128;

// Width and height of a DXT5 DDS image; false for anything else or a block area the data
// does not hold.
bool DDS_GetInfo(const void* data, uint32_t size, int32_t* width, int32_t* height);
// Decodes the first level into a new memory-manager block of 32-bit pixels (bytes blue, green,
// red, alpha), rows top first; null when the data is not a whole DXT5 DDS image.
uint8_t* DDS_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height);
// Encodes pixels (bytes blue, green, red, alpha) whose sides are multiples of 4 as a one-level
// DXT5 DDS image.
std::vector<uint8_t> DDS_EncodeDXT5(const uint8_t* pixels, int32_t width, int32_t height);
