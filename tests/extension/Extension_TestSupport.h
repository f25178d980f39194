// A game folder holding the test extension library as "libtestext.so" (a package names it
// "testext.dll"), with both consoles written to one file the test reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Files/Base/Console.h"
#include "tests/support/GameFolders.h"

namespace exttest {

class ExtensionFolder {
public:
    ExtensionFolder() {
        std::filesystem::copy_file(SKARROW_TEST_EXTENSION, folders.game + "/libtestext.so");
        m_log = folders.dir.File("console.txt");
        Console_SetOutputFile(m_log.c_str());
        Console_SetDebugOutputFile(m_log.c_str());
    }
    ~ExtensionFolder() {
        Console_SetOutputFile(nullptr);
        Console_SetDebugOutputFile(nullptr);
    }
    // What the consoles wrote since the last call.
    std::string TakeConsole() {
        std::ifstream in(m_log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string fresh = text.substr(m_read);
        m_read = text.size();
        return fresh;
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folders.game + "/" + name, std::ios::binary) << bytes;
    }

    testsupport::GameFolders folders;

private:
    std::string m_log;
    size_t m_read = 0;
};

}  // namespace exttest
