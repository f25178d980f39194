// The profiler: per frame, how long the engine spends in named sections (built-in calls, code,
// engine phases), kept as a call tree. The tree goes to the remote debugger with every status
// reply and, with "-profiledump", into a text file now and then. The time the profiler spends
// on its own bookkeeping is taken out of every measurement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DebugWriter;

// Categories of a section's key.
constexpr uint32_t kProfileBuiltin = 0;
constexpr uint32_t kProfileCode = 1;
constexpr uint32_t kProfileEngine = 6;

// Engine sections (category 6).
enum ProfileSection : uint32_t {
    kProfHandleCollision = 0,
    kProfCollisionInstance = 1,
    kProfComputeBoundingBox = 2,
    kProfPreciseCollision = 3,
    kProfHandleStep = 4,
    kProfHandleInstanceMovement = 5,
    kProfPhysicsWorldUpdate = 6,
    kProfUpdateActiveLists = 7,
    kProfHandleAlarm = 8,
    kProfHandleMouse = 9,
    kProfHandleOther = 10,
    kProfParticleUpdateAll = 11,
    kProfDrawRoom = 12,
    kProfDrawTheRoom = 13,
    kProfGraphicsFlush = 14,
    kProfSpriteDraw = 15,
    kProfSpriteDrawSimple = 16,
    kProfSoundTick = 17,
    kProfProcessMessages = 18,
    kProfMainloopProcess = 19,
    kProfRoomSpeedSync = 20,
    kProfDoAStep = 21,
    kProfRoundTrip = 22,
    kProfProfileCode = 23,
    kProfTickDebugger = 24,
    kProfStartFrame = 25,
    kProfEndFrame = 26,
    kProfSectionCount = 27,
};

struct ProfileNode {
    uint32_t key = 0;  // category << 28 | id
    uint32_t spare0 = 0;
    uint64_t calls = 0;
    uint64_t total = 0;  // microseconds
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    int32_t frameTime = 0;  // microseconds in the current frame
    uint32_t spare1 = 0;
};

// Set while a profiled frame runs: instrumented callers test it before anything else.
extern bool g_profilingFrame;
inline bool Profiler_Profiling() { return g_profilingFrame; }

class Profiler {
public:
    static void Init(const char* dumpFile, int32_t interval);
    static void BeginFrame();
    static void EndFrame();
    static void BeginStep();
    static void EndStep();
    static void Begin(uint32_t category, uint32_t id);
    static void End();
    static void Suspend(bool flag);
    static void SetActive(bool flag);
    static void WriteToBuffer(DebugWriter& w);
    static void Dump();
    static void Free();

    // What tests and the tick read.
    static bool Active();
    static bool Suspended();
    static int32_t FrameCount();
    static uint64_t SelfTime();
    static const std::vector<ProfileNode>& Nodes();
    static const std::vector<uint32_t>& History();
};

// Opens a section for the scope when a profiled frame runs; closes it only while one still runs.
class ProfileScope {
public:
    ProfileScope(uint32_t category, uint32_t id) : open_(g_profilingFrame) {
        if (open_) Profiler::Begin(category, id);
    }
    ~ProfileScope() {
        if (open_ && g_profilingFrame) Profiler::End();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool open_;
};

// "-profiledump": the file and interval that Run_Start hands to Profiler::Init.
void Profiler_SetDump(const char* file, int interval);
void Profiler_Start();  // Profiler::Init with the "-profiledump" settings
// At shut-down: the dump when the profiler dumps to a file.
void Profiler_WriteDump();
void Profiler_Free();

void Profiler_Reset();
