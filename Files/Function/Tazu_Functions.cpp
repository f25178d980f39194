/*
 * Registers the extra built-ins family by family and connects some of them to the host through
 * hooks. The setters store those hooks in one shared state, and the analytics, launch and restart
 * built-ins look there at each call, doing nothing or giving a neutral result while a hook is
 * unset. Start-up reloads the achievement cache before any family is registered, and the frame
 * hook then pumps that cache and updates the pause event. A module reset empties the shared state,
 * so the host has to set its hooks again afterwards.
 */
#include "Files/Function/Tazu_Functions.h"
#include "Platform/ModuleState.h"

#include <string>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_IAP.h"
#include "Files/Function/Tazu_Input.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_PauseEvent.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Steam/AchievementCache.h"
#include "Files/Support/LoadSave.h"

namespace {

// An unset hook tests false, and each user below tests before calling. A new member needs a
// default that does the same, because a reset replaces the whole state with ModuleState{}.
struct ModuleState {
    PlatformRunnerHooks runner;
    bool (*restarted)() = nullptr;
    AnalyticsSink analytics;
};
ModuleState g_module;

// The save-area path of a name, or its bundle path when only the bundle holds it.
std::string MapToFile(const char* name) {
    // The save area wins when both hold the name. When neither does, the save path is returned, so
    // the result may name a file that does not exist.
    if (!LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name)) return bundle_path_resolve(name);
    return save_path_resolve(name);
}

}  // namespace

void Platform_SetRunnerHooks(const PlatformRunnerHooks& hooks) { g_module.runner = hooks; }

namespace {
// The constant exists for its initialiser, which registers the check at program start. The lambda
// reads the state when it is called, and counts the runner hooks as set only when both the
// relaunch and the launch arguments are there.
const bool kPlatformSetRunnerHooksListed = Module_RegisterHook("Platform_SetRunnerHooks",
    [] { return g_module.runner.requestRelaunch && g_module.runner.launchArgs; });
}  // namespace
void Platform_SetRestartedSource(bool (*restarted)()) { g_module.restarted = restarted; }
void Platform_SetAnalyticsSink(const AnalyticsSink& sink) { g_module.analytics = sink; }

TAZU_FN(F_AnalyticsEvent) {
    const char* name = Arg_String(args, 0);
    if (g_module.analytics.event) g_module.analytics.event(name ? name : "");
}

TAZU_FN(F_AnalyticsEventExt) {
    const char* name = Arg_String(args, 0);
    std::vector<const char*> keys;
    std::vector<double> values;
    bool malformed = false;
    // The pairs follow the name two by two; an odd last argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (Value_Kind(&args[i]) != VALUE_STRING || !Value_IsNumeric(&args[i + 1])) {
            // The loop carries on, but one bad pair is enough to stop the whole event; the good
            // pairs are not sent. The error is shown once, after the loop, however many pairs are
            // bad.
            malformed = true;
            continue;
        }
        // Only the pointer is kept, so keys is good for as long as the script's arguments are.
        keys.push_back(Value_StringText(&args[i]));
        values.push_back(Arg_Real(args, i + 1));
    }
    if (malformed) {
        Error_Show("malformed analytics parameter must be string, number pair", false);
        return;
    }
    // Without pairs this becomes a plain event through the other hook. With pairs but no eventExt
    // hook nothing is sent; it does not fall back to the plain event.
    if (keys.empty()) {
        if (g_module.analytics.event) g_module.analytics.event(name ? name : "");
    } else if (g_module.analytics.eventExt) {
        g_module.analytics.eventExt(name ? name : "", int32_t(keys.size()), keys.data(), values.data());
    }
}

TAZU_FN(F_ApplicationSurfaceEnable) {
    // Switching off keeps the surface's current size as the size it is made with again.
    AppSurface_SetEnabled(Arg_Real(args, 0) > 0.5);
}

// Exactly 0.5 counts as off here and in the enable call above, whereas qvl_release_mode takes it
// as on.
TAZU_FN(F_ApplicationSurfaceDrawEnable) { AppSurface_SetDrawEnabled(Arg_Real(args, 0) > 0.5); }

TAZU_FN(F_ApplicationSurfaceIsEnabled) { Value_MakeReal(result, AppSurface_GetEnabled() ? 1.0 : 0.0); }

