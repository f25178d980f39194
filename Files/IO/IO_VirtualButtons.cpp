/*
 * Turns pointers inside on-screen rectangles into key and mouse button input. One shared table
 * holds the entries; a flags value of 0 marks a free one, and adding, deleting, updating and
 * drawing go by those flags. Each update compares the entries hit now with the mask kept in the
 * live input set, and so works out presses, holds and releases. The table must exist before a
 * button can be added, and both loaders create it when needed. Drawing builds triangles from the
 * shown entries and does nothing until a pair of drawing callbacks is set.
 */
#include "Files/IO/IO_VirtualButtons.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Support/IniFile.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"
#include "Platform/ModuleState.h"

namespace {

// Only this many entries can register a hit: the hit mask has one bit per entry.
constexpr int32_t kHitMaskEntries = 32;

// The one instance, g_table, is shared by the functions below. A null entries pointer means there
// is no table, and they test for it before touching an entry.
struct VirtualButtonTable {
    VirtualButton* entries = nullptr;  // kVirtualButtonCount entries while the table exists
    char* texture = nullptr;           // the options file's texture name (not drawn with)
    void (*beginDraw)() = nullptr;
    void (*endDraw)() = nullptr;
};

VirtualButtonTable g_table;

// A constant's value as a key code or button (0 when the name is no constant).
int32_t ConstantValue(const char* name) {
    ScriptValue value;
    Value_MakeUndefined(&value);
    if (!Constant_FindNoCase(name, &value)) return 0;
    int32_t n = 0;
    // The value may be stored as a real, a bool or an integer, so each kind is brought to 32 bits;
    // a 64-bit one keeps its low half, and other kinds leave 0.
    switch (Value_Kind(&value)) {
        case VALUE_REAL: case VALUE_BOOL: n = Double_ToInt32(value.real); break;
        case VALUE_INT32: n = value.v32; break;
        case VALUE_INT64: n = int32_t(value.v64); break;
        default: break;
    }
    Value_Free(&value);
    return n;
}

// A "VK_" name is looked up as a constant; otherwise the first byte itself is the code, so "A"
// gives 65 and "a" gives 97. Text starting with white space or "MB_" gives 0, which leaves the
// entry free to act as a mouse button.
int32_t DecodeKey(const char* text) {
    if (!text || !*text) return 0;
    if (strncmp(text, "VK_", 3) == 0) return ConstantValue(text);
    if (strncmp(text, "MB_", 3) == 0 || isspace(static_cast<unsigned char>(text[0]))) return 0;
    return static_cast<unsigned char>(text[0]);
}

int32_t DecodeButton(const char* text) {
    if (!text || strncmp(text, "MB_", 3) != 0) return 0;
    return ConstantValue(text);
}

// The three rules of a virtual button on one held / pressed / released triple.
void Apply(uint8_t* held, uint8_t* pressed, uint8_t* released, bool now, bool flip) {
    // A button down for three updates gives pressed, held, held, and then released on the update
    // after. The flags are only set here, so input from real devices already in the live set is
    // kept.
    if (now && flip) *pressed = 1;
    if (now && !flip) *held = 1;
    if (!now && flip) *released = 1;
}

}  // namespace

void IO_CreateVirtualButtonTable() {
    // A second call keeps the existing entries, which lets the loaders call this without checking.
    if (g_table.entries) return;
    g_table.entries = static_cast<VirtualButton*>(
        MemoryManager_Alloc(sizeof(VirtualButton) * kVirtualButtonCount, __FILE__, __LINE__, true));
    // Adding and deleting leave slot alone, so a reused entry keeps the same number.
    for (int32_t i = 0; i < kVirtualButtonCount; ++i) g_table.entries[i].slot = uint16_t(i);
}

void IO_FreeVirtualButtonTable() {
    MemoryManager_Free(g_table.entries);
    MemoryManager_Free(g_table.texture);
    // Clearing the pointers lets a later create build a new table. The drawing callbacks are kept.
    g_table.entries = nullptr;
    g_table.texture = nullptr;
}

