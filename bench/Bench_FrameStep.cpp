// One frame step of a room full of instances whose step event touches a few variables the way
// compiled code does (built-in variables by index, a game variable by slot), with and without a
// collision event between the instances' object and itself, found by the walk over the object's
// instance lists or by the collision tree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Function/Variable_Register.h"
#include "tools/writer/DataWriter.h"

namespace {

constexpr int32_t kGlobals = 91;
constexpr int32_t kSlots = 689;
constexpr int32_t kCounterSlot = 100000 + 91;  // the first instance variable
constexpr int32_t kRoomSize = 2048;

struct BuiltinIds {
    int32_t x, hspeed, direction, alarm;
};
BuiltinIds g_ids;

ScriptValue* StepEvent(CInstance* self, CInstance*, ScriptValue* result, int32_t, ScriptValue**) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    // Wrap around the room: read x, write it back moved.
    Variable_GetByIndex(self, g_ids.x, kArrayNoIndex, &v);
    Value_MakeReal(&v, v.real >= kRoomSize ? 0.0 : v.real + 1.0);
    Variable_SetByIndex(self, g_ids.x, kArrayNoIndex, &v);
    // Turn a little.
    Variable_GetByIndex(self, g_ids.direction, kArrayNoIndex, &v);
    Value_MakeReal(&v, v.real + 1.0);
    Variable_SetByIndex(self, g_ids.direction, kArrayNoIndex, &v);
    // Count the steps in a game variable and read an alarm.
    Variable_GetByIndex(self, kCounterSlot, kArrayNoIndex, &v);
    Value_MakeReal(&v, (Value_Kind(&v) == VALUE_REAL ? v.real : 0.0) + 1.0);
    Variable_SetByIndex(self, kCounterSlot, kArrayNoIndex, &v);
    Variable_GetByIndex(self, g_ids.alarm, 0, &v);
    return result;
}

ScriptValue* CollisionEvent(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**) { return result; }

const CodeEntry kCode[] = {{"qvl_Object_obj_mover_Step_0", StepEvent},
                           {"qvl_Object_obj_mover_Collision_0", CollisionEvent}};

void FillModule(CodeLinkRecord* record) {
    record->codeTable = kCode;
    record->codeCount = int32_t(sizeof kCode / sizeof kCode[0]);
    record->globalSlots = kGlobals;
    record->instanceSlots = kSlots;
}

enum class Collisions { None, ListWalk, Tree };

// A loaded game of one object and one empty room, started, with count instances made in it.
class Game {
public:
    Game(int32_t count, Collisions collisions) {
        Console_SetHeadless(true);
        Error_SetUnitTestMode(true);
        Code_Variable_Init(kGlobals, kSlots - kGlobals, 0);
        Code_Variable_SetInstanceSlotCount(kSlots);
        Code_Variable_SetNewLayout(true);
        Variable_CreateGlobals(kSlots);
        Variable_ResetGlobalFlags();
        Variable_BuiltIn_Init();
        g_ids = {Variable_FindBuiltin("x"), Variable_FindBuiltin("hspeed"), Variable_FindBuiltin("direction"),
                 Variable_FindBuiltin("alarm")};
        Object_InitTable();
        Room_Init();
        CodeLink_SetModule(FillModule);
        CodeLink_Fill();

        Writer::CGameDataWriter file;
        file.Header();
        Writer::Object& mover = file.Objects().Add("obj_mover");
        mover.AddEvent(3, 0, 0);
        if (collisions != Collisions::None) mover.AddEvent(4, 0, 1);
        file.Rooms().Add("rm").width = kRoomSize;
        m_bytes = file.Build();
        GameData_Set(m_bytes.data(), uint32_t(m_bytes.size()));
        Header_SetDataVersion(file.Header().version);
        for (uint32_t at = 8; at + 8 <= m_bytes.size();) {
            const uint32_t size = Read_U32LE(&m_bytes[at + 4]);
            GameChunk chunk{Read_U32LE(&m_bytes[at]), &m_bytes[at + 8], size, at + 8};
            const std::string tag(reinterpret_cast<const char*>(&m_bytes[at]), 4);
            if (tag == "GEN8") Room_LoadOrder(chunk);
            if (tag == "OBJT") Object_Load(chunk);
            if (tag == "ROOM") Room_Load(chunk);
            at += 8 + size;
        }
        Room_SetLastInstanceId(100000);
        Object_Prepare();
        Room_Prepare();
        if (collisions == Collisions::Tree) Option_SetFlags(Option_GetFlags() | kOptionCollisionTree);
        Run_GameStart();
        CRoom* room = Room_GetCurrent();
        for (int32_t k = 0; k < count; ++k) {
            CInstance* i = room->CreateInstance(float((k * 37) % kRoomSize), float((k * 53) % kRoomSize), 0);
            i->SetHSpeed(0.5f);
        }
    }

    ~Game() {
        Run_GameEnd();
        Run_FreeCarried();
        Room_Free();
        Instance_DeleteAll();
        Object_FreeAll();
        CodeLink_Free();
        GameData_Set(nullptr, 0);
        Variable_FreeGlobals();
        Variable_ClearBuiltins();
        Code_Variable_Free();
    }

private:
    std::vector<uint8_t> m_bytes;
};

void FrameStep(benchmark::State& state, Collisions collisions) {
    Game game(int32_t(state.range(0)), collisions);
    for (auto _ : state) Run_Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["instances"] = double(state.range(0));
}

void BM_FrameStep(benchmark::State& state) { FrameStep(state, Collisions::None); }
// The list walk tests every pair of the object's instances: quadratic by design.
void BM_FrameStepWithCollisionEvents(benchmark::State& state) { FrameStep(state, Collisions::ListWalk); }
void BM_FrameStepWithCollisionTree(benchmark::State& state) { FrameStep(state, Collisions::Tree); }

}  // namespace

BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStepWithCollisionEvents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStepWithCollisionTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
