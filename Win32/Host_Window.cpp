// The host over SDL2: video start-up, displays, the window, cursors, events and GL contexts.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Platform/ModuleState.h"
#include "Platform/Host.h"

// Turns SDL's video and input events into the engine's own messages and manages the window,
// cursors and GL contexts. Host_PumpEvents delivers queued synthetic keys, then passes SDL events
// through HandleEvent to Send, which calls the one registered handler. Keys go through DeliverKey,
// whose tables also answer the key-state queries. One static HostState, reached through State(),
// holds these tables, the handlers and the current window. Host_CreateWindow starts video itself
// through Host_Init. A posted quit halts the pump until it is cleared or a new window is made.
struct HostWindow {
    SDL_Window* window = nullptr;
    uint32_t id = 0;
    HostWindowStyle style = HostWindowStyle::Fixed;
    bool fullscreen = false;
    int windowedX = 0, windowedY = 0, windowedWidth = 1, windowedHeight = 1;  // before full screen
};

namespace {

// The host's changing state is gathered in one object, so Host_Reset can restore the starting
// values by assigning a fresh one.
struct HostState {
    bool initialised = false;
    bool quitPosted = false;
    HostMessageHandler handler = nullptr;
    HostMessageBoxHandler boxHandler = nullptr;
    HostWindow* window = nullptr;  // the one window messages are reported for
    // Slots 0 to 14, filled by Host_SetCursor when a shape is first asked for and freed by
    // Host_Shutdown.
    SDL_Cursor* cursors[15] = {};
    int32_t cursor = HOSTCURSOR_ARROW;
    // Kept from the events themselves: events pushed by tests do not reach SDL's own state.
    uint8_t keyDown[256] = {};  // by virtual key; the modifiers under both their codes
    // Host_Init takes the starting values from SDL; after that DeliverKey flips them on each fresh
    // press.
    bool numLock = false, capsLock = false, scrollLock = false;
    // These bits lie above the 1, 2 and 4 of ModifierBits, so the wheel message can carry both
    // sets in one number.
    int32_t buttons = 0;  // bits 8 left, 16 right, 32 middle
    int32_t mouseX = 0, mouseY = 0;
    // Key changes synthesised by the program, delivered at the next pump.
    struct SyntheticKey {
        int32_t vk;
        bool down;
    };
    std::vector<SyntheticKey> synthetic;
    // The fingers on a touch screen by touch device. The first finger down is device 0, which
    // the platform's touch-to-mouse events feed as the mouse; the others are devices 1..9.
    struct Finger {
        bool active = false;
        SDL_FingerID id = 0;
    };
    Finger fingers[10];
};

HostState& State() {
    // Built on first use, so it is ready whenever it is called, even during static initialisation.
    static HostState s;
    return s;
}

// Calls the handler at once, before returning. A handler may call back into the host, so callers
// update their state before sending. With no handler set the answer is Default, the same as a
// handler that declines the message.
HostMessageResult Send(HostMessageKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    HostState& s = State();
    if (!s.handler) return HostMessageResult::Default;
    HostMessage m{kind, a, b, c, d};
    return s.handler(m);
}

void SendFinger(const SDL_TouchFingerEvent& e, uint32_t type) {
    HostState& s = State();
    int32_t device = -1;
    // Looks for the device this finger already holds; -1 means it has none.
    for (int32_t d = 0; d < 10 && device < 0; ++d)
        if (s.fingers[d].active && s.fingers[d].id == e.fingerId) device = d;
    if (type == SDL_FINGERDOWN && device < 0) {
        bool any = false;
        for (const HostState::Finger& f : s.fingers) any = any || f.active;
        // Device 0 is given only when no finger is down. If finger A holds 0, B holds 1 and A
        // lifts, a new finger C gets 2, not 0, so the mouse does not jump to another finger in the
        // middle of a gesture.
        for (int32_t d = any ? 1 : 0; d < 10 && device < 0; ++d)
            if (!s.fingers[d].active) device = d;
        if (device < 0) return;  // more fingers than devices
        s.fingers[device] = HostState::Finger{true, e.fingerId};
    }
    // Movement or release of a finger that never got a device ends here.
    if (device < 0) return;
    // The slot is freed before sending, but the local device number still labels the release
    // message.
    if (type == SDL_FINGERUP) s.fingers[device].active = false;
    // The first finger already arrives as mouse events; a touch message as well would report it
    // twice.
    if (device == 0) return;
    int32_t w = 0, h = 0;
    // SDL gives finger positions as fractions of the window: x of 0.5 in a client area 800 wide
    // becomes 400. With no window the position is 0, 0.
    if (s.window) Host_GetClientSize(s.window, &w, &h);
    // The action is 1 for down, 2 for movement and 0 for release.
    const int32_t action = type == SDL_FINGERDOWN ? 1 : (type == SDL_FINGERMOTION ? 2 : 0);
    Send(HostMessageKind::Touch, device, int32_t(e.x * float(w)), int32_t(e.y * float(h)), action);
}

// Virtual keys the host tracks by name.
enum : int32_t {
    kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12,
    kVkCapital = 0x14, kVkEscape = 0x1B, kVkSpace = 0x20, kVkF4 = 0x73, kVkF10 = 0x79, kVkNumLock = 0x90,
    // The sided codes run in left and right pairs from 0xA0, left even and right odd.
    // DeliverSyntheticKeys depends on this order.
    kVkScroll = 0x91, kVkLShift = 0xA0, kVkRShift = 0xA1, kVkLControl = 0xA2, kVkRControl = 0xA3,
    kVkLMenu = 0xA4, kVkRMenu = 0xA5,
};

// A code outside 0..255 counts as not pressed, so callers may pass any number without reading
// beyond the table.
bool Down(int32_t vk) { return vk >= 0 && vk < 256 && State().keyDown[vk] != 0; }
// The held tests read the two sided entries, so releasing one Shift while the other is down still
// counts as held. Alt and Ctrl work the same way.
bool ShiftHeld() { return Down(kVkLShift) || Down(kVkRShift); }
bool AltHeld() { return Down(kVkLMenu) || Down(kVkRMenu); }
bool CtrlHeld() { return Down(kVkLControl) || Down(kVkRControl); }

// Shift is 1, Alt 2 and Ctrl 4, so Shift with Ctrl gives 5.
int32_t ModifierBits() { return (ShiftHeld() ? 1 : 0) | (AltHeld() ? 2 : 0) | (CtrlHeld() ? 4 : 0); }

// The sided code of a modifier key reported by its generic code.
int32_t SidedCode(int32_t vk, bool right) {
    switch (vk) {
        case kVkShift: return right ? kVkRShift : kVkLShift;
        case kVkControl: return right ? kVkRControl : kVkLControl;
        case kVkMenu: return right ? kVkRMenu : kVkLMenu;
        // Zero marks a key that has no sides; DeliverKey then writes no second table entry.
        default: return 0;
    }
}

// The character message a key-down gives on its own (text typed on a real keyboard arrives
// separately as text input): the control keys, and for synthesised keys the plain keys too.
int32_t CharacterOf(int32_t vk, bool synthesised) {
    switch (vk) {
        case kVkBack: case kVkTab: case kVkReturn: case kVkEscape: return vk;
        default: break;
    }
    // For a real key the text-input event brings the character, so returning one here would type
    // it twice.
    if (!synthesised) return 0;
    const HostState& s = State();
    if (vk == kVkSpace) return vk;
    // Shift and Caps Lock cancel each other: one alone gives the capital, both or neither the
    // small letter. 'A' is 0x41, and adding 32 gives 'a', 0x61.
    if (vk >= 'A' && vk <= 'Z') return (ShiftHeld() != s.capsLock) ? vk : vk + 32;
    // A shifted digit's symbol depends on the keyboard layout, so it gives no character.
    if (vk >= '0' && vk <= '9' && !ShiftHeld()) return vk;
    return 0;
}

// A virtual key changing state: the tables, the lock toggles, the key message and the
// character message after a key-down (never for system keys, which give none).
void DeliverKey(int32_t vk, bool down, bool repeat, bool right, bool synthesised) {
    HostState& s = State();
    // Zero stands for an unknown key, and the upper limit keeps the index inside the 256 table
    // entries.
    if (vk <= 0 || vk > 255) return;
    // Auto-repeat must not flip a lock again, so a held Caps Lock toggles once.
    if (down && !repeat) {
        if (vk == kVkNumLock) s.numLock = !s.numLock;
        if (vk == kVkCapital) s.capsLock = !s.capsLock;
        if (vk == kVkScroll) s.scrollLock = !s.scrollLock;
    }
    // The tables change before the message goes out, so a handler asking about the key sees its
    // new state. Pressing Alt also counts as a system key for this reason: AltHeld below already
    // finds it down.
    s.keyDown[vk] = down ? 1 : 0;
    if (int32_t sided = SidedCode(vk, right)) s.keyDown[sided] = down ? 1 : 0;
    // A key pressed while Alt is held (or Alt itself, or F10) is a system key.
    const int32_t system = (AltHeld() || vk == kVkF10) ? 1 : 0;
    // The message carries the key, then whether it is a repeat, whether it is the right-hand one
    // of a pair, and whether it is a system key.
    HostMessageResult r = Send(down ? HostMessageKind::KeyDown : HostMessageKind::KeyUp, vk,
                               (down && repeat) ? 1 : 0, right ? 1 : 0, system);
    if (!down) return;
    if (system) {
        // F4 can only be a system key through Alt. A handler that returns anything but Default for
        // the key-down keeps the window from being asked to close.
        if (vk == kVkF4 && r == HostMessageResult::Default) Send(HostMessageKind::Close);  // Alt+F4
        if (vk == kVkReturn) Send(HostMessageKind::KeyMenuEnter);                         // Alt+Enter
        return;
    }
    if (int32_t c = CharacterOf(vk, synthesised)) Send(HostMessageKind::Char, c);
}

void DeliverSyntheticKeys() {
    HostState& s = State();
    // Handlers may synthesise more keys; those wait for the next pump.
    std::vector<HostState::SyntheticKey> keys;
    // Swapping also keeps the loop valid: a handler's push_back on the list being walked could
    // move its storage.
    keys.swap(s.synthetic);
    for (const HostState::SyntheticKey& k : keys) {
        int32_t vk = k.vk;
        bool right = false;
        // The desktop reports a sided modifier under its generic code.
        if (vk >= kVkLShift && vk <= kVkRMenu) {
            // Right-hand codes are the odd ones: 0xA0 is the left Shift, 0xA1 the right.
            right = (vk & 1) != 0;
            // The pairs are told apart by their upper ends. 0xA3 is above 0xA1 but not above 0xA3,
            // so it becomes Ctrl, with right already set from its odd code.
            vk = vk <= kVkRShift ? kVkShift : (vk <= kVkRControl ? kVkControl : kVkMenu);
        }
        // Down is read before DeliverKey writes the table, so a second press without a release
        // between them is reported as a repeat.
        DeliverKey(vk, k.down, k.down && Down(vk), right, true);
    }
}

SDL_SystemCursor SystemCursorFor(int32_t index) {
    switch (index) {
        case HOSTCURSOR_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case HOSTCURSOR_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
        case HOSTCURSOR_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
        case HOSTCURSOR_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
        case HOSTCURSOR_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case HOSTCURSOR_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case HOSTCURSOR_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
        case HOSTCURSOR_HAND: return SDL_SYSTEM_CURSOR_HAND;
        case HOSTCURSOR_NO: return SDL_SYSTEM_CURSOR_NO;
        case HOSTCURSOR_APPSTARTING: return SDL_SYSTEM_CURSOR_WAITARROW;
        case HOSTCURSOR_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
        default: return SDL_SYSTEM_CURSOR_ARROW;  // SDL has no up-arrow or help shape
    }
}

// Emits a typed text as UTF-16 character messages, as a desktop host delivers them.
void SendText(const char* text) {
    // Bytes of 0x80 and above would turn negative where char is signed, and the comparisons with
    // the lead-byte ranges would fail.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p;
        int extra = 0;
        // The lead byte tells how many continuation bytes follow, and its marker bits are masked
        // off. The bytes 0xC3 0xA9 give 3, then (3 << 6) | 0x29, which is 0xE9.
        if (c >= 0xF0) { c &= 0x07; extra = 3; }
        else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
        else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
        ++p;
        // Stops at the first byte that is not a continuation. The closing zero is such a byte, so
        // a sequence cut short does not run past the end of the text.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
        if (c >= 0x10000) {
            // Characters above 0xFFFF need a surrogate pair, sent as two messages. For 0x1F600 the
            // remainder is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200,
            // give 0xDE00.
            c -= 0x10000;
            Send(HostMessageKind::Char, int32_t(0xD800 + (c >> 10)));
            Send(HostMessageKind::Char, int32_t(0xDC00 + (c & 0x3FF)));
        } else {
            Send(HostMessageKind::Char, int32_t(c));
        }
    }
}

