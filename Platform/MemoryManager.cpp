/*
 * Hands out memory in two ways: sizes up to 256 bytes come from six pools of fixed slots, larger
 * ones from malloc behind a 16-byte header with the size and two guard words. A block carries no
 * mark of its pool, so freeing and resizing first search the pools' chunks by address and then
 * look for the guards. One mutex covers the pools, the counters and the optional allocation log.
 * The log gathers records in a buffer and names each allocation from a context callback or the
 * trace stack, which only the main thread fills.
 */
#include "Platform/MemoryManager.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>
#include <unordered_map>

#include "Platform/ModuleState.h"
#include "Platform/Sanitizer.h"
#include "Platform/StringHash.h"
#include "Platform/Thread.h"

#if defined(SKARROW_ASAN)
#include <sanitizer/asan_interface.h>
// A free slot stays poisoned from the moment its link is written until Pool_Take hands it out, so
// the sanitizer reports any use in between.
#define MM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define MM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define MM_POISON(p, n) ((void)(p), (void)(n))
#define MM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr uint32_t kGuard1 = 0xDEADC0DE;
constexpr uint32_t kGuard2 = 0xBAADB00B;
// Equals the four 32-bit words that AllocLocked writes. As a multiple of 16 it keeps the alignment
// malloc gave the raw block.
constexpr uint32_t kHeaderSize = 16;

struct SmallBlockPool {
    uint32_t slotSize;
    uint32_t slotsPerChunk;
    uint8_t* chunks = nullptr;  // most recent first; the first word links to the previous chunk
    void* freeList = nullptr;   // a free slot's first word links to the next free slot
    int32_t inUse = 0;
    int32_t freeCount = 0;

    // One slot more than is handed out, to absorb the alignment shift in FirstSlot. For the 8-byte
    // pool this is 8 * 16384 = 131072 bytes.
    uint32_t SlotArea() const { return slotSize * (slotsPerChunk + 1); }
    // Rounds the address after the link word up to a multiple of the slot size, which must be a
    // power of two for the mask to work. A chunk at 0x1010 with 64-byte slots: 0x1018 + 63 =
    // 0x1057, masked to 0x1040.
    static uint8_t* FirstSlot(uint8_t* chunk, uint32_t slotSize) {
        uintptr_t p = reinterpret_cast<uintptr_t>(chunk) + sizeof(void*);
        uintptr_t align = slotSize < sizeof(void*) ? sizeof(void*) : slotSize;
        return reinterpret_cast<uint8_t*>((p + align - 1) & ~(align - 1));
    }
};

// Slot counts leave room for the link word and the alignment of the first slot.
SmallBlockPool g_pools[6] = {
    {8, 16383}, {16, 16383}, {32, 8191}, {64, 8191}, {128, 4095}, {256, 4095},
};

Mutex* g_mutex = nullptr;
// Counts the requested bytes of header blocks only; pool slots and the headers themselves are not
// in it.
int32_t g_bytesInUse = 0;
int32_t g_headerBlocks = 0;

const char* (*g_contextSource)() = nullptr;
MemoryManagerCallStackSource g_callStackSource = nullptr;
MemoryManagerMessageOutput g_messageOutput = nullptr;

// Trace stack: slot 0 is never written, so up to 31 names are kept.
const char* g_traceStack[32];
// Keeps counting past 31 although names are no longer stored, so pushes and pops stay paired.
// After 33 pushes Trace_Top gives null, and two pops bring back the 31st name.
int g_traceDepth = 0;

struct AllocationLog {
    static constexpr uint32_t kCapacity = 1048576;
    static constexpr uint32_t kRecordCapacity = 16384;
    bool on = false;
    std::string fileName;
    uint8_t* out = nullptr;
    uint32_t outFill = 0;
    uint8_t record[kRecordCapacity];
    uint32_t recordFill = 0;
    // Set while a record is being built. The context and call stack callbacks run inside that
    // time, and blocks they take or free are left out of the log instead of overwriting the
    // half-built record.
    bool busy = false;
    std::unordered_map<uint32_t, int32_t> names;  // 31-bit hash -> id
    int32_t nextNameId = 0;
    // More entries than this cannot fit in the record buffer anyway.
    static constexpr int32_t kFrameCapacity = kRecordCapacity / 8;
    MemoryLogFrame frames[kFrameCapacity];
};
// Null means logging is off. Once created it is never deleted, so the flush at exit can still use
// it.
AllocationLog* g_log = nullptr;

