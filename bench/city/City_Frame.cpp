// The frame cost of the city: the game as shipped (its compiled code and the embedded data file)
// run by the real runner, taken from its first room into rm_Game by a room goto, with the camera
// held at each of five places of the city. At each place the frames first run without drawing
// (the update: every phase of the frame step but the drawing) and then with it; the draw figure is
// the difference. Before anything is timed the game settles in the room for a few hundred frames,
// in a corner of the city. The game is in free roam after its first mission, the player standing
// at each place with the camera following. The city's clock is held at midnight and then at noon: at night the
// light map draws every light near the view. The frame-budget sleep is off.
//
// With crowd=N the frames at each place run first (drawn,
// untimed) until the city's spawn markers have brought N walkers (obj_NPC with its children, the
// officers, as the game counts its crowd) or fill frames have passed; walkers still missing then
// are made on the pavement nodes within 2,000 px of the place, nearest first, a few pixels apart
// where a node takes more than one. The cost of the pedestrians round the player is the difference
// from a run without it. With shadows=0 the game's shadow quality is held at 0, as its options can
// set it: no shadow map is painted. With postfx=0 the game's post effects are off, as its options
// can set them: the finished frame is presented as drawn.
//
// With fight=N a group of N enemies (obj_Enemy1, as the story's shoot-outs place them) stands in a
// ring 350 px round the player at each place, facing it, armed in turn with fists, a pistol, a
// shotgun, an uzi and a rifle: they see the player in their first step and fight it for every
// frame measured. The player's health is held full, as the clock is, so that the fight goes on. The
// city's traffic is its own: the cars its spawners make round the camera (counted as cars=).
//
// With driver=1 the GL driver's share of the main thread is measured too: the main thread's CPU time
// inside the driver's draw, clear and blit calls, per drawn frame (driver_draw_cpu_ms,
// driver_clear_cpu_ms, driver_blit_cpu_ms). Software GL does its vertex work, binning and state
// checks there, and hands finished scenes to its raster threads at a clear or blit of another
// target. Reading the clock round each call costs a little, so the other figures of such a run
// run slightly high.
//
//     skarrow_city_frame [frames=120] [warmup=30] [settle=400]
//                        [place=centre|west|south-east|north|east] [crowd=0] [fill=600] [fight=0]
//                        [shadows=1] [postfx=1] [driver=0]
//
// Prints the start-up time and the time of the frame that enters the city, then one line a place
// and time: per frame, wall times, the main thread's CPU times and the whole process's CPU time,
// which holds what software GL draws on its own threads (on a loaded machine the wall time of the
// drawing mostly measures the wait for those threads); raster_cpu_ms is that of the other threads
// alone; then the counts at the end of the run:
//     RESULT place=... time=day|night x=... y=... frames=... update_ms=... update_cpu_ms=... frame_ms=...
//            frame_cpu_ms=... frame_process_cpu_ms=... raster_cpu_ms=... draw_ms=...
//            draw_process_cpu_ms=... active=... deactivated=... walkers=... cars=... enemies=... shots=...
//            draw_calls=... texture_swaps=...
// and with driver=1 a second line for the place and time:
//     RESULT place=... time=... driver_draw_cpu_ms=... driver_clear_cpu_ms=... driver_blit_cpu_ms=...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Game_Builtins.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics_API/GL/GL_Functions.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_Room.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_LaunchCycle.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Files/Variable/Variable_Access.h"
#include "Game/Game_Module.h"
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_RoomIds.h"
#include "Game/Tables/Table_Variables.h"
#include "Files/Code/Code_Variable.h"
#include "Platform/Host.h"
#include "Win32/Win32_Main.h"