// The entry stays free until the caller sets its flags, so two calls in a row return the same one.
// Deleting clears only the flags, so the caller must fill in every other field but slot, or old
// values remain.
VirtualButton* IO_AddVirtualButton() {
    if (!g_table.entries) return nullptr;
    for (int32_t i = 0; i < kVirtualButtonCount; ++i)
        if (g_table.entries[i].flags == 0) return &g_table.entries[i];
    return nullptr;
}

void IO_DeleteVirtualButton(int32_t index) {
    if (g_table.entries && index >= 0 && index < kVirtualButtonCount) g_table.entries[index].flags = 0;
}

void IO_DeleteAllVirtualButtons() {
    if (!g_table.entries) return;
    for (int32_t i = 0; i < kVirtualButtonCount; ++i) g_table.entries[i].flags = 0;
}

VirtualButton* IO_GetVirtualButton(int32_t index) {
    if (!g_table.entries || index < 0 || index >= kVirtualButtonCount) return nullptr;
    return &g_table.entries[index];
}

int32_t IO_VirtualButtonCount() { return g_table.entries ? kVirtualButtonCount : 0; }

// The options file is read while the game loads, before the start-up step that sets up the rest
// of the input state: the table is made here when it does not exist yet, so the file's buttons
// are kept.
void IO_LoadVirtualButtonsIni(IniFile& options) {
    IO_CreateVirtualButtonTable();
    const int32_t count = options.ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    const char* texture = options.ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", nullptr);
    if (texture) {
        // A texture name from an earlier load is released before it is replaced.
        MemoryManager_Free(g_table.texture);
        const size_t n = strlen(texture);
        g_table.texture = static_cast<char*>(MemoryManager_Alloc(uint32_t(n + 1), __FILE__, __LINE__, true));
        memcpy(g_table.texture, texture, n);
    }
    for (int32_t n = 0; n < count; ++n) {
        VirtualButton* b = IO_AddVirtualButton();
        if (!b) break;  // every later section would be skipped as well
        char section[32];
        snprintf(section, sizeof section, "IO_BUTTON_%d", n);
        b->x1 = options.ReadInt(section, "X", 0);
        b->y1 = options.ReadInt(section, "Y", 0);
        b->w = options.ReadInt(section, "W", 0);
        b->h = options.ReadInt(section, "H", 0);
        b->u = options.ReadInt(section, "U", 0);
        b->v = options.ReadInt(section, "V", 0);
        // Adding as unsigned makes huge values from the file wrap instead of overflowing a signed
        // integer. X 10 with W 50 gives x2 60, so 59 is inside and 60 is not.
        b->x2 = int32_t(uint32_t(b->x1) + uint32_t(b->w));
        b->y2 = int32_t(uint32_t(b->y1) + uint32_t(b->h));
        // The mask keeps codes within 0 to 255. If both KEY and BUTTON decode to something, the
        // update uses the key.
        b->key = DecodeKey(options.ReadString(section, "KEY", "")) & 0xFF;
        b->mouseButton = DecodeButton(options.ReadString(section, "BUTTON", "")) & 0xFF;
        // This claims the entry; without it the next pass would get the same one again. The shown
        // flag is not set, so buttons from the file start out undrawn.
        b->flags = kVirtualButtonInUse;
    }
}

