// The OpenGL 3.3 core device: context, back buffer, state translation, drawing, presenting.
#include "Files/Graphics_API/GL/GL_Device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Math/Math_Matrix.h"
#include "Platform/Host.h"

namespace {

// Offers a fixed-function style drawing device on top of an OpenGL 3.3 core context. The system
// object creates and owns the context and lends it to one device at a time; a shared life record
// tells whether the context and the device still exist. State setters store values and raise dirty
// bits, and ApplyState turns the marked ones into GL calls right before a draw, so code that
// changes GL state directly must raise the matching bits. Drawing goes to the back buffer or a
// bound target; Present puts the back buffer on the window and fences the frame.
constexpr uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }
float BitsFloat(uint32_t u) { return std::bit_cast<float>(u); }

void Identity(float m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, and they are the multiples of
    // five below 16.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Both inputs are copied and the product is built in a local, so out may be the same array as a or
// b.
void Multiply(float out[16], const float a[16], const float b[16]) {
    Matrix ma, mb, product;
    memcpy(ma.m, a, sizeof ma.m);
    memcpy(mb.m, b, sizeof mb.m);
    Matrix_Multiply(&product, &ma, &mb);
    memcpy(out, product.m, sizeof product.m);
}

GLenum CompareFunction(uint32_t f) {
    switch (f) {
        case GRCMP_NEVER: return GL_NEVER;
        case GRCMP_LESS: return GL_LESS;
        case GRCMP_EQUAL: return GL_EQUAL;
        case GRCMP_LESSEQUAL: return GL_LEQUAL;
        case GRCMP_GREATER: return GL_GREATER;
        case GRCMP_NOTEQUAL: return GL_NOTEQUAL;
        case GRCMP_GREATEREQUAL: return GL_GEQUAL;
        // GRCMP_ALWAYS and values that are not listed share this result, so an unknown function
        // lets everything pass.
        default: return GL_ALWAYS;
    }
}

// The SAT operations stop at the ends of the range and the plain ones wrap around. In an 8-bit
// stencil, 255 stays 255 under GL_INCR but becomes 0 under GL_INCR_WRAP. Unknown operations keep
// the stored value.
GLenum StencilOperation(uint32_t op) {
    switch (op) {
        case GRSTENCILOP_ZERO: return GL_ZERO;
        case GRSTENCILOP_REPLACE: return GL_REPLACE;
        case GRSTENCILOP_INCRSAT: return GL_INCR;
        case GRSTENCILOP_DECRSAT: return GL_DECR;
        case GRSTENCILOP_INVERT: return GL_INVERT;
        case GRSTENCILOP_INCR: return GL_INCR_WRAP;
        case GRSTENCILOP_DECR: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

// Blend factors. The fixed-function pipeline has one output colour, so the second source
// colour is the first; the blend-factor colour is the device's blend-factor state.
GLenum BlendFactor(uint32_t f) {
    // ApplyState deals with the two combined source factors before it calls this function. A
    // factor that is not listed counts as one.
    switch (f) {
        case GRBLEND_ZERO: return GL_ZERO;
        case GRBLEND_ONE: return GL_ONE;
        case GRBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case GRBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case GRBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case GRBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case GRBLEND_DESTALPHA: return GL_DST_ALPHA;
        case GRBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case GRBLEND_DESTCOLOR: return GL_DST_COLOR;
        case GRBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case GRBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        case GRBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
        case GRBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
        case GRBLEND_SRCCOLOR2: return GL_SRC_COLOR;
        case GRBLEND_INVSRCCOLOR2: return GL_ONE_MINUS_SRC_COLOR;
        default: return GL_ONE;
    }
}

GLenum PrimitiveMode(int32_t type) {
    switch (type) {
        case GRPT_POINTLIST: return GL_POINTS;
        case GRPT_LINELIST: return GL_LINES;
        case GRPT_LINESTRIP: return GL_LINE_STRIP;
        case GRPT_TRIANGLELIST: return GL_TRIANGLES;
        case GRPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case GRPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        // GL_INVALID_ENUM is no drawing mode, so it serves as the mark for an unknown type; Draw
        // tests for it before it touches GL.
        default: return GL_INVALID_ENUM;
    }
}

// Lists use fresh vertices for each primitive, while strips and fans share them: four triangles
// take 12 vertices as a list but 6 as a strip or fan. The default branch is the strip and fan
// rule.
uint32_t VertexCount(int32_t type, uint32_t primitives) {
    switch (type) {
        case GRPT_POINTLIST: return primitives;
        case GRPT_LINELIST: return primitives * 2;
        case GRPT_LINESTRIP: return primitives + 1;
        case GRPT_TRIANGLELIST: return primitives * 3;
        default: return primitives + 2;
    }
}

GLint AddressMode(uint32_t mode) {
    switch (mode) {
        case 2: return GL_MIRRORED_REPEAT;
        case GRTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case 4: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

// Splits a colour word with alpha in the top byte and blue in the lowest into floats from 0 to 1.
// For example, 0x80FF0000 gives alpha 128 / 255, about 0.502, with red 1 and green and blue 0.
void ColourOf(uint32_t argb, float* r, float* g, float* b, float* a) {
    *a = float((argb >> 24) & 0xFF) / 255.0f;
    *r = float((argb >> 16) & 0xFF) / 255.0f;
    *g = float((argb >> 8) & 0xFF) / 255.0f;
    *b = float(argb & 0xFF) / 255.0f;
}

}  // namespace

// ---- the system object ----------------------------------------------------------------

CGLSystem::CGLSystem(HostWindow* window) : m_window(window), m_life(std::make_shared<GLContextLife>()) {
    // Construction cannot return an error, so each failure below leaves m_context null;
    // GL_CreateSystem asks Valid() and deletes the object if it is not usable.
    m_context = Host_GL_CreateContext(window);
    if (!m_context) return;
    // The context must be current before the functions are loaded, since GL entry points are
    // looked up for the current context.
    if (!Host_GL_MakeCurrent(window, m_context) || !GL_LoadFunctions()) {
        Host_GL_DeleteContext(m_context);
        m_context = nullptr;
        return;
    }
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    // Versions are compared as a pair: 3.2 is refused, 3.3 passes, and so does 4.0 although its
    // minor number is below 3.
    if (major < 3 || (major == 3 && minor < 3)) {
        Console_Main().Output("OpenGL %d.%d is below 3.3\n", major, minor);
        Host_GL_DeleteContext(m_context);
        m_context = nullptr;
        return;
    }
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    // GetString may return null, which a std::string must not be built from.
    m_renderer = renderer ? renderer : "";
    GLint maxTexture = 0, maxDrawBuffers = 1, maxRenderbuffer = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    gl.GetIntegerv(GL_MAX_DRAW_BUFFERS, &maxDrawBuffers);
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    gl.GetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    // The smaller limit is reported because colour images live in textures and, with several
    // samples, in renderbuffers. Limits of 16384 and 8192 give 8192.
    m_caps.maxTextureWidth = m_caps.maxTextureHeight = std::min(maxTexture, maxRenderbuffer);
    // Capped at four, the number of target slots that BeforeTargetWrite goes through.
    m_caps.numSimultaneousRTs = std::min<int32_t>(maxDrawBuffers, 4);
    // GLSL programs take the place of version 3 shaders; fog is computed per pixel or per
    // vertex by the built-in program.
    m_caps.vertexShaderVersion = 0xFFFE0300u;
    m_caps.pixelShaderVersion = 0xFFFF0300u;
    m_caps.rasterCaps = GRPRASTERCAPS_FOGTABLE | GRPRASTERCAPS_FOGVERTEX;
}

CGLSystem::~CGLSystem() {
    if (!m_context) return;
    // Cleared before the context goes, so that a device outliving the system sees it and skips its
    // GL deletions, which would have no context to work on.
    m_life->alive = false;
    Host_GL_MakeCurrent(m_window, nullptr);
    Host_GL_DeleteContext(m_context);
}

// At least one adapter is reported even if the host counts no display, so adapter 0 remains valid
// for the caps and identifier queries.
int32_t CGLSystem::GetAdapterCount() { return std::max<int32_t>(1, Host_GetDisplayCount()); }

GrResult CGLSystem::GetAdapterIdentifier(int32_t adapter, GrAdapterIdentifier* identifier) {
    if (adapter < 0 || adapter >= GetAdapterCount()) return GR_E_INVALIDCALL;
    HostDisplayInfo info{};
    snprintf(identifier->description, sizeof identifier->description, "%s", m_renderer.c_str());
    snprintf(identifier->deviceName, sizeof identifier->deviceName, "%s",
             Host_GetDisplayInfo(adapter, &info) ? info.name : "");
    return GR_OK;
}

GrResult CGLSystem::GetDeviceCaps(int32_t adapter, GrDeviceCaps* caps) {
    if (adapter < 0 || adapter >= GetAdapterCount()) return GR_E_INVALIDCALL;
    *caps = m_caps;
    return GR_OK;
}

GrResult CGLSystem::GetAdapterDisplayMode(int32_t adapter, GrDisplayMode* mode) {
    HostDisplayInfo info;
    if (!Host_GetDisplayInfo(adapter, &info)) return GR_E_NOTAVAILABLE;
    mode->width = info.width;
    mode->height = info.height;
    mode->refreshRate = info.refreshRate;
    mode->bitsPerPixel = info.bitsPerPixel;
    mode->interlaced = info.interlaced;
    return GR_OK;
}

GrResult CGLSystem::GetAdapterDesktopRect(int32_t adapter, GrRect* rect) {
    HostDisplayInfo info;
    // Right and bottom are one past the last pixel: a 2560 x 1440 display at 1920, 0 gives 1920,
    // 0, 4480, 1440.
    if (!Host_GetDisplayInfo(adapter, &info)) return GR_E_NOTAVAILABLE;
    *rect = GrRect{info.x, info.y, info.x + info.width, info.y + info.height};
    return GR_OK;
}

int32_t CGLSystem::GetAdapterModeCount(int32_t adapter) { return Host_GetDisplayModeCount(adapter); }

GrResult CGLSystem::EnumAdapterModes(int32_t adapter, int32_t mode, GrDisplayMode* out) {
    HostDisplayMode m;
    if (!Host_GetDisplayMode(adapter, mode, &m)) return GR_E_INVALIDCALL;
    out->width = m.width;
    out->height = m.height;
    out->refreshRate = m.refreshRate;
    out->bitsPerPixel = m.bitsPerPixel;
    out->interlaced = false;
    return GR_OK;
}

GrResult CGLSystem::CheckDeviceMultiSampleType(int32_t adapter, uint32_t format, bool windowed, int32_t samples) {
    // Counts of 0 and 1 both mean no multisampling here, which matches the test in
    // CreateBackBuffer.
    if (samples <= 1) return GR_OK;
    return samples <= m_maxSamples ? GR_OK : GR_E_NOTAVAILABLE;
}

GrResult CGLSystem::CreateDevice(int32_t adapter, HostWindow* window, uint32_t behaviour, GrPresentParams& params,
                                 IGrDevice** device) {
    if (!device) return GR_E_INVALIDCALL;
    *device = nullptr;
    // One device at a time: the device's constructor enters it in the life record and its
    // destructor takes it out. Deleting a device whose Create failed therefore frees the place for
    // another attempt.
    if (!m_context || m_life->device) return GR_E_INVALIDCALL;
    CGLDevice* d = new CGLDevice(m_life, m_window, m_context);
    GrResult r = d->Create(params, m_caps);
    if (Gr_Failed(r)) {
        delete d;
        return r;
    }
    *device = d;
    return GR_OK;
}

IGrSystem* GL_CreateSystem(HostWindow* window) {
    CGLSystem* system = new CGLSystem(window);
    if (!system->Valid()) {
        delete system;
        return nullptr;
    }
    return system;
}

// ---- the device -----------------------------------------------------------------------

CGLDevice::CGLDevice(std::shared_ptr<GLContextLife> life, HostWindow* window, void* context)
    : m_life(std::move(life)), m_window(window), m_context(context) {
    m_life->device = this;
}

CGLDevice::~CGLDevice() {
    // Surfaces are let go before the life record forgets the device. The GL objects follow after
    // that, and under a condition.
    ReleaseTargets();
    if (m_backSurface) m_backSurface->Release();
    if (m_backDepthSurface) m_backDepthSurface->Release();
    m_backSurface = m_backDepthSurface = nullptr;
    m_life->device = nullptr;
    // When the context has already been deleted, its objects went with it, and there may be no
    // context for these calls to reach.
    if (!m_life->alive) return;
    for (GLsync fence : m_frameFences)
        if (fence) gl.DeleteSync(fence);
    ReleaseTargetFramebuffers();
    ReleaseBackBuffer();
    m_program.Release();
    for (GLFixedFunctionProgram& v : m_variants) v.Release();
    if (m_presentAcross) gl.DeleteProgram(m_presentAcross);
    if (m_presentSampler) gl.DeleteSamplers(1, &m_presentSampler);
    if (m_presentVao) gl.DeleteVertexArrays(1, &m_presentVao);
    if (m_vao) gl.DeleteVertexArrays(1, &m_vao);
    if (m_userBuffer) gl.DeleteBuffers(1, &m_userBuffer);
    if (m_quadIndices) gl.DeleteBuffers(1, &m_quadIndices);
    gl.DeleteSamplers(kGrTextureStages, m_samplers);
}

GrResult CGLDevice::Create(GrPresentParams& params, const GrDeviceCaps& caps) {
    m_caps = caps;
    std::string error;
    // The general program is built first because it is the fallback for the variants; without it
    // the device could not promise to draw, so creation fails.
    if (!m_program.Build(&error)) {
        Console_Main().Output("Built-in shader failed: %s\n", error.c_str());
        return GR_E_NOTAVAILABLE;
    }
    gl.GenVertexArrays(1, &m_vao);
    gl.GenBuffers(1, &m_userBuffer);
    {
        // Index pattern for quads stored as six list vertices. Vertices 3 and 5 are skipped in
        // favour of 2 and 0, so they must be duplicates of those. Quad 1 gets 6, 7, 8, 8, 10, 6.
        // The indices are 16 bits wide, so kQuadsPerDraw must not exceed 10922, where the highest
        // index is 65530.
        std::vector<uint16_t> corners(size_t(kQuadsPerDraw) * 6);
        static const uint16_t kCorner[6] = {0, 1, 2, 2, 4, 0};
        for (size_t q = 0; q < kQuadsPerDraw; ++q)
            for (size_t k = 0; k < 6; ++k) corners[q * 6 + k] = uint16_t(q * 6 + kCorner[k]);
        // The element buffer binding is part of the vertex array object. Binding m_vao first
        // stores the index buffer in it, and DrawQuads finds it there without binding it again.
        gl.BindVertexArray(m_vao);
        gl.GenBuffers(1, &m_quadIndices);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(uint16_t)), corners.data(),
                      GL_STATIC_DRAW);
    }
    gl.GenSamplers(kGrTextureStages, m_samplers);
    // Flat shading takes the colour of a primitive's first vertex; GL's own default is the last
    // one.
    gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Fixed for the life of the device: the culling in ApplyState chooses between front and back
    // on the strength of it.
    gl.FrontFace(GL_CCW);
    GrResult r = CreateBackBuffer(params);
    if (Gr_Failed(r)) return r;
    // Stored before the default states are set, because SetDefaultStates reads the depth setting
    // from m_params.
    m_params = params;
    CreateBackSurfaces();
    SetDefaultStates();
    // The window changes mode after the back buffer has been built, so a failed creation leaves it
    // as it was.
    Host_SetFullscreen(m_window, !params.windowed);
    // Immediate presentation swaps without waiting. All other intervals become 1, one vertical
    // blank per swap.
    Host_GL_SetSwapInterval(params.presentationInterval == GRPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return GR_OK;
}

GrResult CGLDevice::CreateBackBuffer(const GrPresentParams& params) {
    int32_t w = params.backBufferWidth, h = params.backBufferHeight;
    // Size and formats are checked before a GL object is made, so these early returns have nothing
    // to free.
    if (!SizeFits(w, h)) return GR_E_INVALIDCALL;
    if (params.backBufferFormat != GRFMT_A8R8G8B8 && params.backBufferFormat != GRFMT_X8R8G8B8)
        return GR_E_NOTAVAILABLE;
    GLenum depthFormat = 0;
    m_hasDepth = m_hasStencil = false;
    if (params.enableAutoDepthStencil) {
        if (params.autoDepthStencilFormat == GRFMT_D24S8) {
            depthFormat = GL_DEPTH24_STENCIL8;
            m_hasStencil = true;
        } else if (params.autoDepthStencilFormat == GRFMT_D16) {
            depthFormat = GL_DEPTH_COMPONENT16;
        } else if (params.autoDepthStencilFormat == GRFMT_D32) {
            depthFormat = GL_DEPTH_COMPONENT32;
        } else {
            return GR_E_NOTAVAILABLE;
        }
        m_hasDepth = true;
    }
    // A packed depth and stencil buffer has to go on the combined attachment point, or its stencil
    // part would not be attached.
    GLenum depthAttachment = m_hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    // Nothing is known of a new buffer's depth, so the first Clear of it cannot be skipped on the
    // strength of old values.
    m_backKnownDepth = GLKnownDepth{};
    // Errors left by earlier calls are thrown away, so that the GetError below speaks for this
    // allocation alone.
    GL_ClearErrors();

    gl.GenFramebuffers(1, &m_backFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
    gl.GenTextures(1, &m_backColour);
    // Unit 15 is the workbench here; unit 0, which holds the drawn texture, keeps its binding.
    gl.ActiveTexture(GL_TEXTURE0 + 15);
    gl.BindTexture(GL_TEXTURE_2D, m_backColour);
    gl.TexImage2D(GL_TEXTURE_2D, 0, CGLTexture::TextureFormat(GL_RGBA8), w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Naming level 0 as the last level makes the texture complete without mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backColour, 0);
    // Counts of 0 and 1 become 0, the plain path. With several samples the depth buffer belongs to
    // the multisampled framebuffer alone, since the plain one receives nothing but resolved
    // colour.
    int32_t samples = params.multiSampleType > 1 ? params.multiSampleType : 0;
    if (m_hasDepth && !samples) {
        gl.GenRenderbuffers(1, &m_backDepth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_backDepth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, m_backDepth);
    }
    bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples) {
        // Drawn into with several samples, resolved into the plain buffer for reads and presents.
        gl.GenFramebuffers(1, &m_msFbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
        gl.GenRenderbuffers(1, &m_msColour);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_msColour);
        // Colour and depth take the same sample count, because a framebuffer that mixes counts is
        // incomplete.
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColour);
        if (m_hasDepth) {
            gl.GenRenderbuffers(1, &m_msDepth);
            gl.BindRenderbuffer(GL_RENDERBUFFER, m_msDepth);
            gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, w, h);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, m_msDepth);
        }
        ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // An incomplete framebuffer and a GL error are handled alike. The release tests each name, so
    // it copes with a buffer that was built halfway.
    if (!ok || gl.GetError() != GL_NO_ERROR) {
        ReleaseBackBuffer();
        return GR_E_OUTOFVIDEOMEMORY;
    }
    // A new back buffer starts black, with depth 1 and stencil 0.
    gl.BindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    // The scissor test and the write masks also limit glClear, so they are opened first. Marking
    // everything dirty at the end brings the device's own values back at the next draw.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.StencilMask(0xFF);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.ClearDepth(1.0);
    gl.ClearStencil(0);
    gl.Clear(GL_COLOR_BUFFER_BIT | (m_hasDepth ? GL_DEPTH_BUFFER_BIT : 0u) | (m_hasStencil ? GL_STENCIL_BUFFER_BIT : 0u));
    // With multisampling the clear above reached the sampled buffers alone, so the plain colour
    // buffer gets its own clear.
    if (m_msFbo) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.BindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    }
    m_dirty = kDirtyAll;
    return GR_OK;
}