namespace {

struct Place {
    const char* name;
    double x, y;
};
// The middle of the city, a western quarter near the ring road, the south-east, a crossing in the
// north and one in the east.
const Place kPlaces[] = {{"centre", 25600, 25600}, {"west", 6000, 14000}, {"south-east", 42000, 42000},
                         {"north", 19668, 4619},   {"east", 40081, 18923}};

int32_t g_frames = 120, g_warmup = 30, g_settle = 400, g_crowd = 0, g_fill = 600, g_fight = 0;
bool g_shadows = true, g_postfx = true, g_driver = false;
std::string g_only;  // one place alone

// CPU time of the main thread, and of the whole process (software GL renders on threads of its own).
double Cpu(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void SetBuiltin(CInstance* i, const char* name, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    Variable_SetByIndex(i, Variable_FindBuiltin(name), kArrayNoIndex, &v);
}

void SetVariable(CInstance* i, qvl::GameVar variable, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    Variable_SetByIndex(i, variable.Id(), kArrayNoIndex, &v);
}

void SetGlobal(qvl::GameVar variable, double value) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    Variable_SetByIndex(Code_GlobalSelf(), variable.Id(), kArrayNoIndex, &v);
}

double GetGlobal(qvl::GameVar variable) {
    ScriptValue v;
    Value_MakeReal(&v, 0);
    Variable_GetByIndex(Code_GlobalSelf(), variable.Id(), kArrayNoIndex, &v);
    return Value_ToReal(&v);
}

// The city's clock (the global Time): 1.2 is full night (every light on), 0 full day (the light map
// paints no darkness); the shadows as asked; and the
// player's health full, so that a fight never ends it.
void HoldClock(double time) {
    SetGlobal(game::g::Time, time);
    SetGlobal(game::g::Health, GetGlobal(game::g::MaxHealth));
    if (!g_shadows) SetGlobal(game::g::ShadowQuality, 0);
    if (!g_postfx) SetGlobal(game::g::PostFX, 0);
}

// The player at the place: made there the first time, moved there after.
void PlacePlayer(const Place& p) {
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next) {
        if (i->object_index != game::obj::obj_Player || i->marked) continue;
        SetBuiltin(i, "phy_position_x", p.x);
        SetBuiltin(i, "phy_position_y", p.y);
        SetBuiltin(i, "phy_speed_x", 0);
        SetBuiltin(i, "phy_speed_y", 0);
        return;
    }
    Command_CreateInstance(game::obj::obj_Player, float(p.x), float(p.y));
}

// Holds the camera at the place, where the player stands too (the camera follows the player). A
// jump to a new place is made as the game's own moves of the scene are: the camera's culling
// suspended (its Ready 2) and everything activated, so that the in-game controller, the light and
// shadow maps, the sun and the other followers of the camera step to it before the culling
// resumes a frame later.
void HoldCamera(const Place& p) {
    static std::string last;
    static bool suspended = false;
    const bool moved = last != p.name;
    last = p.name;
    if (moved) {
        F_InstanceActivateAll(nullptr, nullptr, nullptr, 0, nullptr);
        PlacePlayer(p);
    }
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next) {
        if (i->object_index != game::obj::obj_Camera) continue;
        SetBuiltin(i, "x", p.x);
        SetBuiltin(i, "y", p.y);
        SetBuiltin(i, "xprevious", p.x);
        SetBuiltin(i, "yprevious", p.y);
        if (moved || suspended) SetVariable(i, game::v::Ready, moved ? 2 : 1);
    }
    suspended = moved;
}

// The crowd as the game counts it.
int32_t Walkers() { return Command_InstanceNumber(game::obj::obj_NPC); }

// Walkers made on the pavement nodes near the place until the crowd is n; how many were made.
int32_t TopUpCrowd(const Place& p, int32_t n) {
    std::vector<std::pair<double, CInstance*>> nodes;
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next) {
        const double d = std::hypot(i->x - p.x, i->y - p.y);
        if (i->object_index >= game::obj::obj_Path1 && i->object_index <= game::obj::obj_Path4 && !i->marked &&
            d < 2000)
            nodes.push_back({d, i});
    }
    std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int32_t made = 0;
    for (; !nodes.empty() && Walkers() < n; ++made) {
        const CInstance* node = nodes[size_t(made) % nodes.size()].second;
        const float apart = 20.0f * float(size_t(made) / nodes.size());
        Command_CreateInstance(game::obj::obj_NPC, float(node->x) + apart, float(node->y) + apart);
    }
    return made;
}