// Works in two passes: first every active pointer is tested against the entries to build the hit
// mask, then each entry's key or button is set from that mask and the previous one. One pass could
// not do it, because several pointers may rest on the same button.
void IO_UpdateVirtualButtons() {
    if (!g_table.entries) return;
    LiveInputSet& live = IO_Live();
    uint32_t mask = 0;
    for (int32_t p = 0; p < kPointerRecordCount; ++p) {
        PointerRecord record = IO_GetPointer(false, p);
        if (!(record.state & 0x80000000u)) continue;
        float fx = 0.0f, fy = 0.0f;
        // Pointer records are in window coordinates and the rectangles in GUI coordinates, so the
        // point is converted before testing.
        GUI_WindowToGui(float(record.x), float(record.y), &fx, &fy);
        const int32_t gx = Double_ToInt32(fx), gy = Double_ToInt32(fy);
        for (int32_t i = 0; i < kHitMaskEntries; ++i) {
            const VirtualButton& b = g_table.entries[i];
            if (!(b.flags & kVirtualButtonInUse)) continue;
            // Overlapping entries all register, since the search does not stop at the first hit.
            if (b.x1 <= gx && gx < b.x2 && b.y1 <= gy && gy < b.y2) mask |= 1u << i;
        }
        // The state is cleared whether or not a button was hit, so a record has to be marked
        // active again to count in the next update.
        record.state = 0;
        IO_SetPointer(false, p, record);
    }
    // A set bit means the entry changed since the last update. With 011 before and 110 now,
    // changed is 101: entry 0 is released, entry 1 held and entry 2 pressed.
    const uint32_t changed = mask ^ live.virtualButtonMask;
    for (int32_t i = 0; i < kHitMaskEntries; ++i) {
        const VirtualButton& b = g_table.entries[i];
        if (!(b.flags & kVirtualButtonInUse)) continue;
        const bool now = (mask >> i) & 1u, flip = (changed >> i) & 1u;
        if (b.key != 0) {
            // Codes the file or a script gave outside the key range never register.
            if (b.key > 0 && b.key < kKeyCount)
                Apply(&live.keyHeld[b.key], &live.keyPressed[b.key], &live.keyReleased[b.key], now, flip);
        } else if (b.mouseButton >= 1 && b.mouseButton <= kMouseButtons) {
            // Buttons are numbered from 1 and the arrays from 0, so button 1 uses index 0.
            const int32_t m = b.mouseButton - 1;  // device 0
            Apply(&live.mouseHeld[m], &live.mousePressed[m], &live.mouseReleased[m], now, flip);
        }
    }
    // Stored only after the comparison, as the starting point for the next update.
    live.virtualButtonMask = mask;
}

