// Surfaces and render targets of the OpenGL back-end.
//
// Render targets other than the back buffer are gathered in one framebuffer object, re-attached
// whenever the set changes. Like the back buffer they are drawn upside down, so every surface
// holds its top row first and copies between surfaces need no flip.
#include <algorithm>
#include <cstring>

#include "Files/Graphics_API/GL/GL_Device.h"

namespace {

// Uploads and readbacks bind here and then unbind, so the textures bound to the stages a draw
// samples from stay as they were. The unit stays active afterwards, so code that binds a texture
// must select its own unit first.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

// Maps a device depth format to GL storage and tells whether it carries stencil bits. For other
// formats it returns false and leaves both outputs unset, so the caller must test the result
// before it reads them.
bool DepthFormatInfo(uint32_t format, GLenum* internalFormat, bool* stencil) {
    switch (format) {
        case GRFMT_D24S8: *internalFormat = GL_DEPTH24_STENCIL8; *stencil = true; return true;
        case GRFMT_D16: *internalFormat = GL_DEPTH_COMPONENT16; *stencil = false; return true;
        case GRFMT_D32: *internalFormat = GL_DEPTH_COMPONENT32; *stencil = false; return true;
        default: return false;
    }
}

}  // namespace

// ---- surfaces -------------------------------------------------------------------------

CGLSurface::CGLSurface(std::shared_ptr<GLContextLife> life, Kind kind, int32_t width, int32_t height, uint32_t format)
    : m_life(std::move(life)), m_kind(kind), m_width(width), m_height(height), m_format(format) {
    NoteWrite();
}

// Once the context is gone its GL names are gone too, so nothing may be called on it. While it
// lives, the device is told first, so that its framebuffer attachments are rebuilt before the next
// use of other targets. The device pointer can be null while the context is still alive.
CGLSurface::~CGLSurface() {
    if (!m_life->alive) return;
    if (m_life->device) m_life->device->ForgetSurface(this);
    if (m_renderbuffer) gl.DeleteRenderbuffers(1, &m_renderbuffer);
}

// Gives the caller a CPU copy of the level, not GL memory: the pointer stays valid until
// UnlockRect, which sends the changes back. One lock at a time is allowed, and only surfaces
// backed by a texture qualify. An empty, inverted or overhanging rectangle is refused before any
// state changes.
GrResult CGLSurface::LockRect(GrLockedRect* locked, const GrRect* rect, uint32_t flags) {
    if (!locked || m_locked || !m_lockable || !m_texture || !m_life->alive) return GR_E_INVALIDCALL;
    GrRect r = rect ? *rect : GrRect{0, 0, m_width, m_height};
    if (r.left < 0 || r.top < 0 || r.right > m_width || r.bottom > m_height || r.left >= r.right || r.top >= r.bottom)
        return GR_E_INVALIDCALL;
    // The whole level comes back to the CPU; rows are stored top first.
    m_lockData.assign(size_t(m_width) * size_t(m_height) * 4, 0);
    gl.ActiveTexture(kUploadUnit);
    gl.BindTexture(GL_TEXTURE_2D, m_texture->name);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GetTexImage can only return a whole level, so even a lock of one texel reads everything
    // back.
    gl.GetTexImage(GL_TEXTURE_2D, m_level, GL_BGRA, GL_UNSIGNED_BYTE, m_lockData.data());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    locked->pitch = m_width * 4;
    // The pointer addresses the rectangle's first texel inside the full-width copy, and the pitch
    // stays that of the full row. With a width of 100, left 10 and top 2, the pitch is 400 and the
    // offset 2 * 400 + 10 * 4 = 840 bytes.
    locked->bits = m_lockData.data() + size_t(r.top) * size_t(locked->pitch) + size_t(r.left) * 4;
    m_locked = true;
    m_lockedRect = r;
    m_lockFlags = flags;
    return GR_OK;
}

