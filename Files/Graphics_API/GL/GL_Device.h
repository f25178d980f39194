// The OpenGL 3.3 core back-end of the graphics device.
//
// How the device's conventions are kept on GL:
// - The back buffer is a framebuffer object of the back-buffer size; presenting blits it to
//   the window. Every target is drawn upside down (clip y negated) so that rows are stored
//   top first, like uploaded textures; read-back therefore needs no flip, presenting flips.
// - Clip depth runs 0..w as on the original device and is remapped to GL's -w..w.
// - Pixel centres lie on whole coordinates on the original device and on half ones on GL:
//   every vertex is moved by half a pixel right and down to rasterise the same pixels.
// - Fixed-function states (alpha test, fog, flat shading, texture stage combining, lighting)
//   are carried out by one built-in program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Files/Graphics_API/GL/GL_Functions.h"
#include "Files/Graphics_API/Graphics_Device.h"

class CGLDevice;

// Shared by a context's device and resources so that a resource released after its device
// touches nothing.
struct GLContextLife {
    bool alive = true;
    CGLDevice* device = nullptr;
};

class CGLVertexBuffer final : public IGrVertexBuffer {
public:
    // A store: a GL buffer name and, for a dynamic buffer where the context can keep a store
    // mapped, its mapping, which stays for the buffer's life; a lock then hands it out without a
    // call to GL.
    struct Store {
        GLuint name = 0;
        uint8_t* mapping = nullptr;
        uint64_t left = 0;  // the device's frame in which the buffer moved on from it; 0 never
    };
    CGLVertexBuffer(std::shared_ptr<GLContextLife> life, Store store, uint32_t length);
    ~CGLVertexBuffer() override;
    GrResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
    GrResult Unlock() override;
    uint32_t GetLength() const override { return m_length; }
    GLuint Name() const { return m_stores[m_current].name; }
    bool IsLocked() const { return m_locked; }

private:
    bool MoveToNextStore();

    std::shared_ptr<GLContextLife> m_life;
    std::vector<Store> m_stores;
    size_t m_current = 0;
    uint32_t m_length;
    bool m_locked = false;
};

// A GL texture name shared by a texture and the surfaces of its levels; the last holder
// deletes it. The name can change hands with the back buffer's (see CGLDevice::m_backMirror),
// so holders read it here each time.
struct GLTextureName {
    GLTextureName(std::shared_ptr<GLContextLife> life, GLuint name, bool likeBackBuffer = false)
        : life(std::move(life)), name(name), likeBackBuffer(likeBackBuffer) {}
    ~GLTextureName();
    GLTextureName(const GLTextureName&) = delete;
    GLTextureName& operator=(const GLTextureName&) = delete;
    std::shared_ptr<GLContextLife> life;
    GLuint name;
    // One level of 8-bit BGRA colour with no swizzle, stored as the back buffer's colour is:
    // either can take the other's storage without a script seeing a difference.
    bool likeBackBuffer;
};

// What a depth-stencil buffer is known to hold at every pixel since its last whole clear: a clear
// to the same values again changes nothing and is left out.
struct GLKnownDepth {
    bool known = false;
    float z = 1.0f;
    uint32_t stencil = 0;
};

// Surfaces: the back buffer and its depth buffer (which follow the device's current ones), a
// colour render target (a texture of its own, or a renderbuffer when multisampled), a
// depth-stencil renderbuffer, or one level of a texture.
class CGLSurface final : public IGrSurface {
public:
    enum class Kind { BackColour, BackDepth, Colour, Depth, TextureLevel };
    CGLSurface(std::shared_ptr<GLContextLife> life, Kind kind, int32_t width, int32_t height, uint32_t format);
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    uint32_t GetFormat() const override { return m_format; }
    GrResult LockRect(GrLockedRect* locked, const GrRect* rect, uint32_t flags) override;
    GrResult UnlockRect() override;

    Kind GetKind() const { return m_kind; }
    bool IsBack() const { return m_kind == Kind::BackColour || m_kind == Kind::BackDepth; }
    bool IsColour() const { return m_kind != Kind::BackDepth && m_kind != Kind::Depth; }
    // Storage: a texture level, or a renderbuffer.
    GLuint TextureName() const { return m_texture ? m_texture->name : 0; }
    int32_t Level() const { return m_level; }
    GLuint Renderbuffer() const { return m_renderbuffer; }
    int32_t Samples() const { return m_samples; }
    bool HasStencil() const { return m_hasStencil; }
    using IGrSurface::NoteWrite;

private:
    friend class CGLDevice;
    friend class CGLTexture;
    ~CGLSurface() override;

