// The game code's façade against the engine's own calls: a variable read and write by id, and a
// built-in call by its bound slot. The façade should cost what the direct calls cost.
#include <benchmark/benchmark.h>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Function/Function_Math.h"
#include "Files/Variable/Variable_Access.h"
#include "Game/QVL/QVL_Builtins.h"
#include "Game/Tables/Table_Variables.h"

namespace {

// Shared setup, held as a static local in each benchmark: the library may call a benchmark
// function several times while settling on an iteration count, and the setup then runs once per
// function, outside the timed loop.
struct FacadeWorld {
    FacadeWorld() {
        Code_Variable_Init(game::kVariableSlots, game::kVariableSlots, 0);
        // Another benchmark's world may already have made the globals or registered the functions,
        // so both steps check first.
        if (!Variable_Globals()) Variable_CreateGlobals(game::kVariableSlots);
        if (Code_Function_Count() == 0) Math_RegisterFunctions();
        // Stores the found index in the slot that the direct call reads its id from.
        Code_Function_Find("min", &qvl::slot::min.id);
    }
};

void BM_VariableReadDirect(benchmark::State& state) {
    static FacadeWorld world;
    CInstance* globals = Code_GlobalSelf();
    // Fetched ahead of the loop, so only the access by id is timed.
    const int32_t id = game::g::Mission.Id();
    ScriptValue v;
    Value_MakeReal(&v, 5);
    // Gives the variable a real value, so the loop reads 5 through out.real.
    Variable_SetByIndex(globals, id, kArrayNoIndex, &v);
    for (auto _ : state) {
        ScriptValue out;
        Value_MakeUndefined(&out);
        Variable_GetByIndex(globals, id, kArrayNoIndex, &out);
        // Keeps the compiler from discarding a read whose result is otherwise unused.
        benchmark::DoNotOptimize(out.real);
        Value_Free(&out);
    }
}

void BM_VariableReadFacade(benchmark::State& state) {
    static FacadeWorld world;
    qvl::Instance global = qvl::Global();
    // Same variable and value as in the direct read, so the two timings compare like with like.
    global[game::g::Mission] = 5;
    for (auto _ : state) {
        qvl::Value out = global[game::g::Mission];
        benchmark::DoNotOptimize(out.Raw()->real);
    }
}

void BM_VariableWriteDirect(benchmark::State& state) {
    static FacadeWorld world;
    CInstance* globals = Code_GlobalSelf();
    const int32_t id = game::g::Mission.Id();
    double n = 0;
    for (auto _ : state) {
        ScriptValue v;
        // Stores 1, then 2, then 3, so each pass writes a new value, as the façade version does.
        Value_MakeReal(&v, n += 1);
        Variable_SetByIndex(globals, id, kArrayNoIndex, &v);
        Value_Free(&v);
    }
}

void BM_VariableWriteFacade(benchmark::State& state) {
    static FacadeWorld world;
    qvl::Instance global = qvl::Global();
    double n = 0;
    for (auto _ : state) global[game::g::Mission] = (n += 1);
}

void BM_BuiltinCallDirect(benchmark::State& state) {
    static FacadeWorld world;
    for (auto _ : state) {
        ScriptValue a, b, result;
        Value_MakeReal(&a, 3);
        Value_MakeReal(&b, 4);
        Value_MakeUndefined(&result);
        // The built-in takes an array of pointers to its arguments, so the values stay in a and b
        // for the length of the call.
        ScriptValue* argv[2] = {&a, &b};
        Builtin_CallByIndex(nullptr, nullptr, &result, 2, qvl::slot::min.id, argv);
        benchmark::DoNotOptimize(result.real);
        Value_Free(&result);
    }
}

void BM_BuiltinCallFacade(benchmark::State& state) {
    static FacadeWorld world;
    // Null twice, matching the two null instances of the direct call, and built once so that its
    // construction is not timed.
    qvl::Scope s(nullptr, nullptr);
    for (auto _ : state) {
        qvl::Value result = qvl::fn::min(s, 3, 4);
        benchmark::DoNotOptimize(result.Raw()->real);
    }
}

}  // namespace

// Registered in direct and façade pairs, which puts the two timings to compare next to each other
// in the report.
BENCHMARK(BM_VariableReadDirect);
BENCHMARK(BM_VariableReadFacade);
BENCHMARK(BM_VariableWriteDirect);
BENCHMARK(BM_VariableWriteFacade);
BENCHMARK(BM_BuiltinCallDirect);
BENCHMARK(BM_BuiltinCallFacade);
