// Virtual buttons: rectangles in GUI coordinates that act as a key, or as a mouse button of
// device 0, while a pointer is down inside them. They come from the runner's options file and
// from virtual_key_add, are updated once a frame right after the snapshot (so their effect is
// part of the live set), drawn as white rectangles when shown, carried by saved games and all
// deleted when a room ends.
#pragma once

#include <cstdint>

class IBuffer;
class IniFile;

struct VirtualButton {
    uint16_t flags;  // kVirtualButtonInUse, kVirtualButtonShown
    uint16_t slot;   // the entry's own position; scripts hold slot + 1
    int32_t x1, y1;  // top-left corner
    int32_t x2, y2;  // x1 + w, y1 + h, exclusive
    int32_t w, h;
    int32_t u, v;    // texture position from the options file (not drawn)
    int32_t key;     // key code set while hit; 0: act as a mouse button instead
    int32_t mouseButton;
};

constexpr int32_t kVirtualButtonCount = 128;
constexpr uint16_t kVirtualButtonInUse = 1;
constexpr uint16_t kVirtualButtonShown = 2;
// Saved-game tag of the table.
constexpr int32_t kVirtualButtonSaveTag = 851;

// The first free entry, or null when the table is full or missing.
VirtualButton* IO_AddVirtualButton();
// Frees entry index when it exists.
void IO_DeleteVirtualButton(int32_t index);
void IO_DeleteAllVirtualButtons();
// The entry at index, null outside the table; the table's entry count (0 without a table).
VirtualButton* IO_GetVirtualButton(int32_t index);
int32_t IO_VirtualButtonCount();

// Saved games: s32 851, s32 count, then per entry s16 flags, s16 slot and ten s32 fields.
void IO_SaveVirtualButtons(IBuffer* buffer);
// False when the tag is not 851 (nothing more is read) or the section is cut short.
bool IO_LoadVirtualButtons(IBuffer* buffer);

// The vertices of the shown buttons, in window pixels: six (two triangles) per shown entry, at
// most max; the number written.
struct VirtualButtonVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
int32_t IO_BuildVirtualButtonVertices(VirtualButtonVertex* out, int32_t max);

// The overlay's drawing frame (window-pixel projection, render states) that the shown buttons
// are drawn inside; until it is set the buttons are not drawn.
void IO_SetOverlayDrawFrame(void (*begin)(), void (*end)());
