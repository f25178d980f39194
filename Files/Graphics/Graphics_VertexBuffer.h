// Script vertex buffers: blocks of vertices in a script vertex format, written with the vertex_*
// built-ins, drawn through the batch or frozen into a device buffer.
#pragma once

#include <cstdint>

struct BufferVertexSource;
struct DeviceVertexBuffer;

struct VertexBuffer {
    uint8_t* data = nullptr;  // none after freezing
    uint32_t capacity = 0;
    int32_t writeOffset = 0;
    int32_t elementCounter = 0;  // elements of the current vertex (fast writers)
    int32_t elementCount = 0;
    uint32_t writtenBits = 0;    // of the current vertex (checked writers)
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t buildingFormat = -1;
    int32_t format = -1;
    struct VertexFormat* buildingRecord = nullptr;
    DeviceVertexBuffer* gpu = nullptr;
};

VertexBuffer* VertexBuffer_Get(int32_t id);
int32_t VertexBuffer_Create(uint32_t capacity);
void VertexBuffer_EnsureVertex(VertexBuffer* buffer);
bool VertexBuffer_Freeze(VertexBuffer* buffer);
// Binds the checked writers (true) or the fast ones.
void VertexBuffer_RegisterWriters(bool checked);
void VertexBuffer_RegisterBuiltins();
// The buffer built-ins' view of a vertex buffer (buffer_copy_from_vertex_buffer); false for an id
// without one.
bool VertexBuffer_LookupForBuffers(int32_t id, BufferVertexSource* out);
void VertexBuffer_ReleaseGPU();
// Deletes every buffer and empties the table (tests).
void VertexBuffer_Reset();
