/*
 * Gathers keyboard, mouse and touch messages and turns them into the input state that is read
 * during a frame. The window's handlers write a pending set whenever messages arrive. IO_Start
 * empties the live set's one-frame flags, then either reads a recorded frame or copies pending
 * into live and updates gamepads and virtual buttons. The query functions read the live set, so
 * messages arriving in mid-frame do not disturb it, and setters whose value must outlast the next
 * copy write both sets.
 */
#include "Files/IO/IO_Main.h"
#include "Platform/ModuleState.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Files/Base/Utf8.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_InputBlock.h"
#include "Files/IO/IO_Joystick.h"
#include "Files/IO/IO_PadSystem.h"
#include "Files/IO/IO_PauseEvent.h"
#include "Files/IO/IO_State.h"
#include "Files/Object/Instance_Class.h"
#include "Platform/Host.h"

namespace {

static_assert(sizeof(PointerRecord) * kPointerRecordCount <= size_t(kInputBlockSize),
              "the pointer records live in the main loop's input blocks");

// IO_OnChar writes at index keyboardStringLength, so the length must change along with the pending
// string. The UTF-8 buffer allows three bytes per unit, the most a value up to 65535 needs, plus
// the terminator.
struct InputState {
    LiveInputSet live;
    PendingInputSet pending;
    int32_t keyboardStringLength = 0;  // characters in the buffer being typed into
    bool firstSnapshot = true;
    int32_t keyMap[kKeyCount];
    bool record = false;
    bool playback = false;
    std::string recordFile;
    bool directInput = true;
    char keyboardStringUtf8[kKeyboardStringUnits * 3 + 1];
};

InputState* NewState() {
    auto* state = new InputState();
    memset(&state->live, 0, sizeof state->live);
    memset(&state->pending, 0, sizeof state->pending);
    for (int32_t k = 0; k < kKeyCount; ++k) state->keyMap[k] = k;
    state->keyboardStringUtf8[0] = 0;
    return state;
}

InputState*& StatePointer() {
    static InputState* s = NewState();
    return s;
}

InputState& S() { return *StatePointer(); }

bool ValidKey(int32_t k) { return k >= 0 && k < kKeyCount; }
bool ValidButton(int32_t b) { return b >= 1 && b <= kMouseButtons; }
bool ValidDevice(int32_t d) { return d >= 0 && d < kMouseDevices; }
// Buttons count from 1 and devices from 0: button 1 of device 0 is slot 0, button 1 of device 2 is
// slot 2 * kMouseButtons. Both ranges must be checked beforehand.
int32_t MouseIndex(int32_t b, int32_t d) { return d * kMouseButtons + b - 1; }

// The key a message's code stands for after the script's key map; -1 discards the message.
int32_t MapKey(int32_t vk) {
    if (!ValidKey(vk)) return -1;
    // The mapped value is checked too, because IO_SetKeyMap stores whatever it is given; mapping a
    // key to -1 therefore silences it.
    const int32_t k = S().keyMap[vk];
    return ValidKey(k) ? k : -1;
}

uint8_t* PointerBlock(bool pending) { return pending ? Win32_InputBlock() : Win32_PreviousInputBlock(); }

// The window's handlers in the form its message table takes.
void OnKeyUpMessage(int32_t key, int32_t) { IO_OnKeyUp(key); }
void OnCharMessage(int32_t code) { IO_OnChar(code); }
bool OnWheelUpMessage(int32_t, int32_t, int32_t) {
    IO_OnWheelUp();
    return true;
}
bool OnWheelDownMessage(int32_t, int32_t, int32_t) {
    IO_OnWheelDown();
    return true;
}
// A joystick or controller came or went.
void OnDeviceChange() {
    Joystick_CheckPresent();
    Gamepad_DeviceChange();
}

}  // namespace

LiveInputSet& IO_Live() { return S().live; }
PendingInputSet& IO_Pending() { return S().pending; }

// ---- start-up, frame and shutdown ---------------------------------------------------------

void IO_InitFileSystem() {}

