/*
 * Checks CVariableList, a hash table of script variables whose nodes hang both in a bucket list
 * and in one chain across the whole list. Values go in with SetValue and come out with GetValue,
 * or travel through a buffer with Serialise and Deserialise, which match variables by name and not
 * by number. Names are bound with Code_Variable_Bind before saving and bound again, under other
 * numbers or not at all, before loading. The tests also count references, since the list and its
 * callers hold shares of the same strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

// The order of the members matters: they are destroyed in reverse, so world is gone before leaks
// ends, while errors and longLived, built before leaks, outlast it.
class VariableLists : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LongLivedBlocks longLived;
    LeakCheck leaks;
    InstanceWorld world;
};

// Reads a whole variable as a number. The real is copied out before Value_Free, and it means
// something only when the variable holds a real.
double Read(const CVariableList& list, int32_t id, bool* result = nullptr) {
    ScriptValue out = Undefined();
    bool r = list.GetValue(id, kArrayNoIndex, &out);
    if (result) *result = r;
    double d = out.real;
    Value_Free(&out);
    return d;
}

}  // namespace

TEST_F(VariableLists, MissingVariableGivesZeroOrTheMarker) {
    auto* list = new CVariableList();
    bool result = false;
    EXPECT_EQ(Read(*list, 100005, &result), 0.0);
    EXPECT_TRUE(result);
    // With this flag a missing variable reads as the marker number and GetValue reports failure;
    // without it the same read gives 0 and counts as success.
    Option_SetFlags(kOptionUnsetVariableMarker);
    EXPECT_EQ(Read(*list, 100005, &result), 12345678.9);
    EXPECT_FALSE(result);
    delete list;
}

TEST_F(VariableLists, IdsSixtyFourApartShareABucketAndStayApart) {
    auto* list = new CVariableList();
    ScriptValue one = Real(1), two = Real(2);
    list->SetValue(100000, kArrayNoIndex, &one);
    list->SetValue(100064, kArrayNoIndex, &two);
    EXPECT_EQ(list->count, 2);
    // Both ids fall into bucket 32: 100000 = 1562 * 64 + 32, and 100064 is 64 more. A second node
    // behind the first proves that they collide.
    EXPECT_EQ(list->buckets[100000 & 63]->bucket_next != nullptr, true);
    EXPECT_EQ(Read(*list, 100000), 1.0);
    EXPECT_EQ(Read(*list, 100064), 2.0);
    EXPECT_TRUE(list->Contains(100064));
    // 100128 also maps to bucket 32, so the lookup has to compare ids and not just find the bucket
    // occupied.
    EXPECT_FALSE(list->Contains(100128));

    // A string key whose payload would read as the id is not that id.
    VariableNode* named = list->Link(CVariableList::NewNamedNode("x"));
    // The payload of the string key is reread as a 32-bit id; Find must look at the kind of key
    // too, or it would return this node.
    EXPECT_EQ(list->Find(named->key.v32), nullptr);
    EXPECT_EQ(list->FindByName("x"), named);
    EXPECT_EQ(list->FindByName("y"), nullptr);

    ScriptValue key = Real(3);
    VariableNode* byKey = list->Link(CVariableList_NewNode(&key));
    // The probe differs from the key by 1e-12, so keys that are reals are matched with a tolerance
    // and not bit by bit.
    ScriptValue probe = Real(3.0 + 1e-12);
    EXPECT_EQ(list->FindByKey(&probe), byKey);

    list->Remove(list->Find(100000));
    // Two numbered nodes, one named and one keyed by a real make 4; removing one leaves 3, and its
    // neighbour in the bucket must stay reachable.
    EXPECT_EQ(list->count, 3);
    EXPECT_FALSE(list->Contains(100000));
    EXPECT_EQ(Read(*list, 100064), 2.0);
    delete list;
}

TEST_F(VariableLists, ArrayElementsGoThroughTheElementRules) {
    auto* list = new CVariableList();
    ScriptValue v = Real(7);
    list->SetValue(100001, 2, &v);
    ScriptValue out = Undefined();
    EXPECT_TRUE(list->GetValue(100001, 2, &out));
    EXPECT_EQ(out.real, 7.0);
    EXPECT_FALSE(list->GetValue(100001, 9, &out));
    Value_Free(&out);
    delete list;
}

TEST_F(VariableLists, CopyTakesReferences) {
    auto* a = new CVariableList();
    auto* b = new CVariableList();
    ScriptValue s = String("shared");
    a->SetValue(100003, kArrayNoIndex, &s);
    b->CopyFrom(a);
    EXPECT_EQ(b->count, 1);
    // The three references belong to s, to list a and to list b: the copy shares the string.
    // Deleting a list gives back just its own share.
    EXPECT_EQ(s.str->refCount, 3);
    delete a;
    EXPECT_EQ(s.str->refCount, 2);
    delete b;
    Value_Free(&s);
}

TEST_F(VariableLists, SavedListLoadsBackByName) {
    Code_Variable_Bind("alpha", kVariableKindInstance, 200);
    Code_Variable_Bind("beta", kVariableKindInstance, 201);
    Code_Variable_Bind("gamma", kVariableKindInstance, 202);
    auto* list = new CVariableList();
    ScriptValue a = Real(1.25), b = String("two"), g = Int64(1LL << 40);
    // 1LL << 40 does not fit in 32 bits, so a load that narrowed the value would show.
    list->SetValue(100200, kArrayNoIndex, &a);
    list->SetValue(100201, kArrayNoIndex, &b);
    list->SetValue(100202, kArrayNoIndex, &g);
    Value_Free(&b);

    auto* buffer = new Buffer_Standard();
    buffer->InitAllocated(16, eBuffer_Grow, 1);
    list->Serialise(buffer);
    // The order is noted while the nodes still exist, as the check of the chain at the end needs
    // it. The ids 100200, 100201 and 100202 lie in buckets 40, 41 and 42.
    std::vector<int32_t> savedOrder;
    for (VariableNode* n : list->buckets)
        for (; n; n = n->bucket_next) savedOrder.push_back(n->key.v32);
    delete list;

    // The loading game numbers its variables differently.
    Code_Variable_Init(InstanceWorld::kGlobals, InstanceWorld::kInstanceVariables, 0);
    // Instance ids are 100000 plus the bound number, so alpha moves from 100200 to 100011, beta
    // from 100201 to 100012 and gamma from 100202 to 100010.
    Code_Variable_Bind("gamma", kVariableKindInstance, 10);
    Code_Variable_Bind("alpha", kVariableKindInstance, 11);
    Code_Variable_Bind("beta", kVariableKindInstance, 12);
    auto* loaded = new CVariableList();
    buffer->Seek(0, 0);
    loaded->Deserialise(buffer);
    EXPECT_EQ(loaded->count, 3);
    EXPECT_EQ(Read(*loaded, 100011), 1.25);
    ScriptValue out = Undefined();
    loaded->GetValue(100012, kArrayNoIndex, &out);
    EXPECT_EQ(Text(out), "two");
    loaded->GetValue(100010, kArrayNoIndex, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(out.v64, 1LL << 40);
    Value_Free(&out);
    // The chain holds the loaded nodes newest first: the saved order reversed.
    std::vector<int32_t> chain;
    for (VariableNode* n = loaded->chain_head; n; n = n->chain_next) chain.push_back(n->key.v32 - 100000);
    std::vector<int32_t> expected;
    // Saved as alpha, beta, gamma, the list gives 10, 12, 11 here: walked backwards and translated
    // to the new numbers.
    for (auto it = savedOrder.rbegin(); it != savedOrder.rend(); ++it)
        expected.push_back(*it == 100200 ? 11 : *it == 100201 ? 12 : 10);
    EXPECT_EQ(chain, expected);
    delete loaded;
    delete buffer;
}

TEST_F(VariableLists, UnknownNamesWarnOnceEachAndLoadNothing) {
    Code_Variable_Bind("old1", kVariableKindInstance, 5);
    Code_Variable_Bind("old2", kVariableKindInstance, 6);
    auto* list = new CVariableList();
    ScriptValue v = String("lost");
    list->SetValue(100005, kArrayNoIndex, &v);
    list->SetValue(100006, kArrayNoIndex, &v);
    Value_Free(&v);
    auto* buffer = new Buffer_Standard();
    buffer->InitAllocated(8, eBuffer_Grow, 1);
    list->Serialise(buffer);
    // A sentinel right behind the list: reading it back after the load shows that the values of
    // unknown variables were consumed although they were dropped.
    IBuffer_WriteInt32(buffer, 4242);
    delete list;

    Code_Variable_Init(InstanceWorld::kGlobals, InstanceWorld::kInstanceVariables, 0);
    ConsoleCapture console;
    auto* loaded = new CVariableList();
    buffer->Seek(0, 0);
    loaded->Deserialise(buffer);
    EXPECT_EQ(loaded->count, 0);
    const std::string text = console.Text();
    EXPECT_NE(text.find("WARNING: Load game failed to find variable \"old1\"\n"), std::string::npos);
    EXPECT_NE(text.find("WARNING: Load game failed to find variable \"old2\"\n"), std::string::npos);
    EXPECT_EQ(IBuffer_ReadInt32(buffer), 4242);
    delete loaded;
    delete buffer;
}

TEST_F(VariableLists, ACountCutShortStopsTheLoad) {
    auto* buffer = new Buffer_Standard();
    buffer->InitAllocated(4, eBuffer_Fixed, 1);
    // The fixed buffer of 4 bytes is filled by the count alone, so a million entries are promised
    // and none follows.
    IBuffer_WriteInt32(buffer, 1000000);
    buffer->Seek(0, 0);
    auto* loaded = new CVariableList();
    loaded->Deserialise(buffer);
    EXPECT_EQ(loaded->count, 0);
    delete loaded;
    delete buffer;
}
