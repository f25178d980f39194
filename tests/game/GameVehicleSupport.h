// The vehicles' tests: cars in the city room with the camera (and the player where a test wants
// one), the globals as the game's start-up leaves them, and a car's variables by name.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "Game/Code/Vehicle.h"
#include "tests/game/GamePlayerSupport.h"

namespace gamevehicle {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

class GameVehicle : public gameplayer::GamePlayer {
protected:
    // A test that reads the frame with the light map's darkness and the sun's shadows sets this:
    // the light map then runs as the game has it, its clock included.
    bool lightMap = false;

    // The controller, and the camera at (x, y) of the city, with cars placed by the test; no player
    // unless asked for.
    void StartCity(double x = 5000, double y = 5000, bool withPlayer = false) {
        // The controller every play room has: the particle types the cars burst.
        Place(obj::obj_Game, 0, 0, rm::rm_Game);
        // The camera stands still where the test puts it and (unless asked for the light map) the
        // clock stands at the time the test sets: these tests drive the cars, not the view or the day.
        Passive(obj::obj_Camera);
        if (!lightMap) Passive(obj::obj_LightMap);
        Place(obj::obj_Camera, int32_t(x), int32_t(y), rm::rm_Game);
        if (withPlayer) Place(obj::obj_Player, int32_t(x), int32_t(y), rm::rm_Game);
        beforeStart = [hook = beforeStart] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            if (hook) hook();
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Game};
        Start();
        // Its drawing needs a device; its particle types do not.
        SetVar(First(obj::obj_Game), "visible", 0);
        player = First(obj::obj_Player);
    }
    // A car of the object made in the running room, as a spawner makes one.
    static CInstance* Make(int32_t object, double x, double y, double angle = 0) {
        CInstance* car = Create(object, x, y);
        if (angle != 0) {
            SetVar(car, "direction", angle);
            SetVar(car, "phy_rotation", -angle);
            SetVar(car, "image_angle", angle);
            SetVar(car, "dir", angle);
            SetVar(car, "DirPath", angle);
        }
        return car;
    }
    static CInstance* Create(int32_t object, double x, double y) {
        const Value id = qvl::fn::instance_create(qvl::Scope(Code_GlobalSelf(), Code_GlobalSelf()), x, y, object);
        return Instance_FindById(int32_t(id.Real()));
    }
    static size_t Count(int32_t object) { return All(object).size(); }
    static bool Exists(double id) {
        CInstance* i = Instance_FindById(int32_t(id));
        return i && !i->marked;
    }
    // Holds the key for n frames, then lets it go.
    void Hold(int32_t key, int n) {
        KeyDown(key);
        Frames(n);
        KeyUp(key);
    }
};

}  // namespace gamevehicle
