// Threads, recursive mutexes, the main-thread mark and the fatal out-of-memory stop.
// Every lock of the runner is a recursive critical section; there is no try-lock and no
// timed wait. Threads are never killed: owners set stopRequested and call thread_wait.
#pragma once

#include <cstddef>
#include <cstdint>

// A recursive lock. The name given at creation is for the reader of the code only.
struct Mutex {
    void* section = nullptr;  // the system lock; null until mutex_init
    bool ownsRecord = false;  // made by mutex_create, so mutex_destroy frees the record too
};

void mutex_init(Mutex* mutex, const char* name);
Mutex* mutex_create(const char* name);
bool mutex_lock(Mutex* mutex);
int mutex_unlock(Mutex* mutex);
void mutex_destroy(Mutex* mutex);

// Locks a mutex for the lifetime of the guard.
class MutexGuard {
public:
    explicit MutexGuard(Mutex* m) : m_mutex(m) { mutex_lock(m_mutex); }
    ~MutexGuard() { mutex_unlock(m_mutex); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    Mutex* m_mutex;
};

// A thread of the runner. The routine polls stopRequested; termMutex guards the stop handshake.
struct Thread {
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    uintptr_t handle = 0;     // the system thread; valid while hasHandle
    bool hasHandle = false;
    uint32_t error = 0;       // system error code of a failed start
    volatile uint8_t stopRequested = 0;
    volatile uint8_t running = 0;
    void* data = nullptr;
    int32_t (*routine)(Thread*) = nullptr;
    Mutex* termMutex = nullptr;  // "TermMutex"
};

bool thread_start(Thread* thread, int32_t (*routine)(Thread*), void* data);
// Body of every started thread: marks it as not the main thread and runs the routine.
int32_t thread_entry(Thread* thread);
void thread_wait(Thread* thread);
void thread_sleep(int32_t milliseconds);

// Thread-local slots; a slot never set reads 0.
int32_t tls_alloc();
void tls_set(int32_t slot, intptr_t value);
intptr_t tls_get(int32_t slot);

// The thread that ran the start-up is the main thread: Thread_MarkMain allocates the slot
// (once) and gives the calling thread the value 1. Before that no thread is the main one.
void Thread_MarkMain();
bool Thread_IsMain();
int32_t Thread_MainSlot();  // -1 before Thread_MarkMain

// Ends the process with -1 after telling the user; never returns.
[[noreturn]] void Memory_OutOfMemory(size_t requested);
// "-headless": no message box before the out-of-memory stop.
void Memory_SetHeadless(bool headless);
// The window layer installs the message box shown before the stop ("Out of Memory!",
// caption "Fatal Memory Error"); none is installed until then.
void Memory_SetFatalMessageBox(void (*show)(const char* text, const char* caption));

// Test seam: replaces the system call that creates threads (null restores it). It has the
// shape of pthread_create and returns 0 or an error code.
using ThreadCreateFunction = int (*)(uintptr_t* handle, void* (*entry)(void*), void* argument);
void Thread_SetCreateFunction(ThreadCreateFunction create);
