// The storefront in the frame step: the client's results arrive in the frame's storefront phase,
// and the events their handlers post are raised in the same frame's asynchronous phase.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Step.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/Support_Paths.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/steam_fake/FakeSteamControl.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestProcess.h"

using namespace test;

namespace {

class SteamFrame : public TracedGameTest {
protected:
    SteamFrame() {
        Variable_BuiltIn_Init();
        Ds_ResetAll();
        const std::string path = m_dir.File("libsteam_api.so");
        EXPECT_EQ(symlink(SKARROW_FAKE_STEAM, path.c_str()), 0);
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        fake = reinterpret_cast<FakeSteam_Control_fn>(dlsym(m_library, "FakeSteam_Control"))();
        *fake = FakeSteam{};
        Win32_SetProgramPathForTest(m_dir.File("skarrow"));
    }
    ~SteamFrame() override {
        Steam_Reset();
        Ds_ResetAll();
        dlclose(m_library);
        Win32_SetProgramPathForTest("");
    }

    FakeSteam* fake = nullptr;

private:
    testsupport::TempDir m_dir;
    void* m_library = nullptr;
};

TEST_F(SteamFrame, AnUploadReplyIsRaisedInTheFrameItArrives) {
    Writer::Object& o = file.Objects().Add("obj_board");
    o.AddEvent(kEventOther, 69, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        ScriptValue key;
        Value_MakeString(&key, "event_type");
        CDS_Map::Element* e = DsMap_Get(Async_MapIds().load)->Find(&key);
        Value_Free(&key);
        trace.Add(std::to_string(IdOf(self)) + " " + (e ? Value_StringText(&e->value) : "?"));
    });
    game.LoadAndPrepare(file);
    Header_SetStorefrontAppId(480);
    // The registration of the built-ins starts the client (unless the table is there already).
    UseBuiltinTable();
    if (!Steam_IsInitialised()) Steam_Init();
    ASSERT_TRUE(Steam_IsInitialised());
    Run_GameStart();
    fake->leaderboards.push_back(FakeLeaderboard{0x77, "best", {}, -1});
    int32_t upload = -1;
    ASSERT_TRUE(Code_Function_Find("steam_upload_score", &upload));
    ScriptValue name, score, result;
    Value_MakeString(&name, "best");
    Value_MakeReal(&score, 10);
    Value_MakeUndefined(&result);
    ScriptValue* args[] = {&name, &score};
    Builtin_CallByIndex(nullptr, nullptr, &result, 2, upload, args);
    EXPECT_EQ(result.real, 1.0);
    Value_Free(&name);
    Run_Step();  // the statistics and the find arrive; the upload leaves
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_EQ(fake->uploads.size(), 1u);
    Run_Step();  // its reply posts the event, raised in this frame
    EXPECT_EQ(trace.Joined(), "100001 leaderboard_upload");
    Run_Step();
    EXPECT_EQ(trace.Joined(), "100001 leaderboard_upload");
}

}  // namespace