    GLKnownDepth m_knownDepth;  // of a depth surface

    std::shared_ptr<GLContextLife> m_life;
    Kind m_kind;
    int32_t m_width, m_height;
    uint32_t m_format;
    std::shared_ptr<GLTextureName> m_texture;
    int32_t m_level = 0;
    GLuint m_renderbuffer = 0;
    int32_t m_samples = 0;
    bool m_hasStencil = false;
    bool m_lockable = false;
    std::vector<uint8_t> m_lockData;
    bool m_locked = false;
    GrRect m_lockedRect{};
    uint32_t m_lockFlags = 0;
};

class CGLTexture final : public IGrTexture {
public:
    CGLTexture(std::shared_ptr<GLContextLife> life, GLuint name, int32_t width, int32_t height, int32_t levels,
               uint32_t format, uint32_t usage, uint32_t pool);
    ~CGLTexture() override;
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    uint32_t GetFormat() const override { return m_format; }
    int32_t GetLevelCount() const override { return m_levels; }
    GrResult LockRect(int32_t level, GrLockedRect* locked, const GrRect* rect, uint32_t flags) override;
    GrResult UnlockRect(int32_t level) override;
    GrResult WriteRect(int32_t level, const GrRect& rect, const void* pixels, int32_t pitch) override;
    GrResult GetSurfaceLevel(int32_t level, IGrSurface** surface) override;
    uint32_t SetPriority(uint32_t priority) override;
    void PreLoad() override {}
    GLuint Name() const { return m_holder->name; }
    const GLTextureName* Holder() const { return m_holder.get(); }
    bool IsRenderTarget() const { return (m_usage & GRUSAGE_RENDERTARGET) != 0; }
    // Uploads the pixels of a system-memory texture of the same size and format.
    bool CopyFrom(const CGLTexture& source);

    // GL upload form of a device format; false for formats the back-end cannot hold.
    static bool FormatInfo(uint32_t format, GLenum* internalFormat, GLenum* uploadFormat, GLenum* uploadType,
                           int32_t* bytesPerPixel);
    // The internal format a texture of that form is made with. Eight-bit colour is asked for
    // unsized, so that the driver stores it in the BGRA order it is uploaded, read and presented
    // in: each of those is then a plain copy of memory instead of a pass that reorders channels.
    static GLint TextureFormat(GLenum internalFormat) {
        return internalFormat == GL_RGBA8 ? GLint(GL_RGBA) : GLint(internalFormat);
    }

private:
    std::shared_ptr<GLContextLife> m_life;
    std::shared_ptr<GLTextureName> m_holder;
    uint32_t m_priority = 0;
    int32_t m_width, m_height, m_levels;
    uint32_t m_format, m_usage;
    int32_t m_bytesPerPixel = 4;
    GLenum m_uploadFormat = 0, m_uploadType = 0;
    // Sends a rectangle of a level to the driver from rows `rowPixels` pixels apart.
    void Send(int32_t level, const GrRect& rect, const uint8_t* bits, int32_t rowPixels);
    // A system-memory texture keeps every level on the CPU, as that pool does, and locks hand
    // it out. Any other texture lives in the driver alone: a lock hands out a buffer of just the
    // locked rectangle, read back from the texture unless the lock discards it, and the unlock
    // sends it back and frees it. Page-sized images thus never cost a second copy.
    std::vector<std::vector<uint8_t>> m_levelData;
    std::unique_ptr<uint8_t[]> m_lockData;
    int32_t m_lockedLevel = -1;
    GrRect m_lockedRect{};
    uint32_t m_lockFlags = 0;
};

// Compiles one stage; 0, with the driver's messages in *log, when it fails.
GLuint GL_CompileStage(GLenum kind, const char* source, std::string* log);
// Links two compiled stages (deleting them) into a program, after beforeLink (when given) has
// set up the program; 0, with the driver's messages in *log, when it fails.
GLuint GL_LinkProgram(GLuint vs, GLuint fs, const std::function<void(GLuint)>& beforeLink, std::string* log);

