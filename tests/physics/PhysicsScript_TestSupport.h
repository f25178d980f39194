// A physics room played through the physics built-ins as scripts call them: bodies bound from
// fixture templates, joints, particles, reads of the phy_ variables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Step.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

namespace phytest {

constexpr float kScale = 0.1f;

class PhysicsScript : public test::TracedGameTest {
protected:
    void SetUp() override {
        test::UseBuiltinTable();
        Variable_BuiltIn_Init();
        file.Objects().Add("obj_thing");
    }

    // A room at 0.1 metres per pixel and speed 60 with the given gravity, and instances 100001,
    // 100002 ... of obj_thing at the given places.
    void Begin(float gravityY, std::initializer_list<std::pair<int32_t, int32_t>> places, bool physics = true) {
        Writer::Room& room = file.Rooms().Add("rm_physics");
        room.physics = physics ? 1 : 0;
        room.gravityX = 0.0f;
        room.gravityY = gravityY;
        room.metresPerPixel = kScale;
        room.speed = 60;
        int32_t id = 100001;
        for (const auto& [x, y] : places) room.AddInstance(0, x, y).id = id++;
        game.LoadAndPrepare(file);
        Run_GameStart();
    }

    static CInstance* Inst(int32_t id) { return Instance_FindById(id); }
    static CPhysicsWorld* World() { return Physics_CurrentWorld(); }

    template <typename... A>
    static double Do(CInstance* self, const char* name, A&&... a) {
        return fntest::CallAs(self, self, name, std::forward<A>(a)...).real();
    }
    template <typename... A>
    static double Do(const char* name, A&&... a) {
        return fntest::Call(name, std::forward<A>(a)...).real();
    }

    // Binds a fresh template to the instance: a box of the half extents (pixels), or a circle
    // when halfHeight is 0; density 0 makes a static body.
    static void Body(int32_t id, float halfWidth, float halfHeight, float density) {
        const double t = Do("physics_fixture_create");
        if (halfHeight > 0.0f)
            Do("physics_fixture_set_box_shape", t, halfWidth, halfHeight);
        else
            Do("physics_fixture_set_circle_shape", t, halfWidth);
        Do("physics_fixture_set_density", t, density);
        ASSERT_GE(Do(Inst(id), "physics_fixture_bind", t, id), 0.0) << id;
        Do("physics_fixture_delete", t);
    }

    static double Read(int32_t id, const char* variable) {
        ScriptValue v;
        Value_MakeReal(&v, -12345);
        EXPECT_TRUE(Variable_GetByIndex(Inst(id), Variable_FindBuiltin(variable), kArrayNoIndex, &v)) << variable;
        return v.real;
    }

    static void Frames(int n) {
        for (int k = 0; k < n; ++k) Run_Step();
    }
};

}  // namespace phytest
