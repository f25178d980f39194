// Key names in mixed case and the eight key bindings kept free of duplicates.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;

class GameKeyBinding : public GameTest {
protected:
    // A result that isn't a string comes back as a marker text, so it can't pass for an unnamed
    // key, whose name is empty.
    static std::string Name(CodeFunction script, double code) {
        const Value v = CallAs(Code_GlobalSelf(), script, code);
        return v.IsString() ? v.Text() : "<not a string>";
    }
    // Index i here pairs with start[i] in StartBindings, so the two lists must keep the same order
    // and length.
    static constexpr const char* kBindings[] = {"KeyW", "KeyA", "KeyS", "KeyD", "KeyInteract", "KeyEnter", "KeyQ",
                                                "KeyShift"};
    // The eight codes are all different, so a key in the mapping table can match one binding at
    // most. The mapping test calls this before each row, since the row before may have left a
    // binding at 7.
    static void StartBindings() {
        const double start[] = {87, 65, 83, 68, 32, 69, 81, 16};
        for (int i = 0; i < 8; ++i) SetGlobal(kBindings[i], start[i]);
    }
};

// Over every key code: the mixed-case name is the capital one except for these.
TEST_F(GameKeyBinding, MixedCaseNamesDifferOnlyWhereTheyShould) {
    const std::map<int, std::string> mixed = {
        {8, "Backspace"}, {9, "Tab"},          {13, "Enter"},   {16, "Shift"},     {17, "Control"},
        {18, "Alt"},      {32, "Space"},       {33, "PageUp"},  {34, "PageDown"},  {35, "End"},
        {36, "Home"},     {37, "Left"},        {38, "Up"},      {39, "Right"},     {40, "Down"},
        {45, "Insert"},   {46, "Delete"},      {96, "Num0"},    {97, "Num1"},      {98, "Num2"},
        {99, "Num3"},     {100, "Num4"},       {101, "Num5"},   {102, "Num6"},     {103, "Num7"},
        {104, "Num8"},    {105, "Num9"},       {106, "NumMulti"}, {107, "NumAdd"}, {109, "NumSub"},
        {110, "NumDec"},  {111, "NumDiv"},
    };
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string capital = Name(game::qvl_Script_scr_KeyString, code);
        const std::string twin = Name(game::qvl_Script_scr_KeyString2, code);
        named += !capital.empty();
        const auto it = mixed.find(code);
        // A code outside the table must give the same text from both scripts. That includes the
        // unnamed codes, where both texts are empty.
        EXPECT_EQ(twin, it != mixed.end() ? it->second : capital) << code;
    }
    EXPECT_EQ(named, 89) << "every named code";
    // 45.7 must read as 45, which is Insert; rounding to the nearest code would give 46, Delete.
    EXPECT_EQ(Name(game::qvl_Script_scr_KeyString2, 45.7), "Insert");
    EXPECT_EQ(Name(game::qvl_Script_scr_KeyString2, 7), "") << "the unbound mark";
}

TEST_F(GameKeyBinding, MapUnbindsTheFirstBindingThatHeldTheKey) {
    const struct {
        double key;
        const char* unbound;  // nullptr: no binding changes
    } table[] = {
        {81, "KeyQ"},     {87, "KeyW"},       {16, "KeyShift"}, {32, "KeyInteract"}, {69, "KeyEnter"},
        {68, "KeyD"},     {87.0000000000001, "KeyW"},  // equal within the engine's epsilon
        {90, nullptr},    {7, nullptr},       {87.5, nullptr},
    };
    for (const auto& row : table) {
        StartBindings();
        EXPECT_TRUE(CallAs(Code_GlobalSelf(), game::qvl_Script_scr_KeyMap, row.key) == row.key) << row.key;
        for (const char* binding : kBindings) {
            // The named binding must read 7 and the other seven must not. For keys 90, 7 and 87.5
            // unbound is null, so cleared stays false and all eight bindings must still hold
            // something other than 7.
            const bool cleared = row.unbound && std::string(binding) == row.unbound;
            if (cleared) EXPECT_TRUE(Global(binding) == 7) << row.key << " " << binding;
            else EXPECT_FALSE(Global(binding) == 7) << row.key << " " << binding;
        }
    }
    // Two bindings on one key: only the first in order is cleared.
    StartBindings();
    SetGlobal("KeyShift", 65);
    CallAs(Code_GlobalSelf(), game::qvl_Script_scr_KeyMap, 65);
    EXPECT_TRUE(Global("KeyA") == 7);
    EXPECT_TRUE(Global("KeyShift") == 65);
}

}  // namespace
