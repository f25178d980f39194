// Textures of the images built into the runner (Files/Graphics_API/Image_Builtin.h).
#pragma once

#include <cstdint>

struct GPUTexture;

// A texture of image n (null data and size 0 for n outside the table).
GPUTexture* EmbeddedImage_Load(int32_t n);
