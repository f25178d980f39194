/*
 * Checks which property names an iteration yields and in what order. Names runs an iterator on the
 * stack from Init through Next to Finish and gathers the keys, while the for-in tests use a heap
 * iterator that they must delete. Elements and named slots come before hashed members, newer
 * members of a bucket come before older ones, and own names come before inherited ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_VariableList.h"
#include "Files/Javascript/JS_Iterator.h"
#include "tests/code/JS_TestSupport.h"

using namespace jstest;

namespace {

class ScriptIteration : public JSRuntimeTest {
protected:
    // A mask of 0 lets every attribute setting through; otherwise a property needs the masked
    // attribute to be listed.
    static std::vector<std::string> Names(TZObjectBase* o, uint32_t mask, bool follow) {
        JS_PropertyIterator it;
        JS_PropertyIterator_Init(&it, o, mask);
        // Init has no argument for this choice, so it is set on the iterator before the first
        // Next.
        it.followPrototypes = follow;
        std::vector<std::string> names;
        ScriptValue key = Undefined();
        while (JS_PropertyIterator_Next(&it, &key)) {
            names.push_back(Text(key));
            // Each Next writes a new string into the same key, so the last one is freed on every
            // pass.
            Value_Free(&key);
        }
        JS_PropertyIterator_Finish(&it);
        return names;
    }
    // Two names whose member-table hashes share a bucket, and one in another bucket.
    static void SameBucketNames(std::string* first, std::string* second) {
        VariableNode* a = CVariableList::NewNamedNode("b");
        // The low six bits of the hash pick one of 64 buckets. The number is read before the
        // node's values are freed.
        const int32_t bucket = a->hash & 63;
        CVariableList::FreeNodeValues(a);
        // Tries n0, n1 and so on with no upper limit, and stops at the first name that shares the
        // bucket of "b".
        for (int i = 0;; ++i) {
            std::string name = "n" + std::to_string(i);
            VariableNode* n = CVariableList::NewNamedNode(name.c_str());
            const bool same = (n->hash & 63) == bucket;
            CVariableList::FreeNodeValues(n);
            if (same) {
                *first = "b";
                *second = name;
                return;
            }
        }
    }
    // Slots start out unset, and an unset slot in the store is a hole, so the array has only holes
    // until a test fills it. The array object points to the store from slot 1.
    static TZObjectBase* NewArray(int32_t count) {
        TZObjectBase* store = TZObjectBase_New(count, VALUE_UNSET, false);
        TZObjectBase* array = NewObject();
        array->class_name = "Array";
        ScriptValue s = ObjectValue(store);
        Value_CopyAssign(array->GetSlot(1), &s);
        return array;
    }
};

}  // namespace

TEST_F(ScriptIteration, SlotsThenMembersNewestFirstInABucket) {
    std::string older, newer;
    SameBucketNames(&older, &newer);
    TZObjectBase* o = NewObject();
    Define(o, older.c_str(), Real(1));
    // Defined second but listed first, because "x" sits in a named slot. The other two share a
    // bucket where a new member goes to the head, so the last one defined precedes the first.
    Define(o, "x", Real(2));
    Define(o, newer.c_str(), Real(3));
    const std::vector<std::string> names = Names(o, 0, false);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "x");
    EXPECT_EQ(names[1], newer);
    EXPECT_EQ(names[2], older);
}

TEST_F(ScriptIteration, FiltersByAttributesAndSkipsInternalMembers) {
    TZObjectBase* o = NewObject();  // carries "[[Delete]]" and "[[DefineOwnProperty]]"
    Define(o, "shown", Real(1), kAll);
    Define(o, "hidden", Real(1), kValueWritable);
    // Two opening brackets without the closing pair do not make a name internal, so this one is
    // listed while "[[Mine]]" is not.
    Define(o, "[[", Real(1), kAll);
    Define(o, "[[Mine]]", Real(1), kAll);
    Define(o, "undef", Undefined(), kAll);
    auto all = Names(o, 0, false);
    // Order across buckets depends on the hashes, so both lists are sorted before comparing.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"[[", "hidden", "shown", "undef"}));
    auto enumerable = Names(o, kValueEnumerable, false);
    std::sort(enumerable.begin(), enumerable.end());
    EXPECT_EQ(enumerable, (std::vector<std::string>{"[[", "shown", "undef"}));
}

TEST_F(ScriptIteration, ElementsComeBeforeMembersAndHolesAreSkipped) {
    TZObjectBase* array = NewArray(4);
    TZObjectBase* store = JS_ElementStore(array);
    *store->GetSlot(0) = WithFlags(Real(0), kAll);
    *store->GetSlot(1) = WithFlags(Undefined(), kAll);  // a deleted element: still yielded
    *store->GetSlot(3) = WithFlags(Real(3), kAll);      // element 2 is a hole
    Define(array, "extra", Real(9));
    // Indices come out as text in rising order. Slot 2 was never written and is passed over.
    EXPECT_EQ(Names(array, kValueEnumerable, false), (std::vector<std::string>{"0", "1", "3", "extra"}));
}

TEST_F(ScriptIteration, PrototypeNamesOnlyWhenNotShadowed) {
    // Values decide whether an inherited name is hidden: 1 over 2 yields "p" once, but 5 over 5
    // yields it from both objects.
    const struct {
        double own;
        double inherited;
        size_t times;
    } cases[] = {{1, 2, 1}, {5, 5, 2}};
    for (const auto& c : cases) {
        TZObjectBase* proto = NewObject();
        Define(proto, "p", Real(c.inherited));
        Define(proto, "q", Real(0));
        TZObjectBase* o = NewObject();
        o->prototype = proto;
        Define(o, "p", Real(c.own));
        auto names = Names(o, kValueEnumerable, true);
        EXPECT_EQ(size_t(std::count(names.begin(), names.end(), "p")), c.times);
        EXPECT_EQ(std::count(names.begin(), names.end(), "q"), 1);
    }
}

TEST_F(ScriptIteration, ForInHelpersEndLoopsAndReportMisuse) {
    TZObjectBase* proto = NewObject();
    Define(proto, "inherited", Real(1));
    TZObjectBase* o = NewObject();
    o->prototype = proto;
    Define(o, "own", Real(1));
    // The value carries the bare iterator pointer, which stays allocated until
    // F_JS_ForInIteratorDelete is called on it.
    ScriptValue it = OfKind(VALUE_ITERATOR);
    it.ptr = JS_NewForInIterator(o);
    ScriptValue name = Undefined();
    F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &it);
    EXPECT_EQ(Text(name), "own");
    Value_Free(&name);
    F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &it);
    EXPECT_EQ(Text(name), "inherited");  // the prototype's iterator is running now
    Value_Free(&name);
    // Ending the loop early frees the prototype iterators too (the sanitizer checks).
    F_JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &it);

    // Undefined in the iterator's place ends the loop quietly, whereas a number there is reported
    // as misuse.
    ScriptValue undefined = Undefined();
    F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &undefined);
    EXPECT_EQ(name.kind, VALUE_UNDEFINED);
    EXPECT_EQ(errors.Take(), "");
    ScriptValue number = Real(1);
    F_JS_ForInIteratorGetNext(&name, nullptr, nullptr, 1, &number);
    EXPECT_EQ(errors.Take(),
              "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
    F_JS_ForInIteratorDelete(nullptr, nullptr, nullptr, 1, &number);
    EXPECT_NE(errors.Take(), "");
}

TEST_F(ScriptIteration, DeepPrototypeChainsNeitherRecurseNorRepeat) {
    TZObjectBase* top = NewObject();
    Define(top, "root", Real(1));
    TZObjectBase* o = top;
    // With 100000 levels, a walk that used a native call per prototype could exhaust the stack.
    for (int i = 0; i < 100000; ++i) {
        TZObjectBase* next = NewObject();
        next->prototype = o;
        o = next;
    }
    JS_PropertyIterator* it = JS_NewForInIterator(o);
    ScriptValue key = Undefined();
    // This one call passes all the levels that have nothing to list and stops at the top object.
    ASSERT_TRUE(JS_PropertyIterator_Next(it, &key));
    EXPECT_EQ(Text(key), "root");
    Value_Free(&key);
    EXPECT_FALSE(JS_PropertyIterator_Next(it, &key));
    JS_DeleteForInIterator(it);
}
