// The game's texts: translation of English texts by the chosen language, key names, the hint
// array the controller builds when it is made, and the small shared scripts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace v = game::v;
namespace obj = game::obj;
namespace rm = game::rm;

// Shared base of the groups below. The script under test runs with the global instance as its
// scope, so SetGlobal sets up what it will read, Call runs it, and Text turns the answer into
// something EXPECT_EQ can compare and print.
class GameTexts : public GameTest {
protected:
    // Looks the global up by name and writes it as a plain variable, not an array element
    // (kArrayNoIndex). The const_cast is there because Variable_SetByIndex takes a non-const
    // pointer while the value arrives as const.
    static void SetGlobal(const char* name, const Value& value) {
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId(name), kArrayNoIndex, const_cast<ScriptValue*>(value.Raw()));
    }
    // A script called with the global instance as self.
    template <class... A>
    static Value Call(CodeFunction script, const A&... a) {
        // Both places of the scope hold the global instance, so a script run this way does not
        // depend on an instance in the room as its caller. The arguments are passed on as given,
        // and there may be none, as for clear_wanted.
        return qvl::CallScript(script, qvl::Scope(Code_GlobalSelf(), Code_GlobalSelf()), a...);
    }
    // The chosen language stays set after the call. A later bare Call of the script in the same
    // test therefore still runs under the last language used here.
    static Value Translate(const char* language, const Value& text) {
        SetGlobal("Language", language);
        return Call(game::qvl_Script_translate, text);
    }
    // The marker keeps a number or other non-text result apart from an empty text. That matters
    // because "" is the right answer for many Chinese rows and for unnamed keys.
    static std::string Text(const Value& v) { return v.IsString() ? v.Text() : "<not a string>"; }
};

// ---- translate -------------------------------------------------------------------------

TEST_F(GameTexts, TranslatesByLanguage) {
    // Three outcomes must be told apart: a wording from the table, the argument handed back, and
    // an empty text. "Hold" and "hold " are near misses of the real key "Hold " (row 142 below),
    // so they show that the look-up is exact.
    struct Case {
        const char* language;
        const char* text;
        const char* expected;
    } const table[] = {
        {"ENG", "Help...", "Help..."},
        {"RUS", "Help...", "Помогите..."},
        {"FRE", "Help...", "Aidez-moi..."},
        {"GER", "Help...", "Hilfe..."},
        {"CHI", "Help...", ""},
        {"FRE", "RUN: ", "COURIR: "},
        {"RUS", "UP: ", "ВВЕРХ: "},
        {"GER", "cars stolen: ", "Autos gestohlen: "},
        // Translations whose spaces differ from their keys' are kept byte for byte.
        {"FRE", "Fight Club - ", "Fight Club -"},
        {"GER", " to get in a car and follow the escaping target.",
         ", um in ein Auto zu steigen und folge der flüchtenden Zielperson."},
        {"FRE", "Could you do me a favor?", "Tu peux me rendre un service ? "},
        {"GER", "Race ", "Rennen"},
        {"FRE", "OPTIONS", "OPTIONS"},
        // A row this build has no wording for shows its English key, except in Chinese.
        {"RUS", "I love cats.", "I love cats."},
        {"CHI", "I love cats.", ""},
        // Texts outside the table, or off by case or a space, come back unchanged.
        {"RUS", "I wish I had a better job.", "I wish I had a better job."},
        {"CHI", "POST FX: ", "POST FX: "},
        {"FRE", "Hold", "Hold"},
        {"FRE", "hold ", "hold "},
        {"GER", "", ""},
        // A language outside the five gives the argument.
        {"SPA", "Help...", "Help..."},
        {"eng", "Help...", "Help..."},
    };
    // Language is set afresh for each case, so the rows can be reordered or extended freely.
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
    // names the language and text that failed.
    for (const Case& c : table)
        EXPECT_EQ(Text(Translate(c.language, c.text)), c.expected) << c.language << " \"" << c.text << "\"";
    // Wrong results are caught above; this catches errors reported along the way, even where the
    // returned text was right.
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameTexts, GivesBackWhatIsNotAText) {
    for (const char* language : {"ENG", "RUS", "FRE", "GER", "CHI"}) {
        // 42.5 has an exact binary form, so comparing with == is sound, and its fraction would
        // reveal a result cut to a whole number.
        const Value out = Translate(language, 42.5);
        EXPECT_TRUE(out.IsNumber() && out.Real() == 42.5) << language;
    }
    // A language value that is not a text chooses no translation.
    SetGlobal("Language", 1);
    // Uses Call directly, since Translate would first overwrite the numeric Language with a text
    // and the case would no longer be tested.
    EXPECT_EQ(Text(Call(game::qvl_Script_translate, "Help...")), "Help...");
    EXPECT_EQ(errors.Take(), "");
}

