// Device and OS information, the pause event, the platform variables, and the digest built-ins.
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/utsname.h>

#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Function/Tazu_Device.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Function/Tazu_Platform.h"
#include "Files/IO/IO_PauseEvent.h"
#include "Files/Support/LoadSave.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Files/Function/Variable_Register.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/support/TestIsolation.h"

using namespace fntest;

namespace {

void RegisterTazu() { Platform_RegisterBuiltins(); }

class TazuDevice : public ::testing::Test {
protected:
    // The module is reset on both sides of each test, so that no test depends on which one ran
    // before it or leaves module state behind.
    void SetUp() override { Platform_ResetModule(); }
    void TearDown() override { Platform_ResetModule(); }
    ScopedBuiltins builtins{{"os_get_language", RegisterTazu}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(TazuDevice, LanguageAndRegionComeFromTheLocale) {
    // A null lcAll leaves the choice to LANG, so only the row that fills both columns shows which
    // variable wins.
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* language;
        const char* region;
    };
    // The name is cut at the underscore, and the region ends at the dot: "pt_BR.UTF-8@latin" gives
    // "pt" and "BR". Language and region are answered separately, so "xx_YY" has an unknown
    // language, "--", and still gives "YY", while "C" has no underscore and so an empty region.
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", "de", "DE"},
        {nullptr, "en_GB", "en", "GB"},
        {nullptr, "pt_BR.UTF-8@latin", "pt", "BR"},
        {"fr_CA.UTF-8", "de_DE.UTF-8", "fr", "CA"},  // LC_ALL outranks LANG
        {nullptr, "hsb_DE.UTF-8", "dsb", "DE"},      // both Sorbians share one number: the first wins
        {nullptr, "xx_YY", "--", "YY"},              // not in the table
        {nullptr, "C", "--", ""},
    };
    // In the usual locale order LC_MESSAGES stands between LC_ALL and LANG. It is held at null for
    // the whole test, or a value in the developer's own environment could decide the rows meant
    // for LANG.
    test::ScopedEnv messages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        // Both guards live for a single pass of the loop, so the settings of one row are gone
        // before the next row is set up.
        test::ScopedEnv all("LC_ALL", c.lcAll);
        test::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Call("os_get_language").text(), c.language) << c.lang;
        EXPECT_EQ(Call("os_get_region").text(), c.region) << c.lang;
    }
}

TEST_F(TazuDevice, FixedAnswersOfThisPlatform) {
    struct Case {
        const char* name;
        double value;
    };
    const Case cases[] = {
        {"code_is_compiled", 1},  {"device_get_tilt_x", 0},   {"device_get_tilt_y", 0},
        {"device_get_tilt_z", 0}, {"device_is_keypad_open", 0}, {"Tazu_GetPlatform", 0},
        {"Tazu_GetDevice", -1},   {"Tazu_GetCPUDetails", 0},  {"os_is_paused", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.name).real(), c.value) << c.name;
    EXPECT_EQ(Call("os_request_permission", "camera").real(), 0.0);
    EXPECT_EQ(Call("os_check_permission", "camera").real(), 0.0);
    // These two give no value at all, so the kind is compared and not a number. The cast makes
    // both sides of the comparison unsigned.
    EXPECT_EQ(Call("os_powersave_enable", 1).kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("os_lock_orientation", 1).kind(), uint32_t(VALUE_UNDEFINED));
    // Without a display SDL gives no density: the usual 96.
    EXPECT_GT(Call("display_get_dpi_x").real(), 0.0);
    EXPECT_GT(Call("display_get_dpi_y").real(), 0.0);
    // The two readings may fall on the same tick, so the second only has to be no smaller than the
    // first.
    const double a = Call("get_timer").real();
    const double b = Call("get_timer").real();
    EXPECT_GE(b, a);
}

TEST_F(TazuDevice, OsGetInfoGivesAMapEvenWithoutAdapters) {
    // The built-in returns the new map's handle as a number. The map then belongs to the caller,
    // which is why the test destroys it at the end.
    const int32_t id = int32_t(Call("os_get_info").real());
    EXPECT_TRUE(Ds_Exists(id, 1));
    DsMap_Destroy(id);
}

TEST_F(TazuDevice, ThePauseEventLastsExactlyOneFrame) {
    // The request alone changes nothing a script can see. The first frame hook turns the answer to
    // 1 and the second turns it back to 0; the third shows that it stays 0 and does not alternate.
    OS_RequestPauseEvent();
    EXPECT_EQ(Call("os_is_paused").real(), 0.0);  // not before the frame hook
    Platform_FrameHook();
    EXPECT_EQ(Call("os_is_paused").real(), 1.0);
    Platform_FrameHook();
    EXPECT_EQ(Call("os_is_paused").real(), 0.0);
    Platform_FrameHook();
    EXPECT_EQ(Call("os_is_paused").real(), 0.0);
}

