// The values that describe the running game as a whole: score, lives and health with their
// display switches and captions, the current view, the cursor sprite, the transition, the step
// counter, drawing of draw events, the game id and the application surface's marks. Kept beneath
// every area that reads them; start-up resets them and the end of a launch cycle releases them
// (Files/Runner/Runner_Globals.h).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The application surface not yet made.
constexpr uint32_t kApplicationSurfaceUnmade = 0xFEEEDEAD;

// Every value to its start (the captions included), the surface marks too.
void Run_ResetGlobals();
// Releases the captions.
void Run_FreeCaptions();
// Back to the values before any start-up (tests).
void RunGlobals_Reset();
// The application surface not yet made, at its unknown size and drawn automatically.
void Run_ResetSurfaceMarks();

double Run_GetScore();
void Run_SetScore(double score);
double Run_GetLives();
void Run_SetLives(double lives);
double Run_GetHealth();
void Run_SetHealth(double health);
bool Run_GetShowScore();
void Run_SetShowScore(bool on);
bool Run_GetShowLives();
void Run_SetShowLives(bool on);
bool Run_GetShowHealth();
void Run_SetShowHealth(bool on);
bool Run_GetScoreCaptionSet();
void Run_SetScoreCaptionSet(bool on);
ScriptValue* Run_CaptionScore();
ScriptValue* Run_CaptionLives();
ScriptValue* Run_CaptionHealth();
int32_t Run_GetViewCurrent();
void Run_SetViewCurrent(int32_t view);
int32_t Run_GetCursorSprite();
void Run_SetCursorSprite(int32_t sprite);
int32_t Run_GetTransitionKind();
void Run_SetTransitionKind(int32_t kind);
int64_t Run_GetStepCounter();
void Run_SetStepCounter(int64_t steps);
bool Run_GetDrawEnabled();  // draw_enable_drawevent
void Run_SetDrawEnabled(bool on);
int32_t Run_GetGameId();
void Run_SetGameId(int32_t id);

struct ApplicationSurfaceMarks {
    uint32_t id;
    int32_t width, height;
    int32_t pendingWidth, pendingHeight;
    bool drawEnabled;
    bool pendingResize;
    int32_t companion;
};
ApplicationSurfaceMarks& Run_ApplicationSurface();

// The debugger's paused flag (ticks run no frame step while it is set).
bool Run_IsPaused();
void Run_SetPaused(bool paused);
