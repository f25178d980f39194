/*
 * Times nested sections and keeps the results as a call tree in one shared state, g_prof.
 * BeginFrame opens a frame, Begin and End move down and up the tree inside it, and EndFrame adds
 * the frame to the totals. The time spent in Begin gathers in selfTime and is subtracted from
 * later readings. WriteToBuffer sends the tree to the debugger and starts a new one, while Dump
 * writes a sorted table and leaves the counts running. A closing dump has to come before Free,
 * which empties the tree and the file name.
 */
#include "Files/Debug/Debug_Profiler.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Record.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"

bool g_profilingFrame = false;

namespace {

constexpr int32_t kOsCode = 6;  // the dump names the platform the runner reports (os_linux)

// EntryName indexes this by section id, so the order has to follow ProfileSection: id 21,
// kProfDoAStep, has to find "DoAStep".
const char* const kSectionNames[kProfSectionCount] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
    "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep",
    "RoundTrip", "ProfileCode", "TickDebugger", "Start_Frame", "End_Frame",
};

// Platform names by operating-system code, 0 to 18.
const char* const kPlatformNames[19] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WinPhone", "Tizen", "Win8Native",
    "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360", "UWP",
};

// A section that has begun and not ended. The node is kept as an index, since the node vector may
// move when it grows.
struct OpenSection {
    uint32_t category;
    uint32_t id;
    uint64_t node;
    uint64_t start;
};

struct ProfilerState {
    bool initialised = false;
    bool active = false;
    bool suspended = false;
    bool insideFrame = false;
    bool history = false;
    bool dumpMode = false;
    std::string dumpFile;
    bool dumpInSave = false;  // a bare name put into the save area, where links are not followed
    int32_t interval = 0;
    uint64_t lastDump = 0;
    bool dumpTimed = false;
    std::vector<std::string> codeNames;
    bool codeNamesBuilt = false;
    uint64_t selfTime = 0;
    std::vector<OpenSection> stack;
    // Node 0 is the root, which stands for no section; the other nodes hang from it through
    // firstChild and nextSibling, where -1 ends a list.
    std::vector<ProfileNode> nodes;
    int32_t current = 0;
    int32_t frameCount = 0;
    uint64_t frameTotal = 0;
    uint64_t betweenTotal = 0;
    uint64_t stepTotal = 0;
    int32_t lastStep = 0;
    uint64_t frameStart = 0;
    uint64_t stepStart = 0;
    std::vector<uint32_t> historyWords;
    // "-profiledump"
    std::string pendingFile;
    int32_t pendingInterval = 0;
};
ProfilerState g_prof;

uint64_t Now() { return uint64_t(Timer_GetMicroseconds()); }

void ResetTree() {
    g_prof.stack.clear();
    g_prof.stack.reserve(10);
    g_prof.nodes.clear();
    g_prof.nodes.reserve(128);
    g_prof.nodes.push_back(ProfileNode{});
    g_prof.current = 0;
}

void Line(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(FILE* f, const char* format, ...) {
    // Longer text is cut to 1022 characters; the newline is written separately, so a cut line
    // still ends.
    char text[1023];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fputs(text, f);
    fputc('\n', f);
}

// Splits a packed key again: 0x60000015 is category 6 with id 21 and gives "[DoAStep]". An id
// without a known name gives "<?>".
std::string EntryName(uint32_t key) {
    const uint32_t category = key >> 28;
    const uint32_t id = key & 0x0FFFFFFF;
    if (category == kProfileEngine && id < kProfSectionCount) return std::string("[") + kSectionNames[id] + "]";
    if (category == kProfileCode)
        return id < g_prof.codeNames.size() && !g_prof.codeNames[id].empty() ? g_prof.codeNames[id] : "<?>";
    if (category == kProfileBuiltin && int32_t(id) < Code_Function_Count()) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        int32_t argc = 0;
        Code_Function_Get(int32_t(id), &name, &function, &argc, nullptr);
        return name ? name : "<?>";
    }
    return "<?>";
}

}  // namespace

