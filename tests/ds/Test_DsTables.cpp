// Ids and tables shared by the six families: reuse, existence, refusal of bad ids, precision and
// the nested containers that marked values own.
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Room/Room_Collector.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
class DsTables : public DsTest {};
}  // namespace

TEST_F(DsTables, DestroyedIdsAreReusedLowestFirstAndReadAsMissing) {
    EXPECT_EQ(Num("ds_list_create"), 0);
    EXPECT_EQ(Num("ds_list_create"), 1);
    EXPECT_EQ(Num("ds_list_create"), 2);
    Call("ds_list_destroy", 1);
    EXPECT_EQ(Num("ds_exists", 1, eDsType_List), 0);
    EXPECT_EQ(Num("ds_list_create"), 1);
    EXPECT_EQ(Num("ds_list_create"), 3);
    // Families count apart: map 0 is not list 0.
    EXPECT_EQ(Num("ds_map_create"), 0);
    Call("ds_list_add", 0, 7);
    EXPECT_EQ(Num("ds_map_size", 0), 0);
    EXPECT_EQ(Num("ds_list_size", 0), 1);
    // The table grows by 16 slots at a time.
    for (int i = 4; i < 16; ++i) Call("ds_list_create");
    EXPECT_EQ(DsList_Table().Capacity(), 16);
    EXPECT_EQ(Num("ds_list_create"), 16);
    EXPECT_EQ(DsList_Table().Capacity(), 32);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsTables, ExistsNeverReports) {
    Call("ds_grid_create", 2, 2);
    struct Case {
        double id, type, expected;
    };
    const Case cases[] = {
        {5, eDsType_Map, 0}, {0, 7, 0}, {0, 0, 0}, {-1, eDsType_Grid, 0}, {0, eDsType_Grid, 1}, {0.9, eDsType_Grid, 1},
        {0, eDsType_Priority, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Num("ds_exists", c.id, c.type), c.expected) << c.id << " " << c.type;
    EXPECT_EQ(errors.Take(), "");
}

// Every built-in that takes an id refuses a missing one with the one message, changes nothing
// and leaves its result as the row says.
TEST_F(DsTables, EveryFamilyRefusesAMissingIdWithTheMessage) {
    struct Case {
        const char* name;
        int argc;
        const char* result;
    };
    const Case cases[] = {
        {"ds_stack_size", 1, "<undefined>"},     {"ds_stack_pop", 1, "<undefined>"},
        {"ds_stack_push", 2, "<undefined>"},     {"ds_queue_dequeue", 1, "<undefined>"},
        {"ds_queue_size", 1, "<undefined>"},     {"ds_list_find_value", 2, "<undefined>"},
        {"ds_list_size", 1, "<undefined>"},      {"ds_list_clear", 1, "<undefined>"},
        {"ds_map_size", 1, "<undefined>"},       {"ds_map_add", 3, "n:0"},
        {"ds_map_replace", 3, "n:0"},            {"ds_map_find_value", 2, "<undefined>"},
        {"ds_map_set_pre", 3, "n:1"},            {"ds_map_add_list", 3, "n:0"},
        {"ds_priority_delete_min", 1, "<undefined>"}, {"ds_priority_add", 3, "<undefined>"},
        {"ds_grid_get", 3, "<undefined>"},       {"ds_grid_width", 1, "n:0"},
        {"ds_grid_height", 1, "n:0"},            {"ds_grid_get_sum", 5, "n:0"},
        {"ds_stack_destroy", 1, "<undefined>"},  {"ds_grid_destroy", 1, "<undefined>"},
        {"ds_list_write", 1, "<undefined>"},     {"ds_grid_read", 2, "<undefined>"},
    };
    for (const char* id : {"missing", "out of range"}) {
        // A destroyed id reads as missing, as does one that was never handed out.
        Ds_ResetAll();
        if (std::string(id) == "missing") {
            Call("ds_stack_destroy", Call("ds_stack_create").real());
            Call("ds_queue_destroy", Call("ds_queue_create").real());
            Call("ds_list_destroy", Call("ds_list_create").real());
            Call("ds_map_destroy", Call("ds_map_create").real());
            Call("ds_priority_destroy", Call("ds_priority_create").real());
            Call("ds_grid_destroy", Call("ds_grid_create", 1, 1).real());
        }
        const double bad = std::string(id) == "missing" ? 0 : 40;
        for (const Case& c : cases) {
            std::string got;
            switch (c.argc) {
                case 1: got = Str(c.name, bad); break;
                case 2: got = Str(c.name, bad, 1); break;
                case 3: got = Str(c.name, bad, 1, 1); break;
                default: got = Str(c.name, bad, 0, 0, 1, 1); break;
            }
            EXPECT_EQ(got, c.result) << c.name << " " << id;
            EXPECT_EQ(errors.Take(), kDsBadIndex) << c.name << " " << id;
        }
    }
}

TEST_F(DsTables, DestroyOfAnEmptySlotIsSilentForListsAndMapsOnly) {
    Call("ds_map_destroy", Call("ds_map_create").real());
    Call("ds_list_destroy", Call("ds_list_create").real());
    Call("ds_map_destroy", 0);
    Call("ds_list_destroy", 0);
    EXPECT_EQ(errors.Take(), "");
    Call("ds_map_destroy", 3);
    EXPECT_EQ(errors.Take(), kDsBadIndex);
    Call("ds_list_destroy", -1);
    EXPECT_EQ(errors.Take(), kDsBadIndex);
    Call("ds_stack_destroy", Call("ds_stack_create").real());
    Call("ds_stack_destroy", 0);
    EXPECT_EQ(errors.Take(), kDsBadIndex);
}

TEST_F(DsTables, PrecisionIsTheAbsoluteValueAndGovernsEquality) {
    Call("ds_list_create");
    Call("ds_list_add", 0, 1);
    EXPECT_EQ(Num("ds_list_find_index", 0, 1.4), -1);
    Call("ds_set_precision", -0.5);
    EXPECT_EQ(Ds_Precision(), 0.5);
    EXPECT_EQ(Num("ds_list_find_index", 0, 1.4), 0);
}

TEST_F(DsTables, ClearingOrDestroyingAHolderDestroysWhatItsMarksOwn) {
    // list 0 holds list 1 (marked) and map 0 (marked); map 0 holds list 2 (marked).
    for (int i = 0; i < 3; ++i) Call("ds_list_create");
    Call("ds_map_create");
    Call("ds_list_add", 0, 1, 0);
    Call("ds_list_mark_as_list", 0, 0);
    Call("ds_list_mark_as_map", 0, 1);
    EXPECT_EQ(Num("ds_map_add_list", 0, "l", 2), 1);
    Call("ds_list_destroy", 0);
    for (int id : {0, 1, 2}) EXPECT_EQ(Num("ds_exists", id, eDsType_List), 0) << id;
    EXPECT_EQ(Num("ds_exists", 0, eDsType_Map), 0);
    // Deleting an item gives up nothing it owns.
    Call("ds_list_create");
    Call("ds_map_create");
    Call("ds_list_add", 0, 0);
    Call("ds_list_mark_as_map", 0, 0);
    Call("ds_list_delete", 0, 0);
    Call("ds_list_clear", 0);
    EXPECT_EQ(Num("ds_exists", 0, eDsType_Map), 1);
    // A mark naming an id destroyed already does nothing.
    Call("ds_list_add", 0, 0);
    Call("ds_list_mark_as_map", 0, 0);
    Call("ds_map_destroy", 0);
    Call("ds_list_clear", 0);
    EXPECT_EQ(errors.Take(), "");
}

// Containers that own themselves, directly or round a cycle, are torn down once each.
TEST_F(DsTables, ContainersNestedInThemselvesAreDestroyedWithoutEndlessRecursion) {
    test::LeakCheck leaks;
    // A map holding itself, and a list and a map holding each other.
    Call("ds_map_create");
    Call("ds_map_add_map", 0, "me", 0);
    Call("ds_list_create");
    Call("ds_map_create");
    Call("ds_list_add", 0, 1);
    Call("ds_list_mark_as_map", 0, 0);
    Call("ds_map_add_list", 1, "back", 0);
    // Written as text, nested values are only their kind words.
    EXPECT_FALSE(Str("ds_map_write", 0).empty());
    EXPECT_FALSE(Str("ds_list_write", 0).empty());
    Call("ds_map_clear", 0);
    EXPECT_EQ(Num("ds_exists", 0, eDsType_Map), 0);
    Call("ds_list_destroy", 0);
    EXPECT_EQ(Num("ds_exists", 1, eDsType_Map), 0);
    EXPECT_EQ(Num("ds_exists", 0, eDsType_List), 0);
    // Reading into a list that held itself reads into nothing.
    Call("ds_list_create");
    Call("ds_list_add", 0, 0);
    Call("ds_list_mark_as_list", 0, 0);
    Call("ds_list_read", 0, "2E01000000000000");
    EXPECT_EQ(Num("ds_exists", 0, eDsType_List), 0);
    EXPECT_EQ(errors.Take(), "");
}

// Script objects held only by containers stay alive through a collection.
TEST_F(DsTables, TheCollectorReachesValuesHeldInContainers) {
    const uint32_t flags = Code_GetInfoFlags();
    Code_SetInfoFlags(kInfoFlagScriptObjects);
    auto object = [] {
        ScriptValue v{};
        v.obj = TZObjectBase_New(0, VALUE_UNDEFINED, false);
        v.kind = VALUE_OBJECT;
        return v;
    };
    ScriptValue inMap = object(), inList = object(), inPopped = object(), inGrid = object(), loose = object();
    ScriptValue holder = test::Undefined();
    Array_SetElement(&holder, &inGrid, 2);
    Call("ds_map_create");
    Call("ds_map_add", 0, "o", Val::Ref(inMap));
    Call("ds_list_create");
    Call("ds_list_add", 0, Val::Ref(inList));
    Call("ds_stack_create");
    Call("ds_stack_push", 0, Val::Ref(inPopped));
    Call("ds_stack_pop", 0);
    Call("ds_grid_create", 2, 2);
    Call("ds_grid_set", 0, 1, 1, Val::Ref(holder));
    for (const ScriptValue* kept : {&inMap, &inList, &inPopped, &inGrid}) EXPECT_FALSE(GC_Collect(kept->obj));
    EXPECT_TRUE(GC_Collect(loose.obj));
    Value_Free(&holder);
    Ds_ResetAll();
    for (ScriptValue* v : {&inMap, &inList, &inPopped, &inGrid, &loose}) TZObjectBase_Free(v->obj);
    TZObjectBase_FreePool();
    GC_ResetPasses();
    Code_SetInfoFlags(flags);
}
