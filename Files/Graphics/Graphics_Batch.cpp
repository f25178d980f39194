/*
 * Joins successive requests for vertices into as few device draws as it can. batch_alloc and
 * batch_add_quad get their room from Alloc, which extends the pending draw if type, texture,
 * layout and device state allow it, and otherwise flushes and starts a new one. The vertices lie
 * in one growing buffer, in a list of buffers kept by format, or in plain memory, depending on the
 * method. batch_flush binds the texture and draws through batch_draw_primitive. The pending draw
 * lives in the shared g_batch, and batch_end_frame forgets it without drawing, so a flush has to
 * come first.
 */
#include "Files/Graphics/Graphics_Batch.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Main.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kInitialBytes = 0x48000;  // 294,912
// This limit and the next are only reported to callers; Alloc does not hold a request to them.
constexpr int32_t kMaxVertices = 65536;
constexpr int32_t kMaxBytes = 0x240000;

// A value of the current texture that matches no texture: set after every flush.
const char kNoTexture = 0;

// A currentType of -1 means that nothing is pending. While a draw is pending, type, texture,
// layout and stride describe all of its vertices.
struct BatchState {
    int32_t method = kBatchMethodGrowing;
    int32_t currentType = -1;
    const void* currentTexture = &kNoTexture;
    uint32_t currentLayout = 0;
    int32_t stride = 0;
    uint8_t* writeBase = nullptr;
    // Counted in vertices, while memoryCapacity is in bytes; Alloc multiplies by the stride to
    // compare them.
    int32_t memoryUsed = 0;
    bool noAppend = true;
    bool quads = false;  // the pending draw holds only quads from batch_add_quad
    DeviceVertexBuffer* current = nullptr;
    DeviceVertexBuffer* growing = nullptr;
    uint8_t* memory = nullptr;
    int32_t memoryCapacity = kInitialBytes;
    int32_t growingCapacity = kInitialBytes;
    // In vertices: the least size a buffer of the list method is created with.
    int32_t smallestPooled = 16384;
    // Starts above 7 so that the back-dated lastFrame of a new buffer stays positive.
    int64_t frameCounter = 10;
    int32_t buffersCreated = 0;
    int64_t bytesCreated = 0;
    int32_t drawCalls = 0;
    int32_t baseStage = 0;
    bool intel = false;
    // The list holds the growing buffer as well as those kept by format, in the order they were
    // linked.
    DeviceVertexBuffer* head = nullptr;
    DeviceVertexBuffer* tail = nullptr;
};

BatchState g_batch;

uint32_t FormatOfLayout(uint32_t layout) {
    // Three layout codes stand for fixed formats; any other value is taken as the format itself,
    // which lets script formats pass through.
    switch (layout) {
        case 16: return kFvfColoured;
        case 24: return kFvfTextured;
        case 36: return kFvfNormalTextured;
        default: return layout;
    }
}

int32_t StrideOfFormat(uint32_t format) {
    // The id bit marks a script format, whose stride is looked up; otherwise the stride follows
    // from the flexible format's flags.
    if (format & kVertexFormatIdBit) return VertexFormat_GetStride(format);
    return Fvf_Stride(format);
}

// Chooses how the device reads the vertices: a flexible format, or a script format's
// declaration.
void SelectFormat(IGrDevice* device, uint32_t format) {
    if (format & kVertexFormatIdBit) VertexFormat_SelectDeclaration(device, format);
    else device->SetFVF(format);
}

// Turns a vertex count into a primitive count: 7 vertices make 2 triangles as a list (type 4) but
// 5 as a strip (type 5). An unknown type is rewritten to 1, so the caller's variable changes too.
// Short strips give 0 or less, for example -1 for one vertex, and callers must test for that.
int32_t PrimitiveCount(int32_t* type, int32_t n) {
    switch (*type) {
        case 1: return n;
        case 2: return n / 2;
        case 3: return n - 1;
        case 4: return n / 3;
        case 5:
        case 6: return n - 2;
        default: *type = 1; return n;
    }
}