void IO_Init() {
    memset(Win32_PreviousInputBlock(), 0, sizeof(PointerRecord) * kPointerRecordCount);
    IO_Clear();
    IO_ResetKeyMap();
    IO_OpenRecordFile();
    IO_CreateVirtualButtonTable();

    WindowInputHandlers handlers;
    handlers.keyDown = IO_OnKeyDown;
    handlers.keyUp = OnKeyUpMessage;
    handlers.character = OnCharMessage;
    handlers.mouseMove = IO_OnMouseMove;
    handlers.buttonDown = IO_OnMouseDown;
    handlers.buttonUp = IO_OnMouseUp;
    handlers.wheelUp = OnWheelUpMessage;
    handlers.wheelDown = OnWheelDownMessage;
    handlers.clear = IO_Clear;
    handlers.pause = OS_RequestPauseEvent;
    handlers.deviceChange = OnDeviceChange;
    handlers.touch = IO_OnTouch;
    Window_SetInputHandlers(handlers);
}

void IO_Shutdown() {
    IO_CloseRecordFile();
    IO_FreeVirtualButtonTable();
    Gamepad_FreeAll();
    // The joysticks hold devices opened through the pad system, so they are closed before
    // PadSystem_Stop.
    Joystick_Close();
    PadSystem_Stop();
}

void IO_Reset() {
    // Shutdown runs first, while the old state still exists. Deleting that state invalidates
    // references handed out by IO_Live and IO_Pending, so they have to be fetched again after a
    // reset.
    IO_Shutdown();
    Gamepad_Reset();
    Joystick_Reset();
    Gesture_Reset();
    delete StatePointer();
    StatePointer() = NewState();
    memset(Win32_InputBlock(), 0, size_t(kInputBlockSize));
    memset(Win32_PreviousInputBlock(), 0, sizeof(PointerRecord) * kPointerRecordCount);
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelIO, IO_Reset);
}  // namespace

void IO_EndFrameDraw() { IO_DrawVirtualButtons(); }

// Drops typed text, key state and the mouse's buttons and wheel from both sets, so that the next
// snapshot cannot bring them back. Indexes 0 to kMouseButtons - 1 are device 0's slots. The
// pointer's position is kept.
void IO_Clear() {
    InputState& s = S();
    s.live.keyboardString[0] = 0;
    memcpy(s.pending.keyboardString, s.live.keyboardString, sizeof s.pending.keyboardString);
    s.keyboardStringLength = 0;
    IO_ResetKeys();
    s.live.mouseButton[0] = s.live.lastMouseButton[0] = 0;
    s.pending.mouseButton = s.pending.lastMouseButton = 0;
    s.live.wheelUp[0] = s.live.wheelDown[0] = 0;
    s.pending.wheelUp = s.pending.wheelDown = 0;
    for (int32_t b = 0; b < kMouseButtons; ++b) {
        s.live.mouseHeld[b] = s.live.mousePressed[b] = s.live.mouseReleased[b] = 0;
        s.pending.mouseHeld[b] = s.pending.mousePressed[b] = s.pending.mouseReleased[b] = 0;
    }
}

void IO_AnnounceGamepads() { Gamepad_ReportConnected(); }

// A null path stops recording but keeps the file name. During playback a path replaces the shared
// name without starting a recording, as the two modes exclude each other.
void IO_SetRecordFile(const char* path) {
    InputState& s = S();
    if (!path) {
        s.record = false;
        return;
    }
    s.recordFile = path;
    s.record = !s.playback;
}

void IO_SetPlaybackFile(const char* path) {
    InputState& s = S();
    if (!path) {
        s.playback = false;
        return;
    }
    s.recordFile = path;
    s.playback = true;
    s.record = false;
}

bool IO_IsRecording() { return S().record; }
bool IO_IsPlayingBack() { return S().playback; }
const std::string& IO_RecordFileName() { return S().recordFile; }
void IO_SetDirectInput(bool on) { S().directInput = on; }
bool IO_DirectInputEnabled() { return S().directInput; }

