// The host: everything the engine needs from the platform it runs on, in one place.
//
// The engine was written for a desktop host with one top-level window, a message pump and a
// window procedure. Here the host is SDL2 (Win32/Host_Window.cpp); another host must supply
// exactly the functions below and nothing else is platform-specific:
//   - start and stop the video system; describe the displays and their modes;
//   - create one window of a given client size and style, move, size, show, title and raise
//     it, switch it to and from full screen, and report its client size and position;
//   - the mouse cursor (system shapes, hidden), mouse capture and warping;
//   - turn the platform's events into HostMessage records for the registered handler
//     (the engine's window procedure) and say when a quit was posted;
//   - an OpenGL 3.3 core context on the window: create, make current, look up functions,
//     swap, swap interval and drawable size;
//   - an error message box (suppressed without a visible display) and a box with buttons;
//   - the clipboard and the displays' dots per inch;
//   - gamepads and joysticks (Platform/HostPads.h).
#pragma once

#include <cstdint>
#include <string>

struct HostWindow;

struct HostRect {
    int32_t left, top, right, bottom;
};

// Window styles: the borderless popup, the sizeable frame, and the fixed frame with a caption.
enum class HostWindowStyle { Popup, Overlapped, Fixed };

struct HostDisplayInfo {
    int32_t x, y, width, height;  // desktop rectangle of the display
    int32_t bitsPerPixel;
    int32_t refreshRate;          // hertz, 0 when unknown
    bool interlaced;
    char name[128];
};

struct HostDisplayMode {
    int32_t width, height, bitsPerPixel, refreshRate;
};

// ---- start-up -------------------------------------------------------------------------
bool Host_Init();  // starts the video system once; false (reason on the console) on failure
void Host_Shutdown();
// Back to the start: shut down, no quit posted, no handlers, no key or button state kept.
void Host_Reset();
// False when the video driver shows nothing (off-screen and dummy drivers).
bool Host_HasVisibleDisplay();

// ---- displays -------------------------------------------------------------------------
int32_t Host_GetDisplayCount();
bool Host_GetDisplayInfo(int32_t display, HostDisplayInfo* out);
int32_t Host_GetDisplayModeCount(int32_t display);
bool Host_GetDisplayMode(int32_t display, int32_t mode, HostDisplayMode* out);
// Asks for a mode of the first display: each field above 0 must match, the others keep the
// desktop's. With testOnly nothing changes and the answer says whether such a mode exists;
// otherwise the mode becomes the one the window takes in full screen. False when refused.
bool Host_SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t refreshRate, bool testOnly);

// ---- the window -----------------------------------------------------------------------
// Created hidden, with an OpenGL-capable surface; x and y place the outer rectangle.
HostWindow* Host_CreateWindow(const char* title, int32_t x, int32_t y, int32_t clientWidth,
                              int32_t clientHeight, HostWindowStyle style);
void Host_DestroyWindow(HostWindow* window);
void Host_SetWindowStyle(HostWindow* window, HostWindowStyle style);
// Covers the whole display (the desktop's mode is kept) or returns to the framed window.
void Host_SetFullscreen(HostWindow* window, bool on);
bool Host_IsFullscreen(HostWindow* window);
// The frame that the style adds around a client rectangle (all 0 for a popup).
HostRect Host_GetFrameSize(HostWindow* window, HostWindowStyle style);
bool Host_GetClientSize(HostWindow* window, int32_t* width, int32_t* height);
bool Host_GetClientOrigin(HostWindow* window, int32_t* x, int32_t* y);  // desktop coordinates
bool Host_GetWindowRect(HostWindow* window, HostRect* outer);          // desktop coordinates
// Moves and sizes the outer rectangle.
void Host_MoveWindow(HostWindow* window, int32_t x, int32_t y, int32_t outerWidth, int32_t outerHeight);
void Host_SetWindowTitle(HostWindow* window, const char* utf8);
void Host_ShowWindow(HostWindow* window);
void Host_RaiseWindow(HostWindow* window);
// Client-size limits for sizing by the user; 0 means none.
void Host_SetClientSizeLimits(HostWindow* window, int32_t minWidth, int32_t minHeight,
                              int32_t maxWidth, int32_t maxHeight);
// The native window id (the X11 window on X), 0 when there is none.
uint64_t Host_GetNativeWindowId(HostWindow* window);

// ---- cursor and mouse -----------------------------------------------------------------
// System cursor shapes, in the order the engine's cursor table uses.
enum HostCursor : int32_t {
    HOSTCURSOR_NONE = -1,
    HOSTCURSOR_ARROW = 0,
    HOSTCURSOR_CROSS = 2,
    HOSTCURSOR_IBEAM = 3,
    HOSTCURSOR_SIZENESW = 4,
    HOSTCURSOR_SIZENS = 5,
    HOSTCURSOR_SIZENWSE = 6,
    HOSTCURSOR_SIZEWE = 7,
    HOSTCURSOR_UPARROW = 8,
    HOSTCURSOR_WAIT = 9,
    HOSTCURSOR_HAND = 10,
    HOSTCURSOR_NO = 11,
    HOSTCURSOR_APPSTARTING = 12,
    HOSTCURSOR_HELP = 13,
    HOSTCURSOR_SIZEALL = 14,
};
void Host_SetCursor(int32_t cursor);  // a HostCursor; HOSTCURSOR_NONE hides it
int32_t Host_GetCursor();             // the cursor last set
void Host_CaptureMouse(bool on);
void Host_WarpMouse(int32_t desktopX, int32_t desktopY);
bool Host_GetGlobalMouse(int32_t* x, int32_t* y);