// Doubles the capacity until the request fits: 300,000 bytes raise 294,912 to 589,824. The old
// block is freed without copying, so this may run only when no pending vertices lie in it.
bool EnsureMemoryBlock(int32_t bytes) {
    BatchState& b = g_batch;
    if (b.memoryCapacity < bytes) {
        MemoryManager_Free(b.memory);
        b.memory = nullptr;
        while (b.memoryCapacity < bytes) b.memoryCapacity *= 2;
    }
    if (!b.memory) b.memory = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(b.memoryCapacity), true));
    return b.memory != nullptr;
}

// Memory for a request that cannot be drawn (no device, or no buffer could be made): the
// caller still gets room to write into, and nothing is left pending.
void* Discarded(int32_t bytes) {
    BatchState& b = g_batch;
    b.currentType = -1;
    b.currentTexture = &kNoTexture;
    b.currentLayout = 0;
    b.noAppend = true;
    b.current = nullptr;
    // This is the block the memory method also uses, so what is written here lasts only until the
    // next request that takes it.
    return EnsureMemoryBlock(std::max(bytes, 16)) ? b.memory : nullptr;
}

// Frees the device buffer and the record but leaves the list alone: the caller unlinks the record
// first or drops the whole list, as batch_release_all does.
void FreeBufferRecord(DeviceVertexBuffer* buffer) {
    DeviceVertexBuffer_Release(buffer);
    delete buffer;
}

}  // namespace

// ---- device vertex buffers ------------------------------------------------------------

DeviceVertexBuffer* DeviceVertexBuffer_Create(uint32_t format, int32_t size, uint32_t options) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device || size <= 0) return nullptr;
    int32_t stride = StrideOfFormat(format);
    // The size counts vertices unless the bytes option is set: 100 vertices of stride 24 ask for
    // 2,400 bytes. The product is taken in 64 bits so that it cannot overflow before the range
    // check.
    int64_t length = (options & kVertexBufferOptionBytes) ? int64_t(size) : int64_t(size) * stride;
    uint32_t fvf = (format & kVertexFormatIdBit) ? 0u : format;
    IGrVertexBuffer* vb = nullptr;
    uint32_t flags = (options & kVertexBufferOptionBytes) ? uint32_t(kVertexBufferCountsBytes) : 0u;
    GrResult r = GR_E_INVALIDCALL;
    if (length > 0 && length <= 0x7FFFFFFF) {
        if (options & kVertexBufferOptionDynamic) {
            r = device->CreateVertexBuffer(uint32_t(length), GRUSAGE_DYNAMIC | GRUSAGE_WRITEONLY, fvf, GRPOOL_SYSTEMMEM, &vb);
            if (!Gr_Failed(r)) flags |= kVertexBufferDynamic;
        } else {
            r = device->CreateVertexBuffer(uint32_t(length), GRUSAGE_WRITEONLY, fvf, Graphics_GetResourcePool(), &vb);
        }
        // The last attempt after either kind has failed. The dynamic flag is not set on this path,
        // so later locks do not ask for a discard.
        if (Gr_Failed(r)) r = device->CreateVertexBuffer(uint32_t(length), GRUSAGE_WRITEONLY, fvf, GRPOOL_DEFAULT, &vb);
    }
    if (Gr_Failed(r) || !vb) {
        char text[256];
        snprintf(text, sizeof text,
                 "Fatal Error: Can not create vertex buffer of size %d bytes\n%d vertex buffers allocated with total "
                 "size of %d KB\n",
                 int32_t(length), g_batch.buffersCreated, int32_t(g_batch.bytesCreated / 1024));
        Script_Error("%s", text);
        return nullptr;
    }
    // These totals are for the error text and the statistics; releasing a buffer does not lower
    // them.
    ++g_batch.buffersCreated;
    g_batch.bytesCreated += length;
    DeviceVertexBuffer* buffer = new DeviceVertexBuffer;
    buffer->flags = flags;
    buffer->buffer = vb;
    buffer->format = format;
    buffer->stride = stride;
    // In the same unit as size, so used and lockStart also count bytes or vertices depending on
    // the buffer's flags.
    buffer->capacity = size;
    return buffer;
}