// Ends the lock and, unless it was read-only, uploads the locked rectangle alone; texels the
// caller wrote outside it are dropped. If the context died during the lock the upload is skipped,
// but the call still succeeds and frees the copy.
GrResult CGLSurface::UnlockRect() {
    if (!m_locked) return GR_E_INVALIDCALL;
    m_locked = false;
    if (!(m_lockFlags & GRLOCK_READONLY) && m_life->alive && m_texture) {
        NoteWrite();
        // The device has to hear of the change before the upload, while the texture still holds
        // its old content.
        if (m_life->device) m_life->device->TextureWillChange(m_texture.get());
        const GrRect& r = m_lockedRect;
        gl.ActiveTexture(kUploadUnit);
        gl.BindTexture(GL_TEXTURE_2D, m_texture->name);
        // The source rows are as wide as the surface, not as the rectangle. Without this row
        // length GL would step by the rectangle's width and shear every row after the first.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, m_width);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, m_level, r.left, r.top, r.right - r.left, r.bottom - r.top, GL_BGRA,
                         GL_UNSIGNED_BYTE, m_lockData.data() + (size_t(r.top) * size_t(m_width) + size_t(r.left)) * 4);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }
    m_lockData.clear();
    m_lockData.shrink_to_fit();
    return GR_OK;
}

// ---- the device's render targets ------------------------------------------------------

void CGLDevice::CreateBackSurfaces() {
    // The back surface object is made once and then only updated, so a pointer to it that a caller
    // kept across a reset shows the new size and format. The depth surface, in contrast, is
    // replaced each time.
    if (!m_backSurface) m_backSurface = new CGLSurface(m_life, CGLSurface::Kind::BackColour, 0, 0, 0);
    m_backSurface->m_width = m_params.backBufferWidth;
    m_backSurface->m_height = m_params.backBufferHeight;
    m_backSurface->m_format = m_params.backBufferFormat;
    // Sample counts of 0 and 1 are both stored as 0, here and in the create calls, so that
    // comparing Samples() between surfaces never sees two values for "not multisampled".
    m_backSurface->m_samples = m_params.multiSampleType > 1 ? m_params.multiSampleType : 0;
    if (m_backDepthSurface) {
        m_backDepthSurface->Release();
        m_backDepthSurface = nullptr;
    }
    if (m_params.enableAutoDepthStencil) {
        m_backDepthSurface = new CGLSurface(m_life, CGLSurface::Kind::BackDepth, m_params.backBufferWidth,
                                            m_params.backBufferHeight, m_params.autoDepthStencilFormat);
        m_backDepthSurface->m_hasStencil = m_hasStencil;
        m_backDepthSurface->m_samples = m_backSurface->m_samples;
    }
    // Creation and resets put the back buffer back as the only target.
    ReleaseTargets();
    // Each slot holds a reference of its own, apart from the one the device keeps through
    // m_backSurface and m_backDepthSurface. ReleaseTargets can therefore drop the slots without
    // destroying the back surfaces.
    m_targets[0] = m_backSurface;
    m_backSurface->AddRef();
    m_depthSurface = m_backDepthSurface;
    if (m_depthSurface) m_depthSurface->AddRef();
    m_targetsDirty = true;
}

// Leaves slot 0 empty, a state SetRenderTarget does not allow. CreateBackSurfaces fills it again
// straight away, and other callers must not draw or ask for the target's size in between.
void CGLDevice::ReleaseTargets() {
    for (CGLSurface*& t : m_targets) {
        if (t) t->Release();
        t = nullptr;
    }
    if (m_depthSurface) m_depthSurface->Release();
    m_depthSurface = nullptr;
    m_targetsDirty = true;
}

// The names are set to zero because the users of these framebuffers create them on demand when
// they find a zero.
void CGLDevice::ReleaseTargetFramebuffers() {
    for (GLuint* fbo : {&m_targetFbo, &m_readFbo, &m_copyFbo})
        if (*fbo) {
            gl.DeleteFramebuffers(1, fbo);
            *fbo = 0;
        }
}

void CGLDevice::TargetSize(int32_t* width, int32_t* height) const {
    if (TargetIsBack()) {
        *width = m_params.backBufferWidth;
        *height = m_params.backBufferHeight;
    } else {
        *width = m_targets[0]->GetWidth();
        *height = m_targets[0]->GetHeight();
    }
}

