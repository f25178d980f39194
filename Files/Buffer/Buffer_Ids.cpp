/*
 * Maps integer ids to buffers through one growing array of pointers, where a null entry means a
 * free id. The create functions take a slot, build the buffer and then store it, and Buffer_Get is
 * the range-checked lookup for the rest. The table owns its buffers: Buffer_DeleteAll, registered
 * as a module reset, destroys them and drops the array.
 */
#include "Files/Buffer/Buffer_Ids.h"
#include "Platform/ModuleState.h"

#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Platform/MemoryManager.h"

namespace {

struct BufferTable {
    IBuffer** items = nullptr;
    int32_t capacity = 0;
};
BufferTable g_buffers;

}  // namespace

IBuffer* Buffer_Get(int32_t id) {
    if (id < 0 || id >= g_buffers.capacity) return nullptr;
    return g_buffers.items[id];
}

// Doubles a full table, from 32 to 64 and so on, and nulls the new entries so that they read as
// free. The slot is not reserved: until the caller stores a buffer in it, another call gives the
// same id.
int32_t Buffer_AllocSlot() {
    for (int32_t i = 0; i < g_buffers.capacity; ++i)
        if (!g_buffers.items[i]) return i;
    const int32_t first = g_buffers.capacity;
    const int32_t grown = g_buffers.capacity > 0 ? g_buffers.capacity * 2 : 32;
    g_buffers.items = static_cast<IBuffer**>(
        MemoryManager_Realloc(g_buffers.items, uint32_t(grown) * sizeof(IBuffer*), __FILE__, __LINE__));
    for (int32_t i = first; i < grown; ++i) g_buffers.items[i] = nullptr;
    g_buffers.capacity = grown;
    return first;
}

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment) {
    const int32_t id = Buffer_AllocSlot();
    if (type < 0 || type > eBuffer_VBuffer) {
        Script_Error(
            "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer");
        return id;
    }
    if (type == eBuffer_Fast) {
        auto* buffer = new Buffer_Fast();
        buffer->InitAllocated(size, alignment);
        g_buffers.items[id] = buffer;
    } else {
        auto* buffer = new Buffer_Standard();
        buffer->InitAllocated(size, type, alignment);
        g_buffers.items[id] = buffer;
    }
    return id;
}

int32_t Buffer_CreateEmpty() {
    const int32_t id = Buffer_AllocSlot();
    g_buffers.items[id] = new Buffer_Standard();
    return id;
}

int32_t Buffer_CreateFromMemory(void* memory, int32_t size, bool owns) {
    const int32_t id = Buffer_AllocSlot();
    auto* buffer = new Buffer_Standard();
    buffer->InitOnMemory(memory, size, eBuffer_Fixed, 1, owns);
    g_buffers.items[id] = buffer;
    return id;
}

void Buffer_Delete(int32_t id) {
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) return;
    // The slot is emptied before the destructor runs, so Buffer_Get no longer finds a buffer that
    // is being torn down.
    g_buffers.items[id] = nullptr;
    delete buffer;
}

void Buffer_DeleteAll() {
    for (int32_t i = 0; i < g_buffers.capacity; ++i) Buffer_Delete(i);
    MemoryManager_Free(g_buffers.items);
    // Capacity returns to 0, so Buffer_Get refuses all ids and the next create starts a new table.
    g_buffers = BufferTable{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelBuffer, Buffer_DeleteAll, ResetTurn::AfterArea);
}  // namespace

int32_t Buffer_TableCapacity() { return g_buffers.capacity; }

int Buffer_WriteById(int32_t id, int dataType, ScriptValue* value) {
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) {
        Error_ShowAction("Illegal Buffer Index", false);
        return -1;
    }
    return buffer->WriteValue(dataType, value);
}
