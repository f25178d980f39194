// Game code for whole runs of the runner in a child process: a module whose code table entries call
// the test's own handlers, and what those handlers do as compiled code would (call built-ins by
// their bound slots, read and set variables by id, print what they see).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <utility>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Runner/Runner_Globals.h"
#include "Files/Variable/Variable_Access.h"
#include "tests/object/Game_TestSupport.h"

namespace runnertest {

// Fills a module record with the test code table (see test::LoadedGame::On) and the given slots.
inline void FillTestCodeModule(CodeLinkRecord* record, VariableSlot** variables, FunctionSlot** functions,
                               int32_t instanceSlots) {
    record->codeTable = test::TestCodeTable();
    record->codeCount = test::kTestCodeCount;
    record->globalSlots = 2;
    record->instanceSlots = instanceSlots;
    record->variables = variables;
    record->functions = functions;
    record->traceHead = TraceFrame_HeadSlot();
}

// Prints one line to the child's standard output, flushed at once so that it survives the end.
inline void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

// The frame as game code sees it: the step counter.
inline int Frame() { return int(Run_GetStepCounter()); }

// Calls a built-in through its bound slot with numbers, as compiled code does.
inline void CallBuiltin(const FunctionSlot& slot, CInstance* self, std::initializer_list<double> numbers = {}) {
    constexpr size_t kMostArguments = 8;
    if (numbers.size() > kMostArguments) abort();
    ScriptValue args[kMostArguments];
    ScriptValue* argv[kMostArguments];
    int n = 0;
    for (double d : numbers) {
        Value_MakeReal(&args[n], d);
        argv[n] = &args[n];
        ++n;
    }
    ScriptValue result;
    Value_MakeUndefined(&result);
    Builtin_CallByIndex(self, self, &result, n, slot.id, argv);
    Value_Free(&result);
}

inline void Set(CInstance* self, int32_t id, double value, int32_t element = kArrayNoIndex) {
    ScriptValue v;
    Value_MakeReal(&v, value);
    Variable_SetByIndex(self, id, element, &v);
}

inline double Get(CInstance* self, int32_t id, int32_t element = kArrayNoIndex) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    Variable_GetByIndex(self, id, element, &v);
    const double d = v.real;
    Value_Free(&v);
    return d;
}

// Code index code runs body(self) in the child.
inline void On(int32_t code, std::function<void(CInstance*)> body) {
    test::LoadedGame::On(code, [body = std::move(body)](CInstance* self, CInstance*, ScriptValue*, int32_t,
                                                        ScriptValue**) { body(self); });
}

}  // namespace runnertest