void HandleKey(const SDL_KeyboardEvent& k, bool down) {
    int32_t vk = Host_KeyToVirtualKey(k.keysym.sym, k.keysym.scancode);
    // A key with no virtual code gives no key message, though any text it types still arrives
    // through SendText.
    if (vk == 0) return;
    SDL_Keycode sym = k.keysym.sym;
    // The key table gives both keys of a pair the same code, so the side has to be taken from
    // SDL's key code.
    bool right = sym == SDLK_RSHIFT || sym == SDLK_RCTRL || sym == SDLK_RALT;
    DeliverKey(vk, down, k.repeat != 0, right, false);
}

// Numbers the buttons as the messages do, 1 left, 2 right, 3 middle. Extra buttons give 0, which
// HandleEvent ignores.
int32_t ButtonNumber(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& w) {
    HostState& s = State();
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event does not say why the size changed, so the window's flags are read to tell
            // a maximised window from any other size.
            uint32_t flags = s.window ? SDL_GetWindowFlags(s.window->window) : 0;
            Send(HostMessageKind::Size, (flags & SDL_WINDOW_MAXIMIZED) ? HOSTSIZE_MAXIMIZED : HOSTSIZE_RESTORED,
                 w.data1, w.data2);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: Send(HostMessageKind::Size, HOSTSIZE_MINIMIZED, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // One SDL event becomes four messages, going from the application inwards to the
            // keyboard focus. On loss the window's message goes before the application's.
            Send(HostMessageKind::ActivateApp, 1);
            Send(HostMessageKind::NcActivate, 1);
            Send(HostMessageKind::Activate, 1, 0);
            Send(HostMessageKind::SetFocus);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The program has one window, so focus always goes to another program.
            Send(HostMessageKind::Activate, 0, 0);
            Send(HostMessageKind::ActivateApp, 0);
            Send(HostMessageKind::KillFocus);
            break;
        case SDL_WINDOWEVENT_ENTER: Send(HostMessageKind::SetCursor, 1); break;
        case SDL_WINDOWEVENT_CLOSE: Send(HostMessageKind::Close); break;
        default: break;
    }
}

