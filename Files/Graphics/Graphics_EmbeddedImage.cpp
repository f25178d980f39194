#include "Files/Graphics/Graphics_EmbeddedImage.h"

#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics_API/Image_Builtin.h"

GPUTexture* EmbeddedImage_Load(int32_t n) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EmbeddedImage_Get(n, &data, &size);
    TextureInfo info;
    // The table is never written: none of its images is a "RAW " block, the one kind that is
    // converted in place.
    return Texture_CreateFromFileData(const_cast<uint8_t*>(data), size, &info, kTextureFormatA8R8G8B8);
}