// Tells whether depth testing can work with the current first target, and through the output
// whether stencil can. BindTargetFramebuffer attaches the depth surface only if this returns true,
// so a mismatched pair draws without depth instead of failing.
bool CGLDevice::TargetDepth(bool* stencil) const {
    *stencil = false;
    if (TargetIsBack()) {
        *stencil = m_hasStencil;
        return m_hasDepth;
    }
    // A 1024x768 depth surface serves an 800x600 target, but an 800x600 one does not serve a
    // 1024x768 target. The back buffer's own depth surface never serves another target, as it has
    // no renderbuffer that could be attached.
    const CGLSurface* d = m_depthSurface;
    const CGLSurface* t = m_targets[0];
    // A depth buffer serves a target with the same sample count that it covers.
    if (!d || d->IsBack() || d->Samples() != t->Samples() || d->GetWidth() < t->GetWidth() ||
        d->GetHeight() < t->GetHeight())
        return false;
    *stencil = d->HasStencil();
    return true;
}

// Makes the current targets the framebuffer that draws go to. Attachments are rebuilt only if
// m_targetsDirty says the set changed, so code that changes a target or the depth surface must set
// that flag. Functions that bind scratch framebuffers call this at the end to restore the binding.
void CGLDevice::BindTargetFramebuffer() {
    if (TargetIsBack()) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
        return;
    }
    if (!m_targetFbo) gl.GenFramebuffers(1, &m_targetFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_targetFbo);
    if (!m_targetsDirty) return;
    m_targetsDirty = false;
    GLenum buffers[4];
    int32_t count = 0;
    for (int32_t i = 0; i < 4; ++i) {
        GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0 + i);
        const CGLSurface* s = m_targets[i];
        // Later targets whose sample count differs from the first one's are left out, because GL
        // treats a framebuffer with mixed counts as incomplete.
        if (s && s->IsColour() && !s->IsBack() && (i == 0 || s->Samples() == m_targets[0]->Samples())) {
            if (s->TextureName())
                gl.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, s->TextureName(), s->Level());
            else
                gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, s->Renderbuffer());
            buffers[i] = attachment;
            // The count runs up to the last used slot, and gaps hold GL_NONE, so that fragment
            // output i always lands in target i. With targets 0 and 2 set, the list is attachment
            // 0, none, attachment 2 and the count is 3.
            count = i + 1;
        } else {
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
            buffers[i] = GL_NONE;
        }
    }
    gl.DrawBuffers(std::max(count, 1), buffers);
    bool stencil = false;
    bool depth = TargetDepth(&stencil);
    // Both depth and stencil are detached first. Going from a D24S8 surface to a D16 one replaces
    // only the depth attachment, and the old stencil would otherwise stay attached.
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depth)
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                   GL_RENDERBUFFER, m_depthSurface->Renderbuffer());
}

// Prepares one surface as the source or the destination of a blit. Ordinary surfaces are attached
// to the scratch framebuffer; the back buffer uses its own. False means the surface cannot play
// that role, which StretchRect reports as an invalid call. The binding has changed even on some
// failures, so the caller must restore it.
bool CGLDevice::BindSurface(GLenum target, GLuint scratch, CGLSurface* s) {
    if (!s || !s->IsColour()) return false;
    if (s->IsBack()) {
        if (target == GL_READ_FRAMEBUFFER) {
            // Reading goes through the single-sample framebuffer, which has to receive the
            // multisampled content first.
            Resolve();
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_backFbo);
            gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
            return true;
        }
        // A multisampled back buffer cannot take a copy; the plain one is overwritten by the
        // next resolve.
        if (m_msFbo) return false;
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_backFbo);
        return true;
    }
    // Multisampled surfaces can be copied from but not into.
    if (target == GL_DRAW_FRAMEBUFFER && s->Samples() > 0) return false;
    gl.BindFramebuffer(target, scratch);
    if (s->TextureName())
        gl.FramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s->TextureName(), s->Level());
    else
        gl.FramebufferRenderbuffer(target, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s->Renderbuffer());
    if (target == GL_READ_FRAMEBUFFER) gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    else gl.DrawBuffer(GL_COLOR_ATTACHMENT0);
    return gl.CheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
}