// The enemy group round the place: the enemies of the last place gone, n made in a ring facing the
// player (the heading counter-clockwise, as the physics rotation turns the other way).
void StartFight(const Place& p, int32_t n) {
    CRoom* room = Room_GetCurrent();
    for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next)
        if (i->object_index == game::obj::obj_Enemy1 && !i->marked) Command_DestroyInstance(i);
    const double kWeapons[] = {1, 3, 4, 5, 6};
    for (int32_t k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        CInstance* e = Command_CreateInstance(game::obj::obj_Enemy1, float(p.x + 350 * std::cos(a)),
                                              float(p.y - 350 * std::sin(a)));
        if (!e) continue;
        SetBuiltin(e, "phy_rotation", -(180 + a * 180 / M_PI));
        SetVariable(e, game::v::Weapon, kWeapons[k % 5]);
    }
}

int32_t CountList(const CInstanceList& list) {
    int32_t n = 0;
    for (CInstance* i = list.first; i; i = i->next) ++n;
    return n;
}

// The main thread's CPU seconds inside the driver's calls (driver=1), by kind of call.
enum DriverCall { kDriverDraw, kDriverClear, kDriverBlit, kDriverCalls };
double g_driverCpu[kDriverCalls] = {};
PFNGLDRAWARRAYSPROC g_drawArrays = nullptr;
PFNGLDRAWELEMENTSBASEVERTEXPROC g_drawElementsBaseVertex = nullptr;
PFNGLCLEARPROC g_clear = nullptr;
PFNGLBLITFRAMEBUFFERPROC g_blit = nullptr;

// Adds the thread's CPU time from its making to its end to one kind of call.
struct DriverClock {
    explicit DriverClock(DriverCall call) : call(call), start(Cpu(CLOCK_THREAD_CPUTIME_ID)) {}
    ~DriverClock() { g_driverCpu[call] += Cpu(CLOCK_THREAD_CPUTIME_ID) - start; }
    DriverCall call;
    double start;
};

void APIENTRY TimedDrawArrays(GLenum mode, GLint first, GLsizei count) {
    DriverClock clock(kDriverDraw);
    g_drawArrays(mode, first, count);
}

void APIENTRY TimedDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
    DriverClock clock(kDriverDraw);
    g_drawElementsBaseVertex(mode, count, type, indices, base);
}

void APIENTRY TimedClear(GLbitfield mask) {
    DriverClock clock(kDriverClear);
    g_clear(mask);
}

