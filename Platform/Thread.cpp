#include "Platform/Thread.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

struct Mutex {
    std::recursive_mutex lock;
};

namespace {
thread_local bool t_isMain = false;
bool g_headless = false;
}  // namespace

Mutex* mutex_create(const char*) { return new Mutex; }

bool mutex_lock(Mutex* mutex) {
    mutex->lock.lock();
    return true;
}

int mutex_unlock(Mutex* mutex) {
    mutex->lock.unlock();
    return 0;
}

void mutex_destroy(Mutex* mutex) { delete mutex; }

void Thread_MarkMain() { t_isMain = true; }
bool Thread_IsMain() { return t_isMain; }

void Memory_SetHeadless(bool headless) { g_headless = headless; }

void Memory_OutOfMemory(size_t requested) {
    (void)g_headless;  // the message box comes with the window layer
    printf("Out of Memory allocating %zu bytes\n", requested);
    fflush(stdout);
    _Exit(-1);
}
