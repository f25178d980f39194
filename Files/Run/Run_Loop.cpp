/*
 * Paces the game: Run_Start brings up the game and the loop's clocks, and each Run_Tick then waits
 * out what is left of the frame budget, runs one step and acts on the pending-room code. The
 * timing state lives in g_loop, in microseconds. The frame start is taken after the wait, so the
 * next tick measures the work done since then and not the wait itself. The budget comes from
 * TargetRate, which reads the game's time source in the new format and the current room's speed
 * otherwise. A run state found clear after the wait ends the tick before its step.
 */
#include "Files/Run/Run_Loop.h"
#include "Platform/ModuleState.h"

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/TimeSource.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/IO/IO_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_Various.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kDefaultRate = 60;
constexpr int64_t kSecond = 1000000;

struct LoopState {
    bool running = false;
    int64_t tickTime = 0;
    int64_t frameStart = 0;
    int64_t fpsWindowStart = 0;
    int32_t framesCounted = 0;
    int32_t fps = 0;
    int32_t lastRate = kDefaultRate;
    bool frameWait = true;
    int64_t stepStart = 0;
    int64_t stepTime = 0;
    float fpsReal = 0.0f;
};
LoopState g_loop;

int32_t TargetRate() {
    if (Game_IsNewFormat()) {
        const CTimeSource& source = TimeSource_Game();
        return source.GetTargetFPS() > 0 ? int32_t(game_speed_fps(&source)) : kDefaultRate;
    }
    CRoom* room = Room_GetCurrent();
    if (!room) return kDefaultRate;
    // A speed below 1 would divide the frame budget by zero: the room itself is set to 1.
    if (room->speed < 1) room->speed = 1;
    return room->speed;
}

}  // namespace

bool Run_IsRunning() { return g_loop.running; }
void Run_SetRunning(bool running) { g_loop.running = running; }

void Run_Start() {
    if (!g_loop.running) {
        g_loop.running = true;
        Run_GameStart();
    }
    // Must be set before Run_EnterMainLoop, which pumps messages: a quit taken there has to stay
    // in force.
    g_loop.running = true;
    Run_SetPaused(false);
    Run_EnterMainLoop();
    if (Header_DebugByte() == 0) Profiler_Start();
    if (Debug_WaitingForDebugger()) {
        Run_SetPaused(true);
        Console_StartUp().Output("...Waiting for debugger to connect...\n");
    }
}

void Run_EnterMainLoop() {
    const int64_t now = Timer_GetMicroseconds();
    g_loop.frameStart = g_loop.fpsWindowStart = now;
    g_loop.fps = 0;
    g_loop.framesCounted = 0;
    Message_Pump();
    Console_StartUp().Output("**********************************.\n");
    Console_StartUp().Output("Entering main loop.\n");
    Console_StartUp().Output("**********************************.\n");
    Run_MarkStepStart();
}

// At rate 60 with 5,000 elapsed, 16,666.67 - 5,000 is cut to 11,666. The upper limit acts only
// when elapsed is negative: rate 1 with -500 gives 1,000,500, which becomes 1,000,000.
int64_t Run_ComputeWait(int32_t rate, int64_t elapsed) {
    if (rate < 1) rate = 1;
    long double wait = 1000000.0L / (long double)rate - (long double)elapsed;
    if (wait < 0) wait = 0;
    int64_t whole = int64_t(wait);
    if (float(whole) > 1000000.0f) whole = 1000000;
    return whole;
}

