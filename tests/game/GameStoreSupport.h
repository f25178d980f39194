// The storefront for the game's tests: the fake client library put beside the program, loaded
// and started, its statistics received; the test reads and sets what the store holds through it.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "Files/Code/Code_Header.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/Support_Paths.h"
#include "tests/steam_fake/FakeSteamControl.h"

namespace gametest {

class FakeStore {
public:
    // The library goes into the game folder, where the program looks for it.
    explicit FakeStore(const std::string& gameFolder) {
        Win32_SetProgramPathForTest(gameFolder + "/skarrow");
        const std::string path = gameFolder + "/libsteam_api.so";
        EXPECT_EQ(symlink(SKARROW_FAKE_STEAM, path.c_str()), 0);
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_library, nullptr) << dlerror();
        auto control = reinterpret_cast<FakeSteam_Control_fn>(dlsym(m_library, "FakeSteam_Control"));
        fake = control();
        *fake = FakeSteam{};
    }
    ~FakeStore() {
        Steam_Reset();
        if (m_library) dlclose(m_library);
        Win32_SetProgramPathForTest("");
        Header_SetStorefrontAppId(0);
    }
    FakeStore(const FakeStore&) = delete;
    FakeStore& operator=(const FakeStore&) = delete;

    // Starts the client once the test has said what the store holds.
    void Start() {
        Header_SetStorefrontAppId(480);
        Steam_Init();
        Steam_RunFrame();
    }

    FakeSteam* fake = nullptr;

private:
    void* m_library = nullptr;
};

}  // namespace gametest
