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

#include <initializer_list>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Runtime.h"

namespace jstest {

// Every throw finds a handler (as inside a try block), so tests read what was thrown instead of
// meeting the fatal "no handler" report.
inline bool CatchEverything() { return true; }

// The runtime set up over a global object of its own, with the helper built-ins registered.
class JSSetUpTest : public JSRuntimeTest {
protected:
    void SetUp() override {
        JSRuntimeTest::SetUp();
        Code_Function_Clear();
        JS_RegisterHelperBuiltins();
        m_global = TZObjectBase_New(1, VALUE_UNSET, true);
        Code_SetGlobalObject(m_global);
        JSHandlerHooks hooks{};
        hooks.findHandler = CatchEverything;
        JS_SetHandlerHooks(hooks);
        JS_InitRuntime();
    }
    void TearDown() override {
        Code_SetGlobalObject(nullptr);
        JSRuntimeTest::TearDown();
    }

    // "Kind: message" of the exception thrown since the last call, "" when none; ends the catch.
    static std::string Thrown() {
        if (!JS_ExceptionPending()) return "";
        TZObjectBase* error = Value_Kind(JS_ExceptionValue()) == VALUE_OBJECT ? JS_ExceptionValue()->obj : nullptr;
        std::string text = error ? Text(Get(error, "name")) + ": " + Text(Get(error, "message")) : "<value>";
        JS_SetExceptionUnwinding(false);
        JS_FinishCatch();
        return text;
    }
    ScriptValue Global(const char* name) const { return Get(m_global, name); }
    // obj[name] of a global constructor or object, e.g. Member("Math", "max").
    ScriptValue Member(const char* global, const char* name) const { return Get(Global(global).obj, name); }

    // Calls function with this and the arguments; the result is kept by the caller.
    static ScriptValue CallWith(const ScriptValue& self, const ScriptValue& function, std::vector<ScriptValue> args) {
        ScriptValue out = Undefined();
        ScriptValue f = function;
        TZObjectBase* thisObject = Value_Kind(&self) == VALUE_OBJECT ? self.obj : nullptr;
        JS_CallValue(thisObject, &out, &f, int(args.size()), args.empty() ? nullptr : args.data());
        return out;
    }
    // self.name(args...), a primitive self wrapped first.
    static ScriptValue Invoke(const ScriptValue& self, const char* name, std::vector<ScriptValue> args = {}) {
        ScriptValue object = self;
        if (Value_Kind(&self) != VALUE_OBJECT) {
            object = Undefined();
            F_JS_ToObject(&object, &self);
        }
        return CallWith(object, Get(object.obj, name), std::move(args));
    }
    // new Constructor(args...).
    ScriptValue New(const char* constructor, std::vector<ScriptValue> args = {}) const {
        std::vector<ScriptValue> all{Global(constructor)};
        all.insert(all.end(), args.begin(), args.end());
        ScriptValue out = Undefined();
        F_JS_New(&out, nullptr, nullptr, int(all.size()), all.data());
        return out;
    }
    // A string value kept alive for the whole test.
    ScriptValue S(const char* text) {
        m_strings.push_back(String(text));
        return m_strings.back();
    }
    ~JSSetUpTest() override {
        for (ScriptValue& s : m_strings) Value_Free(&s);
    }

    TZObjectBase* m_global = nullptr;
    std::vector<ScriptValue> m_strings;
};

}  // namespace jstest