void CGLDevice::ReleaseBackBuffer() {
    // What the back buffer showed goes with it.
    m_backMirror.reset();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_msFbo) gl.DeleteFramebuffers(1, &m_msFbo);
    if (m_msColour) gl.DeleteRenderbuffers(1, &m_msColour);
    if (m_msDepth) gl.DeleteRenderbuffers(1, &m_msDepth);
    if (m_backFbo) gl.DeleteFramebuffers(1, &m_backFbo);
    if (m_backColour) gl.DeleteTextures(1, &m_backColour);
    if (m_backDepth) gl.DeleteRenderbuffers(1, &m_backDepth);
    // Zero names mean that nothing is there: a second release then does nothing, and a stale
    // m_msFbo cannot make Resolve read a deleted framebuffer.
    m_msFbo = m_msColour = m_msDepth = m_backFbo = m_backColour = m_backDepth = 0;
}

// The device's own defaults, which creation and every reset return to.
void CGLDevice::SetDefaultStates() {
    // States not set below stay zero, which turns blending, the alpha test, fog and the stencil
    // test off.
    memset(m_renderStates, 0, sizeof m_renderStates);
    uint32_t* rs = m_renderStates;
    rs[GRRS_ZENABLE] = m_params.enableAutoDepthStencil ? 1 : 0;
    rs[GRRS_FILLMODE] = GRFILL_SOLID;
    rs[GRRS_SHADEMODE] = GRSHADE_GOURAUD;
    rs[GRRS_ZWRITEENABLE] = 1;
    rs[GRRS_SRCBLEND] = GRBLEND_ONE;
    rs[GRRS_DESTBLEND] = GRBLEND_ZERO;
    rs[GRRS_CULLMODE] = GRCULL_CCW;
    rs[GRRS_ZFUNC] = GRCMP_LESSEQUAL;
    rs[GRRS_ALPHAFUNC] = GRCMP_ALWAYS;
    // Float states are kept as the bit pattern of the float, so 1.0 is stored as 0x3F800000.
    // ApplyState reads them back with BitsFloat, not with a numeric cast.
    rs[GRRS_FOGSTART] = FloatBits(0.0f);
    rs[GRRS_FOGEND] = FloatBits(1.0f);
    rs[GRRS_STENCILFAIL] = rs[GRRS_STENCILZFAIL] = rs[GRRS_STENCILPASS] = GRSTENCILOP_KEEP;
    rs[GRRS_STENCILFUNC] = GRCMP_ALWAYS;
    rs[GRRS_STENCILMASK] = rs[GRRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[GRRS_LIGHTING] = 1;
    rs[GRRS_COLORWRITEENABLE] = 0xF;
    rs[GRRS_BLENDFACTOR] = 0xFFFFFFFFu;
    for (auto& stage : m_samplerStates) {
        memset(stage, 0, sizeof stage);
        stage[GRSAMP_ADDRESSU] = stage[GRSAMP_ADDRESSV] = GRTADDRESS_WRAP;
        stage[GRSAMP_MAGFILTER] = stage[GRSAMP_MINFILTER] = GRTEXF_POINT;
    }
    m_colourOp = GRTOP_MODULATE;
    m_alphaOp = GRTOP_SELECTARG1;
    Identity(m_world);
    Identity(m_view);
    Identity(m_projection);
    // As on a new device: no light defined or enabled, a black material.
    memset(m_lights, 0, sizeof m_lights);
    for (GrLight& light : m_lights) {
        light.type = GRLIGHT_DIRECTIONAL;
        light.diffuse = GrColourValue{1, 1, 1, 0};
        light.direction[2] = 1.0f;
    }
    for (bool& on : m_lightEnabled) on = false;
    memset(&m_material, 0, sizeof m_material);
    // The default viewport spans the current target, with the full depth range from 0 to 1.
    int32_t tw, th;
    TargetSize(&tw, &th);
    m_viewport = GrViewport{0, 0, tw, th, 0.0f, 1.0f};
    // The device borrows textures and buffers without counting references, so dropping the
    // pointers is enough. ForgetTexture and ForgetVertexBuffer clear them when an object goes.
    for (CGLTexture*& t : m_textures) t = nullptr;
    m_stream = nullptr;
    m_fvf = 0;
    m_useDeclaration = false;
    m_dirty = kDirtyAll;
    // Sampler settings and texture bindings have their own mask, with one bit per stage, so
    // kDirtyAll does not cover them.
    m_dirtySamplers = 0xFFFFFFFFu;
}

GrResult CGLDevice::TestCooperativeLevel() {
    // A GL context is not taken away as the original device could be; only a reset that
    // could not rebuild the back buffer leaves the device waiting for another.
    return m_needsReset ? GR_E_DEVICENOTRESET : GR_OK;
}

GrResult CGLDevice::Reset(GrPresentParams& params) {
    // A reset between BeginScene and EndScene is refused before anything has been released.
    if (m_inScene) return GR_E_INVALIDCALL;
    Host_GL_MakeCurrent(m_window, m_context);
    // The old buffer goes before the new one is made, so the two need not fit in memory together.
    // The price is that a failure leaves no back buffer at all.
    ReleaseBackBuffer();
    GrResult r = CreateBackBuffer(params);
    if (Gr_Failed(r)) {
        // From here on draws, clears and presents answer that the device is lost, and
        // TestCooperativeLevel asks for a reset, until a later Reset succeeds.
        m_needsReset = true;
        return r;
    }
    m_needsReset = false;
    m_params = params;
    CreateBackSurfaces();
    SetDefaultStates();
    Host_SetFullscreen(m_window, !params.windowed);
    Host_GL_SetSwapInterval(params.presentationInterval == GRPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return GR_OK;
}

// Scenes do not nest. The flag does no GL work; it exists to refuse unpaired calls and a Reset
// inside a scene.
GrResult CGLDevice::BeginScene() {
    if (m_inScene) return GR_E_INVALIDCALL;
    m_inScene = true;
    return GR_OK;
}

GrResult CGLDevice::EndScene() {
    if (!m_inScene) return GR_E_INVALIDCALL;
    m_inScene = false;
    return GR_OK;
}

void CGLDevice::Resolve() {
    // Without multisampling the drawing already is in the plain buffer, so there is nothing to
    // resolve.
    if (!m_msFbo) return;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_msFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_backFbo);
    int32_t w = m_params.backBufferWidth, h = m_params.backBufferHeight;
    // A multisampled source needs equal rectangles, so this step copies one to one and the stretch
    // to the window is left to Present. It changes the framebuffer bindings, hence the rebind
    // after it.
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

GrResult CGLDevice::Present() {
    if (m_needsReset) return GR_E_DEVICELOST;
    // Samples must be resolved before the plain buffer is read, or the window would show an older
    // picture.
    Resolve();
    int32_t dw = 0, dh = 0;
    Host_GL_GetDrawableSize(m_window, &dw, &dh);
    int32_t w = m_params.backBufferWidth, h = m_params.backBufferHeight;
    // While a mirror is set, the back buffer's picture is in that surface's texture and not in
    // m_backColour, so the present reads it from there and saves a copy.
    if (m_backMirror) BindMirrorForRead();
    else gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would cut the blit, and the colour mask would filter the rectangle drawn by
    // the shader path. That path serves windows of equal height and different width, such as 640 x
    // 480 shown in 853 x 480.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The whole back buffer is stretched over the window, rows turned the window's way up.
    if (dh == h && dw != w && dw > 0 && PresentAcrossProgram())
        PresentStretchedAcross(m_backMirror ? m_backMirror->name : m_backColour, dw, dh);
    else
        gl.BlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                           (dw == w && dh == h) ? GL_NEAREST : GL_LINEAR);
    if (m_backMirror) UnbindMirror();
    gl.BindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    // The colour mask was opened above, so the device's own mask has to be sent again before the
    // next draw.
    m_dirty |= kDirtyColourMask;
    Host_GL_SwapWindow(m_window);
    FenceFrame();
    return GR_OK;
}

namespace {

// Stretches a texture across the window only, rows matching one to one: every pixel samples the
// texture with the linear filter at its own place, rows turned the window's way up. Each window
// row's centre falls on a texel row's centre, so the filter's vertical weight is zero, and the
// software rasteriser draws such a plain textured rectangle by its fast path.
const char* const kPresentAcrossVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The image is read from unit 0, which is set once after linking; PresentStretchedAcross binds the
// texture and its sampler there.
const char* const kPresentAcrossFragment = R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
out vec4 colour;
void main() {
    colour = texture(image, uv);
}
)";

}  // namespace

