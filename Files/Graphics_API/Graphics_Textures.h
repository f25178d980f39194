// GPU textures: a device texture with its size, format and CPU copy of the pixels.
// (Creation from image files, creation on demand and render targets build on this.)
#pragma once

#include <cstdint>

class IGrTexture;

// Runner format codes.
enum : int32_t { kTextureFormatA8R8G8B8 = 6, kTextureFormatA4R4G4B4 = 11 };
// Creation options.
enum : uint32_t { kTextureOptionRenderTarget = 4 };
// Flags.
enum : uint32_t {
    kTextureRendered = 0x1,
    kTextureNewForm = 0x10,
    kTextureDefaultPool = 0x10000,
    kTextureManagedPool = 0x20000,
};

struct GPUTexture {
    int32_t format = 0;
    int32_t width = 0, height = 0;
    int32_t levels = 1;
    uint32_t flags = 0;
    IGrTexture* texture = nullptr;
    GPUTexture* next = nullptr;
    uint8_t* pixelBlock = nullptr;  // owned
    uint8_t* pixels = nullptr;      // pixelBlock rounded up to 16 bytes
    const void* source = nullptr;
    int32_t sourceSize = 0;
};

struct TextureInfo {
    int32_t width, height;
    int32_t bitsPerPixel;
    int32_t format;
};

GPUTexture* Texture_CreateGPU(int32_t width, int32_t height, uint32_t options, int32_t format);
// 32-bit ARGB pixels (bytes B, G, R, A), rows top to bottom, into a new texture of format 6.
GPUTexture* Texture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info);
bool Texture_Upload(GPUTexture* texture, int32_t level, int32_t width, int32_t height, const void* pixels);
int32_t Texture_Bind(int32_t stage, GPUTexture* texture);
void Texture_Delete(GPUTexture* texture);
void Texture_SetStageModulate(bool on);
int32_t Texture_MaxSize();
// Texture swaps since the scene began (for the debug overlay).
int32_t Texture_GetSwapCount();
void Texture_ResetSwapCount();
// Every GPU texture, newest first.
GPUTexture* Texture_First();