// MemoryManager_Init calls this before main, so the mutex exists before threads compete for it.
// MemoryManager_Realloc holds it while calling Alloc and Free, so one thread must be able to take
// it more than once.
Mutex* Lock() {
    if (!g_mutex) g_mutex = mutex_create("MemoryManagerMutex");
    return g_mutex;
}

void Log_FlushOut() {
    if (!g_log || g_log->outFill == 0) return;
    if (FILE* f = fopen(g_log->fileName.c_str(), "ab")) {
        fwrite(g_log->out, 1, g_log->outFill, f);
        fclose(f);
    }
    // The buffer is emptied even when the file could not be opened; those bytes are dropped and
    // logging goes on.
    g_log->outFill = 0;
}

void Log_Out(const void* bytes, uint32_t length) {
    // Flushing first also keeps the order right for a piece too large for the buffer, which is
    // then written straight to the file behind everything earlier.
    if (g_log->outFill + length >= AllocationLog::kCapacity) Log_FlushOut();
    if (length >= AllocationLog::kCapacity) {
        if (FILE* f = fopen(g_log->fileName.c_str(), "ab")) {
            fwrite(bytes, 1, length, f);
            fclose(f);
        }
        return;
    }
    memcpy(g_log->out + g_log->outFill, bytes, length);
    g_log->outFill += length;
}

void Log_OutU32(uint32_t v) {
    // Bytes are split off by shifting, so the file is little-endian whatever the host's byte
    // order.
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Log_Out(b, 4);
}

// Each record is a four-character tag, a 32-bit length and the payload without a terminator: a
// NAME record for "abc" takes 4 + 4 + 3 = 11 bytes.
void Log_Record(const char* tag, const void* payload, uint32_t length) {
    Log_Out(tag, 4);
    Log_OutU32(length);
    Log_Out(payload, length);
}

void Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Message(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (g_messageOutput) {
        g_messageOutput(text);
    } else {
        // Before the consoles install theirs (static constructors run after the first blocks
        // are handed out): what the main console does before any switch is read.
        fputs(text, stdout);
        fflush(stdout);
    }
}

void Record_Dropped() { Message("block too big (> 16384 bytes)\n"); }

// Adds one piece (one or two words) to the record; a piece that does not fit is dropped whole.
void Record_Add(uint32_t first, const uint32_t* second = nullptr) {
    uint32_t words[2] = {first, second ? *second : 0};
    uint32_t bytes = second ? 8 : 4;
    if (g_log->recordFill + bytes > AllocationLog::kRecordCapacity) {
        Record_Dropped();
        return;
    }
    uint8_t* p = g_log->record + g_log->recordFill;
    for (uint32_t i = 0; i < bytes / 4; ++i)
        for (int k = 0; k < 4; ++k) p[i * 4 + k] = uint8_t(words[i] >> (8 * k));
    g_log->recordFill += bytes;
}

void Record_AddPair(uint32_t first, uint32_t second) { Record_Add(first, &second); }

// Ids are not written out: the first NAME record is id 0, the next 1, and a reader has to count
// them. A null name gives -1, which appears in the record as 0xFFFFFFFF.
int32_t Log_NameId(const char* name) {
    if (!name) return -1;
    uint32_t hash = String_Hash(name) & 0x7FFFFFFF;
    auto it = g_log->names.find(hash);
    if (it != g_log->names.end()) return it->second;
    int32_t id = g_log->nextNameId++;
    g_log->names.emplace(hash, id);
    Log_Record("NAME", name, uint32_t(strlen(name)));
    return id;
}

const char* ContextName() {
    // The trace stack belongs to the main thread, so blocks taken on other threads are logged
    // without a name.
    if (!Thread_IsMain()) return nullptr;
    if (g_contextSource) {
        if (const char* name = g_contextSource()) return name;
    }
    return Trace_Top();
}

// Builds the record in its own buffer and sends it last, because Log_NameId may write NAME records
// on the way and these must come before the ALLC record that uses their ids.
void Log_Alloc(const void* block, uint32_t size) {
    if (!g_log || g_log->busy) return;
    g_log->busy = true;
    g_log->recordFill = 0;
    // Addresses are logged by their low 32 bits.
    Record_AddPair(0, uint32_t(reinterpret_cast<uintptr_t>(block)));
    Record_AddPair(size, 0);
    Record_Add(uint32_t(Log_NameId(ContextName())));
    // Compiled game code keeps no interpreter call stack, so n is 0 for it.
    int32_t count = 0;
    if (g_callStackSource && Thread_IsMain()) {
        count = g_callStackSource(g_log->frames, AllocationLog::kFrameCapacity);
        if (count < 0) count = 0;
    }
    // The fixed part ends here at 8 + 8 + 4 + 4 = 24 bytes, leaving room for (16384 - 24) / 8 =
    // 2045 frames. The count is written before frames are dropped, so it can exceed the number
    // that follow.
    Record_Add(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) {
        if (i >= AllocationLog::kFrameCapacity) {
            Record_Dropped();
            continue;
        }
        const MemoryLogFrame& frame = g_log->frames[i];
        Record_AddPair(uint32_t(Log_NameId(frame.name)), uint32_t(frame.line));
    }
    Log_Record("ALLC", g_log->record, g_log->recordFill);
    g_log->busy = false;
}

