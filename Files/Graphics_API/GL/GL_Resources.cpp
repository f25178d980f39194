// Vertex buffers and textures of the OpenGL back-end.
#include <algorithm>
#include <cstring>
#include <new>

#include "Files/Graphics_API/GL/GL_Device.h"

namespace {
// Uploads bind textures on a unit that drawing never uses, so bindings stay as set.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

// A dynamic buffer's store stays mapped while it lives. Mapping and unmapping at every lock
// makes a driver that runs GL on a thread of its own wait for that thread each time; a store
// that stays mapped asks nothing of GL between its writes and the draws that read them.
constexpr GLbitfield kKeptMapping = GL_MAP_READ_BIT | GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
// A discard moves a buffer with kept stores on to its next store, and back to the first after
// the last: a store is written again only once the draws sent before the buffer left it are done.
constexpr size_t kKeptStores = 3;

// A buffer name holding a store of length bytes mapped for its whole life; no name when GL
// refuses.
CGLVertexBuffer::Store KeptStore(uint32_t length) {
    // Storage made by BufferStorage cannot be resized, so length is final. The buffer is left
    // bound to GL_ARRAY_BUFFER.
    CGLVertexBuffer::Store store;
    gl.GenBuffers(1, &store.name);
    gl.BindBuffer(GL_ARRAY_BUFFER, store.name);
    // Errors from earlier calls would otherwise look like a refusal of the storage.
    GL_ClearErrors();
    gl.BufferStorage(GL_ARRAY_BUFFER, GLsizeiptr(length), nullptr, kKeptMapping);
    if (gl.GetError() == GL_NO_ERROR)
        store.mapping = static_cast<uint8_t*>(gl.MapBufferRange(GL_ARRAY_BUFFER, 0, length, kKeptMapping));
    // Refused storage and a failed mapping both end here. The zero name tells CreateVertexBuffer
    // to fall back to an ordinary buffer, and makes a discarding lock fail.
    if (!store.mapping) {
        gl.DeleteBuffers(1, &store.name);
        store.name = 0;
    }
    return store;
}
}  // namespace

// ---- vertex buffers -------------------------------------------------------------------

CGLVertexBuffer::CGLVertexBuffer(std::shared_ptr<GLContextLife> life, Store store, uint32_t length)
    : m_life(std::move(life)), m_stores{store}, m_length(length) {}

// Once the context is gone its buffers are gone too, and no GL call may be made. Otherwise the
// device is told first, so that it does not go on referring to this object.
CGLVertexBuffer::~CGLVertexBuffer() {
    if (!m_life->alive) return;
    if (m_life->device) m_life->device->ForgetVertexBuffer(this);
    // A buffer mapped at each lock has its one store.
    for (Store& store : m_stores) {
        // GL may give a deleted name to a new buffer, so the device has to drop it before the
        // deletion.
        if (m_life->device) m_life->device->ForgetBufferName(store.name);
        if (store.mapping || m_locked) {
            gl.BindBuffer(GL_ARRAY_BUFFER, store.name);
            gl.UnmapBuffer(GL_ARRAY_BUFFER);
        }
        gl.DeleteBuffers(1, &store.name);
    }
}

// Steps through the stores in the order 0, 1, 2, 0. Stores are created on demand: the first
// discard makes the second store, the next discard the third, and the one after returns to the
// first. When no store can be made, the current one stays in use and false is returned.
bool CGLVertexBuffer::MoveToNextStore() {
    const size_t next = m_current + 1 < kKeptStores ? m_current + 1 : 0;
    if (next >= m_stores.size()) {
        const Store store = KeptStore(m_length);
        if (!store.name) return false;
        m_stores.push_back(store);
    }
    CGLDevice* device = m_life->device;
    // The frame in which a store is left is the last whose draws can read it, so it is noted
    // before moving on.
    m_stores[m_current].left = device ? device->Frame() : 0;
    m_current = next;
    const uint64_t left = m_stores[m_current].left;
    // Coming back to a store left in frame 12 waits for frame 12, so no pending draw sees the new
    // bytes. A store with 0 here has not been left yet and needs no wait. Without a device there
    // are no frames to wait for, and all of GL is finished instead.
    if (left && device) device->WaitForFrame(left);
    else if (!device) gl.Finish();
    return true;
}