// Held states and last values are copied outright, while presses and releases are merged into the
// live flags and then cleared in pending, so that one event is handed over once.
void IO_SnapshotKeyboardMouse() {
    InputState& s = S();
    LiveInputSet& live = s.live;
    PendingInputSet& pending = s.pending;
    if (s.firstSnapshot) {
        // The live set may have been set by scripts before the first frame: the pending set
        // starts from it.
        memcpy(pending.keyboardString, live.keyboardString, sizeof pending.keyboardString);
        pending.lastKey = live.lastKey;
        pending.lastChar = live.lastChar;
        memcpy(pending.keyHeld, live.keyHeld, kKeyCount);
        memcpy(pending.keyPressed, live.keyPressed, kKeyCount);
        memcpy(pending.keyReleased, live.keyReleased, kKeyCount);
        pending.currentKey = live.currentKey;
        pending.lastMouseButton = live.lastMouseButton[0];
        pending.mouseButton = live.mouseButton[0];
        memcpy(pending.mouseHeld, live.mouseHeld, kMouseButtons);
        memcpy(pending.mousePressed, live.mousePressed, kMouseButtons);
        memcpy(pending.mouseReleased, live.mouseReleased, kMouseButtons);
        pending.wheelUp = live.wheelUp[0];
        pending.wheelDown = live.wheelDown[0];
        s.firstSnapshot = false;
    }

    int32_t cx = 0, cy = 0;
    if (Host_GetGlobalMouse(&cx, &cy)) {
        live.cursorX = cx;
        live.cursorY = cy;
    }

    Window_SetDevicePosition(0, pending.mouseX, pending.mouseY);
    live.rawMouseX = pending.mouseX;
    live.rawMouseY = pending.mouseY;
    // The record is read, changed and written back so that its down flag, set by IO_OnMouseDown
    // and removed by IO_OnMouseUp, survives while the position follows the latest move.
    PointerRecord first = IO_GetPointer(true, 0);
    first.x = pending.mouseX;
    first.y = pending.mouseY;
    first.extra = 0;
    IO_SetPointer(true, 0, first);

    live.lastChar = pending.lastChar;
    memcpy(live.keyboardString, pending.keyboardString, sizeof live.keyboardString);
    live.lastKey = pending.lastKey;
    live.currentKey = pending.currentKey;
    memcpy(live.keyHeld, pending.keyHeld, kKeyCount);
    live.mouseButton[0] = pending.mouseButton;
    live.lastMouseButton[0] = pending.lastMouseButton;
    memcpy(live.mouseHeld, pending.mouseHeld, kMouseButtons);

    // One-frame flags gather: whatever happened since the last snapshot shows in this frame.
    for (int32_t k = 0; k < kKeyCount; ++k) {
        if (pending.keyPressed[k]) live.keyPressed[k] = 1;
        if (pending.keyReleased[k]) live.keyReleased[k] = 1;
    }
    for (int32_t b = 0; b < kMouseButtons; ++b) {
        if (pending.mousePressed[b]) live.mousePressed[b] = 1;
        if (pending.mouseReleased[b]) live.mouseReleased[b] = 1;
    }
    live.wheelUp[0] = pending.wheelUp;
    live.wheelDown[0] = pending.wheelDown;
    // Device 0 is the mouse, handled above, so touches start at 1 and use just the slot of button
    // 1. A finger that lands and lifts between two snapshots has held 0 but pressed and released
    // 1, so the tap still shows.
    for (int32_t d = 1; d < kMouseDevices; ++d) {
        PendingInputSet::Touch& t = pending.touch[d];
        const int32_t i = MouseIndex(1, d);
        live.mouseHeld[i] = t.held;
        if (t.pressed) live.mousePressed[i] = 1;
        if (t.released) live.mouseReleased[i] = 1;
        t.pressed = t.released = 0;
        Window_SetDevicePosition(d, t.x, t.y);
    }

    // Without this clearing the same press would be merged again in the next frame. The held
    // arrays stay, as they last until a release message.
    memset(pending.keyPressed, 0, kKeyCount);
    memset(pending.keyReleased, 0, kKeyCount);
    memset(pending.mousePressed, 0, kMouseButtons);
    memset(pending.mouseReleased, 0, kMouseButtons);
    pending.wheelUp = pending.wheelDown = 0;
}

void IO_Start() {
    InputState& s = S();
    LiveInputSet& live = s.live;
    // These flags must go before the snapshot, which raises key and button flags but does not
    // lower them; otherwise a press would still show in later frames.
    memset(live.keyPressed, 0, kKeyCount);
    memset(live.keyReleased, 0, kKeyCount);
    memset(live.wheelUp, 0, sizeof live.wheelUp);
    memset(live.wheelDown, 0, sizeof live.wheelDown);
    memset(live.mousePressed, 0, sizeof live.mousePressed);
    memset(live.mouseReleased, 0, sizeof live.mouseReleased);
    if (s.playback) {
        IO_ReadRecordedFrame();
    } else {
        IO_SnapshotKeyboardMouse();
        Gamepad_Update();
        IO_UpdateVirtualButtons();
    }
    if (s.record) IO_WriteRecordedFrame();
}

// ---- message handlers -----------------------------------------------------------------------

