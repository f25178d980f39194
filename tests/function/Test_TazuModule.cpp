// The extra built-ins module: the release-mode switch, the application surface built-ins, the
// debug overlay switch and the module's own built-ins.
#include <string>
#include <vector>

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Graphics/Graphics_DebugOverlay.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Support/LoadSave.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/FakeDevice.h"

using namespace fntest;

namespace {


// Looks the function up afresh on each call, so calling it before and after a mode change shows
// whether the table entry was swapped. The name must already be registered.
BuiltinFunctionPtr FunctionOf(const char* name) {
    const char* n = nullptr;
    BuiltinFunctionPtr f = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_Get(IndexOf(name), &n, &f, &argc, &flag);
    return f;
}

// Reads the first four elements of a script array. A value that is not an array gives an empty
// row, and a missing element gives -999, so either one fails the comparison with a readable
// difference and without a null being followed.
std::vector<double> RowOf(const Val& v) {
    std::vector<double> out;
    if (v.kind() != VALUE_ARRAY) return out;
    for (int32_t i = 0; i < 4; ++i) {
        const ScriptValue* e = Array_ElementPtr(&v.v, i);
        out.push_back(e ? e->real : -999.0);
    }
    return out;
}

class TazuModule : public ::testing::Test {
protected:
    void SetUp() override {
        Platform_ResetModule();
        DebugOverlay_Reset();
    }
    void TearDown() override {
        Platform_ResetModule();
        DebugOverlay_Reset();
        // The release-mode test changes which grid accessors are in use, so the choice is made
        // again here for the tests that follow.
        DsGrid_SelectAccessors(true);
    }
    ScopedBuiltins builtins{{"qvl_release_mode", Platform_RegisterBuiltins},
                           {"show_debug_overlay", Misc_RegisterFunctions},
                           {"ds_grid_set", DataStructures_RegisterFunctions}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(TazuModule, ReleaseModeSwapsTheGridAccessors) {
    // Taken before the first switch, these two pointers are the reference for development mode.
    // The loop only asks whether the table still holds them.
    const BuiltinFunctionPtr guardedSet = FunctionOf("ds_grid_set");
    const BuiltinFunctionPtr guardedGet = FunctionOf("ds_grid_get");
    struct Case {
        double on;
        bool development;
    };
    // "on" is a number of 0.5 or more.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{0.5, false}, Case{0.49, true}}) {
        Call("qvl_release_mode", c.on);
        EXPECT_EQ(Platform_IsDevelopmentMode(), c.development) << c.on;
        // The expected value is itself a boolean: in development mode the pointer must equal the
        // reference, in release mode it must differ. The rows go 1, 0, 0.5, 0.49, so the swap is
        // made and undone twice.
        EXPECT_EQ(FunctionOf("ds_grid_set") == guardedSet, c.development) << c.on;
        EXPECT_EQ(FunctionOf("ds_grid_get") == guardedGet, c.development) << c.on;
    }
}

TEST_F(TazuModule, ShowDebugOverlaySwitchesOnlyTheStatisticsBit) {
    // Two other bits are set first, so a switch that overwrote the whole mask would be noticed.
    DebugOverlay_SetFlags(kOverlayPanel | kOverlayAudioVoices);
    Call("show_debug_overlay", 1);
    EXPECT_EQ(DebugOverlay_GetFlags(), kOverlayPanel | kOverlayAudioVoices | kOverlayStats);
    Call("show_debug_overlay", 0);
    EXPECT_EQ(DebugOverlay_GetFlags(), kOverlayPanel | kOverlayAudioVoices);
    Call("show_debug_overlay", 0.6);
    EXPECT_TRUE(DebugOverlay_GetFlags() & kOverlayStats);
    // Here 0.5 still means off, unlike qvl_release_mode, where 0.5 already means on.
    Call("show_debug_overlay", 0.5);
    EXPECT_FALSE(DebugOverlay_GetFlags() & kOverlayStats);
}

TEST_F(TazuModule, ApplicationSurfaceSwitches) {
    // The initial settings have both the surface and its drawing switched on, which the first
    // check of each half relies on.
    AppSurface_InitSettings();
    EXPECT_EQ(Call("application_surface_is_enabled").real(), 1.0);
    Call("application_surface_enable", 0);
    EXPECT_EQ(Call("application_surface_is_enabled").real(), 0.0);
    Call("application_surface_enable", 1);
    EXPECT_EQ(Call("application_surface_is_enabled").real(), 1.0);

    // Drawing is a switch of its own. It is read through the C++ getter here, after the enable
    // switch has been turned off and on again without touching it.
    EXPECT_TRUE(AppSurface_GetDrawEnabled());
    Call("application_surface_draw_enable", 0);
    EXPECT_FALSE(AppSurface_GetDrawEnabled());
    Call("application_surface_draw_enable", 0.7);
    EXPECT_TRUE(AppSurface_GetDrawEnabled());
}

TEST_F(TazuModule, ExtensionStubsAndAFreshProcess) {
    EXPECT_EQ(Call("extension_stubfunc_real").real(), 0.0);
    Val s = Call("extension_stubfunc_string");
    // The kind is checked besides the text, so that only a real string passes.
    EXPECT_EQ(s.kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(s.text(), "");
    // With no restart source or runner hooks set by this test, the answers are those of a normal
    // first start.
    EXPECT_EQ(Call("tzg_player_restarted").real(), 0.0);
    EXPECT_EQ(Call("tzg_player_launch_args").text(), "");
}

namespace {
std::vector<std::string> g_events;
void RecordEvent(const char* name) { g_events.push_back(std::string("plain ") + name); }
// keys and values run in parallel, count entries each. The values are cut to int so that 3 is
// recorded as "3" and not as "3.000000".
void RecordEventExt(const char* name, int32_t count, const char* const* keys, const double* values) {
    std::string line = std::string("ext ") + name;
    for (int32_t i = 0; i < count; ++i) line += " " + std::string(keys[i]) + "=" + std::to_string(int(values[i]));
    g_events.push_back(line);
}
}  // namespace

TEST_F(TazuModule, AnalyticsPairsAreCheckedBeforeAnythingIsSent) {
    g_events.clear();
    Platform_SetAnalyticsSink({RecordEvent, RecordEventExt});
    Call("analytics_event", "start");
    Call("analytics_event_ext", "level", "stars", 3, "time", 40);
    Call("analytics_event_ext", "odd", "stars");  // the odd key is ignored: a plain event
    Call("analytics_event_ext", "bad", 5, 6);     // a number as a key
    // Each call but the last leaves one line, in call order. The "bad" event leaves none: its pair
    // is refused before the sink is called, and only the script error remains.
    EXPECT_EQ(g_events, (std::vector<std::string>{"plain start", "ext level stars=3 time=40", "plain odd"}));
    EXPECT_EQ(errors.Take(), "malformed analytics parameter must be string, number pair");
}

namespace {
std::string g_game, g_folder;
void RecordRelaunch(const std::string& game, const std::string& folder) {
    g_game = game;
    g_folder = folder;
}
bool Restarted() { return true; }
const char* Args() { return "-room 3"; }
}  // namespace

TEST_F(TazuModule, PlayerRunAsksTheRunnerForARelaunchInTheSaveArea) {
    // The relaunch request and the launch arguments come from one pair of hooks, while the
    // restarted answer has its own source, set on the next line.
    Platform_SetRunnerHooks({RecordRelaunch, Args});
    Platform_SetRestartedSource(Restarted);
    Call("tzg_player_run", "other.win", "saves", 0, 0);
    // Both names must reach the hook already resolved against the save area, not as the script
    // wrote them.
    EXPECT_EQ(g_game, save_path_resolve("other.win"));
    EXPECT_EQ(g_folder, save_path_resolve("saves"));
    EXPECT_EQ(Call("tzg_player_restarted").real(), 1.0);
    EXPECT_EQ(Call("tzg_player_launch_args").text(), "-room 3");
}

namespace {
// Needs a window to measure against, so it builds on the fake device and not on TazuModule, and
// registers the same three function families itself.
class ApplicationPosition : public FakeDeviceFixture {
protected:
    ScopedBuiltins builtins{{"qvl_release_mode", Platform_RegisterBuiltins},
                           {"show_debug_overlay", Misc_RegisterFunctions},
                           {"ds_grid_set", DataStructures_RegisterFunctions}};
};
}  // namespace

TEST_F(ApplicationPosition, IsWhereTheSurfaceLandsInTheWindow) {
    ASSERT_TRUE(Start(kGameFlagKeepAspect, 160, 90));
    Window_SetAppSurface(true, 160, 90);
    EXPECT_EQ(RowOf(Call("application_get_position")), (std::vector<double>{0, 0, 160, 90}));
    // The scale is the smaller of 160 / 40 = 4 and 90 / 30 = 3, so the picture is 120 by 90. The
    // 40 columns left over are split into 20 on each side, which gives the 20 and the 120 in the
    // row.
    Window_SetAppSurface(true, 40, 30);  // 4:3 in 16:9: bars left and right
    EXPECT_EQ(RowOf(Call("application_get_position")), (std::vector<double>{20, 0, 120, 90}));
    Window_SetAppSurface(false, 40, 30);
}