// Gives out a pointer to the bytes from offset on. Only one lock can be held at a time, and *data
// is null after any failure that follows the first check.
GrResult CGLVertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!data) return GR_E_INVALIDCALL;
    *data = nullptr;
    if (!m_life->alive || m_locked) return GR_E_INVALIDCALL;
    // A size of 0 means the rest of the buffer: with length 100 and offset 40 it becomes 60. At
    // offset 100 nothing is left, and the next line refuses the lock.
    if (size == 0) size = offset < m_length ? m_length - offset : 0;
    // Subtracting avoids the overflow that offset + size could have: 16 + 0xFFFFFFF8 wraps to 8
    // and would pass a plain comparison.
    if (size == 0 || offset > m_length || m_length - offset < size) return GR_E_INVALIDCALL;
    if (m_stores[m_current].mapping) {
        // Nothing but this writer writes the store, so reading it waits for nothing; a write
        // that neither discards nor promises to keep off what is drawn waits for every draw.
        if (!(flags & (GRLOCK_READONLY | GRLOCK_NOOVERWRITE))) {
            if (flags & GRLOCK_DISCARD) {
                // The old contents are not copied over, so a discard gives up the whole buffer and
                // not just the locked range.
                if (!MoveToNextStore()) return GR_E_FAIL;
            } else {
                gl.Finish();
            }
        }
        m_locked = true;
        *data = m_stores[m_current].mapping + offset;
        return GR_OK;
    }
    GLbitfield access;
    // Reading is asked for alone, because GL refuses a mapping that combines the read bit with the
    // invalidate or unsynchronized bits.
    if (flags & GRLOCK_READONLY) {
        access = GL_MAP_READ_BIT;
    } else {
        access = GL_MAP_WRITE_BIT;
        // Invalidating lets the driver supply fresh memory while draws still use the old. When
        // both flags are given, the discard wins.
        if (flags & GRLOCK_DISCARD) access |= GL_MAP_INVALIDATE_BUFFER_BIT;
        else if (flags & GRLOCK_NOOVERWRITE) access |= GL_MAP_UNSYNCHRONIZED_BIT;
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, Name());
    void* p = gl.MapBufferRange(GL_ARRAY_BUFFER, offset, size, access);
    // The buffer stays unlocked here, so no Unlock is due after a failed Lock.
    if (!p) return GR_E_FAIL;
    m_locked = true;
    *data = p;
    return GR_OK;
}

GrResult CGLVertexBuffer::Unlock() {
    if (!m_life->alive || !m_locked) return GR_E_INVALIDCALL;
    m_locked = false;
    // The kept mapping is coherent, so later draws see the writes without an unmap or a flush.
    if (m_stores[m_current].mapping) return GR_OK;
    gl.BindBuffer(GL_ARRAY_BUFFER, Name());
    // A false result means the store was lost while mapped; the contents are undefined then,
    // as after a discard.
    gl.UnmapBuffer(GL_ARRAY_BUFFER);
    return GR_OK;
}

// ---- textures -------------------------------------------------------------------------

bool CGLTexture::FormatInfo(uint32_t format, GLenum* internalFormat, GLenum* uploadFormat, GLenum* uploadType,
                            int32_t* bytesPerPixel) {
    switch (format) {
        case GRFMT_A8R8G8B8:
        // X8 shares the storage of A8, and CreateTexture makes its alpha read as 1. As
        // little-endian words, 0xAARRGGBB lies in memory as B, G, R, A, which is what GL_BGRA with
        // bytes expects.
        case GRFMT_X8R8G8B8:
            *internalFormat = GL_RGBA8;
            *uploadFormat = GL_BGRA;
            *uploadType = GL_UNSIGNED_BYTE;
            *bytesPerPixel = 4;
            return true;
        // The reversed type puts the first component, blue, into the lowest four bits: 0xF123 is
        // alpha 15, red 1, green 2, blue 3.
        case GRFMT_A4R4G4B4:
            *internalFormat = GL_RGBA4;
            *uploadFormat = GL_BGRA;
            *uploadType = GL_UNSIGNED_SHORT_4_4_4_4_REV;
            *bytesPerPixel = 2;
            return true;
        case GRFMT_R32F:
            *internalFormat = GL_R32F;
            *uploadFormat = GL_RED;
            *uploadType = GL_FLOAT;
            *bytesPerPixel = 4;
            return true;
        case GRFMT_R16F:
            *internalFormat = GL_R16F;
            *uploadFormat = GL_RED;
            *uploadType = GL_HALF_FLOAT;
            *bytesPerPixel = 2;
            return true;
        // The output arguments are left unset for an unknown format, so callers must look at the
        // result first.
        default: return false;
    }
}

