// The display and window built-ins off screen: the offscreen driver's fixed 1024 x 768 desktop,
// the window's size, place, full screen, caption, colour and cursor through the host, screen
// saves and single pixels read back, alpha blending and the alpha test on real pixels.
#include <cstdlib>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_GpuState.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_VectorQuality.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Support/LoadSave.h"
#include "Files/Code/Code_RunState.h"
#include "Platform/MemoryManager.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestIsolation.h"
#include "tests/support/TestProcess.h"

namespace {

using fntest::Call;
using fntest::Numbers;

constexpr int32_t kDesktopWidth = 1024, kDesktopHeight = 768;

// Adds to the graphics fixture the built-ins under test, default GPU state and a temporary working
// folder. Member order matters: m_folder is built from m_dir, so it must be declared after it, and
// it is then destroyed first.
class DisplayBuiltins : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the flag is
        // checked before anything here relies on a started device.
        ASSERT_TRUE(m_started);
        gpu_state_init_defaults();
    }
    void TearDown() override {
        // These settings belong to the process, not to the fixture object. Left alone, a changed
        // smoothing level, a disabled draw event or a pending reset would carry over into the next
        // test, even when the test that set it stopped early.
        VectorQuality_Reset();
        Run_SetDrawEnabled(true);
        Batch_SetMethod(kBatchMethodGrowing);
        Graphics_SetResetCountdown(0);
        gpu_state_init_defaults();
        GraphicsFixture::TearDown();
    }
    // Runs the per-frame countdown until the pending size or reset has been applied.
    void DriveFrames() {
        // Twelve rounds outlast the longest wait used here, the 10 that window_set_size starts; a
        // full-screen change or a display reset waits only 1.
        for (int i = 0; i < 12; ++i) {
            Graphics_DriveResetCountdown();
            Host_PumpEvents();
        }
    }
    // A PNG the built-ins wrote to the save area, as blue, green, red, alpha bytes.
    std::vector<uint8_t> ReadPng(const char* name, int32_t* w, int32_t* h) {
        uint32_t size = 0;
        // A missing file and one that does not decode both give an empty vector. The caller must
        // test for that before using w and h, which the decoder fills in.
        uint8_t* file = LoadSave_ReadSaveFile(name, &size);
        if (!file) return {};
        uint8_t* pixels = PNG_DecodeToBlock(file, size, w, h);
        MemoryManager_Free(file);
        if (!pixels) return {};
        // The pixels are copied, four bytes each, before their block is freed, so the caller owns
        // the result and has nothing to release.
        std::vector<uint8_t> out(pixels, pixels + size_t(*w) * size_t(*h) * 4);
        MemoryManager_Free(pixels);
        return out;
    }

    fntest::ScopedBuiltins builtins{{"display_get_width", Graphics_RegisterBuiltins},
                                    {"draw_enable_alphablend", AlphaBlend_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
    testsupport::TempDir m_dir;
    // Without a game name the save area is the working folder: the files go to a temporary one.
    test::ScopedWorkingFolder m_folder{m_dir.File("")};
};

}  // namespace

TEST_F(DisplayBuiltins, DisplayQueriesAnswerFromTheOffscreenDesktop) {
    EXPECT_EQ(Call("display_get_width").real(), kDesktopWidth);
    EXPECT_EQ(Call("display_get_height").real(), kDesktopHeight);
    EXPECT_EQ(Call("display_get_colordepth").real(), 32);
    EXPECT_EQ(Call("display_get_orientation").real(), 0);
    HostDisplayInfo desktop{};
    ASSERT_TRUE(Host_GetDisplayInfo(0, &desktop));
    // A host that reports no refresh rate gives 0, which the built-in answers as -1, so the
    // expected value is worked out from the host's own report.
    EXPECT_EQ(Call("display_get_frequency").real(), desktop.refreshRate > 0 ? desktop.refreshRate : -1);
    // Only the desktop's own mode exists: asking for it succeeds, anything else is refused.
    EXPECT_EQ(Call("display_test_all", kDesktopWidth, kDesktopHeight, -1, -1).real(), 1);
    // An argument of -1 makes no demand. This call therefore asks only about the last value, the
    // colour depth, and 32 is what the desktop has.
    EXPECT_EQ(Call("display_test_all", -1, -1, -1, 32).real(), 1);
    EXPECT_EQ(Call("display_test_all", 1234, 567, -1, -1).real(), 0);
    EXPECT_EQ(Call("display_set_size", 1234, 567).real(), 0);
    // With all four values left open there is nothing to change, which counts as success.
    EXPECT_EQ(Call("display_set_all", -1, -1, -1, -1).real(), 1);
}

