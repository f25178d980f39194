/*
 * Opens the game window, keeps what is known about it in one global state, and passes host events
 * to the input handlers. Window_Create works from the settings given beforehand; from then on the
 * host calls Window_Proc, which forwards keys, mouse and touch and notes focus and size changes. A
 * new size is not acted on at once: it waits as the pending size while a countdown in the graphics
 * code runs towards a reset, and Window_ApplyPendingSize moves the frame and sets the screen size.
 * Full-screen switches use the same countdown.
 */
#include "Files/Graphics/Graphics_Window.h"
#include "Platform/ModuleState.h"

#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Platform/MemoryManager.h"

namespace {

struct WindowState {
    WindowGameSettings settings;
    bool launchedGame = false;
    WindowInputHandlers input;
    HostWindow* window = nullptr;
    HostWindowStyle windowedStyle = HostWindowStyle::Fixed;
    bool showPending = true;  // not shown yet
    WindowSize client{0, 0};
    WindowSize outer{0, 0};
    // The size asked for, before any fitting to the desktop; client holds the fitted or measured
    // one.
    WindowSize stored{640, 480};
    WindowSize savedFullscreen{-1, -1};
    // A negative width means that no new size is waiting.
    WindowSize pending{-1, -1};
    bool sizingInProgress = false;
    // The first restored or maximised size after creation is swallowed instead of being taken for
    // a resize by the user.
    bool ignoreNextSize = true;
    bool userResized = false;
    int32_t rightShiftScanCode = 0;
    int32_t captureCount = 0;
    int32_t cursorKind = 0;
    int32_t currentCursor = HOSTCURSOR_ARROW;
    uint32_t colour = 0xFF000000u;
    // Owned copy from MemoryManager, null until a caption is set.
    char* caption = nullptr;
    int32_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    // The original kept these in memory shared by every running copy of the program; each
    // process keeps its own here.
    bool sharedFullscreen = false;
    bool hasFocus = true;
    bool alive = false;
    int32_t mouseX[10] = {};
    int32_t mouseY[10] = {};
};

WindowState g_window;

// Window kinds to entries of the cursor table.
int32_t CursorEntry(int32_t kind) {
    switch (kind) {
        case 0: case -2: return HOSTCURSOR_ARROW;
        case -1: case -5: return HOSTCURSOR_NONE;
        case -3: return HOSTCURSOR_CROSS;
        case -4: return HOSTCURSOR_IBEAM;
        case -6: return HOSTCURSOR_SIZENESW;
        case -7: return HOSTCURSOR_SIZENS;
        case -8: return HOSTCURSOR_SIZENWSE;
        case -9: return HOSTCURSOR_SIZEWE;
        case -10: return HOSTCURSOR_UPARROW;
        case -11: return HOSTCURSOR_WAIT;
        case -12: case -21: return HOSTCURSOR_HAND;
        case -19: return HOSTCURSOR_APPSTARTING;
        case -20: return HOSTCURSOR_HELP;
        case -22: return HOSTCURSOR_SIZEALL;
        default: return HOSTCURSOR_NO;  // -13 to -18
    }
}

bool Borderless() { return (g_window.settings.flags & kGameFlagBorderless) != 0; }

void KeyDown(int32_t key, bool repeat) {
    if (g_window.input.keyDown) g_window.input.keyDown(key, repeat);
}

void KeyUp(int32_t key, int32_t modifiers) {
    if (g_window.input.keyUp) g_window.input.keyUp(key, modifiers);
}

HostMessageResult OnKeyDown(const HostMessage& m) {
    // a is the key, b the repeat flag, c tells right from left, and d marks a system key.
    int32_t key = m.a;
    bool repeat = m.b != 0, right = m.c != 0, system = m.d != 0;
    if (key == kVkF4 && system) {
        if (!g_window.launchedGame) return HostMessageResult::Default;  // the host closes the window
        // A launched game ends through its handler, and the F4 press is still reported below.
        if (g_window.input.gameEnd) g_window.input.gameEnd();
    }
    KeyDown(key, repeat);
    // Modifiers are reported twice, first by the general code and then by side: right Control
    // sends kVkControl, then kVkRControl.
    if (key == kVkMenu) KeyDown(right ? kVkRMenu : kVkLMenu, repeat);
    else if (key == kVkControl) KeyDown(right ? kVkRControl : kVkLControl, repeat);
    else if (key == kVkShift) {
        if (right) g_window.rightShiftScanCode = 0x36;
        KeyDown(right ? kVkRShift : kVkLShift, repeat);
    }
    return HostMessageResult::Handled;
}

HostMessageResult OnKeyUp(const HostMessage& m) {
    int32_t key = m.a;
    bool right = m.c != 0;
    int32_t modifiers = Host_GetModifierState();
    KeyUp(key, modifiers);
    if (key == kVkMenu) KeyUp(right ? kVkRMenu : kVkLMenu, modifiers);
    else if (key == kVkControl) KeyUp(right ? kVkRControl : kVkLControl, modifiers);
    else if (key == kVkShift) KeyUp(right ? kVkRShift : kVkLShift, modifiers);
    return HostMessageResult::Handled;
}

}  // namespace