// Runs when the last holder lets go, be it the texture or one of its level surfaces.
GLTextureName::~GLTextureName() {
    if (life->alive) gl.DeleteTextures(1, &name);
}

// Takes over the GL name through the shared holder. The format must be one FormatInfo knows, which
// CreateTexture checks beforehand, since the result is not looked at here.
CGLTexture::CGLTexture(std::shared_ptr<GLContextLife> life, GLuint name, int32_t width, int32_t height,
                       int32_t levels, uint32_t format, uint32_t usage, uint32_t pool)
    : m_life(std::move(life)),
      m_holder(std::make_shared<GLTextureName>(
          m_life, name, (usage & GRUSAGE_RENDERTARGET) && format == GRFMT_A8R8G8B8 && levels == 1)),
      m_width(width), m_height(height), m_levels(levels), m_format(format), m_usage(usage) {
    GLenum internalFormat;
    FormatInfo(format, &internalFormat, &m_uploadFormat, &m_uploadType, &m_bytesPerPixel);
    // Only such textures keep their pixels in main memory, and a non-empty m_levelData is how the
    // other methods recognise them. Each side is at least 1: level 2 of an 8 by 2 texture is 2 by
    // 1 and takes 8 bytes at 4 bytes per pixel.
    if (pool == GRPOOL_SYSTEMMEM && !(usage & GRUSAGE_RENDERTARGET)) {
        m_levelData.resize(size_t(levels));
        for (int32_t l = 0; l < levels; ++l) {
            size_t w = size_t(std::max(1, width >> l)), h = size_t(std::max(1, height >> l));
            m_levelData[size_t(l)].assign(w * h * size_t(m_bytesPerPixel), 0);
        }
    }
}

CGLTexture::~CGLTexture() {
    // The GL texture goes with the last surface of its levels.
    if (m_life->alive && m_life->device) m_life->device->ForgetTexture(this);
}

GrResult CGLTexture::GetSurfaceLevel(int32_t level, IGrSurface** surface) {
    if (!surface) return GR_E_INVALIDCALL;
    *surface = nullptr;
    if (level < 0 || level >= m_levels) return GR_E_INVALIDCALL;
    auto* s = new CGLSurface(m_life, CGLSurface::Kind::TextureLevel, std::max(1, m_width >> level),
                             std::max(1, m_height >> level), m_format);
    // Sharing the holder keeps the GL texture alive for a surface that outlives this object.
    s->m_texture = m_holder;
    s->m_level = level;
    *surface = s;
    return GR_OK;
}

uint32_t CGLTexture::SetPriority(uint32_t priority) {
    uint32_t previous = m_priority;
    m_priority = priority;
    return previous;
}

