/*
 * Checks how calls reach script functions, native functions and values that cannot be called.
 * RecordRun takes the interpreter's place: SetUp installs it as the runScript hook, and it stores
 * what it receives in g_run and answers 42, so a test makes a call and then inspects g_run. Native
 * calls land in CountCall, which leaves its traces in g_cppCalls and g_cppThis. SetUp clears g_run
 * before each test, while the native counter is cleared by the test that reads it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Exception.h"
#include "tests/code/JS_TestSupport.h"

using namespace jstest;

namespace {

// The defaults are values a real run would not leave: argc starts at -1, so a run with zero
// arguments can be told from no run at all.
struct RunRecord {
    void* script = nullptr;
    TZObjectBase* self = nullptr;
    TZObjectBase* locals = nullptr;
    int argc = -1;
    ScriptValue arguments{};
};
RunRecord g_run;

void RecordRun(void* script, TZObjectBase* self, ScriptValue* out, TZObjectBase* locals, int argc, ScriptValue*,
               ScriptValue* argumentsObject) {
    // argumentsObject is read without a null check, so every path that reaches this hook, accessor
    // calls included, has to supply one.
    g_run = {script, self, locals, argc, *argumentsObject};
    Value_MakeReal(out, 42);
}

class ScriptCalls : public JSRuntimeTest {
protected:
    void SetUp() override {
        JSRuntimeTest::SetUp();
        g_run = RunRecord{};
        JSScriptHooks hooks{};
        hooks.runScript = RecordRun;
        JS_SetScriptHooks(hooks);
    }
    static TZObjectBase* NewScriptFunction(int32_t length, TZObjectBase* scope) {
        TZObjectBase* f = NewObject();
        f->class_name = "Function";
        // Only the address matters: it gives the function a non-null script pointer, which
        // RecordRun stores without looking behind it.
        static int marker;
        JS_SetPointerMember(f, "[[Call_Script]]", &marker);
        // With a null scope the "[[Scope]]" member is left out altogether; the setter in the
        // accessor test is built that way.
        if (scope) JS_SetObjectMember(f, "[[Scope]]", scope, 0);
        JS_SetNumberMember(f, "length", length);
        return f;
    }
};

int g_cppCalls = 0;
TZObjectBase* g_cppThis = nullptr;
void CountCall(ScriptValue* r, CInstance* self, CInstance*, int argc, ScriptValue*) {
    ++g_cppCalls;
    g_cppThis = reinterpret_cast<TZObjectBase*>(self);
    // Returning argc lets the caller check the result and the argument count at once: two
    // arguments give 2.
    Value_MakeReal(r, argc);
}

}  // namespace

TEST_F(ScriptCalls, ScriptFunctionsRunWithLocalsAndArguments) {
    TZObjectBase* scope = NewObject();
    // The declared length 3 is larger than the one argument passed below, which is what makes the
    // reads of "1" and "2" interesting.
    TZObjectBase* f = NewScriptFunction(3, scope);
    TZObjectBase* self = NewObject();
    ScriptValue first = String("first");
    ScriptValue out = Undefined();
    EXPECT_EQ(JS_Call(self, &out, f, 1, &first), 0);
    EXPECT_EQ(out.real, 42);
    EXPECT_EQ(g_run.self, self);
    ASSERT_NE(g_run.locals, nullptr);
    // A call gets a new locals object that links to the function's scope through outer_scope, so
    // its variables do not land in the shared scope.
    EXPECT_NE(g_run.locals, scope);
    EXPECT_EQ(g_run.locals->outer_scope, scope);

    TZObjectBase* arguments = g_run.arguments.obj;
    ASSERT_EQ(g_run.arguments.kind, VALUE_OBJECT);
    EXPECT_STREQ(arguments->class_name, "Arguments");
    EXPECT_EQ(Number(arguments, "length"), 1);
    // Index 0 was passed and holds the string. Indexes 1 and 2 were not passed but lie below the
    // declared length 3, so they read as undefined, while 5 lies beyond it and is unset. The
    // "length" member still reports 1, the count passed.
    const struct {
        const char* name;
        uint32_t kind;
    } reads[] = {{"0", VALUE_STRING}, {"", VALUE_STRING}, {"1", VALUE_UNDEFINED}, {"2", VALUE_UNDEFINED},
                 {"5", VALUE_UNSET}, {"callee", VALUE_OBJECT}};
    for (const auto& r : reads) {
        ScriptValue v = Get(arguments, r.name);
        EXPECT_EQ(Value_Kind(&v), r.kind) << r.name;
    }
    EXPECT_EQ(Get(arguments, "callee").obj, f);
    EXPECT_EQ(Text(Get(arguments, "0")), "first");
    Value_Free(&first);
}

TEST_F(ScriptCalls, ArgumentsStoreDoesNotGrow) {
    ScriptValue args[2] = {Real(1), Real(2)};
    ScriptValue a = Undefined();
    JS_CreateArgumentsObject(&a, nullptr, 2, args, true);
    ScriptValue nine = WithFlags(Real(9), kAll);
    // The store has room for the two arguments passed: index 1 is overwritten with 9, index 7 is
    // dropped, and a name that is no index becomes an ordinary member.
    JS_Arguments_PutElement(a.obj, &nine, "1");
    JS_Arguments_PutElement(a.obj, &nine, "7");
    JS_Arguments_PutElement(a.obj, &nine, "named");
    EXPECT_EQ(Number(a.obj, "1"), 9);
    EXPECT_EQ(Get(a.obj, "7").kind, VALUE_UNSET);
    EXPECT_EQ(Number(a.obj, "named"), 9);
    EXPECT_EQ(Get(a.obj, "callee").kind, VALUE_UNSET);  // strict: no callee
}

TEST_F(ScriptCalls, CallFormsAndWhatIsCallable) {
    TZObjectBase* cpp = NewCppFunction(CountCall);
    TZObjectBase* self = NewObject();
    ScriptValue out = Undefined();
    g_cppCalls = 0;
    ScriptValue args[2] = {Real(1), Real(2)};
    EXPECT_EQ(JS_Call(self, &out, cpp, 2, args), 0);
    EXPECT_EQ(g_cppCalls, 1);
    EXPECT_EQ(g_cppThis, self);
    EXPECT_EQ(out.real, 2);

    // A "[[Call_Cpp]]" that holds a number is not called.
    TZObjectBase* bogus = NewObject();
    Define(bogus, "[[Call_Cpp]]", Real(5), 0);
    // Reset, because the 2 left by the native call would hide whether this call wrote anything.
    out = Undefined();
    EXPECT_EQ(JS_Call(self, &out, bogus, 0, nullptr), 0);
    EXPECT_EQ(out.kind, VALUE_UNDEFINED);
    EXPECT_EQ(g_cppCalls, 1);

    ScriptValue number = Real(1);
    // A plain number gives status 1, unlike the object without a usable call member above, which
    // gives 0 and an undefined result.
    EXPECT_EQ(JS_CallValue(self, &out, &number, 0, nullptr), 1);

    const struct {
        ScriptValue v;
        bool callable;
        bool error;
    } cases[] = {{OfKind(VALUE_NULL), false, false}, {Bool(1), false, false}, {Int32(1), false, false},
                 {ObjectValue(cpp), true, false},    {ObjectValue(self), false, false},
                 {Ptr(nullptr), false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(JS_IsCallable(&c.v), c.callable) << c.v.kind;
        // The error is taken in every row, so a report from one row cannot be counted against the
        // next.
        EXPECT_EQ(!errors.Take().empty(), c.error) << c.v.kind;
    }
}

TEST_F(ScriptCalls, ScriptAccessorsRunThroughTheInterpreter) {
    TZObjectBase* scope = NewObject();
    TZObjectBase* getter = NewScriptFunction(0, scope);
    TZObjectBase* setter = NewScriptFunction(1, nullptr);
    // An accessor pair is an object with two slots, the getter in slot 0 and the setter in slot 1,
    // both tagged VALUE_ACCESSOR.
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    pair->object_kind = kObjectKindAccessorPair;
    *pair->GetSlot(0) = OfKind(VALUE_ACCESSOR);
    pair->GetSlot(0)->obj = getter;
    *pair->GetSlot(1) = OfKind(VALUE_ACCESSOR);
    pair->GetSlot(1)->obj = setter;
    TZObjectBase* o = NewObject();
    Define(o, "prop", ObjectValue(pair), kValueEnumerable | kValueConfigurable);
    EXPECT_EQ(Number(o, "prop"), 42);
    EXPECT_EQ(g_run.locals, scope);  // a getter runs in its scope object itself
    EXPECT_EQ(g_run.argc, 0);
    ScriptValue value = Real(3), pairValue = ObjectValue(pair);
    // The owner object comes first and has to arrive as the setter's self; the assigned value is
    // its single argument, hence argc 1 against the getter's 0.
    JS_CallSetter(o, &value, &pairValue);
    EXPECT_EQ(g_run.argc, 1);
    EXPECT_EQ(g_run.self, o);
}
