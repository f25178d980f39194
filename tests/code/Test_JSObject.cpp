/*
 * Pins down how script objects store, find, define, write and delete properties. A property lives
 * in a numbered slot if its name has one, in the element store behind slot 1 if it is an array
 * element, and otherwise in a hashed member table, with its attribute flags kept on the value.
 * Reads ask the object's get_own_property hook and then its prototypes; two tests replace that
 * hook to see raw accessor pairs. Objects need the script switch on when they are made, which the
 * runtime fixture provides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Room/Room_Collector.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/code/JS_TestSupport.h"

using namespace test;
using jstest::ObjectValue;
using jstest::WithFlags;
using jstest::kAll;

namespace {


// Objects with the runtime switched on (the shared runtime fixture: "x" lives in slot 2).
class ScriptObjectTest : public jstest::JSRuntimeTest {
protected:
    // A function object whose [[Call_Cpp]] is routine.
    static TZObjectBase* NewCppFunction(BuiltinFunctionPtr routine) {
        TZObjectBase* f = NewObject();
        f->class_name = "Function";
        // The routine is kept as a bare pointer with no attributes, as the object's other internal
        // members are.
        ScriptValue p = WithFlags(Ptr(reinterpret_cast<void*>(routine)), 0);
        JS_DefaultDefineOwnProperty(f, "[[Call_Cpp]]", &p, false);
        return f;
    }
    // An Array-class object whose element store holds the numbers.
    static TZObjectBase* NewArray(std::initializer_list<double> items) {
        // The store has exactly one slot per item, so its slot count is also the bound for index
        // checks. Item i goes to slot i.
        TZObjectBase* store = TZObjectBase_New(int32_t(items.size()), VALUE_UNDEFINED, true);
        int32_t i = 0;
        for (double d : items) *store->GetSlot(i++) = Real(d);
        TZObjectBase* array = NewObject();
        array->class_name = "Array";
        *array->GetSlot(1) = ObjectValue(store);
        return array;
    }
};

// Getter and setter routines with the built-in signature; self is the object read or written.
TZObjectBase* g_lastThis = nullptr;
// Holds what the last setter call received; a test clears it before the call it wants to observe.
double g_setterSaw = 0;
void GetterSeven(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    g_lastThis = reinterpret_cast<TZObjectBase*>(self);
    *result = Real(7);
}
void SetterRecord(ScriptValue*, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    g_lastThis = reinterpret_cast<TZObjectBase*>(self);
    // A wrong argument count is recorded as -1, so it fails the value check instead of reading an
    // argument that is not there.
    g_setterSaw = argc == 1 ? args[0].real : -1;
}

}  // namespace

TEST(ScriptGlobalBuiltins, NamesComparedExactly) {
    // Case and trailing spaces count, so "Room" and "room " are not built in. The numbered
    // arguments stop at 15, and 16 is an ordinary name.
    const struct {
        const char* name;
        bool global;
    } cases[] = {
        {"application_surface", true}, {"argument15", true}, {"view_yview", true}, {"undefined", true},
        {"qorvane_version", true},     {"room", true},       {"x", false},         {"image_index", false},
        {"Room", false},               {"room ", false},     {"argument16", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(JS_IsGlobalBuiltinVariable(c.name), c.global) << c.name;
    // A null name gets an answer of false and is not read.
    EXPECT_FALSE(JS_IsGlobalBuiltinVariable(nullptr));
}

TEST_F(ScriptObjectTest, PlainObjectShape) {
    TZObjectBase* o = NewObject();
    EXPECT_STREQ(o->class_name, "Object");
    EXPECT_TRUE(o->IsExtensible());
    EXPECT_EQ(o->object_kind, kObjectKindPlain);
    EXPECT_EQ(o->get_own_property, &JS_DefaultGetOwnProperty);
    // An assertion, since the lookup below goes through this pointer.
    ASSERT_NE(o->variables, nullptr);
    VariableNode* del = o->variables->FindByName("[[Delete]]");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->value.ptr, reinterpret_cast<void*>(&JS_DefaultDelete));
    // No flags means the routine is neither enumerable, writable nor configurable.
    EXPECT_EQ(del->value.flags, 0u);
}

TEST_F(ScriptObjectTest, StoredUndefinedIsFoundAndMissingIsUnset) {
    TZObjectBase* o = NewObject();
    // Three cases stay apart: a stored undefined is a property, an unknown name is unset, and a
    // named slot that exists but was never written counts as missing too.
    Define(o, "u", Undefined(), kAll);
    EXPECT_EQ(Get(o, "u").kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Get(o, "never").kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(Get(o, "x").kind, uint32_t(VALUE_UNSET));  // a slot never written
}

TEST_F(ScriptObjectTest, NamedSlotHoldsPropertyNotMemberTable) {
    TZObjectBase* a = NewObject();
    TZObjectBase* b = NewObject();
    // Both objects use slot 2 for "x" but keep separate values, so the name fixes the number and
    // each object has its own storage.
    Define(a, "x", Real(1), kAll);
    Define(b, "x", Real(2), kAll);
    Define(a, "other", Real(3), kAll);
    // A name with a slot must not also appear in the member table, or the two copies could drift
    // apart.
    EXPECT_EQ(a->variables->FindByName("x"), nullptr);
    EXPECT_NE(a->variables->FindByName("other"), nullptr);
    EXPECT_EQ(a->GetSlot(2)->real, 1);
    EXPECT_EQ(b->GetSlot(2)->real, 2);
    EXPECT_EQ(a->GetSlot(2)->flags, kAll);
}

TEST_F(ScriptObjectTest, SameBucketMembersIterateNewestFirst) {
    // Find two names of one bucket and check the newer one heads the chain.
    TZObjectBase* o = NewObject();
    std::string first, second;
    // The limit keeps the search from running forever if bucket 5 is rarely hit; the assertion
    // below then fails the test.
    for (int i = 0; i < 1000 && second.empty(); ++i) {
        std::string name = "m" + std::to_string(i);
        VariableNode* n = CVariableList::NewNamedNode(name.c_str());
        const int32_t bucket = n->hash & 63;
        CVariableList::FreeNodeValues(n);
        // Any bucket would do, but it has to be the one read from the table below.
        if (bucket != 5) continue;
        (first.empty() ? first : second) = name;
    }
    ASSERT_FALSE(second.empty());
    Define(o, first.c_str(), Real(1), kAll);
    Define(o, second.c_str(), Real(2), kAll);
    // New members are linked in at the head, so the chain starts with the second name and
    // bucket_next leads to the first.
    VariableNode* head = o->variables->buckets[5];
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Text(head->key), second);
    ASSERT_NE(head->bucket_next, nullptr);
    EXPECT_EQ(Text(head->bucket_next->key), first);
}

TEST_F(ScriptObjectTest, PrototypeChainAndAccessors) {
    TZObjectBase* base = NewObject();
    TZObjectBase* mid = NewObject();
    TZObjectBase* leaf = NewObject();
    mid->prototype = base;
    leaf->prototype = mid;
    Define(base, "deep", Real(4), kAll);
    Define(mid, "deep", Real(5), kAll);  // the nearer one wins
    // The search stops at mid with 5 and never gets as far as the 4 on base.
    EXPECT_EQ(Get(leaf, "deep").real, 5);

    // An accessor property reads as its getter's result; the getter runs with the object that
    // holds the pair as this when reached through the ordinary hook.
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    // This mark is what makes a two-slot object an accessor pair, with the getter in slot 0 and
    // the setter in slot 1.
    pair->object_kind = kObjectKindAccessorPair;
    // A filled half has the accessor kind rather than the object kind, which is how it is told
    // from an empty one.
    ScriptValue getter = OfKind(VALUE_ACCESSOR);
    getter.obj = NewCppFunction(GetterSeven);
    *pair->GetSlot(0) = getter;
    Define(base, "acc", ObjectValue(pair), kValueEnumerable | kValueConfigurable);
    g_lastThis = nullptr;
    ScriptValue got = Get(leaf, "acc");
    EXPECT_EQ(got.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(got.real, 7);
    EXPECT_EQ(g_lastThis, base);

    // Without a getter the accessor reads as undefined.
    TZObjectBase* setterOnly = TZObjectBase_New(2, VALUE_UNSET, false);
    setterOnly->object_kind = kObjectKindAccessorPair;
    Define(base, "wo", ObjectValue(setterOnly), kValueConfigurable);
    // The property exists, so the answer is undefined. Unset would mean that the search found
    // nothing.
    EXPECT_EQ(Get(leaf, "wo").kind, uint32_t(VALUE_UNDEFINED));
}

TEST_F(ScriptObjectTest, DefineOwnPropertyRules) {
    const uint32_t E = kValueEnumerable, C = kValueConfigurable, W = kValueWritable;
    // Each row sets up "p" with the old value and flags, then defines it again. A property that is
    // not configurable may lose enumerable (E | W to W) but not gain it (W to E | W), and its
    // value may go from 2 to 3 only while it is writable. The throw flag changes which refusal
    // code comes back, not whether the change is refused.
    const struct {
        const char* what;
        bool exists;
        double oldValue;
        uint32_t oldFlags;
        bool extensible;
        double newValue;
        uint32_t newFlags;
        bool throwFlag;
        int result;
        double storedValue;
        uint32_t storedFlags;
    } cases[] = {
        {"new property", false, 0, 0, true, 1, E | W, false, kDefineDone, 1, E | W},
        {"new on non-extensible", false, 0, 0, false, 1, kAll, false, kDefineRefused, 0, 0},
        {"new on non-extensible, throw", false, 0, 0, false, 1, kAll, true, kDefineRefusedThrow, 0, 0},
        {"same value and flags", true, 2, E, true, 2, E, true, kDefineDone, 2, E},
        {"fixed made configurable", true, 2, E | W, true, 2, E | C | W, false, kDefineRefused, 2, E | W},
        {"fixed made enumerable", true, 2, W, true, 2, E | W, true, kDefineRefusedThrow, 2, W},
        {"fixed made not enumerable", true, 2, E | W, true, 2, W, false, kDefineDone, 2, W},
        {"fixed read-only made writable", true, 2, 0, true, 2, W, false, kDefineRefused, 2, 0},
        {"fixed read-only new value", true, 2, 0, true, 3, 0, false, kDefineRefused, 2, 0},
        {"fixed writable new value", true, 2, W, true, 3, W, false, kDefineDone, 3, W},
        {"writable on non-extensible", true, 2, kAll, false, 9, kAll, false, kDefineDone, 9, kAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TZObjectBase* o = NewObject();
        if (c.exists) Define(o, "p", Real(c.oldValue), c.oldFlags);
        // Bit 0 marks an extensible object. It is cleared after the old property is in place,
        // because the object would refuse that property otherwise.
        if (!c.extensible) o->object_flags &= ~1u;
        ScriptValue d = WithFlags(Real(c.newValue), c.newFlags);
        EXPECT_EQ(JS_Object_DefineOwnProperty(o, "p", &d, c.throwFlag), c.result);
        ScriptValue* cell = JS_FindOwnCell(o, "p");
        // A refused new property must leave no cell behind, and then there is nothing more to
        // compare.
        if (!c.exists && c.result != kDefineDone) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        // A refused change leaves the old value and the old flags as they were, with no part of
        // the new ones applied.
        EXPECT_EQ(cell->real, c.storedValue);
        EXPECT_EQ(cell->flags, c.storedFlags);
    }
}

TEST_F(ScriptObjectTest, StoredUndefinedCountsAsAbsentForDefinition) {
    TZObjectBase* o = NewObject();
    // As a real property this would be locked, yet the definition below goes through because a
    // stored undefined is treated as nothing there.
    Define(o, "u", Undefined(), 0);  // not configurable, not writable
    ScriptValue d = WithFlags(Real(5), kValueEnumerable);
    EXPECT_EQ(JS_Object_DefineOwnProperty(o, "u", &d, false), kDefineDone);
    EXPECT_EQ(Get(o, "u").real, 5);
    TZObjectBase* p = NewObject();
    Define(p, "u", Undefined(), kAll);
    // The same rule works the other way here: replacing undefined counts as adding a property, so
    // a non-extensible object refuses it even though the old flags allow everything.
    p->object_flags &= ~1u;
    EXPECT_EQ(JS_Object_DefineOwnProperty(p, "u", &d, true), kDefineRefusedThrow);
}

namespace {
int g_customDefines = 0;
// Counts the call and passes it on, so the test can see both that the routine was chosen and that
// the property was stored.
int CountingDefine(TZObjectBase* o, const char* name, ScriptValue* d, bool t) {
    ++g_customDefines;
    return JS_DefaultDefineOwnProperty(o, name, d, t);
}
}  // namespace

TEST_F(ScriptObjectTest, DefineDispatchesThroughInheritedRoutine) {
    TZObjectBase* proto = NewObject();
    ScriptValue routine = Ptr(reinterpret_cast<void*>(&CountingDefine));
    // Changes the pointer in this prototype's own member, so other objects keep the default
    // routine.
    proto->variables->FindByName("[[DefineOwnProperty]]")->value.ptr = routine.ptr;
    // NewObject would give it its own "[[DefineOwnProperty]]", which would be found before the
    // prototype's. A bare object has to look the routine up through its prototype.
    TZObjectBase* o = TZObjectBase_New(3, VALUE_UNSET, false);  // no member of its own
    o->get_own_property = JS_DefaultGetOwnProperty;
    o->prototype = proto;
    g_customDefines = 0;
    ScriptValue d = WithFlags(Real(1), kAll);
    EXPECT_EQ(JS_Object_DefineOwnProperty(o, "q", &d, false), kDefineDone);
    EXPECT_EQ(g_customDefines, 1);
    EXPECT_EQ(Get(o, "q").real, 1);
    // The routine is inherited but works on the object it was called for, so nothing lands on the
    // prototype.
    EXPECT_EQ(Get(proto, "q").kind, uint32_t(VALUE_UNSET));
}

TEST_F(ScriptObjectTest, BothAccessorsReportScriptError) {
    TZObjectBase* o = NewObject();
    TZObjectBase* first = TZObjectBase_New(2, VALUE_UNSET, false);
    first->object_kind = kObjectKindAccessorPair;
    TZObjectBase* second = TZObjectBase_New(2, VALUE_UNSET, false);
    second->object_kind = kObjectKindAccessorPair;
    // The ordinary hook answers an accessor with its getter's result, so a third-party hook that
    // hands back pairs is what reaches the two-accessor case.
    o->get_own_property = [](TZObjectBase* self, ScriptValue* out, const char* name) {
        // Leaves the output alone when there is no cell, so what the caller put there beforehand
        // stands for a missing property.
        if (ScriptValue* cell = JS_FindOwnCell(self, name)) *out = *cell;
    };
    Define(o, "a", ObjectValue(first), kValueConfigurable);
    ScriptValue d = WithFlags(ObjectValue(second), kValueConfigurable | kValueEnumerable);
    // The clash is reported but does not stop the definition: the result is still kDefineDone, and
    // the error text is the only sign.
    EXPECT_EQ(JS_Object_DefineOwnProperty(o, "a", &d, false), kDefineDone);
    EXPECT_NE(errors.Take().find("these are both accessors i guess??"), std::string::npos);
}

TEST_F(ScriptObjectTest, CanPut) {
    TZObjectBase* proto = NewObject();
    Define(proto, "ro", Real(1), kValueEnumerable);
    Define(proto, "rw", Real(1), kValueWritable);
    TZObjectBase* pairWithSetter = TZObjectBase_New(2, VALUE_UNSET, false);
    pairWithSetter->object_kind = kObjectKindAccessorPair;
    ScriptValue setter = OfKind(VALUE_ACCESSOR);
    setter.obj = NewCppFunction(SetterRecord);
    *pairWithSetter->GetSlot(1) = setter;
    TZObjectBase* o = NewObject();
    o->prototype = proto;
    Define(o, "own_ro", Real(1), kValueConfigurable);
    Define(o, "own_rw", Real(1), kValueWritable);
    o->get_own_property = [](TZObjectBase* self, ScriptValue* out, const char* name) {
        // Hands back the pair itself. The default hook would run the getter, and CanPut could not
        // see whether there is a setter.
        if (ScriptValue* cell = JS_FindOwnCell(self, name)) *out = *cell;
    };
    Define(o, "setter", ObjectValue(pairWithSetter), kValueConfigurable);

    // The object has no such property of its own, but a read-only one on the prototype still
    // blocks the write.
    EXPECT_FALSE(JS_Object_CanPut(o, "ro"));
    EXPECT_TRUE(JS_Object_CanPut(o, "rw"));
    EXPECT_FALSE(JS_Object_CanPut(o, "own_ro"));
    EXPECT_TRUE(JS_Object_CanPut(o, "own_rw"));
    // The property has no writable flag; the setter in slot 1 is what allows the write.
    EXPECT_TRUE(JS_Object_CanPut(o, "setter"));
    EXPECT_TRUE(JS_Object_CanPut(o, "missing"));
    o->object_flags &= ~1u;
    EXPECT_TRUE(JS_Object_CanPut(o, "rw"));  // an inherited writable property decides alone
    // A name found nowhere would have to be added, so the extensible bit decides, and it has just
    // been cleared.
    EXPECT_FALSE(JS_Object_CanPut(o, "missing"));
    TZObjectBase* orphan = NewObject();
    // With no prototype to search, the object's own extensible bit is all that is left to decide.
    orphan->prototype = nullptr;
    orphan->object_flags &= ~1u;
    EXPECT_FALSE(JS_Object_CanPut(orphan, "missing"));
}

TEST_F(ScriptObjectTest, SetterRunsWithObjectAsThis) {
    TZObjectBase* o = NewObject();
    TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
    pair->object_kind = kObjectKindAccessorPair;
    ScriptValue setter = OfKind(VALUE_ACCESSOR);
    setter.obj = NewCppFunction(SetterRecord);
    *pair->GetSlot(1) = setter;
    // The pair is passed straight to JS_CallSetter and never defined on the object, so this comes
    // from the first argument and not from a lookup.
    ScriptValue pairValue = ObjectValue(pair);
    ScriptValue v = Real(42);
    g_setterSaw = 0;
    JS_CallSetter(o, &v, &pairValue);
    EXPECT_EQ(g_setterSaw, 42);
    EXPECT_EQ(g_lastThis, o);
}

TEST_F(ScriptObjectTest, GetElement) {
    TZObjectBase* array = NewArray({10, 11, 12});
    ScriptValue av = ObjectValue(array);
    // A fractional index is cut toward zero: 2.9 reads element 2, which is 12, and -0.5 reads
    // element 0, which is 10. The indices -1 and 3 lie outside 0 to 2 and give undefined, yet the
    // call still answers true because the array handled them.
    const struct {
        ScriptValue key;
        uint32_t kind;
        double value;
    } cases[] = {
        {Real(0), VALUE_REAL, 10}, {Real(2.9), VALUE_REAL, 12},        {Int32(1), VALUE_REAL, 11},
        {Real(-1), VALUE_UNDEFINED, 0}, {Real(3), VALUE_UNDEFINED, 0}, {Real(-0.5), VALUE_REAL, 10},
    };
    for (const auto& c : cases) {
        ScriptValue key = c.key;
        ScriptValue out = Undefined();
        EXPECT_TRUE(JS_GetElement(&av, &key, &out));
        EXPECT_EQ(Value_Kind(&out), c.kind) << c.key.real;
        if (c.kind == VALUE_REAL) EXPECT_EQ(out.real, c.value);
    }

    TZObjectBase* o = NewObject();
    Define(o, "3", Real(33), kAll);
    ScriptValue ov = ObjectValue(o);
    ScriptValue numberKey = Real(3);
    ScriptValue out = Real(-1);
    // A number key is served for arrays only. This object does have a property "3", but the call
    // answers false and leaves the output for the caller to fill by another way.
    EXPECT_FALSE(JS_GetElement(&ov, &numberKey, &out));
    EXPECT_EQ(out.real, -1);  // untouched
    ScriptValue textKey = String("3");
    // The same key as text goes through the ordinary property lookup and finds 33.
    EXPECT_TRUE(JS_GetElement(&ov, &textKey, &out));
    EXPECT_EQ(out.real, 33);
    Value_Free(&textKey);
    ScriptValue notObject = Real(1);
    EXPECT_FALSE(JS_GetElement(&notObject, &numberKey, &out));
    // A null source answers false, just as a value that is no object does.
    EXPECT_FALSE(JS_GetElement(nullptr, &numberKey, &out));
}

TEST_F(ScriptObjectTest, DeleteProperties) {
    TZObjectBase* o = NewObject();
    Define(o, "gone", Real(1), kValueConfigurable);
    Define(o, "fixed", Real(2), kValueEnumerable);
    Define(o, "x", Real(3), kValueConfigurable);  // in slot 2
    // Deleting a missing name succeeds even with the throw flag, since nothing stands in the way.
    // "fixed" is not configurable, so it stays and the answer is false. Deleting "x" empties its
    // slot, which then reads as unset.
    const struct {
        const char* name;
        bool throwFlag;
        bool result;
        bool stillThere;
    } cases[] = {
        {"gone", false, true, false}, {"missing", true, true, false}, {"fixed", false, false, true},
        {"x", false, true, false},
    };
    for (const auto& c : cases) {
        ScriptValue out = Undefined();
        JS_DefaultDelete(o, &out, c.name, c.throwFlag);
        EXPECT_EQ(Value_Kind(&out), uint32_t(VALUE_BOOL)) << c.name;
        // A boolean keeps its truth in the real field, so that is what is compared.
        EXPECT_EQ(out.real != 0, c.result) << c.name;
        EXPECT_EQ(Get(o, c.name).kind != VALUE_UNSET, c.stillThere) << c.name;
    }
    // The one refused deletion had the throw flag off, so it must not have raised anything.
    EXPECT_FALSE(JS_ExceptionPending());
}

TEST_F(ScriptObjectTest, DeleteFixedInStrictCodeThrowsTypeError) {
    TZObjectBase* o = NewObject();
    Define(o, "fixed", Real(2), kValueEnumerable);
    ScriptValue out = Undefined();
    JS_DefaultDelete(o, &out, "fixed", true);
    // The answer is still false when an exception is raised, so a caller has to check the pending
    // state to tell the two refusals apart.
    EXPECT_EQ(out.real, 0);
    ASSERT_TRUE(JS_ExceptionPending());
    const ScriptValue* error = JS_ExceptionValue();
    ASSERT_EQ(Value_Kind(error), uint32_t(VALUE_OBJECT));
    // The class name is the general one; the name property below tells which kind of error it is.
    EXPECT_STREQ(error->obj->class_name, "Error");
    EXPECT_EQ(Text(Get(error->obj, "name")), "TypeError");
    EXPECT_EQ(Text(Get(error->obj, "message")), "Trying to delete a non-configurable variable in a strict mode script.");
    EXPECT_EQ(Get(error->obj, "message").flags, 0u);
    // Ends the catch by hand, so the pending TypeError does not carry over into the next test.
    JS_FinishCatch();
    EXPECT_FALSE(JS_ExceptionPending());
}

TEST_F(ScriptObjectTest, DeleteArrayElementLeavesUndefined) {
    TZObjectBase* array = NewArray({1, 2, 3});
    TZObjectBase* store = array->GetSlot(1)->obj;
    // Index 1 is cleared. Index 5 lies past the three elements and is refused, as is a digit
    // string too long for an integer. "-1" is answered like a missing property, so it succeeds.
    const struct {
        const char* name;
        bool result;
    } cases[] = {{"1", true}, {"5", false}, {"99999999999999999999", false}, {"-1", true}};
    for (const auto& c : cases) {
        ScriptValue out = Undefined();
        JS_DefaultDelete(array, &out, c.name, false);
        EXPECT_EQ(out.real != 0, c.result) << c.name;
    }
    // Deleting neither shortens the store nor moves later elements: the count stays 3 and the last
    // element is still 3 at index 2.
    EXPECT_EQ(store->slot_count, 3);
    EXPECT_EQ(Value_Kind(store->GetSlot(1)), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(store->GetSlot(2)->real, 3);
}

TEST_F(ScriptObjectTest, ToPropertyDescriptor) {
    TZObjectBase* fn = NewCppFunction(GetterSeven);
    ScriptValue function = ObjectValue(fn);
    struct Field {
        const char* name;
        ScriptValue value;
    };
    // Result 1 refuses the descriptor. A getter or setter may not stand beside value or writable,
    // and a writable of false is refused too, since its presence is what counts. Undefined is
    // accepted as a half, but 5 is not callable. Attributes left out are off, so the first row
    // ends with just the two it names.
    const struct {
        const char* what;
        std::vector<Field> fields;
        int result;
        bool accessor;
        uint32_t flags;
    } cases[] = {
        {"value and attributes", {{"value", Real(4)}, {"enumerable", Bool(1)}, {"writable", Real(1)}}, 0, false,
         kValueEnumerable | kValueWritable},
        {"false attributes", {{"configurable", Bool(0)}, {"writable", Bool(0)}}, 0, false, 0},
        {"get not callable", {{"get", Real(5)}}, 1, false, 0},
        {"get with value", {{"value", Real(1)}, {"get", function}}, 1, false, 0},
        {"set with writable", {{"writable", Bool(0)}, {"set", function}}, 1, false, 0},
        {"both halves undefined", {{"get", Undefined()}, {"set", Undefined()}, {"configurable", Bool(1)}}, 0, true,
         kValueConfigurable},
        {"getter", {{"get", function}}, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TZObjectBase* desc = NewObject();
        for (const Field& f : c.fields) Define(desc, f.name, f.value, kAll);
        ScriptValue dv = ObjectValue(desc);
        ScriptValue out = Undefined();
        ASSERT_EQ(JS_ToPropertyDescriptor(&out, &dv), c.result);
        // The output is examined only after success.
        if (c.result != 0) continue;
        EXPECT_EQ(out.flags, c.flags);
        EXPECT_EQ(JS_IsDataDescriptor(&out), !c.accessor);
        if (c.accessor) {
            EXPECT_EQ(out.obj->object_kind, kObjectKindAccessorPair);
            // The row is picked by its text, so renaming it in the table means changing this line
            // as well. The other accessor row has both halves undefined and yields a pair with
            // neither filled.
            const bool hasGetter = std::string(c.what) == "getter";
            EXPECT_EQ(Value_Kind(out.obj->GetSlot(0)) == VALUE_ACCESSOR, hasGetter);
            EXPECT_NE(Value_Kind(out.obj->GetSlot(1)), uint32_t(VALUE_ACCESSOR));
        }
    }
    ScriptValue notObject = Real(1);
    ScriptValue out = Undefined();
    EXPECT_EQ(JS_ToPropertyDescriptor(&out, &notObject), 1);
}

TEST(ScriptValueTyping, SameValueAndToBoolean) {
    ScriptValue a = String("ab"), b = String("ab"), c = String("");
    // Kinds have to match before values are compared. NaN is not the same as itself here and the
    // two zeros are, booleans compare by truth so that 1 matches 2, and raw pointers never match,
    // even when both are null.
    const struct {
        ScriptValue x, y;
        bool same;
    } same[] = {
        {Real(NAN), Real(NAN), false}, {Real(0), Real(-0.0), true}, {Real(1), Int32(1), false},
        {Int32(5), Int32(5), true},    {Int64(5), Int64(6), false}, {Bool(1), Bool(2), true},
        {a, b, true},                  {a, c, false},               {OfKind(VALUE_NULL), OfKind(VALUE_NULL), true},
        {Undefined(), Undefined(), true}, {Ptr(nullptr), Ptr(nullptr), false},
    };
    for (const auto& s : same) EXPECT_EQ(JS_SameValue(&s.x, &s.y), s.same) << s.x.kind << " " << s.y.kind;

    // Zero of either sign, NaN, undefined and null are false. A value of 0.1 is true, so a real
    // must not be cut to an integer on the way.
    const struct {
        ScriptValue v;
        bool truth;
    } truths[] = {
        {Real(0), false}, {Real(-0.0), false}, {Real(NAN), false}, {Real(0.1), true}, {Int32(0), false},
        {Int64(3), true}, {a, true},           {c, false},         {Bool(0), false},  {Bool(1), true},
        {Undefined(), false}, {OfKind(VALUE_NULL), false},
    };
    for (const auto& t : truths) EXPECT_EQ(JS_ToBoolean(&t.v), t.truth) << t.v.kind << " " << t.v.real;
    Value_Free(&a);
    Value_Free(&b);
    Value_Free(&c);
}

TEST_F(ScriptObjectTest, CallableAndHasInstance) {
    TZObjectBase* fn = NewCppFunction(GetterSeven);
    ScriptValue fv = ObjectValue(fn);
    EXPECT_TRUE(JS_IsCallable(&fv));
    ScriptValue plain = ObjectValue(NewObject());
    EXPECT_FALSE(JS_IsCallable(&plain));
    // The routine can be null because the test only asks whether the object is callable and never
    // calls it.
    TZObjectBase* builtin = JS_NewBuiltinFunction(nullptr, 0);  // only [[Call_Cpp_Builtin]]
    ScriptValue bv = ObjectValue(builtin);
    EXPECT_FALSE(JS_IsCallable(&bv));
    ScriptValue number = Real(1);
    EXPECT_FALSE(JS_IsCallable(&number));

    // [[HasInstance]] follows the value's chain from its prototype to the function's companion.
    TZObjectBase* companion = NewObject();
    // Slot 0 holds no object yet, and this gets its own status so that a caller can tell it from a
    // plain no.
    EXPECT_EQ(JS_DefaultHasInstance(fn, &plain), 2);  // no companion yet
    *fn->GetSlot(0) = ObjectValue(companion);
    TZObjectBase* child = NewObject();
    // The companion sits two steps up, so a check of the direct prototype alone would fail here.
    child->prototype = NewObject();
    child->prototype->prototype = companion;
    ScriptValue cv = ObjectValue(child);
    EXPECT_EQ(JS_DefaultHasInstance(fn, &cv), 1);
    ScriptValue companionValue = ObjectValue(companion);
    EXPECT_EQ(JS_DefaultHasInstance(fn, &companionValue), 0);  // not its own instance
    // A number has no prototype chain to follow, so the answer is no and not an error.
    EXPECT_EQ(JS_DefaultHasInstance(fn, &number), 0);
}

namespace {
double g_builtinValue = 0;
// A variable routine passes its value through the pointer and returns a bool, unlike the built-in
// function signature, so it needs its own call member.
bool BuiltinGet(CInstance*, int32_t, ScriptValue* v) {
    *v = Real(g_builtinValue);
    return true;
}
bool BuiltinSet(CInstance*, int32_t, ScriptValue* v) {
    g_builtinValue = v->real;
    return true;
}
}  // namespace

TEST_F(ScriptObjectTest, BuiltinAccessorRunsVariableRoutines) {
    TZObjectBase* pair = JS_NewBuiltinAccessor(BuiltinGet, BuiltinSet);
    EXPECT_EQ(pair->object_kind, kObjectKindAccessorPair);
    TZObjectBase* getter = pair->GetSlot(0)->obj;
    TZObjectBase* setter = pair->GetSlot(1)->obj;
    EXPECT_STREQ(getter->class_name, "Function");
    // Built-in functions answer through Function.prototype's hook; read their own members here.
    EXPECT_EQ(JS_FindOwnCell(getter, "length")->real, 0);
    // The lengths give the argument counts: none for a getter, one for a setter.
    EXPECT_EQ(JS_FindOwnCell(setter, "length")->real, 1);
    EXPECT_EQ(JS_FindOwnCell(setter, "[[Call_Cpp_Builtin]]")->ptr, reinterpret_cast<void*>(&BuiltinSet));
    TZObjectBase* o = NewObject();
    Define(o, "hp", ObjectValue(pair), kValueEnumerable);
    g_builtinValue = 12;
    // The read finds the pair, takes the getter half and runs BuiltinGet, so the 12 comes from the
    // global and not from storage in the object.
    EXPECT_EQ(Get(o, "hp").real, 12);
    ScriptValue pv = ObjectValue(pair);
    ScriptValue v = Real(30);
    JS_CallSetter(o, &v, &pv);
    EXPECT_EQ(g_builtinValue, 30);

    TZObjectBase* getOnly = JS_NewBuiltinAccessor(BuiltinGet, nullptr);
    // A null routine leaves its half unset, so no function object exists that could be called by
    // mistake.
    EXPECT_EQ(Value_Kind(getOnly->GetSlot(1)), uint32_t(VALUE_UNSET));
}

TEST_F(ScriptObjectTest, DeepPrototypeChainDoesNotRecurse) {
    TZObjectBase* o = NewObject();
    Define(o, "root", Real(1), kAll);
    for (int i = 0; i < 20000; ++i) {
        TZObjectBase* next = TZObjectBase_New(0, VALUE_UNSET, false);
        // Objects made this way do not go through NewObject, so each link gets the default hook by
        // hand.
        next->get_own_property = JS_DefaultGetOwnProperty;
        next->prototype = o;
        o = next;
    }
    EXPECT_EQ(Get(o, "root").real, 1);
    // A miss is the longest walk, since it passes all 20000 links before it can answer unset.
    EXPECT_EQ(Get(o, "nothing").kind, uint32_t(VALUE_UNSET));
}

TEST(ScriptObjectSwitch, OffLeavesObjectsWithoutMemberTable) {
    // There is no fixture here, so the test sets the switch itself, both off and on.
    Header_SetInfoFlags(0);
    TZObjectBase* o = TZObjectBase_New(0, VALUE_UNSET, false);
    EXPECT_EQ(o->variables, nullptr);
    TZObjectBase_Free(o);
    // Turned on again before the second object is made, and left on at the end.
    Header_SetInfoFlags(kHeaderFlagScriptObjects);
    TZObjectBase* again = TZObjectBase_New(0, VALUE_UNSET, false);  // perhaps the pooled one
    // If the pool hands back the object freed above, the member table has to be added on reuse and
    // not only at first creation.
    EXPECT_NE(again->variables, nullptr);
    TZObjectBase_Free(again);
}

TEST_F(ScriptObjectTest, UnreachableCyclesAreCollected) {
    GC_Collect(nullptr);  // what earlier tests left behind
    // Counted after a full collection, so the later comparison concerns only the objects made in
    // the block below.
    const int32_t start = ObjectRegistry_Count();
    {
        // A cycle through members, prototypes and an accessor pair, reachable from no root.
        TZObjectBase* a = NewObject();
        TZObjectBase* b = NewObject();
        Define(a, "peer", ObjectValue(b), kAll);
        Define(b, "peer", ObjectValue(a), kAll);
        b->prototype = a;
        TZObjectBase* getter = NewCppFunction(GetterSeven);
        TZObjectBase* pair = TZObjectBase_New(2, VALUE_UNSET, false);
        pair->object_kind = kObjectKindAccessorPair;
        ScriptValue half = OfKind(VALUE_ACCESSOR);
        half.obj = getter;
        *pair->GetSlot(0) = half;
        // Closes a longer loop from a through the pair and its getter to b and back to a, so the
        // collector has to follow accessor halves as well as members.
        Define(getter, "owner", ObjectValue(b), kAll);
        Define(a, "acc", ObjectValue(pair), kValueConfigurable);
    }
    // Shows that the new objects were registered at all; without this the final equality could
    // hold for nothing.
    EXPECT_GT(ObjectRegistry_Count(), start);
    GC_Collect(nullptr);
    // Every object in the block is still referenced by another one or refers to one, so returning
    // to the starting count shows that collection goes by reachability from the roots.
    EXPECT_EQ(ObjectRegistry_Count(), start);
}
