/*
 * Pins down the allocator's observable behaviour: requests of up to 256 bytes are served from six
 * pools of fixed-size slots, and larger ones get a 16-byte header in front of the block. Many
 * tests take a statistics snapshot, act, and compare the difference, so blocks already held
 * elsewhere in the process do not matter. Others read raw bytes or compare addresses, which works
 * because a freed slot is the next one handed out. The pools outlive each test, so blocks are
 * given back at the end. The last two tests cover the main thread's stack of trace names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Platform/Thread.h"
#include "tests/support/TestProcess.h"

namespace {

void* Alloc(uint32_t size, bool clear = false) { return MemoryManager_Alloc(size, __FILE__, __LINE__, clear); }

// Reads word k, from 0 to 3, of the 16 bytes in front of the block: word 0 starts at block - 16
// and word 3 at block - 4. This has meaning just for blocks above 256 bytes, since a pool slot has
// no header.
uint32_t HeaderWord(const void* block, int k) {
    uint32_t w;
    memcpy(&w, static_cast<const uint8_t*>(block) - 16 + 4 * k, 4);
    return w;
}

// Turns a slot size into its index in poolInUse and poolFree; the 256-byte pool falls to the
// default.
int PoolIndex(uint32_t slot) {
    switch (slot) {
        case 8: return 0;
        case 16: return 1;
        case 32: return 2;
        case 64: return 3;
        case 128: return 4;
        default: return 5;
    }
}

}  // namespace

TEST(MemoryManager, BlocksAbove256BytesCarryTheGuardedHeader) {
    const MemoryManagerStats before = MemoryManager_GetStats();
    // 257 is the smallest size that no pool can hold.
    void* block = Alloc(257);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeaderWord(block, 0), 257u);
    EXPECT_EQ(HeaderWord(block, 1), 0xDEADC0DEu);
    EXPECT_EQ(HeaderWord(block, 2), 0xBAADB00Bu);
    EXPECT_EQ(HeaderWord(block, 3), 0u);
    EXPECT_TRUE(MemoryManager_IsValid(block));
    MemoryManagerStats during = MemoryManager_GetStats();
    // The total grows by the requested size alone; the 16 header bytes are left out.
    EXPECT_EQ(during.bytesInUse, before.bytesInUse + 257);
    EXPECT_EQ(during.headerBlocks, before.headerBlocks + 1);
    MemoryManager_Free(block);
    MemoryManagerStats after = MemoryManager_GetStats();
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(after.headerBlocks, before.headerBlocks);
}

TEST(MemoryManager, SmallRequestsComeFromTheSmallestFittingPool) {
    struct Case { uint32_t size; uint32_t slot; };
    // The sizes sit at the edges of the pools: 8 still fits an 8-byte slot, while 9 moves up to
    // 16.
    const Case cases[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {33, 64},
                          {64, 64}, {65, 128}, {129, 256}, {256, 256}};
    for (const Case& c : cases) {
        const MemoryManagerStats before = MemoryManager_GetStats();
        void* block = Alloc(c.size);
        MemoryManagerStats during = MemoryManager_GetStats();
        const int pool = PoolIndex(c.slot);
        EXPECT_EQ(during.poolInUse[pool], before.poolInUse[pool] + 1) << c.size;
        EXPECT_EQ(during.bytesInUse, before.bytesInUse) << "pool slots are not in the byte total";
        EXPECT_EQ(during.headerBlocks, before.headerBlocks);
        // False even though the slot is live: the check recognises blocks with a header, so it
        // can't be used to ask whether a pool pointer is in use.
        EXPECT_FALSE(MemoryManager_IsValid(block)) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.slot, 0u) << "slots are aligned to their size";
        MemoryManager_Free(block);
        EXPECT_EQ(MemoryManager_GetStats().poolInUse[pool], before.poolInUse[pool]);
    }
}

TEST(MemoryManager, FreedSlotIsReusedFirst) {
    void* a = Alloc(24);
    MemoryManager_Free(a);
    void* b = Alloc(20);  // both in the 32-byte pool
    EXPECT_EQ(a, b);
    void* c = Alloc(20);
    void* d = Alloc(20);
    MemoryManager_Free(c);
    MemoryManager_Free(d);
    EXPECT_EQ(Alloc(30), d);  // last freed, first served
    EXPECT_EQ(Alloc(30), c);
    // b is the same slot as a, and the two Alloc(30) calls returned d and c, so these three frees
    // give back everything taken.
    MemoryManager_Free(b);
    MemoryManager_Free(c);
    MemoryManager_Free(d);
}

TEST(MemoryManager, FreshChunkIsFilledAndHandsOutItsLastSlotFirst) {
    // Use up every free 128-byte slot so that the next request adds a chunk.
    std::vector<void*> held;
    while (MemoryManager_GetStats().poolFree[4] > 0) held.push_back(Alloc(100));
    const int32_t inUse = MemoryManager_GetStats().poolInUse[4];
    auto* first = static_cast<uint8_t*>(Alloc(100));
    auto* second = static_cast<uint8_t*>(Alloc(100));
    // The pool had no free slot before these two requests, so the new chunk brought 4095.
    EXPECT_EQ(MemoryManager_GetStats().poolFree[4], 4095 - 2);
    EXPECT_EQ(MemoryManager_GetStats().poolInUse[4], inUse + 2);
    // Slots of a fresh chunk are handed out from the highest address downwards.
    EXPECT_EQ(first - second, 128);
    // Past the free-list link word, a fresh slot holds the fill byte.
    for (int i = sizeof(void*); i < 128; ++i) ASSERT_EQ(first[i], 0x78) << i;
    MemoryManager_Free(first);
    MemoryManager_Free(second);
    for (void* p : held) MemoryManager_Free(p);
}

TEST(MemoryManager, ClearZeroesTheWholeSlotOrBlock) {
    auto* dirty = static_cast<uint8_t*>(Alloc(64));
    memset(dirty, 0xAB, 64);
    MemoryManager_Free(dirty);
    // Relies on the last freed slot being served first, so the request lands on the bytes just
    // filled with 0xAB. It asks for 40 but all 64 must be zero, as a caller may grow into the rest
    // of the slot without moving.
    auto* clean = static_cast<uint8_t*>(Alloc(40, true));
    ASSERT_EQ(clean, dirty);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(clean[i], 0) << i;
    MemoryManager_Free(clean);

    auto* big = static_cast<uint8_t*>(Alloc(1000, true));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(big[i], 0) << i;
    MemoryManager_Free(big);
}

TEST(MemoryManager, SizesThatGiveNull) {
    const MemoryManagerStats before = MemoryManager_GetStats();
    EXPECT_EQ(Alloc(0), nullptr);
    // Adding the 16-byte header in 32 bits would wrap this to 15, so the size has to be refused
    // rather than served with a tiny block.
    EXPECT_EQ(Alloc(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(Alloc(0xFFFFFFEFu), nullptr);  // n + 16 is exactly 0xFFFFFFFF
    EXPECT_EQ(Alloc(0xFFFFFFF0u), nullptr);  // n + 16 overflows 32 bits
    EXPECT_EQ(MemoryManager_GetStats().bytesInUse, before.bytesInUse);
    MemoryManager_Free(nullptr);  // ignored
}

TEST(MemoryManager, ReallocNeverShrinksAndZeroFillsGrowth) {
    auto* p = static_cast<uint8_t*>(Alloc(10));
    // Only 10 bytes were asked for, but the slot has 16, and the slot size is the capacity that
    // counts for Realloc.
    memset(p, 0x5A, 16);
    EXPECT_EQ(MemoryManager_Realloc(p, 16, __FILE__, __LINE__), p);  // a 16-byte slot
    // A size of 0 neither frees nor moves the block; the caller still owns it.
    EXPECT_EQ(MemoryManager_Realloc(p, 0, __FILE__, __LINE__), p);
    EXPECT_EQ(MemoryManager_Realloc(p, 3, __FILE__, __LINE__), p);
    // 17 exceeds the 16-byte slot, so the data moves to a 32-byte one. All 16 old bytes are
    // copied, not just the 10 first requested, and bytes 16 to 31 are cleared. From here p is no
    // longer owned.
    auto* q = static_cast<uint8_t*>(MemoryManager_Realloc(p, 17, __FILE__, __LINE__));
    ASSERT_NE(q, p);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(q[i], 0x5A) << i;
    for (int i = 16; i < 32; ++i) EXPECT_EQ(q[i], 0) << i;

    // Header blocks: same rules with the recorded size as the capacity.
    auto* big = static_cast<uint8_t*>(MemoryManager_Realloc(q, 300, __FILE__, __LINE__));
    EXPECT_TRUE(MemoryManager_IsValid(big));
    EXPECT_EQ(MemoryManager_Realloc(big, 200, __FILE__, __LINE__), big);
    memset(big, 0x11, 300);
    const MemoryManagerStats before = MemoryManager_GetStats();
    auto* bigger = static_cast<uint8_t*>(MemoryManager_Realloc(big, 5000, __FILE__, __LINE__));
    for (int i = 0; i < 300; ++i) ASSERT_EQ(bigger[i], 0x11) << i;
    for (int i = 300; i < 5000; ++i) ASSERT_EQ(bigger[i], 0) << i;
    // 300 is taken off, not 200: the earlier request for 200 left the recorded size unchanged.
    EXPECT_EQ(MemoryManager_GetStats().bytesInUse, before.bytesInUse - 300 + 5000);
    EXPECT_EQ(MemoryManager_GetStats().headerBlocks, before.headerBlocks);
    MemoryManager_Free(bigger);
}

TEST(MemoryManager, ReallocOfNullAllocatesCleared) {
    EXPECT_EQ(MemoryManager_Realloc(nullptr, 0, __FILE__, __LINE__), nullptr);
    auto* p = static_cast<uint8_t*>(MemoryManager_Realloc(nullptr, 12, __FILE__, __LINE__));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    MemoryManager_Free(p);

    char* text = nullptr;
    // text starts out null and must hold the new block afterwards, as the next check shows. 400
    // bytes are used so that the block has a header for IsValid to find.
    EXPECT_EQ(MemoryManager_ResizeBlock(text, 400, __FILE__, __LINE__), text);
    EXPECT_TRUE(MemoryManager_IsValid(text));
    MemoryManager_Free(text);
}

TEST(MemoryManager, ForeignPointersAreNotOurs) {
    void* foreign = calloc(1, 64);
    EXPECT_FALSE(MemoryManager_IsValid(foreign));
    EXPECT_FALSE(MemoryManager_IsValid(nullptr));
    MemoryManager_Free(foreign);  // handed to the C runtime's free
}

TEST(MemoryManager, ReallocOfAForeignPointerIsAFatalStop) {
    // Unlike Free, which accepts such a pointer, Realloc ends the process, so this runs in a
    // child. Had the call returned, "continued" would show up in the output compared below.
    auto result = testsupport::RunInChild([] {
        void* foreign = malloc(64);
        MemoryManager_Realloc(foreign, 128, __FILE__, __LINE__);
        printf("continued\n");
    });
    EXPECT_TRUE(result.Signalled());
    EXPECT_EQ(result.out, "Why are we reallocing a block that we didn't alloc?!\n");
}

TEST(MemoryManager, PrintTotalWritesTheTotalTwice) {
    void* block = Alloc(1000);
    const int32_t total = MemoryManager_GetStats().bytesInUse;
    testsupport::StdoutCapture capture;
    MemoryManager_PrintTotal();
    char expected[128];
    snprintf(expected, sizeof expected, "Total memory used = %d(0x%08x) bytes\n", total, uint32_t(total));
    EXPECT_EQ(capture.Text(), expected);
    capture.Restore();
    MemoryManager_Free(block);
}

TEST(MemoryManager, LiveBlocksCountsHeaderBlocksAndSlots) {
    const int64_t before = MemoryManager_LiveBlocks();
    // One pool slot and one header block, since both must enter this count, whereas bytesInUse
    // leaves slots out.
    void* a = Alloc(5);
    void* b = Alloc(500);
    EXPECT_EQ(MemoryManager_LiveBlocks(), before + 2);
    MemoryManager_Free(a);
    MemoryManager_Free(b);
    EXPECT_EQ(MemoryManager_LiveBlocks(), before);
}

TEST(MemoryManager, ThreadsAllocateConcurrently) {
    const MemoryManagerStats before = MemoryManager_GetStats();
    auto routine = [](Thread*) -> int32_t {
        std::vector<void*> blocks;
        for (int round = 0; round < 2000; ++round) {
            // Sizes run from 1 to 600, so every pool and the header path are used by all threads
            // at once. Freeing every third block straight away mixes releases with requests.
            blocks.push_back(MemoryManager_Alloc(uint32_t(1 + round % 600), __FILE__, __LINE__, true));
            if (round % 3 == 0) {
                MemoryManager_Free(blocks.back());
                blocks.pop_back();
            }
        }
        for (void* p : blocks) MemoryManager_Free(p);
        return 0;
    };
    Thread threads[4];
    for (Thread& t : threads) ASSERT_TRUE(thread_start(&t, routine, nullptr));
    for (Thread& t : threads) thread_wait(&t);
    // Read after all threads have been joined; an update lost between two threads would leave a
    // counter off its starting value.
    const MemoryManagerStats after = MemoryManager_GetStats();
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(after.headerBlocks, before.headerBlocks);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after.poolInUse[i], before.poolInUse[i]) << i;
}

TEST(TraceStack, KeepsThirtyOneNamesAndCountsDeeperPushes) {
    Thread_MarkMain();
    static char names[33][16];
    for (int i = 0; i < 33; ++i) {
        snprintf(names[i], sizeof names[i], "n%d", i + 1);
        Trace_Push(names[i]);
    }
    // Pushes 32 and 33 are counted but their names are not kept, so the top is null until two pops
    // bring the depth back to 31. Counting them keeps pushes and pops paired in deeply nested
    // code.
    EXPECT_EQ(Trace_Top(), nullptr);  // depth 33
    Trace_Pop();
    EXPECT_EQ(Trace_Top(), nullptr);  // depth 32
    Trace_Pop();
    EXPECT_STREQ(Trace_Top(), "n31");
    for (int i = 0; i < 30; ++i) Trace_Pop();
    EXPECT_STREQ(Trace_Top(), "n1");
    Trace_Pop();
    EXPECT_EQ(Trace_Top(), nullptr);  // depth 0
}

TEST(TraceStack, OtherThreadsLeaveItAlone) {
    Thread_MarkMain();
    Trace_Push("main");
    Thread thread;
    auto routine = [](Thread*) -> int32_t {
        // Two pushes against one pop are unbalanced on purpose: if the worker's calls counted,
        // "worker" would be on top instead of "main".
        Trace_Push("worker");
        Trace_Push("worker");
        Trace_Pop();
        return 0;
    };
    ASSERT_TRUE(thread_start(&thread, routine, nullptr));
    thread_wait(&thread);
    EXPECT_STREQ(Trace_Top(), "main");
    Trace_Pop();
    EXPECT_EQ(Trace_Top(), nullptr);
}
