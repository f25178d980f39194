// Calls of built-ins by name for the buffer tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Function.h"
#include "tests/code/Code_TestSupport.h"

namespace buffertest {

// Calls a built-in by name with the arguments (freed after the call with freeArgs, else they stay
// the caller's); the result is the caller's.
inline ScriptValue Call(const char* name, std::vector<ScriptValue> args, bool freeArgs = false) {
    int32_t index = -1;
    EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
    std::vector<ScriptValue*> argv;
    for (ScriptValue& a : args) argv.push_back(&a);
    ScriptValue result = test::Undefined();
    Builtin_CallByIndex(nullptr, nullptr, &result, int(argv.size()), index, argv.data());
    if (freeArgs)
        for (ScriptValue& a : args) Value_Free(&a);
    return result;
}

// The number a call answers (a bool as 0 or 1), -999 for any other result.
inline double CallReal(const char* name, std::vector<ScriptValue> args, bool freeArgs = false) {
    ScriptValue r = Call(name, std::move(args), freeArgs);
    double d = Value_Kind(&r) == VALUE_REAL || Value_Kind(&r) == VALUE_BOOL ? r.real : -999;
    Value_Free(&r);
    return d;
}

}  // namespace buffertest