// ---- messages -------------------------------------------------------------------------
// What the platform's events become; the window procedure handles them.
enum class HostMessageKind {
    Destroy,
    Size,          // a = size kind (HOSTSIZE_*), b = client width, c = client height
    Activate,      // a = 1 active, 0 inactive; b = 1 when another window of this program gains it
    SetFocus,
    KillFocus,
    Close,
    ActivateApp,   // a = 1 activated, 0 deactivated
    SetCursor,     // a = 1 over the client area
    NcActivate,    // a = 1 being activated
    KeyDown,       // a = virtual key, b = repeat, c = 1 right-hand/extended key, d = 1 system key (Alt held)
    KeyUp,         // the same fields
    Char,          // a = character code
    KeyMenuEnter,  // Alt+Enter
    MouseMove,     // a = x, b = y (client)
    ButtonDown,    // a = button (1 left, 2 right, 3 middle), b = x, c = y
    ButtonUp,      // the same
    MouseWheel,    // a = delta (positive away from the user), b = x, c = y, d = modifier mask
    Sizing,
    ExitSizeMove,
    DeviceChange,
    Touch,         // a = touch device 1..9, b = x, c = y (client), d = 1 down, 2 moved, 0 up
};
enum : int32_t { HOSTSIZE_RESTORED = 0, HOSTSIZE_MINIMIZED = 1, HOSTSIZE_MAXIMIZED = 2 };

struct HostMessage {
    HostMessageKind kind;
    int32_t a, b, c, d;
};

// The handler's answer: Default lets the host apply its own default action (Alt+F4 closes).
enum class HostMessageResult { Handled, Default };
using HostMessageHandler = HostMessageResult (*)(const HostMessage& message);
void Host_SetMessageHandler(HostMessageHandler handler);
// Turns every pending platform event into messages; false once a quit has been posted.
bool Host_PumpEvents();
void Host_PostQuit();
bool Host_QuitPosted();
void Host_ClearQuit();
// Shift, alt and control held now, as bits 1, 2 and 4.
int32_t Host_GetModifierState();
// Virtual-key code of a platform key code (0 when it has none); see Win32/Host_Keys.cpp.
int32_t Host_KeyToVirtualKey(int32_t platformKey, int32_t platformScancode);
// The keyboard as the host has seen it, from its own events and the synthesised ones (events
// pushed by tests never reach the platform's own key state): whether a virtual key is down now.
bool Host_IsKeyDown(int32_t vk);
// The key state word of Num Lock, Caps Lock and Scroll Lock in the desktop's form: bit 0 set
// while the lock is on, negative while the key is held; 0 for other keys.
int16_t Host_GetKeyState(int32_t vk);
// A key going down or up that reaches this program only: the next pump delivers it to the
// handler as a key message (with the character message a key-down gives), as if typed.
void Host_SynthesiseKey(int32_t vk, bool down);

// ---- OpenGL ---------------------------------------------------------------------------
void* Host_GL_CreateContext(HostWindow* window);  // 3.3 core; null on failure
void Host_GL_DeleteContext(void* context);
bool Host_GL_MakeCurrent(HostWindow* window, void* context);
void* Host_GL_GetProcAddress(const char* name);
void Host_GL_SwapWindow(HostWindow* window);
bool Host_GL_SetSwapInterval(int32_t interval);
void Host_GL_GetDrawableSize(HostWindow* window, int32_t* width, int32_t* height);

// ---- message boxes --------------------------------------------------------------------
// An information box; never shown without a visible display or in headless runs.
void Host_ShowMessageBox(const char* caption, const char* text);
using HostMessageBoxHandler = void (*)(const char* caption, const char* text);
void Host_SetMessageBoxHandler(HostMessageBoxHandler handler);  // tests script the box
// A box with "OK" (or "Yes" and "No" when question is set) that waits for the player: 1 for
// "OK" or "Yes", 0 for "No", a closed box or no visible display.
int32_t Host_ShowButtonBox(const char* caption, const char* text, bool question);

// ---- clipboard and displays -----------------------------------------------------------
// The system clipboard, when a started video system on a visible display holds one.
bool Host_HasSystemClipboard();
bool Host_ClipboardHasText();
std::string Host_GetClipboardText();
bool Host_SetClipboardText(const char* text);  // false when the system refused it
// The dots per inch of a display; false when the video system is not started or cannot say.
bool Host_GetDisplayDpi(int32_t display, float* horizontal, float* vertical);