// Returns left, top, width and height, not the four edges: edges of 10, 20, 650 and 500 give 10,
// 20, 640 and 480.
TAZU_FN(F_ApplicationGetPosition) {
    const AppSurfaceRect r = AppSurface_GetDrawRect();
    const double items[4] = {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
    // Whatever the result held is released before its array pointer is overwritten; afterwards it
    // could no longer be reached.
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    // Counts down so that the first store is at the highest index; an array that grows on storing
    // then has to grow only once.
    for (int32_t i = 3; i >= 0; --i) {
        ScriptValue v;
        Value_MakeReal(&v, items[i]);
        Array_StoreElement(result, &v, i);
    }
}

TAZU_FN(F_PlayerLaunchArgs) {
    // Both a missing hook and a null answer from it end as empty text.
    const char* text = g_module.runner.launchArgs ? g_module.runner.launchArgs() : "";
    Value_MakeString(result, text ? text : "");
}

TAZU_FN(F_PlayerRestarted) {
    Value_MakeReal(result, g_module.restarted && g_module.restarted() ? 1.0 : 0.0);
}

// Its row asks for four arguments, but only the first two are used. If either is null or no
// relaunch hook is set, the call does nothing and reports nothing.
TAZU_FN(F_PlayerRun) {
    const char* game = Arg_String(args, 0);
    const char* folder = Arg_String(args, 1);
    if (!game || !folder || !g_module.runner.requestRelaunch) return;
    // The two names are resolved separately, so the game may come from the bundle while the folder
    // lies in the save area.
    g_module.runner.requestRelaunch(MapToFile(game), MapToFile(folder));
}

TAZU_FN(F_ExtensionStubReal) { Value_MakeReal(result, 0.0); }
TAZU_FN(F_ExtensionStubString) { Value_MakeString(result, ""); }

void Tazu_RegisterModuleFunctions() {
    static const TazuRow kRows[] = {
        {"analytics_event", F_AnalyticsEvent, 1, 0},
        {"analytics_event_ext", F_AnalyticsEventExt, -1, 0},
        {"application_surface_enable", F_ApplicationSurfaceEnable, 1, 1},
        {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1, 1},
        {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0, 1},
        {"application_get_position", F_ApplicationGetPosition, 0, 0},
        {"tzg_player_launch_args", F_PlayerLaunchArgs, 0, 0},
        {"tzg_player_restarted", F_PlayerRestarted, 0, 0},
        {"tzg_player_run", F_PlayerRun, 4, 0},
        {"extension_stubfunc_real", F_ExtensionStubReal, 0, 0},
        {"extension_stubfunc_string", F_ExtensionStubString, 0, 0},
    };
    Tazu_RegisterRows(kRows);
}

void Platform_RegisterBuiltins() {
    // Posts a platform service left unanswered at the last exit come back first.
    AchievementCache_Clear();
    // Loaded after the clearing, so the cache starts from the stored posts alone, without
    // leftovers from an earlier run in the same process.
    AchievementCache_Load();
    IAP_RegisterFunctions();
    // With the service off the posting built-ins check their arguments and stop there. A platform
    // that has a service would have to enable it after this line.
    Achievements_SetEnabled(false);
    // The families in their fixed order.
    Tazu_RegisterUrlFunctions();
    Tazu_RegisterDeviceFunctions();
    Tazu_RegisterInputFunctions();
    Tazu_RegisterDigestFunctions();
    Tazu_RegisterAchievementFunctions();
    Tazu_RegisterModuleFunctions();
    Tazu_RegisterStubFunctions();
    // The script object runtime's helpers come last, registered whether or not it is switched on.
    JS_RegisterHelperBuiltins();
}

void Platform_FrameHook() {
    // The platform's own tick has nothing to do here.
    AchievementCache_Pump();
    OS_UpdatePauseEvent();
}

// Drops the runner hooks, the restart source and the analytics sink in one assignment, then resets
// the device state, which lives in its own module.
void Platform_ResetModule() {
    g_module = ModuleState{};
    Platform_ResetDevice();
}

namespace {
// Registered at program start, as with the hook check above; this entry is what gets
// Platform_ResetModule called on a reset.
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, Platform_ResetModule);
}  // namespace
