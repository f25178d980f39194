// Lists, stacks, queues and priority queues.
#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
// Runs lists, stacks, queues and priority queues through their script built-ins, then through the
// C++ helpers. Test bodies create their own containers, so ids start at 0 in each family. Where a
// table of steps is used on one container, every row starts from what the row before left. Items
// flattens a list to text, so a whole list can be compared after a change.
class DsSequences : public DsTest {};

// The items of list 0 as "1,3,a,b".
std::string Items(int list = 0) {
    std::string out;
    const int n = int(Num("ds_list_size", list));
    for (int i = 0; i < n; ++i) {
        std::string item = Str("ds_list_find_value", list, i);
        // Str writes the number 3 as "n:3" and the prefix is cut here, so the number 1 and the
        // text "1" look alike in the result.
        if (item.rfind("n:", 0) == 0) item = item.substr(2);
        out += (i ? "," : "") + item;
    }
    return out;
}
}  // namespace

TEST_F(DsSequences, ListPositionsSetInsertReplaceDelete) {
    Call("ds_list_create");
    // Setting position 5 of an empty list makes six items, with 0 in the five before it.
    Call("ds_list_set", 0, 5, "x");
    EXPECT_EQ(Items(), "0,0,0,0,0,x");
    Call("ds_list_clear", 0);
    Call("ds_list_add", 0, 1, 4, 7);
    struct Step {
        const char* name;
        double pos;
        double value;
        const char* result;
        const char* items;
    };
    // The rows start from 1,4,7. Setting position 4 of three items fills position 3 with 0 and
    // answers 0 as the old value. A negative position changes nothing. Insert accepts a position
    // equal to the size, as with 5 of 5, but ignores 7 of 6. Replace and delete need an existing
    // item, so 7 of 7 and 6 of 6 are ignored.
    const Step steps[] = {
        {"ds_list_set_post", 1, 9, "n:4", "1,9,7"},
        {"ds_list_set_post", 4, 2, "n:0", "1,9,7,0,2"},
        {"ds_list_set_post", -1, 2, "<undefined>", "1,9,7,0,2"},
        {"ds_list_set_pre", 0, 6, "n:6", "6,9,7,0,2"},
        {"ds_list_insert", 5, 8, "<undefined>", "6,9,7,0,2,8"},
        {"ds_list_insert", 7, 8, "<undefined>", "6,9,7,0,2,8"},
        {"ds_list_insert", 0, 3, "<undefined>", "3,6,9,7,0,2,8"},
        {"ds_list_replace", 1, 5, "<undefined>", "3,5,9,7,0,2,8"},
        {"ds_list_replace", 7, 5, "<undefined>", "3,5,9,7,0,2,8"},
        {"ds_list_delete", 3, 0, "<undefined>", "3,5,9,0,2,8"},
        {"ds_list_delete", 6, 0, "<undefined>", "3,5,9,0,2,8"},
    };
    for (const Step& s : steps) {
        // Delete takes no value, so its rows carry an unused 0 that is not passed.
        Val r = std::string(s.name) == "ds_list_delete" ? Call(s.name, 0, s.pos) : Call(s.name, 0, s.pos, s.value);
        EXPECT_EQ(r.kind() == VALUE_UNDEFINED ? "<undefined>" : "n:" + test::ToText(&r.v), s.result) << s.name;
        EXPECT_EQ(Items(), s.items) << s.name << " " << s.pos;
    }
    // A deleted item's slot reads as 0 when the list grows over it again.
    Call("ds_list_add", 0, "s");
    Call("ds_list_delete", 0, 6);
    // The list has six items, so position 6, where "s" was, is filled again on the way to 7 and
    // must not show the old text.
    Call("ds_list_set", 0, 7, 1);
    EXPECT_EQ(Items(), "3,5,9,0,2,8,0,1");
    EXPECT_EQ(Str("ds_list_find_value", 0, 8), "<undefined>");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsSequences, ListFindAndAddWithoutValues) {
    Call("ds_list_create");
    Call("ds_list_add", 0, 0.3, "a");
    // The sum 0.1 + 0.2 is not exactly the double 0.3, so it is found only because the search
    // allows for the precision.
    EXPECT_EQ(Num("ds_list_find_index", 0, 0.1 + 0.2), 0);
    EXPECT_EQ(Num("ds_list_find_index", 0, "a"), 1);
    EXPECT_EQ(Num("ds_list_find_index", 0, "b"), -1);
    // Adding no values reports the bad index message although list 0 exists, and the size stays 2.
    Call("ds_list_add", 0);
    EXPECT_EQ(errors.Take(), kDsBadIndex);
    EXPECT_EQ(Num("ds_list_size", 0), 2);
}