void Log_Free(const void* block) {
    if (!g_log || g_log->busy) return;
    g_log->busy = true;
    uint8_t payload[8] = {};
    uint32_t address = uint32_t(reinterpret_cast<uintptr_t>(block));
    for (int i = 0; i < 4; ++i) payload[4 + i] = uint8_t(address >> (8 * i));
    Log_Record("FREE", payload, 8);
    g_log->busy = false;
}

// Takes the first pool that fits, so g_pools must stay sorted by slot size: 9 bytes go to the
// 16-byte pool, 256 to the last, and 257 gives -1 for a header block.
int PoolIndexFor(uint32_t size) {
    for (int i = 0; i < 6; ++i)
        if (size <= g_pools[i].slotSize) return i;
    return -1;
}

void Pool_AddChunk(SmallBlockPool& pool) {
    size_t bytes = sizeof(void*) + pool.SlotArea();
    auto* chunk = static_cast<uint8_t*>(malloc(bytes));
    if (!chunk) Memory_OutOfMemory(bytes);
    // A slot taken without clearing shows these fill bytes on first use, except in its first word,
    // which held the free-list link.
    memset(chunk + sizeof(void*), 0x78, bytes - sizeof(void*));
    *reinterpret_cast<uint8_t**>(chunk) = pool.chunks;
    // Chunks are only ever added, so a pool keeps the memory of its busiest moment.
    pool.chunks = chunk;
    uint8_t* first = SmallBlockPool::FirstSlot(chunk, pool.slotSize);
    // Pushed in order, so the chunk's last slot ends up first on the free list.
    for (uint32_t i = 0; i < pool.slotsPerChunk; ++i) {
        void* slot = first + size_t(i) * pool.slotSize;
        *static_cast<void**>(slot) = pool.freeList;
        pool.freeList = slot;
        MM_POISON(slot, pool.slotSize);
    }
    pool.freeCount += int32_t(pool.slotsPerChunk);
}

void* Pool_Take(SmallBlockPool& pool, bool clear) {
    if (!pool.freeList) Pool_AddChunk(pool);
    void* slot = pool.freeList;
    // Has to come before the next line, which reads the link stored inside the slot.
    MM_UNPOISON(slot, pool.slotSize);
    pool.freeList = *static_cast<void**>(slot);
    ++pool.inUse;
    --pool.freeCount;
    // Clears the whole slot, not just the requested size, so a later in-place growth by
    // MemoryManager_Realloc finds zeros in bytes the caller never wrote.
    if (clear) memset(slot, 0, pool.slotSize);
    return slot;
}

bool Pool_Contains(const SmallBlockPool& pool, const void* block) {
    auto p = reinterpret_cast<uintptr_t>(block);
    for (uint8_t* chunk = pool.chunks; chunk; chunk = *reinterpret_cast<uint8_t**>(chunk)) {
        auto begin = reinterpret_cast<uintptr_t>(chunk) + sizeof(void*);
        // Tests only that the address lies in the chunk, not that it starts a slot, so callers
        // must pass the exact pointer they were given.
        if (p >= begin && p < begin + pool.SlotArea()) return true;
    }
    return false;
}

SmallBlockPool* PoolOf(const void* block) {
    for (auto& pool : g_pools)
        if (Pool_Contains(pool, block)) return &pool;
    return nullptr;
}

// Call it only after PoolOf has found nothing: the 16 bytes in front of a pool slot belong to a
// neighbouring slot, not to a header.
bool HasGuards(const void* block) {
    const uint8_t* header = static_cast<const uint8_t*>(block) - kHeaderSize;
#if defined(SKARROW_ASAN)
    // A foreign heap pointer has a poisoned red zone in front of it.
    if (__asan_region_is_poisoned(const_cast<uint8_t*>(header), kHeaderSize)) return false;
#endif
    uint32_t g1, g2;
    memcpy(&g1, header + 4, 4);
    memcpy(&g2, header + 8, 4);
    return g1 == kGuard1 && g2 == kGuard2;
}

