// The text form of every family: the written bytes, round trips, the older forms and texts that
// are damaged or cut short.
#include "Files/Code/Code_Array.h"
#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
class DsText : public DsTest {
protected:
    // A value of every kind the text carries, added to list 0 (arrays nested two deep).
    void FillList() {
        ScriptValue inner = test::Undefined(), outer = test::Undefined();
        test::MakeRow(&inner, {4, 5});
        ScriptValue seven = test::Real(7);
        Array_SetElement(&outer, &seven, 0);
        Array_SetElement(&outer, &inner, 1);
        Call("ds_list_add", 0, 1.5, "text", "", Val::Own(test::Int32(-3)), Val::Own(test::Int64(1LL << 40)),
             Val::Own(test::Bool(1)), Val(), Val::Ref(outer));
        Value_Free(&inner);
        Value_Free(&outer);
    }
};
}  // namespace

TEST_F(DsText, WrittenBytesFollowTheLayout) {
    Call("ds_list_create");
    Call("ds_list_add", 0, 1, "ab");
    EXPECT_EQ(Str("ds_list_write", 0), "2E010000" "02000000" "00000000" "000000000000F03F" "01000000" "02000000" "6162");
    Call("ds_stack_create");
    EXPECT_EQ(Str("ds_stack_write", 0), "6600000000000000");
    Call("ds_grid_create", 2, 1);
    Call("ds_grid_set", 0, 0, 0, 1);
    Call("ds_grid_set", 0, 1, 0, 2);
    EXPECT_EQ(Str("ds_grid_write", 0),
              "5A020000" "02000000" "01000000" "00000000" "000000000000F03F" "00000000" "0000000000000040");
    Call("ds_priority_create");
    Call("ds_priority_add", 0, "v", 3);
    EXPECT_EQ(Str("ds_priority_write", 0), "F6010000010000000000000000000000000008400100000001000000" "76");
    Call("ds_queue_create");
    Call("ds_queue_enqueue", 0, Val::Own(test::Int32(9)));
    Call("ds_queue_dequeue", 0);
    // tail 1, head 1, 16 slots: the dequeued int32 and fifteen zeros.
    std::string queue = "CA000000010000000100000010000000" "0700000009000000";
    for (int i = 0; i < 15; ++i) queue += "000000000000000000000000";
    EXPECT_EQ(Str("ds_queue_write", 0), queue);
}

TEST_F(DsText, EveryFamilyRoundTrips) {
    Call("ds_list_create");
    FillList();
    const std::string list = Str("ds_list_write", 0);
    Call("ds_list_create");
    Call("ds_list_read", 1, list);
    EXPECT_EQ(Str("ds_list_write", 1), list);
    EXPECT_EQ(Str("ds_list_find_value", 1, 1), "text");
    Val array = Call("ds_list_find_value", 1, 7);
    ASSERT_EQ(array.kind(), VALUE_ARRAY);
    EXPECT_EQ(Array_ElementPtr(&array.v, 1)->kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(Array_ElementPtr(Array_ElementPtr(&array.v, 1), 1)->real, 5);
    // A pointer is written in 8 bytes and read back as its low 32 bits, sign-extended.
    Call("ds_list_add", 1, Val::Own(test::Ptr(reinterpret_cast<void*>(uintptr_t(0x12345678ABCDEF01ull)))));
    const std::string withPointer = Str("ds_list_write", 1);
    EXPECT_EQ(withPointer.substr(withPointer.size() - 24), "03000000" "01EFCDAB78563412");
    Call("ds_list_read", 1, withPointer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Call("ds_list_find_value", 1, 8).v.ptr), uintptr_t(int64_t(int32_t(0xABCDEF01u))));
    Call("ds_list_delete", 1, 8);
    // Lowercase digits read too.
    std::string lower = list;
    for (char& c : lower) c = char(tolower(c));
    Call("ds_list_clear", 1);
    Call("ds_list_read", 1, lower);
    EXPECT_EQ(Str("ds_list_write", 1), list);

    Call("ds_map_create");
    Call("ds_map_add", 0, "k", "v");
    Call("ds_map_add", 0, 2, 3.25);
    Call("ds_map_add", 0, Val::Own(test::Int64(8)), Val::Own(test::Bool(0)));
    Call("ds_stack_create");
    Call("ds_stack_push", 0, 1, "two");
    Call("ds_queue_create");
    for (int i = 0; i < 20; ++i) Call("ds_queue_enqueue", 0, i);
    for (int i = 0; i < 5; ++i) Call("ds_queue_dequeue", 0);
    Call("ds_priority_create");
    Call("ds_priority_add", 0, "low", 1);
    Call("ds_priority_add", 0, "high", "z");
    Call("ds_grid_create", 3, 2);
    Call("ds_grid_set", 0, 2, 1, "corner");
    const char* families[] = {"map", "stack", "queue", "priority", "grid"};
    for (const char* family : families) {
        const std::string f = family;
        const std::string text = Str(("ds_" + f + "_write").c_str(), 0);
        const double copy = f == "grid" ? Num("ds_grid_create", 1, 1) : Num(("ds_" + f + "_create").c_str());
        Call(("ds_" + f + "_read").c_str(), copy, text);
        EXPECT_EQ(Str(("ds_" + f + "_write").c_str(), copy), text) << family;
    }
    EXPECT_EQ(Str("ds_map_find_value", 1, 2), "n:3.25");
    EXPECT_EQ(Str("ds_queue_head", 1), "n:5");
    EXPECT_EQ(Str("ds_priority_find_max", 1), "high");
    EXPECT_EQ(Str("ds_grid_get", 1, 2, 1), "corner");
    EXPECT_EQ(Str("ds_stack_pop", 1), "two");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsText, NestedContainersAreWrittenAsTheirKindWordOnly) {
    test::ConsoleCapture console;
    Call("ds_map_create");
    Call("ds_list_create");
    Call("ds_map_add_list", 0, "l", 0);
    const std::string text = Str("ds_map_write", 0);
    // Header, one pair: the string key "l", then the marked kind word and nothing after it.
    EXPECT_EQ(text, "92010000010000000100000001000000" "6C" "00000040");
    EXPECT_NE(console.Text().find("Attempting to WriteValue for unsupported type 1073741824\n"), std::string::npos);
    Call("ds_map_create");
    Call("ds_map_read", 1, text);
    EXPECT_EQ(Num("ds_map_exists", 1, "l"), 1);
    EXPECT_EQ(Str("ds_map_find_value", 1, "l"), "<undefined>");
    EXPECT_NE(console.Text().find("Attempting to ReadValue for unsupported type 1073741824\n"), std::string::npos);
}

