// Process priority, window title, clipboard, native handles, and other platforms' built-ins.
#include <SDL.h>
#include <sys/resource.h>

#include <thread>

#include "Files/Function/Function_Platform.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Window.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"

using namespace fntest;

namespace {

// Each ScopedBuiltins entry pairs a built-in's name with one registration function, so both sets
// are joined here under win8_share_text.
void RegisterOthers() {
    Win8_RegisterFunctions();
    Push_RegisterFunctions();
}

// The clipboard outlives a single test, so it is reset on both sides of each one. SetUp runs after
// the members are built and TearDown before they are destroyed.
class PlatformBuiltins : public ::testing::Test {
protected:
    void SetUp() override { Clipboard_Reset(); }
    void TearDown() override { Clipboard_Reset(); }
    ScopedBuiltins builtins{{"clipboard_get_text", Misc_RegisterFunctions}, {"win8_share_text", RegisterOthers}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(PlatformBuiltins, PriorityLevelsMapToNiceValues) {
    struct Case {
        int32_t level, nice;
    };
    // Levels 3 to -3 run from most to least urgent, which is the reverse of nice values; 7 is
    // outside that range and counts as normal, 0.
    for (const Case c : {Case{3, -10}, Case{2, -5}, Case{1, -2}, Case{0, 0}, Case{7, 0}, Case{-1, 2}, Case{-2, 5},
                         Case{-3, 19}})
        EXPECT_EQ(Platform_PriorityNice(c.level), c.nice) << c.level;
    // A thread of its own, since a lowered priority cannot be raised again without privilege.
    int seen = -100;
    // On Linux a nice value belongs to a thread, so it must be read in the same thread that set
    // it. Level -2 maps to 5.
    std::thread worker([&] {
        Call("set_program_priority", -2);
        seen = getpriority(PRIO_PROCESS, 0);
    });
    worker.join();
    EXPECT_EQ(seen, 5);
}

TEST_F(PlatformBuiltins, ClipboardTextRoundTripsAndEmptyTextEmptiesIt) {
    EXPECT_EQ(Call("clipboard_has_text").real(), 0.0);
    EXPECT_EQ(Call("clipboard_get_text").text(), "");
    // Accepted text answers undefined, while the refused number below answers 0. The two bytes of
    // the accented letter must come back unchanged.
    EXPECT_EQ(Call("clipboard_set_text", "caf\xC3\xA9 #1").kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("clipboard_has_text").real(), 1.0);
    EXPECT_EQ(Call("clipboard_get_text").text(), "caf\xC3\xA9 #1");
    EXPECT_EQ(Call("clipboard_set_text", 5).real(), 0.0);  // no text: nothing changes
    EXPECT_EQ(Call("clipboard_get_text").text(), "caf\xC3\xA9 #1");
    // Empty text counts as no text at all, so has_text goes back to 0.
    Call("clipboard_set_text", "");
    EXPECT_EQ(Call("clipboard_has_text").real(), 0.0);
    EXPECT_EQ(Call("clipboard_get_text").text(), "");
}

TEST_F(PlatformBuiltins, OtherPlatformsAnswerAndSayTheyAreMissing) {
    test::ConsoleCapture console;
    EXPECT_EQ(Call("win8_share_text", 1, 2, 3).real(), 0.0);
    EXPECT_EQ(Call("win8_livetile_tile_clear").real(), 0.0);
    EXPECT_EQ(Call("push_local_notification", 1, 2, 3, 4).real(), 0.0);
    EXPECT_EQ(Call("push_get_first_local_notification", 1).real(), -1.0);
    EXPECT_EQ(Call("push_get_next_local_notification", 1).real(), -1.0);
    EXPECT_EQ(Call("push_cancel_local_notification", 1).real(), -1.0);
    // The two win8 calls print one line each, but the four push calls print a single line between
    // them.
    EXPECT_EQ(console.Text(),
              "Windows8 functionality not supported\n"
              "Windows8 functionality not supported\n"
              "Push notification functionality not supported on this platform\n");
}

namespace {
// These built-ins need a real window and device, which the graphics fixture starts.
class PlatformWindow : public GraphicsFixture {
protected:
    ScopedBuiltins builtins{{"clipboard_get_text", Misc_RegisterFunctions}};
};
}  // namespace

TEST_F(PlatformWindow, TitleAndHandles) {
    // Stops here if graphics did not start, before a handle is compared.
    ASSERT_TRUE(m_started);
    Val handle = Call("window_handle");
    EXPECT_EQ(handle.kind(), uint32_t(VALUE_PTR));
    EXPECT_EQ(handle.v.ptr, static_cast<void*>(Window_GetHandle()));
    Val device = Call("window_device");
    EXPECT_EQ(device.kind(), uint32_t(VALUE_PTR));
    EXPECT_EQ(device.v.ptr, static_cast<void*>(Graphics_GetDevice()));
    Call("set_application_title", "Score: 10 \xE2\x98\x85");
    // The title is read back from SDL itself, through the window of the current GL context, and
    // must hold the same UTF-8 bytes.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Score: 10 \xE2\x98\x85");
}
