/*
 * Exercises the instance runtime through one fixture: construction defaults, member cells, name
 * maps, the object registry and the lists that instances sit on. The tests build an object record
 * in the world, make instances of it, change them through the public calls and then read the raw
 * fields to see what was stored. Member tests follow a value from a name or slot number to a cell
 * in the instance's map or to a node in its variable list. List tests compare the linked lists
 * with plain vectors that model the expected order. Flags, bindings and lookups that a constructor
 * or setter consults have to be in place before that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Code/Code_NameMap.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Run/Run_Listed.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

// Members are built in this order and destroyed in reverse, so the world is torn down while the
// leak check and the error capture still exist. Keep the world last when adding a member.
class Instances : public ::testing::Test {
protected:
    ScriptErrorCapture errors;
    LongLivedBlocks longLived;
    LeakCheck leaks;
    InstanceWorld world;
};

// A link that is on no list points to itself in both directions and has no owner, so a null next
// pointer would not count as unlinked here.
bool SelfLinked(const InstanceLink& link) {
    return link.next == &link && link.previous == &link && link.owner == nullptr;
}

}  // namespace

TEST_F(Instances, NewInstanceHasTheDefaults) {
    // Sprite 7, depth -15 and mask 3 differ from the constructor's own defaults, so finding them
    // on the instance shows they were copied from the record. Visible is left out of the flags and
    // has to come out as 0.
    const int32_t obj = world.AddObject("obj_car", -1, 7, -15, kObjectFlagSolid | kObjectFlagPersistent, 3);
    // The pass count goes into creation_stamp. Two passes before the construction make the
    // expected stamp 2, which a field merely left at zero could not match.
    Run_NextPass();
    Run_NextPass();
    auto* i = new CInstance(10.5f, -20.0f, 100123, obj, true);

    EXPECT_EQ(i->image_blend, 0xFFFFFFu);
    EXPECT_EQ(i->gravity_direction, 270.0f);
    for (int n = 0; n < kInstanceAlarmCount; ++n) EXPECT_EQ(i->alarm[n], -1) << n;
    EXPECT_EQ(i->path_index, -1);
    EXPECT_EQ(i->timeline_index, -1);
    EXPECT_EQ(i->path_scale, 1.0f);
    EXPECT_EQ(i->timeline_speed, 1.0f);
    EXPECT_EQ(i->layer, -1);
    EXPECT_EQ(i->mouse_state, 2u);
    EXPECT_EQ(i->image_speed, 1.0f);
    EXPECT_EQ(i->image_xscale, 1.0f);
    EXPECT_EQ(i->image_yscale, 1.0f);
    EXPECT_EQ(i->image_alpha, 1.0f);
    EXPECT_EQ(i->image_index, 0.0f);
    EXPECT_EQ(i->speed, 0.0f);
    EXPECT_EQ(i->path_position, 0.0f);
    EXPECT_EQ(i->timeline_running, 0);
    EXPECT_EQ(i->on_layer, 0);
    EXPECT_EQ(i->collision_pass, -1);
    EXPECT_EQ(i->creation_stamp, 2u);
    EXPECT_TRUE(!Collision_IsCandidate(i) && !Collision_IsDirty(i) && SelfLinked(i->gathering_link));

    EXPECT_EQ(i->x, 10.5f);
    EXPECT_EQ(i->xstart, 10.5f);
    EXPECT_EQ(i->xprevious, 10.5f);
    EXPECT_EQ(i->y, -20.0f);
    EXPECT_EQ(i->ystart, -20.0f);
    EXPECT_EQ(i->yprevious, -20.0f);
    EXPECT_EQ(i->id, 100123);

    // From the object.
    EXPECT_EQ(i->object_index, obj);
    EXPECT_EQ(i->object, Object_Find(obj));
    EXPECT_EQ(i->sprite_index, 7);
    EXPECT_EQ(i->mask_index, 3);
    EXPECT_EQ(i->depth, -15.0f);
    EXPECT_EQ(i->solid, 1);
    EXPECT_EQ(i->visible, 0);
    EXPECT_EQ(i->persistent, 1);
    EXPECT_EQ(i->bbox_dirty, 1);

    // A script object without a slot array, registered, with no variable list (no script objects).
    EXPECT_EQ(i->slots, nullptr);
    // The count is set although there is no array: GetSlot makes the cells one by one in the
    // member map when they are first asked for.
    EXPECT_EQ(i->slot_count, InstanceWorld::kSlots);
    EXPECT_EQ(i->new_value_kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(i->object_flags, 1u);
    EXPECT_EQ(i->variables, nullptr);
    EXPECT_EQ(i->constructed, 1);
    ASSERT_GE(i->registry_index, 0);
    EXPECT_EQ(ObjectRegistry_Get(i->registry_index), i);
    EXPECT_TRUE(Object_Find(obj)->instances.Contains(i));

    // Saved first because the instance's fields can't be read once it is deleted.
    const int32_t slot = i->registry_index;
    delete i;
    EXPECT_EQ(ObjectRegistry_Get(slot), nullptr);
    // Deleting has to take the instance off both lists of its object, or they would keep a
    // dangling pointer.
    EXPECT_EQ(Object_Find(obj)->instances.count, 0);
    EXPECT_EQ(Object_Find(obj)->descendants.count, 0);
}

// Writes outside 0 to 11 are dropped, and reads outside it give -1, the same value as an alarm
// that was not set.
TEST_F(Instances, AlarmsOutsideZeroToElevenAreIgnored) {
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    i->SetAlarm(3, 30);
    i->SetAlarm(12, 99);
    i->SetAlarm(-1, 99);
    EXPECT_EQ(i->GetAlarm(3), 30);
    EXPECT_EQ(i->GetAlarm(12), -1);
    EXPECT_EQ(i->GetAlarm(-1), -1);
    // The other alarms must still hold -1, which shows that the writes to 12 and -1 did not land
    // in a neighbouring element.
    for (int n = 0; n < kInstanceAlarmCount; ++n) {
        if (n != 3) {
            EXPECT_EQ(i->alarm[n], -1) << n;
        }
    }
    delete i;
}

// With no record for index 55 the index itself is kept, but the object pointer stays null and the
// fields normally copied from the record stay 0.
TEST_F(Instances, ObjectWithoutRecordLeavesObjectFieldsAlone) {
    auto* i = new CInstance(1, 2, 100001, 55, true);
    EXPECT_EQ(i->object, nullptr);
    EXPECT_EQ(i->object_index, 55);
    EXPECT_EQ(i->sprite_index, 0);
    EXPECT_EQ(i->visible, 0);
    delete i;
    // An index of -1 is not stored at all: object_index reads 0, unlike the 55 above.
    auto* j = new CInstance(1, 2, 100002, -1, true);
    EXPECT_EQ(j->object_index, 0);
    delete j;
}

TEST_F(Instances, SpriteChangeResetsAnImageIndexPastTheFrames) {
    // Sprite 4 has 3 frames and any other index answers -1, which stands for a sprite that can't
    // be found.
    Sprite_SetFrameCountLookup([](int32_t index) { return index == 4 ? 3 : -1; });
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    struct Case {
        float before;
        int32_t sprite;
        float after;
    };
    // With 3 frames, 3.7 is past the end and drops to 0, while 2.9 is still within the last frame
    // and keeps its fraction. Sprite 9 has no frames, so even 0.5 is reset.
    const Case cases[] = {{3.7f, 4, 0.0f}, {2.9f, 4, 2.9f}, {0.0f, 4, 0.0f}, {0.5f, 9, 0.0f}};
    for (const Case& c : cases) {
        i->image_index = c.before;
        // Cleared for each case because the assignment has to mark the box dirty again, even in
        // the second and third cases, where the sprite is already 4.
        i->bbox_dirty = 0;
        i->SetSpriteIndex(c.sprite);
        EXPECT_EQ(i->image_index, c.after) << c.before << " sprite " << c.sprite;
        EXPECT_EQ(i->sprite_index, c.sprite);
        EXPECT_EQ(i->bbox_dirty, 1);
    }
    // The last case left sprite 9 in place; its frame count of -1 is reported as 0, not as a
    // negative number.
    EXPECT_EQ(i->GetImageNumber(), 0);
    i->SetSpriteIndex(4);
    EXPECT_EQ(i->GetImageNumber(), 3);
    delete i;
    // The lookup is not tied to the instance, so it is taken out here to keep it from answering in
    // later tests.
    Sprite_SetFrameCountLookup(nullptr);
}

// Asking for a slot that was not written creates its cell, so a plain read also allocates. The map
// itself is made by the first request, with capacity 8, and deleting the instance gives the cell
// back to the pool.
TEST_F(Instances, UnwrittenSlotMakesAnUnsetCell) {
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    EXPECT_EQ(i->members, nullptr);
    const int32_t usedBefore = ValueCellPool_GetStats().usedCells;
    ScriptValue* cell = i->GetSlot(200);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(cell->v64, 0);
    // A second request must return the cell already made, which is why the pool count below rises
    // by one and not two.
    EXPECT_EQ(i->GetSlot(200), cell);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cell) % 16, 0u);
    EXPECT_TRUE(ValueCellPool_Contains(cell));
    EXPECT_EQ(ValueCellPool_GetStats().usedCells, usedBefore + 1);
    ASSERT_NE(i->members, nullptr);
    EXPECT_EQ(i->members->capacity, 8);
    delete i;
    EXPECT_EQ(ValueCellPool_GetStats().usedCells, usedBefore);
}

// The keys 0, 8, 16 and so on hash to key + 1, which leaves remainder 1 when divided by the
// capacity of 8. The table is therefore filled with keys that crowd together as well as being
// grown.
TEST_F(Instances, MemberMapGrowsPastItsThreshold) {
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    // Capacity 8, threshold 6: the insert that finds 7 entries doubles the table first.
    for (int32_t k = 0; k < 7; ++k) i->MemberCell(k * 8);
    EXPECT_EQ(i->members->capacity, 8);
    EXPECT_EQ(i->members->count, 7);
    // The eighth key finds 7 entries, more than the threshold of 6, so the capacity doubles to 16
    // before the key goes in.
    i->MemberCell(56);
    EXPECT_EQ(i->members->capacity, 16);
    EXPECT_EQ(i->members->threshold, 12);
    // Five more keys bring the count from 8 to 13. The last of them finds 12 entries, which equals
    // the threshold and does not exceed it, so the growth waits for key 5000.
    for (int32_t k = 9; k < 14; ++k) i->MemberCell(1000 + k);
    EXPECT_EQ(i->members->count, 13);
    i->MemberCell(5000);
    EXPECT_EQ(i->members->capacity, 32);
    // Every key still finds its own cell after the moves.
    std::set<ScriptValue*> cells;
    for (int32_t k = 0; k < 8; ++k) cells.insert(i->MemberCell(k * 8));
    EXPECT_EQ(cells.size(), 8u);
    // Still 14: the lookups above found existing cells and added none.
    EXPECT_EQ(i->members->count, 14);
    delete i;
}

// Equal hashes must not be taken for equal keys. For the first pair, 5 + 1 is 6, and INT32_MIN + 5
// + 1 is 0x80000006, which also becomes 6 once the top bit is masked off.
TEST_F(Instances, MemberKeysWithTheSameHashStayApart) {
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    // (key + 1) & 0x7FFFFFFF: -1 and 0x7FFFFFFF hash like the empty mark, 5 like 5 - 2^31.
    const int32_t pairs[][2] = {{5, INT32_MIN + 5}, {-1, INT32_MAX}, {0, -1}};
    for (const auto& p : pairs) {
        ScriptValue* a = i->MemberCell(p[0]);
        ScriptValue* b = i->MemberCell(p[1]);
        EXPECT_NE(a, b) << p[0] << " " << p[1];
        // Different values go into the two cells so that a lookup that stopped at the first
        // matching hash would read back the wrong number. In the third pair -1 already has a cell
        // from the second, and its value is simply overwritten.
        Value_MakeReal(a, 1);
        Value_MakeReal(b, 2);
        EXPECT_EQ(i->MemberCell(p[0])->real, 1.0);
        EXPECT_EQ(i->MemberCell(p[1])->real, 2.0);
    }
    delete i;
}

// Compiled code reaches the same few members over and over: a remembered cell must stay the map's
// cell, and must be forgotten with the map.
TEST_F(Instances, ARememberedMemberCellIsTheMapsAndGoesWithIt) {
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    ScriptValue* a = i->MemberCell(6);
    ScriptValue* b = i->MemberCell(10);  // the same way as 6
    Value_MakeReal(a, 1);
    Value_MakeReal(b, 2);
    EXPECT_EQ(i->MemberCell(6), a);
    EXPECT_EQ(i->FindMemberCell(6), a);
    EXPECT_EQ(i->MemberCell(10), b);
    EXPECT_EQ(i->MemberCell(6)->real, 1.0);
    // After this call a and b point to released cells, so the rest of the test goes through the
    // map again and does not read them.
    i->FreeMembers();
    // FindMemberCell does not create a cell, unlike MemberCell, so null means that neither the map
    // nor a remembered pointer still answers for key 6.
    EXPECT_EQ(i->FindMemberCell(6), nullptr);
    ScriptValue* fresh = i->MemberCell(6);
    EXPECT_EQ(i->FindMemberCell(6), fresh) << "the cell asked for after the free is in the new map";
    // The kind is checked and not the address, because the pool may hand out the same cell again.
    // An old cell returned by mistake would still hold the real 1.
    EXPECT_EQ(fresh->kind, uint32_t(VALUE_UNSET));
    delete i;
}

// The threshold for 128 places is 102, and growth happens when an insert finds more entries than
// that. The 103rd name finds 102 and fits; the 104th finds 103 and doubles the capacity first.
TEST_F(Instances, NameMapGrowsAtTheHundredAndFourthName) {
    NameMap map{};
    NameMap_Init(&map, 128);
    std::vector<std::string> names;
    // The whole vector is built before the first c_str() is taken, so its growth can't move a
    // string whose pointer was handed out. Names 104 and up are not inserted, which leaves name104
    // as an absent key.
    for (int k = 0; k < 110; ++k) names.push_back("name" + std::to_string(k));
    for (int k = 0; k < 103; ++k) NameMap_Insert(&map, names[size_t(k)].c_str(), k);
    EXPECT_EQ(map.capacity, 128);
    EXPECT_EQ(map.threshold, 102);
    NameMap_Insert(&map, names[103].c_str(), 103);
    EXPECT_EQ(map.capacity, 256);
    EXPECT_EQ(map.count, 104);
    for (int k = 0; k < 104; ++k) EXPECT_EQ(NameMap_Find(&map, names[size_t(k)].c_str()), k);
    EXPECT_EQ(NameMap_Find(&map, "name104"), -1);
    // Inserting a name again replaces its value without adding an entry.
    NameMap_Insert(&map, "name7", 700);
    EXPECT_EQ(NameMap_Find(&map, "name7"), 700);
    EXPECT_EQ(map.count, 104);
    const char* key = nullptr;
    // The position counts occupied entries, not table places, so 0 to 103 are valid and 104 gives
    // null. Which name comes first is not fixed, so the returned key is looked up again to check
    // its value.
    int32_t* value = HashMap_NthEntry(&map, 0, &key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(NameMap_Find(&map, key), *value);
    EXPECT_EQ(HashMap_NthEntry(&map, 104, &key), nullptr);
    EXPECT_EQ(HashMap_NthEntry(&map, -1, &key), nullptr);
    NameMap_Free(&map);
}

TEST_F(Instances, TwoNamesWithOneHashStayTwoVariables) {
    // These two names share the 31 bits of their hash.
    const char* a = "var47053";
    const char* b = "var66952";
    // These two checks guard the test's own premise: the names agree in the low 31 bits and differ
    // in the full hash. If String_Hash changed, the rest would pass without testing a collision.
    ASSERT_EQ(String_Hash(a) & 0x7FFFFFFFu, String_Hash(b) & 0x7FFFFFFFu);
    ASSERT_NE(String_Hash(a), String_Hash(b));

    // Binding returns the slot plus 100000, while FindInstance below returns the bare slot number.
    EXPECT_EQ(Code_Variable_Bind(a, kVariableKindInstance, 300), 100300);
    EXPECT_EQ(Code_Variable_Bind(b, kVariableKindInstance, 301), 100301);
    EXPECT_EQ(Code_Variable_FindInstance(a), 300);
    EXPECT_EQ(Code_Variable_FindInstance(b), 301);

    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    i->SetMemberReal(a, 1.5, 7);
    i->SetMemberReal(b, 2.5, 7);
    EXPECT_EQ(i->GetSlot(300)->real, 1.5);
    EXPECT_EQ(i->GetSlot(301)->real, 2.5);
    delete i;

    // The built-in variables are looked up by name too, so the same pair is tried there. Their
    // indices follow the order of registration, here 0 and 1.
    Variable_RegisterBuiltin(a, nullptr, nullptr);
    Variable_RegisterBuiltin(b, nullptr, nullptr);
    EXPECT_EQ(Variable_FindBuiltin(a), 0);
    EXPECT_EQ(Variable_FindBuiltin(b), 1);
}

TEST_F(Instances, MemberSettersStoreByKindWithAttributes) {
    // Binding the names first gives them fixed slots, so the setters by name and GetSlot(100) or
    // GetSlot(101) reach the same cell.
    Code_Variable_Bind("hp", kVariableKindInstance, 100);
    Code_Variable_Bind("tag", kVariableKindInstance, 101);
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    auto* other = TZObjectBase_New(0, VALUE_UNDEFINED, false);
    i->SetMemberString("tag", "first", 5);
    i->SetMemberString("tag", "second", 5);  // releases "first"
    EXPECT_EQ(Text(*i->GetSlot(101)), "second");
    EXPECT_EQ(i->GetSlot(101)->flags, 5u);
    // A bool keeps its own kind, but its value is held in the real field as 1.0.
    i->SetMemberBool("hp", true, 1);
    EXPECT_EQ(i->GetSlot(100)->kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(i->GetSlot(100)->real, 1.0);
    // An integer is stored as a real, so 42 reads back with kind VALUE_REAL and the value 42.0.
    i->SetMemberInt("hp", 42, 7);
    EXPECT_EQ(i->GetSlot(100)->kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(i->GetSlot(100)->real, 42.0);
    i->SetMemberObject("hp", other, 3);
    EXPECT_EQ(i->GetSlot(100)->kind, uint32_t(VALUE_OBJECT));
    EXPECT_EQ(i->GetSlot(100)->obj, other);
    ScriptValue arr = Undefined();
    MakeRow(&arr, {1, 2, 3});
    // The array is shared, not copied: both values point to the same block, and its count of 2
    // stands for the local value and the slot.
    i->SetMemberValue("hp", &arr, 7);
    EXPECT_EQ(i->GetSlot(100)->arr, arr.arr);
    EXPECT_EQ(arr.arr->refCount, 2);
    // Gives up the local reference; the slot keeps the array alive through its own.
    Value_Free(&arr);

    // No variable list and no such name: nowhere to keep the member.
    EXPECT_EQ(i->FindMember("nosuch"), nullptr);
    // A closed object takes no members.
    i->object_flags = 0;
    i->SetMemberReal("hp", 9, 7);
    // The refused write leaves the array from before in place, without an error or a partial
    // change.
    EXPECT_EQ(i->GetSlot(100)->kind, uint32_t(VALUE_ARRAY));
    delete i;
    // Replacing the object in the slot with an array did not free it, so the test still has to.
    TZObjectBase_Free(other);
}

TEST_F(Instances, NamedMembersWithoutSlotGoToTheVariableList) {
    // Must come before the constructor, which decides from this flag whether the instance gets a
    // variable list. Without it variables stays null, as in the defaults test.
    Code_SetInfoFlags(kInfoFlagScriptObjects);
    auto* i = new CInstance(0, 0, 100001, world.AddObject("o"), false);
    ASSERT_NE(i->variables, nullptr);
    // The name is not bound to a slot, so the setter falls through to the variable list and adds a
    // node there.
    i->SetMemberString("loose", "text", 7);
    VariableNode* node = i->variables->FindByName("loose");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Text(node->value), "text");
    EXPECT_EQ(i->variables->count, 1);
    delete i;
}

// Freeing a script object strips it and puts it in a pool instead of releasing its memory. That is
// why this test can still read a's fields after the free, and why the next object made is the same
// block.
TEST_F(Instances, ScriptObjectsAreRecycledThroughThePool) {
    const int32_t before = ObjectRegistry_Count();
    TZObjectBase* a = TZObjectBase_New(4, VALUE_REAL, true);
    ASSERT_NE(a->slots, nullptr);
    EXPECT_EQ(a->slot_count, 4);
    EXPECT_EQ(a->slots[3].kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(ObjectRegistry_Count(), before + 1);
    // The string gets a second reference from the slot. When the object is freed the count must
    // fall back to 1, which shows that the slot values were released and not just the array.
    ScriptValue s = String("kept");
    Value_CopyAssign(&a->slots[1], &s);
    // Gives the object a member map as well, so that the free has something to clear there.
    a->MemberCell(9);
    const int32_t position = a->registry_index;

    TZObjectBase_Free(a);
    EXPECT_EQ(a->registry_index, -1);
    EXPECT_EQ(ObjectRegistry_Get(position), nullptr);
    EXPECT_EQ(a->slots, nullptr);
    EXPECT_EQ(a->members, nullptr);
    EXPECT_EQ(TZObjectBase_PoolCount(), 1);
    EXPECT_EQ(s.str->refCount, 1);
    Value_Free(&s);

    // A different slot count and fill kind show that the recycled object is set up afresh. It also
    // takes the registry position that the free opened up.
    TZObjectBase* b = TZObjectBase_New(2, VALUE_UNSET, true);
    EXPECT_EQ(b, a);
    EXPECT_EQ(TZObjectBase_PoolCount(), 0);
    EXPECT_EQ(b->slot_count, 2);
    EXPECT_EQ(b->slots[0].kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(b->registry_index, position);
    TZObjectBase_Free(b);
}

TEST_F(Instances, RegistryGrowsByHalfWhenFull) {
    std::vector<TZObjectBase*> made;
    const int32_t capacity = ObjectRegistry_Capacity();
    while (ObjectRegistry_Count() < capacity) made.push_back(TZObjectBase_New(0, VALUE_UNDEFINED, false));
    EXPECT_EQ(ObjectRegistry_Capacity(), capacity);
    made.push_back(TZObjectBase_New(0, VALUE_UNDEFINED, false));
    EXPECT_EQ(ObjectRegistry_Capacity(), capacity * 3 / 2);
    // With the old positions 0 to capacity - 1 all taken, the new object gets the first position
    // of the added half.
    EXPECT_EQ(made.back()->registry_index, capacity);
    // A set drops duplicates, so equal sizes mean that no two objects share a position.
    std::set<int32_t> positions;
    for (TZObjectBase* o : made) positions.insert(o->registry_index);
    EXPECT_EQ(positions.size(), made.size());
    for (TZObjectBase* o : made) TZObjectBase_Free(o);
}

// Smaller depths come first, and an instance goes after those with an equal depth. Here c at 5
// moves ahead of a and b, d at 20 goes last, and e at 10 lands after b but before d.
TEST_F(Instances, DepthListKeepsInsertionOrderForEqualDepths) {
    const int32_t obj = world.AddObject("o");
    CInstanceList list;
    auto make = [&](float depth) {
        auto* i = new CInstance(0, 0, Instance_NextId(), obj, false);
        i->depth = depth;
        return list.InsertByDepth(i);
    };
    CInstance* a = make(10);
    CInstance* b = make(10);
    CInstance* c = make(5);
    CInstance* d = make(20);
    CInstance* e = make(10);
    std::vector<CInstance*> order;
    for (CInstance* i = list.first; i; i = i->next) order.push_back(i);
    EXPECT_EQ(order, (std::vector<CInstance*>{c, a, b, e, d}));
    EXPECT_EQ(list.last, d);
    EXPECT_EQ(list.count, 5);
    // list_depth records the depth an instance was filed under, and later inserts compare against
    // it.
    EXPECT_EQ(e->list_depth, 10.0f);
    // Takes out one from the middle and then the head, so both kinds of relinking are checked: a
    // becomes the first, and a and e must point to each other.
    list.Remove(b, 1);
    list.Remove(c, 1);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(a->next, e);
    EXPECT_EQ(e->previous, a);
    while (list.first) list.Remove(list.first, 1);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.last, nullptr);
}

// Runs of inserts by depth, appends whatever the depth and removals, the order checked after each
// against a walk back from the end of a plain copy of the list: a run of one depth, ties and NaN
// depths, and lists whose order an append or a removal breaks and mends.
TEST_F(Instances, InsertByDepthLeavesTheOrderTheWalkFromTheEndLeaves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int32_t obj = world.AddObject("o");
    // The fixed seed gives the same sequence in each run, so a failing round and step can be
    // reproduced.
    std::mt19937 random(7);
    // Zeros and fives are repeated to make ties frequent. NaN is last because even rounds draw
    // from the first 7 entries alone, and odd rounds from all 8.
    const float depths[] = {0, 0, 0, 5, 5, -3, 10, nan};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CInstanceList list;
        std::vector<CInstance*> model;
        for (int step = 0; step < 60; ++step) {
            // Of ten outcomes, 0 to 4 insert by depth, 5 appends and 6 to 9 remove. An empty list
            // turns a removal into an insert by depth.
            const uint32_t what = random() % 10;
            if (what < 6 || model.empty()) {
                auto* i = new CInstance(0, 0, Instance_NextId(), obj, false);
                i->depth = depths[random() % (round % 2 ? 8 : 7)];
                if (what == 5) {
                    // The test fills in list_depth itself before appending, since the later walks
                    // compare with that field.
                    i->list_depth = i->depth;
                    list.Append(i);
                    model.push_back(i);
                } else {
                    // The model walks back from the end while the neighbour is strictly deeper, so
                    // ties stop it. Comparisons with NaN are false, so a NaN goes to the end and
                    // one already listed blocks the walk: inserting 0 into 0, 5, NaN puts it last.
                    size_t at = model.size();
                    while (at > 0 && model[at - 1]->list_depth > i->depth) --at;
                    list.InsertByDepth(i);
                    model.insert(model.begin() + long(at), i);
                }
            } else {
                const size_t at = random() % model.size();
                list.Remove(model[at], 1);
                model.erase(model.begin() + long(at));
            }
            std::vector<CInstance*> order;
            for (CInstance* i = list.first; i; i = i->next) order.push_back(i);
            // Stops at the first difference, because after that the list and the model would no
            // longer describe the same state.
            ASSERT_EQ(order, model) << "step " << step;
        }
        while (list.first) list.Remove(list.first, 1);
    }
}

TEST_F(Instances, ChildInstancesJoinEveryAncestorsDescendantList) {
    const int32_t grand = world.AddObject("obj_base");
    const int32_t parent = world.AddObject("obj_enemy", grand);
    const int32_t child = world.AddObject("obj_boss", parent);
    CInstance* i = world.room->CreateInstance(0, 0, child);
    EXPECT_EQ(i->id, 100001);
    EXPECT_EQ(Instance_FindById(100001), i);
    EXPECT_TRUE(Object_Find(child)->instances.Contains(i));
    // The instances list holds direct instances alone, while descendants also takes in those of
    // child objects. The object's own instances are in its descendants too, as the loop below
    // shows for child.
    EXPECT_FALSE(Object_Find(parent)->instances.Contains(i));
    for (int32_t o : {grand, parent, child}) EXPECT_TRUE(Object_Find(o)->descendants.Contains(i)) << o;
    EXPECT_TRUE(Object_Find(child)->IsChildOf(grand));
    // An object does not count as its own child.
    EXPECT_FALSE(Object_Find(child)->IsChildOf(child));
    EXPECT_FALSE(Object_Find(grand)->IsChildOf(child));

    EXPECT_EQ(Object_FindByName("obj_enemy"), parent);
    // Names are compared with their case.
    EXPECT_EQ(Object_FindByName("OBJ_ENEMY"), -1);
    EXPECT_EQ(Object_GetName(child), std::string("obj_boss"));
    // Three objects exist already, so the new one gets index 3, and its default name is built from
    // that index.
    const int32_t added = Object_Add();
    EXPECT_EQ(added, 3);
    EXPECT_EQ(Object_GetName(added), std::string("__newobject3"));
    EXPECT_EQ(Object_Count(), 4);

    // Removal has to walk the same parent chain as creation, or an ancestor would keep a pointer
    // to the removed instance.
    world.room->RemoveInstance(i);
    EXPECT_EQ(Instance_FindById(100001), nullptr);
    for (int32_t o : {grand, parent, child}) EXPECT_EQ(Object_Find(o)->descendants.count, 0) << o;
}

// An object's instance list loses instances in any order and keeps the rest in their order; an
// instance given to a list twice leaves it first by its first place.
TEST_F(Instances, AnObjectListLosesInstancesInAnyOrderAndKeepsTheRest) {
    const int32_t object = world.AddObject("obj_a");
    CInstance* made[6];
    for (CInstance*& i : made) i = world.room->CreateInstance(0, 0, object);
    // Reads the list from both ends, because a removal that mended just one direction would leave
    // a forward walk looking correct.
    auto listed = [](const ObjectInstanceList& list) {
        std::vector<CInstance*> order;
        for (ObjectInstanceNode* n = list.head; n; n = n->next) order.push_back(n->instance);
        std::vector<CInstance*> back;
        for (ObjectInstanceNode* n = list.tail; n; n = n->previous) back.insert(back.begin(), n->instance);
        EXPECT_EQ(order, back) << "both directions agree";
        EXPECT_EQ(int32_t(order.size()), list.count);
        return order;
    };
    // The orders cover removal from the front, from the back, from the middle outwards and of
    // alternate entries.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 3, 1, 4, 0, 5}, {1, 3, 5, 0, 2, 4}};
    for (const std::vector<int>& order : orders) {
        // A separate list for each order; the instances stay with the room and are reused.
        ObjectInstanceList list;
        for (CInstance* i : made) list.Append(i);
        std::vector<CInstance*> left(made, made + 6);
        for (int k : order) {
            EXPECT_TRUE(list.Contains(made[k]));
            EXPECT_TRUE(list.Remove(made[k]));
            EXPECT_FALSE(list.Contains(made[k]));
            EXPECT_FALSE(list.Remove(made[k])) << "gone already";
            left.erase(std::find(left.begin(), left.end(), made[k]));
            EXPECT_EQ(listed(list), left);
        }
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
    }
    ObjectInstanceList twice;
    // The list starts as 0, 1, 0, 2. Removing 0 leaves 1, 0, 2; removing it again leaves 1, 2, and
    // taking out 2 leaves just 1.
    for (CInstance* i : {made[0], made[1], made[0], made[2]}) twice.Append(i);
    EXPECT_TRUE(twice.Remove(made[0]));
    EXPECT_EQ(listed(twice), (std::vector<CInstance*>{made[1], made[0], made[2]}));
    EXPECT_TRUE(twice.Remove(made[0]));
    EXPECT_TRUE(twice.Remove(made[2]));
    EXPECT_FALSE(twice.Contains(made[0]));
    EXPECT_EQ(listed(twice), (std::vector<CInstance*>{made[1]}));
    twice.Clear();
    EXPECT_FALSE(twice.Contains(made[1]));
    twice.Append(made[1]);
    EXPECT_TRUE(twice.Remove(made[1])) << "a cleared list starts again";
}

// The event phases walk a copy of each object's list, kept while that list does not change: every
// change to it, even one that leaves its count and first node as they were, shows in the next walk,
// and changes to other objects' lists leave it as it is.
TEST_F(Instances, TheEventWalksCopyOfAnObjectListFollowsItsOwnChanges) {
    const int32_t a = world.AddObject("obj_a");
    const int32_t b = world.AddObject("obj_b");
    CInstance* made[5];
    for (CInstance*& i : made) i = world.room->CreateInstance(0, 0, a);
    ObjectInstanceList& list = Object_Find(a)->instances;
    list.Remove(made[4]);  // kept off the list to stand in for another
    // Walks what the event phases would see, while nodes below reads the live links; the two must
    // agree after each change.
    auto walked = [&] {
        std::vector<CInstance*> out;
        for (const ListedNode& n : Run_ListedNodes(a, list)) out.push_back(n.instance);
        return out;
    };
    auto nodes = [&] {
        std::vector<CInstance*> out;
        for (ObjectInstanceNode* n = list.head; n; n = n->next) out.push_back(n->instance);
        return out;
    };
    // The cases run in sequence on one list, each starting from what the last left. It goes from
    // 0, 1, 2, 3 to 0, 1, 2, 4, then 0, 2, 4, 1 and finally 0, 4, 1.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"another object's list grows", [&] { world.room->CreateInstance(0, 0, b); }},
        {"the last swapped for another: the same count and first node", [&] {
             list.Remove(made[3]);
             list.Append(made[4]);
         }},
        {"one in the middle moved to the end", [&] { list.Remove(made[1]); list.Append(made[1]); }},
        {"one gone", [&] { list.Remove(made[2]); }},
        {"another object's list shrinks", [&] { world.room->RemoveInstance(Object_Find(b)->instances.head->instance); }},
    };
    // This first walk makes the copy, so the first case already starts with one that could be
    // stale.
    EXPECT_EQ(walked(), nodes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(walked(), nodes());
        EXPECT_EQ(walked(), nodes()) << "and again from the kept copy";
    }
    EXPECT_EQ(walked(), (std::vector<CInstance*>{made[0], made[4], made[1]}));
}

// Putting many instances back by depth at once leaves the list that putting each back in turn
// leaves: ties after the equal ones already there, a NaN depth after the last, and a list whose
// depths are out of order (instances appended whatever their depth) as the walk back from its end
// leaves it.
TEST_F(Instances, ManyPutBackByDepthAtOnceLeaveTheListOneAtATimeLeaves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Worked through for the NaN put back: 2 gives 1, 2, 2, 3 and NaN goes last. The NaN then
    // stops later walks, so 1.5 lands behind it, 0 between the two and 4 at the end: 1, 2, 2, 3,
    // NaN, 0, 1.5, 4.
    const struct {
        const char* name;
        std::vector<float> resident;  // depths of the instances on the list first
        bool appended;                // the residents appended, not put by depth
        std::vector<float> moved;     // depths of those put back
    } cases[] = {
        {"distinct", {-10, 0, 10, 20, 30}, false, {25, -20, 5, 40, 15, 0.5f}},
        {"ties", {0, 0, 5, 5, 5, 9}, false, {5, 0, 5, 9, 9, -1, 5}},
        {"into an empty list", {}, false, {3, 1, 2, 1, 3}},
        {"a NaN put back", {1, 2, 3}, false, {2, nan, 1.5f, 0, 4}},
        {"a NaN on the list", {1, nan, 3}, true, {2, 0, 4, 2.5f}},
        {"out of order", {5, 1, 9, 3}, true, {4, 0, 10, 2, 6}},
        {"too few to halve", {1, 2, 3}, false, {2.5f, 0}},
    };
    const int32_t object = world.AddObject("obj_a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstanceList lists[2];
        std::vector<CInstance*> made[2];
        // Side 0 inserts one at a time and is the reference; side 1 gets the same depths through
        // InsertEachByDepth.
        for (int32_t side = 0; side < 2; ++side) {
            auto make = [&](float depth) {
                CInstance* i = world.room->CreateInstance(0, 0, object);
                // The list links are part of the instance, so it has to leave the room's active
                // list before it can go on another.
                world.room->active.Unlink(i);
                i->depth = depth;
                made[side].push_back(i);
                return i;
            };
            for (float d : c.resident) {
                CInstance* i = make(d);
                if (c.appended) {
                    i->list_depth = d;
                    lists[side].Append(i);
                } else {
                    lists[side].InsertByDepth(i);
                }
            }
            // All the moved instances are made before the first is put back, so made[side] has the
            // same layout on both sides and positions in it can be compared.
            std::vector<CInstance*> moved;
            for (float d : c.moved) moved.push_back(make(d));
            if (side == 0)
                for (CInstance* i : moved) lists[side].InsertByDepth(i);
            else
                lists[side].InsertEachByDepth(moved.data(), int32_t(moved.size()));
        }
        // The order as the positions of the instances made, both ways along the list.
        auto order = [&](int32_t side) {
            std::vector<size_t> forward, backward;
            auto at = [&](CInstance* i) {
                return size_t(std::find(made[side].begin(), made[side].end(), i) - made[side].begin());
            };
            for (CInstance* i = lists[side].first; i; i = i->next) forward.push_back(at(i));
            for (CInstance* i = lists[side].last; i; i = i->previous) backward.insert(backward.begin(), at(i));
            EXPECT_EQ(forward, backward);
            EXPECT_EQ(int32_t(forward.size()), lists[side].count);
            return forward;
        };
        EXPECT_EQ(order(1), order(0));
        for (int32_t side = 0; side < 2; ++side)
            for (CInstance* i : made[side]) {
                // NaN is not equal to itself, so the second half accepts a NaN depth when
                // list_depth is NaN as well.
                EXPECT_TRUE(i->list_depth == i->depth || (i->depth != i->depth && i->list_depth != i->list_depth));
                // Returns each instance to the room's active list, so none is left linked into a
                // local list that is about to go out of scope.
                lists[side].Unlink(i);
                world.room->active.Append(i);
            }
    }
}

TEST_F(Instances, ParentCycleInBadDataStillEnds) {
    // Object 0 names object 1 as its parent before that one exists, and object 1 names 0. The
    // parents are therefore linked again once both records are there.
    const int32_t a = world.AddObject("a", 1);
    const int32_t b = world.AddObject("b", a);
    Object_LinkParents();
    // Object 7 is not in the cycle, so the search can't end on a match and has to stop by itself.
    EXPECT_FALSE(Object_Find(a)->IsChildOf(7));
    EXPECT_TRUE(Object_Find(b)->IsChildOf(a));
    // Creating and removing an instance also follow the parent chain for the descendant lists, so
    // both must end too.
    CInstance* i = world.room->CreateInstance(0, 0, b);
    world.room->RemoveInstance(i);
}
