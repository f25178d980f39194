/*
 * Exercises threads, recursive mutexes, thread-local slots and the out-of-memory exit with real
 * threads and child processes. A routine receives the Thread record given to thread_start and
 * reaches its test's data through that record's data pointer; what it leaves behind is read after
 * thread_wait. The records and shared structs live on the test's stack, so a started thread has to
 * be waited for before the test returns. The out-of-memory tests need a child process because the
 * call under test ends the process it runs in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include "Platform/Thread.h"
#include "tests/support/TestProcess.h"

namespace {

// Both defaults are the opposite of what a started thread should report (0 and false), so the test
// fails if the routine never ran.
struct SlotReport {
    intptr_t value = -1;
    bool isMain = true;
};

int32_t ReportSlot(Thread* thread) {
    auto* report = static_cast<SlotReport*>(thread->data);
    report->value = tls_get(Thread_MainSlot());
    report->isMain = Thread_IsMain();
    return 7;
}

// Reports failure as a non-zero error code and starts nothing, which lets thread_start's error
// path run without exhausting real threads.
int FailingCreate(uintptr_t*, void* (*)(void*), void*) { return EAGAIN; }

}  // namespace

TEST(Thread, MainSlotIsOneOnTheMainThreadAndZeroOnStartedThreads) {
    Thread_MarkMain();
    ASSERT_NE(Thread_MainSlot(), -1);
    EXPECT_EQ(tls_get(Thread_MainSlot()), 1);
    EXPECT_TRUE(Thread_IsMain());

    SlotReport report;
    Thread thread;
    ASSERT_TRUE(thread_start(&thread, ReportSlot, &report));
    thread_wait(&thread);
    EXPECT_EQ(report.value, 0);
    EXPECT_FALSE(report.isMain);
    EXPECT_EQ(thread.running, 0);
    EXPECT_EQ(thread.routine, &ReportSlot);
    EXPECT_EQ(thread.data, &report);
}

TEST(Thread, ThreadEntryReturnsTheRoutinesResult) {
    SlotReport report;
    Thread thread;
    thread.routine = ReportSlot;
    thread.data = &report;
    thread.running = 1;
    // Called directly on the test's own thread, so the return value can be checked; running is set
    // to 1 by hand because thread_start is bypassed.
    EXPECT_EQ(thread_entry(&thread), 7);
    EXPECT_EQ(thread.running, 0);
}

TEST(Thread, FailedStartKeepsTheErrorAndClearsRunning) {
    Thread_SetCreateFunction(FailingCreate);
    Thread thread;
    EXPECT_FALSE(thread_start(&thread, ReportSlot, nullptr));
    EXPECT_EQ(thread.running, 0);
    EXPECT_EQ(thread.error, uint32_t(EAGAIN));
    thread_wait(&thread);  // nothing to wait for
    // The replacement outlives this test. Without the reset, later tests that start threads would
    // keep getting EAGAIN.
    Thread_SetCreateFunction(nullptr);
}

TEST(Thread, StopRequestEndsAPollingRoutine) {
    Thread thread;
    auto routine = [](Thread* t) -> int32_t {
        int32_t rounds = 0;
        for (;;) {
            // stopRequested is read and written under termMutex on both sides, so the polling
            // thread sees the request without a data race.
            mutex_lock(t->termMutex);
            bool stop = t->stopRequested != 0;
            mutex_unlock(t->termMutex);
            if (stop) return rounds;
            ++rounds;
            thread_sleep(1);
        }
    };
    ASSERT_TRUE(thread_start(&thread, routine, nullptr));
    thread_sleep(10);
    // The routine leaves its loop on a stop request alone, so running must still be 1 here however
    // long the sleep took.
    EXPECT_EQ(thread.running, 1);
    mutex_lock(thread.termMutex);
    thread.stopRequested = 1;
    mutex_unlock(thread.termMutex);
    thread_wait(&thread);
    EXPECT_EQ(thread.running, 0);
}

TEST(Mutex, IsRecursiveAndFreeAfterMatchingUnlocks) {
    Mutex* mutex = mutex_create("DsMutex");
    EXPECT_TRUE(mutex_lock(mutex));
    EXPECT_TRUE(mutex_lock(mutex));
    EXPECT_EQ(mutex_unlock(mutex), 0);
    EXPECT_EQ(mutex_unlock(mutex), 0);

    // Another thread can now take it.
    Thread thread;
    // A second thread is needed for this check: the owner of a recursive mutex could lock it again
    // even if one unlock were missing, whereas here thread_wait would hang.
    auto routine = [](Thread* t) -> int32_t {
        Mutex* m = static_cast<Mutex*>(t->data);
        mutex_lock(m);
        mutex_unlock(m);
        return 1;
    };
    ASSERT_TRUE(thread_start(&thread, routine, mutex));
    thread_wait(&thread);
    EXPECT_EQ(thread.running, 0);
    mutex_destroy(mutex);
}

TEST(Mutex, InitOnARecordOfOurOwn) {
    Mutex record;
    mutex_init(&record, "OggMutex");
    ASSERT_NE(record.section, nullptr);
    mutex_lock(&record);
    mutex_unlock(&record);
    mutex_destroy(&record);  // frees the lock, not the record
    EXPECT_EQ(record.section, nullptr);
}

TEST(Mutex, SerialisesThreads) {
    struct Shared {
        Mutex* mutex;
        int64_t counter = 0;
    } shared{mutex_create("test")};
    auto routine = [](Thread* t) -> int32_t {
        auto* s = static_cast<Shared*>(t->data);
        for (int i = 0; i < 20000; ++i) {
            MutexGuard guard(s->mutex);
            // A plain, non-atomic increment, so lost updates would show if the guard did not
            // exclude the other threads: 4 threads x 20000 rounds must give exactly 80000.
            ++s->counter;
        }
        return 0;
    };
    Thread threads[4];
    for (Thread& t : threads) ASSERT_TRUE(thread_start(&t, routine, &shared));
    for (Thread& t : threads) thread_wait(&t);
    EXPECT_EQ(shared.counter, 80000);
    mutex_destroy(shared.mutex);
}

TEST(Tls, UnsetSlotReadsZero) {
    int32_t slot = tls_alloc();
    ASSERT_NE(slot, -1);
    EXPECT_EQ(tls_get(slot), 0);
    tls_set(slot, 42);
    EXPECT_EQ(tls_get(slot), 42);
}

TEST(OutOfMemory, HeadlessPrintsTheLineAndExitsWithMinusOne) {
    auto result = testsupport::RunInChild([] {
        Memory_SetFatalMessageBox([](const char* text, const char* caption) { printf("BOX %s|%s\n", text, caption); });
        Memory_SetHeadless(true);
        Memory_OutOfMemory(123456);
    });
    ASSERT_TRUE(result.Exited());
    // An exit status keeps the low 8 bits, so -1 arrives as 255. The output check below also
    // proves the box was not called, since its callback would print a BOX line.
    EXPECT_EQ(result.ExitCode(), 255);
    EXPECT_EQ(result.out, "Out of Memory allocating 123456 bytes\n");
}

TEST(OutOfMemory, ShowsTheMessageBoxFirstUnlessHeadless) {
    auto result = testsupport::RunInChild([] {
        Memory_SetFatalMessageBox([](const char* text, const char* caption) { printf("BOX %s|%s\n", text, caption); });
        Memory_SetHeadless(false);
        Memory_OutOfMemory(8);
    });
    EXPECT_EQ(result.ExitCode(), 255);
    EXPECT_EQ(result.out, "BOX Out of Memory!|Fatal Memory Error\nOut of Memory allocating 8 bytes\n");
}