// The record itself survives, and a second call does nothing because the device buffer is null by
// then.
void DeviceVertexBuffer_Release(DeviceVertexBuffer* buffer) {
    if (!buffer || !buffer->buffer) return;
    if (buffer->flags & kVertexBufferLocked) buffer->buffer->Unlock();
    delete buffer->buffer;
    buffer->buffer = nullptr;
    buffer->mapped = nullptr;
    buffer->flags &= ~kVertexBufferLocked;
}

// Maps the space from used to the end and notes its start in lockStart, which later marks the
// first vertex of the draw. A buffer that is already locked keeps its earlier lockStart, and this
// lets joined requests form one draw. It fails when the buffer is full.
bool DeviceVertexBuffer_Lock(DeviceVertexBuffer* buffer) {
    if (buffer->flags & kVertexBufferLocked) return true;
    if (!buffer->buffer) return false;
    buffer->lockStart = buffer->used;
    bool bytes = (buffer->flags & kVertexBufferCountsBytes) != 0;
    int64_t start = bytes ? buffer->used : int64_t(buffer->used) * buffer->stride;
    int64_t end = bytes ? buffer->capacity : int64_t(buffer->capacity) * buffer->stride;
    if (end <= start) return false;
    uint32_t lockFlags;
    // The first write of a frame to a buffer counted in vertices may discard the old contents.
    // Buffers counted in bytes never get this mark and go on through later frames, discarding only
    // when they start again at 0.
    if (!bytes && !(buffer->flags & kVertexBufferWrittenThisFrame)) {
        buffer->flags |= kVertexBufferWrittenThisFrame;
        lockFlags = (buffer->flags & kVertexBufferDynamic) ? GRLOCK_DISCARD : 0;
    } else if (!(buffer->flags & kVertexBufferDynamic)) {
        lockFlags = 0;
    } else {
        // Later writes of a frame never touch what the device may still be drawing.
        lockFlags = start > 0 ? GRLOCK_NOOVERWRITE : GRLOCK_DISCARD;
    }
    void* p = nullptr;
    if (Gr_Failed(buffer->buffer->Lock(uint32_t(start), uint32_t(end - start), &p, lockFlags)) || !p) return false;
    buffer->mapped = static_cast<uint8_t*>(p);
    buffer->flags |= kVertexBufferLocked;
    return true;
}

void DeviceVertexBuffer_Unlock(DeviceVertexBuffer* buffer) {
    if (!buffer || !(buffer->flags & kVertexBufferLocked)) return;
    if (buffer->buffer) buffer->buffer->Unlock();
    // Cleared because the address is not valid after the unlock, and Alloc tests mapped before it
    // hands it out.
    buffer->mapped = nullptr;
    buffer->flags &= ~kVertexBufferLocked;
}

// Replaces the contents from the first byte, cutting the length down to the capacity. It leaves
// used and lockStart alone and does nothing while the buffer is locked.
void DeviceVertexBuffer_Write(DeviceVertexBuffer* buffer, const void* source, int32_t length) {
    if (!buffer || !buffer->buffer || !source || (buffer->flags & kVertexBufferLocked)) return;
    int64_t capacityBytes = (buffer->flags & kVertexBufferCountsBytes) ? buffer->capacity
                                                                         : int64_t(buffer->capacity) * buffer->stride;
    int64_t n = std::min<int64_t>(length, capacityBytes);
    if (n <= 0) return;
    void* p = nullptr;
    uint32_t flags = (buffer->flags & kVertexBufferDynamic) ? GRLOCK_DISCARD : 0;
    if (Gr_Failed(buffer->buffer->Lock(0, 0, &p, flags)) || !p) {
        Script_Error("Error: Could not update vertex buffer");
        return;
    }
    memcpy(p, source, size_t(n));
    if (Gr_Failed(buffer->buffer->Unlock())) Script_Error("Error: Could not unlock vertex buffer");
}

// Added at the tail, so the search in Alloc, which starts at the head, tries the oldest buffers
// first.
void DeviceVertexBuffer_Link(DeviceVertexBuffer* buffer) {
    BatchState& b = g_batch;
    buffer->previous = b.tail;
    buffer->next = nullptr;
    if (b.tail) b.tail->next = buffer;
    else b.head = buffer;
    b.tail = buffer;
}