bool CGLDevice::PresentAcrossProgram() {
    // The build is tried once. A failure is remembered, so the message appears a single time and
    // later presents go straight to the blit.
    if (!m_presentAcrossTried) {
        m_presentAcrossTried = true;
        std::string log;
        const GLuint vs = GL_CompileStage(GL_VERTEX_SHADER, kPresentAcrossVertex, &log);
        const GLuint fs = vs ? GL_CompileStage(GL_FRAGMENT_SHADER, kPresentAcrossFragment, &log) : 0;
        // A vertex stage without its partner never reaches the linker, so it is deleted here.
        if (vs && !fs) gl.DeleteShader(vs);
        m_presentAcross = vs && fs ? GL_LinkProgram(vs, fs, nullptr, &log) : 0;
        if (m_presentAcross) {
            // Its vertices come from their index: an array object with no inputs draws it.
            gl.GenVertexArrays(1, &m_presentVao);
            // Uniform1i writes to the program in use, so this one is made current first. That
            // displaces the device's program, which is why m_lastProgram and the dirty bits are
            // set below.
            gl.UseProgram(m_presentAcross);
            gl.Uniform1i(gl.GetUniformLocation(m_presentAcross, "image"), 0);
            gl.GenSamplers(1, &m_presentSampler);
            // Clamping keeps the linear filter from blending the outermost columns with those of
            // the opposite side.
            gl.SamplerParameteri(m_presentSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.SamplerParameteri(m_presentSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.SamplerParameteri(m_presentSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.SamplerParameteri(m_presentSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            m_lastProgram = nullptr;
            m_dirty = kDirtyAll;
        } else {
            // The blit presents as well, only more slowly.
            Console_Main().Output("Present shader failed: %s\n", log.c_str());
        }
    }
    return m_presentAcross != 0;
}

void CGLDevice::PresentStretchedAcross(GLuint texture, int32_t windowWidth, int32_t windowHeight) {
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.UseProgram(m_presentAcross);
    // Depth, stencil, blending and culling could each drop or change pixels of the rectangle, and
    // a wireframe fill mode would leave it empty.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.Viewport(0, 0, windowWidth, windowHeight);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // A bound sampler object overrides the texture's own filter and wrap settings, so the source
    // texture needs no change.
    gl.BindSampler(0, m_presentSampler);
    gl.BindVertexArray(m_presentVao);
    // Vertex numbers 0 to 3 become the corners (0, 0), (1, 0), (0, 1) and (1, 1), and the strip
    // makes two triangles of them that fill the window.
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.BindVertexArray(m_vao);
    // Every state this touched is the device's own again at the next draw.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    m_dirty = kDirtyAll;
    // Unit 0 is the one unit whose texture and sampler were replaced, so one bit is enough.
    m_dirtySamplers |= 1u;
    m_lastProgram = nullptr;
}

void CGLDevice::BindMirrorForRead() {
    // The scratch framebuffer is made on first use and shared with ReadPixels.
    if (!m_readFbo) gl.GenFramebuffers(1, &m_readFbo);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backMirror->name, 0);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
}

void CGLDevice::UnbindMirror() {
    // No scratch framebuffer keeps a surface's storage attached.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

// Copies the mirrored picture into the back buffer's own texture, after which the two surfaces are
// independent. Without a mirror it costs nothing.
void CGLDevice::MaterialiseBack() {
    if (!m_backMirror) return;
    // Without a context there is nothing to copy, and dropping the reference is all that remains.
    if (m_life->alive) {
        const int32_t w = m_params.backBufferWidth, h = m_params.backBufferHeight;
        BindMirrorForRead();
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_backFbo);
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_dirty |= kDirtyColourMask;
        gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        UnbindMirror();
        BindTargetFramebuffer();
    }
    // Released last, because the copy above still reads the texture name through it.
    m_backMirror.reset();
}

// Compares the shared texture holder and not the surface, so a target on another level of the same
// texture counts too.
bool CGLDevice::TargetsHold(const GLTextureName* texture) const {
    for (const CGLSurface* t : m_targets)
        if (t && t->m_texture.get() == texture) return true;
    return false;
}

// Keeps the back buffer's picture correct when something is about to be overwritten. If the back
// buffer is the target, it needs its own pixels now; if the mirrored texture is a target, its
// picture must be saved first; writes elsewhere leave the mirror in place.
void CGLDevice::BeforeTargetWrite(bool wholeColourClear) {
    if (!m_backMirror) return;
    if (TargetIsBack()) {
        MaterialiseBack();
        return;
    }
    if (!TargetsHold(m_backMirror.get())) return;
    // A clear that replaces every pixel of the mirrored surface, and nothing else of it: the back
    // buffer takes the surface's storage, which holds the picture, and the surface the back
    // buffer's, which the clear is about to overwrite.
    const CGLSurface* first = m_targets[0];
    // The exchange needs one target slot on level 0 with exactly the back buffer's size. With
    // multisampling, drawing goes to a renderbuffer, which exchanging texture names would not
    // affect.
    bool swap = wholeColourClear && first->m_texture == m_backMirror && first->Level() == 0 &&
                first->GetWidth() == m_params.backBufferWidth && first->GetHeight() == m_params.backBufferHeight &&
                !m_msFbo;
    // A second slot on the same texture rules the exchange out as well.
    for (int i = 1; i < 4; ++i) swap = swap && !(m_targets[i] && m_targets[i]->m_texture == m_backMirror);
    if (!swap) {
        MaterialiseBack();
        return;
    }
    // The two textures change owners without copying a pixel: if the mirror had name 7 and the
    // back buffer 3, the back buffer now has 7 and the surface 3.
    std::swap(m_backMirror->name, m_backColour);
    // A framebuffer remembers the texture it was given, so the new name has to be attached. Target
    // framebuffers hold the old name too, hence m_targetsDirty.
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_backFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backColour, 0);
    m_targetsDirty = true;
    // Stages that sample the surface are still bound to the name it has just given away, so they
    // must be bound again.
    for (int s = 0; s < kGrTextureStages; ++s)
        if (m_textures[s] && m_textures[s]->Holder() == m_backMirror.get()) m_dirtySamplers |= 1u << s;
    m_backMirror.reset();
}

GrResult CGLDevice::GetRasterStatus(bool* inVerticalBlank) {
    // GL does not tell where the beam is.
    if (inVerticalBlank) *inVerticalBlank = false;
    return GR_E_NOTAVAILABLE;
}

void CGLDevice::GetDeviceCaps(GrDeviceCaps* caps) { *caps = m_caps; }

GrResult CGLDevice::SetRenderState(uint32_t state, uint32_t value) {
    // The table has 256 entries. States that ApplyState does not use are stored all the same and
    // do no harm beyond a resend of the uniforms.
    if (state >= 256) return GR_E_INVALIDCALL;
    m_renderStates[state] = value;
    switch (state) {
        case GRRS_ZENABLE:
        case GRRS_ZWRITEENABLE:
        case GRRS_ZFUNC: m_dirty |= kDirtyDepth; break;
        case GRRS_SRCBLEND:
        case GRRS_DESTBLEND:
        case GRRS_ALPHABLENDENABLE:
        case GRRS_BLENDFACTOR: m_dirty |= kDirtyBlend; break;
        case GRRS_CULLMODE:
        case GRRS_FILLMODE: m_dirty |= kDirtyRaster; break;
        case GRRS_COLORWRITEENABLE: m_dirty |= kDirtyColourMask; break;
        case GRRS_STENCILENABLE:
        case GRRS_STENCILFAIL:
        case GRRS_STENCILZFAIL:
        case GRRS_STENCILPASS:
        case GRRS_STENCILFUNC:
        case GRRS_STENCILREF:
        case GRRS_STENCILMASK:
        case GRRS_STENCILWRITEMASK: m_dirty |= kDirtyStencil; break;
        // What has no GL switch of its own, such as fog, lighting and the alpha test, reaches the
        // program as uniforms.
        default: m_dirty |= kDirtyUniforms; break;
    }
    return GR_OK;
}

GrResult CGLDevice::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage >= uint32_t(kGrTextureStages) || state >= 16) return GR_E_INVALIDCALL;
    m_samplerStates[stage][state] = value;
    m_dirtySamplers |= 1u << stage;
    return GR_OK;
}