// The fixed-function program and its uniform locations.
struct GLFixedFunctionProgram {
    GLuint program = 0;
    GLint worldView = -1, projection = -1, pixelOffset = -1;
    GLint lighting = -1, ambient = -1, materialAmbient = -1, materialEmissive = -1;
    GLint lightColour = -1, lightVector = -1, lightFalloff = -1;
    GLint fogVertexMode = -1, fogRange = -1, rangeFog = -1;
    GLint texture = -1, hasTexture = -1, colourOp = -1, alphaOp = -1, flat = -1;
    GLint alphaTest = -1, alphaFunc = -1, alphaRef = -1;
    GLint fogTableMode = -1, fogUseW = -1, fogColour = -1;
    // Builds the program whose uniforms decide everything, or one variant of it.
    bool Build(std::string* error, uint32_t variant = kGLGenericProgram);
    void Release();
    static constexpr uint32_t kGLGenericProgram = 0xFFFFFFFFu;
};

// The variants of the fixed-function program: one for each combination of the states its stages
// branch on (texture bound, colour and alpha operations, flat shading, alpha test, fog kind,
// lighting). fogTableMode is -1 without fog, 0 for vertex fog and above 0 for table fog.
constexpr uint32_t kGLFixedFunctionVariants = 1024;
uint32_t GL_FixedFunctionVariant(bool texture, uint32_t colourOp, uint32_t alphaOp, bool flat, bool alphaTest,
                                 int32_t fogTableMode, bool lighting);

// A linked program made from a shader's texts, with its uniforms as device constants and a
// copy of every constant's registers (the device's register model; GL_Shader.cpp says how
// registers become uniform values).
class CGLShader final : public IGrShader {
public:
    CGLShader(std::shared_ptr<GLContextLife> life, GLuint program);
    ~CGLShader() override;
    int32_t GetConstantCount() const override { return int32_t(m_constants.size()); }
    const GrShaderConstant* GetConstant(int32_t index) const override {
        return index >= 0 && index < GetConstantCount() ? &m_constants[size_t(index)] : nullptr;
    }
    GLuint Program() const { return m_program; }
    GLint PixelOffsetLocation() const { return m_pixelOffset; }
    GLint AlphaFuncLocation() const { return m_alphaFunc; }
    GLint AlphaRefLocation() const { return m_alphaRef; }
    // Reads the active uniforms and gives every sampler its texture stage.
    void DescribeUniforms();
    // Stores registers of a constant and sends the constant's whole value to the program,
    // which must be current.
    void WriteRegisters(int32_t constant, const float* registers, int32_t count);

private:
    struct Slot {
        GLenum type;
        GLint location;
        std::vector<float> registers;  // four floats each
    };
    std::shared_ptr<GLContextLife> m_life;
    GLuint m_program;
    GLint m_pixelOffset = -1, m_alphaFunc = -1, m_alphaRef = -1;
    std::vector<GrShaderConstant> m_constants;
    std::vector<Slot> m_slots;
};

class CGLDevice final : public IGrDevice {
public:
    CGLDevice(std::shared_ptr<GLContextLife> life, HostWindow* window, void* context);
    ~CGLDevice() override;
    // Builds the program, vertex arrays and back buffer; a failure code when it cannot.
    GrResult Create(GrPresentParams& params, const GrDeviceCaps& caps);

