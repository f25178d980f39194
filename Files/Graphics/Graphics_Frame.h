// Frame and view drawing: once per frame step the room is drawn through each enabled view onto
// the application surface (an off-screen target the size of the game's drawing area), the
// post-draw pass follows, the surface is copied (letterboxed when the aspect ratio is kept) onto
// the window, then the GUI passes in window coordinates and the mouse cursor sprite. Also the
// views following their objects, the GUI transform and sizing the window for a room.
#pragma once

#include <cstdint>

class CInstance;

struct DrawRect {
    int32_t left, top, right, bottom;
};

// What later modules draw: sprites (instances without a draw event, the cursor), backgrounds
// and tiles, and particle systems. A missing hook draws nothing.
struct FrameDrawHooks {
    // False when there is no such sprite.
    bool (*spriteDraw)(int32_t sprite, float image, float x, float y) = nullptr;
    bool (*spriteDrawExt)(int32_t sprite, float image, float x, float y, float xscale, float yscale, float angle,
                          uint32_t colour, float alpha) = nullptr;
    void (*backgroundDrawTiled)(int32_t background, float x, float y, float xscale, float yscale, bool hTiled,
                                bool vTiled, float left, float top, float width, float height, uint32_t colour,
                                float alpha) = nullptr;
    void (*backgroundDrawPart)(int32_t background, float left, float top, float width, float height, float x,
                               float y, float xscale, float yscale, uint32_t colour, float alpha) = nullptr;
    // The deepest automatically drawn particle system (overall, or below a depth); -1e9 for none.
    float (*particleMaxDepth)() = nullptr;
    float (*particleMaxDepthBelow)(float depth) = nullptr;
    void (*particleDrawAtDepth)(float depth) = nullptr;
    // A particle system placed on a layer, drawn with its layer.
    void (*particleDrawSystem)(int32_t system) = nullptr;
};
void Frame_SetDrawHooks(const FrameDrawHooks& hooks);
const FrameDrawHooks& Frame_GetDrawHooks();

// ---- the frame ---------------------------------------------------------------------------
void Graphics_DrawFrame();
void Graphics_DrawRoom(const DrawRect& rect);
// One instance as the room passes draw it: its draw event, else its sprite.
void Frame_DrawInstance(CInstance* instance);
// One draw sub-event (type 8) for every drawable instance that has it, in depth order.
void Draw_EventPass(const DrawRect& rect, int32_t type, int32_t subtype);
// The same, clearing the window to the window colour just before the first instance that has
// the event when asked; whether it cleared.
bool Draw_PreDrawPass(const DrawRect& rect, int32_t type, int32_t subtype, bool clear);
void AppSurface_Draw(int32_t surface, float x, float y, float width, float height, bool keepAspect, bool resetStates);
void View_UpdateAll();
// Resizes the window for the current room (room start, loading a saved game).
void Window_SizeToRoom();
// The view set-up through the default camera (new-format rooms).
void View_SetCameraProjection(float x, float y, float width, float height, float angle);

// ---- GUI ---------------------------------------------------------------------------------
// Viewport and orthographic projection of the window, then the GUI transform (GUI_ApplyTransform,
// Graphics_Gui.h).
void GUI_SetUp();

// ---- state read by the built-ins and variables -------------------------------------------
int32_t View_GetCurrent();                // view_current
void View_GetScale(float* x, float* y);  // application surface per view-port pixel
CInstance* Draw_GetCurrentInstance();    // the instance being drawn
void Draw_SetCurrentInstance(CInstance* instance);

// The application surface: its id (application_surface), switching it on and off
// (application_surface_enable), drawing it onto the window (application_surface_draw_enable),
// and a resize asked by surface_resize that the next frame applies.
void AppSurface_SetEnabled(bool on);
bool AppSurface_GetEnabled();
void AppSurface_SetDrawEnabled(bool on);
bool AppSurface_GetDrawEnabled();
void AppSurface_RequestResize(int32_t width, int32_t height);
// The size the surface is (or will be) made at.
void AppSurface_GetSize(int32_t* width, int32_t* height);
// Start-up: enabled, in use, drawn automatically, no view ports.
void AppSurface_InitSettings();

// Back to the start: the default application surface settings, no draw hooks.
void Frame_Reset();
