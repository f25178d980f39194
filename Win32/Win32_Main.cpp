/*
 * Runs games one after another in a single process until a cycle ends with no relaunch requested.
 * A cycle finds the data file, parses the command line, starts the subsystems, ticks until the run
 * stops and then tears down, so the next cycle starts afresh. What outlives a cycle here is the
 * first-cycle flag and the crash handlers, installed at most once. Crashes and runtime errors
 * bypass the loop: they write one message to standard output and exit at once.
 */
#include "Win32/Win32_Main.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/IO/IO_InputBlock.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Run/Run_Room.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_LaunchCycle.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"
#include "Platform/Host.h"

namespace {

struct ProcessState {
    bool firstCycle = true;
};
ProcessState g_process;

// Uses only strlen and write, so a signal handler may call it. write may take just part of the
// text, hence the loop; an error or zero return drops the rest.
void WriteAll(const char* text) {
    size_t n = strlen(text);
    while (n > 0) {
        ssize_t written = write(1, text, n);
        if (written <= 0) return;
        text += written;
        n -= size_t(written);
    }
}

void OnCrash(int) {
    WriteAll("Exception detected during the unit tests!\n");
    // Skips atexit handlers and static destructors, which could touch the state that just crashed.
    _exit(1);
}

}  // namespace

int Runner_Main(int argc, char** argv, FillCodeLinkRecordFunction module) {
    CodeLink_SetModule(module);
    std::vector<std::string> commandLine;
    for (int i = 0; i < argc; ++i) commandLine.emplace_back(argv[i] ? argv[i] : "");
    Win32_SetCommandLine(commandLine);
    Runner_InstallHooks();

    Win32_MoveAtSignFiles();
    int exitCode = 0;
    do {
        // Cleared first, so only a request made during this cycle repeats the loop.
        Win32_ClearRelaunch();

        const std::string& program = Win32_GetProgramPath();
        // "/games/a/runner" gives "/games/a/data.win". Without a slash, npos + 1 wraps to 0,
        // leaving plain "data.win" in the working directory.
        const std::string beside = program.substr(0, program.rfind('/') + 1) + "data.win";
        if (LoadSave_FileExists(beside.c_str())) Runner_SetDataFilePath(beside);

        Runner_ParseCommandLine(Win32_GetCommandLine());
        if (Runner_IsUnitTestMode()) Win32_InstallCrashHandlers();
        if (!Runner_GetDataFilePath().empty()) {
            Runner_SetDataFilePath(Path_MakeFull(Runner_GetDataFilePath().c_str()));
        }

        Platform_SetRestartedSource(Win32_FirstCycleDone);
        // The break also skips the teardown and the relaunch test below.
        if (!Runner_InitSubsystems()) break;
        Runner_StartUp();
        exitCode = Runner_StartUpFailed() ? 1 : 0;
        RunnerGraphics_FocusWindow();
        while (Run_IsRunning()) Win32_Tick();
        if (!Run_IsRunning()) Run_GameEnd();

        Runner_ShutDown();
        Win32_PostQuit();
        Runner_FreeAll();
        Runner_Relaunch();
        Runner_FreeGlobals();

        // Set after the teardown, so the whole first cycle, shutdown included, still counts as the
        // first.
        g_process.firstCycle = false;
    } while (Win32_RelaunchRequested());
    Host_Shutdown();
    return exitCode;
}

void Win32_PostQuit() { Host_PostQuit(); }

void Win32_Tick() {
    // Copied before the frame and the pump, so whatever they change in the current block differs
    // from the previous one.
    memcpy(Win32_PreviousInputBlock(), Win32_InputBlock(), kInputBlockSize);
    Run_Tick();
    Message_Pump();
}

bool Win32_FirstCycleDone() { return !g_process.firstCycle; }

void Win32_InstallCrashHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Static because the kernel keeps using this memory after the function returns. With
    // SA_ONSTACK, the handler can run even when a stack overflow raised the signal.
    static char alternateStack[65536];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

void Win32_ReportRuntimeError(int type, const char* file, int line, const char* text) {
    // Longer messages are cut to 2047 characters plus the terminator.
    char message[2048];
    snprintf(message, sizeof message, "Error type %d at %s line %d in %s", type, file ? file : "", line,
             text ? text : "");
    WriteAll(message);
    _exit(1);
}
