// Maps: keys by hash and precision, set/add/replace results, iteration order by bucket, nested
// containers and the helpers other threads use.
#include <cstring>

#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
// Calls the map built-ins by name and compares each answer, and often the map's state afterwards,
// as a number or as text. The constructor makes map 0, so a body uses id 0 at once and the next
// map created is 1. Walk turns a map's string keys into one line of text, which shows the bucket
// order that the hash tests explain. Reported errors gather in the fixture, and Take hands them
// over and empties the store, so a message must be taken before the next call whose errors matter.
// The later tests use the C++ helpers instead and read their effects back through the same
// built-ins.
class DsMaps : public DsTest {
protected:
    DsMaps() { Call("ds_map_create"); }
    // String keys in iteration order, walked with find_first and find_next.
    std::string Walk(int map = 0) {
        // Works for string keys only: a number key comes back from Str as text such as "n:1", and
        // passing that on would look up a string that is not in the map.
        std::string keys;
        // The limit of 200 counts characters of the joined text, not keys, so a walk that ran in a
        // circle would still end.
        for (std::string k = Str("ds_map_find_first", map); k != "<undefined>" && keys.size() < 200;
             k = Str("ds_map_find_next", map, k))
            keys += (keys.empty() ? "" : ",") + k;
        return keys;
    }
};
}  // namespace

// The empty key leaves the register at its starting value of all ones, so no final inversion is
// applied. Undefined has the fixed hash 0.
TEST_F(DsMaps, HashesAreTheCrcRegisterOverTheKeyBytes) {
    struct Case {
        ScriptValue key;
        uint32_t hash;
    };
    ScriptValue b = test::String("b"), c = test::String("c"), a = test::String("a"), empty = test::String("");
    const Case cases[] = {
        {b, 0x8E411006u}, {c, 0xF9462090u}, {a, 0x174841BCu}, {empty, 0xFFFFFFFFu}, {test::Undefined(), 0},
    };
    for (const Case& k : cases) EXPECT_EQ(Ds_HashValue(&k.key), k.hash) << test::Text(k.key);
    // int32 5 and bool true hash as the numbers 5 and 1; 0 and -0 fall in buckets 150 and 182.
    ScriptValue five = test::Real(5), i5 = test::Int32(5), one = test::Real(1), yes = test::Bool(1);
    EXPECT_EQ(Ds_HashValue(&i5), Ds_HashValue(&five));
    EXPECT_EQ(Ds_HashValue(&yes), Ds_HashValue(&one));
    // The two zeros compare equal as doubles but differ in the sign bit, and the hash runs over
    // the bytes.
    ScriptValue zero = test::Real(0.0), negativeZero = test::Real(-0.0);
    // The mask keeps the low byte of the hash, which is the bucket number when there are 256
    // buckets.
    EXPECT_EQ(Ds_HashValue(&zero) & 255, 150u);
    EXPECT_EQ(Ds_HashValue(&negativeZero) & 255, 182u);
    // Only the strings are freed by hand, and only after the last use of the table filled from
    // them. Numbers and bools hold no storage.
    for (ScriptValue* v : {&a, &b, &c, &empty}) Value_Free(v);
}

// All steps run on one map in this order, so each row depends on the keys left by the rows before
// it.
TEST_F(DsMaps, AddSetReplaceAndTheirResults) {
    struct Step {
        const char* name;
        const char* key;
        double value;
        const char* result;  // the call's answer
        double stored;       // the key's value afterwards
    };
    // Add answers 1 for a new key, or 0 and keeps the old value: "a" stays 1 when 5 is offered.
    // The post form of set answers the value before the change, but for a new key the value just
    // stored. The pre form answers the new value. Replace stores in either case and answers
    // whether the key was there: 0 for 6, then 1 for 7.
    const Step steps[] = {
        {"ds_map_add", "a", 1, "n:1", 1},        {"ds_map_add", "a", 5, "n:0", 1},
        {"ds_map_set", "a", 2, "<undefined>", 2}, {"ds_map_set_post", "new", 5, "n:5", 5},
        {"ds_map_set", "x", 3, "<undefined>", 3}, {"ds_map_set_post", "x", 9, "n:3", 9},
        {"ds_map_set_pre", "x", 4, "n:4", 4},    {"ds_map_replace", "r", 6, "n:0", 6},
        {"ds_map_replace", "r", 7, "n:1", 7},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Str(s.name, 0, s.key, s.value), s.result) << s.name << " " << s.key;
        EXPECT_EQ(Num("ds_map_find_value", 0, s.key), s.stored) << s.name << " " << s.key;
    }
    // The keys are "a", "new", "x" and "r".
    EXPECT_EQ(Num("ds_map_size", 0), 4);
    EXPECT_EQ(Num("ds_map_exists", 0, "r"), 1);
    Call("ds_map_delete", 0, "r");
    EXPECT_EQ(Num("ds_map_exists", 0, "r"), 0);
    EXPECT_EQ(Str("ds_map_find_value", 0, "r"), "<undefined>");
    EXPECT_EQ(Num("ds_map_empty", 0), 0);
    // Clearing empties the map but keeps its id, so the next call still answers.
    Call("ds_map_clear", 0);
    EXPECT_EQ(Num("ds_map_empty", 0), 1);
}