// The comparisons with head and tail keep a buffer that is not on the list from changing the
// list's ends.
void DeviceVertexBuffer_Unlink(DeviceVertexBuffer* buffer) {
    BatchState& b = g_batch;
    if (buffer->previous) buffer->previous->next = buffer->next;
    else if (b.head == buffer) b.head = buffer->next;
    if (buffer->next) buffer->next->previous = buffer->previous;
    else if (b.tail == buffer) b.tail = buffer->previous;
    buffer->previous = buffer->next = nullptr;
}

// ---- the batch ------------------------------------------------------------------------

namespace {

void* Alloc(int32_t type, GPUTexture* texture, uint32_t layout, int32_t count, bool quads) {
    BatchState& b = g_batch;
    if (count <= 0) return b.current && b.current->mapped ? b.current->mapped : Discarded(16);

    // The hot path: the request joins the pending draw.
    bool joins = texture == b.currentTexture && type == b.currentType && layout == b.currentLayout &&
                 !gpu_state_is_dirty() && !b.noAppend;
    if (joins) {
        if (b.method == kBatchMethodMemory) {
            // Joining may not enlarge the block, since that would lose the vertices already in it.
            // The first 294,912 bytes hold 12,288 vertices of stride 24.
            joins = int64_t(b.memoryUsed + count) * b.stride <= b.memoryCapacity;
        } else {
            joins = b.current != nullptr && int64_t(b.current->used) + count <= b.current->capacity;
            // used is in bytes for this buffer, so the count has to be multiplied by the stride
            // before the comparison.
            if (joins && (b.current->flags & kVertexBufferCountsBytes))
                joins = int64_t(b.current->used) + int64_t(count) * b.stride <= b.current->capacity;
        }
    }

    if (joins) {
        // Stays true only while each joined request is a quad; one other request makes the whole
        // draw an ordinary one.
        b.quads = b.quads && quads;
    } else {
        // Must come before the fields below change, because the flush still needs the old type,
        // texture, layout and stride.
        batch_flush();
        b.quads = quads;
        b.currentType = type;
        b.currentTexture = texture;
        b.currentLayout = layout;
        uint32_t format = FormatOfLayout(layout);
        b.stride = StrideOfFormat(format);
        int64_t bytes = int64_t(count) * b.stride;
        if (!Graphics_GetDevice() || bytes <= 0 || bytes > 0x7FFFFFFF) return Discarded(int32_t(std::min<int64_t>(bytes, 0x7FFFFFFF)));

        if (b.method == kBatchMethodMemory) {
            if (!EnsureMemoryBlock(int32_t(bytes))) return Discarded(16);
            b.writeBase = b.memory;
        } else if (b.method == kBatchMethodGrowing) {
            // A device buffer cannot grow in place, so a larger one replaces it. The old vertices
            // were drawn by the flush above, and current is cleared so that it does not point to
            // the freed record.
            if (b.growingCapacity < bytes) {
                if (b.growing) {
                    if (b.current == b.growing) b.current = nullptr;
                    DeviceVertexBuffer_Unlink(b.growing);
                    FreeBufferRecord(b.growing);
                    b.growing = nullptr;
                }
                while (b.growingCapacity < bytes) b.growingCapacity *= 2;
            }
            if (!b.growing) {
                // Counted in bytes and made with format 0, so that one buffer can take vertices of
                // different layouts one after another.
                b.growing = DeviceVertexBuffer_Create(0, b.growingCapacity, kVertexBufferOptionDynamic | kVertexBufferOptionBytes);
                if (!b.growing) return Discarded(int32_t(bytes));
                DeviceVertexBuffer_Link(b.growing);
                b.growing->lastFrame = b.frameCounter - 7;
            }
            b.current = b.growing;
            // Without room at the end, writing starts again at 0. The unlock comes first, or the
            // lock below would return early with the old start. With a capacity of 294,912 and
            // 290,000 used, 600 vertices of 24 bytes need 14,400 and so wrap. A dynamic buffer is
            // then locked with a discard.
            if (b.current->capacity < b.current->used + bytes) {
                DeviceVertexBuffer_Unlock(b.current);
                b.current->used = 0;
            }
            if (!DeviceVertexBuffer_Lock(b.current)) return Discarded(int32_t(bytes));
        } else {
            DeviceVertexBuffer* found = nullptr;
            for (DeviceVertexBuffer* d = b.head; d; d = d->next) {
                // Buffers rest for more than four frames: one last used in frame 10 is taken again
                // from frame 15, as 10 + 4 < 15. lastFrame changes only at the end of a frame, so
                // a buffer chosen in this frame can take further draws in it.
                if (d->format == format && d->capacity - d->used >= count && d->lastFrame + 4 < b.frameCounter) {
                    found = d;
                    break;
                }
            }
            if (!found) {
                found = DeviceVertexBuffer_Create(format, std::max(count, b.smallestPooled), kVertexBufferOptionDynamic);
                if (!found) return Discarded(int32_t(bytes));
                DeviceVertexBuffer_Link(found);
                // Back-dated so that the new buffer passes the test above at once: at counter 10
                // it gets 3, and 3 + 4 < 10.
                found->lastFrame = b.frameCounter - 7;
            }
            b.current = found;
            if (!DeviceVertexBuffer_Lock(b.current)) return Discarded(int32_t(bytes));
        }
        // Strips and fans always draw alone.
        b.noAppend = type == 3 || type == 5 || type == 6;
    }

    uint8_t* p;
    if (b.method == kBatchMethodMemory) {
        p = b.writeBase + size_t(b.stride) * size_t(b.memoryUsed);
        b.memoryUsed += count;
    } else if (b.current->flags & kVertexBufferCountsBytes) {
        // mapped starts at lockStart and not at the start of the buffer. With lockStart 2,400 and
        // used 2,544, the new vertices go 144 bytes into the mapping.
        p = b.current->mapped + (b.current->used - b.current->lockStart);
        b.current->used += count * b.stride;
    } else {
        p = b.current->mapped + size_t(b.stride) * size_t(b.current->used - b.current->lockStart);
        b.current->used += count;
    }
    return p;
}

}  // namespace

