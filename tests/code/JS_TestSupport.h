// Helpers of the script object runtime's tests: the runtime switched on with a small name-to-slot
// map, object and function makers, and property reads and writes by name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Convert.h"
#include "Files/Javascript/JS_Object.h"
#include "tests/code/Code_TestSupport.h"

namespace jstest {

using namespace test;

constexpr uint32_t kAll = kValueEnumerable | kValueConfigurable | kValueWritable;

inline ScriptValue ObjectValue(TZObjectBase* o) {
    ScriptValue v = OfKind(VALUE_OBJECT);
    v.obj = o;
    return v;
}
inline ScriptValue WithFlags(ScriptValue v, uint32_t flags) {
    v.flags = flags;
    return v;
}

// The instance names "slot0", "slot1" (reserved) and "x" give slot 2 to "x"; every other name
// lives in the member table.
class JSRuntimeTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        Header_SetInfoFlags(kHeaderFlagScriptObjects);
        Code_Variable_Init(0, 3, 0);
        Code_Variable_Bind("slot0", kVariableKindInstance, 0);
        Code_Variable_Bind("slot1", kVariableKindInstance, 1);
        Code_Variable_Bind("x", kVariableKindInstance, 2);
    }
    void TearDown() override { Code_Variable_Free(); }

    static TZObjectBase* NewObject() {
        ScriptValue v = Undefined();
        JS_NewPlainObject(&v, nullptr, nullptr, 0, nullptr);
        return v.obj;
    }
    static void Define(TZObjectBase* o, const char* name, ScriptValue v, uint32_t flags = kAll) {
        ScriptValue d = WithFlags(v, flags);
        ASSERT_EQ(JS_Object_DefineOwnProperty(o, name, &d, false), kDefineDone) << name;
    }
    static void DefineString(TZObjectBase* o, const char* name, const char* text, uint32_t flags = kAll) {
        ScriptValue s = String(text);
        Define(o, name, s, flags);
        Value_Free(&s);
    }
    static ScriptValue Get(TZObjectBase* o, const char* name) {
        ScriptValue out = Undefined();
        JS_Object_Get(o, &out, name);
        return out;
    }
    static double Number(TZObjectBase* o, const char* name) {
        ScriptValue v = Get(o, name);
        return Value_Kind(&v) == VALUE_REAL ? v.real : NAN;
    }
    static std::string TextOf(const ScriptValue& v) {
        ScriptValue s = Undefined();
        JS_ToString(&s, &v);
        std::string text = Text(s);
        Value_Free(&s);
        return text;
    }
    // A function object around a routine with the built-in signature.
    static TZObjectBase* NewCppFunction(BuiltinFunctionPtr routine, int32_t length = 0) {
        return JS_NewNativeFunction(routine, length);
    }
};

}  // namespace jstest
