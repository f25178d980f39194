// GPU textures: a device texture with its size and format, a CPU copy of its pixels, the image
// data it was made from and, for render targets, a render-target surface and a depth surface;
// the device render-target stack. With creation on demand, device objects are made when a
// texture is first bound and can be released again and re-made from the kept data.
#pragma once

#include <cstdint>

class IGrTexture;
class IGrSurface;

// Runner format codes (0 = as the image file holds it; 1 to 5 = DXT1 to DXT5; above 11 the
// code is the device's own format number).
enum : int32_t {
    kTextureFormatFile = 0,
    kTextureFormatA8R8G8B8 = 6,
    kTextureFormatD32 = 7,
    kTextureFormatD24S8 = 8,
    kTextureFormatR16F = 9,
    kTextureFormatR32F = 10,
    kTextureFormatA4R4G4B4 = 11,
};
// Creation options.
enum : uint32_t { kTextureOptionRenderTarget = 4 };
// Flags.
enum : uint32_t {
    kTextureRendered = 0x1,  // drawn into as a render target since its last copy into the texture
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
    // Level 0 (one reference): a render target is drawn straight into its texture, except when
    // multisampled: then this is its own surface, resolved into the texture when sampled.
    IGrSurface* surface = nullptr;
    IGrSurface* depth = nullptr;    // a render target's depth-stencil surface (one reference)
    uint64_t copiedStamp = 0;       // a multisampled surface's write stamp when it was last copied in
    // A render target sampled while it is itself being drawn into is sampled from this copy, made
    // at the first such bind since it was set: GL cannot read and write the same storage in a draw.
    IGrTexture* snapshot = nullptr;
    bool ownSurface = false;        // `surface` is storage of its own (multisampled)
    GPUTexture* next = nullptr;
    uint8_t* pixelBlock = nullptr;  // owned
    uint8_t* pixels = nullptr;      // pixelBlock rounded up to 16 bytes
    void* source = nullptr;         // image data kept for creation on demand
    int32_t sourceSize = 0;
};

struct TextureInfo {
    int32_t width, height;
    int32_t bitsPerPixel;
    int32_t format;
};

// "CreateTexturesOnDemand" of options.ini, and "-compresstextures".
void Texture_SetCreateOnDemand(bool on);
bool Texture_GetCreateOnDemand();
void Texture_SetCompress(bool on);

GPUTexture* Texture_CreateGPU(int32_t width, int32_t height, uint32_t options, int32_t format);
// A "RAW " block (converted in place), a PNG or any image file the image loader reads. With
// creation on demand the object keeps the data as its source (and then owns it, unless it lies
// in the game data file or the built-in image table).
GPUTexture* Texture_CreateFromFileData(void* data, uint32_t size, TextureInfo* info, int32_t format);
// 32-bit ARGB pixels (bytes B, G, R, A), rows top to bottom, into a new texture of format 6.
GPUTexture* Texture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info);
bool Texture_Upload(GPUTexture* texture, int32_t level, int32_t width, int32_t height, const void* pixels);
bool Texture_UpdateRect(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Creates the device objects of a texture that has none.
int32_t SetupD3DTexture(GPUTexture* texture);
void Texture_EnsureCreated(GPUTexture* texture);
int32_t Texture_Bind(int32_t stage, GPUTexture* texture);
void Texture_Flush(GPUTexture* texture);
void Texture_FlushAll();
void Texture_Delete(GPUTexture* texture);
void Texture_SetStageModulate(bool on);
int32_t Texture_MaxSize();
// Releases the device objects of every texture (the device is going away).
void Texture_ReleaseAllDeviceObjects();
// Deletes every texture with its device objects and pixel copy, empties the render-target stack
// and returns the options to their defaults. Image data a texture made on demand borrowed stays
// with whoever lent it.
void Texture_ResetObjects();

// Texture swaps since the scene began (for the debug overlay).
int32_t Texture_GetSwapCount();
void Texture_ResetSwapCount();
// Every GPU texture, newest first.
GPUTexture* Texture_First();

// The render-target stack (8 levels) and the table of bound render-target objects.
constexpr int32_t kRenderTargetStackLevels = 8;
bool RenderTarget_Set(int32_t index, GPUTexture* texture);
bool RenderTarget_Push();
bool RenderTarget_Pop();
bool RenderTarget_PopAll();
int32_t RenderTarget_StackDepth();
// Cuts the stack to the depth (releasing what the dropped levels held).
void RenderTarget_SetStackDepth(int32_t depth);
// The object bound at a target index (null for the back buffer or none).
GPUTexture* RenderTarget_GetBound(int32_t index);
