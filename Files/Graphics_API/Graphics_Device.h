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

// One element of a vertex declaration: where in the vertex a value lies, its type and what it
// feeds. A list of them ends with an element of stream 0xFF.
struct GrVertexElement {
    uint16_t stream;
    uint16_t offset;
    uint8_t type;    // GRDECLTYPE_*
    uint8_t method;
    uint8_t usage;   // GRDECLUSAGE_*
    uint8_t usageIndex;
};
enum : uint8_t {
    GRDECLTYPE_FLOAT1 = 0, GRDECLTYPE_FLOAT2 = 1, GRDECLTYPE_FLOAT3 = 2, GRDECLTYPE_FLOAT4 = 3,
    GRDECLTYPE_D3DCOLOR = 4, GRDECLTYPE_UBYTE4 = 5,
};
enum : uint8_t {
    GRDECLUSAGE_POSITION = 0, GRDECLUSAGE_BLENDWEIGHT = 1, GRDECLUSAGE_BLENDINDICES = 2, GRDECLUSAGE_NORMAL = 3,
    GRDECLUSAGE_PSIZE = 4, GRDECLUSAGE_TEXCOORD = 5, GRDECLUSAGE_TANGENT = 6, GRDECLUSAGE_BINORMAL = 7,
    GRDECLUSAGE_TESSFACTOR = 8, GRDECLUSAGE_POSITIONT = 9, GRDECLUSAGE_COLOR = 10, GRDECLUSAGE_FOG = 11,
    GRDECLUSAGE_DEPTH = 12, GRDECLUSAGE_SAMPLE = 13,
};

// A vertex layout made from a list of elements, used in place of a flexible vertex format.
class IGrVertexDeclaration {
public:
    virtual ~IGrVertexDeclaration() = default;
};

// Fixed-function lighting: up to eight lights, each switched on separately, and one material.
constexpr int32_t kGrMaxLights = 8;
enum GrLightType : uint32_t { GRLIGHT_POINT = 1, GRLIGHT_SPOT = 2, GRLIGHT_DIRECTIONAL = 3 };
struct GrColourValue {
    float r, g, b, a;
};
struct GrLight {
    uint32_t type;  // GRLIGHT_*
    GrColourValue diffuse, specular, ambient;
    float position[3];   // point lights, world space
    float direction[3];  // directional lights: the way the light shines, world space
    float range;
    float falloff;
    float attenuation0, attenuation1, attenuation2;
    float theta, phi;
};
struct GrMaterial {
    GrColourValue diffuse, ambient, specular, emissive;
    float power;
};

// A render target, depth-stencil buffer or texture level. Surfaces are shared: whoever keeps
// one (a texture record, the device while it is set, a level of the render-target stack) holds
// a reference, and the last Release deletes it. New surfaces and those handed out by the Get
// calls come with one reference for the caller.
class IGrSurface {
public:
    void AddRef() { ++m_references; }
    void Release() {
        if (--m_references == 0) delete this;
    }
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual uint32_t GetFormat() const = 0;
    // Lockable render targets only: a rectangle of the pixels for the CPU (rows top first).
    virtual GrResult LockRect(GrLockedRect* locked, const GrRect* rect, uint32_t flags) = 0;
    virtual GrResult UnlockRect() = 0;
    // A stamp that changes with every write into the surface and that no other surface has ever
    // had; 0 from a device that does not keep it. A copy of the surface made at one stamp is
    // still exact while the stamp stays.
    uint64_t WriteStamp() const { return m_writeStamp; }

protected:
    virtual ~IGrSurface() = default;
    // For a device that keeps the stamp: at creation and after every write.
    void NoteWrite() { m_writeStamp = ++s_writeStamps; }

private:
    int32_t m_references = 1;
    uint64_t m_writeStamp = 0;
    static inline uint64_t s_writeStamps = 0;
};

class IGrTexture {
public:
    virtual ~IGrTexture() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual uint32_t GetFormat() const = 0;
    virtual int32_t GetLevelCount() const = 0;
    // Locks a rectangle of a level (the whole level without one) for the CPU. With GRLOCK_DISCARD
    // the bits handed out start undefined and the caller writes every one of them.
    virtual GrResult LockRect(int32_t level, GrLockedRect* locked, const GrRect* rect, uint32_t flags) = 0;
    virtual GrResult UnlockRect(int32_t level) = 0;
    // Writes a rectangle of a level from memory (rows `pitch` bytes apart), as filling a
    // discarding lock of it would; a back-end may send the pixels without a lock's buffer.
    virtual GrResult WriteRect(int32_t level, const GrRect& rect, const void* pixels, int32_t pitch);
    // A surface of one level (a new reference).
    virtual GrResult GetSurfaceLevel(int32_t level, IGrSurface** surface) = 0;
    // Residency hints: the priority (the previous one is returned) and a request to load now.
    virtual uint32_t SetPriority(uint32_t priority) = 0;
    virtual void PreLoad() = 0;
};

// One uniform of a linked shader program, described in the device's register model: every
// register holds four values; a scalar or vector takes one register per array element, a matrix
// one register per row of each element.
struct GrShaderConstant {
    char name[128];
    uint32_t paramClass;   // GRPC_*
    uint32_t paramType;    // GRPT_*
    int32_t registerIndex;  // samplers: the texture stage the sampler reads
    int32_t registerCount;
    int32_t rows, columns;
    int32_t elements;       // array elements (1 for a plain uniform)
    int32_t bytes;
};

