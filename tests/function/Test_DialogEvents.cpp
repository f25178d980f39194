// Asynchronous dialogs in a running game: with "-headless" nothing is shown, and every instance
// with the dialog event runs it in the next frame's asynchronous phase, async_load naming the map
// of the answer; a dialog asked for from that event opens after it.
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;
using fntest::CallAs;

namespace {

class DialogEvents : public TracedGameTest {
protected:
    DialogEvents() {
        test::UseBuiltinTable();
        Variable_BuiltIn_Init();
        Console_SetHeadless(true);
    }

    // "key=value" of one key of the event's map.
    static std::string Entry(const char* key) {
        CDS_Map* map = DsMap_Get(Async_MapIds().load);
        if (!map) return "<no map>";
        std::string out = std::string(key) + "=<none>";
        map->ForEach([&](const CDS_Map::Element& e) {
            if (std::string(Value_StringText(&e.key)) != key) return;
            ScriptValue* value = const_cast<ScriptValue*>(&e.value);
            out = std::string(key) + "=" +
                  (Value_Kind(value) == VALUE_STRING ? std::string(Value_StringText(value)) : ToText(value));
        });
        return out;
    }
};

}  // namespace

TEST_F(DialogEvents, TheAnswerReachesEveryInstanceWithTheEventInTheNextFrame) {
    file.Objects().Add("obj_asker").AddEvent(kEventOther, kAsyncDialog, 1);
    file.Objects().Add("obj_bystander");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    room.AddInstance(0, 0, 0).id = 100003;
    int32_t asked = 0;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add(std::to_string(IdOf(self)) + " " + Entry("id") + " " + Entry("status") + " " + Entry("result"));
        // The first event asks again: that dialog's answer comes in the same drain, after it.
        if (asked++ == 0) CallAs(self, self, "get_string_async", "Again?", "x");
    });
    game.LoadAndPrepare(file);
    Run_GameStart();

    const double id = CallAs(nullptr, nullptr, "show_question_async", "Quit?").real();
    EXPECT_EQ(trace.Joined(), "") << "nothing before the frame";
    Run_Step();
    const std::string first = " id=" + std::to_string(int(id)) + " status=0 result=";
    const std::string second = " id=" + std::to_string(int(id) + 1) + " status=0 result=";
    EXPECT_EQ(trace.Joined(), "100001" + first + " 100003" + first + " 100001" + second + " 100003" + second);
    trace.Clear();
    Run_Step();
    EXPECT_EQ(trace.Joined(), "") << "each answer is delivered once";
}