    GrResult TestCooperativeLevel() override;
    GrResult Reset(GrPresentParams& params) override;
    GrResult BeginScene() override;
    GrResult EndScene() override;
    GrResult Present() override;
    GrResult GetRasterStatus(bool* inVerticalBlank) override;
    void GetDeviceCaps(GrDeviceCaps* caps) override;
    GrResult SetRenderState(uint32_t state, uint32_t value) override;
    GrResult SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) override;
    GrResult SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
    GrResult SetTransform(uint32_t transform, const float matrix[16]) override;
    GrResult SetViewport(const GrViewport& viewport) override;
    GrResult GetViewport(GrViewport* viewport) override;
    GrResult Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
    GrResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                IGrVertexBuffer** buffer) override;
    GrResult SetFVF(uint32_t fvf) override;
    GrResult CreateVertexDeclaration(const GrVertexElement* elements, IGrVertexDeclaration** declaration) override;
    GrResult SetVertexDeclaration(IGrVertexDeclaration* declaration) override;
    GrResult SetStreamSource(uint32_t stream, IGrVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    GrResult DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    GrResult DrawPrimitiveUP(int32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) override;
    GrResult DrawQuads(uint32_t startVertex, uint32_t quadCount) override;
    GrResult CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, uint32_t format,
                           uint32_t pool, IGrTexture** texture) override;
    GrResult SetTexture(uint32_t stage, IGrTexture* texture) override;
    GrResult ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) override;
    GrResult UpdateTexture(IGrTexture* source, IGrTexture* destination) override;
    GrResult CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t multiSample, bool lockable,
                                IGrSurface** surface) override;
    GrResult CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format, int32_t multiSample,
                                       bool discard, IGrSurface** surface) override;
    GrResult SetRenderTarget(uint32_t index, IGrSurface* surface) override;
    GrResult GetRenderTarget(uint32_t index, IGrSurface** surface) override;
    GrResult SetDepthStencilSurface(IGrSurface* surface) override;
    GrResult GetDepthStencilSurface(IGrSurface** surface) override;
    GrResult StretchRect(IGrSurface* source, const GrRect* sourceRect, IGrSurface* destination,
                         const GrRect* destinationRect, uint32_t filter) override;
    GrResult CreateShader(const GrShaderSource& source, IGrShader** shader, char* log, int32_t logSize,
                          int32_t* stage) override;
    GrResult SetShader(IGrShader* shader) override;
    GrResult SetShaderConstant(int32_t constant, const float* registers, int32_t count) override;
    GrResult SetLight(uint32_t index, const GrLight& light) override;
    GrResult LightEnable(uint32_t index, bool enable) override;
    GrResult SetMaterial(const GrMaterial& material) override;

    // Resources tell the device when they go, so that nothing bound dangles.
    void ForgetTexture(CGLTexture* texture);
    void ForgetVertexBuffer(CGLVertexBuffer* buffer);
    // A buffer name is about to go: the inputs no longer point at what it named.
    void ForgetBufferName(GLuint name) {
        if (m_inputsValid && m_inputs.buffer == name) m_inputsValid = false;
    }
    // Frames count presents from 1. Returns once every draw sent in the frame is done: a frame
    // presented waits on the fence set at its present; the frame being drawn sets one now.
    uint64_t Frame() const { return m_frame; }
    void WaitForFrame(uint64_t frame);
    void ForgetSurface(CGLSurface* surface);
    void ForgetShader(CGLShader* shader) {
        if (m_shader == shader) m_shader = nullptr;
    }
    // Reads a rectangle of a texture level (rows top first, packed) in the given upload form.
    bool ReadTextureRect(GLuint texture, int32_t level, const GrRect& rect, GLenum format, GLenum type, void* out);
    // Called before a texture's storage is written other than by drawing or copying on the device.
    void TextureWillChange(const GLTextureName* texture) {
        if (texture && m_backMirror.get() == texture) MaterialiseBack();
    }
    // True while the back buffer's content is left in a surface instead of copied (for tests).
    bool BackBufferIsMirrored() const { return m_backMirror != nullptr; }

