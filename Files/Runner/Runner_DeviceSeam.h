// SEAM: everything the start-up, the tick and the shutdown ask of the window and the graphics
// device (SDL2 window, OpenGL device, texture pages, shaders, drawing state). That layer is
// built elsewhere; until it is part of the build each function here does the least that lets
// the runner start, run its loop and shut down without a window (the device "succeeds", frames
// begin and end, nothing is drawn). Once it is merged, each body becomes a call into it.
#pragma once

#include <cstdint>

struct GameChunk;

// ---- engine initialisation -----------------------------------------------------------------
void RunnerDevice_InitImageTable();            // the built-in image table
void RunnerDevice_SetCirclePrecision(int32_t precision);
void RunnerDevice_InitApplicationSurface();    // enabled and drawn automatically

// ---- command line and options.ini switches -------------------------------------------------
void RunnerDevice_SetSoftwareVertexProcessing(bool on);  // "-software"
void RunnerDevice_SetIntelWorkarounds(bool on);          // "-intel"
void RunnerDevice_SetAdapterDetection(bool on);          // off with "-vanillaGFX"
void RunnerDevice_SetCompressTextures(bool on);          // "-compresstextures"
void RunnerDevice_SetCreateTexturesOnDemand(bool on);    // "CreateTexturesOnDemand"
// "-multivb" (1) and "-novb" (2) fix the method; "VertexBufferMethod" applies when not fixed.
void RunnerDevice_FixVertexBufferMethod(int32_t method);
void RunnerDevice_SetVertexBufferMethod(int32_t method);
// "-manualvsync" fixes it on; "AlternateSyncMethod" applies when not fixed.
void RunnerDevice_FixAlternateSync();
void RunnerDevice_SetAlternateSync(bool on);
bool RunnerDevice_AlternateSync();  // the tick sleeps 0 while it is on
// The four orientation permissions of options.ini (nothing uses them on this platform).
void RunnerDevice_SetOrientations(bool landscape, bool landscapeFlipped, bool portrait, bool portraitFlipped);
// Forgets the command line's switches before the next one is read.
void RunnerDevice_ResetSwitches();

// ---- start-up ------------------------------------------------------------------------------
void RunnerDevice_CreateWindow(int32_t width, int32_t height);
// The display-mode switch of "Init Graphics": 255 and -1 mean "unchanged".
void RunnerDevice_SwitchDisplayMode(int32_t depth, int32_t width, int32_t height, int32_t refresh);
// GR_D3D_Init: the device on the main window; false ends start-up.
bool RunnerDevice_InitGraphics(int32_t width, int32_t height, uint32_t headerFlags);
void RunnerDevice_FocusWindow();
// One splash frame of the PNG bytes into the given rectangle of the back buffer; the back
// buffer's size. False when nothing can be drawn.
bool RunnerDevice_BackBufferSize(int32_t* width, int32_t* height);
bool RunnerDevice_DrawSplash(const uint8_t* png, uint32_t size, float left, float top, float right, float bottom);
void RunnerDevice_ReleaseSplash();

// ---- chunks of the graphics layer ----------------------------------------------------------
bool RunnerDevice_LoadShaders(const GameChunk& chunk);         // SHDR
bool RunnerDevice_StoreTexturePages(const GameChunk& chunk);   // TPAG
bool RunnerDevice_LoadEmbeddedImages(const GameChunk& chunk);  // EMBI
bool RunnerDevice_LoadTextures(const GameChunk& chunk);        // TXTR
int32_t RunnerDevice_FindShader(const char* name);             // -1 when there is none

// ---- the frame -----------------------------------------------------------------------------
// Pumps the window's events; false once a quit was posted.
bool RunnerDevice_PumpEvents();
void RunnerDevice_BeginFrame();
void RunnerDevice_EndFrame(bool present);
// The device-reset countdown of the tick: shows the window on its first frames and resets the
// device when it reaches 1.
void RunnerDevice_TickResetCountdown();

// ---- drawing state -------------------------------------------------------------------------
void RunnerDevice_SetDrawColour(uint32_t colour);   // "@@DrawColour"
void RunnerDevice_SetWindowColour(uint32_t colour);
void RunnerDevice_SetCursor(bool shown);            // game start: the options' show-cursor
void RunnerDevice_ApplyInterpolationOption();
void RunnerDevice_ResetDrawingState();             // game end
void RunnerDevice_ExitFullscreen();                // before a modal box

// ---- shutdown ------------------------------------------------------------------------------
void RunnerDevice_DeleteVertexFormats();
void RunnerDevice_FreeTexturePages();
void RunnerDevice_Free();           // the device and its textures
void RunnerDevice_DestroyWindow();