void IO_OnKeyDown(int32_t vk, bool repeat) {
    const int32_t k = MapKey(vk);
    if (k < 0) return;
    PendingInputSet& p = S().pending;
    // Remembers the key that was current before, so that IO_OnKeyUp can return to it. Press 65,
    // then 66: previousCurrentKey becomes 65 and currentKey 66; releasing 66 while 65 is held
    // makes 65 current again.
    if (p.currentKey != p.previousCurrentKey) p.previousCurrentKey = p.currentKey;
    p.lastKey = k;
    p.currentKey = k;
    // A press needs a key not yet held and a message that is no repeat. After IO_ClearKey on a key
    // still down, its repeats set held again without a second press.
    if (!p.keyHeld[k] && !repeat) p.keyPressed[k] = 1;
    p.keyHeld[k] = 1;
}

void IO_OnKeyUp(int32_t vk) {
    const int32_t k = MapKey(vk);
    if (k < 0) return;
    PendingInputSet& p = S().pending;
    if (k == p.currentKey) {
        const int32_t previous = p.previousCurrentKey;
        // keyHeld[k] is still 1 here, as it is cleared below. A repeat of the current key can make
        // previousCurrentKey equal to k, so that case is caught and gives 0 rather than the key
        // just released.
        if (ValidKey(previous) && p.keyHeld[previous])
            p.currentKey = previous == k ? 0 : previous;
        else
            p.currentKey = 0;
    }
    p.keyHeld[k] = 0;
    p.keyReleased[k] = 1;
}

void IO_OnChar(int32_t code) {
    InputState& s = S();
    char16_t* text = s.pending.keyboardString;
    int32_t& n = s.keyboardStringLength;
    const char16_t c = char16_t(code & 0xFFFF);
    s.pending.lastChar = uint16_t(c);
    // The limit leaves room for one more character and the terminator. The test is >= because
    // IO_SetKeyboardString can leave the length at kKeyboardStringUnits - 1, past this limit.
    if (n >= kKeyboardStringUnits - 2) {
        // A full buffer starts again from its last character.
        const char16_t last = text[n - 1];
        memset(text, 0, sizeof s.pending.keyboardString);
        text[0] = last;
        n = 1;
    }
    if (c == 8) {
        if (n > 0) {
            --n;
            text[n] = 0;
        }
        return;
    }
    // Control codes other than backspace, such as 13 for Enter, reach lastChar but add no text.
    if (c < 32) {
        text[n] = 0;
        return;
    }
    text[n++] = c;
    text[n] = 0;
}

void IO_OnMouseMove(int32_t x, int32_t y) {
    PendingInputSet& p = S().pending;
    p.mouseX = x;
    p.mouseY = y;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y) {
    if (!ValidButton(button)) return;
    PendingInputSet& p = S().pending;
    p.lastMouseButton = button;
    p.mouseButton = button;
    if (!p.mouseHeld[button - 1]) p.mousePressed[button - 1] = 1;
    p.mouseHeld[button - 1] = 1;
    // Button 1 alone feeds the pointer record, which gets its down flag here and loses it in
    // IO_OnMouseUp.
    if (button == 1) IO_SetPointer(true, 0, PointerRecord{kPointerDown, x, y, 0});
}

void IO_OnMouseUp(int32_t button, int32_t x, int32_t y) {
    if (!ValidButton(button)) return;
    PendingInputSet& p = S().pending;
    p.mouseButton = 0;
    p.mouseHeld[button - 1] = 0;
    // Releasing withdraws a press that no snapshot has taken yet, so a button that goes down and
    // up between two snapshots shows as released, not pressed.
    p.mousePressed[button - 1] = 0;
    p.mouseReleased[button - 1] = 1;
    if (button == 1) IO_SetPointer(true, 0, PointerRecord{0, x, y, 0});
}

void IO_OnTouch(int32_t device, int32_t action, int32_t x, int32_t y) {
    // Device 0 belongs to the mouse handlers, so a touch has to name a device from 1 to
    // kMouseDevices - 1.
    if (device < 1 || !ValidDevice(device)) return;
    PendingInputSet::Touch& t = S().pending.touch[device];
    t.x = x;
    t.y = y;
    if (action == 1) {
        if (!t.held) t.pressed = 1;
        t.held = 1;
    } else if (action == 0) {
        t.held = 0;
        t.released = 1;
    }
}

void IO_OnWheelUp() { S().pending.wheelUp = 1; }
void IO_OnWheelDown() { S().pending.wheelDown = 1; }

// ---- pointer records -------------------------------------------------------------------------