// The room must be filled before anything flushes, because the flush unlocks the buffer and draws
// what is there. Vertices reserved but not needed go back through batch_unreserve.
void* batch_alloc(int32_t type, GPUTexture* texture, uint32_t layout, int32_t count) {
    return Alloc(type, texture, layout, count, false);
}

// Stores the quad as the triangles 0-1-2 and 2-3-0, which share the edge from corner 0 to corner
// 2. It returns false only when no memory was available; vertices in discarded room still count as
// added.
bool batch_add_quad(GPUTexture* texture, const BatchVertex corners[4]) {
    auto* v = static_cast<BatchVertex*>(Alloc(GRPT_TRIANGLELIST, texture, 24, 6, true));
    if (!v) return false;
    static const int kCorner[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) v[i] = corners[kCorner[i]];
    return true;
}

void batch_flush() {
    BatchState& b = g_batch;
    if (b.currentType >= 0) {
        // The marker's address is not a texture, so it is bound as null. A pending draw can hold
        // it after Batch_ForgetTexture.
        GPUTexture* texture = b.currentTexture == &kNoTexture
                                  ? nullptr
                                  : static_cast<GPUTexture*>(const_cast<void*>(b.currentTexture));
        Texture_Bind(b.baseStage, texture);
        if (b.method == kBatchMethodMemory) {
            batch_draw_primitive(b.currentType, b.memoryUsed, b.memory, b.currentLayout);
            b.memoryUsed = 0;
        } else if (b.current) {
            if (b.current->flags & kVertexBufferCountsBytes) {
                // used and lockStart are bytes here; dividing by the batch's stride gives the
                // vertices added since the lock.
                batch_draw_primitive(b.currentType, (b.current->used - b.current->lockStart) / b.stride, nullptr,
                                     b.currentLayout);
            } else {
                batch_draw_primitive(b.currentType, b.current->used - b.current->lockStart, nullptr, b.currentLayout);
                // Marks the buffer as full, so no other draw goes into it until batch_end_frame
                // sets used back to 0.
                if (b.intel) b.current->used = b.current->capacity;
            }
        }
        b.currentType = -1;
        b.noAppend = true;
        b.currentTexture = &kNoTexture;
        b.currentLayout = 0;
    }
    // Comes after the draw, so state changes made since the vertices were queued affect later
    // draws only. It also runs when nothing was pending.
    gpu_state_apply();
}

