// The walkers' tests: pedestrians and officers in the city room with the controller and a camera
// that stands where the test puts it, pavement nodes placed by the test, and the family's
// variables by name.
#pragma once

#include <string>
#include <vector>

#include "tests/game/GameVehicleSupport.h"

namespace gamewalker {

namespace obj = game::obj;
namespace rm = game::rm;
using qvl::Value;

class GameWalker : public gamevehicle::GameVehicle {
protected:
    // A pedestrian made in the running room, heading for the node `target` (an instance) forward.
    static CInstance* Walker(double x, double y, CInstance* target = nullptr, CInstance* previous = nullptr) {
        CInstance* walker = Create(obj::obj_NPC, x, y);
        if (target) {
            SetVar(walker, "DirVar", 1);
            SetVar(walker, "Target", Num(target, "id"));
            SetVar(walker, "PrevTarget", previous ? Num(previous, "id") : -4);
        }
        return walker;
    }
    // The object of the instance an id names (-1 for none).
    static int32_t ObjectOf(const Value& id) {
        CInstance* i = id.IsNumber() ? Instance_FindById(int32_t(id.Real())) : nullptr;
        return i ? i->object_index : -1;
    }
    static void SetAlarm(CInstance* instance, int32_t n, double steps) {
        Value v(steps);
        Variable_SetByIndex(instance, Variable_FindBuiltin("alarm"), n, v.Raw());
    }
    // Runs frames until the condition holds, at most n; the frames run.
    int Until(const std::function<bool()>& done, int n) {
        for (int i = 0; i < n; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return done() ? n : -1;
    }
};

}  // namespace gamewalker