void HandleEvent(const SDL_Event& e) {
    HostState& s = State();
    switch (e.type) {
        // Closing is only a request to the handler; the pump keeps running until Host_PostQuit is
        // called.
        case SDL_QUIT: Send(HostMessageKind::Close); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        case SDL_KEYDOWN: HandleKey(e.key, true); break;
        case SDL_KEYUP: HandleKey(e.key, false); break;
        case SDL_TEXTINPUT: SendText(e.text.text); break;
        case SDL_MOUSEMOTION:
            // The position is kept because the wheel message below reports where the pointer last
            // was.
            s.mouseX = e.motion.x;
            s.mouseY = e.motion.y;
            Send(HostMessageKind::MouseMove, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int32_t b = ButtonNumber(e.button.button);
            if (!b) break;
            // Buttons 1, 2 and 3 become bits 8, 16 and 32; left and right held together make 24.
            int32_t bit = b == 1 ? 8 : (b == 2 ? 16 : 32);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            s.buttons = down ? (s.buttons | bit) : (s.buttons & ~bit);
            s.mouseX = e.button.x;
            s.mouseY = e.button.y;
            Send(down ? HostMessageKind::ButtonDown : HostMessageKind::ButtonUp, b, e.button.x, e.button.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: SendFinger(e.tfinger, e.type); break;
        case SDL_MOUSEWHEEL: {
            int32_t delta = e.wheel.y;
            // With reversed scrolling SDL negates the amount, so negating again restores the
            // wheel's own direction: -1 becomes 1.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            // Modifiers and buttons share the last value: Ctrl (4) with the left button held (8)
            // gives 12.
            Send(HostMessageKind::MouseWheel, delta, s.mouseX, s.mouseY, ModifierBits() | s.buttons);
            break;
        }
        // SDL announces a mapped pad both as a joystick and as a controller, so one device can
        // cause two of these messages. They carry no details of what changed.
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: Send(HostMessageKind::DeviceChange); break;
        default: break;
    }
}

}  // namespace

// ---- start-up -------------------------------------------------------------------------

bool Host_Init() {
    HostState& s = State();
    // Start-up happens once; Host_CreateWindow can therefore call this each time, and the single
    // stop in Host_Shutdown matches it.
    if (s.initialised) return true;
    // A headless run draws off screen whatever display there is.
    if (Console_IsHeadless()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Mesa can run GL calls on a thread of its own, so that the driver's vertex work, binning and
    // state checks (all of it, with software GL) overlap the game's next frame. It reads the wish
    // as the video system opens its display; one already in the environment stands.
    setenv("mesa_glthread", "true", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Console_Main().Output("Video start-up failed: %s\n", SDL_GetError());
        // Without a display to open, and no driver asked for, draw off screen.
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // A driver chosen by hint or environment is not replaced by another: the failure stands. A
        // headless run has asked for one above, so it ends here too.
        if (asked && *asked) return false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Console_Main().Output("Video start-up failed: %s\n", SDL_GetError());
            return false;
        }
    }
    s.initialised = true;
    s.quitPosted = false;
    // DeliverKey only flips the lock states, so they must begin as the keyboard has them;
    // otherwise they would stay inverted.
    const SDL_Keymod mods = SDL_GetModState();
    s.numLock = (mods & KMOD_NUM) != 0;
    s.capsLock = (mods & KMOD_CAPS) != 0;
    s.scrollLock = (mods & KMOD_SCROLL) != 0;
    return true;
}

void Host_Shutdown() {
    HostState& s = State();
    if (!s.initialised) return;
    // Cursors are freed while the video system that made them still runs. Clearing the slots lets
    // a later start create them anew.
    for (SDL_Cursor*& c : s.cursors) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.initialised = false;
    // No releases arrive after shutdown, so keys left marked as held would still be down at the
    // next start.
    memset(s.keyDown, 0, sizeof s.keyDown);
    s.synthetic.clear();
}

void Host_Reset() {
    // Shutting down comes first, because the assignment below wipes the cursor pointers and the
    // initialised flag that the shutdown works from.
    Host_Shutdown();
    State() = HostState{};
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation,
// without a call from elsewhere.
const bool kResetRegistered = Module_RegisterReset(kLevelPlatform, Host_Reset);
}  // namespace

bool Host_HasVisibleDisplay() {
    // No driver name means video is not running. The two named drivers run without showing
    // anything on a screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    return strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
}

// ---- displays -------------------------------------------------------------------------

int32_t Host_GetDisplayCount() {
    int n = SDL_GetNumVideoDisplays();
    // SDL reports failure as a negative number, which becomes 0 so that a caller's loop over the
    // displays does nothing.
    return n > 0 ? n : 0;
}

static int32_t BitsOf(uint32_t format) {
    // Formats stored in four bytes count as 32 bits whatever their depth says.
    return SDL_BYTESPERPIXEL(format) * 8;
}

bool Host_GetDisplayInfo(int32_t display, HostDisplayInfo* out) {
    SDL_Rect r;
    SDL_DisplayMode m;
    // Both queries come before the first write, so on failure the caller's structure is left
    // untouched.
    if (SDL_GetDisplayBounds(display, &r) != 0 || SDL_GetDesktopDisplayMode(display, &m) != 0) return false;
    out->x = r.x;
    out->y = r.y;
    out->width = r.w;
    out->height = r.h;
    out->bitsPerPixel = BitsOf(m.format);
    out->refreshRate = m.refresh_rate;
    out->interlaced = false;
    const char* name = SDL_GetDisplayName(display);
    // A name longer than the field is cut and still ends in a zero.
    snprintf(out->name, sizeof out->name, "%s", name ? name : "");
    return true;
}

int32_t Host_GetDisplayModeCount(int32_t display) {
    int n = SDL_GetNumDisplayModes(display);
    return n > 0 ? n : 0;
}

bool Host_GetDisplayMode(int32_t display, int32_t mode, HostDisplayMode* out) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, mode, &m) != 0) return false;
    out->width = m.w;
    out->height = m.h;
    out->bitsPerPixel = BitsOf(m.format);
    out->refreshRate = m.refresh_rate;
    return true;
}

