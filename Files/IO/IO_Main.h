// The input state: keyboard and mouse as two sets of the same shape. The pending set is written
// by the window's message handlers whenever messages are pumped; the live set, which scripts,
// built-ins and the event phases read, changes only at fixed moments of the frame (the snapshot
// at the frame's input phase, recorded-input playback, the virtual buttons and script setters),
// so a frame sees one constant state however many messages arrive meanwhile.
//
// Key codes are virtual-key codes 0..255, mouse buttons 1 (left), 2 (right), 3 (middle), mouse
// devices 0..9 (device 0 is the system mouse, the only one the window feeds). Out-of-range keys,
// buttons and devices read as 0 and are ignored by writers.
#pragma once

#include <cstdint>

class IniFile;

// ---- start-up, frame and shutdown ---------------------------------------------------------
void IO_InitFileSystem();  // the platform file-system step of the engine's initialisation
// Start-up step "IO Init": the live pointer records, the input state, the key map, the record or
// playback file and the virtual-button table; connects the window's message handlers.
void IO_Init();
// Closes the record or playback file and frees the virtual-button table.
void IO_Shutdown();
// Back to the start: the files closed and every input state, key map and pointer record as before
// the first frame.
void IO_Reset();
// After each frame step: draws the shown virtual buttons.
void IO_EndFrameDraw();
// Forgets every key, button, wheel and typed-text state of both sets.
void IO_Clear();
// The virtual buttons of the runner's options file.
void IO_LoadVirtualButtonsIni(IniFile& options);
void IO_AnnounceGamepads();  // "gamepad discovered" events for the connected pads

// "-record" and "-playback": one file name for both; playback wins over recording.
void IO_SetRecordFile(const char* path);    // null turns recording off
void IO_SetPlaybackFile(const char* path);  // null turns playback off
bool IO_IsRecording();
bool IO_IsPlayingBack();
void IO_SetDirectInput(bool on);            // off with "-nodirectinput"
bool IO_DirectInputEnabled();

// The frame step's input phases: IO_Start first, the event phases later in the same step.
void IO_Start();
void IO_SnapshotKeyboardMouse();  // pending to live; IO_Start calls it
void Run_KeyboardEvents();
void Run_JoystickEvents();
void Run_MouseEvents();

// ---- the window's message handlers (pending set) --------------------------------------------
void IO_OnKeyDown(int32_t vk, bool repeat);
void IO_OnKeyUp(int32_t vk);
void IO_OnChar(int32_t code);
void IO_OnMouseMove(int32_t x, int32_t y);
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
void IO_OnWheelUp();
void IO_OnWheelDown();
// A finger of touch device 1..9: action 1 down, 2 moved, 0 up.
void IO_OnTouch(int32_t device, int32_t action, int32_t x, int32_t y);

// ---- pointer records -------------------------------------------------------------------------
// 128 records, a pending copy (written by the left mouse button and the snapshot) and a live copy
// that the main loop copies from it before every tick; only record 0 is fed on this platform.
struct PointerRecord {
    uint32_t state;  // bit 31: down
    int32_t x, y;    // window coordinates
    int32_t extra;
};
constexpr int32_t kPointerRecordCount = 128;
constexpr uint32_t kPointerDown = 0x80000003u;
PointerRecord IO_GetPointer(bool pending, int32_t index);
void IO_SetPointer(bool pending, int32_t index, const PointerRecord& record);

// ---- accessors of the live set ---------------------------------------------------------------
bool IO_KeyDown(int32_t k);
bool IO_KeyPressed(int32_t k);
bool IO_KeyReleased(int32_t k);
void IO_ClearKey(int32_t k);  // in all six key arrays
void IO_ResetKeys();
bool IO_MouseButtonDown(int32_t b, int32_t d);
bool IO_MouseButtonPressed(int32_t b, int32_t d);
bool IO_MouseButtonReleased(int32_t b, int32_t d);
void IO_ClearMouseButton(int32_t b, int32_t d);
bool IO_MouseWheelUp(int32_t d);
bool IO_MouseWheelDown(int32_t d);
int32_t IO_GetMouseButton(int32_t d);
void IO_SetMouseButton(int32_t b, int32_t d);
int32_t IO_GetLastMouseButton(int32_t d);
void IO_SetLastMouseButton(int32_t b, int32_t d);
int32_t IO_GetCurrentKey();
void IO_SetCurrentKey(int32_t k);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t k);
int32_t IO_GetLastChar();
void IO_SetLastChar(int32_t c);
// The live keyboard string as UTF-8 (each 16-bit unit as one to three bytes), valid until the
// next call.
const char* IO_GetKeyboardStringUtf8();
void IO_SetKeyboardString(const char* text);
int32_t IO_GetKeyMap(int32_t k);
void IO_SetKeyMap(int32_t k, int32_t value);
void IO_ResetKeyMap();
// Window position of a device as the last snapshot left it; 0 outside 0..9.
int32_t IO_GetDeviceMouseX(int32_t d);
int32_t IO_GetDeviceMouseY(int32_t d);
int32_t IO_GetRawMouseX();
int32_t IO_GetRawMouseY();
// keyboard_wait and mouse_wait: clear the last key (or button) and pump messages until one
// arrives.
void IO_WaitForKey();
void IO_WaitForMouseButton();
// What the waits need of the frame loop above: whether the game still runs, and the pump of the
// window's messages. The loop installs them when the process starts; without them a wait ends at once.
struct IOWaitHooks {
    bool (*isRunning)();
    void (*pumpMessages)();
};
void IO_SetWaitHooks(const IOWaitHooks& hooks);