void Window_SetGameSettings(const WindowGameSettings& settings) {
    g_window.settings = settings;
    // The caller's pointer is not kept; Window_SetCaption makes a copy that the state owns.
    g_window.settings.caption = nullptr;
    Window_SetCaption(settings.caption);
}

void Window_SetLaunchedGame(bool launched) { g_window.launchedGame = launched; }
void Window_SetInputHandlers(const WindowInputHandlers& handlers) { g_window.input = handlers; }

// ---- creation -------------------------------------------------------------------------

void Window_Create(int32_t width, int32_t height) {
    WindowState& w = g_window;
    if (!Host_Init()) {
        Console_Main().Output("Failed to create mainwindow\n");
        return;
    }
    uint32_t flags = w.settings.flags;
    bool keepAspect = (flags & kGameFlagKeepAspect) != 0;
    // 640 by 480 serves as the desktop size if the host gives no display data.
    HostDisplayInfo desktop{0, 0, 640, 480, 32, 60, false, {}};
    Host_GetDisplayInfo(0, &desktop);
    HostWindowStyle style = Borderless()                      ? HostWindowStyle::Popup
                            : (flags & kGameFlagSizeable) ? HostWindowStyle::Overlapped
                                                          : HostWindowStyle::Fixed;
    // 1. Fit to the desktop.
    int32_t fw = width, fh = height;
    // On a desktop 1920 wide, a request for 3840 by 1000 becomes 1920 by 500 with the aspect kept,
    // or 1920 by 1000 without.
    if (fw > desktop.width) {
        float ratio = float(desktop.width) / float(fw);
        fw = desktop.width;
        if (keepAspect) fh = int32_t(float(fh) * ratio);
    }
    HostRect frame = Host_GetFrameSize(w.window, style);
    // Room for the title bar and bottom border, so the client height must fit into what is left.
    int32_t allowance = Borderless() ? 0 : frame.top + frame.bottom;
    // Runs after the width step and can only shrink the width further, so the result fits both
    // ways. With 1040 rows free and the aspect kept, 1600 by 2080 becomes 800 by 1040.
    if (fh > desktop.height - allowance) {
        float ratio = float(desktop.height - allowance) / float(fh);
        fh = desktop.height - allowance;
        if (keepAspect) fw = int32_t(float(fw) * ratio);
    }
    // 2. and 3. Sizes and styles.
    w.client = WindowSize{fw, fh};
    // The windowed style is kept even if a full-screen start creates a popup, because later frame
    // calculations need it.
    w.windowedStyle = style;
    w.stored = WindowSize{width, height};
    HostWindowStyle creationStyle = style;
    if (flags & kGameFlagFullscreen) {
        w.savedFullscreen = WindowSize{width, height};
        creationStyle = HostWindowStyle::Popup;
    }
    // 4. Centred, with the frame around the client rectangle.
    Console_Main().Output("AdjustWindowRectEx\n");
    w.outer = WindowSize{fw + frame.left + frame.right, fh + frame.top + frame.bottom};
    // 5. The icon resource is not part of this build.
    Console_Main().Output("RegisterClassEx\n");
    Console_Main().Output("Unable to load icon\n");
    Console_Main().Output("Unable to load small icon\n");
    // 6.
    Console_Main().Output("CreateWindowEx\n");
    // Centres the outer rectangle: 816 wide on 1920 gives 552, moved by the desktop's own origin.
    // The host is given the client size, not the outer one.
    int32_t x = (desktop.width - w.outer.width) / 2 + desktop.x;
    int32_t y = (desktop.height - w.outer.height) / 2 + desktop.y;
    w.window = Host_CreateWindow("", x, y, fw, fh, creationStyle);
    if (!w.window) {
        Console_Main().Output("Failed to create mainwindow\n");
        return;
    }
    Host_SetMessageHandler(Window_Proc);
    w.alive = true;
    w.showPending = true;
    w.ignoreNextSize = true;
    w.hasFocus = true;
    // Takes the size asked for, not the one fitted to the desktop.
    Window_SetAppSurface(true, width, height);
    // 7. Caption and cursor.
    Host_SetWindowTitle(w.window, w.caption ? w.caption : "");
    // Both the game flag and the option must allow the cursor; otherwise it starts hidden as kind
    // -1.
    if ((flags & kGameFlagShowCursor) && w.settings.showCursorOption) {
        w.cursorKind = 0;
        w.currentCursor = HOSTCURSOR_ARROW;
    } else {
        w.cursorKind = -1;
        w.currentCursor = HOSTCURSOR_NONE;
    }
    Host_SetCursor(w.currentCursor);
}

