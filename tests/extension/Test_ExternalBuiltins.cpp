// The external_* built-ins against a real shared library of the tests' own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Files/Extension/Extension_Dll.h"
#include "Files/Extension/Extension_Main.h"
#include "tests/extension/Extension_TestSupport.h"
#include "tests/function/Function_TestSupport.h"

using namespace fntest;

namespace {

// Defines functions of the test library through the external_define built-ins and calls them by
// the index that comes back, comparing results, runtime errors and console text. A refused
// definition answers -1, so an index of 0 or more means that the function can be called. The
// numbered forms fix the argument count in their name, while external_define and external_call
// take any count up to 16. The later tests cover library names inside and outside the game folder,
// release by library name, the switch that disables calls, and callbacks handed to the library.
// The type codes here are those of scripts and differ from the codes in an EXTN record.
constexpr double kReal = 0;  // ty_real
constexpr double kText = 1;  // ty_string

class ExternalBuiltins : public LibraryTest {
protected:
    exttest::ExtensionFolder ext;
};

}  // namespace

TEST_F(ExternalBuiltins, EachArgumentShapeIsCalledWithItsNumbersAndTexts) {
    struct ShapeCase {
        const char* what;
        // Kept as a function so that the definition runs inside the loop, under the trace that
        // names its case.
        std::function<double()> define;
        // Calls the defined index through the named form.
        std::function<Val(const char* form, double index)> call;
        // The numbered form that fits the argument count; the same call is repeated through
        // external_call and must give the same answer.
        const char* fixedForm;
        double real;
        const char* text;  // null for a number result
    };
    // In define0 to define4 the argument types come first and the result type last; define5 and
    // define8 are given a result type alone. The expected numbers depend on argument order: in the
    // eight-number case weights 1 to 7 on ones give 28, and weight 8 on the final 2 gives 16,
    // together 44. Swapped arguments would change the sum.
    const ShapeCase cases[] = {
        {"no arguments", [] { return Call("external_define0", "testext.dll", "ext_none", kReal).real(); },
         [](const char* f, double i) { return Call(f, i); }, "external_call0", 42, nullptr},
        {"two numbers", [] { return Call("external_define2", "testext.dll", "ext_add", kReal, kReal, kReal).real(); },
         [](const char* f, double i) { return Call(f, i, 3, 4.5); }, "external_call2", 7.5, nullptr},
        {"a text to a number", [] { return Call("external_define1", "testext.dll", "ext_len", kText, kReal).real(); },
         [](const char* f, double i) { return Call(f, i, "abcd"); }, "external_call1", 4, nullptr},
        {"a text to a text", [] { return Call("external_define1", "testext.dll", "ext_greet", kText, kText).real(); },
         [](const char* f, double i) { return Call(f, i, "bob"); }, "external_call1", 0, "hello bob"},
        {"numbers and texts interleaved",
         [] { return Call("external_define4", "testext.dll", "ext_mix", kReal, kText, kReal, kText, kReal).real(); },
         [](const char* f, double i) { return Call(f, i, 1, "ab", 3, "xyz"); }, "external_call4", 3321, nullptr},
        {"text, number, text to a text",
         [] { return Call("external_define3", "testext.dll", "ext_join", kText, kReal, kText, kText).real(); },
         [](const char* f, double i) { return Call(f, i, "a", 2.5, "b"); }, "external_call3", 0, "a2.5b"},
        {"five numbers", [] { return Call("external_define5", "testext.dll", "ext_sum5", kReal).real(); },
         [](const char* f, double i) { return Call(f, i, 1, 1, 1, 1, 1); }, "external_call5", 15, nullptr},
        {"eight numbers", [] { return Call("external_define8", "testext.dll", "ext_sum8", kReal).real(); },
         [](const char* f, double i) { return Call(f, i, 1, 1, 1, 1, 1, 1, 1, 2); }, "external_call8", 44, nullptr},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double index = c.define();
        ASSERT_GE(index, 0);
        for (const char* form : {c.fixedForm, "external_call"}) {
            SCOPED_TRACE(form);
            Val result = c.call(form, index);
            // The kind is checked before the content, so a number is not read as text.
            if (c.text) {
                ASSERT_EQ(result.kind(), uint32_t(VALUE_STRING));
                EXPECT_STREQ(Value_StringText(&result.v), c.text);
            } else {
                EXPECT_EQ(result.kind(), uint32_t(VALUE_REAL));
                EXPECT_EQ(result.real(), c.real);
            }
        }
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ExternalBuiltins, SixteenNumbersThroughTheOpenDefineAndCall) {
    // The open form takes calling type, result type and argument count after the two names, then
    // one type for each argument, here sixteen zeros for sixteen numbers.
    const double index = Call("external_define", "testext.dll", "ext_sum16", 0, kReal, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0, 0, 0, 0, 0).real();
    ASSERT_GE(index, 0);
    // Weights 1..16 on ones: 136; the last argument doubled adds 16.
    EXPECT_EQ(Call("external_call", index, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2).real(), 152);
}

TEST_F(ExternalBuiltins, WrongArgumentCountsGiveZeroWithoutCalling) {
    const double add = Call("external_define2", "testext.dll", "ext_add", kReal, kReal, kReal).real();
    const double five = Call("external_define5", "testext.dll", "ext_sum5", kReal).real();
    ASSERT_GE(add, 0);
    // ext_add was defined with two arguments, so one value and three values are both refused, in
    // the numbered forms and in the open one.
    EXPECT_EQ(Call("external_call1", add, 3).real(), 0);
    EXPECT_EQ(Call("external_call3", add, 3, 4, 5).real(), 0);
    EXPECT_EQ(Call("external_call", add, 3, 4, 5).real(), 0);
    EXPECT_EQ(Call("external_call4", five, 1, 1, 1, 1).real(), 0);
    // An index nobody defined, and more values than any function takes.
    EXPECT_EQ(Call("external_call2", 99, 3, 4).real(), 0);
    // A negative index is the exception here: the open form answers -1 instead of 0.
    EXPECT_EQ(Call("external_call", -1).real(), -1);
    EXPECT_EQ(Call("external_call", add, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18).real(), 0);
    // The refused calls must leave the definition usable: 3 + 4 gives 7 through the same index.
    EXPECT_EQ(Call("external_call2", add, 3, 4).real(), 7);
}

TEST_F(ExternalBuiltins, DefinitionsOutsideTheLimitsAreRefused) {
    struct LimitCase {
        const char* what;
        double result;
        const char* error;
    };
    // The calls run while this table is being filled, from top to bottom, as a braced list
    // guarantees. The loop below only compares the saved results, and the last row's error is the
    // one still held afterwards.
    const LimitCase cases[] = {
        {"too few arguments", Call("external_define", "testext.dll", "ext_none", 0, 0).real(), "Wrong number of arguments to external_define()"},
        {"count that does not match", Call("external_define", "testext.dll", "ext_add", 0, 0, 2, 0).real(), "Wrong number of arguments to external_define()"},
        {"seventeen arguments", Call("external_define", "testext.dll", "ext_sum16", 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).real(), "DLL functions can have at most 16 arguments"},
        {"five with a text", Call("external_define", "testext.dll", "ext_sum5", 0, 0, 5, 0, 0, 1, 0, 0).real(), "DLL functions with more than 4 arguments cannot have string arguments"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, -1);
    }
    // Every case reported its own error; the last one is what the capture holds.
    EXPECT_NE(errors.Take().find("DLL functions with more than 4 arguments cannot have string arguments"),
              std::string::npos);
    // Four texts are within the limits.
    EXPECT_GE(Call("external_define", "testext.dll", "ext_mix", 0, 0, 4, 1, 1, 1, 1).real(), 0);
    // The earlier Take emptied the capture, so this covers the four-text definition alone.
    EXPECT_EQ(errors.Take(), "");

    ext.TakeConsole();
    // The fifth entry is a text and the rest are numbers. With a count of 17 both limits are
    // broken and the count is the one reported; with a count of 5 the text in fifth place is what
    // refuses it.
    const int32_t kinds[17] = {0, 0, 0, 0, 1};
    // DLL_Define is called directly here, past the built-in's own checks, to show that it keeps
    // the same limits and reports them on the console.
    EXPECT_EQ(DLL_Define("testext.dll", "ext_sum16", 0, 17, kinds, false), -1);
    EXPECT_EQ(DLL_Define("testext.dll", "ext_sum5", 0, 5, kinds, false), -1);
    EXPECT_EQ(ext.TakeConsole(),
              "ERROR :: DLL_Define :: function ext_sum16 has too many parameters (limit 16) - has 17\n"
              "ERROR :: DLL_Define :: function ext_sum5 has more than 4 parameters and they are not all numbers\n");
}

TEST_F(ExternalBuiltins, LibraryFailuresAreReportedAndTheGameGoesOn) {
    // A file with the right name and the wrong content: "notelf.dll" is looked for as
    // libnotelf.so, so this case gets as far as opening it.
    ext.WriteFile("libnotelf.so", "this is not a shared object\n");
    struct FailureCase {
        const char* what;
        const char* library;
        const char* function;
        const char* console;
    };
    // The codes are the Windows ones: 126 for a module not found, 193 for a bad executable format,
    // 5 for access denied. The missing symbol has no loader line, since its library does load and
    // only the function is absent.
    const FailureCase cases[] = {
        {"missing library", "absent.dll", "ext_none", "LoadLibraryA failed with error code 126\n"},
        {"missing symbol", "testext.dll", "no_such_function", ""},
        {"not a shared object", "notelf.dll", "ext_none", "LoadLibraryA failed with error code 193\n"},
        {"outside the folders", "../testext.dll", "ext_none", "LoadLibraryA failed with error code 5\n"},
        {"absolute elsewhere", "/usr/lib/x86_64-linux-gnu/libm.so.6", "cos", "LoadLibraryA failed with error code 5\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Call("external_define0", c.library, c.function, kReal).real(), -1);
        EXPECT_EQ(errors.Take().find("Error defining an external function."), 0u);
        // The loader's line comes before the runtime error report.
        const std::string console = ext.TakeConsole();
        // Cuts the console text where the runtime error report begins, leaving the loader's part.
        // For the missing symbol that part is empty.
        EXPECT_EQ(console.substr(0, console.find("ERROR!!!")), c.console);
    }
    // A good definition after all the failures still works, so none of them left the loader
    // unusable.
    const double none = Call("external_define0", "testext.dll", "ext_none", kReal).real();
    EXPECT_EQ(Call("external_call0", none).real(), 42);
}

TEST_F(ExternalBuiltins, AbsoluteNamesInsideTheGameFolderAreServed) {
    // The folder holds libtestext.so and no testext.dll, so the change from one name to the other
    // must also work on a full path.
    const double none = Call("external_define0", (ext.folders.game + "/testext.dll").c_str(), "ext_none", kReal).real();
    ASSERT_GE(none, 0);
    EXPECT_EQ(Call("external_call0", none).real(), 42);
}

// A library name in the game's folder that is a link leading out is refused under every name it
// is looked for by, and the library outside is never loaded.
TEST_F(ExternalBuiltins, LinksLeadingOutOfTheFoldersAreNotLoaded) {
    const std::string outside = ext.folders.dir.File("outside");
    ASSERT_TRUE(std::filesystem::create_directory(outside));
    // A copy of the working library, so that a refusal below comes from where the file lies and
    // not from what it contains.
    std::filesystem::copy_file(SKARROW_TEST_EXTENSION, outside + "/libevil.so");
    const std::string& game = ext.folders.game;
    // Three kinds of link: one under the name as the game gives it, one under the translated name
    // (worse.dll becomes libworse.so), and one that is a folder on the way to the library.
    ASSERT_EQ(symlink((outside + "/libevil.so").c_str(), (game + "/evil.dll").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/libevil.so").c_str(), (game + "/libworse.so").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (game + "/out").c_str()), 0);
    for (const std::string& name : {std::string("evil.dll"), std::string("worse.dll"), game + "/evil.dll",
                                    std::string("out/libevil.so"), game + "/out/libevil.so"}) {
        EXPECT_EQ(Call("external_define0", name.c_str(), "ext_none", kReal).real(), -1) << name;
        EXPECT_EQ(errors.Take().find("Error defining an external function."), 0u) << name;
        const std::string console = ext.TakeConsole();
        // Code 5 and not 126: the file was found and turned down, rather than missed.
        EXPECT_EQ(console.substr(0, console.find("ERROR!!!")), "LoadLibraryA failed with error code 5\n") << name;
    }
    EXPECT_EQ(Dll_Count(), 0);
}

TEST_F(ExternalBuiltins, FreeReleasesALibraryOnceForAllItsFunctions) {
    const double none = Call("external_define0", "testext.dll", "ext_none", kReal).real();
    const double add = Call("external_define2", "testext.dll", "ext_add", kReal, kReal, kReal).real();
    // Two functions of one library take two entries in the table.
    ASSERT_EQ(Dll_Count(), 2);
    // Other letter case names another library.
    Call("external_free", "TESTEXT.dll");
    // The free under the other spelling must not have touched the library, so the old index still
    // answers.
    EXPECT_EQ(Call("external_call0", none).real(), 42);
    Call("external_free", "testext.dll");
    // One free by library name ends both definitions; their old indices now answer 0, like an
    // index that was never defined.
    EXPECT_EQ(Call("external_call0", none).real(), 0);
    EXPECT_EQ(Call("external_call2", add, 1, 2).real(), 0);
    // A second free finds nothing left to release; a new definition loads it again.
    Call("external_free", "testext.dll");
    const double again = Call("external_define2", "testext.dll", "ext_add", kReal, kReal, kReal).real();
    EXPECT_EQ(Call("external_call2", again, 1, 2).real(), 3);
}

TEST_F(ExternalBuiltins, NoTextResultAndDisabledCallsGiveZero) {
    // Defined with a text result, but the function hands back no text. The built-in then answers
    // the number 0, not an empty string, so the kind is checked as well.
    const double none = Call("external_define0", "testext.dll", "ext_null_text", kText).real();
    Val v = Call("external_call0", none);
    EXPECT_EQ(v.kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real(), 0);
    const double add = Call("external_define2", "testext.dll", "ext_add", kReal, kReal, kReal).real();
    // The switch blocks the call and keeps the definition: the same index gives 0 while it is on
    // and 3 after it is off.
    Extension_SetCallsDisabled(true);
    EXPECT_EQ(Call("external_call2", add, 1, 2).real(), 0);
    // The switch is not part of the fixture, so it is turned back before the test ends.
    Extension_SetCallsDisabled(false);
    EXPECT_EQ(Call("external_call2", add, 1, 2).real(), 3);
}

TEST_F(ExternalBuiltins, RegisteredCallbacksBuildAMap) {
    // The index is checked and then dropped, since the test never calls this function. Defining it
    // must be enough for the library to get its callbacks, and it comes before ext_make_map, which
    // builds a map with them.
    ASSERT_GE(Call("external_define4", "testext.dll", "ext_RegisterCallbacks", kText, kText, kText, kText, kReal).real(), 0);
    const double make = Call("external_define1", "testext.dll", "ext_make_map", kReal, kReal).real();
    // The library answers with the id of an ordinary map, so the ds_map built-ins can read it. The
    // argument 5 comes back as the level, and the score is 10.
    const double map = Call("external_call1", make, 5).real();
    ASSERT_GE(map, 0);
    EXPECT_STREQ(Call("ds_map_find_value", map, "name").text().c_str(), "probe");
    EXPECT_EQ(Call("ds_map_find_value", map, "level").real(), 5);
    EXPECT_EQ(Call("ds_map_find_value", map, "score").real(), 10);
    // The map belongs to the caller once the library has returned its id, so the test destroys it.
    Call("ds_map_destroy", map);
}