enum : uint32_t { GRPC_SCALAR = 0, GRPC_VECTOR = 1, GRPC_MATRIX_ROWS = 2, GRPC_OBJECT = 4 };
enum : uint32_t { GRPT_BOOL = 1, GRPT_INT = 2, GRPT_FLOAT = 3, GRPT_SAMPLER2D = 12 };

// The texts of a shader and the names of its vertex attributes, in attribute order.
struct GrShaderSource {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    const char* const* attributes = nullptr;
    int32_t attributeCount = 0;
};

// A compiled and linked shader program with its constants.
class IGrShader {
public:
    virtual ~IGrShader() = default;
    virtual int32_t GetConstantCount() const = 0;
    virtual const GrShaderConstant* GetConstant(int32_t index) const = 0;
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
    // Declarations: a back-end without them refuses to make one.
    virtual GrResult CreateVertexDeclaration(const GrVertexElement*, IGrVertexDeclaration** declaration) {
        *declaration = nullptr;
        return GR_E_NOTAVAILABLE;
    }
    // Selects a declaration in place of the flexible format (until the next SetFVF).
    virtual GrResult SetVertexDeclaration(IGrVertexDeclaration*) { return GR_E_NOTAVAILABLE; }
    virtual GrResult SetStreamSource(uint32_t stream, IGrVertexBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual GrResult DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual GrResult DrawPrimitiveUP(int32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) = 0;
    // A triangle list of quads from the stream, six vertices each: the corners a b c, then c d a
    // again (vertices 3 and 5 repeat 2 and 0). A back-end may shade each corner once; the
    // triangles, their order and their vertices are those of the list.
    virtual GrResult DrawQuads(uint32_t startVertex, uint32_t quadCount) {
        return DrawPrimitive(GRPT_TRIANGLELIST, startVertex, 2 * quadCount);
    }

    // Textures.
    virtual GrResult CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, uint32_t format,
                                   uint32_t pool, IGrTexture** texture) = 0;
    virtual GrResult SetTexture(uint32_t stage, IGrTexture* texture) = 0;
    // Copies a system-memory texture into a texture of the same size and format.
    virtual GrResult UpdateTexture(IGrTexture* source, IGrTexture* destination) = 0;

    // Render targets. Target 0 and the depth-stencil surface start as (and a reset returns
    // them to) the back buffer and its depth buffer. Setting target 0 sets the viewport to the
    // whole target; targets 1 to 3 may be null.
    virtual GrResult CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t multiSample,
                                        bool lockable, IGrSurface** surface) = 0;
    virtual GrResult CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format, int32_t multiSample,
                                               bool discard, IGrSurface** surface) = 0;
    virtual GrResult SetRenderTarget(uint32_t index, IGrSurface* surface) = 0;
    virtual GrResult GetRenderTarget(uint32_t index, IGrSurface** surface) = 0;
    virtual GrResult SetDepthStencilSurface(IGrSurface* surface) = 0;
    virtual GrResult GetDepthStencilSurface(IGrSurface** surface) = 0;
    // Copies a rectangle of one colour surface to a rectangle of another, scaled with the
    // filter (GRTEXF_POINT or GRTEXF_LINEAR); null rectangles are the whole surfaces.
    virtual GrResult StretchRect(IGrSurface* source, const GrRect* sourceRect, IGrSurface* destination,
                                 const GrRect* destinationRect, uint32_t filter) = 0;

    // Reads a rectangle of the current render target 0 as 32-bit ARGB words (bytes B, G, R, A),
    // rows top to bottom, into out (width x height x 4 bytes).
    virtual GrResult ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) = 0;

    // Lighting: a light is lit only while it is enabled and lighting is on (GRRS_LIGHTING); a
    // lit vertex takes its diffuse reflectance from its own colour, its ambient and emissive
    // ones from the material. A back-end without lights refuses them.
    virtual GrResult SetLight(uint32_t, const GrLight&) { return GR_E_NOTAVAILABLE; }
    virtual GrResult LightEnable(uint32_t, bool) { return GR_E_NOTAVAILABLE; }
    virtual GrResult SetMaterial(const GrMaterial&) { return GR_E_NOTAVAILABLE; }

    // Shaders. A back-end without them refuses to make one. CreateShader compiles and links
    // the texts; on failure *stage is 0 for the vertex stage and 1 for the fragment stage (or
    // the link) and *log holds the compiler's messages. The caller owns the shader.
    virtual GrResult CreateShader(const GrShaderSource&, IGrShader** shader, char* log, int32_t logSize,
                                  int32_t* stage) {
        *shader = nullptr;
        if (logSize > 0) log[0] = 0;
        *stage = 0;
        return GR_E_NOTAVAILABLE;
    }
    // Null returns to the fixed-function pipeline.
    virtual GrResult SetShader(IGrShader* shader) { return shader ? GR_E_NOTAVAILABLE : GR_OK; }
    // Writes count registers (four floats each) to a constant of the current shader, from its
    // first register; registers past the constant's end are dropped.
    virtual GrResult SetShaderConstant(int32_t, const float*, int32_t) { return GR_E_NOTAVAILABLE; }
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