int32_t batch_max_vertices() { return kMaxVertices; }
int32_t batch_max_bytes() { return kMaxBytes; }

void batch_draw_primitive(int32_t type, int32_t count, void* memory, uint32_t layout) {
    BatchState& b = g_batch;
    // The buffer is unlocked even when nothing is drawn: left locked, the next request would
    // keep its lock start, and these vertices would be drawn with the next draw's.
    if (b.method != kBatchMethodMemory && b.current) DeviceVertexBuffer_Unlock(b.current);
    // Read before the mark is cleared. Twelve vertices become two quads, but if batch_unreserve
    // took one away, the remaining 11 are drawn as ordinary triangles.
    const bool quads = b.quads && type == GRPT_TRIANGLELIST && count % 6 == 0;
    b.quads = false;
    int32_t primitives = PrimitiveCount(&type, count);
    if (primitives <= 0) return;
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    if (b.method == kBatchMethodMemory) {
        uint32_t format = FormatOfLayout(layout);
        SelectFormat(device, format);
        device->DrawPrimitiveUP(type, uint32_t(primitives), memory, uint32_t(StrideOfFormat(format)));
    } else {
        DeviceVertexBuffer* current = b.current;
        if (!current || !current->buffer) return;
        DeviceVertexBuffer_Unlock(current);
        uint32_t format, offset, stride;
        if (current->flags & kVertexBufferCountsBytes) {
            format = FormatOfLayout(layout);
            stride = uint32_t(StrideOfFormat(format));
            offset = uint32_t(current->lockStart);
        } else {
            format = current->format;
            stride = uint32_t(current->stride);
            offset = uint32_t(current->lockStart) * stride;
        }
        // The offset already points at the first vertex of this draw, so the draw calls below
        // start at 0.
        device->SetStreamSource(0, current->buffer, offset, stride);
        SelectFormat(device, format);
        if (quads) device->DrawQuads(0, uint32_t(count / 6));
        else device->DrawPrimitive(type, 0, uint32_t(primitives));
    }
    // Reached only when a draw call was issued; the early returns above leave the count alone.
    ++b.drawCalls;
}

void batch_end_frame() {
    BatchState& b = g_batch;
    for (DeviceVertexBuffer* d = b.head; d; d = d->next) {
        DeviceVertexBuffer_Unlock(d);
        if (d->flags & kVertexBufferWrittenThisFrame) {
            // The buffer is emptied now, but the frame test in Alloc keeps it from being chosen
            // again too early.
            if (!(d->flags & kVertexBufferCountsBytes)) d->used = 0;
            d->lastFrame = b.frameCounter;
            d->flags &= ~kVertexBufferWrittenThisFrame;
        }
    }
    ++b.frameCounter;
    // The next request has to pick its buffer afresh, as this one may have to rest.
    b.current = nullptr;
    b.currentType = -1;
    b.noAppend = true;
    if (b.intel) b.smallestPooled = 4096;
}

void batch_release_all() {
    BatchState& b = g_batch;
    DeviceVertexBuffer* d = b.head;
    while (d) {
        // Read before the record is deleted, since the link lies inside it.
        DeviceVertexBuffer* next = d->next;
        FreeBufferRecord(d);
        d = next;
    }
    b.head = b.tail = nullptr;
    b.current = nullptr;
    // The loop has already freed the growing buffer, which is on the list, so only the pointer is
    // cleared.
    b.growing = nullptr;
    // The next growing buffer and memory block start small again, as they did for the first
    // device.
    b.growingCapacity = kInitialBytes;
    MemoryManager_Free(b.memory);
    b.memory = nullptr;
    b.memoryCapacity = kInitialBytes;
    b.memoryUsed = 0;
    b.currentType = -1;
    b.currentTexture = &kNoTexture;
    b.currentLayout = 0;
    b.noAppend = true;
}