TEST_F(DsMaps, NumbersOfEveryKindAreOneKeyButSignedZerosAreTwo) {
    Call("ds_map_add", 0, 1, "number");
    EXPECT_EQ(Num("ds_map_add", 0, Val::Own(test::Int32(1)), "int"), 0);
    EXPECT_EQ(Num("ds_map_add", 0, Val::Own(test::Bool(1)), "bool"), 0);
    EXPECT_EQ(Str("ds_map_find_value", 0, Val::Own(test::Int32(1))), "number");
    Call("ds_map_add", 0, 0.0, "zero");
    EXPECT_EQ(Num("ds_map_add", 0, -0.0, "minus zero"), 1);
    // The three keys are 1, 0 and -0; the int32 and bool forms of 1 were refused as duplicates.
    EXPECT_EQ(Num("ds_map_size", 0), 3);
    // Keys are exact doubles whatever the precision...
    EXPECT_EQ(Num("ds_map_exists", 0, 1 + 1e-12), 0);
    // ...but find_next compares with it.
    EXPECT_NE(Str("ds_map_find_next", 0, 1 + 1e-12), "<undefined>");
}

// The low hash bytes of "b", "c" and "a" are 0x06, 0x90 and 0xBC, that is buckets 6, 144 and 188,
// hence the order b, c, a.
TEST_F(DsMaps, IterationFollowsTheBucketsNotTheInsertionOrder) {
    for (const char* k : {"a", "b", "c"}) Call("ds_map_add", 0, k, 1);
    EXPECT_EQ(Walk(), "b,c,a");
    EXPECT_EQ(Str("ds_map_find_last", 0), "a");
    EXPECT_EQ(Str("ds_map_find_previous", 0, "b"), "<undefined>");
    EXPECT_EQ(Str("ds_map_find_previous", 0, "a"), "c");
    EXPECT_EQ(Str("ds_map_find_next", 0, "a"), "<undefined>");
    // An absent key has no neighbours: both directions give undefined, the same answer as at
    // either end of the map.
    EXPECT_EQ(Str("ds_map_find_next", 0, "zz"), "<undefined>");
    EXPECT_EQ(Str("ds_map_find_previous", 0, "zz"), "<undefined>");
    // Two keys of one bucket keep their insertion order (a 1-bucket map has one chain).
    EXPECT_EQ(Num("ds_map_create", 1), 1);
    for (const char* k : {"z", "y", "x"}) Call("ds_map_add", 1, k, 1);
    EXPECT_EQ(Walk(1), "z,y,x");
    // Map 2 was never created. The answer looks like that of an empty map, and only the reported
    // error tells them apart.
    EXPECT_EQ(Str("ds_map_find_first", 2), "<undefined>");
    EXPECT_EQ(errors.Take(), kDsBadIndex);
}

// A walk with find_next goes on from wherever the given key now stands.
TEST_F(DsMaps, FindNextOverAMapChangedMeanwhile) {
    for (const char* k : {"a", "b", "c"}) Call("ds_map_add", 0, k, 1);
    // The fetched key is kept here and passed by reference twice, the second time after the map
    // has dropped "b".
    Val first = Call("ds_map_find_first", 0);  // "b"
    // "c" stood between "b" and "a", so the step from "b" now leads straight to "a".
    Call("ds_map_delete", 0, "c");
    EXPECT_EQ(Str("ds_map_find_next", 0, Val::Ref(first.v)), "a");
    Call("ds_map_delete", 0, "b");
    // The key given is gone: the walk ends.
    EXPECT_EQ(Str("ds_map_find_next", 0, Val::Ref(first.v)), "<undefined>");
    // "c" goes back into bucket 144, ahead of "a" in 188, although it was added last.
    Call("ds_map_add", 0, "c", 2);
    EXPECT_EQ(Walk(), "c,a");
}

