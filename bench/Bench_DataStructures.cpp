// The data-structure built-ins at the sizes scripts reach: map set and get of 100,000 string
// keys, list add and find of 100,000 numbers, priority add and delete_min, and the maximum of a
// 1,000 x 1,000 grid region. The bodies are called as compiled code calls them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Function/Function_Data_Structures.h"

namespace {

struct Args {
    std::vector<ScriptValue> v;
    explicit Args(size_t n) : v(n) {
        for (ScriptValue& a : v) Value_MakeUndefined(&a);
    }
    ~Args() {
        for (ScriptValue& a : v) Value_Free(&a);
    }
    ScriptValue* data() { return v.data(); }
};

double Call(void (*f)(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*), std::vector<ScriptValue>& args) {
    ScriptValue result;
    Value_MakeUndefined(&result);
    f(&result, nullptr, nullptr, int(args.size()), args.data());
    const double d = Value_Kind(&result) == VALUE_REAL ? result.real : 0;
    Value_Free(&result);
    return d;
}

std::vector<ScriptValue> Keys(int n) {
    std::vector<ScriptValue> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Value_MakeUndefined(&keys[size_t(i)]);
        Value_MakeString(&keys[size_t(i)], ("key" + std::to_string(i)).c_str());
    }
    return keys;
}

void BM_DsMapSetGet(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<ScriptValue> keys = Keys(n);
    for (auto _ : state) {
        Ds_ResetAll();
        Args create(0);
        const double map = Call(F_DsMapCreate, create.v);
        Args args(3);
        Value_MakeReal(&args.v[0], map);
        for (int i = 0; i < n; ++i) {
            args.v[1] = keys[size_t(i)];  // borrowed: the map copies what it keeps
            Value_MakeReal(&args.v[2], i);
            Call(F_DsMapSet, args.v);
        }
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            args.v[1] = keys[size_t(i)];
            sum += Call(F_DsMapFindValue, args.v);
        }
        Value_MakeUndefined(&args.v[1]);
        benchmark::DoNotOptimize(sum);
    }
    for (ScriptValue& k : keys) Value_Free(&k);
    Ds_ResetAll();
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_DsMapSetGet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Adds n numbers, then finds `finds` of them spread over the list (each find is a linear scan).
void BM_DsListAddFind(benchmark::State& state) {
    const int n = int(state.range(0)), finds = int(state.range(1));
    for (auto _ : state) {
        Ds_ResetAll();
        Args create(0);
        Args args(2);
        Value_MakeReal(&args.v[0], Call(F_DsListCreate, create.v));
        for (int i = 0; i < n; ++i) {
            Value_MakeReal(&args.v[1], i);
            Call(F_DsListAdd, args.v);
        }
        double sum = 0;
        for (int k = 0; k < finds; ++k) {
            Value_MakeReal(&args.v[1], double(int64_t(k) * n / finds));
            sum += Call(F_DsListFindIndex, args.v);
        }
        benchmark::DoNotOptimize(sum);
    }
    Ds_ResetAll();
}
BENCHMARK(BM_DsListAddFind)->Args({100000, 0})->Args({100000, 1000})->Unit(benchmark::kMillisecond);

// Adds n pairs of random priority, then takes `deletes` minima (each a scan of every pair).
void BM_DsPriorityAddDeleteMin(benchmark::State& state) {
    const int n = int(state.range(0)), deletes = int(state.range(1));
    for (auto _ : state) {
        Ds_ResetAll();
        Random_SetSeed(1);
        Args create(0);
        Args args(3);
        Value_MakeReal(&args.v[0], Call(F_DsPriorityCreate, create.v));
        for (int i = 0; i < n; ++i) {
            Value_MakeReal(&args.v[1], i);
            Value_MakeReal(&args.v[2], Random_Real(1000.0));
            Call(F_DsPriorityAdd, args.v);
        }
        std::vector<ScriptValue> one(1, args.v[0]);
        double sum = 0;
        for (int k = 0; k < deletes; ++k) sum += Call(F_DsPriorityDeleteMin, one);
        benchmark::DoNotOptimize(sum);
    }
    Ds_ResetAll();
}
BENCHMARK(BM_DsPriorityAddDeleteMin)
    ->Args({100000, 0})
    ->Args({100000, 1000})
    ->Args({10000, 10000})
    ->Args({30000, 30000})
    ->Unit(benchmark::kMillisecond);

void BM_DsGridGetMax(benchmark::State& state) {
    const int side = int(state.range(0));
    Ds_ResetAll();
    const int32_t id = DsGrid_Create(side, side);
    CDS_Grid* grid = DsGrid_Table().Get(id);
    Random_SetSeed(2);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) Value_MakeReal(grid->Cell(x, y), Random_Real(1e6));
    Args args(5);
    Value_MakeReal(&args.v[0], id);
    // Given back to front, as the corners may be.
    Value_MakeReal(&args.v[1], side - 1);
    Value_MakeReal(&args.v[2], side - 1);
    Value_MakeReal(&args.v[3], 0);
    Value_MakeReal(&args.v[4], 0);
    for (auto _ : state) benchmark::DoNotOptimize(Call(F_DsGridGetMax, args.v));
    Ds_ResetAll();
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_DsGridGetMax)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