// Takes back the last vertices reserved: a caller that asked for 100 and wrote 60 passes 40. The
// count must not exceed what was reserved, as it is not checked. Each branch subtracts in the unit
// of its storage.
void batch_unreserve(int32_t count) {
    BatchState& b = g_batch;
    if (b.currentType < 0) return;
    if (b.method == kBatchMethodMemory) b.memoryUsed -= count;
    else if (b.current && (b.current->flags & kVertexBufferCountsBytes)) b.current->used -= count * b.stride;
    else if (b.current) b.current->used -= count;
}

void VertexBuffer_Draw(int32_t type, int32_t count, GPUTexture* texture, DeviceVertexBuffer* buffer) {
    if (!buffer || count < 1) return;
    // Vertices queued earlier are drawn first, which keeps the drawing order.
    batch_flush();
    Texture_Bind(g_batch.baseStage, texture);
    int32_t primitives = PrimitiveCount(&type, count);
    DeviceVertexBuffer_Unlock(buffer);
    IGrDevice* device = Graphics_GetDevice();
    if (!device || !buffer->buffer || primitives <= 0) return;
    SelectFormat(device, buffer->format);
    // The offset is computed in vertices times stride, so the draw starts at the vertex where the
    // buffer was last locked.
    device->SetStreamSource(0, buffer->buffer, uint32_t(buffer->stride * buffer->lockStart), uint32_t(buffer->stride));
    device->DrawPrimitive(type, 0, uint32_t(primitives));
    ++g_batch.drawCalls;
}

// Swaps red and blue: the input has red in the lowest byte, the result has it in bits 16 to 23.
// Colour 0x0000FF with alpha 0.5 gives 127.5, cut to 127, and so 0x7FFF0000.
uint32_t Colour_ToARGB(uint32_t colour, double alpha) {
    double v = alpha * 255.0;
    uint32_t a;
    if (!(v >= 0.0)) a = 0;  // negative, or not a number
    else if (v >= 256.0) a = 255;
    else a = uint32_t(v) & 0xFF;  // 255.x truncates to 255
    uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, bl = (colour >> 16) & 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | bl;
}

void Batch_SetMethod(int32_t method) {
    // Values outside the range are ignored; the test relies on growing being the lowest method
    // number and memory the highest.
    if (method >= kBatchMethodGrowing && method <= kBatchMethodMemory) g_batch.method = method;
}
int32_t Batch_GetMethod() { return g_batch.method; }

void Batch_SetIntelMode(bool on) {
    g_batch.intel = on;
    // Switching the mode off again does not raise the size back to 16384.
    if (on) g_batch.smallestPooled = 4096;
}
bool Batch_GetIntelMode() { return g_batch.intel; }
void Batch_SetBaseTextureStage(int32_t stage) { g_batch.baseStage = stage; }

namespace {
// Puts the settings and the draw count back but leaves the buffers alone; freeing those is the
// work of batch_release_all.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, [] {
    Batch_ResetDrawCalls();
    Batch_SetMethod(kBatchMethodGrowing);
    Batch_SetIntelMode(false);
    Batch_SetBaseTextureStage(0);
});
}  // namespace
int32_t Batch_GetDrawCalls() { return g_batch.drawCalls; }
void Batch_ResetDrawCalls() { g_batch.drawCalls = 0; }

const void* Batch_GetWriteBase() { return g_batch.writeBase; }

// Stops later requests from joining through a pointer that may be reused for another texture.
// Vertices already pending stay queued and are drawn with no texture bound.
void Batch_ForgetTexture(GPUTexture* texture) {
    if (g_batch.currentTexture == texture) g_batch.currentTexture = &kNoTexture;
}

BatchStats Batch_GetStats() {
    const BatchState& b = g_batch;
    BatchStats s;
    s.currentType = b.currentType;
    s.memoryCapacity = b.memoryCapacity;
    s.growingCapacity = b.growingCapacity;
    s.buffersCreated = b.buffersCreated;
    s.bytesCreated = int32_t(b.bytesCreated);
    s.pooledBuffers = 0;
    // Counts the whole list, so the growing buffer is included.
    for (const DeviceVertexBuffer* d = b.head; d; d = d->next) ++s.pooledBuffers;
    s.frameCounter = b.frameCounter;
    s.smallestPooled = b.smallestPooled;
    return s;
}