int64_t Run_Tick() {
    Profiler::BeginFrame();
    MemoryManager_NextFrame();
    g_loop.tickTime = Timer_GetMicroseconds();
    // If the clock stepped back, elapsed would be negative and the wait too long; moving the start
    // back makes the difference zero.
    if (g_loop.tickTime < g_loop.frameStart) g_loop.frameStart = g_loop.tickTime;

    if (Game_IsNewFormat()) TimeSource_Game().Advance();
    const int32_t rate = TargetRate();
    g_loop.lastRate = rate;
    Graphics_SetFrameSpeed(rate);  // the frame pacing of the alternate sync method
    int64_t elapsed = g_loop.tickTime - g_loop.frameStart;
    if (Profiler_Profiling()) elapsed -= int64_t(Profiler::SelfTime());
    // In the new format a target of zero or less means no wait at all, although TargetRate still
    // reports 60 for it.
    const bool timed = !Game_IsNewFormat() || TimeSource_Game().GetTargetFPS() > 0;
    int64_t wait = timed ? Run_ComputeWait(rate, elapsed) : 0;

    if (g_loop.frameWait) {
        ProfileScope pacing(kProfileEngine, kProfRoomSpeedSync);
        if (RunnerGraphics_AlternateSync()) wait = 0;
        DebugOverlay_TimingBegin(0xFF804040, "TimingWait");
        Timer_Wait(wait);
        DebugOverlay_TimingEnd();
    }
    if (!g_loop.running) {
        Profiler::EndFrame();
        return kDefaultRate;
    }

    const int64_t now = Timer_GetMicroseconds();
    g_loop.frameStart = now;
    if (now < g_loop.fpsWindowStart) g_loop.fpsWindowStart = now;
    // The window closes when the clock enters a new whole second, not after a full second has
    // passed: going from 3,900,000 to 4,010,000 is 3 to 4, so the first window can be short. The
    // frame that crosses over is counted in the new window.
    if (g_loop.frameStart / kSecond > g_loop.fpsWindowStart / kSecond) {
        g_loop.fps = g_loop.framesCounted;
        g_loop.framesCounted = 0;
        g_loop.fpsWindowStart = g_loop.frameStart;
    }
    ++g_loop.framesCounted;

    // A paused loop still waits and counts frames, but it runs no step and leaves the pending-room
    // code standing.
    if (!Run_IsPaused()) {
        RunnerGraphics_TickResetCountdown();
        {
            ProfileScope begin(kProfileEngine, kProfStartFrame);
            RunnerGraphics_BeginFrame();
        }
        if (Profiler_Profiling()) Profiler::BeginStep();
        Run_Step();
        if (Profiler_Profiling()) Profiler::EndStep();
        IO_EndFrameDraw();
        {
            ProfileScope sound(kProfileEngine, kProfSoundTick);
            Run_SoundTick();
        }
        {
            ProfileScope end(kProfileEngine, kProfEndFrame);
            RunnerGraphics_EndFrame(Run_GetPendingRoom() < 0 && Run_GetDrawEnabled());
        }
        // The rate the frame's own work would allow (fps_real).
        const int64_t busy = Timer_GetMicroseconds() - g_loop.frameStart;
        // 4,000 microseconds of work give 250. A difference of zero or less has no usable quotient
        // and reports the ceiling instead.
        g_loop.fpsReal = busy > 0 ? float(1000000.0 / double(busy)) : 1000000.0f;
        if (Run_RelaunchPending()) Run_SetPendingRoom(kPendingRoomQuit);

        const int32_t code = Run_GetPendingRoom();
        if (code == kPendingRoomQuit || code == kPendingRoomEnd) {
            g_loop.running = false;
            return kDefaultRate;
        }
        // Run_GameStart starts the first room itself, so that room's start events run before the
        // seed is set again.
        if (code == kPendingRoomRestart) {
            Run_GameEnd();
            IO_AnnounceGamepads();
            Run_GameStart();
            CRandom_Seed(2101988);
        } else if (code >= 0) {
            SwitchRoom(code);
        }
    }

    Profiler::EndFrame();
    Debug_Update();
    // Read again because a room switch above can bring in a room with another speed.
    return TargetRate();
}

int32_t Run_GetFps() { return g_loop.fps; }
float Run_GetFpsReal() { return g_loop.fpsReal; }
void Run_SetFrameWait(bool on) { g_loop.frameWait = on; }
int64_t Run_GetStepTime() { return g_loop.stepTime; }

// The first call after a reset measures from zero, so Run_EnterMainLoop makes one before any tick
// and the first step gets a real interval.
void Run_MarkStepStart() {
    const int64_t now = Timer_GetMicroseconds();
    g_loop.stepTime = now - g_loop.stepStart;
    g_loop.stepStart = now;
}

void Run_ResetLoop() { g_loop = LoopState{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelRun, Run_ResetLoop);
}  // namespace
