// The GUI layer's size settings and its window-to-GUI map. Scripts set the size
// (display_set_gui_size, display_set_gui_maximise); the renderer's GUI transform reads the
// settings each frame and stores here the map that takes a window point into GUI coordinates,
// which the virtual buttons and the device-mouse built-ins use.
#pragma once

#include <cstdint>

// An offset of this value means "no offset".
constexpr float kGuiOffsetUnset = 2147483648.0f;

struct GuiSizeSettings {
    int32_t width = -1;  // -1: the back buffer's size applies
    int32_t height = -1;
    float xOffset = kGuiOffsetUnset;
    float yOffset = kGuiOffsetUnset;
    float xScale = 1.0f;
    float yScale = 1.0f;
    uint8_t maximise = 0;
};

const GuiSizeSettings& GUI_GetSizeSettings();
// A fixed GUI size: offsets unset, maximise off, scales 1.
void GUI_SetSize(int32_t width, int32_t height);
// The GUI follows the window at these scales: size unset, maximise on, offsets unset.
void GUI_SetMaximise(float xScale, float yScale);
// The GUI width and height: the set size, or the back buffer's where it is unset (negative).
int32_t GUI_GetWidth();
int32_t GUI_GetHeight();

// The window-to-GUI map as six floats: gx = x * m00 + y * m10 + m30, gy = x * m01 + y * m11 + m31
// (in the order m00, m01, m10, m11, m30, m31). The identity until the renderer sets it.
void GUI_SetWindowToGuiMap(const float map[6]);
void GUI_WindowToGui(float x, float y, float* gx, float* gy);

// The renderer's GUI transform (Graphics_Frame.cpp): the view from the settings above, and the
// window-to-GUI map.
void GUI_ApplyTransform();

// Set while the GUI passes draw; a change of the settings is then applied at once.
void GUI_SetPassActive(bool active);
bool GUI_IsPassActive();

// Back to the start: the default GUI size, the identity window mapping, no pass.
void GUI_Reset();