// Uploads the source's main-memory pixels, so the source must keep such copies for at least as
// many levels as this texture has. Size and format must match exactly, as nothing is converted.
bool CGLTexture::CopyFrom(const CGLTexture& source) {
    if (source.m_width != m_width || source.m_height != m_height || source.m_format != m_format ||
        source.m_levelData.size() < size_t(m_levels) || IsRenderTarget() || !m_life->alive)
        return false;
    gl.ActiveTexture(kUploadUnit);
    gl.BindTexture(GL_TEXTURE_2D, Name());
    // Rows are packed without padding. At the default alignment of 4, a row of three 2-byte pixels
    // would be read as 8 bytes instead of 6.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t l = 0; l < size_t(m_levels); ++l) {
        // Later locks read this copy, so it has to follow what GL is given.
        if (!m_levelData.empty()) m_levelData[l] = source.m_levelData[l];
        gl.TexSubImage2D(GL_TEXTURE_2D, GLint(l), 0, 0, std::max(1, m_width >> l), std::max(1, m_height >> l),
                         m_uploadFormat, m_uploadType, source.m_levelData[l].data());
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

GrResult CGLTexture::LockRect(int32_t level, GrLockedRect* locked, const GrRect* rect, uint32_t flags) {
    if (!locked || level < 0 || level >= m_levels || m_lockedLevel >= 0) return GR_E_INVALIDCALL;
    // Render targets live on the GPU only, as in the default pool.
    if (IsRenderTarget()) return GR_E_INVALIDCALL;
    int32_t w = std::max(1, m_width >> level), h = std::max(1, m_height >> level);
    GrRect r = rect ? *rect : GrRect{0, 0, w, h};
    // Right and bottom are exclusive, so an empty or inverted rectangle is refused.
    if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h || r.left >= r.right || r.top >= r.bottom)
        return GR_E_INVALIDCALL;
    if (!m_levelData.empty()) {
        // The pitch is that of the full level here, but that of the rectangle in the other branch,
        // so callers must step by the returned pitch. In a level 64 pixels wide at 4 bytes, left 8
        // and top 2 start at 2 * 256 + 8 * 4 = 544.
        locked->pitch = w * m_bytesPerPixel;
        locked->bits = m_levelData[size_t(level)].data() + size_t(r.top) * size_t(locked->pitch) +
                       size_t(r.left) * size_t(m_bytesPerPixel);
    } else {
        const int32_t pitch = (r.right - r.left) * m_bytesPerPixel;
        m_lockData.reset(new (std::nothrow) uint8_t[size_t(pitch) * size_t(r.bottom - r.top)]);
        if (!m_lockData) return GR_E_OUTOFVIDEOMEMORY;
        // What the caller overwrites whole need not come back from the driver first.
        if (!(flags & GRLOCK_DISCARD) &&
            !(m_life->alive && m_life->device &&
              m_life->device->ReadTextureRect(Name(), level, r, m_uploadFormat, m_uploadType, m_lockData.get()))) {
            m_lockData.reset();
            return GR_E_INVALIDCALL;
        }
        locked->pitch = pitch;
        locked->bits = m_lockData.get();
    }
    // Set only after every check has passed: a value of 0 or more marks the texture as locked, and
    // UnlockRect needs the rectangle and flags to know what to upload.
    m_lockedLevel = level;
    m_lockedRect = r;
    m_lockFlags = flags;
    return GR_OK;
}

void CGLTexture::Send(int32_t level, const GrRect& r, const uint8_t* bits, int32_t rowPixels) {
    gl.ActiveTexture(kUploadUnit);
    gl.BindTexture(GL_TEXTURE_2D, Name());
    // Counted in pixels, not bytes; it lets GL pick the rectangle out of rows wider than itself.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, level, r.left, r.top, r.right - r.left, r.bottom - r.top, m_uploadFormat,
                     m_uploadType, bits);
    // Back to GL's defaults, because CopyFrom sets no row length and relies on it being 0.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

GrResult CGLTexture::UnlockRect(int32_t level) {
    if (level != m_lockedLevel) return GR_E_INVALIDCALL;
    m_lockedLevel = -1;
    // A read-only lock uploads nothing. Otherwise just the locked rectangle is sent, from tightly
    // packed rows when it was a temporary block and from full level rows when it lies in the
    // main-memory copy.
    if (!(m_lockFlags & GRLOCK_READONLY) && m_life->alive) {
        const GrRect& r = m_lockedRect;
        const int32_t w = std::max(1, m_width >> level);
        if (m_lockData)
            Send(level, r, m_lockData.get(), r.right - r.left);
        else
            Send(level, r,
                 m_levelData[size_t(level)].data() +
                     (size_t(r.top) * size_t(w) + size_t(r.left)) * size_t(m_bytesPerPixel),
                 w);
    }
    m_lockData.reset();
    return GR_OK;
}

