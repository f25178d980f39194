// A game run from <dir>/game (its data file <dir>/game/game.win, the bundle) that saves under
// <dir>/save/proj/, for tests of the save area and the file built-ins. The host's cached folders
// are worked out afresh for it and forgotten again, with the current folder and XDG_DATA_HOME
// restored, when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Files/Code/Code_Header.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Paths.h"
#include "tests/support/TestProcess.h"

namespace testsupport {

class GameFolders {
public:
    GameFolders() {
        m_savedCwd = File_GetCurrentDirectory();
        game = dir.File("game");
        save = dir.File("save") + "/proj/";
        EXPECT_TRUE(Directory_CreatePath(game.c_str()));
        EXPECT_EQ(chdir(game.c_str()), 0);
        setenv("XDG_DATA_HOME", dir.File("save").c_str(), 1);
        Header_SetProjectName("proj");
        Forget();
        Runner_SetDataFilePath(game + "/game.win");
        Runner_SetWorkingDirectory(game + "/");
    }
    ~GameFolders() {
        unsetenv("XDG_DATA_HOME");
        Forget();
        EXPECT_EQ(chdir(m_savedCwd.c_str()), 0);
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    TempDir dir;
    std::string game;  // no trailing "/"
    std::string save;  // with its trailing "/"

private:
    static void Forget() {
        SavePrePend_Set("");
        Win32_FreePaths();
    }
    std::string m_savedCwd;
};

}  // namespace testsupport