void APIENTRY TimedBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                        GLbitfield mask, GLenum filter) {
    DriverClock clock(kDriverBlit);
    g_blit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

// Routes the device's calls of those entry points through the clocks; the context exists by now.
void TimeDriverCalls() {
    g_drawArrays = gl.DrawArrays;
    g_drawElementsBaseVertex = gl.DrawElementsBaseVertex;
    g_clear = gl.Clear;
    g_blit = gl.BlitFramebuffer;
    gl.DrawArrays = TimedDrawArrays;
    gl.DrawElementsBaseVertex = TimedDrawElementsBaseVertex;
    gl.Clear = TimedClear;
    gl.BlitFramebuffer = TimedBlit;
}

// The seconds a run of frames took: wall time, the main thread's CPU time, the process's.
struct Times {
    double wall = 0, cpu = 0, process = 0;
    double driver[kDriverCalls] = {};  // of the drawn frames
    int32_t frames = 0;
    int64_t drawCalls = 0, textureSwaps = 0;  // of the drawn frames
};

// Runs the frames at the place and time.
Times Measure(const Place& p, double time, int32_t frames) {
    Times t;
    for (int32_t f = 0; f < frames && Run_IsRunning(); ++f) {
        HoldCamera(p);
        HoldClock(time);
        const auto w0 = std::chrono::steady_clock::now();
        double driver0[kDriverCalls];
        std::copy(std::begin(g_driverCpu), std::end(g_driverCpu), driver0);
        const double c0 = Cpu(CLOCK_THREAD_CPUTIME_ID), p0 = Cpu(CLOCK_PROCESS_CPUTIME_ID);
        Win32_Tick();
        t.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        t.cpu += Cpu(CLOCK_THREAD_CPUTIME_ID) - c0;
        t.process += Cpu(CLOCK_PROCESS_CPUTIME_ID) - p0;
        ++t.frames;
        if (Run_GetDrawEnabled()) {
            t.drawCalls += Batch_GetDrawCalls();
            t.textureSwaps += Texture_GetSwapCount();
            for (int k = 0; k < kDriverCalls; ++k) t.driver[k] += g_driverCpu[k] - driver0[k];
        }
    }
    return t;
}

bool Parse(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a.rfind("frames=", 0) == 0) g_frames = atoi(a.c_str() + 7);
        else if (a.rfind("warmup=", 0) == 0) g_warmup = atoi(a.c_str() + 7);
        else if (a.rfind("place=", 0) == 0) g_only = a.substr(6);
        else if (a.rfind("settle=", 0) == 0) g_settle = atoi(a.c_str() + 7);
        else if (a.rfind("crowd=", 0) == 0) g_crowd = atoi(a.c_str() + 6);
        else if (a.rfind("fill=", 0) == 0) g_fill = atoi(a.c_str() + 5);
        else if (a.rfind("fight=", 0) == 0) g_fight = atoi(a.c_str() + 6);
        else if (a.rfind("shadows=", 0) == 0) g_shadows = atoi(a.c_str() + 8) != 0;
        else if (a.rfind("postfx=", 0) == 0) g_postfx = atoi(a.c_str() + 7) != 0;
        else if (a.rfind("driver=", 0) == 0) g_driver = atoi(a.c_str() + 7) != 0;
        else return false;
    }
    return g_frames > 0 && g_warmup >= 0 && g_crowd >= 0 && g_fill >= 0 && g_fight >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!Parse(argc, argv)) {
        fprintf(stderr,
                "usage: %s [frames=120] [warmup=30] [settle=400] [place=centre|west|south-east|north|east] "
                "[crowd=0] [fill=600] [fight=0] [shadows=1] [postfx=1] [driver=0]\n",
                argv[0]);
        return 2;
    }
    CodeLink_SetModule(Game_FillCodeLinkRecord);
    Win32_SetCommandLine({"skarrow_city_frame"});
    Runner_InstallHooks();
    Runner_ParseCommandLine(Win32_GetCommandLine());
    if (!Runner_InitSubsystems()) return 1;
    // Start-up: the embedded data file loaded (the city's thousands of records among it) and
    // prepared, the window and device made.
    const auto started = std::chrono::steady_clock::now();
    Runner_StartUp();
    if (Runner_StartUpFailed()) return 1;
    printf("RESULT startup_ms=%.1f\n", 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (g_driver) TimeDriverCalls();
    RunnerGraphics_FocusWindow();
    Run_SetFrameWait(false);
    // The first room sets the game's globals up; then into the city.
    Win32_Tick();
    if (!g_shadows) SetGlobal(game::g::ShadowQuality, 0);
    if (!g_postfx) SetGlobal(game::g::PostFX, 0);
    // Free roam after the first mission: no intro walking the player, no mission set-up.
    SetGlobal(game::g::Mission, 2);
    SetGlobal(game::g::Intro, 0);
    Run_SetPendingRoom(game::rm::rm_Game);
    const auto entering = std::chrono::steady_clock::now();
    Win32_Tick();
    printf("RESULT enter_ms=%.1f\n", 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - entering).count());
    if (Run_CurrentRoom() != game::rm::rm_Game) {
        fprintf(stderr, "the game did not go to rm_Game\n");
        return 1;
    }
    // The game settles in the room before anything is timed, away from the places measured: where
    // the camera has stood that long the frames draw far more (see the README's frame cost).
    Measure(Place{"settle", 3000, 48000}, 1.2, g_settle);
    const struct {
        const char* name;
        double time;
    } kTimes[] = {{"night", 1.2}, {"day", 0.0}};
    for (const Place& p : kPlaces) {
        if (!g_only.empty() && g_only != p.name) continue;
        if (g_crowd > 0) {
            Run_SetDrawEnabled(true);
            // The walkers of the last place leave in their first step far from the camera.
            int32_t filled = Measure(p, 1.2, 1).frames;
            while (Walkers() < g_crowd && filled < g_fill && Run_IsRunning())
                filled += Measure(p, 1.2, 10).frames;
            const int32_t spawned = Walkers();
            const int32_t made = TopUpCrowd(p, g_crowd);
            printf("RESULT place=%s crowd=%d fill_frames=%d spawned=%d made=%d\n", p.name, g_crowd, filled, spawned,
                   made);
        }
        if (g_fight > 0) {
            // The first step with the camera here, then the group: made before the jump, the
            // enemies would be deactivated with everything else away from the old place.
            Measure(p, 1.2, 1);
            StartFight(p, g_fight);
        }
        for (const auto& t : kTimes) {
            Run_SetDrawEnabled(true);
            Measure(p, t.time, g_warmup);
            Run_SetDrawEnabled(false);
            const Times update = Measure(p, t.time, g_frames);
            Run_SetDrawEnabled(true);
            const Times frame = Measure(p, t.time, g_frames);
            CRoom* room = Room_GetCurrent();
            auto ms = [](double seconds) { return 1000 * seconds / g_frames; };
            printf("RESULT place=%s time=%s x=%.0f y=%.0f frames=%d update_ms=%.3f update_cpu_ms=%.3f frame_ms=%.3f "
                   "frame_cpu_ms=%.3f frame_process_cpu_ms=%.3f raster_cpu_ms=%.3f draw_ms=%.3f draw_process_cpu_ms=%.3f "
                   "active=%d deactivated=%d walkers=%d cars=%d enemies=%d shots=%d draw_calls=%.0f texture_swaps=%.0f\n",
                   p.name, t.name, p.x, p.y, g_frames, ms(update.wall), ms(update.cpu), ms(frame.wall), ms(frame.cpu),
                   ms(frame.process), ms(frame.process - frame.cpu), ms(frame.wall - update.wall),
                   ms(frame.process - update.process), CountList(room->active), CountList(room->deactivated),
                   Walkers(), Command_InstanceNumber(game::obj::obj_ParentCar),
                   Command_InstanceNumber(game::obj::obj_Enemy1), Command_InstanceNumber(game::obj::obj_BulletParent),
                   double(frame.drawCalls) / g_frames, double(frame.textureSwaps) / g_frames);
            if (g_driver)
                printf("RESULT place=%s time=%s driver_draw_cpu_ms=%.3f driver_clear_cpu_ms=%.3f driver_blit_cpu_ms=%.3f\n",
                       p.name, t.name, ms(frame.driver[kDriverDraw]), ms(frame.driver[kDriverClear]),
                       ms(frame.driver[kDriverBlit]));
            fflush(stdout);
        }
    }
    Run_SetPendingRoom(kPendingRoomEnd);
    Win32_Tick();
    Run_GameEnd();
    Runner_ShutDown();
    Win32_PostQuit();
    Runner_FreeAll();
    Runner_FreeGlobals();
    Host_Shutdown();
    return 0;
}