bool Host_SetDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t refreshRate, bool testOnly) {
    if (!State().initialised) return false;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    // Zero or less means "as the desktop has it". On a 1920 by 1080 desktop, a request for 0 by 0
    // looks for 1920 by 1080.
    const int32_t wantW = width > 0 ? width : desktop.w, wantH = height > 0 ? height : desktop.h;
    const int32_t wantBits = bitsPerPixel > 0 ? bitsPerPixel : BitsOf(desktop.format);
    const int32_t wantRate = refreshRate > 0 ? refreshRate : desktop.refresh_rate;
    // The desktop's own mode first: some drivers list no modes at all.
    const int n = SDL_GetNumDisplayModes(0);
    // Index -1 stands for the desktop's mode, so a driver whose list has 0 modes still gets one
    // round.
    for (int i = -1; i < n; ++i) {
        SDL_DisplayMode m = desktop;
        if (i >= 0 && SDL_GetDisplayMode(0, i, &m) != 0) continue;
        if (m.w != wantW || m.h != wantH || BitsOf(m.format) != wantBits) continue;
        // A driver that reports no rate matches any asked for.
        if (m.refresh_rate != 0 && m.refresh_rate != wantRate) continue;
        // A test stops at the first match without touching the window.
        if (testOnly) return true;
        HostWindow* window = State().window;
        // SDL keeps the mode for the window's exclusive full-screen use. With no window yet there
        // is nothing to set, and the match alone counts as success.
        return !window || SDL_SetWindowDisplayMode(window->window, &m) == 0;
    }
    return false;
}