void Profiler::Init(const char* dumpFile, int32_t interval) {
    g_prof.initialised = true;
    g_prof.dumpMode = dumpFile != nullptr;
    // History is kept only when no dump file is named and the game is not in the new format.
    g_prof.history = !dumpFile && !Game_IsNewFormat();
    g_prof.active = g_prof.suspended = g_prof.insideFrame = false;
    g_prof.frameCount = 0;
    g_prof.frameTotal = g_prof.betweenTotal = g_prof.stepTotal = 0;
    g_prof.lastStep = 0;
    g_prof.frameStart = g_prof.stepStart = 0;
    g_prof.selfTime = 0;
    ResetTree();
    g_profilingFrame = false;
    g_prof.historyWords.clear();
    if (g_prof.history) g_prof.historyWords.reserve(32768);
    g_prof.interval = interval;
    g_prof.dumpTimed = false;
    if (dumpFile) {
        g_prof.active = true;
        const bool hasDirectory = strchr(dumpFile, '/') || strchr(dumpFile, '\\');
        g_prof.dumpFile = hasDirectory ? std::string(dumpFile) : save_path_resolve(dumpFile);
        g_prof.dumpInSave = !hasDirectory;
    }
}

// Steps down into the current node's child with this key, adding it at the end of the child list
// when it is new. The same key under another parent is another node, so the tree records call
// paths and not just sections.
void Profiler::Begin(uint32_t category, uint32_t id) {
    const uint64_t t0 = Now();
    const uint32_t key = category << 28 | (id & 0x0FFFFFFF);
    // Free leaves no nodes at all, not even the root that the search below starts from.
    if (g_prof.nodes.empty()) ResetTree();
    int32_t found = -1;
    int32_t last = -1;
    for (int32_t child = g_prof.nodes[size_t(g_prof.current)].firstChild; child >= 0;
         child = g_prof.nodes[size_t(child)].nextSibling) {
        if (g_prof.nodes[size_t(child)].key == key) {
            found = child;
            break;
        }
        last = child;
    }
    if (found < 0) {
        if (g_prof.nodes.size() == g_prof.nodes.capacity()) g_prof.nodes.reserve(g_prof.nodes.capacity() * 2);
        ProfileNode node;
        node.key = key;
        g_prof.nodes.push_back(node);
        found = int32_t(g_prof.nodes.size() - 1);
        if (last < 0)
            g_prof.nodes[size_t(g_prof.current)].firstChild = found;
        else
            g_prof.nodes[size_t(last)].nextSibling = found;
    }
    g_prof.current = found;
    if (g_prof.stack.size() == g_prof.stack.capacity()) g_prof.stack.reserve(g_prof.stack.capacity() + 10);
    g_prof.stack.push_back(OpenSection{category, id, uint64_t(found), 0});
    const uint64_t t1 = Now();
    g_prof.selfTime += t1 - t0;
    // selfTime already holds this call's cost. With t1 at 1000 and selfTime 20 the start is 980;
    // if nested Begins then add 5 and End reads the clock at 1105, it gets 1105 - (25 + 980) =
    // 100: the 105 elapsed less 5 of bookkeeping.
    g_prof.stack.back().start = t1 - g_prof.selfTime;
}

void Profiler::End() {
    // The stack can be empty under a section that is still open in its caller, because BeginFrame
    // clears it.
    if (g_prof.stack.empty()) return;
    const OpenSection top = g_prof.stack.back();
    g_prof.stack.pop_back();
    ProfileNode& node = g_prof.nodes[size_t(top.node)];
    ++node.calls;
    const uint32_t elapsed = uint32_t(Now() - (g_prof.selfTime + top.start));
    node.total += elapsed;
    node.frameTime += int32_t(elapsed);
    g_prof.current = g_prof.stack.empty() ? 0 : int32_t(g_prof.stack.back().node);
}

void Profiler::BeginFrame() {
    // Clearing frameStart keeps an idle or suspended stretch out of betweenTotal when profiling
    // resumes.
    if (!g_prof.active || g_prof.suspended) {
        g_profilingFrame = false;
        g_prof.frameStart = 0;
        return;
    }
    g_profilingFrame = true;
    g_prof.insideFrame = true;
    g_prof.selfTime = 0;
    // Sections left open by a frame that was stopped midway are dropped here; the tree itself goes
    // on across frames.
    g_prof.stack.clear();
    if (g_prof.nodes.empty()) ResetTree();
    g_prof.current = 0;
    const uint64_t now = Now();
    // Measured from start to start, so it takes in the earlier frame's own time as well as the
    // wait after it.
    if (g_prof.frameStart != 0) g_prof.betweenTotal += now - g_prof.frameStart;
    g_prof.frameStart = now;
}

void Profiler::BeginStep() {
    g_prof.stepStart = Now() - g_prof.selfTime;
    g_prof.lastStep = 0;
    Profiler::Begin(kProfileEngine, kProfDoAStep);
}

void Profiler::EndStep() {
    Profiler::End();
    const uint64_t step = Now() - g_prof.selfTime - g_prof.stepStart;
    g_prof.stepTotal += step;
    g_prof.lastStep = int32_t(step);
}