TEST_F(DsText, OlderFormsAreRead) {
    // Header 301: a bool carries no payload in the old form and reads as false.
    Call("ds_list_create");
    Call("ds_list_read", 0, "2D01000002000000" "0D000000" "00000000" "0000000000001440");
    EXPECT_EQ(Num("ds_list_size", 0), 2);
    Val flag = Call("ds_list_find_value", 0, 0);
    EXPECT_EQ(flag.kind(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(flag.real(), 0);
    EXPECT_EQ(Num("ds_list_find_value", 0, 1), 5);
    // The oldest map form.
    Call("ds_map_create");
    Call("ds_map_read", 0, "1:41:3FF0000000000000");
    EXPECT_EQ(Num("ds_map_size", 0), 1);
    EXPECT_EQ(Num("ds_map_find_value", 0, "A"), 1);
    Call("ds_map_read", 0, "3:6B:76,0:4000000000000000:3FF0000000000000");
    EXPECT_EQ(Str("ds_map_find_value", 0, "k"), "v");
    EXPECT_EQ(Num("ds_map_find_value", 0, 2), 1);
    // The legacy argument: kind word, real and string per value; the string is kept.
    Call("ds_stack_create");
    Call("ds_stack_read", 0, "6600000001000000" "00000000" "000000000000F03F" "020000006869", 1);
    EXPECT_EQ(Str("ds_stack_top", 0), "hi");
}

TEST_F(DsText, DamagedAndShortTextsAreRefusedOrReadAsZeros) {
    Call("ds_list_create");
    Call("ds_list_add", 0, "keep");
    struct Case {
        const char* text;
        const char* first;  // item 0 afterwards
        double size;
    };
    const Case cases[] = {
        {"6600000000000000", "keep", 1},              // a stack's header
        {"", "keep", 1},                              // no bytes at all
        {"2E010000FFFFFF7F", "keep", 1},              // a count no text of this length can hold
        {"2E01000002000000000000000000", "n:0", 2},   // cut inside the first value: zeros
        {"2E0100000100000001000000FFFFFFFF", "", 1},  // a string longer than what is left
        {"2E01000001000000020000000500000001000000", "<kind 2>", 1},  // an array cut short
    };
    for (const Case& c : cases) {
        Call("ds_list_read", 0, c.text);
        EXPECT_EQ(Str("ds_list_find_value", 0, 0), c.first) << c.text;
        EXPECT_EQ(Num("ds_list_size", 0), c.size) << c.text;
    }
    // A queue whose head and tail lie outside its storage is refused.
    Call("ds_queue_create");
    Call("ds_queue_enqueue", 0, 4);
    Call("ds_queue_read", 0, "CA000000050000000000000001000000000000000000000000000000");
    Call("ds_queue_read", 0, "CA000000000000000100000001000000000000000000000000000000");
    EXPECT_EQ(Num("ds_queue_head", 0), 4);
    // A grid of negative or impossible size is refused; a map text of another family leaves the
    // map empty.
    Call("ds_grid_create", 1, 1);
    Call("ds_grid_read", 0, "5A020000FFFFFFFF01000000");
    Call("ds_grid_read", 0, "5A020000FFFF0000FFFF0000");
    EXPECT_EQ(Num("ds_grid_width", 0), 1);
    Call("ds_map_create");
    Call("ds_map_add", 0, "a", 1);
    Call("ds_map_read", 0, "6600000000000000");
    EXPECT_EQ(Num("ds_map_size", 0), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsText, AGridOfNoRowsHasNoCellsToWalkHoweverWide) {
    // Two billion columns of no rows: read and written back at once, with no walk over columns.
    Call("ds_grid_create", 1, 1);
    Call("ds_grid_read", 0, "5A020000FFFFFF7F00000000");
    EXPECT_EQ(Num("ds_grid_width", 0), 2147483647);
    EXPECT_EQ(Num("ds_grid_height", 0), 0);
    EXPECT_EQ(Str("ds_grid_write", 0), "5A020000FFFFFF7F00000000");
    EXPECT_EQ(errors.Take(), "");
}
