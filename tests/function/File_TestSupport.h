// The file built-in tests' world: a game folder (the current folder and the bundle), a save
// area, and a sentinel folder beside them that nothing may change; the file group registered;
// script errors and console lines captured.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Function/Function_File.h"
#include "Files/Support/LoadSave.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestProcess.h"

namespace filetest {

using fntest::Call;
using fntest::Val;

class FileTest : public ::testing::Test {
protected:
    // The table holds the file group alone while the test runs and is empty again afterwards,
    // as other suites expect to find it.
    FileTest() {
        Code_Function_Clear();
        FileFunctions_Register();
    }
    ~FileTest() override { Code_Function_Clear(); }

    void SetUp() override {
        m_folders = std::make_unique<testsupport::GameFolders>();
        game = m_folders->game;
        save = m_folders->save.substr(0, m_folders->save.size() - 1);
        outside = m_folders->dir.File("outside");
        ASSERT_TRUE(Directory_CreatePath(save.c_str()));
        ASSERT_TRUE(Directory_CreatePath(outside.c_str()));
        testsupport::WriteFile(outside + "/sentinel.txt", "keep");
        m_console = m_folders->dir.File("console.txt");
        Console_SetDebugOutputFile(m_console.c_str());
    }

    void TearDown() override {
        FileFunctions_Reset();
        Console_SetDebugOutputFile(nullptr);
        m_folders.reset();
    }

    // Everything the main console wrote since the last call.
    std::string Console() {
        std::string text = testsupport::ReadFile(m_console);
        std::string fresh = text.substr(m_consoleSeen);
        m_consoleSeen = text.size();
        return fresh;
    }

    static std::string Read(const std::string& path) { return testsupport::ReadFile(path); }
    static void Write(const std::string& path, const std::string& bytes) {
        Directory_CreateForFile(path.c_str());
        testsupport::WriteFile(path, bytes);
    }
    static bool Exists(const std::string& path) {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    // Every entry under the folder with its size, for before-and-after comparisons.
    static std::set<std::string> Listing(const std::string& folder) {
        std::set<std::string> entries;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                const std::string path = folder + "/" + name;
                struct stat info;
                lstat(path.c_str(), &info);
                entries.insert(path + ":" + std::to_string(info.st_size));
                if (S_ISDIR(info.st_mode))
                    for (const std::string& inner : Listing(path)) entries.insert(inner);
            }
            closedir(d);
        }
        return entries;
    }

    test::ScriptErrorCapture errors;
    std::unique_ptr<testsupport::GameFolders> m_folders;
    std::string game, save, outside;  // no trailing "/"

private:
    std::string m_console;
    size_t m_consoleSeen = 0;
};

}  // namespace filetest