HostWindow* Window_GetHandle() { return g_window.window; }

void Window_Destroy(HostWindow* window) {
    if (!window) return;
    Host_DestroyWindow(window);
    if (window == g_window.window) g_window.window = nullptr;
}

// ---- the window procedure -------------------------------------------------------------

HostMessageResult Window_Proc(const HostMessage& m) {
    WindowState& w = g_window;
    switch (m.kind) {
        case HostMessageKind::Destroy:
            w.alive = false;
            Host_PostQuit();
            return HostMessageResult::Default;
        case HostMessageKind::Size:
            // Sizes during a drag are left to ExitSizeMove, and sizes in full screen are not taken
            // as a windowed size.
            if (w.sizingInProgress || Graphics_IsFullscreen()) return HostMessageResult::Default;
            if (m.a == HOSTSIZE_RESTORED || m.a == HOSTSIZE_MAXIMIZED) {
                if (w.ignoreNextSize) {
                    w.ignoreNextSize = false;
                } else {
                    w.userResized = true;
                    // An empty client area cancels the waiting size, so Window_ApplyPendingSize
                    // does nothing.
                    if (m.b == 0 || m.c == 0) w.pending = WindowSize{-1, -1};
                    else w.pending = WindowSize{m.b, m.c};
                    // Set again for each new size, so a quick series puts the reset off and only
                    // the last size is used.
                    Graphics_SetResetCountdown(10);
                }
            }
            return HostMessageResult::Default;
        case HostMessageKind::Activate:
            if (m.a == 0 && m.b == 0 && w.input.pause) w.input.pause();
            return HostMessageResult::Default;
        case HostMessageKind::SetFocus:
            w.hasFocus = true;
            return HostMessageResult::Handled;
        case HostMessageKind::KillFocus:
            w.hasFocus = false;
            return HostMessageResult::Handled;
        case HostMessageKind::Close:
            Host_PostQuit();
            return HostMessageResult::Handled;
        case HostMessageKind::ActivateApp:
            if (w.input.clear) w.input.clear();
            w.hasFocus = m.a != 0;
            return HostMessageResult::Default;
        case HostMessageKind::SetCursor:
            // With the option off the cursor stays hidden, whatever currentCursor holds.
            if (m.a) Host_SetCursor(w.settings.showCursorOption ? w.currentCursor : HOSTCURSOR_NONE);
            return HostMessageResult::Handled;
        case HostMessageKind::NcActivate:
            if (!w.hasFocus && m.a) w.hasFocus = true;
            return HostMessageResult::Default;
        case HostMessageKind::KeyDown: return OnKeyDown(m);
        case HostMessageKind::KeyUp: return OnKeyUp(m);
        case HostMessageKind::Char:
            if (w.input.character) w.input.character(m.a);
            return HostMessageResult::Handled;
        case HostMessageKind::KeyMenuEnter:
            if (w.settings.altEnterOption) Window_SetFullscreen(!Window_GetFullscreen());
            return HostMessageResult::Default;
        case HostMessageKind::MouseMove:
            if (w.input.mouseMove) {
                // The signed 16-bit casts keep positions left of or above the client area
                // negative: 0xFFFF becomes -1.
                w.input.mouseMove(int16_t(m.a), int16_t(m.b));
            } else {
                w.mouseX[0] = int16_t(m.a);
                w.mouseY[0] = int16_t(m.b);
            }
            return HostMessageResult::Default;
        case HostMessageKind::ButtonDown:
            // Capture starts with the first button and lasts to the last release: left down, right
            // down, left up, right up counts 1, 2, 1, 0.
            if (++w.captureCount == 1) Host_CaptureMouse(true);
            if (w.input.buttonDown) w.input.buttonDown(m.a, uint16_t(m.b), int16_t(m.c));
            return HostMessageResult::Default;
        case HostMessageKind::ButtonUp:
            if (w.input.buttonUp) w.input.buttonUp(m.a, uint16_t(m.b), int16_t(m.c));
            // A release without a counted press would go to -1, so the count is put back to 0.
            if (--w.captureCount <= 0) {
                w.captureCount = 0;
                Host_CaptureMouse(false);
            }
            return HostMessageResult::Default;
        case HostMessageKind::MouseWheel: {
            bool consumed = false;
            if (m.a > 0 && w.input.wheelUp) consumed = w.input.wheelUp(m.d, uint16_t(m.b), uint16_t(m.c));
            else if (m.a < 0 && w.input.wheelDown) consumed = w.input.wheelDown(m.d, uint16_t(m.b), uint16_t(m.c));
            return consumed ? HostMessageResult::Handled : HostMessageResult::Default;
        }
        case HostMessageKind::Sizing:
            w.sizingInProgress = true;
            return HostMessageResult::Handled;
        case HostMessageKind::DeviceChange:
            if (w.input.deviceChange) w.input.deviceChange();
            return HostMessageResult::Default;
        case HostMessageKind::Touch:
            if (w.input.touch) w.input.touch(m.a, m.d, m.b, m.c);
            return HostMessageResult::Handled;
        case HostMessageKind::ExitSizeMove:
            // Without a Sizing message first, the window was only moved and nothing needs
            // resetting.
            if (w.sizingInProgress) {
                w.sizingInProgress = false;
                w.userResized = true;
                int32_t cw = 0, ch = 0;
                Host_GetClientSize(w.window, &cw, &ch);
                // At least 1 by 1, also when the size could not be read and both values are still
                // 0.
                w.pending = WindowSize{cw < 1 ? 1 : cw, ch < 1 ? 1 : ch};
                Graphics_SetResetCountdown(10);
            }
            return HostMessageResult::Handled;
    }
    return HostMessageResult::Default;
}