private:
    enum DirtyBits : uint32_t {
        kDirtyDepth = 1u << 0,
        kDirtyBlend = 1u << 1,
        kDirtyRaster = 1u << 2,  // cull and fill
        kDirtyColourMask = 1u << 3,
        kDirtyStencil = 1u << 4,
        kDirtyViewport = 1u << 5,
        kDirtyUniforms = 1u << 6,
        kDirtyTransforms = 1u << 7,
        kDirtyLights = 1u << 8,
        kDirtyAll = 0xFFFFFFFFu,
    };

    // A size the device can give a texture, render target or depth buffer.
    bool SizeFits(int32_t width, int32_t height) const {
        return width >= 1 && height >= 1 && width <= m_caps.maxTextureWidth && height <= m_caps.maxTextureHeight;
    }
    GrResult CreateBackBuffer(const GrPresentParams& params);
    void ReleaseBackBuffer();
    void SetDefaultStates();
    GLuint DrawFramebuffer() const { return m_msFbo ? m_msFbo : m_backFbo; }
    void Resolve();
    // Render targets (GL_Surfaces.cpp).
    void CreateBackSurfaces();
    void ReleaseTargets();
    bool TargetIsBack() const { return !m_targets[0] || m_targets[0]->IsBack(); }
    // The colour targets set are about to be drawn into or cleared.
    void NoteTargetWrites();
    void TargetSize(int32_t* width, int32_t* height) const;
    // Whether a clear of the viewport reaches every pixel of the current target.
    bool ViewportCoversTarget() const;
    bool TargetDepth(bool* stencil) const;
    void BindTargetFramebuffer();
    // Binds a surface for reading (GL_READ_FRAMEBUFFER) or drawing (GL_DRAW_FRAMEBUFFER) on
    // the given scratch framebuffer; false for a surface that cannot be used so.
    bool BindSurface(GLenum target, GLuint scratch, CGLSurface* surface);
    void ReleaseTargetFramebuffers();
    void ApplyState();
    void ApplySamplers();
    void SendLights(const GLFixedFunctionProgram& p);
    bool SetupAttributes(uint32_t fvf, uint32_t baseOffset, uint32_t stride);
    bool SetupDeclaration(uint32_t baseOffset, uint32_t stride);
    // Points the inputs at the buffer; the array object keeps them, so a draw from the same
    // buffer with the same layout sets nothing again.
    bool SetupInputs(GLuint buffer, uint32_t baseOffset, uint32_t stride) {
        const InputsKey key{buffer, baseOffset, stride, m_useDeclaration ? 0u : m_fvf,
                            m_useDeclaration ? m_declarationGeneration : 0u, m_useDeclaration};
        if (m_inputsValid && key == m_inputs) return true;
        m_inputsValid = false;
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        if (!(m_useDeclaration ? SetupDeclaration(baseOffset, stride) : SetupAttributes(m_fvf, baseOffset, stride)))
            return false;
        m_inputs = key;
        m_inputsValid = true;
        return true;
    }
    GrResult Draw(int32_t type, uint32_t first, uint32_t primitiveCount);
    // What every draw does to the targets' bookkeeping before it is sent.
    void BeforeDraw();
    // Sets the fence that stands for the frame just presented.
    void FenceFrame();
    // Checks the stream and the state and points the inputs at the stream: its first vertex
    // comes back in first.
    GrResult PrepareStream(uint32_t startVertex, uint32_t* first);

    std::shared_ptr<GLContextLife> m_life;
    HostWindow* m_window;
    void* m_context;
    GrPresentParams m_params;
    GrDeviceCaps m_caps;
    bool m_needsReset = false;
    bool m_inScene = false;

    GLuint m_backFbo = 0, m_backColour = 0, m_backDepth = 0;
    GLuint m_msFbo = 0, m_msColour = 0, m_msDepth = 0;
    bool m_hasDepth = false, m_hasStencil = false;  // of the back buffer
    GLKnownDepth m_backKnownDepth;
    // A whole unscaled copy of a surface into the back buffer is not made at once: the back
    // buffer's content is that surface's texture until something would tell the difference.
    // Presenting reads the surface; a read or write of the back buffer, or a write into the
    // surface, makes the copy first, except that a clear of the whole surface swaps storage
    // with the back buffer, which then holds the picture without a copy.
    std::shared_ptr<GLTextureName> m_backMirror;
    void MaterialiseBack();
    // Presenting a back buffer wider or narrower than the window but as tall.
    GLuint m_presentAcross = 0, m_presentVao = 0;
    GLuint m_presentSampler = 0;
    bool m_presentAcrossTried = false;
    bool PresentAcrossProgram();
    void PresentStretchedAcross(GLuint texture, int32_t windowWidth, int32_t windowHeight);
    void BindMirrorForRead();
    void UnbindMirror();
    // Before a clear (colour) or a draw into the current targets.
    void BeforeTargetWrite(bool wholeColourClear);
    bool TargetsHold(const GLTextureName* texture) const;
    // The known contents of the current target's depth-stencil buffer; null without one.
    GLKnownDepth* TargetKnownDepth();

    // The render targets set (one reference each) and the framebuffer that holds them when
    // they are not the back buffer; two more framebuffers serve copies and reads.
    CGLSurface* m_targets[4] = {};
    CGLSurface* m_depthSurface = nullptr;
    CGLSurface* m_backSurface = nullptr;
    CGLSurface* m_backDepthSurface = nullptr;
    GLuint m_targetFbo = 0, m_readFbo = 0, m_copyFbo = 0;
    bool m_targetsDirty = true;

    uint32_t m_renderStates[256];
    uint32_t m_samplerStates[kGrTextureStages][16];
    uint32_t m_colourOp = GRTOP_MODULATE, m_alphaOp = GRTOP_SELECTARG1;
    float m_world[16], m_view[16], m_projection[16];
    GrLight m_lights[kGrMaxLights];
    bool m_lightEnabled[kGrMaxLights];
    GrMaterial m_material;
    GrViewport m_viewport{};
    uint32_t m_dirty = kDirtyAll;
    uint32_t m_dirtySamplers = 0xFFFFFFFFu;

    GLFixedFunctionProgram m_program;  // the generic one, also used when a variant fails to build
    // Variants made on first use; a program with 0 failed and is not tried again.
    std::vector<GLFixedFunctionProgram> m_variants;
    std::vector<bool> m_variantTried;
    const GLFixedFunctionProgram* m_lastProgram = nullptr;  // the one whose uniforms were sent last
    const GLFixedFunctionProgram& FixedFunctionProgram(uint32_t variant);
    CGLShader* m_shader = nullptr;  // the current shader; null: the fixed-function program
    GLuint m_vao = 0;
    GLuint m_userBuffer = 0;  // holds the vertices of DrawPrimitiveUP
    // The corners of quads for DrawQuads, 6q + {0, 1, 2, 2, 4, 0} for kQuadsPerDraw quads; the
    // array object keeps it bound.
    GLuint m_quadIndices = 0;
    static constexpr uint32_t kQuadsPerDraw = 65536 / 6;
    uint32_t m_fvf = 0;
    // The selected declaration's elements, copied so that releasing it leaves nothing dangling.
    std::vector<GrVertexElement> m_declaration;
    bool m_useDeclaration = false;  // in place of m_fvf
    CGLVertexBuffer* m_stream = nullptr;
    // What the array object's inputs were last pointed at.
    struct InputsKey {
        GLuint buffer;
        uint32_t baseOffset, stride, fvf, declaration;
        bool useDeclaration;
        bool operator==(const InputsKey&) const = default;
    };
    InputsKey m_inputs{};
    bool m_inputsValid = false;
    // The fences set at the last presents, the frame of each: frames up to m_framesDone are done.
    static constexpr size_t kFrameFences = 4;
    GLsync m_frameFences[kFrameFences] = {};
    uint64_t m_fencedFrames[kFrameFences] = {};
    uint64_t m_frame = 1;
    uint64_t m_framesDone = 0;
    uint32_t m_declarationGeneration = 0;  // counts the declarations set
    uint32_t m_streamOffset = 0, m_streamStride = 0;
    CGLTexture* m_textures[kGrTextureStages] = {};
    GLuint m_samplers[kGrTextureStages] = {};
};