TEST_F(DsSequences, ListSortOrdersNumbersBeforeStrings) {
    struct Case {
        bool ascending;
        const char* items;
    };
    const Case cases[] = {{true, "1,3,a,b"}, {false, "b,a,3,1"}};
    for (const Case& c : cases) {
        // Clears all tables, so the list made next has id 0 again.
        Ds_ResetAll();
        Call("ds_list_create");
        Call("ds_list_add", 0, 3, "b", 1, "a");
        Call("ds_list_sort", 0, c.ascending ? 1 : 0);
        EXPECT_EQ(Items(), c.items);
    }
    // Descending swaps equal items; ascending keeps them.
    Call("ds_list_clear", 0);
    // The two values differ by less than the precision and so count as equal when sorted.
    Call("ds_list_add", 0, 1.0, 1.0 + 1e-9);
    Call("ds_list_sort", 0, 0);
    EXPECT_EQ(Call("ds_list_find_value", 0, 0).real(), 1.0 + 1e-9);
    // The larger value is in front after the descending sort and stays there, since the ascending
    // sort does not move equal items.
    Call("ds_list_sort", 0, 1);
    EXPECT_EQ(Call("ds_list_find_value", 0, 0).real(), 1.0 + 1e-9);
}

TEST_F(DsSequences, ShuffleDrawsEightSwapsPerItemFromTheEngineGenerator) {
    Call("ds_list_create");
    Call("ds_list_add", 0, 0, 1, 2, 3, 4);
    Random_SetSeed(12345);
    Call("ds_list_shuffle", 0);
    const std::string shuffled = Items();
    // The same draws by hand: two positions per swap, first one then the other.
    Random_SetSeed(12345);
    std::vector<int> items = {0, 1, 2, 3, 4};
    // Five items with eight swaps each make 40 swaps and 80 draws.
    for (int k = 0; k < 40; ++k) {
        // The draws are separate statements because the order in which function arguments are
        // evaluated is not fixed.
        const uint32_t a = Random_Int(5);
        const uint32_t b = Random_Int(5);
        std::swap(items[a], items[b]);
    }
    std::string expected;
    for (int v : items) expected += (expected.empty() ? "" : ",") + std::to_string(v);
    EXPECT_EQ(shuffled, expected);
    // The fixed text also catches a change in the generator itself, which would alter both sides
    // of the comparison above in the same way.
    EXPECT_EQ(shuffled, "3,1,0,4,2");
}

TEST_F(DsSequences, StacksPopInReverse) {
    Call("ds_stack_create");
    Call("ds_stack_push", 0, 1, 2, "three");
    EXPECT_EQ(Str("ds_stack_top", 0), "three");
    EXPECT_EQ(Num("ds_stack_size", 0), 3);
    EXPECT_EQ(Str("ds_stack_pop", 0), "three");
    EXPECT_EQ(Str("ds_stack_pop", 0), "n:2");
    EXPECT_EQ(Str("ds_stack_pop", 0), "n:1");
    // Popping an empty stack gives undefined and reports nothing; the first error comes from the
    // push without values below.
    EXPECT_EQ(Str("ds_stack_pop", 0), "<undefined>");
    EXPECT_EQ(Str("ds_stack_top", 0), "<undefined>");
    EXPECT_EQ(Num("ds_stack_empty", 0), 1);
    Call("ds_stack_push", 0);
    EXPECT_EQ(errors.Take(), kDsBadIndex);
    Call("ds_stack_create");
    Call("ds_stack_push", 1, 5, 6);
    Call("ds_stack_copy", 0, 1);
    EXPECT_EQ(Str("ds_stack_pop", 0), "n:6");
    // Popping from the copy leaves the source with both its items.
    EXPECT_EQ(Num("ds_stack_size", 1), 2);
}