TEST_F(DisplayBuiltins, SizeAndPositionReachTheWindow) {
    Call("window_set_size", 200, 150);
    EXPECT_EQ(Call("window_get_width").real(), kWidth) << "the size waits for the frame countdown";
    EXPECT_EQ(Graphics_GetResetCountdown(), 10);
    DriveFrames();
    EXPECT_EQ(Call("window_get_width").real(), 200);
    EXPECT_EQ(Call("window_get_height").real(), 150);

    // Sizes of 0 or less are ignored.
    Call("window_set_size", 0, 100);
    Call("window_set_size", -5, -5);
    DriveFrames();
    // Checked only after the frames have run, because a size that was accepted by mistake would
    // not show before the countdown ended.
    EXPECT_EQ(Call("window_get_width").real(), 200);

    // Unlike a size, a position takes effect at once, so no frames are driven before it is read.
    Call("window_set_position", 30, 40);
    EXPECT_EQ(Call("window_get_x").real(), 30);
    EXPECT_EQ(Call("window_get_y").real(), 40);

    // Centring uses the size already applied, 200 x 150: x is (1024 - 200) / 2 = 412 and y is (768
    // - 150) / 2 = 309.
    Call("window_center");
    EXPECT_EQ(Call("window_get_x").real(), (kDesktopWidth - 200) / 2);
    EXPECT_EQ(Call("window_get_y").real(), (kDesktopHeight - 150) / 2);

    // The last two arguments are a width and a height, not a second corner. The size part waits
    // for the countdown as window_set_size does, hence the frames before the checks.
    Call("window_set_rectangle", 10, 20, 120, 90);
    DriveFrames();
    EXPECT_EQ(Call("window_get_x").real(), 10);
    EXPECT_EQ(Call("window_get_y").real(), 20);
    EXPECT_EQ(Call("window_get_width").real(), 120);
    EXPECT_EQ(Call("window_get_height").real(), 90);
}

TEST_F(DisplayBuiltins, FullScreenIsWantedAtOnceAndAppliedByTheNextReset) {
    EXPECT_EQ(Call("window_get_fullscreen").real(), 0);
    Call("window_set_fullscreen", 1);
    // The getter answers with the mode asked for, while the host's window is still unchanged. That
    // is why the host is asked only after DriveFrames.
    EXPECT_EQ(Call("window_get_fullscreen").real(), 1);
    EXPECT_EQ(Graphics_GetResetCountdown(), 1);
    DriveFrames();
    EXPECT_TRUE(Host_IsFullscreen(Window_GetHandle()));
    Call("window_set_fullscreen", 0);
    EXPECT_EQ(Call("window_get_fullscreen").real(), 0);
    DriveFrames();
    EXPECT_FALSE(Host_IsFullscreen(Window_GetHandle()));
}