PointerRecord IO_GetPointer(bool pending, int32_t index) {
    PointerRecord r{0, 0, 0, 0};
    if (index < 0 || index >= kPointerRecordCount) return r;
    memcpy(&r, PointerBlock(pending) + size_t(index) * sizeof r, sizeof r);
    return r;
}

void IO_SetPointer(bool pending, int32_t index, const PointerRecord& record) {
    if (index < 0 || index >= kPointerRecordCount) return;
    memcpy(PointerBlock(pending) + size_t(index) * sizeof record, &record, sizeof record);
}

// ---- accessors -------------------------------------------------------------------------------

bool IO_KeyDown(int32_t k) { return ValidKey(k) && S().live.keyHeld[k] != 0; }
bool IO_KeyPressed(int32_t k) { return ValidKey(k) && S().live.keyPressed[k] != 0; }
bool IO_KeyReleased(int32_t k) { return ValidKey(k) && S().live.keyReleased[k] != 0; }

void IO_ClearKey(int32_t k) {
    if (!ValidKey(k)) return;
    // Both sets are cleared, since a held flag left in pending would come back with the next
    // snapshot.
    InputState& s = S();
    s.live.keyHeld[k] = s.live.keyPressed[k] = s.live.keyReleased[k] = 0;
    s.pending.keyHeld[k] = s.pending.keyPressed[k] = s.pending.keyReleased[k] = 0;
}

void IO_ResetKeys() {
    InputState& s = S();
    for (uint8_t* keys : {s.live.keyHeld, s.live.keyPressed, s.live.keyReleased, s.pending.keyHeld,
                          s.pending.keyPressed, s.pending.keyReleased})
        memset(keys, 0, kKeyCount);
    s.live.currentKey = s.live.lastKey = 0;
    s.live.lastChar = 0;
    s.pending.currentKey = s.pending.lastKey = 0;
    s.pending.lastChar = 0;
}

bool IO_MouseButtonDown(int32_t b, int32_t d) {
    return ValidButton(b) && ValidDevice(d) && S().live.mouseHeld[MouseIndex(b, d)] != 0;
}
bool IO_MouseButtonPressed(int32_t b, int32_t d) {
    return ValidButton(b) && ValidDevice(d) && S().live.mousePressed[MouseIndex(b, d)] != 0;
}
bool IO_MouseButtonReleased(int32_t b, int32_t d) {
    return ValidButton(b) && ValidDevice(d) && S().live.mouseReleased[MouseIndex(b, d)] != 0;
}

void IO_ClearMouseButton(int32_t b, int32_t d) {
    if (!ValidButton(b) || !ValidDevice(d)) return;
    InputState& s = S();
    const int32_t i = MouseIndex(b, d);
    s.live.mouseHeld[i] = s.live.mousePressed[i] = s.live.mouseReleased[i] = 0;
    if (d == 0) s.pending.mouseHeld[b - 1] = s.pending.mousePressed[b - 1] = s.pending.mouseReleased[b - 1] = 0;
}

bool IO_MouseWheelUp(int32_t d) { return ValidDevice(d) && S().live.wheelUp[d] != 0; }
bool IO_MouseWheelDown(int32_t d) { return ValidDevice(d) && S().live.wheelDown[d] != 0; }

int32_t IO_GetMouseButton(int32_t d) { return ValidDevice(d) ? S().live.mouseButton[d] : 0; }
// Changes the live set alone; for device 0 the next snapshot overwrites it. Button 0 counts as
// invalid and is ignored.
void IO_SetMouseButton(int32_t b, int32_t d) {
    if (ValidButton(b) && ValidDevice(d)) S().live.mouseButton[d] = b;
}
int32_t IO_GetLastMouseButton(int32_t d) { return ValidDevice(d) ? S().live.lastMouseButton[d] : 0; }
void IO_SetLastMouseButton(int32_t b, int32_t d) {
    if (ValidButton(b) && ValidDevice(d)) S().live.lastMouseButton[d] = b;
}

int32_t IO_GetCurrentKey() { return S().live.currentKey; }
void IO_SetCurrentKey(int32_t k) {
    if (k < kKeyCount) S().live.currentKey = k;
}

int32_t IO_GetLastKey() { return S().live.lastKey; }
void IO_SetLastKey(int32_t k) {
    InputState& s = S();
    s.live.lastKey = k;
    s.pending.lastKey = k;
    s.pending.currentKey = 0;
}