TEST_F(DsMaps, NestedListsAndMapsAreOwnedThroughTheirMarks) {
    Call("ds_list_create");
    Call("ds_list_create");
    // The nested list has id 1 while the map has id 0, so mixing up the two would show.
    EXPECT_EQ(Num("ds_map_add_list", 0, "l", 1), 1);
    EXPECT_EQ(Num("ds_map_find_value", 0, "l"), 1);  // marks cleared on the way out
    // After a delete the list survives the map.
    Call("ds_map_delete", 0, "l");
    // The key was deleted first, so the map no longer holds a mark for list 1 when it is
    // destroyed.
    Call("ds_map_destroy", 0);
    EXPECT_EQ(Num("ds_exists", 1, eDsType_List), 1);
    // Kept, it goes with the map.
    Call("ds_map_create");
    // The new map has id 0 again, and list 1 is still alive to be nested a second time.
    Call("ds_map_add_list", 0, "l", 1);
    Call("ds_map_destroy", 0);
    EXPECT_EQ(Num("ds_exists", 1, eDsType_List), 0);
    EXPECT_EQ(errors.Take(), "");
}

// Rows share one map and one key, so their order matters. Add refuses an int32 0 with a message
// although list 0 exists, while replace with the same id answers 0 and reports nothing. In the
// last two rows the id is good and "k" exists, so add answers 0 and replace answers 1.
TEST_F(DsMaps, NestedIdsAreCheckedWithTheirMessages) {
    Call("ds_list_create");
    struct Case {
        const char* name;
        Val id;
        const char* result;
        // Empty when the call must report nothing.
        const char* message;
    };
    Case cases[] = {
        {"ds_map_add_list", Val(5), "n:0", "Invalid list index for value"},
        {"ds_map_add_list", Val::Own(test::Int32(0)), "n:0", "Invalid list index for value"},
        {"ds_map_add_map", Val(3), "n:0", "Invalid map index for value"},
        {"ds_map_replace_list", Val::Own(test::Int32(0)), "n:0", ""},
        {"ds_map_replace_list", Val(4), "n:0", "Invalid list index for value"},
        {"ds_map_replace_map", Val(0), "n:0", "Unable to use same map for replace"},
        {"ds_map_replace_map", Val(9), "n:0", "Invalid map index for value"},
        {"ds_map_add_list", Val(0), "n:0", ""},  // "k" is there by now
        {"ds_map_replace_list", Val(0), "n:1", ""},
    };
    for (Case& c : cases) {
        EXPECT_EQ(Str(c.name, 0, "k", Val::Ref(c.id.v)), c.result) << c.name;
        // Taken after every row, so a message cannot be credited to a later one.
        EXPECT_EQ(errors.Take(), c.message) << c.name;
    }
}

TEST_F(DsMaps, CopiesShareTheNestedIds) {
    Call("ds_map_create");
    Call("ds_list_create");
    Call("ds_map_add_list", 1, "l", 0);
    Call("ds_map_add", 1, "n", 3);
    Call("ds_map_add", 0, "old", 1);
    // The target comes first and the source second: map 0 loses "old" and receives the two entries
    // of map 1.
    Call("ds_map_copy", 0, 1);
    EXPECT_EQ(Num("ds_map_size", 0), 2);
    EXPECT_EQ(Num("ds_map_exists", 0, "old"), 0);
    Call("ds_map_destroy", 1);
    // Destroying the source took list 0 with it. The copy still answers id 0, which now names no
    // list.
    EXPECT_EQ(Num("ds_exists", 0, eDsType_List), 0);
    EXPECT_EQ(Num("ds_map_find_value", 0, "l"), 0);
    // A copy onto itself changes nothing.
    Call("ds_map_copy", 0, 0);
    // Emptying the target before reading the source would have left 0 here.
    EXPECT_EQ(Num("ds_map_size", 0), 2);
}