// ---- the window -----------------------------------------------------------------------

HostWindow* Host_CreateWindow(const char* title, int32_t x, int32_t y, int32_t clientWidth,
                              int32_t clientHeight, HostWindowStyle style) {
    if (!Host_Init()) return nullptr;
    HostState& s = State();
    // Everything is drawn into the device's own back buffer, so the window's surface needs
    // neither depth nor stencil.
    SDL_GL_ResetAttributes();
    // The window's pixel format is chosen when it is created, so the GL wishes must be set before
    // that. They ask for a core 3.3 context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The window starts hidden and appears only with Host_ShowWindow, so the caller can finish
    // placing it first.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style == HostWindowStyle::Popup) flags |= SDL_WINDOW_BORDERLESS;
    if (style == HostWindowStyle::Overlapped) flags |= SDL_WINDOW_RESIZABLE;
    // Sizes of zero or less become 1, so the window has at least one pixel each way.
    SDL_Window* w = SDL_CreateWindow(title ? title : "", x, y, clientWidth > 0 ? clientWidth : 1,
                                     clientHeight > 0 ? clientHeight : 1, flags);
    if (!w) {
        Console_Main().Output("SDL_CreateWindow: %s\n", SDL_GetError());
        return nullptr;
    }
    HostWindow* hw = new HostWindow;
    hw->window = w;
    hw->id = SDL_GetWindowID(w);
    hw->style = style;
    // Messages now concern this window, even if an earlier one still exists. A quit posted for the
    // previous window is cleared below, or the new one's pump would end at once.
    s.window = hw;
    s.quitPosted = false;
    return hw;
}

