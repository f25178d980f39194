// The peer engine's workloads run by the real runner: the game is written with tools/writer and
// run through the steps of Runner_Main, the clock stamped at the start of every tick and by a
// controller instance's end step event. The frame-budget sleep is off, as the peer's harness
// drops its own.
//
//     skarrow_peer_frame step|qstep|motion|draw|empty N [notree] [frames=600] [warmup=60]
//
// step:   N instances move by a compiled step event (x += vx, y += vy, turn at the 1280x720
//         edges, count in n) that does its arithmetic in doubles; qstep: the same step event as
//         game code writes it, with the façade's values and variable references; motion: the
//         same by hspeed/vspeed and an outside-room event; draw: the step body without the
//         counter, each instance showing a 32x32 disc sprite drawn by the room's drawing, filtered
//         linearly (the game's interpolate flag) as the peer draws it; empty: nothing but the
//         controller.
// Prints one line:
//     RESULT game=... N=... frames=... ms_per_frame=... update_ms=... update_cpu_ms=... draw_ms=...
//            checksum_n=...
// update_ms is the start of the tick to the end step (the frame's update pass, step events,
// motion, boundaries, collisions), as the peer's update is its frame's whole update; and
// update_cpu_ms the main thread's CPU time over the same span; draw_ms is the rest of the frame
// (drawing, present, input).
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/IO/IO_InputBlock.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Run/Run_Room.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_LaunchCycle.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Game/QVL/QVL_Scope.h"
#include "Platform/Host.h"
#include "Win32/Win32_Main.h"
#include "tools/writer/DataWriter.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kGlobals = 4;
constexpr int32_t kSlots = kGlobals + 3;
constexpr int32_t kVx = 100000 + kGlobals, kVy = kVx + 1, kN = kVx + 2;  // the movers' game variables
constexpr int32_t kMover = 0;

enum class Workload { Step, FacadeStep, Motion, Draw, Empty };

struct Settings {
    Workload workload = Workload::Step;
    int32_t count = 1000;
    bool tree = true;
    int32_t frames = 600;
    int32_t warmup = 60;
};
Settings g_settings;

struct Clock {
    using Time = std::chrono::steady_clock::time_point;
    int32_t frame = 0;
    Time begin{}, start{};
    double update = 0.0;  // seconds, timed frames only
    double cpuBegin = 0.0, updateCpu = 0.0;  // the main thread's CPU time, seconds
    int32_t x = -1, y = -1, hspeed = -1, vspeed = -1;
};
Clock g_clock;

// The main thread's CPU time: much less disturbed than wall time when other work shares the cores.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double g_seed = 12345.0;  // the peer's Park-Miller generator, exact in doubles
double Random() {
    g_seed = std::fmod(g_seed * 16807.0, 2147483647.0);
    return g_seed / 2147483647.0;
}

double Get(CInstance* self, int32_t slot) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    Variable_GetByIndex(self, slot, kArrayNoIndex, &v);
    return Value_Kind(&v) == VALUE_REAL ? v.real : 0.0;
}

void Set(CInstance* self, int32_t slot, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    Variable_SetByIndex(self, slot, kArrayNoIndex, &v);
}

// The peer's loop body, as compiled code meets the runner: built-ins by index, game variables
// by slot.
void MoveAndTurn(CInstance* self, bool count) {
    const double x = Get(self, g_clock.x) + Get(self, kVx);
    const double y = Get(self, g_clock.y) + Get(self, kVy);
    Set(self, g_clock.x, x);
    Set(self, g_clock.y, y);
    if (x < 0 || x > kWidth) Set(self, kVx, -Get(self, kVx));
    if (y < 0 || y > kHeight) Set(self, kVy, -Get(self, kVy));
    if (count) Set(self, kN, Get(self, kN) + 1.0);
}

ScriptValue* MoverStep(CInstance* self, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    MoveAndTurn(self, g_settings.workload == Workload::Step);
    return result;
}

// The same body as game code writes it: every read and write through the façade's references,
// the arithmetic and comparisons on its values.
VariableSlot g_x{"x", -1}, g_y{"y", -1};
constexpr qvl::GameVar kVxVar{kVx - kVariableIdGameBase}, kVyVar{kVy - kVariableIdGameBase}, kNVar{kN - kVariableIdGameBase};