// Pins the table's size, the place of five sample rows and the form of each key. Adding, removing
// or moving a row means updating the numbers here.
TEST_F(GameTexts, TableHoldsItsRowsOnceInOrder) {
    // Fatal, because the checks below rely on this size: the samples go up to row 338 and the null
    // check looks just past it.
    ASSERT_EQ(game::TranslationRowCount(), 338);
    const struct {
        int32_t row;
        const char* key;
    } rows[] = {{1, "Help..."}, {56, "CONTINUE"}, {142, "Hold "}, {175, "Fight Club - "}, {338, "baseball bat kills: "}};
    // Rows are numbered from 1 here but TranslationKey counts from 0, so row 338 is read at index
    // 337.
    for (const auto& r : rows) EXPECT_STREQ(game::TranslationKey(r.row - 1), r.key) << "row " << r.row;
    // Index 338 is one past the last row, and the answer there is a null pointer, not an empty
    // text.
    EXPECT_EQ(game::TranslationKey(338), nullptr);
    std::set<std::string> keys;
    int32_t spaced = 0;
    for (int32_t row = 0; row < game::TranslationRowCount(); ++row) {
        const std::string key = game::TranslationKey(row);
        EXPECT_FALSE(key.empty()) << "row " << row + 1;
        // The size is in bytes: a key of 89 passes, one of 90 fails.
        EXPECT_LE(key.size(), 89u) << key;
        // insert gives false in second when the key is already in the set, so a repeated key is
        // reported by name.
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
        // Adds 1 for a key with a space at either end, and still only 1 when both ends have one.
        // Such spaces are part of the key, so trimming one would change this total and break the
        // look-up.
        spaced += key.front() == ' ' || key.back() == ' ';
        // Every key of the table is empty in Chinese.
        EXPECT_EQ(Text(Translate("CHI", key.c_str())), "") << key;
    }
    EXPECT_EQ(spaced, 41);
}

// ---- key names -------------------------------------------------------------------------

TEST_F(GameTexts, NamesKeysInCapitals) {
    // The codes are doubles so that fractions and values beyond the integer range can be tried
    // too. The top-row digits and the number pad differ by name: 48 gives "0", 96 gives "NUM0".
    const struct {
        double code;
        const char* name;
    } table[] = {
        {8, "BACKSPACE"}, {9, "TAB"},     {13, "ENTER"},    {16, "SHIFT"},  {17, "CONTROL"}, {18, "ALT"},
        {32, "SPACE"},    {33, "PAGEUP"}, {34, "PAGEDOWN"}, {35, "END"},    {36, "HOME"},    {37, "LEFT"},
        {38, "UP"},       {39, "RIGHT"},  {40, "DOWN"},     {45, "INS"},    {46, "DEL"},     {48, "0"},
        {57, "9"},        {65, "A"},      {69, "E"},        {90, "Z"},      {96, "NUM0"},    {105, "NUM9"},
        {106, "NUMMUL"},  {107, "NUMADD"}, {109, "NUMSUB"}, {110, "NUMDEC"}, {111, "NUMDIV"}, {112, "F1"},
        {123, "F12"},     {186, ";"},     {188, ","},       {190, "."},     {191, "/"},      {192, "`"},
        {219, "["},       {220, "\\"},    {221, "]"},       {222, "'"},
        // Cut toward zero before the look-up.
        {65.9, "A"},      {32.2, "SPACE"},
        // Codes without a name.
        {0, ""},          {108, ""},      {187, ""},        {189, ""},      {47, ""},        {91, ""},
        {124, ""},        {-65, ""},      {1e300, ""},
    };
    // Cutting toward zero turns 65.9 into 65, "A", and 32.2 into 32, "SPACE". The sign counts, as
    // -65 has no name though 65 has one, and 1e300, which fits no int32_t, must also end as an
    // empty text.
    for (const auto& c : table) EXPECT_EQ(Text(Call(game::qvl_Script_scr_KeyString, c.code)), c.name) << c.code;
}