void Host_DestroyWindow(HostWindow* window) {
    if (!window) return;
    HostState& s = State();
    // Sent while the window still exists, so the handler can still query it. The pointer is
    // invalid once this function returns.
    Send(HostMessageKind::Destroy);
    SDL_DestroyWindow(window->window);
    // An older window being destroyed must not clear the record of a newer one.
    if (s.window == window) s.window = nullptr;
    delete window;
}

void Host_SetWindowStyle(HostWindow* window, HostWindowStyle style) {
    if (!window) return;
    SDL_SetWindowBordered(window->window, style == HostWindowStyle::Popup ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window->window, style == HostWindowStyle::Overlapped ? SDL_TRUE : SDL_FALSE);
    // Remembered because Host_SetFullscreen restores the border from it and the frame calculations
    // use it.
    window->style = style;
}

void Host_SetFullscreen(HostWindow* window, bool on) {
    // Turning full screen on twice would save the full-screen rectangle as the windowed one, and
    // the way back would be lost.
    if (!window || window->fullscreen == on) return;
    SDL_Window* w = window->window;
    if (on) {
        // The window is first made to cover its display by hand, then marked full screen: a
        // desktop without a window manager (a bare X server) ignores the mark.
        SDL_GetWindowPosition(w, &window->windowedX, &window->windowedY);
        SDL_GetWindowSize(w, &window->windowedWidth, &window->windowedHeight);
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(w);
        // A window whose display cannot be determined is put on the first one.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowBordered(w, SDL_FALSE);
            SDL_SetWindowPosition(w, bounds.x, bounds.y);
            SDL_SetWindowSize(w, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Undoes the entry: the full-screen state is dropped first, so the border, size and
        // position that follow act on an ordinary window.
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowBordered(w, window->style == HostWindowStyle::Popup ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowSize(w, window->windowedWidth, window->windowedHeight);
        SDL_SetWindowPosition(w, window->windowedX, window->windowedY);
    }
    window->fullscreen = on;
}

bool Host_IsFullscreen(HostWindow* window) { return window && window->fullscreen; }

HostRect Host_GetFrameSize(HostWindow* window, HostWindowStyle style) {
    HostRect r{0, 0, 0, 0};
    // A popup has no border, so its frame is zero on every side. The same zeros are returned when
    // SDL cannot tell the border sizes.
    if (!window || style == HostWindowStyle::Popup) return r;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window->window, &top, &left, &bottom, &right) == 0) {
        r.left = left;
        r.top = top;
        r.right = right;
        r.bottom = bottom;
    }
    return r;
}