// ---- sizes and full screen ------------------------------------------------------------

void Window_SetFullscreen(bool on) {
    // Asking for the current state must not start a reset.
    if (on == Graphics_GetFullscreenFlag()) return;
    if (on) {
        int32_t bw, bh;
        Graphics_GetBackBufferSize(&bw, &bh);
        // Saved before the flag changes, while the back buffer still has the size used before the
        // switch.
        g_window.savedFullscreen = WindowSize{bw, bh};
    }
    Graphics_SetFullscreenFlag(on);
    g_window.sharedFullscreen = on;
    // Shorter than the 10 used for resizing; Window_SetSize leaves a countdown of 1 alone, so the
    // switch is not delayed.
    Graphics_SetResetCountdown(1);
}

bool Window_GetFullscreen() { return Graphics_GetFullscreenFlag(); }

bool Window_ShowPending() {
    WindowState& w = g_window;
    // True only on the call that shows the window; later calls return false until Window_Create
    // sets the flag again.
    if (!w.showPending || !w.window) return false;
    Host_ShowWindow(w.window);
    int32_t pumps = Borderless() ? 1 : 10;
    for (int32_t i = 0; i < pumps; ++i) Host_PumpEvents();
    w.showPending = false;
    return true;
}

void Window_ApplyPendingSize() {
    WindowState& w = g_window;
    HostRect outer;
    if (Graphics_GetFullscreenFlag() || w.pending.width < 0 || !Host_GetWindowRect(w.window, &outer)) return;
    HostRect frame = Host_GetFrameSize(w.window, w.windowedStyle);
    // Keeps the top left corner and adds the frame: 800 by 600 with 8 at the sides and bottom and
    // 31 on top gives 816 by 639. The pending size is not cleared here.
    Host_MoveWindow(w.window, outer.left, outer.top, w.pending.width + frame.left + frame.right,
                    w.pending.height + frame.top + frame.bottom);
    Graphics_SetScreenSize(w.pending.width, w.pending.height);
}

