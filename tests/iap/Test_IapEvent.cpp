// The purchase event reaches the instances that have it in the frame's asynchronous phase, with
// iap_data holding the response's map, which lives only for the event.
#include <gtest/gtest.h>

#include "Files/DS/DS_Containers.h"
#include "Files/Function/Variable_Register.h"
#include "Files/IAP/IAP_Main.h"
#include "Files/Run/Run_Step.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// Checks how a store request's answer comes back to a game's scripts. The test builds a small game
// file, submits an activation request and runs frame steps; the handler bound to script 1 reads
// iap_data and looks up the status while the event runs. The trace then shows on which step the
// event came, and the saved map id shows that the map is gone afterwards.
class IapEvent : public TracedGameTest {
protected:
    IapEvent() {
        Variable_BuiltIn_Init();
        Ds_ResetAll();
    }
    ~IapEvent() override {
        IAP_Reset();
        Ds_ResetAll();
    }
    static int32_t IapData(CInstance* self) {
        ScriptValue value;
        Value_MakeUndefined(&value);
        Variable_GetByIndex(self, Variable_FindBuiltin("iap_data"), kArrayNoIndex, &value);
        const int32_t id = Value_ToInt32(&value);
        Value_Free(&value);
        return id;
    }
};

TEST_F(IapEvent, TheStoreUnavailableAnswerReachesScriptsThroughIapData) {
    Writer::Object& o = file.Objects().Add("obj_shop");
    o.AddEvent(kEventOther, 66, 1);
    file.Objects().Add("obj_other");
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    // Starts at -2 because iap_data itself reads -1 before the first event, so a handler that
    // never ran can be told apart.
    int32_t seen = -2;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        seen = IapData(self);
        ScriptValue key;
        Value_MakeString(&key, "status");
        CDS_Map::Element* e = DsMap_Get(seen)->Find(&key);
        Value_Free(&key);
        trace.Add("purchase " + std::to_string(IdOf(self)) + " status=" + std::to_string(int(e ? e->value.real : 99)));
    });
    game.LoadAndPrepare(file);
    Run_GameStart();
    EXPECT_EQ(IapData(Instance_FindById(100001)), -1);
    IAP_SubmitRequest(kIAPActivate, IAP_MakeRequestMap({{"type", kIAPActivate, nullptr}}));
    EXPECT_EQ(trace.Joined(), "");
    Run_Step();
    EXPECT_EQ(trace.Joined(), "purchase 100001 status=-1");
    EXPECT_EQ(DsMap_Get(seen), nullptr) << "the map lives only for the event";
    EXPECT_EQ(IapData(Instance_FindById(100001)), seen) << "iap_data keeps its last value";
    trace.Clear();
    // A second step must raise nothing: the answer is delivered once.
    Run_Step();
    EXPECT_EQ(trace.Joined(), "");
}

}  // namespace
