// The platform image loader: image files in memory (PNG, JPEG, GIF, DXT5 DDS) made into device
// textures in one call, and the size of an image without decoding it. Whatever the file holds,
// the device texture is 32-bit A8R8G8B8.
#pragma once

#include <cstdint>

#include "Files/Graphics_API/Graphics_Types.h"

class IGrDevice;
class IGrTexture;

struct ImageFileInfo {
    int32_t width, height;
    int32_t levels;
    uint32_t format;  // the device format the file holds
};

bool ImageLoader_GetInfo(const void* data, uint32_t size, ImageFileInfo* info);
// The pixels of any of the image kinds (bytes blue, green, red, alpha), in a new memory-manager
// block; null when the data is none of them or is damaged.
uint8_t* ImageLoader_Decode(const void* data, uint32_t size, int32_t* width, int32_t* height);
// A texture of the given size (0: the image's own size rounded up to powers of two, at most
// the device's largest texture), the image stretched over all of it. The information is filled
// whenever the image can be read, even when the texture cannot be made.
GrResult ImageLoader_CreateTexture(IGrDevice* device, const void* data, uint32_t size, int32_t width, int32_t height,
                                   uint32_t pool, bool linearFilter, ImageFileInfo* info, IGrTexture** texture);

// Fills level 0 of a texture from pixels (pitch in bytes): written directly in the managed pool,
// through a system-memory texture of the same size and format in the default pool. A failed
// staging texture shows "Failed CreateTexture on SystemMem".
GrResult GrTexture_Fill(IGrDevice* device, IGrTexture* texture, uint32_t pool, const uint8_t* pixels, int32_t pitch,
                        int32_t width, int32_t height);
// Scales 32-bit pixels to another size (bilinear, edges clamped).
void Image_Resample(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination,
                    int32_t width, int32_t height);