QVL_FUNCTION(qvl_Object_obj_qmover_Step_0) {
    QVL_SCOPE(s);
    s.self[g_x] += s.self[kVxVar];
    s.self[g_y] += s.self[kVyVar];
    if (s.self[g_x] < 0 || s.self[g_x] > kWidth) s.self[kVxVar] = -s.self[kVxVar];
    if (s.self[g_y] < 0 || s.self[g_y] > kHeight) s.self[kVyVar] = -s.self[kVyVar];
    s.self[kNVar] += 1;
    return result;
}

ScriptValue* MoverOutside(CInstance* self, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    if (self->x < 0 || self->x > kWidth) self->SetHSpeed(-self->hspeed);
    if (self->y < 0 || self->y > kHeight) self->SetVSpeed(-self->vspeed);
    return result;
}

ScriptValue* ControllerCreate(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    Run_SetFrameWait(false);
    g_clock.x = Variable_FindBuiltin("x");
    g_clock.y = Variable_FindBuiltin("y");
    g_x.id = g_clock.x;
    g_y.id = g_clock.y;
    CRoom* room = Room_GetCurrent();
    for (int32_t k = 0; k < g_settings.count; ++k) {
        const double x = Random() * kWidth, y = Random() * kHeight;
        const double vx = (Random() * 2 - 1) * 4, vy = (Random() * 2 - 1) * 4;
        CInstance* i = room->CreateInstance(float(x), float(y), kMover);
        if (g_settings.workload == Workload::Motion) {
            i->SetHSpeed(float(vx));
            i->SetVSpeed(float(vy));
        } else {
            Set(i, kVx, vx);
            Set(i, kVy, vy);
            Set(i, kN, 0.0);
        }
    }
    return result;
}

// Stamped before every tick.
void TickStarts() {
    g_clock.begin = std::chrono::steady_clock::now();
    g_clock.cpuBegin = ThreadCpu();
}

ScriptValue* ControllerBeginStep(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    ++g_clock.frame;
    if (g_clock.frame == g_settings.warmup + 1) {
        g_clock.start = g_clock.begin;
        g_clock.update = 0.0;
        g_clock.updateCpu = 0.0;
    }
    return result;
}

void Report() {
    const auto now = std::chrono::steady_clock::now();
    const double total = std::chrono::duration<double>(now - g_clock.start).count();
    double checksum = 0.0;
    for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
        if (i->object_index == kMover) checksum += Get(i, kN);
    static const char* const kNames[] = {"step", "qstep", "motion", "draw", "empty"};
    printf("RESULT game=%s tree=%s N=%d frames=%d ms_per_frame=%.4f update_ms=%.4f update_cpu_ms=%.4f draw_ms=%.4f "
           "checksum_n=%.0f\n",
           kNames[int(g_settings.workload)], g_settings.tree ? "on" : "off", g_settings.count, g_settings.frames,
           1000.0 * total / g_settings.frames, 1000.0 * g_clock.update / g_settings.frames,
           1000.0 * g_clock.updateCpu / g_settings.frames,
           1000.0 * (total - g_clock.update) / g_settings.frames, checksum);
    fflush(stdout);
}

ScriptValue* ControllerEndStep(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    if (g_clock.frame > g_settings.warmup) {
        g_clock.update += std::chrono::duration<double>(std::chrono::steady_clock::now() - g_clock.begin).count();
        g_clock.updateCpu += ThreadCpu() - g_clock.cpuBegin;
    }
    if (g_clock.frame == g_settings.warmup + g_settings.frames + 1) {
        // The timed frames ended at this frame's begin step: take the update since then back.
        g_clock.update -= std::chrono::duration<double>(std::chrono::steady_clock::now() - g_clock.begin).count();
        g_clock.updateCpu -= ThreadCpu() - g_clock.cpuBegin;
        g_clock.start += std::chrono::steady_clock::now() - g_clock.begin;
        Report();
        Run_SetPendingRoom(kPendingRoomEnd);
    }
    return result;
}

const CodeEntry kCode[] = {
    {"qvl_Object_obj_mover_Step_0", MoverStep},
    {"qvl_Object_obj_qmover_Step_0", qvl_Object_obj_qmover_Step_0},
    {"qvl_Object_obj_mover_Other_0", MoverOutside},
    {"qvl_Object_obj_clock_Create_0", ControllerCreate},
    {"qvl_Object_obj_clock_Step_1", ControllerBeginStep},
    {"qvl_Object_obj_clock_Step_2", ControllerEndStep},
};

std::vector<uint8_t> g_data;

void FillModule(CodeLinkRecord* record) {
    record->data = g_data.data();
    record->dataSize = uint32_t(g_data.size());
    record->codeTable = kCode;
    record->codeCount = int32_t(sizeof kCode / sizeof kCode[0]);
    record->globalSlots = kGlobals;
    record->instanceSlots = kSlots;
}