GrResult CGLDevice::CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t multiSample,
                                       bool lockable, IGrSurface** surface) {
    if (!surface) return GR_E_INVALIDCALL;
    *surface = nullptr;
    if (!SizeFits(width, height)) return GR_E_INVALIDCALL;
    GLenum internalFormat, uploadFormat, uploadType;
    int32_t bpp;
    if (!CGLTexture::FormatInfo(format, &internalFormat, &uploadFormat, &uploadType, &bpp)) return GR_E_NOTAVAILABLE;
    int32_t samples = multiSample > 1 ? multiSample : 0;
    // LockRect works through a texture, while multisampled storage is a renderbuffer, so the two
    // requests exclude each other.
    if (lockable && samples) return GR_E_INVALIDCALL;
    // Errors left over from earlier calls would be taken for a failed allocation by the GetError
    // check below.
    GL_ClearErrors();
    auto* s = new CGLSurface(m_life, CGLSurface::Kind::Colour, width, height, format);
    s->m_samples = samples;
    s->m_lockable = lockable;
    if (samples) {
        gl.GenRenderbuffers(1, &s->m_renderbuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, s->m_renderbuffer);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    } else {
        GLuint name = 0;
        gl.GenTextures(1, &name);
        s->m_texture = std::make_shared<GLTextureName>(m_life, name, format == GRFMT_A8R8G8B8);
        gl.ActiveTexture(kUploadUnit);
        gl.BindTexture(GL_TEXTURE_2D, name);
        gl.TexImage2D(GL_TEXTURE_2D, 0, CGLTexture::TextureFormat(internalFormat), width, height, 0, uploadFormat,
                      uploadType, nullptr);
        // The texture has a single level. With GL's default maximum level, a mipmapped
        // minification filter would find the chain incomplete and the texture would sample as
        // black.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }
    if (gl.GetError() != GL_NO_ERROR) {
        s->Release();
        return GR_E_OUTOFVIDEOMEMORY;
    }
    *surface = s;
    return GR_OK;
}

// Depth surfaces are always renderbuffers, so they cannot be locked or sampled; the lockable
// argument is ignored. Format and size are checked before anything is allocated.
GrResult CGLDevice::CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format, int32_t multiSample,
                                              bool, IGrSurface** surface) {
    if (!surface) return GR_E_INVALIDCALL;
    *surface = nullptr;
    if (!SizeFits(width, height)) return GR_E_INVALIDCALL;
    GLenum internalFormat;
    bool stencil;
    if (!DepthFormatInfo(format, &internalFormat, &stencil)) return GR_E_NOTAVAILABLE;
    int32_t samples = multiSample > 1 ? multiSample : 0;
    GL_ClearErrors();
    auto* s = new CGLSurface(m_life, CGLSurface::Kind::Depth, width, height, format);
    s->m_samples = samples;
    s->m_hasStencil = stencil;
    gl.GenRenderbuffers(1, &s->m_renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, s->m_renderbuffer);
    if (samples) gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else gl.RenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (gl.GetError() != GL_NO_ERROR) {
        s->Release();
        return GR_E_OUTOFVIDEOMEMORY;
    }
    *surface = s;
    return GR_OK;
}

// Slot 0 can be replaced but not emptied, while null clears the other slots. Depth surfaces are
// refused. Nothing is bound here: the flags make the next BindTargetFramebuffer attach the new
// set.
GrResult CGLDevice::SetRenderTarget(uint32_t index, IGrSurface* surface) {
    if (index >= uint32_t(std::max(1, m_caps.numSimultaneousRTs)) || index >= 4) return GR_E_INVALIDCALL;
    auto* s = static_cast<CGLSurface*>(surface);
    if ((index == 0 && !s) || (s && !s->IsColour())) return GR_E_INVALIDCALL;
    // The new reference is taken before the old one is dropped, so that setting the surface
    // already in the slot cannot destroy it in between.
    if (s) s->AddRef();
    if (m_targets[index]) m_targets[index]->Release();
    m_targets[index] = s;
    m_targetsDirty = true;
    // Whether depth and stencil can be used depends on the colour target as well, as TargetDepth
    // shows, so these states must be applied again.
    m_dirty |= kDirtyDepth | kDirtyStencil | kDirtyColourMask;
    if (index == 0) {
        // A new first target brings a viewport over all of it.
        int32_t w, h;
        TargetSize(&w, &h);
        m_viewport = GrViewport{0, 0, w, h, 0.0f, 1.0f};
        m_dirty |= kDirtyViewport | kDirtyUniforms;
    }
    return GR_OK;
}

