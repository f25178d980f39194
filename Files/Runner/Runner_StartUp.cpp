/*
 * Carries a launch cycle from engine set-up to teardown. Runner_StartUp loads the game's code,
 * opens the window and the graphics, and hands over to PrepareGame, which loads the resources,
 * runs the preparation steps and starts the run. Runner_ShutDown and Runner_FreeAll take it all
 * down again, and Runner_Relaunch rewrites the command line if another game is to follow. The
 * request for that game waits in g_relaunch, while g_startUpFailed records whether the start got
 * through.
 */
#include "Files/Runner/Runner_StartUp.h"
#include "Platform/ModuleState.h"

#include <cstdio>

#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Record.h"
#include "Files/Function/Function_File.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_DisplaySupport.h"
#include "Files/Graphics/Graphics_ResourceDraw.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_InputBlock.h"
#include "Files/IO/IO_Main.h"
#include "Files/Language/Language_Manager.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Networking/Network_Main.h"
#include "Files/IO/Http_Request.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lists.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Score.h"
#include "Files/Run/Run_Step.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_FunctionGroups.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_LaunchCycle.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Files/Runner/Runner_Splash.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Steam/AchievementCache.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"
#include "Files/Timeline/Timeline_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Platform/Thread.h"

namespace {

// A request to run another game, kept until Runner_Relaunch consumes it or a reset drops it. The
// strings count only while pending is true, and an empty exitGame means there is no game to return
// to.
struct RelaunchRequest {
    bool pending = false;
    std::string dataFile;
    std::string saveFolder;
    std::string exitGame;
};
RelaunchRequest g_relaunch;

// The text goes through "%s", so a percent sign in it is printed and not read as a format.
void Step(const char* line) { Console_StartUp().Output("%s", line); }

// The display-mode codes of the options: colour depth, size and refresh rate.
void SwitchDisplayMode() {
    static const int32_t kSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    static const int32_t kRates[] = {60, 70, 85, 100, 120};
    const int32_t depthCode = Option_DisplayColourDepth();
    const int32_t sizeCode = Option_DisplaySize();
    const int32_t rateCode = Option_DisplayRefresh();
    // Codes count from 1, hence the "- 1" in the table lookups. An unknown code gives 255 for
    // depth or rate and -1 for width and height. Codes 2, 4 and 1, for example, ask for 32 bits,
    // 1024 x 768 at 60.
    const int32_t depth = depthCode == 1 ? 16 : depthCode == 2 ? 32 : 255;
    const int32_t width = sizeCode >= 1 && sizeCode <= 6 ? kSizes[sizeCode - 1][0] : -1;
    const int32_t height = sizeCode >= 1 && sizeCode <= 6 ? kSizes[sizeCode - 1][1] : -1;
    const int32_t rate = rateCode >= 1 && rateCode <= 5 ? kRates[rateCode - 1] : 255;
    RunnerGraphics_SwitchDisplayMode(depth, width, height, rate);
}

// False comes only from RunnerGraphics_InitGraphics. The texture steps run after it has succeeded,
// and the optional change of display mode comes before it.
bool InitGraphics() {
    if (Option_Is(kOptionSwitchDisplayMode)) SwitchDisplayMode();
    Step("GR_D3D_Init()\n");
    if (!RunnerGraphics_InitGraphics(Header_WindowWidth(), Header_WindowHeight(), Header_InfoFlags())) return false;
    Step("Background_InitTextures()\n");
    Background_InitTextures();
    Step("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    Step("Font_InitTextures()\n");
    Font_InitTextures();
    return true;
}

// One preparation call with the line logged before it. A null failure text marks a step whose
// false result does not stop the preparation.
struct PreparationStep {
    const char* line;
    bool (*run)();
    const char* failure;
};

}  // namespace

bool Runner_InitSubsystems() {
    Runner_InstallHooks();
    Runner_InstallDrawHooks();
    RunnerGraphics_InitImageTable();
    Timer_Init();
    CRC32_BuildTable();
    Win32_InitCommon();
    IO_InitFileSystem();
    RunnerGraphics_SetCirclePrecision(24);
    Code_Constant_Init();
    RunnerGraphics_InitApplicationSurface();
    Particle_Init();
    Runner_InitRunGlobals();
    BuiltinVariables_Register();
    Path_Init();
    HighScore_Init();
    Run_ClearDeferred();
    Camera_Init();
    Message_Pump();
    return true;
}

namespace {
bool g_startUpFailed = false;
}  // namespace

bool Runner_StartUpFailed() { return g_startUpFailed; }

void Runner_StartUp() {
    // Failure is assumed until PrepareGame reports success, so the early return below, when the
    // graphics cannot start, already leaves the right answer for Runner_StartUpFailed.
    g_startUpFailed = true;
    Step("***************************************\n");
    Step("*     Skarrow runner  v1.0.999.32908  *\n");
    Step("***************************************\n");
    Thread_MarkMain();
    RunnerLoadGame();

    Step("Get Resolution\n");
    // Works on the data that RunnerLoadGame has just brought in, so it cannot move above that
    // call. InitQVLFunctions is handed over as a callback that registers the built-in functions.
    Code_Load(GameData_LoadedData(), GameData_LoadedLength(), InitQVLFunctions);
    Step("Create Window\n");
    RunnerGraphics_CreateWindow(Header_WindowWidth(), Header_WindowHeight());
    // The window's creation sets up the gamepads: the pads and the devices plugged in now.
    Gamepad_Init();
    Step("Init Graphics\n");
    if (!InitGraphics()) return;
    Step("IO Init\n");
    IO_Init();
    Step("Process Messages\n");
    Message_Pump();
    Step("Splash!\n");
    Runner_ShowSplash();
    Step("Start Frame\n");
    RunnerGraphics_BeginFrame();
    Step("Part Create Textures\n");
    Particle_InitShapeTextures();
    Step("Debug Init Remote Interface\n");
    // A debugger link that cannot listen is only logged; the start goes on without it.
    if (!Debug_InitRemoteInterface()) Console_Main().Output("Remote debugger: cannot listen\n");
    Step("VM Init\n");
    VM_Init();
    Step("Create Score Form\n");
    Step("Create Load Form\n");
    Step("Create Error Form\n");
    Step("Do The Work\n");
    g_startUpFailed = !PrepareGame();
}

// Run_Start is reached only when loading and every step that counts have succeeded, so a false
// result means the run never began.
bool PrepareGame() {
    if (!Runner_LoadAndPrepare()) return false;
    Step("Run_Start\n");
    Run_Start();
    return true;
}

bool Runner_LoadAndPrepare() {
    // The seed is a constant and is set before loading, so each preparation starts from the same
    // random state.
    CRandom_Seed(2101988);
    if (!LoadGameData()) {
        Console_Second().Output("Failed to load the game\n");
        return false;
    }
    Variable_ResetGlobalFlags();
    Step("PrepareGame()\n");
    // The order matters: constants are defined before the scripts are prepared, and Script_Prepare
    // also runs the game's global code. That code therefore runs before the time lines, objects,
    // rooms and sounds have been prepared.
    static const PreparationStep kSteps[] = {
        {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
        {"Code_Constant_Prepare() \n", Code_Constant_Prepare, "Failed to define the constants."},
        {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
        {"TimeLine_Prepare() \n", Timeline_Prepare, "Failed to compile the actions in the time lines."},
        {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
        {"Room_Prepare() \n", Room_Prepare, nullptr},
        {"Sound_Prepare() \n", Sound_Prepare, "Failed to prepare the sounds."},
    };
    for (const PreparationStep& step : kSteps) {
        Step(step.line);
        // Room_Prepare has no failure text, so a false from it is passed over and the sounds are
        // still prepared. Any other failure shows its message and skips the remaining steps.
        if (!step.run() && step.failure) {
            ShowMessage(step.failure);
            return false;
        }
    }
    Step("InitGraphics() \n");
    Step("Finished PrepareGame() \n");
    return true;
}

void InitQVLFunctions() {
    struct Group {
        const char* name;
        FunctionGroup group;
    };
    static const Group kGroups[] = {
        {"HighScore..", FunctionGroup::HighScore}, {"Game..", FunctionGroup::Game},
        {"Math..", FunctionGroup::Math},           {"Graphic..", FunctionGroup::Graphic},
        {"Action..", FunctionGroup::Action},       {"File..", FunctionGroup::File},
        {"Resource..", FunctionGroup::Resource},   {"Interaction..", FunctionGroup::Interaction},
        {"3D..", FunctionGroup::ThreeD},           {"Particle..", FunctionGroup::Particle},
        {"Misc..", FunctionGroup::Misc},           {"DS..", FunctionGroup::DataStructures},
        {"Sound..", FunctionGroup::Sound},         {"Physics..", FunctionGroup::Physics},
        {"Gamepad..", FunctionGroup::Gamepad},     {"Buffers..", FunctionGroup::Buffers},
        {"Networking..", FunctionGroup::Networking}, {"Shaders..", FunctionGroup::Shaders},
        {"Tazu..", FunctionGroup::Tazu},
    };
    for (const Group& g : kGroups) {
        // Written before the group is registered, so if registration stops, the last name in the
        // log is the group at work. The names carry no line break; "Fini" ends the line.
        Console_StartUp().Output("%s", g.name);
        FunctionGroup_Register(g.group);
    }
    Console_StartUp().Output("Fini\n");
}

void Runner_ShutDown() {
    IO_Shutdown();
    SoundHW_Shutdown();
    // Belongs before Runner_FreeAll, which calls Profiler_Free.
    Profiler_WriteDump();
}

// Achievements and high scores are saved before the resources go. Instances are deleted ahead of
// the objects, the texture pages and graphics ahead of the window, and the game's data buffer is
// released last.
void Runner_FreeAll() {
    AchievementCache_Save();
    Socket_CloseAll();
    // Outstanding requests end here, without an event.
    Http_Shutdown();
    Steam_Shutdown();
    HighScore_Save();

    Constant_FreeAll();
    Code_Function_Clear();
    Room_Free();
    Instance_DeleteAll();
    Run_FreeCarried();
    Collision_Free();
    MotionGrid_FreeAll();
    ObjectLists_Free();
    Object_FreeAll();
    Particle_Free();
    Sprite_FreeNames();
    FileFunctions_CloseAll();

    TempDirectory_Delete();
    RunnerGraphics_DeleteVertexFormats();
    Display_ShutdownStats();

    Background_Free();
    RunnerGraphics_FreeTexturePages();
    // A loaded script keeps the name pointer it got from the game data, so the scripts must go
    // before the buffer is released at the end.
    Script_FreeAll();
    Code_ClearArray();
    Variable_ClearBuiltins();
    Font_FreeAll();
    Font_FreeDefault();
    Timeline_Release();
    Option_FreeConstants();
    Language_Free();
    GameData_Free();
    Sound_FreeAll();
    Profiler_Free();
    RunnerGraphics_Free();

    RunnerGraphics_DestroyWindow();
    Win32_ShutdownGdiplus();
    // Nothing points into the data of this cycle any more.
    GameData_ReleaseBuffer();
}

void Runner_Relaunch() {
    // The first token of the current command line is carried over as the program's name; with no
    // tokens it is empty.
    const std::string program = Win32_GetCommandLine().empty() ? std::string() : Win32_GetCommandLine()[0];
    if (g_relaunch.pending) {
        // A request for next.dat that returns to menu.dat gives "-game next.dat -exit menu.dat".
        // When next.dat ends without a new request, the second branch below builds "-game
        // menu.dat".
        std::vector<std::string> tokens = {program, "-game", g_relaunch.dataFile};
        if (!g_relaunch.exitGame.empty()) {
            tokens.push_back("-exit");
            tokens.push_back(g_relaunch.exitGame);
            // Set only if there is a game to return to; otherwise the flag keeps its present
            // value.
            Script_SetChildGame(true);
        }
        printf("%s\n", CommandLine_Join(tokens).c_str());
        // Flushed at once, so the line does not sit in the output buffer while the next game runs.
        fflush(stdout);
        Win32_SetCommandLine(tokens);
        Win32_SetRelaunch();
        SavePrePend_Set(g_relaunch.saveFolder);
        // Cleared only after its strings have been used. If it stayed pending, the end of the next
        // game would launch the same request again.
        g_relaunch = RelaunchRequest{};
        return;
    }
    // An empty "-exit" names no game to return to.
    if (Runner_HasExitGame() && !Runner_GetExitGame().empty()) {
        Error_ClearFatalShown();
        Win32_SetCommandLine({program, "-game", Runner_GetExitGame()});
        Script_SetChildGame(false);
        Win32_SetRelaunch();
        // Cleared after the new command line has taken the name. If it stayed set, the game
        // returned to would find an exit game when it ends and be launched again.
        Runner_ClearExitGame();
        SavePrePend_Set(std::string());
        Header_SetProjectName("");
    }
}

// Only records the request; nothing is launched until Runner_Relaunch runs. A second request made
// before then replaces the first.
void Runner_RequestRelaunch(const std::string& dataFile, const std::string& saveFolder, const std::string& exitGame) {
    g_relaunch.pending = true;
    g_relaunch.dataFile = dataFile;
    g_relaunch.saveFolder = saveFolder;
    g_relaunch.exitGame = exitGame;
}

bool Runner_RelaunchPending() { return g_relaunch.pending; }

void Runner_ResetStartUp() {
    g_relaunch = RelaunchRequest{};
}

namespace {
// The initialiser registers the reset while the program's statics are set up, so no start-up code
// has to call it. The constant itself only gives that call a place.
const bool kResetRegistered = Module_RegisterReset(kLevelRunner, Runner_ResetStartUp);
}  // namespace