bool Host_GetClientSize(HostWindow* window, int32_t* width, int32_t* height) {
    if (!window) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    *width = w;
    *height = h;
    return true;
}

bool Host_GetClientOrigin(HostWindow* window, int32_t* x, int32_t* y) {
    // SDL's window position is that of the client area, without the frame; Host_GetWindowRect adds
    // the frame to it.
    if (!window) return false;
    int px = 0, py = 0;
    SDL_GetWindowPosition(window->window, &px, &py);
    *x = px;
    *y = py;
    return true;
}

bool Host_GetWindowRect(HostWindow* window, HostRect* outer) {
    int32_t x, y, w, h;
    if (!Host_GetClientOrigin(window, &x, &y) || !Host_GetClientSize(window, &w, &h)) return false;
    HostRect f = Host_GetFrameSize(window, window->style);
    // With the client area at 100, 100, sized 640 by 480, and a frame of 4 left, right and bottom
    // and 30 on top, the outer rectangle runs from 96, 70 to 744, 584.
    outer->left = x - f.left;
    outer->top = y - f.top;
    outer->right = x + w + f.right;
    outer->bottom = y + h + f.bottom;
    return true;
}

void Host_MoveWindow(HostWindow* window, int32_t x, int32_t y, int32_t outerWidth, int32_t outerHeight) {
    // In full screen the window must go on covering its display, so moves are ignored and the
    // saved windowed place stays as it was.
    if (!window || window->fullscreen) return;
    HostRect f = Host_GetFrameSize(window, window->style);
    // Takes the frame off again, the reverse of Host_GetWindowRect: an outer width of 648 with 4
    // on each side leaves 640 for the client area.
    int w = outerWidth - f.left - f.right;
    int h = outerHeight - f.top - f.bottom;
    SDL_SetWindowPosition(window->window, x + f.left, y + f.top);
    // If the frame takes up all the size asked for, the window moves but keeps its old size.
    if (w > 0 && h > 0) SDL_SetWindowSize(window->window, w, h);
}

void Host_SetWindowTitle(HostWindow* window, const char* utf8) {
    if (window) SDL_SetWindowTitle(window->window, utf8 ? utf8 : "");
}

void Host_ShowWindow(HostWindow* window) {
    if (window) SDL_ShowWindow(window->window);
}

void Host_RaiseWindow(HostWindow* window) {
    if (window) SDL_RaiseWindow(window->window);
}

void Host_SetClientSizeLimits(HostWindow* window, int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                              int32_t maxHeight) {
    if (!window) return;
    SDL_SetWindowMinimumSize(window->window, minWidth > 0 ? minWidth : 1, minHeight > 0 ? minHeight : 1);
    // SDL reads 0 as "no limit" only when both are 0; a missing side gets a generous value.
    int mw = maxWidth > 0 ? maxWidth : 0, mh = maxHeight > 0 ? maxHeight : 0;
    if (mw || mh) SDL_SetWindowMaximumSize(window->window, mw ? mw : 16384, mh ? mh : 16384);
    else SDL_SetWindowMaximumSize(window->window, 0, 0);
}

uint64_t Host_GetNativeWindowId(HostWindow* window) {
    if (!window) return 0;
    SDL_SysWMinfo info;
    // SDL checks the version stored in the structure before filling it, so it has to be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Only X11 windows have an id to give here; zero stands for none.
    if (info.subsystem == SDL_SYSWM_X11) return uint64_t(info.info.x11.window);
#endif
    return 0;
}

// ---- cursor and mouse -----------------------------------------------------------------

void Host_SetCursor(int32_t cursor) {
    HostState& s = State();
    // Kept even before video starts, so Host_GetCursor returns the last wish whether or not it
    // could be shown.
    s.cursor = cursor;
    if (!s.initialised) return;
    // Index 1 and anything outside 0..14 hide the pointer. The range test also protects the 15
    // cursor slots indexed below.
    if (cursor < 0 || cursor > 14 || cursor == 1) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (!s.cursors[cursor]) s.cursors[cursor] = SDL_CreateSystemCursor(SystemCursorFor(cursor));
    // If the shape could not be created, the pointer is still shown, with the shape it had.
    if (s.cursors[cursor]) SDL_SetCursor(s.cursors[cursor]);
    SDL_ShowCursor(SDL_ENABLE);
}