// The caller receives a reference of its own and must release it. An empty slot gives
// GR_E_NOTAVAILABLE, whereas an index past the four slots is an invalid call.
GrResult CGLDevice::GetRenderTarget(uint32_t index, IGrSurface** surface) {
    if (!surface) return GR_E_INVALIDCALL;
    *surface = nullptr;
    if (index >= 4) return GR_E_INVALIDCALL;
    if (!m_targets[index]) return GR_E_NOTAVAILABLE;
    m_targets[index]->AddRef();
    *surface = m_targets[index];
    return GR_OK;
}

// Null removes the depth surface. Size and sample count are not compared with the target here;
// TargetDepth does that at binding time, so target and depth surface may be set in either order.
GrResult CGLDevice::SetDepthStencilSurface(IGrSurface* surface) {
    auto* s = static_cast<CGLSurface*>(surface);
    if (s && s->IsColour()) return GR_E_INVALIDCALL;
    if (s) s->AddRef();
    if (m_depthSurface) m_depthSurface->Release();
    m_depthSurface = s;
    m_targetsDirty = true;
    m_dirty |= kDirtyDepth | kDirtyStencil;
    return GR_OK;
}

GrResult CGLDevice::GetDepthStencilSurface(IGrSurface** surface) {
    if (!surface) return GR_E_INVALIDCALL;
    *surface = nullptr;
    if (!m_depthSurface) return GR_E_NOTAVAILABLE;
    m_depthSurface->AddRef();
    *surface = m_depthSurface;
    return GR_OK;
}