void Window_BringToFront() {
    if (!g_window.window) return;
    Host_ShowWindow(g_window.window);
    Host_RaiseWindow(g_window.window);
}

int32_t Window_GetClientWidth() {
    int32_t cw = 0, ch = 0;
    if (!Host_GetClientSize(g_window.window, &cw, &ch)) {
        Console_Main().Output("GetClientRect failed (%d)\n", 0);
        return 0;
    }
    return cw;
}

int32_t Window_GetClientHeight() {
    int32_t cw = 0, ch = 0;
    if (!Host_GetClientSize(g_window.window, &cw, &ch)) return 0;
    return ch;
}

int32_t Window_GetX() {
    int32_t x = 0, y = 0;
    Host_GetClientOrigin(g_window.window, &x, &y);
    return x;
}

int32_t Window_GetY() {
    int32_t x = 0, y = 0;
    Host_GetClientOrigin(g_window.window, &x, &y);
    return y;
}

void Window_SetPosition(int32_t x, int32_t y) {
    WindowState& w = g_window;
    HostRect outer;
    int32_t cw = 0, ch = 0;
    if (!Host_GetWindowRect(w.window, &outer) || !Host_GetClientSize(w.window, &cw, &ch)) return;
    int32_t ow = outer.right - outer.left, oh = outer.bottom - outer.top;
    // x and y are meant for the client area, so the frame is taken off. Outer width 816 and client
    // width 800 give a border of 8; with 31 on top the caption is 23, and a target of 100, 100
    // moves the window to 92, 69.
    int32_t border = (ow - cw) / 2;
    int32_t caption = Borderless() ? 0 : Host_GetFrameSize(w.window, w.windowedStyle).top - border;
    Host_MoveWindow(w.window, x - border, y - border - caption, ow, oh);
}

void Window_SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    WindowState& w = g_window;
    // Stored even in full screen or when the size is unchanged; only the countdown depends on the
    // tests below.
    w.pending = WindowSize{width, height};
    int32_t cw = 0, ch = 0;
    Host_GetClientSize(w.window, &cw, &ch);
    if ((width != cw || height != ch) && !Graphics_IsFullscreen()) {
        int32_t countdown = Graphics_GetResetCountdown();
        // A countdown of 1 means a reset is about to happen and more than 10 is a longer wait, so
        // both stay; anything else becomes 10.
        if (countdown != 1 && countdown <= 10) Graphics_SetResetCountdown(10);
    }
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    g_window.userResized = true;
}

int32_t Window_GetWidth() { return g_window.stored.width; }

static void ApplyLimits() {
    const WindowState& w = g_window;
    // The host takes all four limits together, so each setter sends the full set, with zero for a
    // negative value.
    Host_SetClientSizeLimits(w.window, w.minWidth, w.minHeight, w.maxWidth, w.maxHeight);
}
void Window_SetMinWidth(int32_t value) { g_window.minWidth = value > 0 ? value : 0; ApplyLimits(); }
void Window_SetMaxWidth(int32_t value) { g_window.maxWidth = value > 0 ? value : 0; ApplyLimits(); }
void Window_SetMinHeight(int32_t value) { g_window.minHeight = value > 0 ? value : 0; ApplyLimits(); }
void Window_SetMaxHeight(int32_t value) { g_window.maxHeight = value > 0 ? value : 0; ApplyLimits(); }

