// The main window: creation, the window procedure, sizes and full screen, caption, colour,
// cursor, and conversions between window pixels, the application surface and the room.
#pragma once

#include <cstdint>

#include "Platform/Host.h"

// What the window needs from the game header and options before it is created.
struct WindowGameSettings {
    uint32_t flags = 0;             // header information flags (kGameFlag*)
    const char* caption = "";       // first window caption
    bool showCursorOption = true;   // the game's show-cursor option
    bool altEnterOption = false;    // Alt+Enter toggles full screen
};
void Window_SetGameSettings(const WindowGameSettings& settings);
// A game launched by another game: Alt+F4 ends the game instead of closing the window.
void Window_SetLaunchedGame(bool launched);

// The input subsystem's handlers; any may be null.
struct WindowInputHandlers {
    void (*keyDown)(int32_t key, bool repeat) = nullptr;
    void (*keyUp)(int32_t key, int32_t modifiers) = nullptr;
    void (*character)(int32_t code) = nullptr;
    void (*mouseMove)(int32_t x, int32_t y) = nullptr;  // client coordinates
    void (*buttonDown)(int32_t button, int32_t x, int32_t y) = nullptr;
    void (*buttonUp)(int32_t button, int32_t x, int32_t y) = nullptr;
    bool (*wheelUp)(int32_t modifiers, int32_t x, int32_t y) = nullptr;    // true when consumed
    bool (*wheelDown)(int32_t modifiers, int32_t x, int32_t y) = nullptr;
    void (*clear)() = nullptr;         // every key, button, wheel and typed-text state
    void (*deviceChange)() = nullptr;  // joysticks and gamepads to enumerate again
    // Touch devices 1..9: action 1 down, 2 moved, 0 up; client coordinates.
    void (*touch)(int32_t device, int32_t action, int32_t x, int32_t y) = nullptr;
    void (*pause)() = nullptr;         // the program was deactivated for another one
    void (*gameEnd)() = nullptr;       // Alt+F4 in a launched game
};
void Window_SetInputHandlers(const WindowInputHandlers& handlers);

// Creation and the procedure.
void Window_Create(int32_t width, int32_t height);
HostWindow* Window_GetHandle();
HostMessageResult Window_Proc(const HostMessage& message);
void Window_Destroy(HostWindow* window);

// Sizes and full screen.
void Window_SetFullscreen(bool on);
bool Window_GetFullscreen();
bool Window_ShowPending();
void Window_ApplyPendingSize();
void Window_BringToFront();
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
int32_t Window_GetX();
int32_t Window_GetY();
void Window_SetPosition(int32_t x, int32_t y);
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t Window_GetWidth();   // the stored windowed size
void Window_SetMinWidth(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxHeight(int32_t value);

// Size fields shared with the device's resets.
struct WindowSize {
    int32_t width, height;
};
WindowSize Window_GetPendingSize();  // -1 x -1 when none
void Window_SetPendingSize(int32_t width, int32_t height);
WindowSize Window_GetSavedFullscreenSize();
void Window_SetSavedFullscreenSize(int32_t width, int32_t height);
WindowSize Window_GetStoredWindowedSize();
void Window_SetStoredWindowedSize(int32_t width, int32_t height);
WindowSize Window_GetClientSizeField();  // as last measured
void Window_SetClientSizeField(int32_t width, int32_t height);
void Window_MeasureClientSize();
bool Window_GetUserResized();
void Window_SetUserResized(bool on);
HostWindowStyle Window_GetWindowedStyle();
bool Window_HasFocus();
bool Window_IsAlive();
bool Window_IsSizing();

// Caption, colour and cursor.
void Window_SetCaption(const char* text);
const char* Window_GetCaption();
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
uint32_t Window_GetColourARGB();
void Window_SetCursor(int32_t kind);
int32_t Window_GetCursor();
int32_t Window_GetCurrentCursor();  // the cursor table entry shown in the client area
void Window_SetMousePosition(int32_t x, int32_t y);

// The window positions of the ten mouse and touch devices as the frame sees them (the input
// layer writes them at its snapshot; without an input layer the procedure keeps device 0 itself).
void Window_SetDevicePosition(int32_t device, int32_t x, int32_t y);
int32_t Window_GetDeviceX(int32_t device);
int32_t Window_GetDeviceY(int32_t device);

// Application surface, views and coordinates.
void Window_SetAppSurface(bool inUse, int32_t width, int32_t height);
void Window_SetPortScale(float x, float y);
struct AppSurfaceRect {
    int32_t left, top, right, bottom;
};
AppSurfaceRect AppSurface_GetDrawRect();

struct ViewPortRecord {
    int32_t active;
    float viewX, viewY, viewWidth, viewHeight;
    float portX, portY, portWidth, portHeight;
    float angle;
    int32_t surfaceId;
    int32_t cameraId;
};
void ViewPort_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                  float viewY, float viewWidth, float viewHeight, float angle, int32_t surfaceId, int32_t cameraId);
void ViewPort_Clear(int32_t index);
void ViewPort_ResetAll();
const ViewPortRecord* ViewPort_Get(int32_t index);

// What the conversions need of the current room; the room module supplies it.
struct WindowRoomInfo {
    bool exists = false;
    int32_t width = 0, height = 0;
    bool viewVisible[8] = {};
};
void Window_SetRoomInfoSource(bool (*source)(WindowRoomInfo* info));

bool View_WindowToViewRoom(int32_t index, int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY);
void View_RoomToWindow(int32_t index, double roomX, double roomY, int32_t* windowX, int32_t* windowY);
int32_t View_FindAtWindowPoint(int32_t windowX, int32_t windowY);
void View_WindowToRoom(int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY);
int32_t Input_GetDeviceMouseX(int32_t device);
int32_t Input_GetDeviceMouseY(int32_t device);
int32_t Window_GetViewMouseX(int32_t view);
int32_t Window_GetViewMouseY(int32_t view);

// Windows virtual-key codes the procedure expands.
enum : int32_t {
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,
    kVkF4 = 0x73,
    kVkLShift = 0xA0,
    kVkRShift = 0xA1,
    kVkLControl = 0xA2,
    kVkRControl = 0xA3,
    kVkLMenu = 0xA4,
    kVkRMenu = 0xA5,
};

// Back to the start: no window, the default settings, size and caption, no handlers.
void Window_Reset();
// Back to the start: no view ports, the default application surface, no room source.
void WindowCoords_Reset();