void Profiler::EndFrame() {
    g_prof.insideFrame = false;
    if (!g_profilingFrame) return;
    ++g_prof.frameCount;
    const uint64_t frame = Now() - g_prof.selfTime - g_prof.frameStart;
    g_prof.frameTotal += frame;
    if (g_prof.history) {
        std::vector<uint32_t>& h = g_prof.historyWords;
        const size_t need = h.size() + 3 + 3 * g_prof.nodes.size();
        size_t capacity = std::max<size_t>(h.capacity(), 32768);
        while (capacity < need) capacity *= 2;
        h.reserve(capacity);
        h.push_back(uint32_t(frame));
        h.push_back(uint32_t(g_prof.lastStep));
        h.push_back(uint32_t(g_prof.nodes.size()));
        // With only the root there is nothing to list: its count of 1 goes in without a node
        // record.
        if (g_prof.nodes.size() > 1) {
            for (ProfileNode& node : g_prof.nodes) {
                // The key in decimal form: category 6 with id 21 becomes 600021.
                h.push_back((node.key >> 28) * 100000 + (node.key & 0x0FFFFFFF));
                h.push_back(uint32_t(node.frameTime));
                node.frameTime = 0;
                // Two 16-bit links share one word, so -1 becomes 0xFFFF: a node with first child 3
                // and no sibling gives 0xFFFF0003.
                h.push_back(uint32_t(node.nextSibling) << 16 | (uint32_t(node.firstChild) & 0xFFFF));
            }
        }
    }
    if (g_prof.dumpMode && g_prof.interval > 0) {
        const uint64_t now = Now();
        // The first frame that gets here only starts the clock; after that an interval of 5 dumps
        // once more than 5,000,000 microseconds have passed.
        if (!g_prof.dumpTimed) {
            g_prof.dumpTimed = true;
            g_prof.lastDump = now;
        } else if (now - g_prof.lastDump > uint64_t(g_prof.interval) * 1000000u) {
            Profiler::Dump();
            g_prof.lastDump = now;
        }
    }
}

// Takes effect within the running frame: ProfileScope then skips its End, and EndFrame leaves the
// frame uncounted.
void Profiler::Suspend(bool flag) {
    g_prof.suspended = flag;
    if (flag) g_profilingFrame = false;
}

void Profiler::SetActive(bool flag) {
    g_prof.active = flag;
    if (!flag) g_profilingFrame = false;
}

// Sends what was gathered since the last reply and starts over. Inside a frame, or with no
// finished frame, it writes a single 0 and keeps everything, because a reset would remove the
// nodes that open sections refer to.
void Profiler::WriteToBuffer(DebugWriter& w) {
    if (g_prof.insideFrame || g_prof.frameCount == 0) {
        w.S32(0);
        return;
    }
    w.S32(g_prof.frameCount);
    w.F32(float(double(g_prof.frameTotal) / 1000.0));
    w.F32(float(double(g_prof.stepTotal) / 1000.0));
    w.F32(float(double(g_prof.betweenTotal) / 1000.0));
    w.S32(int32_t(g_prof.nodes.size()));
    if (g_prof.nodes.size() > 1) {
        for (const ProfileNode& node : g_prof.nodes) {
            w.U32((node.key >> 28) * 100000 + (node.key & 0x0FFFFFFF));
            w.U32(uint32_t(node.calls));
            w.U32(uint32_t(node.total));
            w.S32(node.firstChild);
            w.S32(node.nextSibling);
        }
    }
    // The frame count above and the node count stored with each frame tell a reader how far the
    // history words go.
    if (g_prof.history) {
        w.U32(1);
        w.Bytes(g_prof.historyWords.data(), g_prof.historyWords.size() * 4);
        g_prof.historyWords.clear();
    } else {
        w.U32(0);
    }
    g_prof.frameCount = 0;
    g_prof.frameTotal = g_prof.betweenTotal = g_prof.stepTotal = 0;
    ResetTree();
}