uint32_t HeaderSize(const void* block) {
    uint32_t size;
    memcpy(&size, static_cast<const uint8_t*>(block) - kHeaderSize, 4);
    return size;
}

void* AllocLocked(uint32_t size, bool clear) {
    int pool = PoolIndexFor(size);
    if (pool >= 0) return Pool_Take(g_pools[pool], clear);
    // The sum is taken in 64 bits so it cannot wrap. The largest size accepted is 0xFFFFFFEE;
    // anything above returns null instead of reaching malloc.
    if (uint64_t(size) + kHeaderSize >= 0xFFFFFFFFull) return nullptr;
    auto* raw = static_cast<uint8_t*>(malloc(size_t(size) + kHeaderSize));
    if (!raw) Memory_OutOfMemory(size);
    const uint32_t header[4] = {size, kGuard1, kGuard2, 0};
    memcpy(raw, header, sizeof header);
    // A 32-bit count that wraps past 4 GiB, as the total it reports.
    g_bytesInUse = int32_t(uint32_t(g_bytesInUse) + size);
    ++g_headerBlocks;
    void* block = raw + kHeaderSize;
    if (clear) memset(block, 0, size);
    return block;
}

// Priority 101 runs ahead of static constructors without a priority, so those can already
// allocate.
__attribute__((constructor(101))) void MemoryManager_StaticInit() { MemoryManager_Init(); }

}  // namespace

void MemoryManager_Init() {
    static bool done = false;
    if (done) return;
    done = true;
    // Sends a failed operator new to the same place as a failed malloc here; a new handler is not
    // told the size, hence 0.
    std::set_new_handler([] { Memory_OutOfMemory(0); });
    // The software GL driver frees and takes again blocks of megabytes in every frame (vertex
    // stores, scene bins). With the C library's defaults each free hands the heap's top or the
    // mapping back to the system and each new block is faulted in page by page again, which cost
    // the city's frame more main-thread time than all of its drawing. Large blocks stay in the
    // heap and the heap keeps what it has grown to; the peak size of the process is unchanged.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);

    // The log file name follows "-memlog " on the process's command line.
    std::string commandLine;
    // No argv is at hand before main, so the arguments are read from the system. They are
    // separated by zero bytes, which become spaces; a log name therefore ends at its first space.
    if (FILE* f = fopen("/proc/self/cmdline", "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF) commandLine.push_back(c == 0 ? ' ' : char(c));
        fclose(f);
    }
    size_t at = commandLine.find("-memlog ");
    if (at != std::string::npos) {
        size_t start = at + 8;
        size_t end = commandLine.find(' ', start);
        std::string name = commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name.size() > 2047) name.resize(2047);
        if (!name.empty()) {
            // Creates the file or empties an old one, since every later write appends.
            if (FILE* f = fopen(name.c_str(), "wb")) fclose(f);
            g_log = new AllocationLog;
            g_log->on = true;
            g_log->fileName = name;
            g_log->out = static_cast<uint8_t*>(malloc(AllocationLog::kCapacity));
            // Up to a megabyte of records can be waiting in the buffer; this writes them on a
            // normal exit, but an abort loses them.
            atexit(MemoryManager_FlushLog);
        }
    }
    Lock();
}

void* MemoryManager_Alloc(uint32_t size, const char*, int, bool clear) {
    if (size == 0) return nullptr;
    MutexGuard guard(Lock());
    void* block = AllocLocked(size, clear);
    if (block) Log_Alloc(block, size);
    return block;
}

// Logs first, then returns the block by origin: a pool slot goes to the front of its free list and
// is the next one handed out, a header block goes to free from its true start, and anything else
// is treated as a plain malloc block.
void MemoryManager_Free(void* block) {
    if (!block) return;
    MutexGuard guard(Lock());
    Log_Free(block);
    if (SmallBlockPool* pool = PoolOf(block)) {
        *static_cast<void**>(block) = pool->freeList;
        pool->freeList = block;
        --pool->inUse;
        ++pool->freeCount;
        MM_POISON(block, pool->slotSize);
        return;
    }
    if (HasGuards(block)) {
        g_bytesInUse = int32_t(uint32_t(g_bytesInUse) - HeaderSize(block));
        --g_headerBlocks;
        auto* header = static_cast<uint8_t*>(block) - kHeaderSize;
        memset(header, 0, kHeaderSize);  // a second free is then foreign, not a double count
        free(header);
        return;
    }
    free(block);
}

