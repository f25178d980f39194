// The vertex batch: every 2-D draw asks it for room for vertices of one primitive type,
// texture and layout, and writes them in place. Requests that can share one device draw are
// appended; anything that would change the picture flushes the pending draw first.
#pragma once

#include <cstdint>

struct GPUTexture;
class IGrVertexBuffer;

// Vertex layouts, named by byte stride.
struct BatchVertexColoured {  // 16 bytes
    float x, y, z;
    uint32_t colour;  // ARGB
};
struct BatchVertex {  // 24 bytes
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct BatchVertexNormal {  // 36 bytes
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(BatchVertexColoured) == 16 && sizeof(BatchVertex) == 24 && sizeof(BatchVertexNormal) == 36);

// One device vertex buffer and how far it is filled.
struct DeviceVertexBuffer {
    DeviceVertexBuffer* previous = nullptr;
    DeviceVertexBuffer* next = nullptr;
    uint32_t flags = 0;
    IGrVertexBuffer* buffer = nullptr;
    uint32_t format = 0;
    int32_t stride = 0;
    int32_t lockStart = 0;
    int32_t used = 0;
    int32_t capacity = 0;
    uint8_t* mapped = nullptr;
    int64_t lastFrame = 0;
};
enum : uint32_t {
    kVertexBufferLocked = 1,
    kVertexBufferDynamic = 2,
    kVertexBufferWrittenThisFrame = 4,
    kVertexBufferCountsBytes = 8,
};
// Creation options.
enum : uint32_t { kVertexBufferOptionDynamic = 2, kVertexBufferOptionBytes = 8 };

// Vertex-buffer methods.
enum : int32_t { kBatchMethodGrowing = 0, kBatchMethodPool = 1, kBatchMethodMemory = 2 };

void* batch_alloc(int32_t type, GPUTexture* texture, uint32_t layout, int32_t count);
// One textured quad (layout 24) from its corners a b c d (top-left, top-right, bottom-right,
// bottom-left), as the six vertices a b c, c d a of a triangle list. A draw made of such quads
// only goes to the device as quads, which may shade each corner once. False: no room.
bool batch_add_quad(GPUTexture* texture, const BatchVertex corners[4]);
void batch_flush();
int32_t batch_max_vertices();
int32_t batch_max_bytes();
void batch_draw_primitive(int32_t type, int32_t count, void* memory, uint32_t layout);
void batch_end_frame();
void batch_release_all();
void batch_unreserve(int32_t count);
void VertexBuffer_Draw(int32_t type, int32_t count, GPUTexture* texture, DeviceVertexBuffer* buffer);

// Operations on one device vertex buffer (also used by script vertex buffers).
DeviceVertexBuffer* DeviceVertexBuffer_Create(uint32_t format, int32_t size, uint32_t options);
void DeviceVertexBuffer_Release(DeviceVertexBuffer* buffer);  // the device buffer only
bool DeviceVertexBuffer_Lock(DeviceVertexBuffer* buffer);
void DeviceVertexBuffer_Unlock(DeviceVertexBuffer* buffer);
void DeviceVertexBuffer_Write(DeviceVertexBuffer* buffer, const void* source, int32_t length);
void DeviceVertexBuffer_Link(DeviceVertexBuffer* buffer);
void DeviceVertexBuffer_Unlink(DeviceVertexBuffer* buffer);

// Script colour 0x00BBGGRR and alpha 0..1 to the device's ARGB word.
uint32_t Colour_ToARGB(uint32_t colour, double alpha);

// Settings and counters.
void Batch_SetMethod(int32_t method);  // 0, 1 or 2; other values change nothing
int32_t Batch_GetMethod();
void Batch_SetIntelMode(bool on);
bool Batch_GetIntelMode();
void Batch_SetBaseTextureStage(int32_t stage);
int32_t Batch_GetDrawCalls();
void Batch_ResetDrawCalls();
// The batch stops pointing at a texture that is being freed.
void Batch_ForgetTexture(GPUTexture* texture);

// What tests and the debug overlay read of the batch.
struct BatchStats {
    int32_t currentType;
    int32_t memoryCapacity;     // bytes of the memory block
    int32_t growingCapacity;    // bytes of the growing buffer
    int32_t buffersCreated;
    int32_t bytesCreated;
    int32_t pooledBuffers;      // buffers in the list
    int64_t frameCounter;
    int32_t smallestPooled;     // vertices
};
BatchStats Batch_GetStats();
// The memory the pending draw is being written into (its first vertex in the memory method).
const void* Batch_GetWriteBase();