WindowSize Window_GetPendingSize() { return g_window.pending; }
void Window_SetPendingSize(int32_t width, int32_t height) { g_window.pending = WindowSize{width, height}; }
WindowSize Window_GetSavedFullscreenSize() { return g_window.savedFullscreen; }
void Window_SetSavedFullscreenSize(int32_t width, int32_t height) { g_window.savedFullscreen = WindowSize{width, height}; }
WindowSize Window_GetStoredWindowedSize() { return g_window.stored; }
void Window_SetStoredWindowedSize(int32_t width, int32_t height) { g_window.stored = WindowSize{width, height}; }
WindowSize Window_GetClientSizeField() { return g_window.client; }
void Window_SetClientSizeField(int32_t width, int32_t height) { g_window.client = WindowSize{width, height}; }

void Window_MeasureClientSize() {
    int32_t cw = 0, ch = 0;
    if (Host_GetClientSize(g_window.window, &cw, &ch)) g_window.client = WindowSize{cw, ch};
}

bool Window_GetUserResized() { return g_window.userResized; }
void Window_SetUserResized(bool on) { g_window.userResized = on; }
HostWindowStyle Window_GetWindowedStyle() { return g_window.windowedStyle; }
bool Window_HasFocus() { return g_window.hasFocus; }
bool Window_IsAlive() { return g_window.alive; }
bool Window_IsSizing() { return g_window.sizingInProgress; }

// ---- caption, colour, cursor ----------------------------------------------------------

void Window_SetCaption(const char* text) {
    WindowState& w = g_window;
    size_t n = text ? strlen(text) : 0;
    // Copied before the old caption is freed, so text may point to the current one. Only n bytes
    // are copied, so the closing zero has to come from the allocation.
    char* copy = static_cast<char*>(MemoryManager_Alloc_Here(uint32_t(n + 1), true));
    if (n) memcpy(copy, text, n);
    MemoryManager_Free(w.caption);
    w.caption = copy;
    if (w.window) Host_SetWindowTitle(w.window, w.caption);
}

const char* Window_GetCaption() { return g_window.caption ? g_window.caption : ""; }
// Alpha is forced to full: 0x12345678 is kept as 0xFF345678, and Window_GetColour returns
// 0x345678.
void Window_SetColour(uint32_t colour) { g_window.colour = (colour & 0xFFFFFFu) | 0xFF000000u; }
uint32_t Window_GetColour() { return g_window.colour & 0xFFFFFFu; }
uint32_t Window_GetColourARGB() { return g_window.colour; }

void Window_SetCursor(int32_t kind) {
    WindowState& w = g_window;
    w.cursorKind = kind;
    // Kinds outside -22 to 0 are remembered but leave the host cursor as it was.
    if (kind < -22 || kind > 0) return;
    int32_t entry = CursorEntry(kind);
    if (w.settings.showCursorOption) {
        w.currentCursor = entry;
        Host_SetCursor(entry);
    }
}

int32_t Window_GetCursor() { return g_window.cursorKind; }
int32_t Window_GetCurrentCursor() { return g_window.currentCursor; }

void Window_SetMousePosition(int32_t x, int32_t y) {
    WindowState& w = g_window;
    // Without focus the pointer may be in use by another program and must not be moved.
    if (!w.hasFocus || !w.window) return;
    int32_t ox = 0, oy = 0;
    // If the client origin is unknown, the position counts from the window's outer corner instead.
    if (!Host_GetClientOrigin(w.window, &ox, &oy)) {
        HostRect outer{0, 0, 0, 0};
        Host_GetWindowRect(w.window, &outer);
        ox = outer.left;
        oy = outer.top;
    }
    Host_WarpMouse(ox + x, oy + y);
}

void Window_SetDevicePosition(int32_t device, int32_t x, int32_t y) {
    // There are ten slots, and Window_Proc writes slot 0 itself while no mouse handler is set.
    if (device < 0 || device > 9) return;
    g_window.mouseX[device] = x;
    g_window.mouseY[device] = y;
}

int32_t Window_GetDeviceX(int32_t device) { return (device >= 0 && device <= 9) ? g_window.mouseX[device] : 0; }
int32_t Window_GetDeviceY(int32_t device) { return (device >= 0 && device <= 9) ? g_window.mouseY[device] : 0; }

void Window_Reset() {
    // Freed first, because the assignment overwrites the only pointer to it.
    MemoryManager_Free(g_window.caption);
    g_window = WindowState{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, Window_Reset);
}  // namespace