// Keeps the block when the size fits its capacity, even for size 0, which frees nothing. A 20-byte
// block sits in a 32-byte slot, so growing it to 30 returns the same pointer, while 40 moves it to
// the 64-byte pool.
void* MemoryManager_Realloc(void* block, uint32_t size, const char* file, int line) {
    if (!block) return size == 0 ? nullptr : MemoryManager_Alloc(size, file, line, true);
    MutexGuard guard(Lock());
    uint32_t capacity;
    if (SmallBlockPool* pool = PoolOf(block)) {
        capacity = pool->slotSize;
    } else if (HasGuards(block)) {
        capacity = HeaderSize(block);
    } else {
        Message("Why are we reallocing a block that we didn't alloc?!\n");
        abort();
    }
    if (size <= capacity) return block;
    void* grown = MemoryManager_Alloc(size, file, line, true);
    // On failure the old block is untouched and still belongs to the caller.
    if (!grown) return nullptr;
    // Copies the full old capacity, which is less than the new size here; the bytes beyond it are
    // already zero.
    memcpy(grown, block, capacity);
    MemoryManager_Free(block);
    return grown;
}

bool MemoryManager_IsValid(const void* block) {
    if (!block) return false;
    MutexGuard guard(Lock());
    // Only header blocks count as valid, so a live block of 256 bytes or less answers false.
    if (PoolOf(block)) return false;
    return HasGuards(block);
}

void MemoryManager_PrintTotal() {
    Message("Total memory used = %d(0x%08lx) bytes\n", g_bytesInUse,
            static_cast<unsigned long>(static_cast<uint32_t>(g_bytesInUse)));
}

void MemoryManager_LogEvent(const char* format, ...) {
    if (!g_log) return;
    char text[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the full text would have had: a 600-character event gives 600,
    // but only 511 characters are in the buffer.
    uint32_t length = n > 511 ? 511 : uint32_t(n);
    MutexGuard guard(Lock());
    Log_Record("EVNT", text, length);
}

void MemoryManager_FlushLog() {
    if (!g_log) return;
    MutexGuard guard(Lock());
    Log_FlushOut();
}

void Trace_Push(const char* name) {
    if (!Thread_IsMain()) return;
    ++g_traceDepth;
    // Stores the pointer, not the text, so the name must stay alive until its Trace_Pop. The lower
    // bound matters after unmatched pops have taken the depth below 0.
    if (g_traceDepth >= 1 && g_traceDepth <= 31) g_traceStack[g_traceDepth] = name;
}

void Trace_Pop() {
    if (!Thread_IsMain()) return;
    --g_traceDepth;
}

const char* Trace_Top() {
    if (g_traceDepth < 1 || g_traceDepth > 31) return nullptr;
    return g_traceStack[g_traceDepth];
}

namespace {
const bool kMemoryManagerSetContextSourceListed =
    Module_RegisterHook("MemoryManager_SetContextSource", [] { return g_contextSource != nullptr; });
}  // namespace
void MemoryManager_SetContextSource(const char* (*currentName)()) { g_contextSource = currentName; }

// The source runs with the lock held and may return more than the capacity it was given; Log_Alloc
// then reads only the entries that exist. Null turns call stacks off.
void MemoryManager_SetCallStackSource(MemoryManagerCallStackSource source) { g_callStackSource = source; }

void MemoryManager_SetMessageOutput(MemoryManagerMessageOutput output) { g_messageOutput = output; }

MemoryManagerStats MemoryManager_GetStats() {
    // Holding the lock across the copy makes the counters belong to one moment.
    MutexGuard guard(Lock());
    MemoryManagerStats s{};
    s.bytesInUse = g_bytesInUse;
    s.headerBlocks = g_headerBlocks;
    for (int i = 0; i < 6; ++i) {
        s.poolInUse[i] = g_pools[i].inUse;
        s.poolFree[i] = g_pools[i].freeCount;
    }
    return s;
}

namespace {
std::atomic<uint32_t> g_frameCount{0};
}  // namespace

// Relaxed order is enough because the count guards no other data; it wraps to 0 after 2^32 frames.
void MemoryManager_NextFrame() { g_frameCount.fetch_add(1, std::memory_order_relaxed); }
uint32_t MemoryManager_FrameCount() { return g_frameCount.load(std::memory_order_relaxed); }

// Adds header blocks and pool slots in use, so unlike g_bytesInUse it also reflects small blocks.
int64_t MemoryManager_LiveBlocks() {
    MemoryManagerStats s = MemoryManager_GetStats();
    int64_t live = s.headerBlocks;
    for (int v : s.poolInUse) live += v;
    return live;
}