int32_t IO_GetLastChar() { return S().live.lastChar; }
void IO_SetLastChar(int32_t c) {
    InputState& s = S();
    // Keeps the low byte and extends its sign: 65 stays 65, 321 becomes 65, and 233 becomes -23,
    // stored as 65513.
    const uint16_t value = uint16_t(int16_t(int8_t(c & 0xFF)));
    s.live.lastChar = value;
    s.pending.lastChar = value;
}

// The result lies in a buffer within the state: the next call overwrites it and IO_Reset frees it,
// so a caller copies what it wants to keep.
const char* IO_GetKeyboardStringUtf8() {
    InputState& s = S();
    char* out = s.keyboardStringUtf8;
    for (int32_t i = 0; i < kKeyboardStringUnits && s.live.keyboardString[i]; ++i)
        Utf8_Put(out, s.live.keyboardString[i]);
    *out = 0;
    return s.keyboardStringUtf8;
}

void IO_SetKeyboardString(const char* text) {
    InputState& s = S();
    int32_t n = 0;
    if (text) {
        const char* p = text;
        while (*p && n < kKeyboardStringUnits - 1) s.live.keyboardString[n++] = char16_t(Utf8_Next(p));
    }
    s.live.keyboardString[n] = 0;
    // With the length and the pending copy updated too, typing goes on after the new text and the
    // next snapshot does not restore the old one.
    s.keyboardStringLength = n;
    memcpy(s.pending.keyboardString, s.live.keyboardString, sizeof s.pending.keyboardString);
}

int32_t IO_GetKeyMap(int32_t k) {
    if (k > 255) return k;
    return ValidKey(k) ? S().keyMap[k] : 0;
}

void IO_SetKeyMap(int32_t k, int32_t value) {
    if (ValidKey(k)) S().keyMap[k] = value;
}

void IO_ResetKeyMap() {
    for (int32_t k = 0; k < kKeyCount; ++k) S().keyMap[k] = k;
}

int32_t IO_GetDeviceMouseX(int32_t d) { return ValidDevice(d) ? Window_GetDeviceX(d) : 0; }
int32_t IO_GetDeviceMouseY(int32_t d) { return ValidDevice(d) ? Window_GetDeviceY(d) : 0; }
int32_t IO_GetRawMouseX() { return S().live.rawMouseX; }
int32_t IO_GetRawMouseY() { return S().live.rawMouseY; }

namespace {
IOWaitHooks g_waitHooks{};

// With no isRunning hook the game counts as not running, so both waits return at once instead of
// looping for ever.
bool GameRunning() { return g_waitHooks.isRunning && g_waitHooks.isRunning(); }
void PumpMessages() {
    if (g_waitHooks.pumpMessages) g_waitHooks.pumpMessages();
}
}  // namespace

void IO_SetWaitHooks(const IOWaitHooks& hooks) { g_waitHooks = hooks; }

namespace {
const bool kIOSetWaitHooksListed = Module_RegisterHook("IO_SetWaitHooks",
    [] { return g_waitHooks.isRunning && g_waitHooks.pumpMessages; });
}  // namespace

// Both waits also end when the game is asked to stop meanwhile, so the window can still close.
void IO_WaitForKey() {
    // The reference is held across PumpMessages, so nothing run from the pump may call IO_Reset,
    // which deletes this state.
    InputState& s = S();
    // The last key is cleared first, or one pressed earlier would end the wait at once. The loop
    // watches the pending set because messages write there; the live set gets the key at the next
    // snapshot.
    s.live.lastKey = 0;
    s.pending.lastKey = 0;
    s.pending.currentKey = 0;
    while (s.pending.lastKey == 0 && GameRunning()) {
        PumpMessages();
        // Tested again right after pumping, so that a key or a stop request ends the wait without
        // another 50 ms of sleep.
        if (s.pending.lastKey != 0 || !GameRunning()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void IO_WaitForMouseButton() {
    InputState& s = S();
    s.live.lastMouseButton[0] = 0;
    // Same scheme as the key wait. IO_OnTouch does not set this field, so a touch reported there
    // does not end the wait.
    s.pending.lastMouseButton = 0;
    while (s.pending.lastMouseButton == 0 && GameRunning()) {
        PumpMessages();
        if (s.pending.lastMouseButton != 0 || !GameRunning()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The instance is used without a check, so it must not be null.
bool IO_InstanceContainsPoint(CInstance* instance, float x, float y) { return instance->CollisionPoint(x, y, true); }
