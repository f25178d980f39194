// The game as shipped run inside the test's process: the runner started as skarrow's main starts
// it, with the compiled game and the data file embedded in the build, in a real window of the
// X server the test runs under, ticked one frame at a time as the main loop ticks it. Input goes
// through the X server's test extension into that window, as a player's would. Stopping ends the
// game as the main loop's end does and then resets every module, so that the next start is a
// fresh process's: a game restarted this way finds nothing of the last one but its files.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_Room.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Runner/Runner_LaunchCycle.h"
#include "Files/Runner/Runner_Lookups.h"
#include "Files/Runner/Runner_StartUp.h"
#include "Platform/Host.h"
#include "Platform/ModuleState.h"
#include "Win32/Win32_Main.h"
#include "tests/game/GameSteppedRun.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/TestIsolation.h"

namespace gameshipped {

class ShippedGame : public gametest::GameAccess {
public:
    // The game's home in `folder`: its save folder, where settings and progress lie, is
    // folder/home/skarrow/.
    explicit ShippedGame(const std::string& folder) : m_folder(folder) {
        home = folder + "/home";
        save = home + "/skarrow/";
        mkdir(home.c_str(), 0777);
        mkdir(save.c_str(), 0777);
    }
    ~ShippedGame() { Stop(); }

    // Starts the game as skarrow's main does, in a window of the X server; false when start-up
    // failed.
    bool Start() {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        m_cwd = std::make_unique<test::ScopedWorkingFolder>(m_folder);
        CodeLink_SetModule(Game_FillCodeLinkRecord);
        Win32_SetCommandLine({SKARROW_BINARY, "-output", m_folder + "/output.log"});
        Runner_InstallHooks();
        Runner_ParseCommandLine(Win32_GetCommandLine());
        m_running = true;
        if (!Runner_InitSubsystems()) return false;
        Runner_StartUp();
        if (Runner_StartUpFailed()) return false;
        RunnerGraphics_FocusWindow();
        // Frames run as fast as they can: the test keeps step with them, not with a clock.
        Run_SetFrameWait(false);
        window = Host_GetNativeWindowId(Window_GetHandle());
        if (!x.Ready() || !window) {
            fprintf(stderr, "no %s on %s\n", x.Ready() ? "window" : "X input", getenv("DISPLAY"));
            return false;
        }
        x.Focus(window);
        return true;
    }

    // One frame as the main loop runs it, drawn when `drawn` says so (always without it); false
    // once the game has ended.
    bool Tick() {
        if (!Run_IsRunning()) return false;
        Run_SetDrawEnabled(!drawn || drawn());
        Win32_Tick();
        ++frames;
        return Run_IsRunning();
    }
    void Frames(int n) {
        for (int i = 0; i < n && Tick(); ++i) {
        }
    }

    // Ends the game as the main loop's end does, and every module back to a fresh process's.
    void Stop() {
        if (!m_running) return;
        m_running = false;
        if (Run_IsRunning()) Run_GameEnd();
        Runner_ShutDown();
        Win32_PostQuit();
        Runner_FreeAll();
        Runner_FreeGlobals();
        Host_Shutdown();
        test::ResetGlobalState();
        m_cwd.reset();
    }

    std::string home, save;
    std::function<bool()> drawn;
    gamestepped::XInput x;
    unsigned long window = 0;
    int64_t frames = 0;

private:
    std::string m_folder;
    std::unique_ptr<test::ScopedWorkingFolder> m_cwd;
    bool m_running = false;
};

}  // namespace gameshipped