TEST_F(DisplayBuiltins, CaptionColourAndCursorRoundTrip) {
    Call("window_set_caption", "Night shift");
    EXPECT_EQ(Call("window_get_caption").text(), "Night shift");

    // Only the low 24 bits are kept: 0x12345678 reads back as 0x345678. Each spelling of the
    // setter is read through the other spelling of the getter, so both pairs must share one value.
    Call("window_set_colour", double(0x12345678));
    EXPECT_EQ(Call("window_get_color").real(), double(0x345678)) << "the alpha byte is not a script's";
    Call("window_set_color", 255);
    EXPECT_EQ(Call("window_get_colour").real(), 255);

    struct Case {
        int32_t kind;
        int32_t shown;
    };
    const Case cases[] = {
        {-3, HOSTCURSOR_CROSS},   {-4, HOSTCURSOR_IBEAM}, {-11, HOSTCURSOR_WAIT},
        {-21, HOSTCURSOR_HAND},   {-1, HOSTCURSOR_NONE},  {0, HOSTCURSOR_ARROW},
    };
    // Kind 0 stands last in the table on purpose of the check after the loop: it leaves the arrow
    // showing, and the unlisted kind 5 must then leave that arrow in place.
    for (const Case& c : cases) {
        Call("window_set_cursor", c.kind);
        EXPECT_EQ(Call("window_get_cursor").real(), c.kind);
        EXPECT_EQ(Host_GetCursor(), c.shown) << "kind " << c.kind;
    }
    // A kind outside the table is remembered but changes nothing shown.
    Call("window_set_cursor", 5);
    EXPECT_EQ(Call("window_get_cursor").real(), 5);
    EXPECT_EQ(Host_GetCursor(), HOSTCURSOR_ARROW);
}

TEST_F(DisplayBuiltins, FixedAnswersOfTheWindowFrameBuiltins) {
    struct Case {
        const char* setter;
        const char* getter;
        double answer;
    };
    const Case cases[] = {
        {"window_set_visible", "window_get_visible", 1},     {"window_set_showborder", "window_get_showborder", 0},
        {"window_set_showicons", "window_get_showicons", 0}, {"window_set_stayontop", "window_get_stayontop", 0},
        {"window_set_sizeable", "window_get_sizeable", 0},
    };
    for (const Case& c : cases) {
        // The setters return undefined and leave the answers alone: window_set_visible is given 0,
        // yet window_get_visible still says 1.
        EXPECT_EQ(Call(c.setter, 0).kind(), VALUE_UNDEFINED) << c.setter;
        EXPECT_EQ(Call(c.getter).real(), c.answer) << c.getter;
    }
    // This one returns a real 0, where the window setters above return undefined.
    EXPECT_EQ(Call("display_set_ui_visibility", 1).real(), 0);
    EXPECT_EQ(Call("window_default").kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("window_view_mouse_set", 0, 1, 2).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("window_views_mouse_set", 1, 2).kind(), VALUE_UNDEFINED);
}

TEST_F(DisplayBuiltins, VisibleRectanglesPerAdapter) {
    // The result holds eight numbers for each adapter, so the lists below are complete only with
    // exactly one.
    ASSERT_EQ(Graphics_GetAdapterCount(), 1);
    // The arguments are left, top, right and bottom. The first four numbers back are the part on
    // the desktop, with the left edge of -50 cut to 0, and the last four are the adapter's own
    // rectangle.
    fntest::Val on = Call("window_get_visible_rects", -50, 100, 200, 300);
    EXPECT_EQ(Numbers(on), (std::vector<double>{0, 100, 200, 300, 0, 0, kDesktopWidth, kDesktopHeight}));
    // A left edge of 2000 lies beyond the desktop's 1024 columns, so the visible part is all
    // zeros, while the adapter's rectangle is still reported.
    fntest::Val off = Call("window_get_visible_rects", 2000, 0, 2100, 50);
    EXPECT_EQ(Numbers(off), (std::vector<double>{0, 0, 0, 0, 0, 0, kDesktopWidth, kDesktopHeight}));
}

