// Threads, recursive mutexes, the main-thread mark and the fatal out-of-memory stop.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mutex;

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

// The thread that ran the start-up is the main thread; other threads read 0.
void Thread_MarkMain();
bool Thread_IsMain();

// Ends the process with -1 after telling the user; never returns.
[[noreturn]] void Memory_OutOfMemory(size_t requested);
void Memory_SetHeadless(bool headless);