GrResult CGLDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage >= uint32_t(kGrTextureStages)) return GR_E_INVALIDCALL;
    // Only the first stage combines in the fixed-function program.
    if (stage != 0) return GR_OK;
    if (state == GRTSS_COLOROP) m_colourOp = value;
    else if (state == GRTSS_ALPHAOP) m_alphaOp = value;
    m_dirty |= kDirtyUniforms;
    return GR_OK;
}

GrResult CGLDevice::SetTransform(uint32_t transform, const float matrix[16]) {
    float* target = transform == GRTS_WORLD        ? m_world
                    : transform == GRTS_VIEW       ? m_view
                    : transform == GRTS_PROJECTION ? m_projection
                                                   : nullptr;
    // The target stays null for a transform other than world, view and projection, and such a call
    // changes nothing.
    if (!target || !matrix) return GR_E_INVALIDCALL;
    memcpy(target, matrix, sizeof(float) * 16);
    m_dirty |= kDirtyTransforms;
    return GR_OK;
}

GrResult CGLDevice::SetViewport(const GrViewport& viewport) {
    int32_t tw, th;
    TargetSize(&tw, &th);
    // The rectangle must lie wholly inside the target: on a target 640 wide, x 600 with width 40
    // is accepted and width 41 is refused.
    if (viewport.width < 1 || viewport.height < 1 || viewport.x < 0 || viewport.y < 0 ||
        viewport.x + viewport.width > tw || viewport.y + viewport.height > th)
        return GR_E_INVALIDCALL;
    m_viewport = viewport;
    // The uniforms go along because the pixel offset is derived from the viewport's size.
    m_dirty |= kDirtyViewport | kDirtyUniforms;
    return GR_OK;
}

