// Opening addresses through a fake xdg-open, and the fixed answers of other platforms' services.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "Files/Function/Tazu_Functions.h"
#include "Files/Support/LoadSave.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/TestProcess.h"

using namespace fntest;

namespace {

// A fake xdg-open first on PATH that writes its arguments, one a line, to a record file.
class FakeOpener {
public:
    FakeOpener() {
        const char* path = getenv("PATH");
        m_oldPath = path ? path : "";
        const std::string program = m_dir.File("xdg-open");
        // Quoting "$@" keeps an argument with spaces on one line. The script writes to a temporary
        // name and renames it when done, so a record that exists is complete and Wait cannot read
        // half of one.
        testsupport::WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + Record() +
                                            ".tmp'\nmv '" + Record() + ".tmp' '" + Record() + "'\n");
        // Without the execute bit the search along PATH would pass over this file and could find
        // the system's own xdg-open.
        chmod(program.c_str(), 0755);
        // The old PATH stays behind the new folder, because the script itself still has to find
        // mv.
        setenv("PATH", (m_dir.Path() + ":" + m_oldPath).c_str(), 1);
    }
    // The destructor's body runs before m_dir is destroyed, so PATH stops naming the folder while
    // the folder object still exists.
    ~FakeOpener() { setenv("PATH", m_oldPath.c_str(), 1); }
    std::string Record() const { return m_dir.File("args"); }
    std::string Folder() const { return m_dir.Path(); }
    // The arguments of the last run, or "" when none came within two seconds.
    std::string Wait() {
        // The opener is a separate process and may finish after the built-in has returned, so the
        // record is polled for: 200 tries, 10 ms apart, make the two seconds.
        for (int i = 0; i < 200; ++i) {
            if (access(Record().c_str(), F_OK) == 0) {
                const std::string text = testsupport::ReadFile(Record());
                // The record is removed once read. Otherwise the next Wait in the same test would
                // return this run's arguments at once.
                unlink(Record().c_str());
                return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

private:
    testsupport::TempDir m_dir;
    std::string m_oldPath;
};

class TazuUrl : public ::testing::Test {
protected:
    ScopedBuiltins builtins{{"url_open", Platform_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
    // The test framework builds a new fixture for each test, so every test has its own folder and
    // starts without a record.
    FakeOpener opener;
};

}  // namespace

TEST_F(TazuUrl, AnAddressReachesTheOpenerAsOneUnchangedArgument) {
    // Holds what a shell would act on: a space, both kinds of quote, a semicolon, an ampersand and
    // two forms of command substitution. If a shell saw the address, it would arrive split or
    // altered.
    const char* hostile = "https://example.com/a b?q=\"x\";$(touch PWNED)&r='1'`id`";
    EXPECT_EQ(Call("url_open", hostile).real(), 0.0);
    // One line that equals the whole address proves a single argument; a second argument would add
    // a second line.
    EXPECT_EQ(opener.Wait(), std::string(hostile) + "\n");
    // Had the substitution run, touch would have left this file. The opener's folder and the
    // working directory are both checked.
    EXPECT_NE(access((opener.Folder() + "/PWNED").c_str(), F_OK), 0);
    EXPECT_NE(access("PWNED", F_OK), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(TazuUrl, SlashesAreTidiedButTheSchemesTwoStay) {
    struct Case {
        const char* url;
        const char* opened;
    };
    // In the first row the source's doubled backslashes stand for http:\\example.com\a\\b.
    // Backslashes turn into slashes, then runs of slashes shrink to one, except for the two after
    // the scheme. The mailto row has no slashes and passes unchanged.
    const Case cases[] = {
        {"http:\\\\example.com\\a\\\\b", "http://example.com/a/b"},
        {"https://example.com//x///y", "https://example.com/x/y"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call("url_open", c.url).real(), 0.0) << c.url;
        // Waiting inside the loop also keeps the runs apart, since each row's record must be read
        // and removed before the next address is opened.
        EXPECT_EQ(opener.Wait(), std::string(c.opened) + "\n") << c.url;
    }
    // The longer forms ignore their target and options.
    EXPECT_EQ(Call("url_open_ext", "https://example.com/e", "_blank").real(), 0.0);
    EXPECT_EQ(opener.Wait(), "https://example.com/e\n");
    EXPECT_EQ(Call("url_open_full", "https://example.com/f", "_blank", "").real(), 0.0);
    EXPECT_EQ(opener.Wait(), "https://example.com/f\n");
    EXPECT_EQ(Call("url_get_domain").text(), "localhost");
}

TEST_F(TazuUrl, ASavedFileOpensAsAFileAddress) {
    ASSERT_TRUE(LoadSave_WriteFile("tazu_url_shot.png", "png", 3));
    EXPECT_EQ(Call("url_open", "tazu_url_shot.png").real(), 0.0);
    // The full path begins with a slash, which substr(1) takes off because "file:/" already ends
    // in one: /s/a.png becomes file:/s/a.png, with a single slash.
    EXPECT_EQ(opener.Wait(), "file:/" + Path_MakeFull(save_path_resolve("tazu_url_shot.png").c_str()).substr(1) + "\n");
    LoadSave_DeleteSaveFile("tazu_url_shot.png");
}

TEST_F(TazuUrl, RefusedAddresses) {
    struct Case {
        const char* url;
        double result;
        const char* error;
    };
    // The result and the error are separate answers. The first three rows report an error and
    // still return 0, while a scheme that is not passed on returns 1. "C:\" counts as a path with
    // no protocol despite its colon, and "FiLe" shows that the scheme is recognised in any mix of
    // case.
    const Case cases[] = {
        {"no_such_file.txt", 0,
         "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
         "file."},
        {"C:\\no\\such\\file.txt", 0,
         "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
         "file."},
        {"FiLe:///etc/passwd", 0, "file URI protocol not support."},
        // Schemes a desktop may hand to any program are not passed on.
        {"javascript:alert(1)", 1, "Could not launch openUrl"},
        {"smb://host/share", 1, "Could not launch openUrl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call("url_open", c.url).real(), c.result) << c.url;
        EXPECT_EQ(errors.Take(), c.error) << c.url;
    }
    // A number in place of the address is reported as a script error, and the result is again 0.
    EXPECT_EQ(Call("url_open", 5).real(), 0.0);
    EXPECT_EQ(errors.Take(), "Illegal argument type");
    EXPECT_NE(access(opener.Record().c_str(), F_OK), 0) << "nothing was opened";
}

// ---- stubs -------------------------------------------------------------------------------------

namespace {
class TazuStubs : public ::testing::Test {
protected:
    ScopedBuiltins builtins{{"ads_disable", Platform_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};
}  // namespace

TEST_F(TazuStubs, FixedAnswers) {
    EXPECT_EQ(Call("facebook_status").text(), "IDLE");
    EXPECT_EQ(Call("facebook_user_id").text(), "");
    EXPECT_EQ(Call("facebook_accesstoken").text(), "");
    // Arguments are accepted and make no difference to these answers.
    EXPECT_EQ(Call("facebook_login", 1, 2).real(), 0.0);
    EXPECT_EQ(Call("ads_interstitial_available").real(), 0.0);
    EXPECT_EQ(Call("Tazu_GetSessionKey").real(), 0.0);
    // Enabling an advertisement gives no value, unlike the queries around it, which give 0.
    EXPECT_EQ(Call("ads_enable", 1, 2, 3).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("ads_get_display_width", 2).real(), 0.0);
    // Every console service gives -1 whatever it is given.
    EXPECT_EQ(Call("xboxone_get_user_count").real(), -1.0);
    EXPECT_EQ(Call("xboxone_fire_event", "a", 1, 2, 3).real(), -1.0);
    EXPECT_EQ(Call("xboxlive_gamertag_for_user", "x").real(), -1.0);
    EXPECT_EQ(Call("psn_check_free_space", 0, 0).real(), -1.0);
    EXPECT_EQ(Call("uwp_check_privilege", 1, 2, 3).real(), -1.0);
    EXPECT_EQ(Call("matchmaking_join_invite", 1).real(), -1.0);
    EXPECT_EQ(Call("video_open", "intro.mp4").real(), -1.0);
    EXPECT_EQ(Call("ps4_share_video_enable", 1).real(), -1.0);
}

TEST_F(TazuStubs, AdvertisingSlotsAreZeroToFour) {
    struct Case {
        double slot;
        const char* error;
    };
    // The values stand on both sides of each limit: 5 and -1 are just outside, 4 and 0 just
    // inside.
    for (const Case c : {Case{5, "Illegal advertising slot number"}, Case{-1, "Illegal advertising slot number"},
                         Case{4, ""}, Case{0, ""}}) {
        Call("ads_disable", c.slot);
        // Take also clears what it returns, so the rows that expect no error are not failed by the
        // message of the row before.
        EXPECT_EQ(errors.Take(), c.error) << c.slot;
    }
    // The first two arguments would be valid slots and only the third is out of range, so the
    // error shows which one is checked.
    Call("ads_move", 0, 0, 9);  // the third argument is the slot
    EXPECT_EQ(errors.Take(), "Illegal advertising slot number");
    // A refused slot gives undefined, whereas a valid one gives the number 0, as the fixed answers
    // show for the width.
    EXPECT_EQ(Call("ads_get_display_height", 7).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(errors.Take(), "Illegal advertising slot number");
}

TEST_F(TazuStubs, PhoneTilesWriteTheirLines) {
    // The capture has to exist before the first call, because the test compares everything written
    // from here on.
    test::ConsoleCapture console;
    EXPECT_EQ(Call("winphone_tile_title", "Title").real(), 0.0);
    // A wrong type only changes the line that is written, to the usage text. The result stays 0
    // and no script error is raised, which the empty Take below confirms.
    EXPECT_EQ(Call("winphone_tile_title", 3).real(), 0.0);
    EXPECT_EQ(Call("winphone_tile_small_background_image", 3).real(), 0.0);
    EXPECT_EQ(Call("winphone_tile_count", 3).kind(), uint32_t(VALUE_UNDEFINED));
    Call("winphone_tile_cycle_images", "a", "b");
    EXPECT_EQ(errors.Take(), "");
    // Ten names are one more than the nine allowed. Unlike a wrong type, this raises a script
    // error besides writing the usage line.
    Call("winphone_tile_cycle_images", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10");
    EXPECT_EQ(errors.Take(), "Illegal argument count");
    // The console also carries the error's report after these lines.
    EXPECT_EQ(console.Text().substr(0, console.Text().find("ERROR")),
              "Windows Phone functionality not supported on this platform\n"
              "incorrect arguments to winphone_tile_title( title )\n"
              "incorrect arguments to winphone_tile_small_background_image( filename )\n"
              "Windows Phone functionality not supported on this platform\n"
              "Windows Phone functionality not supported on this platform\n"
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
}

TEST_F(TazuStubs, TheModuleRegistersItsFamiliesInOrderWithTheirFlags) {
    // An argc of -1 marks a function that takes a varying number of arguments, such as the tile
    // images with up to nine names.
    struct Expected {
        const char* name;
        int32_t argc;
        uint8_t flag;
    };
    // The first and last rows of each family, which fix where each family starts.
    const Expected rows[] = {
        {"url_open", 1, 0},          {"url_get_domain", 0, 0},       {"os_get_info", 0, 0},
        {"qvl_release_mode", 1, 1},  {"device_mouse_check_button", 2, 0}, {"virtual_key_hide", 1, 0},
        {"base64_encode", 1, 0},     {"sha1_file", 1, 0},            {"analytics_event", 1, 0},
        {"application_surface_enable", 1, 1}, {"application_surface_draw_enable", 1, 1},
        {"application_surface_is_enabled", 0, 1}, {"extension_stubfunc_string", 0, 0},
        {"Tazu_EnableAds", 5, 0},    {"winphone_tile_cycle_images", -1, 0},
        {"ps4_share_screenshot_enable", 1, 1}, {"video_set_volume", 1, 1},
    };
    // Starting at -1 lets the first row have index 0. From then on each index must be greater than
    // the last, so the rows have to stay in registration order and a new one belongs at its
    // registered place.
    int32_t previous = -1;
    for (const Expected& e : rows) {
        const int32_t index = IndexOf(e.name);
        EXPECT_GT(index, previous) << e.name;
        previous = index;
        const char* name = nullptr;
        BuiltinFunctionPtr f = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Code_Function_Get(index, &name, &f, &argc, &flag);
        EXPECT_EQ(argc, e.argc) << e.name;
        EXPECT_EQ(flag, e.flag) << e.name;
    }
    // The console services are the module's last 155 rows.
    EXPECT_EQ(IndexOf("video_set_volume") - IndexOf("ps4_share_screenshot_enable"), 154);
}