TEST_F(TazuDevice, PlatformVariablesFollowTheGameLevelOnes) {
    // The count is taken after the game-level variables are in and before the platform adds its
    // own, so it is the index the first platform variable must get.
    Variable_BuiltIn_Init();
    const int32_t before = Variable_BuiltinCount();
    Platform_RegisterVariables();
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    int major = 0, minor = 0;
    // The kernel release packs into one number: "5.15.0-generic" reads as 5 and 15, so os_version
    // is 5 * 65536 + 15 = 327695.
    sscanf(u.release, "%d.%d", &major, &minor);
    struct Case {
        const char* name;
        double value;
    };
    // The rows stand in registration order, because the loop expects each name exactly one index
    // after the last.
    const Case cases[] = {
        {"os_type", 6},  // os_linux
        {"os_device", -1},
        {"os_version", major * 65536.0 + minor},
        {"os_browser", -1},
    };
    int32_t k = 0;
    for (const Case& c : cases) {
        const int32_t index = Variable_FindBuiltin(c.name);
        // The step of k is inside the macro, which evaluates its argument once, so k moves by one
        // per row.
        EXPECT_EQ(index, before + k++) << c.name;
        const BuiltinVariable* v = Variable_GetBuiltin(index);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->setter, nullptr) << c.name;
        ScriptValue out{};
        // The getter is called with no instance and an index of -1, so these answers cannot depend
        // on either.
        ASSERT_TRUE(v->getter(nullptr, -1, &out));
        EXPECT_EQ(out.real, c.value) << c.name;
    }
    // os_browser is at before + 3, so one more variable sits between it and browser_height.
    EXPECT_EQ(Variable_FindBuiltin("browser_height"), before + 5);
    // Sets the table up again, so that the tests that follow do not start from the one extended
    // here.
    Variable_BuiltIn_Init();
}

// ---- digests ---------------------------------------------------------------------------------

TEST_F(TazuDevice, DigestsOfThePublishedTestStrings) {
    struct Case {
        const char* text;
        const char* md5;
        const char* sha1;
    };
    // Both digests work on 64-byte blocks and append a marker byte and an 8-byte length. The
    // 56-character row no longer leaves room for these and needs a second block, and the
    // 80-character row fills a whole block with text before the padding starts.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call("md5_string_utf8", c.text).text(), c.md5) << c.text;
        EXPECT_EQ(Call("sha1_string_utf8", c.text).text(), c.sha1) << c.text;
    }
}

TEST_F(TazuDevice, UnicodeFormsDigestOneLittleEndianUnitPerCharacter) {
    // "abc" as a0 b0 c0: six bytes.
    EXPECT_EQ(Call("md5_string_unicode", "abc").text(), "ce1473cf80c6b3fda8e3dfc006adc315");
    // The same six bytes as above, 61 00 62 00 63 00, with no terminator counted.
    EXPECT_EQ(Call("sha1_string_unicode", "abc").text(), "9f04f41a848514162050e3d68c1a7abb441dc2b5");
    // U+00E9 is one unit, E9 00.
    EXPECT_EQ(Call("md5_string_unicode", "\xC3\xA9").text(), "ed71e8ffd3d8c47c1a2e22c53cd384aa");
}

TEST_F(TazuDevice, Base64RoundTripsAndStopsAtTheFirstPadOrStrangeCharacter) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // The lengths run from 0 to 6, so each remainder of three occurs: one byte over ends in two
    // pads, two over in one pad, none over in no pad.
    const Case cases[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Call("base64_encode", c.text).text(), c.encoded) << c.text;
        EXPECT_EQ(Call("base64_decode", c.encoded).text(), c.text) << c.encoded;
    }
    // "Zm9v" is "foo" and "YmFy" would be "bar", but decoding ends at the character between them
    // and keeps what it has so far.
    EXPECT_EQ(Call("base64_decode", "Zm9v=YmFy").text(), "foo");
    EXPECT_EQ(Call("base64_decode", "Zm9v*YmFy").text(), "foo");
    EXPECT_EQ(Call("base64_decode", "AGFi").text(), "");  // a zero byte first ends the text
}

TEST_F(TazuDevice, FileDigestsPreferTheSaveAreaAndGiveEmptyForNoFile) {
    const std::string name = "tazu_digest_probe.txt";
    // Three bytes are written, without the terminator, so the digests must equal those of the
    // string "abc".
    ASSERT_TRUE(LoadSave_WriteFile(name.c_str(), "abc", 3));
    EXPECT_EQ(Call("md5_file", name).text(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Call("sha1_file", name).text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    LoadSave_DeleteSaveFile(name.c_str());
    // A missing file gives empty text, which differs from an empty input: that has a digest of its
    // own, as the first row of the string test shows.
    EXPECT_EQ(Call("md5_file", "no_such_file_anywhere.bin").text(), "");
    EXPECT_EQ(Call("sha1_file", "no_such_file_anywhere.bin").text(), "");
}