// Copies colour between two different surfaces, scaling if the rectangles differ in size. The
// steps are: check the rectangles, defer or settle a pending back buffer copy, resolve a
// multisampled source if needed, blit, then detach the scratch framebuffers and bind the draw
// target again.
GrResult CGLDevice::StretchRect(IGrSurface* source, const GrRect* sourceRect, IGrSurface* destination,
                                const GrRect* destinationRect, uint32_t filter) {
    if (m_needsReset) return GR_E_DEVICELOST;
    auto* src = static_cast<CGLSurface*>(source);
    auto* dst = static_cast<CGLSurface*>(destination);
    if (!src || !dst || src == dst || !src->IsColour() || !dst->IsColour()) return GR_E_INVALIDCALL;
    GrRect sr = sourceRect ? *sourceRect : GrRect{0, 0, src->GetWidth(), src->GetHeight()};
    GrRect dr = destinationRect ? *destinationRect : GrRect{0, 0, dst->GetWidth(), dst->GetHeight()};
    auto inside = [](const GrRect& r, const CGLSurface* s) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s->GetWidth() &&
               r.bottom <= s->GetHeight();
    };
    if (!inside(sr, src) || !inside(dr, dst)) return GR_E_INVALIDCALL;
    if (m_backMirror || dst->IsBack()) {
        // A whole unscaled copy of a surface that could be the back buffer's storage is left
        // to be made when something would see it (m_backMirror); any other copy touching the
        // back buffer or the mirrored surface needs the back buffer's real content first.
        const GrRect whole{0, 0, dst->GetWidth(), dst->GetHeight()};
        auto same = [](const GrRect& a, const GrRect& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        if (dst->IsBack() && !m_msFbo && src->m_texture && src->m_texture->likeBackBuffer && src->Level() == 0 &&
            src->GetWidth() == dst->GetWidth() && src->GetHeight() == dst->GetHeight() && same(sr, whole) &&
            same(dr, whole)) {
            // Only the texture is remembered and no pixels move. For example, a whole 1280x720
            // target copied to a 1280x720 back buffer without multisampling ends here, provided
            // its texture is marked as like the back buffer.
            m_backMirror = src->m_texture;
            return GR_OK;
        }
        // Writing to the mirrored texture would change what the back buffer is meant to show, so
        // the pending copy is made first. Merely reading from that texture does not need this.
        if (src->IsBack() || dst->IsBack() || (m_backMirror && dst->m_texture == m_backMirror)) MaterialiseBack();
    }
    if (!m_readFbo) gl.GenFramebuffers(1, &m_readFbo);
    if (!m_copyFbo) gl.GenFramebuffers(1, &m_copyFbo);
    // The scissor test clips blits too, so a scissor set for drawing would cut the copy.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_dirty |= kDirtyColourMask;
    GrResult result = GR_OK;
    GLuint resolved = 0;
    bool sameSize = sr.right - sr.left == dr.right - dr.left && sr.bottom - sr.top == dr.bottom - dr.top;
    // GL does not scale while it resolves samples. A 640x480 source going to 320x240 therefore
    // passes through a plain texture, while a copy between identical rectangles resolves directly.
    // The back buffer is left out because BindSurface resolves it.
    if (src->Samples() > 0 && !src->IsBack() && !(sameSize && sr.left == dr.left && sr.top == dr.top)) {
        // A multisampled source is resolved whole first; only then may it be scaled or moved.
        auto* plain = new CGLSurface(m_life, CGLSurface::Kind::Colour, src->GetWidth(), src->GetHeight(),
                                     src->GetFormat());
        gl.GenTextures(1, &resolved);
        plain->m_texture = std::make_shared<GLTextureName>(m_life, resolved);
        gl.ActiveTexture(kUploadUnit);
        gl.BindTexture(GL_TEXTURE_2D, resolved);
        gl.TexImage2D(GL_TEXTURE_2D, 0, CGLTexture::TextureFormat(GL_RGBA8), src->GetWidth(), src->GetHeight(), 0,
                      GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        if (BindSurface(GL_READ_FRAMEBUFFER, m_readFbo, src) && BindSurface(GL_DRAW_FRAMEBUFFER, m_copyFbo, plain)) {
            gl.BlitFramebuffer(0, 0, src->GetWidth(), src->GetHeight(), 0, 0, src->GetWidth(), src->GetHeight(),
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // From here on the plain copy stands in for the source. It has the same size, so the
            // source rectangle still fits unchanged.
            src = plain;
        } else {
            result = GR_E_INVALIDCALL;
        }
        if (Gr_Failed(result)) {
            plain->Release();
        } else {
            // Kept alive until the copy below is done.
            src->AddRef();
            plain->Release();
        }
    }
    if (!Gr_Failed(result)) {
        // An unscaled copy samples every texel at its centre, where the linear filter gives the
        // texel itself: asking for the nearest lets the driver copy memory instead of filtering.
        const GLenum glFilter = filter == GRTEXF_LINEAR && !sameSize ? GL_LINEAR : GL_NEAREST;
        if (BindSurface(GL_READ_FRAMEBUFFER, m_readFbo, src) && BindSurface(GL_DRAW_FRAMEBUFFER, m_copyFbo, dst)) {
            // Noted only after both surfaces were bound, so a refused copy does not count as a
            // write.
            dst->NoteWrite();
            gl.BlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                               GL_COLOR_BUFFER_BIT, glFilter);
        } else {
            result = GR_E_INVALIDCALL;
        }
        // A non-zero name here means src is the temporary surface, and this drops its last
        // reference. The caller's own source is never released.
        if (resolved) src->Release();
    }
    // Detach so that no scratch framebuffer keeps a surface's storage alive.
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_readFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_copyFbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    BindTargetFramebuffer();
    return result;
}

GrResult CGLDevice::UpdateTexture(IGrTexture* source, IGrTexture* destination) {
    auto* src = static_cast<CGLTexture*>(source);
    auto* dst = static_cast<CGLTexture*>(destination);
    if (!src || !dst || src == dst) return GR_E_INVALIDCALL;
    return dst->CopyFrom(*src) ? GR_OK : GR_E_INVALIDCALL;
}

// Reads part of a texture level without fetching all of it, as LockRect has to. The caller
// supplies a non-empty rectangle within the level and a buffer for its tightly packed rows. On
// false the buffer is untouched.
bool CGLDevice::ReadTextureRect(GLuint texture, int32_t level, const GrRect& rect, GLenum format, GLenum type,
                                void* out) {
    if (!m_readFbo) gl.GenFramebuffers(1, &m_readFbo);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    const bool ok = gl.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // GL pads rows to 4 bytes by default: a row of three 3-byte texels would take 12 bytes
        // instead of 9 and overrun a tight buffer.
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        // Texture rows are stored top first, so GL's first row is the top one.
        gl.ReadPixels(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, format, type, out);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    // Detached on failure as well, so that the scratch framebuffer does not keep the texture's
    // storage alive after its deletion.
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    BindTargetFramebuffer();
    return ok;
}

void CGLDevice::ForgetSurface(CGLSurface* surface) {
    // The device holds a reference to what is set, so only attachments can still name it.
    (void)surface;
    // GL may hand a deleted name out again, so the attachments are set anew at the next bind
    // instead of being taken as current.
    m_targetsDirty = true;
}
