/*
 * Turns a raw microsecond clock into time since Timer_Init, and waits by sleeping through most of
 * an interval and spinning through the rest. Clock, sleep and pump are replaceable pointers, and
 * the first time read starts the clock if Timer_Init has not run.
 */
#include "Files/Base/Timer.h"
#include "Platform/ModuleState.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr int64_t kLongestSleep = 3000000;

int64_t SystemClock() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void SystemSleep(int64_t milliseconds) {
    timespec t{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // A signal ends the sleep early with the time left written back to t, so the loop sleeps only
    // the remainder.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

int64_t (*g_clock)() = SystemClock;
void (*g_sleep)(int64_t) = SystemSleep;
void (*g_pump)() = nullptr;
int64_t g_start = 0;
bool g_started = false;
int32_t g_sleepMargin = 10;
// Only a mark for callers to check; Timer_SetSleepMargin changes the margin regardless.
bool g_sleepMarginFixed = false;

}  // namespace

void Timer_Init() {
    g_start = g_clock();
    g_started = true;
}

int64_t Timer_GetMicroseconds() {
    if (!g_started) Timer_Init();
    return g_clock() - g_start;
}

int64_t Timer_GetStartCounter() { return g_start; }

void Timer_SleepMicroseconds(int64_t us) {
    if (us <= 0) return;
    if (us > kLongestSleep) us = kLongestSleep;
    const int64_t start = Timer_GetMicroseconds();
    // With a margin of 10, a wait of 16666 sleeps 6 ms and spins the rest; 10999 or less gives 0
    // and is all spun.
    const int64_t coarse = (us - int64_t(g_sleepMargin) * 1000) / 1000;
    if (coarse >= 1) g_sleep(coarse);
    for (;;) {
        if (g_pump) g_pump();
        int64_t now = Timer_GetMicroseconds();
        // The second test ends the wait if the clock is restarted or replaced meanwhile, for
        // instance by the pump.
        if (now >= start + us || now < start) break;
    }
}

void Timer_SetSleepMargin(int32_t milliseconds) { g_sleepMargin = milliseconds; }

int32_t Timer_GetSleepMargin() { return g_sleepMargin; }

void Timer_FixSleepMargin(int32_t milliseconds) {
    g_sleepMargin = milliseconds;
    g_sleepMarginFixed = true;
}

bool Timer_SleepMarginFixed() { return g_sleepMarginFixed; }
void Timer_UnfixSleepMargin() { g_sleepMarginFixed = false; }

void Timer_SetMessagePump(void (*pump)()) { g_pump = pump; }

namespace {
const bool kTimerSetMessagePumpListed = Module_RegisterHook("Timer_SetMessagePump", [] { return g_pump != nullptr; });
}  // namespace

void Timer_RunMessagePump() {
    if (g_pump) g_pump();
}

// g_start still belongs to the previous clock until Timer_Init runs again.
void Timer_SetClock(int64_t (*rawMicroseconds)(), void (*sleepMilliseconds)(int64_t)) {
    g_clock = rawMicroseconds ? rawMicroseconds : SystemClock;
    g_sleep = sleepMilliseconds ? sleepMilliseconds : SystemSleep;
}

void Timer_Reset() {
    g_clock = SystemClock;
    g_sleep = SystemSleep;
    g_pump = nullptr;
    g_start = 0;
    g_started = false;
    g_sleepMargin = 10;
    g_sleepMarginFixed = false;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelBase, Timer_Reset);
}  // namespace