// ---- hint texts ------------------------------------------------------------------------

class GameHints : public GameTexts {
protected:
    // The controller made in a play room, with the bindings and language the hook sets.
    void StartWith(const char* language, std::function<void()> bindings = nullptr) {
        Place(obj::obj_Game, 960, 540, rm::rm_Mission7);
        // The hook holds its own copies of m_device, language and bindings, so it does not depend
        // on StartWith's locals when it runs. The init script goes first so that the settings
        // after it stand, and the bindings go last so that they can override any of them.
        beforeStart = [=, device = m_device] {
            ScriptValue result;
            Value_MakeReal(&result, 0);
            game::qvl_Script_game_init(Code_GlobalSelf(), Code_GlobalSelf(), &result, 0, nullptr);
            if (!device) SetGlobal("PostFX", 0);
            SetGlobal("Progress", 0);
            SetGlobal("Language", language);
            if (bindings) bindings();
        };
        // With a single entry in the order, the game begins in the room where the controller was
        // placed.
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Mission7};
        // The placement, the hook and the room order must all be in place before this call. The
        // hint texts are built when the controller is made, so a global set later would not reach
        // them.
        Start();
        controller = First(obj::obj_Game);
        // gtest allows a fatal assertion only in a function returning void, so the controller is
        // handed over through the member, not as a result.
        ASSERT_NE(controller, nullptr);
    }
    // Going through Text means an element that holds a number shows as the marker and does not
    // pass for an empty hint.
    std::string Hint(int32_t element) const { return Text(Var(controller, "Hint", element)); }

    CInstance* controller = nullptr;
};