GrResult CGLDevice::GetViewport(GrViewport* viewport) {
    *viewport = m_viewport;
    return GR_OK;
}

bool CGLDevice::ViewportCoversTarget() const {
    int32_t w = 0, h = 0;
    TargetSize(&w, &h);
    return m_viewport.x <= 0 && m_viewport.y <= 0 && m_viewport.x + m_viewport.width >= w &&
           m_viewport.y + m_viewport.height >= h;
}

GrResult CGLDevice::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    if (m_needsReset) return GR_E_DEVICELOST;
    bool hasStencil = false;
    bool hasDepth = TargetDepth(&hasStencil);
    // Clearing a depth or stencil buffer that the target lacks fails before the colour is touched.
    if (((flags & GRCLEAR_ZBUFFER) && !hasDepth) || ((flags & GRCLEAR_STENCIL) && !hasStencil))
        return GR_E_INVALIDCALL;
    // This must precede the framebuffer binding below, as it may exchange or rebind textures. A
    // clear that covers the whole target can trade storage with the back buffer; a partial one
    // forces a copy, since old pixels survive around it.
    if (m_backMirror && (flags & GRCLEAR_TARGET)) BeforeTargetWrite(ViewportCoversTarget());
    GLbitfield mask = 0;
    BindTargetFramebuffer();
    if (flags & GRCLEAR_TARGET) {
        float r, g, b, a;
        ColourOf(colour, &r, &g, &b, &a);
        gl.ClearColor(r, g, b, a);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Clamped before the comparison, so a request for 1.5 is recognised as the value 1 that the
    // buffer already holds.
    const float depth = std::clamp(z, 0.0f, 1.0f);
    GLKnownDepth* known = (flags & (GRCLEAR_ZBUFFER | GRCLEAR_STENCIL)) ? TargetKnownDepth() : nullptr;
    // A buffer known to hold these very values need not be cleared again. Two full clears to depth
    // 1 and stencil 0, with no draw writing depth or stencil between them, touch the buffer once.
    // A smaller viewport changes nothing here, as the whole buffer is known.
    if (known && known->known && (!(flags & GRCLEAR_ZBUFFER) || known->z == depth) &&
        (!(flags & GRCLEAR_STENCIL) || known->stencil == (stencil & 0xFF)))
        flags &= ~uint32_t(GRCLEAR_ZBUFFER | GRCLEAR_STENCIL);
    if (flags & GRCLEAR_ZBUFFER) {
        gl.ClearDepth(depth);
        gl.DepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & GRCLEAR_STENCIL) {
        gl.ClearStencil(GLint(stencil & 0xFF));
        gl.StencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Clearing part of the buffer, or the depth without an existing stencil, makes the contents
    // mixed or half known, so the record turns unknown.
    if (known && (flags & (GRCLEAR_ZBUFFER | GRCLEAR_STENCIL))) {
        // Known from here only when the whole buffer took both values.
        *known = GLKnownDepth{ViewportCoversTarget() && (flags & GRCLEAR_ZBUFFER) && ((flags & GRCLEAR_STENCIL) || !hasStencil), depth,
                              stencil & 0xFF};
    }
    // Skipped depth and stencil clears can leave nothing to do.
    if (!mask) return GR_OK;
    if (mask & GL_COLOR_BUFFER_BIT) NoteTargetWrites();
    // The original device clears the viewport rectangle, whatever the write masks say.
    gl.Enable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor rectangle, so the viewport is passed as
    // one.
    gl.Scissor(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
    gl.Clear(mask);
    gl.Disable(GL_SCISSOR_TEST);
    m_dirty |= kDirtyColourMask | kDirtyDepth | kDirtyStencil;
    return GR_OK;
}

GrResult CGLDevice::SetFVF(uint32_t fvf) {
    m_fvf = fvf;
    // The vertex layout comes from the format code or the declaration, whichever was set last.
    m_useDeclaration = false;
    return GR_OK;
}

namespace {
class CGLVertexDeclaration final : public IGrVertexDeclaration {
public:
    std::vector<GrVertexElement> elements;
};
}  // namespace

GrResult CGLDevice::CreateVertexDeclaration(const GrVertexElement* elements, IGrVertexDeclaration** declaration) {
    *declaration = nullptr;
    if (!elements) return GR_E_INVALIDCALL;
    auto* made = new CGLVertexDeclaration;
    // The list carries no count: an element with stream 0xFF must end it. Streams other than 0 and
    // types past GRDECLTYPE_UBYTE4 are refused, and the caller's pointer then stays null.
    for (const GrVertexElement* e = elements; e->stream != 0xFF; ++e) {
        if (e->stream != 0 || e->type > GRDECLTYPE_UBYTE4) {
            delete made;
            return GR_E_INVALIDCALL;
        }
        made->elements.push_back(*e);
    }
    *declaration = made;
    return GR_OK;
}

GrResult CGLDevice::SetVertexDeclaration(IGrVertexDeclaration* declaration) {
    if (!declaration) return GR_E_INVALIDCALL;
    // The elements are copied, so the declaration object need not outlive this call. The
    // generation number tells one layout from the next without comparing elements.
    m_declaration = static_cast<CGLVertexDeclaration*>(declaration)->elements;
    m_useDeclaration = true;
    ++m_declarationGeneration;
    return GR_OK;
}

GrResult CGLDevice::SetStreamSource(uint32_t stream, IGrVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0) return GR_E_INVALIDCALL;
    // A null buffer is accepted and clears the stream; PrepareStream then refuses to draw from it.
    m_stream = static_cast<CGLVertexBuffer*>(buffer);
    m_streamOffset = offset;
    m_streamStride = stride;
    return GR_OK;
}

void CGLDevice::ApplySamplers() {
    for (int s = 0; s < kGrTextureStages; ++s) {
        if (!(m_dirtySamplers & (1u << s))) continue;
        const uint32_t* st = m_samplerStates[s];
        GLuint sampler = m_samplers[s];
        // Filters other than linear become nearest, and the minifying ones name no mipmap mode, so
        // sampling stays on the base level.
        gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                             st[GRSAMP_MAGFILTER] == GRTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                             st[GRSAMP_MINFILTER] == GRTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(st[GRSAMP_ADDRESSU]));
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(st[GRSAMP_ADDRESSV]));
        gl.ActiveTexture(GLenum(GL_TEXTURE0 + s));
        // The name is fetched anew for each dirty stage, since BeforeTargetWrite can give a
        // texture a different one. An empty stage binds name 0.
        gl.BindTexture(GL_TEXTURE_2D, m_textures[s] ? m_textures[s]->Name() : 0);
        gl.BindSampler(GLuint(s), sampler);
    }
    m_dirtySamplers = 0;
}

