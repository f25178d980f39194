// Buffers by id: the table through which scripts, the network layer and the asynchronous events
// name buffers (an id is an index; the lowest free one is reused), and the buffer built-ins.
#pragma once

#include <cstdint>

#include "Files/Buffer/Buffer_Main.h"

// Null for an id that names no buffer.
IBuffer* Buffer_Get(int32_t id);
int32_t Buffer_AllocSlot();
// A Buffer_Fast for type 3, else a Buffer_Standard of the type.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// A new empty Buffer_Standard (grow, alignment 1, no memory yet) that a load fills.
int32_t Buffer_CreateEmpty();
// A fixed buffer of alignment 1 over the caller's memory, without a copy.
int32_t Buffer_CreateFromMemory(void* memory, int32_t size, bool owns);
void Buffer_Delete(int32_t id);
// Deletes every buffer and frees the table (shutdown).
void Buffer_DeleteAll();
int32_t Buffer_TableCapacity();
// A typed write by id for other subsystems; an invalid id is reported and gives -1.
int Buffer_WriteById(int32_t id, int dataType, ScriptValue* value);

// The vertex buffers of scripts, as the vertex-buffer built-ins read them: installed by the
// graphics side; without it no vertex buffer exists.
struct BufferVertexSource {
    const uint8_t* data = nullptr;
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t formatId = -1;   // -1: the buffer has no format
    int32_t vertexSize = 0;  // bytes per vertex; 0 when the format id names no format
};
using BufferVertexLookup = bool (*)(int32_t vertexBuffer, BufferVertexSource* out);
void Buffer_SetVertexBufferLookup(BufferVertexLookup lookup);

// Registers the buffer built-ins.
void Buffer_RegisterFunctions();
