// The interaction built-ins that show nothing here: their results, console lines and whether they
// clear the input; show_error; and the highscore table of ten places.
#include <string>

#include "Files/Debug/Debug_Error.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/IO_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

using namespace fntest;

namespace {

class InteractionStubs : public LibraryTest {};

}  // namespace

TEST_F(InteractionStubs, StubsAnswerTheirFixedResultsAndConsoleLines) {
    // The expected answer of a stub. kNone is told by the result's kind, since an undefined value
    // has no number or text to compare; the other three are told by reading the result as a number
    // or a text.
    enum Result { kNone, kZero, kOne, kEmpty };
    struct Case {
        const char* name;
        // At most 7, the size of the argument arrays in the loop below; highscore_show_ext uses
        // all of them.
        int argc;
        Result result;
        bool clearsInput;
        // Compared with the whole captured text, so spelling, spacing and the closing newline all
        // count. An empty string demands that the stub prints nothing.
        const char* line;
    };
    const Case cases[] = {
        {"splash_set_caption", 1, kNone, false, ""},
        {"splash_set_size", 2, kNone, false, ""},
        {"splash_set_stop_mouse", 1, kNone, false, ""},
        {"splash_show_video", 2, kNone, true, ""},
        {"splash_show_image", 2, kNone, true, ""},
        {"splash_show_text", 2, kNone, true, ""},
        {"show_image", 3, kNone, true, ""},
        {"show_video", 3, kNone, true, ""},
        {"show_text", 4, kNone, true, ""},
        {"show_info", 0, kNone, true, "show_info(str) not supported\n"},
        {"load_info", 1, kZero, false, "load_info(str) not supported\n"},
        {"highscore_show", 1, kNone, true, ""},
        {"highscore_show_ext", 7, kNone, true, ""},
        {"highscore_set_font", 3, kNone, false, ""},
        {"show_message_ext", 4, kOne, true, "show_message_ext(str,but1,but2,but3) not impleneted\n"},
        {"message_background", 1, kNone, false, "message_background(back) not impleneted\n"},
        {"message_button", 1, kNone, false, "message_button(spr) not impleneted\n"},
        {"message_alpha", 1, kNone, false, "message_alpha(alpha) not impleneted\n"},
        {"message_text_font", 4, kNone, false, "message_text_font(name,size,color,style) not impleneted\n"},
        {"message_button_font", 4, kNone, false, "message_button_font(name,size,color,style) not impleneted\n"},
        {"message_input_font", 4, kNone, false, "message_input_font(name,size,color,style) not impleneted\n"},
        {"message_mouse_color", 1, kNone, false, "message_mouse_color(col) not impleneted\n"},
        {"message_input_color", 1, kNone, false, "message_input_color(col) not impleneted\n"},
        {"message_position", 2, kNone, false, "message_position(x,y) not impleneted\n"},
        {"message_size", 2, kNone, false, "message_size(w,h)not impleneted\n"},
        {"message_caption", 2, kNone, false, "message_caption(show,str) not impleneted\n"},
        {"show_menu", 2, kZero, true, "show_menu(str,default) not implemented.\n"},
        {"show_menu_pos", 4, kZero, true, "show_menu_pos(X,Y,str,default) not implemented.\n"},
        {"get_color", 1, kZero, true, "get_color(def) is not implemented\n"},
        {"get_directory", 1, kEmpty, true, "get_directory(dname) not implemented.\n"},
        {"get_directory_alt", 2, kEmpty, true, "get_directory_alt(capt,root) not implemented.\n"},
        {"device_mouse_dbclick_enable", 1, kNone, false, ""},
        {"browser_input_capture", 1, kNone, false, ""},
        {"gpio_set", 2, kNone, false, ""},
        {"gpio_get", 1, kNone, false, ""},
        {"F_GPIO_Set_Function", 2, kNone, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round: a stub that clears the input leaves it empty, and a following
        // row with clearsInput false would then miss its "typed".
        IO_SetKeyboardString("typed");
        test::ConsoleCapture console;
        ScriptValue args[7];
        ScriptValue* pointers[7];
        // All seven slots are filled whatever argc says, so every pointer handed over leads to a
        // real value. They hold texts even for stubs whose parameters sound numeric, such as
        // splash_set_size.
        for (int k = 0; k < 7; ++k) {
            Value_MakeString(&args[k], "x");
            pointers[k] = &args[k];
        }
        Val result;
        // Called by index because the argument count comes from the table, whereas Call has its
        // arguments written out in the source.
        Builtin_CallByIndex(nullptr, nullptr, &result.v, c.argc, IndexOf(c.name), pointers);
        for (ScriptValue& a : args) Value_Free(&a);
        switch (c.result) {
            case kNone: EXPECT_EQ(result.kind(), uint32_t(VALUE_UNDEFINED)); break;
            case kZero: EXPECT_EQ(result.real(), 0.0); break;
            case kOne: EXPECT_EQ(result.real(), 1.0); break;
            case kEmpty: EXPECT_EQ(result.text(), ""); break;
        }
        EXPECT_EQ(console.Text(), c.line);
        EXPECT_EQ(std::string(IO_GetKeyboardStringUtf8()), c.clearsInput ? "" : "typed");
    }
    // Looked at once, after the loop, so it covers every row: no stub reports an error over the
    // texts it was given.
    EXPECT_TRUE(errors.Take().empty());
}

// The flag changes only what Error_GetLast holds; the text taken from errors is the bare message
// both times. The search is case-sensitive, so "Fatal thing" cannot satisfy the search for "FATAL
// ERROR" by itself.
TEST_F(InteractionStubs, ShowErrorReportsTheTextFatalOnlyWhenAsked) {
    Call("show_error", "Broken thing", false);
    EXPECT_EQ(std::string(Error_GetLast()).find("FATAL"), std::string::npos);
    EXPECT_EQ(errors.Take(), "Broken thing");
    Call("show_error", "Fatal thing", true);
    EXPECT_NE(std::string(Error_GetLast()).find("FATAL ERROR"), std::string::npos);
    EXPECT_EQ(errors.Take(), "Fatal thing");
}

TEST_F(InteractionStubs, HighscoresKeepTenPlacesBestFirstOlderFirstOnEqualScores) {
    EXPECT_EQ(Call("highscore_name", 1).text(), "<nobody>");
    EXPECT_EQ(Call("highscore_value", 10).real(), 0);
    Call("highscore_add", "ann", 50);
    Call("highscore_add", "bob", 70);
    Call("highscore_add", "cid", 50);  // after ann, who came first with the same score
    Call("highscore_add", "dot", 0);   // not above an empty place's 0: nothing added
    const char* names[] = {"bob", "ann", "cid", "<nobody>"};
    const double scores[] = {70, 50, 50, 0};
    // Places count from 1 and the arrays from 0. The fourth place shows that dot was not entered:
    // it still has the name and score of an empty place.
    for (int place = 1; place <= 4; ++place) {
        EXPECT_EQ(Call("highscore_name", place).text(), names[place - 1]) << place;
        EXPECT_EQ(Call("highscore_value", place).real(), scores[place - 1]) << place;
    }
    // The scores 100 to 109 all beat bob's 70, and each beats the one before, so each entry goes
    // in at the top. After ten of them the first, 100, has sunk to place 10.
    for (int k = 0; k < 10; ++k) Call("highscore_add", "top", 100 + k);
    EXPECT_EQ(Call("highscore_name", 1).text(), "top");
    EXPECT_EQ(Call("highscore_value", 1).real(), 109);
    EXPECT_EQ(Call("highscore_value", 10).real(), 100) << "the older entries dropped out";
    // An equal score ranks behind the older one, so this 100 would come eleventh.
    Call("highscore_add", "x", 100);
    EXPECT_EQ(Call("highscore_value", 10).real(), 100) << "a full table of scores at least as high takes nothing";
    // Just outside the range 1 to 10 the answer is undefined, unlike an empty place within it,
    // which answers with a name and 0.
    for (int place : {0, 11, -1}) {
        EXPECT_EQ(Call("highscore_value", place).kind(), uint32_t(VALUE_UNDEFINED));
        EXPECT_EQ(Call("highscore_name", place).kind(), uint32_t(VALUE_UNDEFINED));
    }
    // The second text becomes the name of empty places, as place 3 shows once the table is
    // cleared.
    Call("highscore_set_strings", "caption", "(empty)", "escape");
    Call("highscore_clear");
    EXPECT_EQ(Call("highscore_name", 3).text(), "(empty)");
    EXPECT_EQ(Call("highscore_value", 3).real(), 0);
    // Filled first so that the emptied input afterwards can only come from highscore_add_current.
    IO_SetKeyboardString("typed");
    Call("highscore_add_current");
    EXPECT_EQ(std::string(IO_GetKeyboardStringUtf8()), "");
}
