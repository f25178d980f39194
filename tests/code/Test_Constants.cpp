// The constants table: the built-in constants, look-ups, definitions of the game's constants.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_ConstantTable.h"
#include "Files/Function/Tazu_Platform.h"
#include "Platform/MemoryManager.h"

namespace {

// Returns the real field even on a miss, which reads as -1 in these tests; pass found to tell a
// miss from a constant whose value is -1.
double Find(const char* name, bool* found = nullptr) {
    ScriptValue v;
    Value_MakeUndefined(&v);
    bool ok = Constant_Find(name, &v);
    if (found) *found = ok;
    return v.real;
}

TEST(Constants, TheBuiltInTableHas462Entries) { EXPECT_EQ(kBuiltinConstantCount, 462); }

TEST(Constants, TellingValues) {
    // The flags have to be set before Code_Constant_Init, which leaves out the gated groups
    // according to them.
    Code_Constant_SetLoadFlags(true, false);
    Code_Constant_Init();
    struct Case {
        const char* name;
        double value;
    };
    const Case cases[] = {
        {"pi", 3.1415927410125732}, {"c_red", 255},          {"c_blue", 16711680},   {"c_ltgray", 12632256},
        {"c_silver", 12632256},     {"ev_clean_up", 12},     {"ev_cleanup", 12},     {"bm_inv_dest_colour", 10},
        {"cr_size_nesw", -6},       {"phy_joint_angle", 8},  {"phy_joint_motor_speed", 7},
        {"vk_left", 37},            {"vk_f12", 123},         {"vk_numpad9", 105},    {"vk_rcontrol", 163},
        {"gp_axisrv", 32788},       {"ev_global_gesture_rotate_end", 76},        {"timezone_utc", 1},
        {"os_linux", kOsLinux},     {"os_windows", 0},       {"os_amazon", 19},      {"os_llvm_winphone", 65543},
        {"browser_ie_mobile", 10},  {"asset_timeline", 8},   {"ds_type_priority", 6}, {"dll_stdcall", 1},
    };
    for (const Case& c : cases) {
        bool found = false;
        // The comparison is exact, so pi must be the single-precision value widened to double, not
        // the double nearest to pi.
        EXPECT_EQ(Find(c.name, &found), c.value) << c.name;
        EXPECT_TRUE(found) << c.name;
    }
    EXPECT_EQ(OS_GetType(), 6);
    bool found = true;
    // Constant_Find respects case, so C_RED misses, while Constant_FindNoCase below accepts
    // VK_LEFT.
    EXPECT_EQ(Find("C_RED", &found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(Find("bm_inv_dest_color", &found), -1);
    EXPECT_FALSE(found);
    ScriptValue v;
    Value_MakeUndefined(&v);
    EXPECT_TRUE(Constant_FindNoCase("VK_LEFT", &v));
    EXPECT_EQ(v.real, 37);
    Constant_FreeAll();
}

TEST(Constants, GatedConstantsFollowTheLoadFlags) {
    Code_Constant_SetLoadFlags(false, true);
    Code_Constant_Init();
    for (const char* name : {"tf_point", "mip_on", "ev_cleanup", "ev_gesture", "ev_gesture_tap", "dll_cdecl"}) {
        bool found = true;
        Find(name, &found);
        EXPECT_FALSE(found) << name;
    }
    // Taken with the gated groups left out, this is the baseline for the sum below: loading them
    // adds 3 + 3 + 2 + 13 + 13 + 2 = 36 entries.
    const int32_t count = Constant_Count();
    Constant_FreeAll();
    Code_Constant_SetLoadFlags(true, false);
    Code_Constant_Init();
    EXPECT_EQ(Constant_Count(), count + 3 + 3 + 2 + 13 + 13 + 2);
    Constant_FreeAll();
    EXPECT_EQ(Constant_Count(), 0);
}

TEST(Constants, DefineTrimsAndChecksTheName) {
    const int64_t blocks = MemoryManager_LiveBlocks();
    EXPECT_TRUE(Constant_Define("  MAX_LIVES\t", "3"));
    EXPECT_TRUE(Constant_Define("speed\xC3\xA9", "1"));  // the two bytes of a letter are trimmed
    EXPECT_FALSE(Constant_Define("9lives", "1"));
    EXPECT_FALSE(Constant_Define("   ", "1"));
    // Trimming leaves nothing of these two bytes, so this fails as the blank name does; the dash
    // in the next name sits in the middle, where trimming does not reach it.
    EXPECT_FALSE(Constant_Define("\xC3\xA9", "1"));
    EXPECT_FALSE(Constant_Define("a-b", "1"));
    ASSERT_EQ(Constant_Count(), 2);
    EXPECT_STREQ(Constant_Name(0), "MAX_LIVES");
    EXPECT_STREQ(Constant_Name(1), "speed");
    Constant_AddReal("MAX_LIVES", 5);
    EXPECT_EQ(Find("MAX_LIVES"), 5);  // the later definition wins
    // This has to give back the blocks taken by the accepted definitions, or the live count stays
    // above its starting value.
    Constant_FreeAll();
    EXPECT_EQ(MemoryManager_LiveBlocks(), blocks);
}

TEST(Constants, ResourceNamesComeFromTheInstalledFindersInOrderAndBeforeConstants) {
    // A finder returns a resource number, or -1 for a name it does not know. Both know spr_first,
    // and the first one's 3 wins over the second's 7; obj_second gets past the first finder and
    // yields 7, which hides the constant 99.
    static const ConstantResourceFinder finders[] = {
        [](const char* name) { return strcmp(name, "spr_first") == 0 ? 3 : -1; },
        [](const char* name) { return strcmp(name, "spr_first") == 0 || strcmp(name, "obj_second") == 0 ? 7 : -1; },
    };
    Constant_AddReal("obj_second", 99);
    bool found = false;
    EXPECT_EQ(Find("spr_first", &found), -1);  // no finders: no resource name matches
    EXPECT_FALSE(found);
    EXPECT_EQ(Find("obj_second"), 99);
    Constant_SetResourceFinders(finders, 2);
    EXPECT_EQ(Find("spr_first", &found), 3);
    EXPECT_TRUE(found);
    EXPECT_EQ(Find("obj_second"), 7);
    // Removing the finders uncovers the constant again and keeps them from answering look-ups in
    // later tests.
    Constant_SetResourceFinders(nullptr, 0);
    EXPECT_EQ(Find("obj_second"), 99);
    Constant_FreeAll();
}

TEST(Constants, AStringConstantSharesItsText) {
    ScriptValue s;
    Value_MakeString(&s, "hello");
    Constant_Add("greeting", &s);
    // One reference is held by s and one by the table; the look-up into out adds a third. Freeing
    // out and then the table brings the count back to 1, which s itself must release.
    EXPECT_EQ(s.str->refCount, 2);
    ScriptValue out;
    Value_MakeUndefined(&out);
    EXPECT_TRUE(Constant_Find("greeting", &out));
    EXPECT_STREQ(Value_StringText(&out), "hello");
    EXPECT_EQ(s.str->refCount, 3);
    Value_Free(&out);
    Constant_FreeAll();
    EXPECT_EQ(s.str->refCount, 1);
    Value_Free(&s);
}

}  // namespace

TEST(Constants, NamesAreIdentifiersOfAsciiLettersDigitsAndUnderscores) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The name is judged as given, without the trimming that Constant_Define does, so a trailing
    // \xE9 is enough to fail. A null name is invalid too.
    const Case cases[] = {{"c_white", true}, {"_", true}, {"A", true},      {"vk_f12", true},
                          {"", false},       {"1a", false}, {"a-b", false}, {"caf\xE9", false},
                          {"\xE9t\xE9", false}, {nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(Constant_IsValidName(c.name), c.valid) << (c.name ? c.name : "(null)");
}

TEST(Constants, LookupIgnoresCaseAndFindsTheLaterOfTwoDefinitions) {
    // The table is global, so it is emptied first to make the look-up below run against no
    // entries.
    Constant_FreeAll();
    EXPECT_EQ(Constant_Lookup("pi"), nullptr) << "an empty table";
    Constant_AddReal("vk_space", 32);
    Constant_AddReal("pi", 1);
    Constant_AddReal("PI", 2);
    const ScriptValue* space = Constant_Lookup("VK_SPACE");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->real, 32);
    // Without regard to case, pi and PI are the same name, and the later value 2 is returned.
    const ScriptValue* pi = Constant_Lookup("Pi");
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->real, 2);
    EXPECT_EQ(Constant_Lookup("nothing"), nullptr);

    Constant_FreeAll();
    EXPECT_EQ(Constant_Count(), 0);
    EXPECT_EQ(Constant_Lookup("vk_space"), nullptr);
    Constant_FreeAll();  // twice is harmless
    EXPECT_EQ(Constant_Count(), 0);
}