TEST_F(DisplayBuiltins, DeviceSettingsOfTheDisplayGroup) {
    // Vertex-buffer method: 0, 1 or 2; anything else changes nothing.
    EXPECT_EQ(Call("display_set_windows_vertex_buffer_method", 2).real(), 0);
    EXPECT_EQ(Call("display_get_windows_vertex_buffer_method").real(), 2);
    Call("display_set_windows_vertex_buffer_method", 7);
    EXPECT_EQ(Call("display_get_windows_vertex_buffer_method").real(), 2);

    // Antialiasing of 3 samples is no multisampling; vertical sync and a reset next frame.
    Graphics_SetVsync(false);
    Call("display_reset", 3, 1);
    // The sync flag changes at once and only the reset waits. It was turned off just before the
    // call, so finding it on shows that the second argument arrived.
    EXPECT_TRUE(Graphics_GetVsync());
    EXPECT_EQ(Graphics_GetResetCountdown(), 1);
    DriveFrames();
    EXPECT_EQ(Graphics_GetPresentParams().multiSampleType, 0u);

    // The alternate sync method needs the extended device; the plain one refuses it.
    Graphics_SetResetCountdown(0);
    // The countdown has just been cleared, so a 1 found below can come only from the alternate
    // sync setter.
    const bool extended = GrBackend_IsExtended();
    EXPECT_EQ(Call("display_get_windows_alternate_sync").real(), 0);
    // The setter answers 0 on either kind of device, so its effect is read elsewhere: an extended
    // device remembers the 1 and schedules a reset, a plain one keeps both values at 0.
    EXPECT_EQ(Call("display_set_windows_alternate_sync", 1).real(), 0);
    EXPECT_EQ(Call("display_get_windows_alternate_sync").real(), extended ? 1 : 0);
    EXPECT_EQ(Graphics_GetResetCountdown(), extended ? 1 : 0);
    Call("display_set_windows_alternate_sync", 0);
    EXPECT_EQ(Call("display_get_windows_alternate_sync").real(), 0);

    Call("draw_enable_drawevent", 0);
    EXPECT_FALSE(Run_GetDrawEnabled());
    Call("draw_enable_drawevent", 1);
    EXPECT_TRUE(Run_GetDrawEnabled());
}

TEST_F(DisplayBuiltins, VectorSpriteSmoothingLevelIsClamped) {
    EXPECT_EQ(Call("draw_get_swf_aa_level").real(), 1.0);
    // Smoothing starts off.
    EXPECT_FALSE(VectorQuality_GetAntialias());
    Call("draw_enable_swf_aa", 1);
    EXPECT_TRUE(VectorQuality_GetAntialias());
    // Pairs of the level given and the level read back. Levels are held within 0 to 1: 0.25 is
    // kept, 2 comes down to 1 and -1 goes up to 0.
    const double cases[][2] = {{0.25, 0.25}, {2, 1}, {-1, 0}, {1, 1}};
    for (const auto& c : cases) {
        Call("draw_set_swf_aa_level", c[0]);
        EXPECT_EQ(Call("draw_get_swf_aa_level").real(), c[1]) << c[0];
    }
    Call("draw_enable_swf_aa", 0);
    EXPECT_FALSE(VectorQuality_GetAntialias());
}

