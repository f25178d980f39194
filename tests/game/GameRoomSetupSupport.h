// The rooms' setup code in the game's tests: the module's code table with the setup codes at their
// indices 1945 to 3157 (and stand-ins of the test after them), every coded record of a room laid
// out in code order, and the values an instance holds read by id.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Game/Game_Module.h"
#include "Game/Rooms/Room_Setup.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_RoomCodes.h"
#include "tests/game/GameTestSupport.h"

namespace gametest {

namespace rc = game::roomcode;

// Code indices of the test's own stand-ins, past the game's last code.
constexpr int32_t kStandInFirst = rc::kLast + 1;
constexpr int32_t kStandInCount = 4;
using StandInBody = std::function<void(CInstance* self)>;

class RoomSetupTest : public GameTest {
protected:
    RoomSetupTest() {
        // The table the module hands over, with the setup codes at their indices; the entries of
        // the game's other codes not written yet stay empty.
        static std::vector<CodeEntry> table = [] {
            std::vector<CodeEntry> t = game::CodeTable_AtIndices();
            t.resize(size_t(kStandInFirst + kStandInCount), CodeEntry{"", nullptr});
            t[size_t(kStandInFirst + 0)] = CodeEntry{"qvl_Test_StandIn0", &Trampoline<0>};
            t[size_t(kStandInFirst + 1)] = CodeEntry{"qvl_Test_StandIn1", &Trampoline<1>};
            t[size_t(kStandInFirst + 2)] = CodeEntry{"qvl_Test_StandIn2", &Trampoline<2>};
            t[size_t(kStandInFirst + 3)] = CodeEntry{"qvl_Test_StandIn3", &Trampoline<3>};
            return t;
        }();
        auto* record = const_cast<CodeLinkRecord*>(CodeLink_Get());
        record->codeTable = table.data();
        record->codeCount = int32_t(table.size());
        for (StandInBody& s : StandIns()) s = nullptr;
    }
    ~RoomSetupTest() override {
        for (StandInBody& s : StandIns()) s = nullptr;
    }

    // Stand-in n runs as the event of an object that the test gives it (type: Create 0, Destroy 1).
    void GiveEvent(int32_t object, int32_t type, int32_t n, StandInBody body) {
        StandIns()[size_t(n)] = std::move(body);
        file.Objects()[size_t(object)].AddEvent(type, 0, kStandInFirst + n);
    }

    // The room's coded records in code order, one grid cell apart; the room's own code on its
    // record. The codes in the order of their records.
    std::vector<int32_t> LayOut(int32_t room) {
        std::vector<int32_t> codes;
        for (const rc::Site& site : rc::kSites) {
            if (site.room != room) continue;
            if (site.IsRoomCode()) {
                file.Rooms()[size_t(room)].creationCode = site.code;
                continue;
            }
            Record(room, site.object).creationCode = site.code;
            codes.push_back(site.code);
        }
        return codes;
    }
    // A record at the next grid cell of the room.
    Writer::RoomInstance& Record(int32_t room, int32_t object) {
        const int32_t n = m_records++;
        return file.Rooms()[size_t(room)].AddInstance(object, 100 + (n % 40) * 120, 100 + (n / 40) * 120);
    }
    // The instance of the object placed by the n-th record of the test (0 first); instances its
    // Create event makes at the same place are of other objects.
    static CInstance* Placed(int32_t n, int32_t object) {
        const double x = 100 + (n % 40) * 120, y = 100 + (n / 40) * 120;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (!i->marked && i->object_index == object && i->xstart == x && i->ystart == y) return i;
        return nullptr;
    }

    // Starts the game in the room with the globals of a start (language "ENG" unless the hook
    // changes it).
    void Enter(int32_t room, std::function<void()> hook = nullptr) {
        beforeStart = [hook] {
            GameInit();
            SetGlobal("Language", "ENG");
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
    }

    // Enemies' children belong to obj_Enemy1, as the room code's `with` expects.
    void EnemyFamily() {
        for (int32_t child : {game::obj::obj_Kubo, game::obj::obj_Thomas, game::obj::obj_Shuba})
            file.Objects()[size_t(child)].parent = game::obj::obj_Enemy1;
    }

    static qvl::Value Get(CInstance* instance, qvl::GameVar variable, int32_t element = kArrayNoIndex) {
        qvl::Value out;
        Variable_GetByIndex(instance, variable.Id(), element, out.Raw());
        return out;
    }
    static bool Unset(const qvl::Value& v) { return v.Kind() == VALUE_UNSET; }
    // A number, NaN for anything else.
    static double Num(const qvl::Value& v) { return v.IsNumber() ? v.Real() : std::nan(""); }
    static std::string Text(const qvl::Value& v) { return v.IsString() ? v.Text() : "<no text>"; }

private:
    static std::vector<StandInBody>& StandIns() {
        static std::vector<StandInBody> bodies(kStandInCount);
        return bodies;
    }
    template <int N>
    static ScriptValue* Trampoline(CInstance* self, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
        if (StandIns()[N]) StandIns()[N](self);
        return result;
    }
    int32_t m_records = 0;
};

}  // namespace gametest