void Profiler::Dump() {
    // A path with a folder is the player's own choice on the command line.
    const char* path = g_prof.dumpFile.c_str();
    FILE* f = g_prof.dumpInSave ? LoadSave_OpenSavePath(path, "w") : fopen(path, "w");
    Console_Main().Output("Dumping profile data to %s\n", g_prof.dumpFile.c_str());
    if (!f) {
        Console_Main().Output("...FAILED to open file\n");
        return;
    }
    // The table is built at the first dump and kept until Free. Indices that do not fit in 28 bits
    // are left out, since no key can hold them.
    if (!g_prof.codeNamesBuilt) {
        g_prof.codeNamesBuilt = true;
        for (CCode* code = Code_ListHead(); code; code = code->next) {
            if (code->index < 0 || code->index > 0x0FFFFFFF) continue;
            if (size_t(code->index) >= g_prof.codeNames.size()) g_prof.codeNames.resize(size_t(code->index) + 1);
            g_prof.codeNames[size_t(code->index)] = code->name ? code->name : "";
        }
    }
    struct Folded {
        uint32_t key;
        uint64_t calls;
        uint64_t total;
    };
    std::vector<Folded> entries;
    // Starts at 1 to pass over the root. Nodes with the same key become one row: 300 microseconds
    // under one parent and 500 under another give 800.
    for (size_t i = 1; i < g_prof.nodes.size(); ++i) {
        const ProfileNode& node = g_prof.nodes[i];
        auto found = std::find_if(entries.begin(), entries.end(), [&](const Folded& e) { return e.key == node.key; });
        if (found == entries.end())
            entries.push_back(Folded{node.key, node.calls, node.total});
        else {
            found->calls += node.calls;
            found->total += node.total;
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Folded& a, const Folded& b) { return a.total > b.total; });
    const int32_t frames = g_prof.frameCount;
    const char* platform = kOsCode >= 0 && kOsCode <= 18 ? kPlatformNames[kOsCode] : "?";
    Line(f, "%s (%s)\n", Runner_GetDataFilePath().c_str(), platform);
    Line(f, "%-30s %d", "Frame Count:", frames);
    Line(f, "%-30s %d", "Frame total ms:", int32_t(g_prof.frameTotal / 1000));
    // The totals are in microseconds; the averages are given in the milliseconds their labels say.
    Line(f, "%-30s %.2f", "Average frame time(ms):", frames ? double(g_prof.frameTotal) / frames / 1000.0 : 0.0);
    Line(f, "%-30s %.2f", "Average step time(ms):", frames ? double(g_prof.stepTotal) / frames / 1000.0 : 0.0);
    Line(f, "%s", "");
    Line(f, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Folded& e : entries) {
        // The factor turns microseconds into milliseconds: 8000 over 4 frames is 2.000 per frame,
        // and over 16 calls 0.500 per call. Zero frames or calls give 0 instead of a division by
        // zero.
        const double perFrame = frames ? double(e.total) / frames * 0.001 : 0.0;
        const double perCall = e.calls ? double(e.total) / double(e.calls) * 0.001 : 0.0;
        const double callsPerFrame = frames ? double(e.calls) / frames : 0.0;
        Line(f, "%-50s %-12.3f %-12.3f %.3f", EntryName(e.key).c_str(), perFrame, perCall, callsPerFrame);
    }
    fclose(f);
}

// Leaves the pending file and interval alone, so Profiler_Start can run again with the same
// settings; Profiler_Reset drops those too.
void Profiler::Free() {
    g_prof.stack.clear();
    g_prof.nodes.clear();
    g_prof.historyWords.clear();
    g_prof.codeNames.clear();
    g_prof.codeNamesBuilt = false;
    g_prof.dumpFile.clear();
    g_prof.dumpInSave = false;
    g_prof.initialised = false;
    g_profilingFrame = false;
}

bool Profiler::Active() { return g_prof.active; }
bool Profiler::Suspended() { return g_prof.suspended; }
int32_t Profiler::FrameCount() { return g_prof.frameCount; }
uint64_t Profiler::SelfTime() { return g_prof.selfTime; }
const std::vector<ProfileNode>& Profiler::Nodes() { return g_prof.nodes; }
const std::vector<uint32_t>& Profiler::History() { return g_prof.historyWords; }

void Profiler_SetDump(const char* file, int interval) {
    g_prof.pendingFile = file ? file : "";
    g_prof.pendingInterval = interval;
}

void Profiler_Start() {
    Profiler::Init(g_prof.pendingFile.empty() ? nullptr : g_prof.pendingFile.c_str(),
                   g_prof.pendingFile.empty() ? 0 : g_prof.pendingInterval);
}

void Profiler_WriteDump() {
    if (g_prof.initialised && g_prof.dumpMode && !g_prof.dumpFile.empty()) Profiler::Dump();
}

void Profiler_Free() {
    if (g_prof.initialised) Profiler::Free();
}

void Profiler_Reset() {
    g_prof = ProfilerState{};
    g_profilingFrame = false;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelDebug, Profiler_Reset);
}  // namespace