class CGLSystem final : public IGrSystem {
public:
    // Creates a 3.3 core context on the window; Valid() tells whether it worked.
    explicit CGLSystem(HostWindow* window);
    ~CGLSystem() override;
    bool Valid() const { return m_context != nullptr; }

    int32_t GetAdapterCount() override;
    GrResult GetAdapterIdentifier(int32_t adapter, GrAdapterIdentifier* identifier) override;
    GrResult GetDeviceCaps(int32_t adapter, GrDeviceCaps* caps) override;
    GrResult GetAdapterDisplayMode(int32_t adapter, GrDisplayMode* mode) override;
    GrResult GetAdapterDesktopRect(int32_t adapter, GrRect* rect) override;
    int32_t GetAdapterModeCount(int32_t adapter) override;
    GrResult EnumAdapterModes(int32_t adapter, int32_t mode, GrDisplayMode* out) override;
    GrResult CheckDeviceMultiSampleType(int32_t adapter, uint32_t format, bool windowed, int32_t samples) override;
    GrResult CreateDevice(int32_t adapter, HostWindow* window, uint32_t behaviour, GrPresentParams& params,
                          IGrDevice** device) override;

private:
    HostWindow* m_window;
    void* m_context = nullptr;
    std::shared_ptr<GLContextLife> m_life;
    std::string m_renderer;
    GrDeviceCaps m_caps;
    int32_t m_maxSamples = 0;
};

// Builds the back-end's system object for a window (null when GL 3.3 core is not available).
IGrSystem* GL_CreateSystem(HostWindow* window);
