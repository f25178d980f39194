/*
 * Runs the script runtime's helper built-ins, global object, function prototype and error objects
 * through their C++ entry points, and compares values, member flags and exact exception text. The
 * first test fills a cleared function table itself. The others use the fixture alias ScriptRuntime
 * and reach objects through m_global, Global and Get. Calls go either straight to an F_JS_ routine
 * with a result slot and an argument array, or through CallWith, which takes the receiver, the
 * function and its arguments. Expected errors are read with Thrown() directly after the call that
 * should raise them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Javascript/JS_Iterator.h"
#include "tests/code/JS_TestSupport.h"

using namespace jstest;

namespace {

using ScriptRuntime = JSSetUpTest;

// Serves only as an address to register; nothing here calls it. Its signature is the one the F_JS_
// helpers are called with: result slot, two instances, argument count, argument array.
void Noop(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

}  // namespace

TEST(ScriptHelperRegistration, TheTwentyFourHelpersInOrder) {
    // Rows are compared by index, so entries left by earlier registrations would shift each helper
    // away from its expected row.
    Code_Function_Clear();
    JS_RegisterHelperBuiltins();
    const struct {
        const char* name;
        int32_t argc;
    } expected[] = {
        {"$ERROR", 1}, {"ERROR", 1}, {"testFailed", 1}, {"@@typeof@@", 1}, {"@@new@@", 1}, {"@@delete@@", 1},
        {"@@try_hook@@", 2}, {"@@try_unhook@@", 0}, {"@@throw@@", 1}, {"@@finish_catch@@", 0},
        {"@@finish_finally@@", 0}, {"@@script_ref@@", 0}, {"@@instanceof@@", 2}, {"@@This@@", 0},
        {"@@Null@@", 0}, {"@@Other@@", 0}, {"@@GlobalScope@@", 0}, {"@@NewQVLArray@@", 0}, {"@@NewArray@@", 0},
        {"@@NewObject@@", 0}, {"@@NewProperty@@", 0}, {"@@ForInIterator@@", 0}, {"@@ForInIteratorGetNext@@", 0},
        {"@@ForInIteratorDelete@@", 0},
    };
    // A fatal check, because the loop below indexes both the function table and the 24 expected
    // rows.
    ASSERT_EQ(Code_Function_Count(), 24);
    for (int32_t i = 0; i < 24; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr routine = nullptr;
        int32_t argc = 0;
        // Starts at 0 while 1 is expected, so a Get that leaves its outputs untouched fails the
        // test. The null name and routine work the same way.
        uint8_t flag = 0;
        Code_Function_Get(i, &name, &routine, &argc, &flag);
        EXPECT_STREQ(name, expected[i].name) << i;
        EXPECT_EQ(argc, expected[i].argc) << expected[i].name;
        EXPECT_EQ(flag, 1) << expected[i].name;
        EXPECT_NE(routine, nullptr) << expected[i].name;
    }
}

TEST_F(ScriptRuntime, GlobalObjectMembersAndAttributes) {
    // Leaves out the enumerable bit: the global functions can be replaced or reconfigured, but
    // they are not flagged for enumeration. The constructors, Math and JSON carry no flag at all,
    // and only "qv" and "global" are enumerable.
    constexpr uint32_t kWC = kValueWritable | kValueConfigurable;
    const struct {
        const char* name;
        uint32_t kind;
        uint32_t attributes;
    } members[] = {
        {"undefined", VALUE_UNDEFINED, 0}, {"NaN", VALUE_REAL, 0},        {"Infinity", VALUE_REAL, 0},
        {"isNaN", VALUE_OBJECT, kWC},      {"isFinite", VALUE_OBJECT, kWC}, {"parseInt", VALUE_OBJECT, kWC},
        {"parseFloat", VALUE_OBJECT, kWC}, {"decodeURI", VALUE_OBJECT, kWC}, {"decodeURIComponent", VALUE_OBJECT, kWC},
        {"encodeURI", VALUE_OBJECT, kWC},  {"encodeURIComponent", VALUE_OBJECT, kWC},
        {"Function", VALUE_OBJECT, 0},     {"Object", VALUE_OBJECT, 0},     {"Array", VALUE_OBJECT, 0},
        {"String", VALUE_OBJECT, 0},       {"Math", VALUE_OBJECT, 0},       {"Boolean", VALUE_OBJECT, 0},
        {"Error", VALUE_OBJECT, 0},        {"EvalError", VALUE_OBJECT, 0},  {"RangeError", VALUE_OBJECT, 0},
        {"ReferenceError", VALUE_OBJECT, 0}, {"SyntaxError", VALUE_OBJECT, 0}, {"TypeError", VALUE_OBJECT, 0},
        {"URIError", VALUE_OBJECT, 0},     {"Number", VALUE_OBJECT, 0},     {"Date", VALUE_OBJECT, 0},
        {"RegExp", VALUE_OBJECT, 0},       {"JSON", VALUE_OBJECT, 0},       {"qv", VALUE_OBJECT, kValueEnumerable},
        {"global", VALUE_OBJECT, kValueEnumerable},
    };
    for (const auto& m : members) {
        // Looks at own cells only, so a member found through the prototype chain does not count.
        // The null check is fatal because the cell is dereferenced next.
        const ScriptValue* cell = JS_FindOwnCell(m_global, m.name);
        ASSERT_NE(cell, nullptr) << m.name;
        EXPECT_EQ(Value_Kind(cell), m.kind) << m.name;
        // Compares the whole flag word rather than single bits, so one extra attribute fails as
        // surely as a missing one.
        EXPECT_EQ(cell->flags, m.attributes) << m.name;
    }
    // NaN compares unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Global("NaN").real));
    EXPECT_EQ(Global("Infinity").real, INFINITY);
    EXPECT_EQ(Global("global").obj, m_global);
    EXPECT_EQ(m_global->prototype, JS_ObjectPrototype());
    // Name lookup has two levels: the global object's outer scope is the object stored as "qv",
    // and the null outer scope of that object ends the chain.
    EXPECT_EQ(m_global->outer_scope, Global("qv").obj);
    EXPECT_EQ(Global("qv").obj->outer_scope, nullptr);
    EXPECT_STREQ(m_global->class_name, "Object");
    EXPECT_EQ(JS_FunctionPrototype()->prototype, JS_ObjectPrototype());
}

TEST_F(ScriptRuntime, EngineFunctionsObjectHoldsBuiltinsButNotTheGlobalConstant) {
    // A second set-up over a table with a variable-count built-in and the constant "global".
    Code_Function_Clear();
    Code_Function_Register("some_builtin", Noop, -1, 0);
    Constant_AddReal("global", 1);
    Constant_AddReal("c_red", 255);
    // Has to come after the registrations, since the engine object is checked for entries that
    // were in the tables when set-up ran.
    JS_InitRuntime();
    TZObjectBase* engine = Global("qv").obj;
    ScriptValue f = Get(engine, "some_builtin");
    ASSERT_EQ(f.kind, VALUE_OBJECT);
    // The registered argument count appears unchanged as the function's length, so the
    // variable-count marker -1 is visible to scripts.
    EXPECT_EQ(Number(f.obj, "length"), -1);
    EXPECT_EQ(JS_FindOwnCell(engine, "some_builtin")->flags, kValueEnumerable);
    // Shows that ordinary constants do become members, so the missing "global" below is a
    // deliberate exception and not a failure to copy constants.
    EXPECT_EQ(Number(engine, "c_red"), 255);
    EXPECT_EQ(JS_FindOwnCell(engine, "global"), nullptr);
}

TEST_F(ScriptRuntime, InstanceOfNewAndForInErrors) {
    ScriptValue array = New("Array");
    ScriptValue arrayCtor = Global("Array");
    ScriptValue objectCtor = Global("Object");
    ScriptValue odd = ObjectValue(NewObject());
    // With its own "[[HasInstance]]" pointer this plain object passes the function check that the
    // bare NewObject() row fails, which lets the test reach the later check of the prototype slot.
    JS_SetPointerMember(odd.obj, "[[HasInstance]]", reinterpret_cast<void*>(&JS_DefaultHasInstance));
    Define(odd.obj, "slot0", Real(5));  // the prototype slot holds a number
    // The array is an instance of both Array and Object because its prototype chain passes through
    // both prototypes. With odd on the right, an array on the left reaches the bad slot and raises
    // the TypeError, while the number 1 is answered false.
    const struct {
        ScriptValue rhs;
        ScriptValue lhs;
        const char* thrown;
        double answer;  // -1: no bool written
    } cases[] = {
        {arrayCtor, array, "", 1},
        {objectCtor, array, "", 1},
        {arrayCtor, ObjectValue(NewObject()), "", 0},
        {arrayCtor, Real(1), "", 0},
        {OfKind(VALUE_UNSET), array, "ReferenceError: rhs of instanceof does not exist", -1},
        {arrayCtor, OfKind(VALUE_UNSET), "ReferenceError: lhs of instanceof does not exist", -1},
        {Real(1), array, "TypeError: Trying to look for instances of something which isn't an object", 0},
        {ObjectValue(NewObject()), array, "TypeError: Trying to find instances of something which isn't a function (2)", 0},
        {odd, array, "TypeError: Left-hand side of instanceof is not an object", 0},
        {odd, Real(1), "", 0},
    };
    for (const auto& c : cases) {
        // The right operand goes first: args[0] is the constructor and args[1] the value being
        // tested.
        ScriptValue args[2] = {c.rhs, c.lhs};
        ScriptValue out = Undefined();
        F_JS_InstanceOf(&out, nullptr, nullptr, 2, args);
        EXPECT_EQ(Thrown(), c.thrown);
        // Unset operands carry -1, so their result is left unchecked. The TypeError rows still
        // demand a false: with Real(1) on the right the helper both raises the error and writes 0.
        if (c.answer >= 0) {
            EXPECT_EQ(out.kind, VALUE_BOOL);
            EXPECT_EQ(out.real, c.answer);
        }
    }

    // Three refusals by kind: an unset value gives a ReferenceError, a number gives a TypeError
    // for not being an object, and a plain object gives a TypeError for not being a function.
    const struct {
        ScriptValue constructor;
        const char* thrown;
    } news[] = {
        {OfKind(VALUE_UNSET), "ReferenceError: Trying to find a constructor which does not exist"},
        {Real(1), "TypeError: Trying to construct something which isn't an object"},
        {ObjectValue(NewObject()), "TypeError: Trying to construct something that isn't a function"},
    };
    for (const auto& c : news) {
        ScriptValue out = Undefined();
        ScriptValue arg = c.constructor;
        F_JS_New(&out, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(Thrown(), c.thrown);
    }
    // "[[Construct]]" counts only as an own member.
    TZObjectBase* heir = NewObject();
    // The Array constructor is reachable through the prototype here, so a lookup that followed the
    // chain would find its "[[Construct]]" and raise no error.
    heir->prototype = arrayCtor.obj;
    ScriptValue heirValue = ObjectValue(heir), out = Undefined();
    F_JS_New(&out, nullptr, nullptr, 1, &heirValue);
    EXPECT_EQ(Thrown(), "TypeError: Trying to construct something that isn't a function");

    for (ScriptValue v : {Undefined(), OfKind(VALUE_NULL)}) {
        // Preset to a number so that the undefined checked below must have been written by the
        // helper.
        ScriptValue it = Real(1);
        F_JS_ForInIterator(&it, nullptr, nullptr, 1, &v);
        EXPECT_EQ(it.kind, VALUE_UNDEFINED);
        EXPECT_EQ(Thrown(), "");
    }
    // A string is enumerated by character index, so "ab" yields the names "0" and "1".
    ScriptValue text = S("ab"), it = Undefined();
    F_JS_ForInIterator(&it, nullptr, nullptr, 1, &text);
    ASSERT_EQ(it.kind, VALUE_ITERATOR);
    std::vector<std::string> names;
    // Each call writes the next name as a string, and any other kind marks the end. The name is
    // copied into the vector before Value_Free releases it, ahead of the next call reusing the
    // slot.
    for (ScriptValue name = Undefined();;) {
        F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &it);
        if (name.kind != VALUE_STRING) break;
        names.push_back(Text(name));
        Value_Free(&name);
    }
    F_JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &it);
    std::sort(names.begin(), names.end());  // member-table order
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1"}));
}

TEST_F(ScriptRuntime, FunctionPrototypeMembers) {
    TZObjectBase* plain = NewObject();
    ScriptValue plainValue = ObjectValue(plain);
    ScriptValue toStringFn = Get(JS_FunctionPrototype(), "toString");
    // The first argument of CallWith is the receiver, so this asks for the text of the Array
    // constructor. The plain object on the next line is refused.
    EXPECT_EQ(TextOf(CallWith(Global("Array"), toStringFn, {})), "function () {}");
    CallWith(plainValue, toStringFn, {});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");

    // call and apply run Array.prototype.push on an array-like or with arguments from one.
    ScriptValue push = Get(JS_BuiltinPrototype(kJSProtoArray), "push");
    ScriptValue array = New("Array");
    // Two receivers are involved: push is the receiver of call, and array becomes the receiver of
    // push, leaving 1 and 2 as the values to append.
    CallWith(push, Get(JS_FunctionPrototype(), "call"), {array, Real(1), Real(2)});
    EXPECT_EQ(TextOf(array), "1,2");
    TZObjectBase* list = NewObject();
    // apply needs only a length and indexed members, not a real array: length 2 makes it read "0"
    // and "1", so 3 and 4 are appended.
    Define(list, "length", Real(2));
    Define(list, "0", Real(3));
    Define(list, "1", Real(4));
    ScriptValue apply = Get(JS_FunctionPrototype(), "apply");
    CallWith(push, apply, {array, ObjectValue(list)});
    EXPECT_EQ(TextOf(array), "1,2,3,4");
    // An undefined argument list counts as no arguments, so push appends nothing. The number 5
    // below is rejected instead.
    CallWith(push, apply, {array, Undefined()});
    EXPECT_EQ(TextOf(array), "1,2,3,4");
    CallWith(push, apply, {array, Real(5)});
    EXPECT_EQ(Thrown(), "TypeError: Second argument to Function.prototype.apply is not an object");
    CallWith(plainValue, apply, {});
    EXPECT_EQ(Thrown(), "TypeError: Using Function.prototype.apply on a non-callable object");
    CallWith(plainValue, Get(JS_FunctionPrototype(), "call"), {});
    EXPECT_EQ(Thrown(), "TypeError: Using Function.prototype.call on a non-callable object");
    // call with undefined as this runs on the global object.
    ScriptValue valueOf = Get(JS_ObjectPrototype(), "valueOf");
    // valueOf hands back its receiver, which makes the substituted object visible in the result.
    EXPECT_EQ(CallWith(valueOf, Get(JS_FunctionPrototype(), "call"), {Undefined()}).obj, m_global);
    // The Function prototype is callable and answers undefined; its class has brackets.
    ScriptValue fp = ObjectValue(JS_FunctionPrototype());
    EXPECT_TRUE(JS_IsCallable(&fp));
    EXPECT_EQ(CallWith(fp, fp, {}).kind, VALUE_UNDEFINED);
    EXPECT_STREQ(JS_FunctionPrototype()->class_name, "[[Function]]");
}

TEST_F(ScriptRuntime, ErrorsAndTheirText) {
    const struct {
        const char* kind;
        std::vector<ScriptValue> args;
        const char* text;
    } cases[] = {
        {"TypeError", {S("x")}, "TypeError: x"},
        {"Error", {}, "Error"},
        {"RangeError", {S("r")}, "RangeError: r"},
        {"URIError", {ObjectValue(NewObject())}, "URIError"},
    };
    for (const auto& c : cases) {
        ScriptValue error = New(c.kind, c.args);
        ASSERT_EQ(error.kind, VALUE_OBJECT);
        // The class is "Error" for every kind in the table; only the "name" member tells a
        // TypeError from a RangeError. An object passed as the message adds nothing to the text,
        // hence plain "URIError".
        EXPECT_STREQ(error.obj->class_name, "Error");
        EXPECT_EQ(Text(Get(error.obj, "name")), c.kind);
        EXPECT_EQ(TextOf(error), c.text);
        // Called without new, the constructor makes the same object.
        ScriptValue called = CallWith(Undefined(), Global(c.kind), c.args);
        EXPECT_EQ(TextOf(called), c.text);
    }
    TZObjectBase* unnamed = NewObject();  // "name" and "message" of an error are read-only
    // Error's toString refuses a plain object, as the end of this test shows, so the class is set
    // by hand to let this one through.
    unnamed->class_name = "Error";
    DefineString(unnamed, "name", "");
    DefineString(unnamed, "message", "m");
    EXPECT_EQ(TextOf(CallWith(ObjectValue(unnamed), Get(JS_ErrorPrototype(kJSError), "toString"), {})), "m");
    ScriptValue errorToString = Get(JS_ErrorPrototype(kJSError), "toString");
    // EvalError's prototype carries its own toString function object instead of inheriting the one
    // from Error.
    EXPECT_NE(Get(JS_ErrorPrototype(kJSEvalError), "toString").obj, errorToString.obj);
    CallWith(ObjectValue(NewObject()), errorToString, {});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(ScriptRuntime, UnimplementedMethodsThrowReferenceErrors) {
    const struct {
        const char* owner;
        const char* method;
    } cases[] = {
        {"Date", "getTime"},           {"Date", "valueOf"},         {"Date", "toJSON"},
        {"String", "match"},           {"String", "search"},        {"String", "toLocaleLowerCase"},
        {"String", "toLocaleUpperCase"}, {"RegExp", "exec"},        {"RegExp", "test"},
        {"RegExp", "toString"},        {"Function", "bind"},
    };
    for (const auto& c : cases) {
        // A constructor keeps its prototype in "slot0", the same member that instanceof reads
        // above.
        ScriptValue prototype = Get(Global(c.owner).obj, "slot0");
        ScriptValue method = Get(prototype.obj, c.method);
        // Separates a method that exists and throws from one that is absent; the call below needs
        // a function object.
        ASSERT_EQ(method.kind, VALUE_OBJECT) << c.owner << "." << c.method;
        CallWith(prototype, method, {});
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function") << c.owner << "." << c.method;
    }
    for (const char* global : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"}) {
        CallWith(Undefined(), Global(global), {S("x")});
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function") << global;
    }
    // The constructor itself raises the error, so the result is dropped and the prototype is
    // fetched directly instead.
    New("RegExp");
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    TZObjectBase* regexpPrototype = JS_BuiltinPrototype(kJSProtoRegExp);
    EXPECT_EQ(Text(Get(regexpPrototype, "[[Class]]")), "RegExp");
    // The "[[Class]]" member and the class_name field are separate records and differ here:
    // "RegExp" in one, "Object" in the other.
    EXPECT_STREQ(regexpPrototype->class_name, "Object");
}