int32_t Host_GetCursor() { return State().cursor; }

void Host_CaptureMouse(bool on) {
    if (State().initialised) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void Host_WarpMouse(int32_t desktopX, int32_t desktopY) {
    if (State().initialised) SDL_WarpMouseGlobal(desktopX, desktopY);
}

bool Host_GetGlobalMouse(int32_t* x, int32_t* y) {
    if (!State().initialised) return false;
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    *x = gx;
    *y = gy;
    return true;
}

// ---- messages -------------------------------------------------------------------------

void Host_SetMessageHandler(HostMessageHandler handler) { State().handler = handler; }

bool Host_PumpEvents() {
    HostState& s = State();
    // Synthetic keys go first and need no video, so they also work in a run that never opened a
    // display.
    if (!s.quitPosted) DeliverSyntheticKeys();
    if (!s.initialised) return !s.quitPosted;
    SDL_Event e;
    // A posted quit ends the pump at once; the rest of the queue stays for later.
    while (!s.quitPosted && SDL_PollEvent(&e)) HandleEvent(e);
    // False tells the caller that a quit is posted and its loop should end.
    return !s.quitPosted;
}

void Host_PostQuit() { State().quitPosted = true; }
bool Host_QuitPosted() { return State().quitPosted; }
void Host_ClearQuit() { State().quitPosted = false; }
int32_t Host_GetModifierState() { return ModifierBits(); }

bool Host_IsKeyDown(int32_t vk) { return Down(vk); }

int16_t Host_GetKeyState(int32_t vk) {
    const HostState& s = State();
    bool on = false;
    if (vk == kVkNumLock) on = s.numLock;
    else if (vk == kVkCapital) on = s.capsLock;
    else if (vk == kVkScroll) on = s.scrollLock;
    else return 0;
    // The top bit says the key is held, the lowest that the lock is on. The result is signed, so a
    // held key reads as negative: 0x8001 becomes -32767.
    return int16_t((Down(vk) ? 0x8000 : 0) | (on ? 1 : 0));
}

void Host_SynthesiseKey(int32_t vk, bool down) {
    // The same limits as in DeliverKey, applied before queueing. Queueing instead of sending lets
    // a handler call this in the middle of a message.
    if (vk <= 0 || vk > 255) return;
    State().synthetic.push_back(HostState::SyntheticKey{vk, down});
}

// ---- OpenGL ---------------------------------------------------------------------------

void* Host_GL_CreateContext(HostWindow* window) {
    if (!window) return nullptr;
    // SDL makes the new context current on the calling thread. On failure null is returned and the
    // reason goes to the console.
    SDL_GLContext c = SDL_GL_CreateContext(window->window);
    if (!c) Console_Main().Output("SDL_GL_CreateContext: %s\n", SDL_GetError());
    return c;
}

void Host_GL_DeleteContext(void* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool Host_GL_MakeCurrent(HostWindow* window, void* context) {
    if (!window) return false;
    // A null context is allowed and leaves the thread with none current.
    return SDL_GL_MakeCurrent(window->window, static_cast<SDL_GLContext>(context)) == 0;
}

void* Host_GL_GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void Host_GL_SwapWindow(HostWindow* window) {
    if (window) SDL_GL_SwapWindow(window->window);
}

// Applies to the current context, so one must be current first. 0 swaps at once and 1 waits for
// the display; false means the driver refused.
bool Host_GL_SetSwapInterval(int32_t interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

// Measured in pixels, which on a high-density display can exceed the client size. With no window
// both results are 0.
void Host_GL_GetDrawableSize(HostWindow* window, int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window->window, &w, &h);
    *width = w;
    *height = h;
}

// ---- message boxes --------------------------------------------------------------------

void Host_SetMessageBoxHandler(HostMessageBoxHandler handler) { State().boxHandler = handler; }

void Host_ShowMessageBox(const char* caption, const char* text) {
    HostState& s = State();
    // A registered handler takes the message entirely, even in a headless run, and no box is
    // opened.
    if (s.boxHandler) {
        s.boxHandler(caption ? caption : "", text ? text : "");
        return;
    }
    // Without a visible display nobody could dismiss the box and the program would wait on it, so
    // the text is dropped.
    if (Console_IsHeadless() || !s.initialised || !Host_HasVisibleDisplay()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text ? text : "",
                             s.window ? s.window->window : nullptr);
}