GrResult CGLTexture::WriteRect(int32_t level, const GrRect& r, const void* pixels, int32_t pitch) {
    const int32_t w = std::max(1, m_width >> level), h = std::max(1, m_height >> level);
    // The pitch must be a whole number of pixels because Send passes it on as a pixel count: 20
    // bytes at 4 per pixel are 5 pixels. It may exceed the rectangle's width but not fall short of
    // it.
    if (!pixels || level < 0 || level >= m_levels || m_lockedLevel >= 0 || IsRenderTarget() || r.left < 0 ||
        r.top < 0 || r.right > w || r.bottom > h || r.left >= r.right || r.top >= r.bottom ||
        pitch % m_bytesPerPixel != 0 || pitch < (r.right - r.left) * m_bytesPerPixel)
        return GR_E_INVALIDCALL;
    // The system-memory copy is where such a texture's pixels are; the others go straight to the
    // driver from the caller's rows.
    if (!m_levelData.empty())
        return IGrTexture::WriteRect(level, r, pixels, pitch);
    if (m_life->alive) Send(level, r, static_cast<const uint8_t*>(pixels), pitch / m_bytesPerPixel);
    return GR_OK;
}

// ---- creation on the device -----------------------------------------------------------

GrResult CGLDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                       IGrVertexBuffer** buffer) {
    if (!buffer) return GR_E_INVALIDCALL;
    *buffer = nullptr;
    // The upper bound is the largest signed 32-bit value, so the length stays positive as a
    // GLsizeiptr even where that type has 32 bits.
    if (length == 0 || length > 0x7FFFFFFFu) return GR_E_INVALIDCALL;
    // When a mapped store cannot be had, creation goes on below with a buffer that is mapped at
    // each lock.
    if ((usage & GRUSAGE_DYNAMIC) && gl.BufferStorage) {
        const CGLVertexBuffer::Store store = KeptStore(length);
        if (store.name) {
            *buffer = new CGLVertexBuffer(m_life, store, length);
            return GR_OK;
        }
    }
    CGLVertexBuffer::Store store;
    gl.GenBuffers(1, &store.name);
    gl.BindBuffer(GL_ARRAY_BUFFER, store.name);
    bool dynamic = (usage & GRUSAGE_DYNAMIC) != 0;
    GL_ClearErrors();
    // The null pointer reserves the bytes without filling them, so the contents are undefined
    // until the first write. The usage is only a hint to the driver.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(length), nullptr, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    if (gl.GetError() != GL_NO_ERROR) {
        gl.DeleteBuffers(1, &store.name);
        return GR_E_OUTOFVIDEOMEMORY;
    }
    *buffer = new CGLVertexBuffer(m_life, store, length);
    return GR_OK;
}

GrResult CGLDevice::CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, uint32_t format,
                                  uint32_t pool, IGrTexture** texture) {
    if (!texture) return GR_E_INVALIDCALL;
    *texture = nullptr;
    if (!SizeFits(width, height)) return GR_E_INVALIDCALL;
    GLenum internalFormat, uploadFormat, uploadType;
    int32_t bpp;
    if (!CGLTexture::FormatInfo(format, &internalFormat, &uploadFormat, &uploadType, &bpp)) return GR_E_NOTAVAILABLE;
    if (levels <= 0) {
        // Counts the full chain down to 1 by 1: for 8 by 2 the longer side goes 8, 4, 2, 1, which
        // makes 4 levels.
        levels = 1;
        while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
    }
    if (usage & GRUSAGE_RENDERTARGET) levels = 1;
    GLuint name = 0;
    gl.GenTextures(1, &name);
    gl.ActiveTexture(kUploadUnit);
    gl.BindTexture(GL_TEXTURE_2D, name);
    // GL keeps an error until it is read, so the one check after the setup covers the calls for
    // every level.
    GL_ClearErrors();
    for (int32_t l = 0; l < levels; ++l)
        gl.TexImage2D(GL_TEXTURE_2D, l, CGLTexture::TextureFormat(internalFormat), std::max(1, width >> l),
                      std::max(1, height >> l), 0, uploadFormat, uploadType, nullptr);
    // GL's default maximum is far higher, and a texture with a shorter chain would count as
    // incomplete under mipmap filtering.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (format == GRFMT_X8R8G8B8) gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    if (format == GRFMT_R32F || format == GRFMT_R16F) {
        // Missing channels read as 1, as on the original device.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    if (gl.GetError() != GL_NO_ERROR) {
        // No CGLTexture owns the name yet, so it has to be deleted here.
        gl.DeleteTextures(1, &name);
        return GR_E_OUTOFVIDEOMEMORY;
    }
    *texture = new CGLTexture(m_life, name, width, height, levels, format, usage, pool);
    return GR_OK;
}