TEST_F(DsSequences, QueuesCompactWhenMostOfTheStorageLiesBeforeTheHead) {
    Call("ds_queue_create");
    Call("ds_queue_enqueue", 0, 1, 2, 3);
    EXPECT_EQ(Num("ds_queue_head", 0), 1);
    EXPECT_EQ(Num("ds_queue_tail", 0), 3);
    EXPECT_EQ(Num("ds_queue_dequeue", 0), 1);
    EXPECT_EQ(Num("ds_queue_size", 0), 2);
    Call("ds_queue_clear", 0);
    EXPECT_EQ(Str("ds_queue_dequeue", 0), "<undefined>");
    Call("ds_queue_enqueue", 0);  // nothing, no report
    EXPECT_EQ(errors.Take(), "");
    for (int i = 1; i <= 40; ++i) Call("ds_queue_enqueue", 0, i);
    // Head and tail positions are not answered by the built-ins, so the object is read directly.
    // The pointer is used only while queue 0 lives.
    CDS_Queue* queue = DsQueue_Table().Get(0);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Num("ds_queue_dequeue", 0), i);
    // Twenty of forty items are out and nothing has moved yet.
    EXPECT_EQ(queue->Head(), 20);
    EXPECT_EQ(Num("ds_queue_dequeue", 0), 21);
    // The 21st removal moves the 19 items left to the front: the head returns to 0 and the tail,
    // one past the last item, becomes 19.
    EXPECT_EQ(queue->Head(), 0);
    EXPECT_EQ(queue->Tail(), 19);
    EXPECT_EQ(Num("ds_queue_dequeue", 0), 22);
    EXPECT_EQ(Num("ds_queue_tail", 0), 40);
    // A copy takes head, tail and every slot.
    Call("ds_queue_create");
    Call("ds_queue_copy", 1, 0);
    // Values 23 to 40 remain, which makes 18.
    EXPECT_EQ(Num("ds_queue_size", 1), 18);
    EXPECT_EQ(Num("ds_queue_head", 1), 23);
}

TEST_F(DsSequences, PriorityTiesGoToTheLowestPosition) {
    Call("ds_priority_create");
    Call("ds_priority_add", 0, "a", 5);
    Call("ds_priority_add", 0, "b", 1);
    Call("ds_priority_add", 0, "c", 1);
    // "b" and "c" share priority 1, and "b" stands first, at position 1.
    EXPECT_EQ(Str("ds_priority_find_min", 0), "b");
    EXPECT_EQ(Str("ds_priority_delete_min", 0), "b");
    // ("c", 1) moved into position 1.
    EXPECT_EQ(Str("ds_priority_find_min", 0), "c");
    EXPECT_EQ(Str("ds_priority_find_max", 0), "a");
    EXPECT_EQ(Str("ds_priority_find_priority", 0, "a"), "n:5");
    EXPECT_EQ(Str("ds_priority_find_priority", 0, "zz"), "<undefined>");
    Call("ds_priority_change_priority", 0, "a", 0);
    // An absent value is ignored. Had it been added with -5, the next delete_min would return "zz"
    // instead of "a".
    Call("ds_priority_change_priority", 0, "zz", -5);
    EXPECT_EQ(Str("ds_priority_delete_min", 0), "a");
    Call("ds_priority_delete_value", 0, "c");
    EXPECT_EQ(Num("ds_priority_empty", 0), 1);
    // On an empty queue the deletes answer 0 while the finds answer undefined.
    EXPECT_EQ(Str("ds_priority_delete_min", 0), "n:0");
    EXPECT_EQ(Str("ds_priority_delete_max", 0), "n:0");
    EXPECT_EQ(Str("ds_priority_find_min", 0), "<undefined>");
}

