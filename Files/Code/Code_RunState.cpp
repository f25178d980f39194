/*
 * Holds the run-wide game values in one static record and the application surface's marks in a
 * second, reached through plain get and set calls that check no ranges. The three captions differ
 * from the numbers and switches because they can own a string, so they must be released before
 * they are overwritten. There are two ways back: Run_ResetGlobals puts in the start-up values,
 * including the health caption's text, while RunGlobals_Reset restores the initialisers and is
 * registered as a module reset.
 */
#include "Files/Code/Code_RunState.h"
#include "Platform/ModuleState.h"

namespace {

struct RunGlobals {
    double score = 0;
    double lives = -1;
    double health = 100;
    bool showScore = true;
    bool showLives = false;
    bool showHealth = false;
    bool scoreCaptionSet = false;
    ScriptValue captionScore{};
    ScriptValue captionLives{};
    ScriptValue captionHealth{};
    int32_t viewCurrent = 0;
    int32_t cursorSprite = -1;
    int32_t transitionKind = 0;
    int64_t stepCounter = 0;
    bool drawEnabled = true;
    int32_t gameId = 0;
    bool paused = false;
};
RunGlobals g_run;

// Filled by position, so the list must follow the field order of ApplicationSurfaceMarks.
// RunGlobals_Reset repeats it, and the two have to change together.
ApplicationSurfaceMarks g_surface{kApplicationSurfaceUnmade, -1, -1, -1, -1, true, false, 0};

// A string value without a string record: a caption that shows no text.
void MakeEmptyCaption(ScriptValue* v) {
    // The old string has to be released before its pointer is cleared, or nothing here could
    // release it any more.
    Value_Free(v);
    v->str = nullptr;
    v->flags = 0;
    v->kind = VALUE_STRING;
}

}  // namespace

void Run_ResetGlobals() {
    g_run.paused = false;
    g_run.transitionKind = 0;
    g_run.score = 0;
    g_run.showScore = true;
    g_run.scoreCaptionSet = false;
    MakeEmptyCaption(&g_run.captionScore);
    MakeEmptyCaption(&g_run.captionLives);
    Value_SetString(&g_run.captionHealth, "Health: ");
    g_run.lives = -1;
    g_run.showLives = g_run.showHealth = false;
    g_run.health = 100;
    g_run.viewCurrent = 0;
    g_run.cursorSprite = -1;
    g_run.stepCounter = 0;
    g_run.drawEnabled = true;
    g_run.gameId = 0;
    // This call leaves the pending-resize flag and the companion as they are, so a full reset
    // clears those two itself afterwards.
    Run_ResetSurfaceMarks();
    g_surface.pendingResize = false;
    g_surface.companion = 0;
}

void Run_FreeCaptions() {
    Value_Free(&g_run.captionScore);
    Value_Free(&g_run.captionLives);
    Value_Free(&g_run.captionHealth);
}

void Run_ResetSurfaceMarks() {
    g_surface.id = kApplicationSurfaceUnmade;
    g_surface.width = g_surface.height = -1;
    g_surface.pendingWidth = g_surface.pendingHeight = -1;
    g_surface.drawEnabled = true;
}

double Run_GetScore() { return g_run.score; }
void Run_SetScore(double score) { g_run.score = score; }
double Run_GetLives() { return g_run.lives; }
void Run_SetLives(double lives) { g_run.lives = lives; }
double Run_GetHealth() { return g_run.health; }
void Run_SetHealth(double health) { g_run.health = health; }
bool Run_GetShowScore() { return g_run.showScore; }
void Run_SetShowScore(bool on) { g_run.showScore = on; }
bool Run_GetShowLives() { return g_run.showLives; }
void Run_SetShowLives(bool on) { g_run.showLives = on; }
bool Run_GetShowHealth() { return g_run.showHealth; }
void Run_SetShowHealth(bool on) { g_run.showHealth = on; }
bool Run_GetScoreCaptionSet() { return g_run.scoreCaptionSet; }
void Run_SetScoreCaptionSet(bool on) { g_run.scoreCaptionSet = on; }
// The caption calls return the stored values themselves, so a caller edits them in place and the
// string remains owned by this record.
ScriptValue* Run_CaptionScore() { return &g_run.captionScore; }
ScriptValue* Run_CaptionLives() { return &g_run.captionLives; }
ScriptValue* Run_CaptionHealth() { return &g_run.captionHealth; }
int32_t Run_GetViewCurrent() { return g_run.viewCurrent; }
void Run_SetViewCurrent(int32_t view) { g_run.viewCurrent = view; }
int32_t Run_GetCursorSprite() { return g_run.cursorSprite; }
void Run_SetCursorSprite(int32_t sprite) { g_run.cursorSprite = sprite; }
int32_t Run_GetTransitionKind() { return g_run.transitionKind; }
void Run_SetTransitionKind(int32_t kind) { g_run.transitionKind = kind; }
int64_t Run_GetStepCounter() { return g_run.stepCounter; }
void Run_SetStepCounter(int64_t steps) { g_run.stepCounter = steps; }
bool Run_GetDrawEnabled() { return g_run.drawEnabled; }
// Separate from drawEnabled in the surface marks: this one is for draw events, that one for
// drawing the application surface.
void Run_SetDrawEnabled(bool on) { g_run.drawEnabled = on; }
int32_t Run_GetGameId() { return g_run.gameId; }
void Run_SetGameId(int32_t id) { g_run.gameId = id; }
ApplicationSurfaceMarks& Run_ApplicationSurface() { return g_surface; }
bool Run_IsPaused() { return g_run.paused; }
void Run_SetPaused(bool paused) { g_run.paused = paused; }

void RunGlobals_Reset() {
    // Must come before the assignment, which replaces the captions together with their string
    // pointers.
    Run_FreeCaptions();
    g_run = RunGlobals{};
    g_surface = ApplicationSurfaceMarks{kApplicationSurfaceUnmade, -1, -1, -1, -1, true, false, 0};
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation
// without any start-up call.
const bool kResetRegistered = Module_RegisterReset(kLevelCode, RunGlobals_Reset);
}  // namespace