int32_t IO_BuildVirtualButtonVertices(VirtualButtonVertex* out, int32_t max) {
    if (!g_table.entries) return 0;
    int32_t W = 0, H = 0;
    Graphics_GetBackBufferSize(&W, &H);
    const AppSurfaceRect r = AppSurface_GetDrawRect();
    const float ox = float(r.left), oy = float(r.top);
    const float guiW = float(GUI_GetWidth()), guiH = float(GUI_GetHeight());
    // The sizes are divisors below, so an empty GUI yields no vertices.
    if (guiW <= 0.0f || guiH <= 0.0f) return 0;
    // Takes the right and bottom margins to equal the left and top ones. With W 1280 and a left
    // margin of 160 the span is 960, so x 80 in a GUI 320 wide lands at 80 / 320 * 960 + 160 =
    // 400.
    const float spanX = float(W) - 2.0f * ox, spanY = float(H) - 2.0f * oy;
    int32_t n = 0;
    // Stops while a full set of six still fits, so out does not end in a partial triangle.
    for (int32_t i = 0; i < kVirtualButtonCount && n + 6 <= max; ++i) {
        const VirtualButton& b = g_table.entries[i];
        if (!(b.flags & kVirtualButtonShown)) continue;
        const float X1 = float(b.x1) / guiW * spanX + ox, Y1 = float(b.y1) / guiH * spanY + oy;
        const float X2 = float(b.x2) / guiW * spanX + ox, Y2 = float(b.y2) / guiH * spanY + oy;
        // Two triangles that share the diagonal from the top-left to the bottom-right corner.
        const float corners[6][2] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
        for (const auto& c : corners) out[n++] = VirtualButtonVertex{c[0], c[1], 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    return n;
}

namespace {
// Registered during static initialisation; the callback reports the hook as set only when both
// begin and end are present.
const bool kIOSetOverlayDrawFrameListed =
    Module_RegisterHook("IO_SetOverlayDrawFrame", [] { return g_table.beginDraw && g_table.endDraw; });
}  // namespace
void IO_SetOverlayDrawFrame(void (*begin)(), void (*end)()) {
    g_table.beginDraw = begin;
    g_table.endDraw = end;
}

void IO_DrawVirtualButtons() {
    if (!g_table.entries || !g_table.beginDraw || !g_table.endDraw) return;
    int32_t shown = 0;
    for (int32_t i = 0; i < kVirtualButtonCount; ++i)
        if (g_table.entries[i].flags & kVirtualButtonShown) ++shown;
    // Leaves before beginDraw, so a frame with no shown button changes no drawing state.
    if (shown == 0) return;
    // The vertices are copied into the batch as raw bytes, so the two types must have the same
    // size.
    static_assert(sizeof(VirtualButtonVertex) == sizeof(BatchVertex), "the batch's 24-byte vertex");
    VirtualButtonVertex vertices[kVirtualButtonCount * 6];
    const int32_t n = IO_BuildVirtualButtonVertices(vertices, kVirtualButtonCount * 6);
    if (n == 0) return;
    g_table.beginDraw();
    // If the batch gives no room the copy is skipped, but endDraw still runs so that it pairs with
    // beginDraw.
    if (void* v = batch_alloc(4, nullptr, sizeof(BatchVertex), n)) memcpy(v, vertices, sizeof(BatchVertex) * size_t(n));
    g_table.endDraw();
}

// Writes every entry, free ones included, so that positions survive a reload. Without a table the
// count is 0, which the loader accepts.
void IO_SaveVirtualButtons(IBuffer* buffer) {
    const int32_t count = IO_VirtualButtonCount();
    IBuffer_WriteNumber(buffer, eBuffer_S32, kVirtualButtonSaveTag);
    IBuffer_WriteNumber(buffer, eBuffer_S32, count);
    for (int32_t i = 0; i < count; ++i) {
        const VirtualButton& b = g_table.entries[i];
        IBuffer_WriteNumber(buffer, eBuffer_S16, int16_t(b.flags));
        IBuffer_WriteNumber(buffer, eBuffer_S16, int16_t(b.slot));
        for (int32_t field : {b.x1, b.y1, b.x2, b.y2, b.w, b.h, b.u, b.v, b.key, b.mouseButton})
            IBuffer_WriteNumber(buffer, eBuffer_S32, field);
    }
}

// A saved game is outside input: a count the table cannot hold reads every stored entry (so the
// rest of the buffer stays in step) but keeps only the first 128; a section cut short or a
// negative count fails.
bool IO_LoadVirtualButtons(IBuffer* buffer) {
    bool ok = true;
    if (Double_ToInt32(IBuffer_ReadNumber(buffer, eBuffer_S32, &ok)) != kVirtualButtonSaveTag || !ok) return false;
    const int32_t count = Double_ToInt32(IBuffer_ReadNumber(buffer, eBuffer_S32, &ok));
    if (!ok || count < 0) return false;
    // Made only after the tag and count have passed, so a refused section does not create a table.
    // Entries beyond the stored count keep what they held.
    IO_CreateVirtualButtonTable();
    for (int32_t i = 0; i < count; ++i) {
        VirtualButton b{};
        // The cast undoes the signed 16-bit storage: 40000 is saved as -25536 and comes back as
        // 40000.
        b.flags = uint16_t(Double_ToInt32(IBuffer_ReadNumber(buffer, eBuffer_S16, &ok)));
        if (ok) b.slot = uint16_t(Double_ToInt32(IBuffer_ReadNumber(buffer, eBuffer_S16, &ok)));
        for (int32_t* field : {&b.x1, &b.y1, &b.x2, &b.y2, &b.w, &b.h, &b.u, &b.v, &b.key, &b.mouseButton})
            if (ok) *field = Double_ToInt32(IBuffer_ReadNumber(buffer, eBuffer_S32, &ok));
        if (!ok) return false;
        // An entry is stored only once all its fields were read. If a later one is cut short,
        // those already stored stay in the table.
        if (i < kVirtualButtonCount) g_table.entries[i] = b;
    }
    return true;
}