TEST_F(DisplayBuiltins, GetPixelReadsTheCurrentTarget) {
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0xFFFFFFFFu, 1.0f, 0, 1);
    // 16777215 is 0xFFFFFF, the white without its alpha; the _ext form keeps the alpha on top and
    // gives 0xFFFFFFFF, or 4294967295.
    EXPECT_EQ(Call("draw_getpixel", 5, 5).real(), 16777215.0);
    EXPECT_EQ(Call("draw_getpixel_ext", 5, 5).real(), 4294967295.0);
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0xFF8040u);  // blue 0xFF, green 0x80, red 0x40
    Draw_Rectangle(10, 10, 20, 20, false);
    // The read uses the same blue, green, red order as Draw_SetColour, so the number comes back
    // unchanged.
    EXPECT_EQ(Call("draw_getpixel", 15, 15).real(), double(0xFF8040));
    // 15.4 goes down and 14.6 goes up, so both coordinates become 15.
    EXPECT_EQ(Call("draw_getpixel_ext", 15.4, 14.6).real(), double(0xFFFF8040u)) << "rounded to the pixel";
    EXPECT_EQ(Call("draw_getpixel", 5, 5).real(), 16777215.0);
    // Through an active view port: room (20, 20) of a 64 x 48 view shown in a 32 x 24 port at
    // (8, 8) is window pixel (18, 18).
    Draw_Rectangle(16, 16, 19, 19, false);
    // The port halves the view: 8 + 20 * 32 / 64 = 18 across and 8 + 20 * 24 / 48 = 18 down. Room
    // (28, 28) becomes 22, past the 20 where the drawing ends.
    ViewPort_Set(0, 8, 8, 32, 24, 0, 0, 64, 48, 0, -1, -1);
    EXPECT_EQ(Call("draw_getpixel", 20, 20).real(), double(0xFF8040));
    EXPECT_EQ(Call("draw_getpixel", 28, 28).real(), 16777215.0) << "window pixel (22, 22)";
    ViewPort_ResetAll();
    // Outside the target a read fails and gives 0.
    EXPECT_EQ(Call("draw_getpixel_ext", 5000, 5).real(), 0.0);
    Graphics_EndFrame(false);
}

TEST_F(DisplayBuiltins, ScreenSavesDecodeToTheFrame) {
    testsupport::GameFolders folders;  // screen_save writes only into a save folder
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0x00102030u, 1.0f, 0, 1);  // alpha 0 on screen; saved opaque
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0x0000FFu);
    Draw_Rectangle(0, 0, 3, 3, false);
    // The three saves cover the whole window, a part that crosses the left and bottom edges, and a
    // part that starts at the first column past the right edge. They are made before the frame
    // ends, while the drawing is on the target.
    Call("screen_save", "whole.png");
    Call("screen_save_part", "part.png", -10, 2, 30, 100);
    Call("screen_save_part", "none.png", kWidth, 0, 10, 10);
    Graphics_EndFrame(false);

    int32_t w = 0, h = 0;
    std::vector<uint8_t> whole = ReadPng("whole.png", &w, &h);
    // The checks below step four bytes from the beginning, so an empty result has to stop the test
    // here.
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const uint8_t red[4] = {0x00, 0x00, 0xFF, 0xFF};
    // The clear colour is 0xAABBGGRR, so 0x00102030 has blue 0x10, green 0x20 and red 0x30; its
    // alpha of 0 is saved as 0xFF.
    const uint8_t clear[4] = {0x10, 0x20, 0x30, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(whole.begin(), whole.begin() + 4), std::vector<uint8_t>(red, red + 4));
    // Offset of the bottom right pixel, which lies far from the red square and so shows the clear
    // colour.
    const size_t last = (size_t(h) * size_t(w) - 1) * 4;
    EXPECT_EQ(std::vector<uint8_t>(whole.begin() + long(last), whole.begin() + long(last) + 4),
              std::vector<uint8_t>(clear, clear + 4));

    // x = -10 and width 30: 20 columns from column 0; the height is cut at the window's edge.
    std::vector<uint8_t> part = ReadPng("part.png", &w, &h);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, kHeight - 2);
    EXPECT_EQ(std::vector<uint8_t>(part.begin(), part.begin() + 4), std::vector<uint8_t>(red, red + 4))
        << "row 2 of the screen, inside the red square";
    // The part starts at screen row 2, so its own row 2 is screen row 4. At 20 columns a row the
    // offset is (2 * 20 + 5) * 4 = 180.
    const size_t beyond = (size_t(2) * size_t(w) + 5) * 4;  // screen row 4, column 5
    EXPECT_EQ(std::vector<uint8_t>(part.begin() + long(beyond), part.begin() + long(beyond) + 4),
              std::vector<uint8_t>(clear, clear + 4));

    uint32_t size = 0;
    EXPECT_EQ(LoadSave_ReadSaveFile("none.png", &size), nullptr) << "nothing left to save";
}

