// What the start-up, the tick and the shutdown ask of the window and the graphics device, in the
// shape they ask it: the switches of the command line and options.ini, window creation and
// device start, frames, the drawing state of game start and end, and the release at shutdown.
// The texture pages, embedded images and the splash image are the texture modules'. A game here
// has no shaders (Files/Graphics/Graphics_ShaderNull.cpp): the SHDR reader accepts and skips the
// chunk and no shader name is found.
#pragma once

#include <cstdint>

struct GameChunk;

// ---- engine initialisation -----------------------------------------------------------------
void RunnerGraphics_InitImageTable();            // the built-in image table
void RunnerGraphics_SetCirclePrecision(int32_t precision);
void RunnerGraphics_InitApplicationSurface();    // enabled and drawn automatically

// ---- command line and options.ini switches -------------------------------------------------
void RunnerGraphics_SetSoftwareVertexProcessing(bool on);  // "-software"
void RunnerGraphics_SetIntelWorkarounds(bool on);          // "-intel"
void RunnerGraphics_SetAdapterDetection(bool on);          // off with "-vanillaGFX"
void RunnerGraphics_SetCompressTextures(bool on);          // "-compresstextures"
void RunnerGraphics_SetCreateTexturesOnDemand(bool on);    // "CreateTexturesOnDemand"
// "-multivb" (1) and "-novb" (2) fix the method; "VertexBufferMethod" applies when not fixed.
void RunnerGraphics_FixVertexBufferMethod(int32_t method);
void RunnerGraphics_SetVertexBufferMethod(int32_t method);
// "-manualvsync" fixes it on; "AlternateSyncMethod" applies when not fixed.
void RunnerGraphics_FixAlternateSync();
void RunnerGraphics_SetAlternateSync(bool on);
bool RunnerGraphics_AlternateSync();  // the tick sleeps 0 while it is on
// The four orientation permissions of options.ini (nothing uses them on this platform).
void RunnerGraphics_SetOrientations(bool landscape, bool landscapeFlipped, bool portrait, bool portraitFlipped);
// The switches back to their defaults.
void RunnerGraphics_ResetSwitches();

// ---- start-up ------------------------------------------------------------------------------
// The main window of the header's size, with the header's flags and caption.
void RunnerGraphics_CreateWindow(int32_t width, int32_t height);
// The display-mode switch of "Init Graphics" (255 and -1 mean "unchanged"): this platform keeps
// the desktop's mode.
void RunnerGraphics_SwitchDisplayMode(int32_t depth, int32_t width, int32_t height, int32_t refresh);
// GR_D3D_Init on the main window; false ends start-up.
bool RunnerGraphics_InitGraphics(int32_t width, int32_t height, uint32_t headerFlags);
// The debug overlay's clicks, mouse position and game name, read from the input and the header.
struct OverlayInputSource;
OverlayInputSource RunnerGraphics_OverlayInput();
void RunnerGraphics_FocusWindow();
bool RunnerGraphics_BackBufferSize(int32_t* width, int32_t* height);
// One splash frame of the PNG bytes into the rectangle; false when nothing can be drawn.
bool RunnerGraphics_DrawSplash(const uint8_t* png, uint32_t size, float left, float top, float right, float bottom);
void RunnerGraphics_ReleaseSplash();

// ---- chunks of the graphics layer ----------------------------------------------------------
bool RunnerGraphics_LoadShaders(const GameChunk& chunk);         // SHDR
bool RunnerGraphics_StoreTexturePages(const GameChunk& chunk);   // TPAG
bool RunnerGraphics_LoadEmbeddedImages(const GameChunk& chunk);  // EMBI
bool RunnerGraphics_LoadTextures(const GameChunk& chunk);        // TXTR
int32_t RunnerGraphics_FindShader(const char* name);             // -1 when there is none

// ---- the frame -----------------------------------------------------------------------------
void RunnerGraphics_BeginFrame();
void RunnerGraphics_EndFrame(bool present);
void RunnerGraphics_TickResetCountdown();

// ---- drawing state -------------------------------------------------------------------------
void RunnerGraphics_SetDrawColour(uint32_t colour);   // "@@DrawColour"
void RunnerGraphics_SetWindowColour(uint32_t colour);
void RunnerGraphics_SetCursor(bool shown);            // game start: the options' show-cursor
void RunnerGraphics_ApplyInterpolationOption();
void RunnerGraphics_ResetDrawingState();             // game end
// The message boxes of ShowMessage (out of full screen, under the game's name) and of the
// out-of-memory stop, shown by the host.
int RunnerGraphics_ShowMessageBox(const char* text);
void RunnerGraphics_ShowFatalBox(const char* text, const char* caption);
// The fonts' file reader: the save area, then the program's folder.
uint8_t* RunnerGraphics_ReadFontFile(const char* name, uint32_t* size);

// ---- shutdown ------------------------------------------------------------------------------
void RunnerGraphics_DeleteVertexFormats();
void RunnerGraphics_FreeTexturePages();
void RunnerGraphics_FreeShaders();    // the SHDR chunk's shaders, none current
void RunnerGraphics_Free();           // the device and its textures, and the cameras
void RunnerGraphics_DestroyWindow();
