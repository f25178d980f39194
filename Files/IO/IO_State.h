// The input state's two sets as the input modules share them (the record and playback, virtual
// buttons and event phases work on the live set directly). Not for other areas: they use the
// accessors of Files/IO/IO_Main.h.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kKeyCount = 256;
constexpr int32_t kMouseDevices = 10;
constexpr int32_t kMouseButtons = 3;
constexpr int32_t kKeyboardStringUnits = 1025;  // 1,024 characters and the terminator

// What scripts, built-ins and the event phases read. Mouse flags of device d, button b (1..3)
// sit at d * 3 + b - 1.
struct LiveInputSet {
    uint16_t lastChar;
    char16_t keyboardString[kKeyboardStringUnits];
    int32_t lastKey;
    int32_t currentKey;
    uint8_t keyHeld[kKeyCount];
    uint8_t keyReleased[kKeyCount];
    uint8_t keyPressed[kKeyCount];
    int32_t lastMouseButton[kMouseDevices];
    int32_t mouseButton[kMouseDevices];
    uint8_t mouseHeld[kMouseDevices * kMouseButtons];
    uint8_t mouseReleased[kMouseDevices * kMouseButtons];
    uint8_t mousePressed[kMouseDevices * kMouseButtons];
    uint8_t wheelUp[kMouseDevices];
    uint8_t wheelDown[kMouseDevices];
    int32_t cursorX, cursorY;  // screen position of the cursor
    int32_t rawMouseX, rawMouseY;
    uint32_t virtualButtonMask;  // the buttons hit in the previous frame
};

// What the message handlers write; the mouse fields are device 0's.
struct PendingInputSet {
    uint8_t keyHeld[kKeyCount];
    uint8_t keyPressed[kKeyCount];
    uint8_t keyReleased[kKeyCount];
    int32_t currentKey;
    int32_t lastKey;
    int32_t previousCurrentKey;  // the key that becomes current again when the current one goes up
    uint16_t lastChar;
    char16_t keyboardString[kKeyboardStringUnits];
    uint8_t mouseHeld[kMouseButtons];
    uint8_t mousePressed[kMouseButtons];
    uint8_t mouseReleased[kMouseButtons];
    int32_t mouseButton;
    int32_t lastMouseButton;
    uint8_t wheelUp, wheelDown;
    int32_t mouseX, mouseY;  // window coordinates
    // Touch devices 1..9 (index 0 unused: device 0 is the mouse above).
    struct Touch {
        uint8_t held, pressed, released;
        int32_t x, y;
    } touch[kMouseDevices];
};

LiveInputSet& IO_Live();
PendingInputSet& IO_Pending();

// The file name of "-record" and "-playback".
const std::string& IO_RecordFileName();

// Whether the room point lies in the instance (the mouse phase's test).
class CInstance;
bool IO_InstanceContainsPoint(CInstance* instance, float x, float y);

// Recording and playback (IO_Record.cpp).
void IO_OpenRecordFile();
void IO_CloseRecordFile();
void IO_ReadRecordedFrame();
void IO_WriteRecordedFrame();

// The virtual-button table (IO_VirtualButtons.cpp).
void IO_CreateVirtualButtonTable();
void IO_FreeVirtualButtonTable();
void IO_UpdateVirtualButtons();
void IO_DrawVirtualButtons();
