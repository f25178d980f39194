// The engine's allocator: six small-block pools and guarded header blocks from the heap,
// running totals, and the optional "-memlog" allocation log.
#pragma once

#include <cstdint>

void MemoryManager_Init();
void* MemoryManager_Alloc(uint32_t size, const char* file, int line, bool clear);
void MemoryManager_Free(void* block);
void* MemoryManager_Realloc(void* block, uint32_t size, const char* file, int line);
bool MemoryManager_IsValid(const void* block);
void MemoryManager_PrintTotal();
void MemoryManager_LogEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Grows the block held in a pointer variable and stores the result back.
template <typename T>
T* MemoryManager_ResizeBlock(T*& block, uint32_t size, const char* file, int line) {
    block = static_cast<T*>(MemoryManager_Realloc(block, size, file, line));
    return block;
}

#define MemoryManager_Alloc_Here(size, clear) MemoryManager_Alloc((size), __FILE__, __LINE__, (clear))
#define MemoryManager_Realloc_Here(block, size) MemoryManager_Realloc((block), (size), __FILE__, __LINE__)

// Labels the allocations of a loading step; main thread only.
void Trace_Push(const char* name);
void Trace_Pop();
const char* Trace_Top();  // null when the depth is 0 or above 31

// The name of the built-in being called, for the log's context; set by the built-in table.
void MemoryManager_SetContextSource(const char* (*currentName)());

// One entry of the interpreter's call stack as the allocation log records it.
struct MemoryLogFrame {
    const char* name;  // the code's name
    int32_t line;
};
// The interpreter's call stack, innermost first: fills at most `capacity` entries and returns
// how many there are in all (0 without an interpreter context). Read on the main thread only.
using MemoryManagerCallStackSource = int32_t (*)(MemoryLogFrame* frames, int32_t capacity);
void MemoryManager_SetCallStackSource(MemoryManagerCallStackSource source);

// Where the manager's messages go (a foreign block, the total in use, a dropped log record):
// the consoles sit above the manager and install the main console here when the process starts;
// until then (and with null) they go to standard output.
using MemoryManagerMessageOutput = void (*)(const char* text);
void MemoryManager_SetMessageOutput(MemoryManagerMessageOutput output);

// Writes out whatever the allocation log still holds.
void MemoryManager_FlushLog();

// The frame counter: moved on once at the start of every tick of the frame loop.
void MemoryManager_NextFrame();
uint32_t MemoryManager_FrameCount();

struct MemoryManagerStats {
    int32_t bytesInUse;      // requested sizes of live header blocks
    int32_t headerBlocks;    // live header blocks
    int32_t poolInUse[6];    // slots in use per pool (8 .. 256 bytes)
    int32_t poolFree[6];
};
MemoryManagerStats MemoryManager_GetStats();
// Live header blocks plus live pool slots: what a leak test compares.
int64_t MemoryManager_LiveBlocks();
