// libFuzzer target: image files as the texture loader meets them (PNG, JPEG, GIF, DXT5 DDS,
// told apart by their signatures), through the size query and the full decode, and the PNG
// decode with the global texture scale that the sprite and background loaders use.
#include <cstddef>
#include <cstdint>

#include "Files/Graphics_API/Image_Loader.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Platform/MemoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    const uint32_t length = uint32_t(size);
    ImageFileInfo info{};
    ImageLoader_GetInfo(data, length, &info);
    int32_t width = 0, height = 0;
    if (uint8_t* pixels = ImageLoader_Decode(data, length, &width, &height)) {
        // Every pixel of the block must be there: reading the last one catches a short block.
        volatile uint8_t last = pixels[size_t(width) * size_t(height) * 4 - 1];
        (void)last;
        MemoryManager_Free(pixels);
    }
    // The scaled decode keeps its pixels in the shared decode state until freed.
    Texture_SetGlobalScale(size % 2 ? 2 : 1);
    if (uint8_t* pixels = PNG_LoadFromMemory(data, length, &width, &height, true)) {
        volatile uint8_t last = pixels[size_t(width) * size_t(height) * 4 - 1];
        (void)last;
    }
    PNG_Free();
    Texture_SetGlobalScale(1);
    return 0;
}
