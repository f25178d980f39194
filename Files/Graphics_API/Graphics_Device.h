// The graphics device: the operations the rendering code uses, independent of the back-end.
//
// Shaped after the Direct3D 9 device the engine was designed for: a system object that
// describes adapters and creates the device, the device with its render and sampler states,
// transforms, viewport, clears, scenes and presentation, vertex buffers drawn by flexible
// vertex format, and lockable textures. The OpenGL 3.3 back-end lives in Graphics_API/GL;
// tests may put a back-end of their own in its place (GrBackend_SetFactory).
#pragma once

#include <cstdint>

#include "Files/Graphics_API/Graphics_Types.h"

struct HostWindow;

struct GrPresentParams {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    uint32_t backBufferFormat = GRFMT_A8R8G8B8;
    int32_t backBufferCount = 1;
    int32_t multiSampleType = 0;  // 0 or the number of samples
    uint32_t swapEffect = GRSWAP_COPY;
    HostWindow* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = true;
    uint32_t autoDepthStencilFormat = GRFMT_D24S8;
    uint32_t presentationInterval = GRPRESENT_INTERVAL_IMMEDIATE;
};

struct GrDeviceCaps {
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t numSimultaneousRTs = 1;
    uint32_t vertexShaderVersion = 0;  // low 16 bits: major version in the high byte
    uint32_t pixelShaderVersion = 0;
    uint32_t rasterCaps = 0;           // GRPRASTERCAPS_*
};

struct GrAdapterIdentifier {
    char description[512];
    char deviceName[512];
};

struct GrDisplayMode {
    int32_t width, height;
    int32_t refreshRate;
    int32_t bitsPerPixel;
    bool interlaced;
};

class IGrVertexBuffer {
public:
    virtual ~IGrVertexBuffer() = default;
    // Maps [offset, offset + size) for writing (size 0: to the end).
    virtual GrResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual GrResult Unlock() = 0;
    virtual uint32_t GetLength() const = 0;
};

class IGrTexture {
public:
    virtual ~IGrTexture() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual uint32_t GetFormat() const = 0;
    virtual int32_t GetLevelCount() const = 0;
    // Locks a rectangle of a level (the whole level without one) for the CPU.
    virtual GrResult LockRect(int32_t level, GrLockedRect* locked, const GrRect* rect, uint32_t flags) = 0;
    virtual GrResult UnlockRect(int32_t level) = 0;
};

class IGrDevice {
public:
    virtual ~IGrDevice() = default;

    // Lifetime and presentation.
    virtual GrResult TestCooperativeLevel() = 0;
    virtual GrResult Reset(GrPresentParams& params) = 0;
    virtual GrResult BeginScene() = 0;
    virtual GrResult EndScene() = 0;
    virtual GrResult Present() = 0;
    virtual GrResult GetRasterStatus(bool* inVerticalBlank) = 0;
    virtual void GetDeviceCaps(GrDeviceCaps* caps) = 0;

    // State.
    virtual GrResult SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual GrResult SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual GrResult SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual GrResult SetTransform(uint32_t transform, const float matrix[16]) = 0;
    virtual GrResult SetViewport(const GrViewport& viewport) = 0;
    virtual GrResult GetViewport(GrViewport* viewport) = 0;
    // Clears the viewport rectangle of the current target; render states do not apply.
    virtual GrResult Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;

    // Geometry.
    virtual GrResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                        IGrVertexBuffer** buffer) = 0;
    virtual GrResult SetFVF(uint32_t fvf) = 0;
    virtual GrResult SetStreamSource(uint32_t stream, IGrVertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual GrResult DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual GrResult DrawPrimitiveUP(int32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) = 0;

    // Textures.
    virtual GrResult CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, uint32_t format,
                                   uint32_t pool, IGrTexture** texture) = 0;
    virtual GrResult SetTexture(uint32_t stage, IGrTexture* texture) = 0;

    // Reads a rectangle of the current render target as 32-bit ARGB words (bytes B, G, R, A),
    // rows top to bottom, into out (width x height x 4 bytes).
    virtual GrResult ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) = 0;
};

// The system object: adapters, display modes and device creation.
class IGrSystem {
public:
    virtual ~IGrSystem() = default;
    virtual int32_t GetAdapterCount() = 0;
    virtual GrResult GetAdapterIdentifier(int32_t adapter, GrAdapterIdentifier* identifier) = 0;
    // Fails for adapters without a hardware device.
    virtual GrResult GetDeviceCaps(int32_t adapter, GrDeviceCaps* caps) = 0;
    virtual GrResult GetAdapterDisplayMode(int32_t adapter, GrDisplayMode* mode) = 0;
    virtual GrResult GetAdapterDesktopRect(int32_t adapter, GrRect* rect) = 0;
    virtual int32_t GetAdapterModeCount(int32_t adapter) = 0;
    virtual GrResult EnumAdapterModes(int32_t adapter, int32_t mode, GrDisplayMode* out) = 0;
    virtual GrResult CheckDeviceMultiSampleType(int32_t adapter, uint32_t format, bool windowed, int32_t samples) = 0;
    virtual GrResult CreateDevice(int32_t adapter, HostWindow* window, uint32_t behaviour, GrPresentParams& params,
                                  IGrDevice** device) = 0;
};

// Makes the system object for a window; null when the back-end cannot start.
using GrBackendFactory = IGrSystem* (*)(HostWindow* window);
IGrSystem* GrBackend_CreateSystem(HostWindow* window);
// Whether the back-end offers the extended device kind (the one made when a compositing
// desktop window manager is present: it reports lost devices and allows the alternate sync
// method). The OpenGL back-end offers the plain kind.
bool GrBackend_IsExtended();
// Replaces the back-end (null restores OpenGL).
void GrBackend_SetFactory(GrBackendFactory factory, bool extended = false);