TEST_F(DisplayBuiltins, AlphaBlendingAndTheAlphaTestChangeWhatIsDrawn) {
    // Repaints from plain blue each time, so that no earlier result shows through, then lays red
    // at half alpha over it. The alpha is masked off the read, leaving 0xRRGGBB: blue is 0x0000FF
    // and red 0xFF0000.
    auto drawHalfRed = [&]() {
        Graphics_Clear(0xFFFF0000u, 1.0f, 0, 1);  // opaque blue
        Draw_SetAlpha(0.5f);
        Draw_SetColour(0x0000FFu);
        Draw_Rectangle(0, 0, 8, 8, false);
        batch_flush();
        return Pixel(4, 4) & 0xFFFFFFu;
    };
    ASSERT_TRUE(Graphics_BeginFrame());
    Call("draw_enable_alphablend", 0);
    EXPECT_EQ(render_state_get(kRenderStateBlendEnable), 0u);
    EXPECT_EQ(drawHalfRed(), 0xFF0000u) << "written as it is";
    Call("draw_enable_alphablend", 2);
    EXPECT_EQ(render_state_get(kRenderStateBlendEnable), 2u) << "the integer as given";
    // Half alpha is about 127 of 255, so red contributes 0x7F and the blue beneath keeps 128, or
    // 0x80. The tolerance of 2 allows for rounding.
    ExpectNear(drawHalfRed(), 0x7F0080u, 2, "blended half and half");
    // This second name sets the same render state: the 2 left by the call before becomes 1.
    // Blending stays on for the alpha tests that follow.
    Call("Tazu_EnableAlphaBlend", 1);
    EXPECT_EQ(render_state_get(kRenderStateBlendEnable), 1u);

    // Alpha test with reference 128: half alpha still passes, a quarter does not.
    Call("draw_set_alpha_test", 1);
    // A pixel that passes the alpha test shows the red and blue mix; one that fails leaves the
    // clear's blue exactly as it was.
    Call("draw_set_alpha_test_ref_value", 100);
    EXPECT_EQ(Call("draw_get_alpha_test").real(), 1);
    EXPECT_EQ(Call("draw_get_alpha_test_ref_value").real(), 100);
    ExpectNear(drawHalfRed(), 0x7F0080u, 2, "alpha 127 passes 100");
    Call("draw_set_alpha_test_ref_value", 200);
    EXPECT_EQ(drawHalfRed(), 0x0000FFu) << "alpha 127 fails 200: nothing drawn";
    Call("draw_set_alpha_test", 0);
    EXPECT_EQ(Call("draw_get_alpha_test").real(), 0);
    // The reference is still 200, so it is switching the test off that lets alpha 127 through
    // again.
    ExpectNear(drawHalfRed(), 0x7F0080u, 2, "test off");
    Graphics_EndFrame(false);
}

// Every row of the drawing group has its body, the vector-shape and skeleton rows included.
TEST_F(DisplayBuiltins, EveryRowOfTheGroupHasItsBody) {
    int32_t first = -1;
    ASSERT_TRUE(Code_Function_Find("display_get_width", &first));
    std::vector<std::string> shapesAndSkeletons;
    // Rows are registered at consecutive indices, so the walk starts from wherever
    // display_get_width was placed rather than from a fixed number.
    for (int32_t i = first; i < first + 300; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Code_Function_Get(i, &name, &function, &argc, &flag);
        // Fatal, because a string is built from the name further down and that must not be given
        // null.
        ASSERT_NE(name, nullptr);
        EXPECT_NE(function, nullptr) << name;
        const std::string text = name;
        // Searching backwards from position 0 can match only at the very start, so rfind serves as
        // a prefix test here; collision_shape is compared whole.
        if (text.rfind("skeleton_", 0) == 0 || text.rfind("draw_skeleton", 0) == 0 ||
            text == "collision_shape" || text.rfind("draw_shape", 0) == 0)
            shapesAndSkeletons.push_back(text);
    }
    // The exact count catches a row of these families that is dropped, added or renamed, which the
    // check for a body alone would not notice.
    EXPECT_EQ(shapesAndSkeletons.size(), 33u);
}