TEST_F(GameHints, BuildsEveryTextWithTheStartBindings) {
    StartWith("ENG");
    // In C++ source "\\#1" stands for a single backslash followed by #1, and the hint really holds
    // that backslash.
    const struct {
        int32_t element;
        const char* text;
    } table[] = {
        {0, "Move around with W,A,S,D keys and mouse."},
        {1, "Hold SHIFT to run."},
        {2, "The arrow around you points to the next objective."},
        {3, "Press E to get in a car."},
        {4, "Get out of the truck and press SPACE to collect garbage."},
        {5, "Get back in the truck and drive to the next trash can."},
        {6, "Press LMB to attack/throw. You can pick up chairs with SPACE."},
        {7, "Check the kitchen to find your baseball bat. Press Q to change weapons."},
        {8, "Press E to get in a car and follow the escaping target."},
        {9, "Your baseball bat is available in all missions."},
        {10, "Press R to reload a weapon manually."},
        {11, "Drive Kubo to his club without damaging the car."},
        {12, "Press SPACE to use handbrake."},
        {13, "Hold SPACE to jump/slide over certain objects like chairs and tables."},
        {14, "Find and interrogate Kubo."},
        {15, "Avoid collisions to preserve high speed."},
        {16, "Hold right mouse button to pan the camera."},
        {17, ""},
        {18, "Chase and ram Dino's car to stop him."},
        {19, "Take out the enemies."},
        {20, "Get to the casino on time."},
        {21, "Take out the enemies."},
        {22, "Get to hotel Plaza before Thomas does."},
        {23, "Kill Thomas."},
        {24, "Escape the Red Ring's men."},
        {25, "Take out the enemies."},
        {26, "Follow Shuba."},
        {27, "Kill Shuba."},
        {28, "Get to the target location on time."},
        {29, "Find the briefcase."},
        {30, "You have completed all story missions."},
        {100, "Shizo pill \\#1 - Press SPACE to start challenge."},
        {101, "Kill 50 citizens."},
        {102, "Shizo pill \\#2 - Press SPACE to start challenge."},
        {103, "Kill 65 citizens."},
        {104, "Shizo pill \\#3 - Press SPACE to start challenge."},
        {105, "Kill 45 citizens."},
        {106, "Time attack \\#1 - Press SPACE to start challenge."},
        {107, "Get to the target location before time runs out."},
        {108, "Time attack \\#2 - Press SPACE to start challenge."},
        {109, "Get to the target location before time runs out."},
        {110, "Time attack \\#3 - Press SPACE to start challenge."},
        {111, "Get to the target location before time runs out."},
        {112, "Race \\#1 - Press SPACE to start challenge."},
        {113, "Get to the finish line first."},
        {114, "Race \\#2 - Press SPACE to start challenge."},
        {115, "Get to the finish line first."},
        {116, "Race \\#3 - Press SPACE to start challenge."},
        {117, "Get to the finish line first."},
        {118, "Fight Club - Press SPACE to enter."},
        {119, "Defeat your opponent."},
        {120, "Shizo pill \\#4 - Press SPACE to start challenge."},
        {121, "Kill 50 citizens."},
        {122, "Time attack \\#4 - Press SPACE to start challenge."},
        {123, "Get to the target location before time runs out."},
        {150, "Steal a police car."},
        {151, "Blow up the target car."},
        {152, "Kill Hui Smoll."},
        {153, "Cause chaos at the riot."},
        {154, "Kill Keath Hayder."},
        {155, "Steal a taxicab."},
        {156, "Kill Jackie Virtha."},
        {157, "Meet Pedro's old friend and return back to him."},
        {158, "Kill men who beat up Pedro in the alley."},
        {159, "Crash the car."},
        {160, "Steal the car and deliver it to Nabo."},
        {300, "All challenges complete. Max health increased."},
        {301, "Hold TAB to show the city map."},
    };
    // Collects the listed elements so that the loop below can demand an empty text from the rest
    // of 0 to 999. Element 17 is listed although it is empty.
    std::set<int32_t> written;
    for (const auto& row : table) {
        EXPECT_EQ(Hint(row.element), row.text) << "element " << row.element;
        written.insert(row.element);
    }
    // 31 elements from 0 to 30, 24 from 100 to 123, 11 from 150 to 160, and 300 and 301 make 68.
    // An element listed twice would lower the count.
    EXPECT_EQ(written.size(), 68u);
    // Every other element keeps the empty text.
    for (int32_t element = 0; element < 1000; ++element)
        if (!written.count(element)) EXPECT_EQ(Hint(element), "") << "element " << element;
    EXPECT_EQ(errors.Take(), "");
}

// A hint is joined from pieces that are translated one by one, so one sentence can mix French and
// English. Spaces come from the pieces as well: "Fight Club - " becomes "Fight Club -", which is
// why element 118 reads "Fight Club -Press SPACE to enter."
TEST_F(GameHints, KeepsKeyNamesAndFixedPiecesInAnotherLanguage) {
    StartWith("FRE");
    const struct {
        int32_t element;
        std::string text;
    } table[] = {
        // " keys and mouse." is French in this build; the key names and commas stay.
        {0, "Move around with W,A,S,D le clavier et la souris."},
        {1, "Maintenir SHIFT to run."},
        {6, "Press LMB to attack/throw. You can pick up chairs with SPACE."},
        {100, "pilule Shizo\\#1 - Press SPACE to start challenge."},
        {118, "Fight Club -Press SPACE to enter."},
        {112, "Course \\#1 - Press SPACE to start challenge."},
        {101, "Kill 50 citizens."},
        {17, ""},
    };
    for (const auto& row : table) EXPECT_EQ(Hint(row.element), row.text) << "element " << row.element;
}

// With the table's pieces empty, only what is added outside the table remains: key names, commas,
// numbers and some punctuation. Element 100 loses "Shizo pill ", "Press " and " to start
// challenge." and keeps "\#1 - " and "SPACE".
TEST_F(GameHints, EmptyTextsInChineseAroundKeyNames) {
    StartWith("CHI");
    EXPECT_EQ(Hint(0), "W,A,S,D");
    // LMB vanishes with the wording around it, so it is part of a translated piece and not a key
    // name that is looked up.
    EXPECT_EQ(Hint(6), "SPACE.");
    EXPECT_EQ(Hint(100), "\\#1 - SPACE");
    EXPECT_EQ(Hint(101), "50 ");
    EXPECT_EQ(Hint(17), "");
}