TEST_F(DsSequences, PriorityOrderAcrossKindsAndPrecision) {
    Call("ds_priority_create");
    Call("ds_priority_add", 0, "x", 2);
    Call("ds_priority_add", 0, "y", "high");
    // A text priority ranks above a number.
    EXPECT_EQ(Str("ds_priority_find_max", 0), "y");
    Call("ds_priority_clear", 0);
    Call("ds_priority_add", 0, "first", 1);
    Call("ds_priority_add", 0, "second", 1 + 1e-9);
    EXPECT_EQ(Str("ds_priority_delete_min", 0), "first");
    Call("ds_priority_clear", 0);
    Call("ds_priority_add", 0, "s", "text");
    Call("ds_priority_add", 0, "u", Val());
    // A text priority ranks below an undefined one. Were they a tie, the lowest position would win
    // and "s" would be the maximum too.
    EXPECT_EQ(Str("ds_priority_find_min", 0), "s");
    EXPECT_EQ(Str("ds_priority_find_max", 0), "u");
    Call("ds_priority_create");
    Call("ds_priority_copy", 1, 0);
    EXPECT_EQ(Num("ds_priority_size", 1), 2);
}

TEST_F(DsSequences, HelpersForOtherSubsystems) {
    Call("ds_list_create");
    Call("ds_map_create");
    DsList_AddInt64(0, 12);
    DsList_AddMap(0, 0);
    EXPECT_EQ(Num("ds_list_size", 0), 2);
    // The map was added with its mark, so clearing the list destroys it.
    DsList_Clear(0);
    EXPECT_EQ(Num("ds_exists", 0, eDsType_Map), 0);
    DsList_AddMap(3, 0);
    EXPECT_EQ(errors.Take(), kDsBadIndex);

    Call("ds_queue_create");
    int marker = 0;
    // A null pointer makes the item a number. Otherwise the pointer is queued and the number
    // beside it is ignored.
    const DsQueueItem items[] = {{2.5, nullptr}, {0, &marker}};
    DsQueue_EnqueueValues(0, 2, items);
    // A missing queue and a count of 0 are both passed over without a report, so the size stays 2.
    DsQueue_EnqueueValues(-1, 2, items);
    DsQueue_EnqueueValues(0, 0, items);
    EXPECT_EQ(DsQueue_Size(0), 2);
    EXPECT_EQ(DsQueue_Size(-1), 0);
    Val first, second;
    DsQueue_Dequeue(0, &first.v);
    DsQueue_Dequeue(0, &second.v);
    EXPECT_EQ(first.real(), 2.5);
    EXPECT_EQ(second.kind(), uint32_t(VALUE_PTR));
    EXPECT_EQ(second.v.ptr, &marker);
    DsQueue_EnqueueValues(0, 1, items);
    DsQueue_Clear(0);
    EXPECT_EQ(DsQueue_Size(0), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsSequences, ListCopiesReplaceEveryOldItem) {
    // Declared before the lists are made, so it covers everything they allocate.
    test::LeakCheck leaks;
    Call("ds_list_create");
    Call("ds_list_create");
    for (int i = 0; i < 40; ++i) Call("ds_list_add", 0, "old " + std::to_string(i));
    Call("ds_list_add", 1, "new");
    Call("ds_list_copy", 0, 1);
    EXPECT_EQ(Items(0), "new");
    // Growing the list again passes over slots that held the old strings, so position 19 must read
    // 0 and not "old 19".
    Call("ds_list_set", 0, 20, "x");
    EXPECT_EQ(Str("ds_list_find_value", 0, 19), "n:0");
    // Both lists go before the leak check leaves scope, or their storage would still be in use at
    // that point.
    Call("ds_list_destroy", 0);
    Call("ds_list_destroy", 1);
}
