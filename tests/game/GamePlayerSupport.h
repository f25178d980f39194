// The player's tests: the city room with the camera and the player, the globals as the game's
// start-up leaves them, the pointer placed in room pixels, and the player's variables by name.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Files/IO/IO_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace gameplayer {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

class GamePlayer : public gametest::GameTest {
protected:
    static void SetGlobal(const char* name, const Value& value, int32_t element = kArrayNoIndex) {
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId(name), element, const_cast<ScriptValue*>(value.Raw()));
    }
    static void SetVar(CInstance* instance, const char* name, const Value& value) {
        const int32_t builtin = Variable_FindBuiltin(name);
        const int32_t id = builtin >= 0 ? builtin : kVariableIdGameBase + Code_Variable_FindInstance(name);
        Variable_SetByIndex(instance, id, kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    }
    static double Num(CInstance* instance, const char* name) { return Var(instance, name).Real(); }

    // The player at (x, y) of the city, the camera on it; the globals as game_init leaves them,
    // then as the test's hook sets them.
    void StartPlayer(double x = 1000, double y = 1000, int32_t room = rm::rm_Game, double cameraDx = 0) {
        // A camera that stands where it is put: these tests measure the player against it.
        Passive(obj::obj_Camera);
        Place(obj::obj_Camera, int32_t(x + cameraDx), int32_t(y), room);
        Place(obj::obj_Player, int32_t(x), int32_t(y), room);
        beforeStart = [hook = beforeStart] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        player = First(obj::obj_Player);
        ASSERT_NE(player, nullptr);
    }

    // The pointer over room pixel (x, y): without a window, window pixels are room pixels.
    static void MouseAt(int32_t x, int32_t y) { IO_OnMouseMove(x, y); }
    // The player's weapons: which slots are owned (with their reserves) and the selection.
    static void Arm(std::initializer_list<std::pair<int, double>> owned, int selected, double clip = 0) {
        for (int n = 1; n <= 8; ++n) SetGlobal("Weapon", 0, n);
        for (const auto& [slot, value] : owned) SetGlobal("Weapon", value, slot);
        SetGlobal("SelWeapon", selected);
        SetGlobal("Clip", clip);
    }
    static double Weapon(int n) { return Global("Weapon", n).Real(); }
    // Instances of the object in the current room.
    static std::vector<CInstance*> All(int32_t object) {
        std::vector<CInstance*> out;
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next)
            if (i->object_index == object && !i->marked) out.push_back(i);
        return out;
    }

    CInstance* player = nullptr;
};

}  // namespace gameplayer