// The codes turn into names through the same key table as above: 38 gives UP, 17 CONTROL, 9 TAB
// and 112 F1.
TEST_F(GameHints, UsesTheBindingsOfTheMoment) {
    StartWith("ENG", [] {
        SetGlobal("KeyW", 38);
        SetGlobal("KeyA", 37);
        SetGlobal("KeyS", 40);
        SetGlobal("KeyD", 39);
        SetGlobal("KeyEnter", 187);  // no name: the pieces meet
        SetGlobal("KeyInteract", 17);
        SetGlobal("KeyQ", 9);
        SetGlobal("KeyShift", 112);
    });
    EXPECT_EQ(Hint(0), "Move around with UP,LEFT,DOWN,RIGHT keys and mouse.");
    EXPECT_EQ(Hint(1), "Hold F1 to run.");
    // The two spaces are right: one ends "Press ", the other begins " to get in a car.", and the
    // empty key name lies between them.
    EXPECT_EQ(Hint(3), "Press  to get in a car.");
    EXPECT_EQ(Hint(7), "Check the kitchen to find your baseball bat. Press TAB to change weapons.");
    // This hint follows KeyInteract (17), not KeyEnter, even though its text says "to enter".
    // KeyEnter is the key named in element 3.
    EXPECT_EQ(Hint(118), "Fight Club - Press CONTROL to enter.");
    // Rebinding afterwards leaves the built texts as they are.
    SetGlobal("KeyShift", 16);
    Frames(2);
    // Code 16 would read SHIFT, so F1 still showing after two frames proves that the controller
    // does not rebuild its hints as it runs.
    EXPECT_EQ(Hint(1), "Hold F1 to run.");
}

// ---- small shared scripts ----------------------------------------------------------------

class GameSharedScripts : public GameTexts {
protected:
    static int32_t Count(int32_t object) {
        int32_t n = 0;
        // A marked instance can still be linked in the active list, so it is left out. That lets
        // the count be read right after clear_wanted, without running a frame. The object index
        // must match exactly.
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) n += i->object_index == object && !i->marked;
        return n;
    }
};

TEST_F(GameSharedScripts, ShakeSetsEveryCameraAndReplacesARunningShake) {
    Place(obj::obj_Camera, 100, 100);
    Place(obj::obj_Camera, 300, 100);
    Start();
    // The second shake is shorter at the same strength and the third is shorter but stronger.
    // Keeping the larger value or adding to the running one would fail on either.
    const struct {
        double length, strength;
    } shakes[] = {{30, 35}, {7, 35}, {3, 60}};
    for (const auto& shake : shakes) {
        EXPECT_TRUE(Call(game::qvl_Script_camera_shake, shake.length, shake.strength) == 0);
        int32_t cameras = 0;
        // Walks the whole list instead of taking the first camera, since each one must have
        // received both values. No frame runs between the call and the check, so the values are
        // read as the script left them.
        for (CInstance* i = Room_GetCurrent()->active.first; i; i = i->next) {
            if (i->object_index != obj::obj_Camera) continue;
            ++cameras;
            EXPECT_TRUE(Var(i, "Shake") == shake.length) << shake.length;
            EXPECT_TRUE(Var(i, "Shake2") == shake.strength) << shake.strength;
        }
        // Without this count the loop would also pass if it met no camera at all.
        EXPECT_EQ(cameras, 2);
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameSharedScripts, ClearWantedEndsEveryAlertAndNothingFailsWithoutOne) {
    for (int n = 0; n < 3; ++n) Place(obj::obj_Wanted, 10 * n, 0);
    Start();
    // Fatal, because a count of 0 after the call proves nothing unless the three alerts were there
    // before it.
    ASSERT_EQ(Count(obj::obj_Wanted), 3);
    EXPECT_TRUE(Call(game::qvl_Script_clear_wanted) == 0);
    EXPECT_EQ(Count(obj::obj_Wanted), 0);
    // The second call finds no alert left and must still return 0, as the first did.
    EXPECT_TRUE(Call(game::qvl_Script_clear_wanted) == 0);
    // This room has no camera: the shake does nothing.
    EXPECT_TRUE(Call(game::qvl_Script_camera_shake, 30, 35) == 0);
    // Covers the whole test, including the two calls that had nothing to act on.
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