TEST_F(DsMaps, HelpersForOtherSubsystems) {
    // A null text makes the entry a number; otherwise the text is stored and the number is
    // ignored.
    const DsMapPair pairs[] = {{"id", 4, nullptr}, {"url", 0, "http://x"}};
    const int32_t id = DsMap_CreateFromPairs(2, pairs);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Num("ds_map_find_value", id, "id"), 4);
    EXPECT_EQ(Str("ds_map_find_value", id, "url"), "http://x");
    EXPECT_TRUE(DsMap_AddRealLocked(id, "status", 0));
    // The key is already there, so a value of another kind is refused too.
    EXPECT_FALSE(DsMap_AddStringLocked(id, "status", "again"));
    EXPECT_FALSE(DsMap_AddRealLocked(9, "k", 1));
    // No pairs, with a null array, still makes a map, and it is empty.
    EXPECT_EQ(DsMap_CreateFromPairs(0, nullptr), 2);
    EXPECT_EQ(Num("ds_map_size", 2), 0);
}

TEST_F(DsMaps, TypedAddsForOtherSubsystems) {
    Call("ds_list_create");
    EXPECT_TRUE(DsMap_AddInt(0, "i", 3));
    // The value lies beyond the int32 range and is read back through the 64-bit field below.
    EXPECT_TRUE(DsMap_AddInt64(0, "big", 1LL << 40));
    EXPECT_TRUE(DsMap_AddString(0, "s", "text"));
    EXPECT_TRUE(DsMap_AddList(0, "l", 0));
    EXPECT_FALSE(DsMap_AddReal(0, "i", 4));
    EXPECT_EQ(Num("ds_map_find_value", 0, "i"), 3);
    EXPECT_EQ(Call("ds_map_find_value", 0, "big").v.v64, 1LL << 40);
    EXPECT_EQ(Str("ds_map_find_value", 0, "s"), "text");
    EXPECT_FALSE(DsMap_AddList(0, "bad", 5));
    EXPECT_EQ(errors.Take(), "Invalid list index for value");
    // DsMap_AddReal reports a missing map, while DsMap_TryAddReal below only answers false, as it
    // does for a null key. It also answers true for "i", which is already there, where
    // DsMap_AddReal answered false.
    EXPECT_FALSE(DsMap_AddReal(4, "k", 1));
    EXPECT_EQ(errors.Take(), kDsBadIndex);
    EXPECT_FALSE(DsMap_TryAddReal(4, "k", 1));
    EXPECT_FALSE(DsMap_TryAddReal(0, nullptr, 1));
    EXPECT_TRUE(DsMap_TryAddReal(0, "i", 9));
    EXPECT_EQ(errors.Take(), "");
    // The list was added with its mark, so clearing the map destroys it.
    DsMap_Clear(0);
    EXPECT_EQ(Num("ds_exists", 0, eDsType_List), 0);
}

// Two keys of different kinds whose hashed bytes agree share a hash: delete takes only the key
// it was given.
TEST_F(DsMaps, DeleteTellsApartKeysThatShareAHash) {
    const double one = 1.0;
    uint64_t bits;
    std::memcpy(&bits, &one, 8);
    // The pointer carries the 64 bits of the double 1.0. It serves only as a key and is never
    // followed here, and the match needs a 64-bit uintptr_t.
    Val pointer = Val::Own(test::Ptr(reinterpret_cast<void*>(uintptr_t(bits))));
    const ScriptValue number = test::Real(1);
    EXPECT_EQ(Ds_HashValue(&pointer.v), Ds_HashValue(&number));
    Call("ds_map_add", 0, 1, "number");
    Call("ds_map_add", 0, Val::Ref(pointer.v), "pointer");
    EXPECT_EQ(Num("ds_map_size", 0), 2);
    // Both keys sit in one chain with equal hashes, so the delete has to compare the keys
    // themselves.
    Call("ds_map_delete", 0, Val::Ref(pointer.v));
    EXPECT_EQ(Str("ds_map_find_value", 0, 1), "number");
    EXPECT_EQ(Num("ds_map_size", 0), 1);
    // The pointer key is gone by now; a match by hash alone would remove the number instead.
    Call("ds_map_delete", 0, Val::Ref(pointer.v));
    EXPECT_EQ(Num("ds_map_size", 0), 1);
}
