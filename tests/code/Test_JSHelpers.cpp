/*
 * Checks script helpers that work on single values or pairs: typeof, strict equality, kind
 * predicates, the current-object helpers, accessor pairs and error text. Tables of values go
 * through one function at a time and the kind, flags or text that comes back is compared. The
 * fixture turns script objects on first because its tests build objects with members, while the
 * equality test looks only at kinds and payloads and needs no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Helpers.h"
#include "Files/Javascript/JS_Object.h"
#include "tests/code/Code_TestSupport.h"

using namespace test;

namespace {

class ScriptHelperTest : public ScriptErrorTest {
protected:
    // An object made while this flag is off gets no member table, and NewFunction below defines a
    // member, so the flag must be set before any object is made.
    void SetUp() override { Header_SetInfoFlags(kHeaderFlagScriptObjects); }

    // Turns a plain object into a function in the eyes of the helpers by giving it a call member.
    // The stored pointer is null, so the result serves checks on its shape and must not be called.
    static ScriptValue NewFunction(const char* callMember) {
        ScriptValue f = Undefined();
        JS_NewPlainObject(&f, nullptr, nullptr, 0, nullptr);
        ScriptValue p = Ptr(nullptr);
        JS_DefaultDefineOwnProperty(f.obj, callMember, &p, false);
        return f;
    }
};

std::string TypeOf(ScriptValue v) {
    ScriptValue result = Undefined();
    F_JS_TypeOf(&result, nullptr, nullptr, 1, &v);
    // The text is copied out before the result that holds it is freed.
    std::string text = Text(result);
    Value_Free(&result);
    return text;
}

}  // namespace

TEST_F(ScriptHelperTest, TypeOf) {
    ScriptValue text = String("s");
    ScriptValue array = Undefined();
    MakeRow(&array, {1});
    ScriptValue plain = Undefined();
    JS_NewPlainObject(&plain, nullptr, nullptr, 0, nullptr);
    // Unset reads the same as undefined, and null reads as an object. A function is known by its
    // call member, and "[[Call_Cpp_Builtin]]" alone is not enough. Kinds that scripts have no name
    // for, arrays among them, give "[[unknown]]".
    const struct {
        ScriptValue value;
        const char* type;
    } cases[] = {
        {Real(1), "number"},          {Int32(1), "number"},           {Int64(1), "number"},
        {text, "string"},             {Undefined(), "undefined"},     {OfKind(VALUE_UNSET), "undefined"},
        {OfKind(VALUE_NULL), "object"}, {Bool(0), "boolean"},         {plain, "object"},
        {NewFunction("[[Call_Script]]"), "function"}, {NewFunction("[[Call_Cpp]]"), "function"},
        {NewFunction("[[Call_Cpp_Builtin]]"), "object"},
        {array, "[[unknown]]"},       {Ptr(nullptr), "[[unknown]]"},  {OfKind(VALUE_ITERATOR), "[[unknown]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeOf(c.value), c.type) << c.value.kind;
    Value_Free(&text);
    Value_Free(&array);
}

TEST(ScriptStrictEquals, KindsAndValues) {
    const double nan = NAN;
    // The two equal texts come from separate calls, so a match has to come from their content.
    ScriptValue a = String("a"), a2 = String("a"), b = String("b");
    // Kinds must match first, so Real(1) differs from Int32(1), and an Int32 does not even equal
    // itself. NaN differs from itself, both zeros are equal, and unset equals nothing, unlike
    // undefined and null.
    const struct {
        ScriptValue x, y;
        bool same;
    } cases[] = {
        {Real(1), Real(1), true},        {Int32(1), Int32(1), false},    {Real(1), Int32(1), false},
        {a, a2, true},                   {a, b, false},                  {Real(nan), Real(nan), false},
        {Real(0), Real(-0.0), true},     {Bool(1), Bool(1), true},       {Bool(1), Real(1), false},
        {Undefined(), Undefined(), true}, {OfKind(VALUE_NULL), OfKind(VALUE_NULL), true},
        {Undefined(), OfKind(VALUE_NULL), false}, {OfKind(VALUE_UNSET), OfKind(VALUE_UNSET), false},
    };
    for (const auto& c : cases) EXPECT_EQ(JS_StrictEquals(&c.x, &c.y), c.same) << c.x.kind << " " << c.y.kind;

    // Unset, objects and raw pointers are not primitive. Among these values only infinity and NaN
    // held as reals count as non-finite.
    const struct {
        ScriptValue v;
        bool primitive, nonFinite;
    } kinds[] = {
        {Real(1), true, false},  {Real(INFINITY), true, true}, {Real(nan), true, true}, {a, true, false},
        {Undefined(), true, false}, {Int32(3), true, false}, {Int64(4), true, false}, {OfKind(VALUE_NULL), true, false},
        {Bool(1), true, false},  {OfKind(VALUE_OBJECT), false, false}, {OfKind(VALUE_UNSET), false, false},
        {Ptr(nullptr), false, false},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(JS_IsPrimitive(&k.v), k.primitive) << k.v.kind;
        EXPECT_EQ(JS_IsNonFinite(&k.v), k.nonFinite) << k.v.kind << " " << k.v.real;
    }
    Value_Free(&a);
    Value_Free(&a2);
    Value_Free(&b);
}

TEST_F(ScriptHelperTest, CurrentObjectsKeepResultFlags) {
    TZObjectBase* self = TZObjectBase_New(0, VALUE_UNSET, false);
    TZObjectBase* other = TZObjectBase_New(0, VALUE_UNSET, false);
    // The helpers take instance pointers, so the objects travel under that type and must come back
    // at the same address.
    auto* selfInstance = reinterpret_cast<CInstance*>(self);
    auto* otherInstance = reinterpret_cast<CInstance*>(other);
    const struct {
        BuiltinFunctionPtr helper;
        uint32_t kind;
        void* object;
    } cases[] = {
        {F_JS_This, VALUE_OBJECT, self},
        {F_JS_Other, VALUE_OBJECT, other},
        {F_JS_Null, VALUE_NULL, nullptr},
        {F_JS_GlobalScope, VALUE_OBJECT, Code_GlobalObject()},
    };
    for (const auto& c : cases) {
        // Starts with a real and flags of 7, so the test can see that a helper replaces kind and
        // payload but keeps the flags.
        ScriptValue result = Real(5);
        result.flags = 0x7;
        c.helper(&result, selfInstance, otherInstance, 0, nullptr);
        EXPECT_EQ(result.kind, c.kind);
        // Comparing the payload as a bare pointer covers the null row as well, where F_JS_Null has
        // to clear the old 5.
        EXPECT_EQ(result.ptr, c.object);
        EXPECT_EQ(result.flags, 0x7u);
    }
}

TEST_F(ScriptHelperTest, NewPropertyTakesGetterThenSetter) {
    ScriptValue getter = NewFunction("[[Call_Cpp]]");
    ScriptValue setter = NewFunction("[[Call_Cpp]]");
    // An argument that is no function, such as undefined or 5, leaves its half of the pair without
    // an accessor.
    const struct {
        ScriptValue setterArg, getterArg;
        bool hasGetter, hasSetter;
    } cases[] = {
        {setter, getter, true, true},
        {Undefined(), getter, true, false},
        {setter, Real(5), false, true},
    };
    for (const auto& c : cases) {
        // The arguments come setter first, while the pair keeps its getter in slot 0 and its
        // setter in slot 1.
        ScriptValue args[2] = {c.setterArg, c.getterArg};
        ScriptValue result = Undefined();
        F_JS_NewProperty(&result, nullptr, nullptr, 2, args);
        ASSERT_EQ(result.kind, uint32_t(VALUE_OBJECT));
        TZObjectBase* pair = result.obj;
        EXPECT_EQ(pair->object_kind, kObjectKindAccessorPair);
        ScriptValue* g = pair->GetSlot(0);
        ScriptValue* s = pair->GetSlot(1);
        // The kind is checked first, because the object pointer means nothing in an empty half.
        EXPECT_EQ(Value_Kind(g) == VALUE_ACCESSOR && g->obj == getter.obj, c.hasGetter);
        EXPECT_EQ(Value_Kind(s) == VALUE_ACCESSOR && s->obj == setter.obj, c.hasSetter);
    }
}

TEST_F(ScriptHelperTest, ErrorReportsTextAsIs) {
    // The percent signs would be altered, or would read arguments that were never passed, if the
    // text were used as a format.
    ScriptValue text = String("expected 3, got %d%s");
    ScriptValue result = Undefined();
    F_JS_Error(&result, nullptr, nullptr, 1, &text);
    EXPECT_NE(errors.Take().find("expected 3, got %d%s"), std::string::npos);
    Value_Free(&text);
}
