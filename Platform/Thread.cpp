/*
 * Wraps pthreads and std::recursive_mutex behind plain records. thread_start goes through g_create
 * to ThreadTrampoline, which runs thread_entry on the new thread; thread_wait joins it, and the
 * destructor detaches a thread that was not joined. One thread-local slot, kept in g_mainSlot,
 * tells the main thread from the others, so Thread_MarkMain has to run before Thread_IsMain can
 * return true.
 */
#include "Platform/Thread.h"
#include "Platform/ModuleState.h"

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

int32_t g_mainSlot = -1;
bool g_headless = false;
void (*g_fatalMessageBox)(const char* text, const char* caption) = nullptr;

int SystemCreate(uintptr_t* handle, void* (*entry)(void*), void* argument) {
    pthread_t thread;
    int result = pthread_create(&thread, nullptr, entry, argument);
    if (result == 0) *handle = static_cast<uintptr_t>(thread);
    return result;
}

ThreadCreateFunction g_create = SystemCreate;

void* ThreadTrampoline(void* argument) {
    int32_t result = thread_entry(static_cast<Thread*>(argument));
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

std::recursive_mutex* Section(Mutex* mutex) { return static_cast<std::recursive_mutex*>(mutex->section); }

}  // namespace

void mutex_init(Mutex* mutex, const char*) {
    // A second call on the same record keeps the existing lock.
    if (!mutex->section) mutex->section = new std::recursive_mutex;
}

Mutex* mutex_create(const char* name) {
    Mutex* mutex = new Mutex;
    mutex->ownsRecord = true;
    mutex_init(mutex, name);
    return mutex;
}

bool mutex_lock(Mutex* mutex) {
    Section(mutex)->lock();
    return true;
}

int mutex_unlock(Mutex* mutex) {
    Section(mutex)->unlock();
    return 0;
}

// Accepts null. The lock must not be held by any thread, and a record from mutex_create is gone
// afterwards.
void mutex_destroy(Mutex* mutex) {
    if (!mutex) return;
    delete Section(mutex);
    mutex->section = nullptr;
    if (mutex->ownsRecord) delete mutex;
}

Thread::Thread() { termMutex = mutex_create("TermMutex"); }

Thread::~Thread() {
    // An owner that never waited leaves the thread to finish on its own.
    if (hasHandle) pthread_detach(static_cast<pthread_t>(handle));
    mutex_destroy(termMutex);
}

bool thread_start(Thread* thread, int32_t (*routine)(Thread*), void* data) {
    thread->data = data;
    thread->routine = routine;
    // Set before the thread exists: a short routine may finish and clear it before g_create
    // returns, and setting it later would leave it at 1.
    thread->running = 1;
    uintptr_t handle = 0;
    int result = g_create(&handle, ThreadTrampoline, thread);
    if (result != 0) {
        thread->error = uint32_t(result);
        thread->running = 0;
        return false;
    }
    // The new thread may already be running here, so its routine can't count on finding handle
    // filled in.
    thread->handle = handle;
    thread->hasHandle = true;
    return true;
}

int32_t thread_entry(Thread* thread) {
    if (g_mainSlot != -1) tls_set(g_mainSlot, 0);
    int32_t result = thread->routine ? thread->routine(thread) : 0;
    thread->running = 0;
    return result;
}

void thread_wait(Thread* thread) {
    if (!thread->hasHandle) return;
    pthread_join(static_cast<pthread_t>(thread->handle), nullptr);
    // Makes a second wait return at once and keeps the destructor from detaching a joined thread.
    thread->hasHandle = false;
}

void thread_sleep(int32_t milliseconds) {
    if (milliseconds <= 0) return;
    // 1500 ms becomes 1 s and 500000000 ns, keeping the nanoseconds below one second.
    timespec t{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the time left in t, so the loop sleeps
    // only the remainder.
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {
    }
}

int32_t tls_alloc() {
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) return -1;
    return int32_t(key);
}

void tls_set(int32_t slot, intptr_t value) {
    pthread_setspecific(pthread_key_t(slot), reinterpret_cast<void*>(value));
}

intptr_t tls_get(int32_t slot) { return reinterpret_cast<intptr_t>(pthread_getspecific(pthread_key_t(slot))); }

void Thread_MarkMain() {
    // The slot is allocated once; if that fails it stays -1 and no thread counts as main.
    if (g_mainSlot == -1) g_mainSlot = tls_alloc();
    if (g_mainSlot != -1) tls_set(g_mainSlot, 1);
}

bool Thread_IsMain() { return g_mainSlot != -1 && tls_get(g_mainSlot) == 1; }

int32_t Thread_MainSlot() { return g_mainSlot; }

void Thread_SetCreateFunction(ThreadCreateFunction create) { g_create = create ? create : SystemCreate; }

void Memory_SetHeadless(bool headless) { g_headless = headless; }

void Memory_SetFatalMessageBox(void (*show)(const char* text, const char* caption)) { g_fatalMessageBox = show; }

namespace {
const bool kMemorySetFatalMessageBoxListed = Module_RegisterHook("Memory_SetFatalMessageBox",
    [] { return g_fatalMessageBox != nullptr; });
}  // namespace

void Memory_OutOfMemory(size_t requested) {
    if (!g_headless && g_fatalMessageBox) g_fatalMessageBox("Out of Memory!", "Fatal Memory Error");
    printf("Out of Memory allocating %zu bytes\n", requested);
    // _Exit does not flush stdio buffers, so without this the message could be lost.
    fflush(stdout);
    // No clean-up: the heap is exhausted, so nothing else may run.
    _Exit(-1);
}
