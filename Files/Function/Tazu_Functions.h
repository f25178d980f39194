// The extra built-ins module: its registration at start-up, its hooks in every frame and at
// shut-down, and the built-ins that belong to no other family (analytics, the application
// surface switches and position, the player relaunch, the extension stubs).
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"

#define TAZU_FN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// One registration row with its flag (1 for the built-ins that console builds treat apart).
struct TazuRow {
    const char* name;
    BuiltinFunctionPtr function;
    int32_t argc;
    uint8_t flag;
};
template <size_t N>
void Tazu_RegisterRows(const TazuRow (&rows)[N]) {
    for (const TazuRow& r : rows) Code_Function_Register(r.name, r.function, r.argc, r.flag);
}

// Registers the module's built-ins in their fixed order.
void Platform_RegisterBuiltins();
// Each family's rows, in the order Platform_RegisterBuiltins calls them.
void Tazu_RegisterUrlFunctions();
void Tazu_RegisterDeviceFunctions();
void Tazu_RegisterDigestFunctions();
void Tazu_RegisterAchievementFunctions();
void Tazu_RegisterModuleFunctions();
void Tazu_RegisterStubFunctions();

// The completion of a platform's cloud request: the event (7, 67) map of its answer.
struct HTTP_REQ_CONTEXT;
int32_t Cloud_OnComplete(HTTP_REQ_CONTEXT* request, void* user, int32_t* map);

// Once per frame, from the frame step.
void Platform_FrameHook();

// Opens the address with the desktop's program: 0 when it was started, 1 otherwise (after the
// runtime error). Only http, https, mailto and file addresses are passed on.
int32_t OpenURL(const char* url);

// The development mode (on at start) that qvl_release_mode switches off.
bool Platform_IsDevelopmentMode();

// The runner's side of the module, installed at start-up: the relaunch request and the launch
// arguments. Without it tzg_player_run asks nothing.
struct PlatformRunnerHooks {
    void (*requestRelaunch)(const std::string& game, const std::string& saveFolder) = nullptr;
    const char* (*launchArgs)() = nullptr;
};
void Platform_SetRunnerHooks(const PlatformRunnerHooks& hooks);
// Whether this process relaunched itself, from the process entry; never without it.
void Platform_SetRestartedSource(bool (*restarted)());

// The analytics calls of the platform (nothing on this one); tests may watch them.
struct AnalyticsSink {
    void (*event)(const char* name) = nullptr;
    void (*eventExt)(const char* name, int32_t pairCount, const char* const* keys, const double* values) = nullptr;
};
void Platform_SetAnalyticsSink(const AnalyticsSink& sink);

// Back to the start state (tests): the module's hooks and the development mode.
void Platform_ResetModule();
void Platform_ResetDevice();