// The peer's 32x32 disc: a gradient inside, transparent corners.
std::vector<uint8_t> Disc() {
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = x - 15.5, dy = y - 15.5;
            if (dx * dx + dy * dy > 16 * 16) continue;
            uint8_t* p = &rgba[size_t(y * 32 + x) * 4];
            p[0] = 255;
            p[1] = uint8_t(std::lround(255.0 * x / 31));
            p[2] = uint8_t(std::lround(255.0 * y / 31));
            p[3] = 255;
        }
    return rgba;
}

std::vector<uint8_t> BuildGame() {
    Writer::CGameDataWriter file;
    Writer::GameHeader& header = file.Header();
    header.windowWidth = kWidth;
    header.windowHeight = kHeight;
    // The option chunk is written only when asked for: the writer's flags switch the tree on.
    Writer::GameOptions& options = file.Options();
    if (!g_settings.tree) options.flags &= ~kOptionCollisionTree;
    Writer::Object& mover = file.Objects().Add("obj_mover");
    if (g_settings.workload == Workload::Motion) {
        mover.AddEvent(kEventOther, 0, 2);
    } else if (g_settings.workload == Workload::FacadeStep) {
        mover.AddEvent(kEventStep, 0, 1);
    } else if (g_settings.workload != Workload::Empty) {
        mover.AddEvent(kEventStep, 0, 0);
    }
    if (g_settings.workload == Workload::Draw) {
        header.infoFlags |= kGameFlagInterpolate;
        Writer::Sprite& disc = file.Sprites().Add("spr_disc");
        disc.width = disc.height = 32;
        disc.bboxRight = disc.bboxBottom = 31;
        disc.bboxMode = 1;
        disc.precise = 0;
        file.AddTexturePng(32, 32, Disc());
        disc.frames = {file.AddEntry(0, 0, 0, 32, 32)};
        mover.sprite = 0;
    }
    Writer::Object& clock = file.Objects().Add("obj_clock");
    clock.AddEvent(kEventCreate, 0, 3);
    clock.AddEvent(kEventStep, 1, 4);
    clock.AddEvent(kEventStep, 2, 5);
    Writer::Room& room = file.Rooms().Add("rm");
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0;
    room.AddInstance(1, 0, 0);
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");
    return file.Build();
}

bool Parse(int argc, char** argv) {
    if (argc < 3) return false;
    const std::string kind = argv[1];
    if (kind == "step") g_settings.workload = Workload::Step;
    else if (kind == "qstep") g_settings.workload = Workload::FacadeStep;
    else if (kind == "motion") g_settings.workload = Workload::Motion;
    else if (kind == "draw") g_settings.workload = Workload::Draw;
    else if (kind == "empty") g_settings.workload = Workload::Empty;
    else return false;
    g_settings.count = g_settings.workload == Workload::Empty ? 0 : atoi(argv[2]);
    for (int k = 3; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "notree") g_settings.tree = false;
        else if (a.rfind("frames=", 0) == 0) g_settings.frames = atoi(a.c_str() + 7);
        else if (a.rfind("warmup=", 0) == 0) g_settings.warmup = atoi(a.c_str() + 7);
        else return false;
    }
    return g_settings.count >= 0 && g_settings.frames > 0 && g_settings.warmup >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!Parse(argc, argv)) {
        fprintf(stderr, "usage: %s step|qstep|motion|draw|empty N [notree] [frames=600] [warmup=60]\n", argv[0]);
        return 2;
    }
    g_data = BuildGame();
    // Runner_Main's cycle, once, with the tick stamped.
    CodeLink_SetModule(FillModule);
    Win32_SetCommandLine({"skarrow_peer_frame"});
    Runner_InstallHooks();
    Runner_ParseCommandLine(Win32_GetCommandLine());
    if (!Runner_InitSubsystems()) return 1;
    Runner_StartUp();
    if (Runner_StartUpFailed()) return 1;
    RunnerGraphics_FocusWindow();
    while (Run_IsRunning()) {
        memcpy(Win32_PreviousInputBlock(), Win32_InputBlock(), kInputBlockSize);
        TickStarts();
        Run_Tick();
        Message_Pump();
    }
    Run_GameEnd();
    Runner_ShutDown();
    Win32_PostQuit();
    Runner_FreeAll();
    Runner_FreeGlobals();
    Host_Shutdown();
    return 0;
}