// The display and window family opens the group: each name at its index, with its count.
TEST_F(DisplayBuiltins, TheDisplayRowsOpenTheGroupInOrderWithTheirCounts) {
    // The order is part of what is tested: entry k must be found k places after display_get_width.
    // A new built-in therefore has to be entered at its registered place, with its argument count.
    const std::pair<const char*, int32_t> rows[] = {
        {"display_get_width", 0}, {"display_get_height", 0}, {"display_get_colordepth", 0},
        {"display_get_frequency", 0}, {"display_get_orientation", 0}, {"display_set_size", 2},
        {"display_set_colordepth", 1}, {"display_set_frequency", 1}, {"display_set_all", 4},
        {"display_test_all", 4}, {"display_reset", 2}, {"display_mouse_get_x", 0}, {"display_mouse_get_y", 0},
        {"display_mouse_set", 2}, {"draw_enable_drawevent", 1}, {"display_get_windows_vertex_buffer_method", 0},
        {"display_get_windows_alternate_sync", 0}, {"display_set_windows_vertex_buffer_method", 1},
        {"display_set_windows_alternate_sync", 1}, {"display_set_ui_visibility", 1}, {"window_set_visible", 1},
        {"window_get_visible", 0}, {"window_set_fullscreen", 1}, {"window_get_fullscreen", 0},
        {"window_set_showborder", 1}, {"window_get_showborder", 0}, {"window_set_showicons", 1},
        {"window_get_showicons", 0}, {"window_set_stayontop", 1}, {"window_get_stayontop", 0},
        {"window_set_sizeable", 1}, {"window_get_sizeable", 0}, {"window_set_caption", 1},
        {"window_get_caption", 0}, {"window_set_cursor", 1}, {"window_get_cursor", 0}, {"window_set_color", 1},
        {"window_set_colour", 1}, {"window_get_color", 0}, {"window_get_colour", 0}, {"window_set_min_width", 1},
        {"window_set_max_width", 1}, {"window_set_min_height", 1}, {"window_set_max_height", 1},
        {"window_set_position", 2}, {"window_set_size", 2}, {"window_set_rectangle", 4}, {"window_center", 0},
        {"window_default", 0}, {"window_get_x", 0}, {"window_get_y", 0}, {"window_get_width", 0},
        {"window_get_height", 0}, {"window_get_visible_rects", 4}, {"window_mouse_get_x", 0},
        {"window_mouse_get_y", 0}, {"window_mouse_set", 2}, {"window_view_mouse_get_x", 1},
        {"window_view_mouse_get_y", 1}, {"window_view_mouse_set", 3}, {"window_views_mouse_get_x", 0},
        {"window_views_mouse_get_y", 0}, {"window_views_mouse_set", 2}, {"screen_save", 1}, {"screen_save_part", 5},
        {"draw_getpixel", 2}, {"draw_getpixel_ext", 2}, {"draw_enable_swf_aa", 1}, {"draw_set_swf_aa_level", 1},
        {"draw_get_swf_aa_level", 0},
    };
    int32_t first = -1;
    ASSERT_TRUE(Code_Function_Find("display_get_width", &first));
    for (size_t k = 0; k < std::size(rows); ++k) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        // Starts at a value that no row of the table expects, so a count that was never filled in
        // cannot pass for a real one.
        int32_t argc = -2;
        uint8_t flag = 0;
        Code_Function_Get(first + int32_t(k), &name, &function, &argc, &flag);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, rows[k].first) << "index " << k;
        EXPECT_EQ(argc, rows[k].second) << rows[k].first;
    }
    int32_t next = -1;
    ASSERT_TRUE(Code_Function_Find("draw_set_color", &next));
    // The table has 70 rows, at offsets 0 to 69, so draw_set_color must come directly after them
    // with no other row in between.
    EXPECT_EQ(next, first + 70);
}
