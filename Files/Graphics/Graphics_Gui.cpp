/*
 * Holds the GUI layer's size settings and the window-to-GUI map in one shared state. The setters
 * overwrite the size settings as a whole, and while a GUI pass is drawing they also re-run the
 * renderer's transform. Outside a pass a change just waits until the settings are next read.
 */
#include "Files/Graphics/Graphics_Gui.h"
#include "Platform/ModuleState.h"

#include <cstring>

#include "Files/Graphics/Graphics_Display.h"

namespace {

struct GuiState {
    GuiSizeSettings settings;
    float map[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    bool passActive = false;
};

GuiState g_gui;

void ApplyWhileDrawing() {
    if (g_gui.passActive) GUI_ApplyTransform();
}

}  // namespace

const GuiSizeSettings& GUI_GetSizeSettings() { return g_gui.settings; }

void GUI_SetSize(int32_t width, int32_t height) {
    GuiSizeSettings& s = g_gui.settings;
    s.width = width;
    s.height = height;
    s.xOffset = s.yOffset = kGuiOffsetUnset;
    s.maximise = 0;
    s.xScale = s.yScale = 1.0f;
    ApplyWhileDrawing();
}

void GUI_SetMaximise(float xScale, float yScale) {
    GuiSizeSettings& s = g_gui.settings;
    s.width = s.height = -1;
    s.maximise = 1;
    s.xScale = xScale;
    s.yScale = yScale;
    s.xOffset = s.yOffset = kGuiOffsetUnset;
    ApplyWhileDrawing();
}

// Zero counts as a set width and is returned as it is; a negative one falls back to the back
// buffer.
int32_t GUI_GetWidth() {
    if (g_gui.settings.width >= 0) return g_gui.settings.width;
    int32_t w = 0, h = 0;
    Graphics_GetBackBufferSize(&w, &h);
    return w;
}

int32_t GUI_GetHeight() {
    if (g_gui.settings.height >= 0) return g_gui.settings.height;
    int32_t w = 0, h = 0;
    Graphics_GetBackBufferSize(&w, &h);
    return h;
}

// The size comes from the stored array, because the array parameter is really a pointer and its
// sizeof would be wrong.
void GUI_SetWindowToGuiMap(const float map[6]) { memcpy(g_gui.map, map, sizeof g_gui.map); }

void GUI_WindowToGui(float x, float y, float* gx, float* gy) {
    const float* m = g_gui.map;
    *gx = x * m[0] + y * m[2] + m[4];
    *gy = x * m[1] + y * m[3] + m[5];
}

void GUI_SetPassActive(bool active) { g_gui.passActive = active; }
bool GUI_IsPassActive() { return g_gui.passActive; }

void GUI_Reset() { g_gui = GuiState{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, GUI_Reset);
}  // namespace
