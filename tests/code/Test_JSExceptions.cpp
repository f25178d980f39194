/*
 * Drives the exception protocol and the helpers around it by calling the F_JS_ entry points
 * directly, with a recorder in place of the interpreter's try stack. The fixture installs four
 * hooks that push, pop, search and clear in g_vm, and the tests compare g_vm with the runtime's
 * pending value and unwinding flag. Both outlive a single call, so the tests that call F_JS_Throw
 * also end the catch themselves. The later tests cover literals, script functions, object
 * conversion, engine arrays and setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Javascript/JS_Function.h"
#include "Files/Javascript/JS_ObjectConstructor.h"
#include "Files/Javascript/JS_String.h"
#include "tests/code/JS_TestSupport.h"

using namespace jstest;

namespace {

// The interpreter's side of try blocks as a test sees it: records pushed and popped, and whether
// a handler exists.
struct FakeInterpreter {
    // The catch position comes first in a pair and the finally position second.
    std::vector<std::pair<int32_t, int32_t>> records;
    // Counts handler lookups, which is how a test tells whether a finally block looked outward.
    int searches = 0;
    bool clearedHandler = false;
};
FakeInterpreter g_vm;

void PushTry(int32_t catchAt, int32_t finallyAt) { g_vm.records.emplace_back(catchAt, finallyAt); }
void PopTry() {
    // An unmatched pop is ignored, because pop_back on an empty vector is undefined behaviour.
    if (!g_vm.records.empty()) g_vm.records.pop_back();
}
// Counts before it answers, so searches that find nothing are counted too. Any record at all
// stands for a handler.
bool FindHandler() {
    ++g_vm.searches;
    return !g_vm.records.empty();
}
void ClearHandler() { g_vm.clearedHandler = true; }

class ScriptExceptions : public JSSetUpTest {
protected:
    void SetUp() override {
        JSSetUpTest::SetUp();
        // A test may leave its try record in place, as the recursion test does, and the test
        // without a handler needs an empty list, so the recorder starts afresh each time.
        g_vm = FakeInterpreter{};
        JS_SetHandlerHooks({PushTry, PopTry, FindHandler, ClearHandler});
    }
};

// Converts its own this to text. Installed as that object's toString, it is called again by the
// conversion it starts, so only the runtime's depth limit ends it.
void ToStringOfItself(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    ScriptValue me;
    JS_MakeObject(&me, reinterpret_cast<TZObjectBase*>(self));
    JS_ToString(result, &me);
}

}  // namespace

TEST_F(ScriptExceptions, TryCatchFinallyProtocol) {
    // The two reals must arrive in the recorder as the integer pair (10, -1).
    ScriptValue positions[2] = {Real(10), Real(-1)};
    F_JS_TryHook(nullptr, nullptr, nullptr, 2, positions);
    ASSERT_EQ(g_vm.records.size(), 1u);
    EXPECT_EQ(g_vm.records[0], std::make_pair(10, -1));

    ScriptValue thrown = S("boom");
    F_JS_Throw(nullptr, nullptr, nullptr, 1, &thrown);
    // A record exists, so the throw leaves the exception both pending and unwinding; without one,
    // only the pending part remains.
    EXPECT_TRUE(JS_ExceptionPending());
    EXPECT_TRUE(JS_ExceptionUnwinding());
    EXPECT_EQ(Text(*JS_ExceptionValue()), "boom");
    // The interpreter takes over, then the catch block ends.
    JS_SetExceptionUnwinding(false);
    F_JS_FinishCatch(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_FALSE(JS_ExceptionPending());
    EXPECT_TRUE(g_vm.clearedHandler);

    // A finally block after a normal end does nothing.
    ScriptValue result = Real(3);
    F_JS_FinishFinally(&result, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.real, 3);
    // This one search belongs to the throw. The finally block found nothing pending and did not
    // look for a handler.
    EXPECT_EQ(g_vm.searches, 1);

    // A finally block reached by an exception carries it on outward and answers its value.
    F_JS_Throw(nullptr, nullptr, nullptr, 1, &thrown);
    JS_SetExceptionUnwinding(false);
    F_JS_FinishFinally(&result, nullptr, nullptr, 0, nullptr);
    // The count goes from 1 to 3: one search by the second throw and one by the finally block as
    // it passes the exception on.
    EXPECT_EQ(g_vm.searches, 3);
    EXPECT_EQ(Text(result), "boom");
    Value_Free(&result);
    F_JS_TryUnhook(nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE(g_vm.records.empty());
    // Clears the flag and the pending value by hand, so the exception passed outward does not
    // reach the next test.
    JS_SetExceptionUnwinding(false);
    JS_FinishCatch();
}

// No record is pushed, so FindHandler answers false and each throw ends as an error report. The
// values cover three routes to text: a string as it is, a number as 2.5, and an error object as
// its name and message.
TEST_F(ScriptExceptions, NoHandlerIsAFatalReportWithTheValueAsText) {
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {{S("lost"), "lost"}, {Real(2.5), "2.5"}, {New("TypeError", {S("x")}), "TypeError: x"}};
    for (const auto& c : cases) {
        // The table is const and the throw takes a mutable argument, hence the copy.
        ScriptValue v = c.value;
        F_JS_Throw(nullptr, nullptr, nullptr, 1, &v);
        EXPECT_EQ(errors.Take(), std::string("Unable to find a handler for exception ") + c.text);
        // The value stays pending after the report, so each pass has to finish the catch before
        // the next one throws.
        EXPECT_TRUE(JS_ExceptionPending());
        EXPECT_FALSE(JS_ExceptionUnwinding());
        JS_FinishCatch();
    }
}

TEST_F(ScriptExceptions, RunawayRecursionIsARangeError) {
    TZObjectBase* o = NewObject();
    // The own toString hides the inherited one, so converting o calls the routine that converts o
    // again.
    Define(o, "toString", ObjectValue(JS_NewNativeFunction(ToStringOfItself, 0)));
    ScriptValue positions[2] = {Real(1), Real(-1)};
    // With a record present the RangeError is thrown to a handler instead of ending as a fatal
    // report.
    F_JS_TryHook(nullptr, nullptr, nullptr, 2, positions);
    ScriptValue out = Undefined();
    ScriptValue self = ObjectValue(o);
    // Status 2 tells the caller that the conversion ended in an exception.
    EXPECT_EQ(JS_ToString(&out, &self), 2);
    EXPECT_EQ(Thrown(), "RangeError: Maximum call stack size exceeded");
    // The depth is counted back down: a plain call works afterwards.
    EXPECT_EQ(TextOf(CallWith(ObjectValue(NewObject()), Get(JS_ObjectPrototype(), "toString"), {})),
              "[object Object]");
}

TEST_F(ScriptExceptions, ObjectLiteralsAndScriptFunctions) {
    // Seven values make three pairs and a lone name. The second "a" replaces the first, giving 2,
    // and the lone "odd" has no value to take.
    ScriptValue pairs[] = {S("a"), Real(1), S("a"), Real(2), S("x"), Real(3), S("odd")};
    ScriptValue literal = Undefined();
    F_JS_NewObject(&literal, nullptr, nullptr, 7, pairs);
    EXPECT_EQ(Number(literal.obj, "a"), 2);
    EXPECT_EQ(Number(literal.obj, "x"), 3);
    EXPECT_EQ(JS_SlotCell(literal.obj, 2)->flags, kAll);  // "x" lives in its slot
    EXPECT_EQ(Get(literal.obj, "odd").kind, VALUE_UNDEFINED);

    // Statics can be named in the lambda without a capture, and only their addresses matter.
    static int scriptRecord, codeRecord;
    JSScriptHooks hooks{};
    hooks.findScript = [](int32_t index, void** script, void** code, int32_t* count) {
        // The reference 100004 reaches this hook as index 4, so 100000 is taken off on the way;
        // 100005 arrives as 5 and is not found.
        if (index != 4) return false;
        *script = &scriptRecord;
        *code = &codeRecord;
        *count = 2;
        return true;
    };
    JS_SetScriptHooks(hooks);
    ScriptValue id = Real(100004), f = Undefined();
    F_JS_ScriptRef(&f, nullptr, nullptr, 1, &id);
    ASSERT_EQ(f.kind, VALUE_OBJECT);
    EXPECT_STREQ(f.obj->class_name, "Function");
    EXPECT_EQ(f.obj->prototype, JS_FunctionPrototype());
    EXPECT_EQ(Number(f.obj, "length"), 2);
    EXPECT_EQ(JS_FindMember(f.obj, "[[Call_Script]]")->ptr, &scriptRecord);
    EXPECT_EQ(JS_FindMember(f.obj, "[[Code]]")->ptr, &codeRecord);
    EXPECT_TRUE(JS_IsCallable(&f));
    ScriptValue typeOf = Undefined();
    F_JS_TypeOf(&typeOf, nullptr, nullptr, 1, &f);
    EXPECT_EQ(Text(typeOf), "function");
    Value_Free(&typeOf);
    // A failed lookup must leave the result alone, so the 7 set beforehand survives.
    ScriptValue missing = Real(100005), untouched = Real(7);
    F_JS_ScriptRef(&untouched, nullptr, nullptr, 1, &missing);
    EXPECT_EQ(untouched.real, 7);

    // new: the companion in slot 0 is the prototype; a number there leaves none.
    ScriptValue made = Undefined();
    F_JS_New(&made, nullptr, nullptr, 1, &f);
    ASSERT_EQ(made.kind, VALUE_OBJECT);
    EXPECT_EQ(made.obj->prototype, JS_SlotCell(f.obj, 0)->obj);
    ScriptValue instanceArgs[2] = {f, made};
    ScriptValue isInstance = Undefined();
    F_JS_InstanceOf(&isInstance, nullptr, nullptr, 2, instanceArgs);
    EXPECT_EQ(isInstance.real, 1);
    // Overwrites the companion object, so the next new finds no object to use as prototype.
    Value_MakeReal(f.obj->GetSlot(0), 5);
    F_JS_New(&made, nullptr, nullptr, 1, &f);
    EXPECT_EQ(made.obj->prototype, nullptr);
    // Without a prototype the search ends at the object itself, and the answer is unset rather
    // than undefined.
    EXPECT_EQ(Get(made.obj, "toString").kind, VALUE_UNSET);
}

TEST_F(ScriptExceptions, ToObjectByKind) {
    ScriptValue array = Undefined();
    MakeRow(&array, {1});
    // Status 0 means an object came out and 1 that none did. Undefined and null fail quietly,
    // while an array also makes an error report.
    const struct {
        ScriptValue value;
        int status;
        const char* className;
        bool error;
    } cases[] = {
        {Real(1), 0, "Number", false},  {Int32(1), 0, "Number", false},   {S("s"), 0, "String", false},
        {Bool(1), 0, "Boolean", false}, {Undefined(), 1, nullptr, false}, {OfKind(VALUE_NULL), 1, nullptr, false},
        {array, 1, nullptr, true},
    };
    for (const auto& c : cases) {
        ScriptValue out = Undefined();
        EXPECT_EQ(F_JS_ToObject(&out, &c.value), c.status) << c.value.kind;
        if (c.className) EXPECT_STREQ(out.obj->class_name, c.className);
        EXPECT_EQ(errors.Take() == "unhandled type (2) for F_JS_ToObject", c.error) << c.value.kind;
    }
    TZObjectBase* o = NewObject();
    ScriptValue ov = ObjectValue(o), out = Undefined();
    EXPECT_EQ(F_JS_ToObject(&out, &ov), 0);
    EXPECT_EQ(out.obj, o);
    EXPECT_EQ(JS_ToObjectNoWrap(&out, &ov), 0);
    ScriptValue number = Real(1);
    // An object passes through unchanged in both functions, but this one refuses a number instead
    // of making a wrapper.
    EXPECT_EQ(JS_ToObjectNoWrap(&out, &number), 1);
    Value_Free(&array);
}

TEST_F(ScriptExceptions, EngineArraysAndDelete) {
    ScriptValue args[3] = {Real(1), S("two"), Real(3)};
    ScriptValue array = Undefined();
    F_JS_NewQVLArray(&array, nullptr, nullptr, 3, args);
    ASSERT_EQ(array.kind, VALUE_ARRAY);
    ScriptValue element = Undefined();
    ASSERT_TRUE(Array_GetElement(&element, &array, 1));
    EXPECT_EQ(Text(element), "two");
    Value_Free(&element);
    // @@delete@@ empties the call's copy; the caller's value keeps what it holds.
    ScriptValue copy = array, result = Real(1);
    F_JS_Delete(&result, nullptr, nullptr, 1, &copy);
    EXPECT_EQ(copy.kind, VALUE_UNDEFINED);
    EXPECT_EQ(result.kind, VALUE_UNDEFINED);
    ASSERT_TRUE(Array_GetElement(&element, &array, 0));
    EXPECT_EQ(element.real, 1);
    Value_Free(&array);
}

TEST_F(ScriptExceptions, PutRunsSettersOwnOrInherited) {
    // Static because the setter becomes a plain function pointer and so cannot capture.
    static TZObjectBase* seenThis = nullptr;
    static double seenValue = 0;
    const BuiltinFunctionPtr setter = [](ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
        seenThis = reinterpret_cast<TZObjectBase*>(self);
        seenValue = args[0].real;
    };
    TZObjectBase* proto = NewObject();
    // The getter half is only a filler, since "p" is never read here.
    TZObjectBase* pair = JS_NewNativeAccessor(JS_Unimplemented, setter);
    Define(proto, "p", ObjectValue(pair), kValueEnumerable | kValueConfigurable);
    TZObjectBase* o = NewObject();
    o->prototype = proto;
    ScriptValue four = Real(4);
    JS_Object_Put(o, &four, "p", true);
    // An inherited setter gets the object written to as this, not the prototype that holds the
    // pair.
    EXPECT_EQ(seenThis, o);
    EXPECT_EQ(seenValue, 4);
    EXPECT_EQ(JS_FindOwnCell(o, "p"), nullptr);  // no own property was made
    JS_Object_Put(proto, &four, "p", true);
    EXPECT_EQ(seenThis, proto);
}