void CGLDevice::ApplyState() {
    const uint32_t* rs = m_renderStates;
    // A draw may leave old pixels standing, so it is never announced as a whole clear. The call
    // comes before the binding because it can change which storage the target uses.
    if (m_backMirror) BeforeTargetWrite(false);
    BindTargetFramebuffer();
    bool targetStencil = false;
    bool targetDepth = TargetDepth(&targetStencil);
    if (m_dirty & kDirtyDepth) {
        // A target without depth keeps the test off even when the state asks for it. The stored
        // state is unchanged and takes effect on a target that has depth.
        if (rs[GRRS_ZENABLE] && targetDepth) gl.Enable(GL_DEPTH_TEST);
        else gl.Disable(GL_DEPTH_TEST);
        gl.DepthFunc(CompareFunction(rs[GRRS_ZFUNC]));
        gl.DepthMask(rs[GRRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    }
    if (m_dirty & kDirtyBlend) {
        if (rs[GRRS_ALPHABLENDENABLE]) gl.Enable(GL_BLEND);
        else gl.Disable(GL_BLEND);
        uint32_t src = rs[GRRS_SRCBLEND], dst = rs[GRRS_DESTBLEND];
        // The two "both" factors set source and destination together.
        if (src == GRBLEND_BOTHSRCALPHA) gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else if (src == GRBLEND_BOTHINVSRCALPHA) gl.BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        else gl.BlendFunc(BlendFactor(src), BlendFactor(dst));
        float r, g, b, a;
        ColourOf(rs[GRRS_BLENDFACTOR], &r, &g, &b, &a);
        gl.BlendColor(r, g, b, a);
    }
    if (m_dirty & kDirtyRaster) {
        // Targets are drawn upside down, which turns the winding: a triangle that is
        // clockwise on screen is counter-clockwise to GL.
        uint32_t cull = rs[GRRS_CULLMODE];
        if (cull == GRCULL_CW) {
            gl.Enable(GL_CULL_FACE);
            // With counter-clockwise as the front, a triangle that is clockwise on screen is a
            // front face to GL, so GRCULL_CW removes front faces and GRCULL_CCW back faces.
            gl.CullFace(GL_FRONT);
        } else if (cull == GRCULL_CCW) {
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(GL_BACK);
        } else {
            gl.Disable(GL_CULL_FACE);
        }
        uint32_t fill = rs[GRRS_FILLMODE];
        gl.PolygonMode(GL_FRONT_AND_BACK, fill == GRFILL_POINT ? GL_POINT : fill == GRFILL_WIREFRAME ? GL_LINE : GL_FILL);
    }
    if (m_dirty & kDirtyColourMask) {
        uint32_t m = rs[GRRS_COLORWRITEENABLE];
        // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha: 0xF writes everything and 7
        // leaves alpha alone.
        gl.ColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }
    if (m_dirty & kDirtyStencil) {
        if (rs[GRRS_STENCILENABLE] && targetStencil) gl.Enable(GL_STENCIL_TEST);
        else gl.Disable(GL_STENCIL_TEST);
        // Reference and masks are cut to the eight bits that the stencil formats used here have.
        gl.StencilFunc(CompareFunction(rs[GRRS_STENCILFUNC]), GLint(rs[GRRS_STENCILREF] & 0xFF),
                       rs[GRRS_STENCILMASK] & 0xFF);
        gl.StencilOp(StencilOperation(rs[GRRS_STENCILFAIL]), StencilOperation(rs[GRRS_STENCILZFAIL]),
                     StencilOperation(rs[GRRS_STENCILPASS]));
        gl.StencilMask(rs[GRRS_STENCILWRITEMASK] & 0xFF);
    }
    if (m_dirty & kDirtyViewport) {
        gl.Viewport(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
        gl.DepthRange(m_viewport.minZ, m_viewport.maxZ);
    }
    if (m_shader) {
        // A script's shader does its own transforms and colouring; the fixed-function
        // program's values wait (still dirty) until it is back.
        gl.UseProgram(m_shader->Program());
        // Clip space is 2 units wide, so one pixel is 2 / width and half a pixel is 1 / width: a
        // viewport 640 wide sends 1 / 640.
        gl.Uniform2f(m_shader->PixelOffsetLocation(), 1.0f / float(m_viewport.width), 1.0f / float(m_viewport.height));
        gl.Uniform1i(m_shader->AlphaFuncLocation(), rs[GRRS_ALPHATESTENABLE] ? GLint(rs[GRRS_ALPHAFUNC]) : 0);
        gl.Uniform1i(m_shader->AlphaRefLocation(), GLint(rs[GRRS_ALPHAREF] & 0xFF));
        ApplySamplers();
        m_dirty &= kDirtyUniforms | kDirtyTransforms;
        return;
    }
    bool fog = rs[GRRS_FOGENABLE] != 0;
    // An out-of-range mode counts as no table fog, and table fog takes precedence over vertex fog
    // below.
    uint32_t table = rs[GRRS_FOGTABLEMODE] <= GRFOG_LINEAR ? rs[GRRS_FOGTABLEMODE] : GRFOG_NONE;
    // The variant number is made from the states that choose code paths, so changing one of them
    // can select another program with unchanged settings elsewhere.
    const GLFixedFunctionProgram& p = FixedFunctionProgram(GL_FixedFunctionVariant(
        m_textures[0] != nullptr, m_colourOp, m_alphaOp, rs[GRRS_SHADEMODE] == GRSHADE_FLAT,
        rs[GRRS_ALPHATESTENABLE] != 0, fog ? GLint(table) : -1, rs[GRRS_LIGHTING] != 0));
    gl.UseProgram(p.program);
    // Each program keeps its own uniform values: a different one gets all of them.
    if (&p != m_lastProgram) m_dirty |= kDirtyTransforms | kDirtyUniforms | kDirtyLights;
    m_lastProgram = &p;
    if (m_dirty & kDirtyTransforms) {
        float worldView[16];
        Multiply(worldView, m_world, m_view);
        // These are row-vector matrices stored by rows. Sent without transposing, their rows
        // become GL's columns, and GL's matrix times column vector gives the same result.
        gl.UniformMatrix4fv(p.worldView, 1, GL_FALSE, worldView);
        gl.UniformMatrix4fv(p.projection, 1, GL_FALSE, m_projection);
        // Table fog measures eye depth (w) under a projection that produces one.
        gl.Uniform1i(p.fogUseW, m_projection[11] != 0.0f ? 1 : 0);
    }
    if (m_dirty & kDirtyUniforms) {
        gl.Uniform2f(p.pixelOffset, 1.0f / float(m_viewport.width), 1.0f / float(m_viewport.height));
        gl.Uniform1i(p.lighting, rs[GRRS_LIGHTING] ? 1 : 0);
        float r, g, b, a;
        ColourOf(rs[GRRS_AMBIENT], &r, &g, &b, &a);
        gl.Uniform3f(p.ambient, r, g, b);
        gl.Uniform3f(p.materialAmbient, m_material.ambient.r, m_material.ambient.g, m_material.ambient.b);
        gl.Uniform3f(p.materialEmissive, m_material.emissive.r, m_material.emissive.g, m_material.emissive.b);
        gl.Uniform1i(p.flat, rs[GRRS_SHADEMODE] == GRSHADE_FLAT ? 1 : 0);
        gl.Uniform1i(p.alphaTest, rs[GRRS_ALPHATESTENABLE] ? 1 : 0);
        gl.Uniform1i(p.alphaFunc, GLint(rs[GRRS_ALPHAFUNC]));
        gl.Uniform1i(p.alphaRef, GLint(rs[GRRS_ALPHAREF] & 0xFF));
        gl.Uniform1i(p.colourOp, GLint(m_colourOp));
        gl.Uniform1i(p.alphaOp, GLint(m_alphaOp));
        uint32_t vertex = rs[GRRS_FOGVERTEXMODE] <= GRFOG_LINEAR ? rs[GRRS_FOGVERTEXMODE] : GRFOG_NONE;
        gl.Uniform1i(p.fogTableMode, fog ? GLint(table) : -1);
        // Vertex fog is used when fog is on and no table mode is chosen; in the other cases 0 is
        // sent so the two never add up.
        gl.Uniform1i(p.fogVertexMode, (fog && table == GRFOG_NONE) ? GLint(vertex) : 0);
        gl.Uniform1i(p.rangeFog, rs[GRRS_RANGEFOGENABLE] ? 1 : 0);
        gl.Uniform2f(p.fogRange, BitsFloat(rs[GRRS_FOGSTART]), BitsFloat(rs[GRRS_FOGEND]));
        ColourOf(rs[GRRS_FOGCOLOR], &r, &g, &b, &a);
        gl.Uniform3f(p.fogColour, r, g, b);
        gl.Uniform1i(p.texture, 0);
    }
    // Lights are kept in view space, so a new view moves them too.
    if (m_dirty & (kDirtyLights | kDirtyTransforms)) SendLights(p);
    ApplySamplers();
    // Sent with every draw because SetTexture marks the sampler bit alone and would not cause a
    // resend of the uniforms.
    gl.Uniform1i(p.hasTexture, m_textures[0] ? 1 : 0);
    m_dirty = 0;
}

void CGLDevice::SendLights(const GLFixedFunctionProgram& p) {
    // Starting from zero makes the arrays describe unlit slots. The fourth colour value tells the
    // kinds apart: 0 for unused, 1 for directional, 2 for point.
    float colour[kGrMaxLights][4] = {}, vector[kGrMaxLights][4] = {}, falloff[kGrMaxLights][4] = {};
    const float* v = m_view;
    for (int i = 0; i < kGrMaxLights; ++i) {
        const GrLight& light = m_lights[i];
        if (!m_lightEnabled[i] || (light.type != GRLIGHT_POINT && light.type != GRLIGHT_DIRECTIONAL)) continue;
        colour[i][0] = light.diffuse.r;
        colour[i][1] = light.diffuse.g;
        colour[i][2] = light.diffuse.b;
        if (light.type == GRLIGHT_DIRECTIONAL) {
            // Towards the light, turned by the view (row vector times its upper 3 x 3).
            const float* d = light.direction;
            float t[3];
            for (int k = 0; k < 3; ++k) t[k] = -(d[0] * v[k] + d[1] * v[4 + k] + d[2] * v[8 + k]);
            const float length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
            // A direction of zero length stays a zero vector, which avoids a division by zero.
            // Under an identity view, direction (0, 0, 1) becomes (0, 0, -1).
            for (int k = 0; k < 3; ++k) vector[i][k] = length > 0.0f ? t[k] / length : 0.0f;
            colour[i][3] = 1.0f;
        } else {
            const float* q = light.position;
            // A position also takes the view's translation from elements 12 to 14, which a
            // direction must not: position x 10 with translation -4 gives 6 under an unturned
            // view.
            for (int k = 0; k < 3; ++k) vector[i][k] = q[0] * v[k] + q[1] * v[4 + k] + q[2] * v[8 + k] + v[12 + k];
            falloff[i][0] = light.attenuation0;
            falloff[i][1] = light.attenuation1;
            falloff[i][2] = light.attenuation2;
            falloff[i][3] = light.range;
            colour[i][3] = 2.0f;
        }
    }
    gl.Uniform4fv(p.lightColour, kGrMaxLights, &colour[0][0]);
    gl.Uniform4fv(p.lightVector, kGrMaxLights, &vector[0][0]);
    gl.Uniform4fv(p.lightFalloff, kGrMaxLights, &falloff[0][0]);
}

GrResult CGLDevice::SetLight(uint32_t index, const GrLight& light) {
    if (index >= uint32_t(kGrMaxLights)) return GR_E_INVALIDCALL;
    m_lights[index] = light;
    // Lights have their own dirty bit, so moving one does not resend the rest of the uniforms.
    m_dirty |= kDirtyLights;
    return GR_OK;
}

GrResult CGLDevice::LightEnable(uint32_t index, bool enable) {
    if (index >= uint32_t(kGrMaxLights)) return GR_E_INVALIDCALL;
    m_lightEnabled[index] = enable;
    m_dirty |= kDirtyLights;
    return GR_OK;
}

GrResult CGLDevice::SetMaterial(const GrMaterial& material) {
    m_material = material;
    m_dirty |= kDirtyUniforms;
    return GR_OK;
}

const GLFixedFunctionProgram& CGLDevice::FixedFunctionProgram(uint32_t variant) {
    // A number outside the table falls back to the general program, which reads its settings from
    // uniforms.
    if (variant >= kGLFixedFunctionVariants) return m_program;
    if (m_variants.empty()) {
        // The table gets its full size at once and is not resized afterwards, because
        // m_lastProgram points into it and a reallocation would leave that pointer dangling.
        m_variants.resize(kGLFixedFunctionVariants);
        m_variantTried.assign(kGLFixedFunctionVariants, false);
    }
    GLFixedFunctionProgram& v = m_variants[variant];
    if (!m_variantTried[variant]) {
        // Marked before building, so a variant that does not compile costs one attempt. It is then
        // left blank, and its zero program name sends callers to the general program.
        m_variantTried[variant] = true;
        std::string error;
        if (!v.Build(&error, variant)) {
            Console_Main().Output("Built-in shader variant %u failed: %s\n", variant, error.c_str());
            v = GLFixedFunctionProgram{};
        }
    }
    return v.program ? v : m_program;
}

bool CGLDevice::SetupAttributes(uint32_t fvf, uint32_t baseOffset, uint32_t stride) {
    // Pre-transformed positions are never drawn by the engine.
    if (!(fvf & GRFVF_XYZ) || (fvf & GRFVF_XYZRHW)) return false;
    gl.BindVertexArray(m_vao);
    // The fields follow a fixed order with no gaps: position 12 bytes, normal 12, colour 4,
    // texture coordinates 8. Position, colour and coordinates thus sit at 0, 12 and 16 with a
    // stride of 24. The vertex buffer must be bound already, because each pointer call records the
    // buffer bound at that moment.
    uintptr_t offset = baseOffset;
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
    offset += 12;
    if (fvf & GRFVF_NORMAL) {
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
        offset += 12;
    } else {
        gl.DisableVertexAttribArray(1);
        gl.VertexAttrib4f(1, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (fvf & GRFVF_DIFFUSE) {
        // The colour word's bytes are blue, green, red, alpha.
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                               reinterpret_cast<const void*>(offset));
        offset += 4;
    } else {
        // A missing colour is fed as constant white, which leaves a multiplied texture colour
        // unchanged. With the array switched off, the same constant serves all vertices.
        gl.DisableVertexAttribArray(2);
        gl.VertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (fvf & GRFVF_TEX1) {
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
    } else {
        gl.DisableVertexAttribArray(3);
        gl.VertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    return true;
}

bool CGLDevice::SetupDeclaration(uint32_t baseOffset, uint32_t stride) {
    // The fixed inputs: position, normal, colour and the first texture coordinate. Other
    // elements take up room in the vertex but feed nothing.
    int32_t fed[4] = {-1, -1, -1, -1};
    for (size_t i = 0; i < m_declaration.size(); ++i) {
        const GrVertexElement& e = m_declaration[i];
        int input = -1;
        if (e.usage == GRDECLUSAGE_POSITION && e.usageIndex == 0) input = 0;
        else if (e.usage == GRDECLUSAGE_NORMAL && e.usageIndex == 0) input = 1;
        else if (e.usage == GRDECLUSAGE_COLOR && e.usageIndex == 0) input = 2;
        else if (e.usage == GRDECLUSAGE_TEXCOORD && e.usageIndex == 0) input = 3;
        if (input >= 0 && fed[input] < 0) fed[input] = int32_t(i);
    }
    // Without a position nothing can be placed, so the draw is refused before the vertex array is
    // touched.
    if (fed[0] < 0) return false;
    gl.BindVertexArray(m_vao);
    static const float kDefaults[4][4] = {{0, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    for (int input = 0; input < 4; ++input) {
        if (fed[input] < 0) {
            gl.DisableVertexAttribArray(GLuint(input));
            gl.VertexAttrib4f(GLuint(input), kDefaults[input][0], kDefaults[input][1], kDefaults[input][2],
                              kDefaults[input][3]);
            continue;
        }
        const GrVertexElement& e = m_declaration[size_t(fed[input])];
        const void* at = reinterpret_cast<const void*>(uintptr_t(baseOffset) + e.offset);
        gl.EnableVertexAttribArray(GLuint(input));
        // Colour words are normalised, so byte 255 arrives as 1.0, while UBYTE4 values keep their
        // size and 200 arrives as 200.0. The remaining types are floats whose number is one below
        // their component count: type 2 has three.
        if (e.type == GRDECLTYPE_D3DCOLOR)
            gl.VertexAttribPointer(GLuint(input), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at);
        else if (e.type == GRDECLTYPE_UBYTE4)
            gl.VertexAttribPointer(GLuint(input), 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride), at);
        else
            gl.VertexAttribPointer(GLuint(input), GLint(e.type) + 1, GL_FLOAT, GL_FALSE, GLsizei(stride), at);
    }
    return true;
}

void CGLDevice::NoteTargetWrites() {
    for (CGLSurface* target : m_targets)
        if (target) target->NoteWrite();
}

GLKnownDepth* CGLDevice::TargetKnownDepth() {
    bool stencil = false;
    // Null tells the callers that there is no depth buffer to keep a record of.
    if (!TargetDepth(&stencil)) return nullptr;
    return TargetIsBack() ? &m_backKnownDepth : &m_depthSurface->m_knownDepth;
}

void CGLDevice::BeforeDraw() {
    const uint32_t* rs = m_renderStates;
    // A draw that may write depth or stencil ends what is known of the buffer, so the next clear
    // is carried out. With depth writes and stencil off, the record survives the draw.
    if ((rs[GRRS_ZENABLE] && rs[GRRS_ZWRITEENABLE]) || rs[GRRS_STENCILENABLE])
        if (GLKnownDepth* known = TargetKnownDepth()) known->known = false;
    NoteTargetWrites();
}

GrResult CGLDevice::Draw(int32_t type, uint32_t first, uint32_t primitiveCount) {
    GLenum mode = PrimitiveMode(type);
    if (mode == GL_INVALID_ENUM) return GR_E_INVALIDCALL;
    BeforeDraw();
    gl.DrawArrays(mode, GLint(first), GLsizei(VertexCount(type, primitiveCount)));
    return GR_OK;
}

GrResult CGLDevice::PrepareStream(uint32_t startVertex, uint32_t* first) {
    if (m_needsReset) return GR_E_DEVICELOST;
    // A zero stride is refused here also because the code below divides by it.
    if (!m_stream || m_stream->IsLocked() || m_streamStride == 0) return GR_E_INVALIDCALL;
    ApplyState();
    // A stream that starts on a whole vertex is drawn from the buffer's start, its offset counted
    // in vertices: the inputs then stay as they are from one draw of the buffer to the next.
    uint32_t base = m_streamOffset;
    *first = startVertex;
    // An offset of 240 with stride 24 and start 5 becomes first 15 at base 0. An offset of 250 is
    // not a multiple of 24, so it remains the base and first stays 5.
    if (base % m_streamStride == 0) {
        *first += base / m_streamStride;
        base = 0;
    }
    return SetupInputs(m_stream->Name(), base, m_streamStride) ? GR_OK : GR_E_INVALIDCALL;
}

GrResult CGLDevice::DrawPrimitive(int32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    // A lost device is let through with a count of zero, so that PrepareStream can report the loss
    // instead of an invalid call.
    if (primitiveCount == 0 && !m_needsReset) return GR_E_INVALIDCALL;
    uint32_t first = 0;
    const GrResult r = PrepareStream(startVertex, &first);
    return Gr_Failed(r) ? r : Draw(type, first, primitiveCount);
}

GrResult CGLDevice::DrawQuads(uint32_t startVertex, uint32_t quadCount) {
    if (quadCount == 0 && !m_needsReset) return GR_E_INVALIDCALL;
    uint32_t first = 0;
    const GrResult r = PrepareStream(startVertex, &first);
    if (Gr_Failed(r)) return r;
    BeforeDraw();
    // Each corner index is shaded once per draw; the triangles are the list's own.
    for (uint32_t done = 0; done < quadCount;) {
        const uint32_t n = std::min(quadCount - done, kQuadsPerDraw);
        // The indices start over at 0 in each batch, and the base vertex moves them on by six
        // vertices per finished quad. Passing null as the offset reads the index buffer held by
        // m_vao from its start.
        gl.DrawElementsBaseVertex(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr, GLint(first + done * 6));
        done += n;
    }
    return GR_OK;
}

GrResult CGLDevice::DrawPrimitiveUP(int32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) {
    if (m_needsReset) return GR_E_DEVICELOST;
    if (!data || stride == 0 || primitiveCount == 0) return GR_E_INVALIDCALL;
    ApplyState();
    // Widened before multiplying so that a large draw does not overflow 32 bits. Two strip
    // triangles with stride 24 need 4 * 24 = 96 bytes.
    size_t bytes = size_t(VertexCount(type, primitiveCount)) * stride;
    gl.BindBuffer(GL_ARRAY_BUFFER, m_userBuffer);
    // BufferData gives the buffer new storage and copies the data, so earlier draws keep theirs
    // and the caller's memory is free once this returns.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
    if (!SetupInputs(m_userBuffer, 0, stride)) return GR_E_INVALIDCALL;
    GrResult r = Draw(type, 0, primitiveCount);
    // Drawing from memory leaves no stream source behind.
    m_stream = nullptr;
    m_streamOffset = m_streamStride = 0;
    return r;
}

GrResult CGLDevice::SetTexture(uint32_t stage, IGrTexture* texture) {
    if (stage >= uint32_t(kGrTextureStages)) return GR_E_INVALIDCALL;
    CGLTexture* t = static_cast<CGLTexture*>(texture);
    // Setting the same texture again marks nothing, which spares a bind in runs of draws that
    // share one.
    if (m_textures[stage] != t) {
        m_textures[stage] = t;
        m_dirtySamplers |= 1u << stage;
    }
    return GR_OK;
}

GrResult CGLDevice::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) {
    int32_t tw, th;
    TargetSize(&tw, &th);
    if (!out || width < 1 || height < 1 || x < 0 || y < 0 || x + width > tw || y + height > th)
        return GR_E_INVALIDCALL;
    if (m_needsReset) return GR_E_DEVICELOST;
    // A mirrored picture is first brought into the back buffer, as the read below goes to the back
    // buffer's own surface.
    if (TargetIsBack()) MaterialiseBack();
    CGLSurface* target = m_targets[0];
    CGLSurface* plain = nullptr;
    if (!TargetIsBack() && target->Samples() > 0) {
        // Resolved into a plain copy first.
        if (Gr_Failed(CreateRenderTarget(tw, th, target->GetFormat(), 0, false, reinterpret_cast<IGrSurface**>(&plain))))
            return GR_E_OUTOFVIDEOMEMORY;
        if (Gr_Failed(StretchRect(target, nullptr, plain, nullptr, GRTEXF_POINT))) {
            plain->Release();
            return GR_E_INVALIDCALL;
        }
        target = plain;
    }
    if (!m_readFbo) gl.GenFramebuffers(1, &m_readFbo);
    GrResult result = GR_OK;
    // The rows are written without padding, four bytes per pixel in blue, green, red, alpha order,
    // so out must have room for width * height * 4 bytes.
    if (TargetIsBack() ? BindSurface(GL_READ_FRAMEBUFFER, m_readFbo, m_backSurface)
                       : BindSurface(GL_READ_FRAMEBUFFER, m_readFbo, target)) {
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // Rows are stored top first, so GL's first row is the top one.
        gl.ReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    } else {
        result = GR_E_INVALIDCALL;
    }
    // The surface is detached from the scratch framebuffer before the plain copy is released, so
    // that its storage is not kept alive by the attachment.
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_readFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    if (plain) plain->Release();
    BindTargetFramebuffer();
    return result;
}

void CGLDevice::ForgetTexture(CGLTexture* texture) {
    for (int s = 0; s < kGrTextureStages; ++s)
        if (m_textures[s] == texture) {
            // The pointer is borrowed, so it must be gone before the texture is. The dirty bit
            // makes the next draw bind name 0 on that stage.
            m_textures[s] = nullptr;
            m_dirtySamplers |= 1u << s;
        }
}

namespace {

// Waits until the draws that fence stands for are done, and lets it go.
void WaitFor(GLsync fence) {
    // Each wait lasts at most one second and is repeated on a timeout; a finished or failed wait
    // ends the loop. The flush bit makes sure the fence is sent to the driver, as waiting for an
    // unsent one might never end.
    while (gl.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {
    }
    gl.DeleteSync(fence);
}

}  // namespace

// The present has sent the frame's last draws: the fence set after them stands for the frame.
void CGLDevice::FenceFrame() {
    // The slots form a ring, so taking one waits for the frame that used it last and bounds how
    // many frames may be under way. With three slots, frame 7 would take slot 1 and wait for frame
    // 4.
    const size_t slot = size_t(m_frame % kFrameFences);
    if (m_frameFences[slot]) {
        WaitFor(m_frameFences[slot]);
        m_framesDone = std::max(m_framesDone, m_fencedFrames[slot]);
    }
    m_frameFences[slot] = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_fencedFrames[slot] = m_frame;
    ++m_frame;
}

void CGLDevice::WaitForFrame(uint64_t frame) {
    if (frame <= m_framesDone) return;
    // The current frame has no fence yet, so one is set and waited for on the spot. The frame can
    // still gain draws afterwards, so just the frames before it are recorded as done.
    if (frame >= m_frame) {
        WaitFor(gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        m_framesDone = m_frame - 1;
        return;
    }
    for (size_t slot = 0; slot < kFrameFences; ++slot) {
        // Older fences are waited for along with the wanted one, which frees their slots; fences
        // of later frames are left alone.
        if (!m_frameFences[slot] || m_fencedFrames[slot] > frame) continue;
        WaitFor(m_frameFences[slot]);
        m_frameFences[slot] = nullptr;
        m_framesDone = std::max(m_framesDone, m_fencedFrames[slot]);
    }
    // A frame older than every fence kept was waited for when its slot was taken again.
    m_framesDone = std::max(m_framesDone, frame);
}

void CGLDevice::ForgetVertexBuffer(CGLVertexBuffer* buffer) {
    // The stream pointer is borrowed, so it is dropped here before it can dangle, and the next
    // draw from the stream is refused until another buffer is set.
    if (m_stream == buffer) m_stream = nullptr;
    // Its name may come back with another buffer, which the inputs do not point at.
    ForgetBufferName(buffer->Name());
}
