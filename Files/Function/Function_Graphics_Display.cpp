// The display and window built-ins of the drawing group: the desktop and its modes, the main
// window's size, place, caption, cursor and colour, mouse positions, screenshots and single
// pixels of the current target.
#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_VectorQuality.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Code/Code_RunState.h"
#include "Platform/MemoryManager.h"
#include "Platform/Host.h"

namespace {

// Script calls about the display and window end here: the bodies turn arguments into plain numbers
// or text, hand them to the window, graphics or host layer and write the answer back. Nothing is
// kept in this code between calls. Desktop() supplies the size, depth and rate of host display 0,
// and mode changes go through ChangeMode, which also resets the device. Screenshots are cut to the
// client area first and then read, converted and written by SaveScreenRect. The two pixel readers
// share PixelAtRoomPoint and differ only in the bits they keep.
HostDisplayInfo Desktop() {
    HostDisplayInfo info{};
    if (!Host_GetDisplayInfo(0, &info)) {
        // Depth and rate get -1 so that a script can tell a failed query from a real answer. Width
        // and height have no such mark and start from the zeros of the empty initialiser.
        info.bitsPerPixel = -1;
        info.refreshRate = -1;
    }
    return info;
}

// A mode change with only the positive fields given; the device is reset whatever the answer.
bool ChangeMode(int32_t width, int32_t height, int32_t frequency, int32_t bits) {
    // The order changes here: this function takes frequency before bits, the host takes bits
    // before frequency. The closing false applies the mode, where F_DisplayTestAll passes true to
    // ask only.
    const bool changed = Host_SetDisplayMode(width, height, bits, frequency, false);
    Graphics_ResetDevice();
    return changed;
}

// Reads a rectangle of the screen and writes it as a PNG file with red first and every pixel
// opaque; nothing is written when the read fails.
void SaveScreenRect(const char* fileName, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t screenWidth = Window_GetClientWidth(), screenHeight = Window_GetClientHeight();
    // Width and height go in by address, so the read can hand back the size it really delivered.
    // The loop and the PNG below must use these values and not the ones the caller asked for.
    uint8_t* block = Screen_ReadPixels(screenWidth, screenHeight, x, y, &width, &height);
    if (!block) return;
    // Both sides are widened before the multiplication: 50000 by 50000 is 2500000000, which a
    // 32-bit signed product could not hold.
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i) {
        // Each pixel has four bytes, and the first and third change places. Bytes 30, 20, 10, 128
        // become 10, 20, 30 here and get 255 as the fourth on the next line.
        std::swap(block[i * 4], block[i * 4 + 2]);
        block[i * 4 + 3] = 0xFF;
    }
    // The block belongs to this function from the read on, so it is freed only after the file has
    // been written from it.
    write_png_file(fileName, block, width, height);
    MemoryManager_Free(block);
}

// Maps arguments 0 and 1 through the current view to a window pixel and reads that pixel. The same
// room point can therefore give another pixel once the view has moved.
uint32_t PixelAtRoomPoint(ScriptValue* args) {
    int32_t x = 0, y = 0;
    View_RoomToWindow(View_GetCurrent(), Arg_Real(args, 0), Arg_Real(args, 1), &x, &y);
    return Screen_GetPixel(x, y);
}

}  // namespace

// ---- the display ------------------------------------------------------------------------

void F_DisplayGetWidth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Desktop().width);
}

void F_DisplayGetHeight(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Desktop().height);
}

void F_DisplayGetColourDepth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Desktop().bitsPerPixel);
}

void F_DisplayGetFrequency(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // A driver that does not know the rate reports 0: that is a rate that could not be read.
    const int32_t rate = Desktop().refreshRate;
    // Both a reported 0 and the -1 of a failed query come out as -1, while 60 stays 60.
    Value_SetReal(result, rate > 0 ? rate : -1);
}

void F_DisplayGetOrientation(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, 0); }

void F_DisplaySetSize(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The zeros leave frequency and depth out of the request: 1920 and 1080 ask for that size and
    // nothing else.
    Value_SetReal(result, ChangeMode(Arg_Int32(args, 0), Arg_Int32(args, 1), 0, 0) ? 1 : 0);
}

void F_DisplaySetColourDepth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, ChangeMode(0, 0, 0, Arg_Int32(args, 0)) ? 1 : 0);
}

void F_DisplaySetFrequency(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, ChangeMode(0, 0, Arg_Int32(args, 0), 0) ? 1 : 0);
}

void F_DisplaySetAll(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, ChangeMode(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3)) ? 1 : 0);
}

void F_DisplayTestAll(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Argument 3 stands before argument 2 because the host wants the depth before the rate.
    // ChangeMode is left out on purpose of the call: a mere question must not reset the device.
    const bool possible =
        Host_SetDisplayMode(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 3), Arg_Int32(args, 2), true);
    Value_SetReal(result, possible ? 1 : 0);
}

void F_DisplayReset(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Both wishes are stored before the countdown is set, so they are in place by the time it runs
    // out.
    Graphics_SetWantedMultisample(Arg_Int32(args, 0));
    Graphics_SetVsync(Arg_Bool(args, 1));
    Graphics_SetResetCountdown(1);
}

void F_DisplayMouseGetX(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    int32_t x = 0, y = 0;
    // The host gives both coordinates in one call, and the one not asked for is dropped. These are
    // desktop coordinates, not window ones.
    Host_GetGlobalMouse(&x, &y);
    Value_SetReal(result, x);
}

void F_DisplayMouseGetY(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    int32_t x = 0, y = 0;
    Host_GetGlobalMouse(&x, &y);
    Value_SetReal(result, y);
}

void F_DisplayMouseSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t x = Arg_Int32(args, 0), y = Arg_Int32(args, 1);
    // Without this test a game in the background would pull the pointer away from the program the
    // player is using.
    if (Window_HasFocus()) Host_WarpMouse(x, y);
}

void F_DrawEnableDrawEvent(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Run_SetDrawEnabled(Arg_Bool(args, 0));
}

void F_DisplayGetVertexBufferMethod(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Batch_GetMethod());
}

void F_DisplayGetAlternateSync(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Graphics_GetManualVsync() ? 1 : 0);
}

void F_DisplaySetVertexBufferMethod(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t method = Arg_Int32(args, 0);
    // The flush comes first so that what is already batched goes out under the method it was
    // collected with. Setting the new method first would flush it under the wrong one.
    batch_flush();
    Batch_SetMethod(method);
    Value_SetReal(result, 0);
}

void F_DisplaySetAlternateSync(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Graphics_SetManualVsync(Arg_Bool(args, 0));
    Value_SetReal(result, 0);
}

void F_DisplaySetUiVisibility(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, 0); }

void F_DrawEnableSwfAa(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    VectorQuality_SetAntialias(Arg_Bool(args, 0));
}

void F_DrawSetSwfAaLevel(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The level is passed on as a real number with no limit applied here.
    VectorQuality_SetLevel(Arg_Real(args, 0));
}

void F_DrawGetSwfAaLevel(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, VectorQuality_GetLevel());
}

// ---- the window -------------------------------------------------------------------------

// The window's frame, visibility and stacking are the desktop's to decide here: these answer
// as a plain framed window does and change nothing.
void F_WindowIgnoredSetter(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}
void F_WindowGetVisible(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, 1); }
void F_WindowGetZero(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, 0); }

void F_WindowSetFullscreen(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetFullscreen(Arg_Bool(args, 0));
}

void F_WindowGetFullscreen(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetFullscreen() ? 1 : 0);
}

void F_WindowSetCaption(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetCaption(Arg_String(args, 0));
}

void F_WindowGetCaption(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // The caption is the one text answer among these built-ins, so it goes through
    // Value_MakeString and not Value_SetReal.
    Value_MakeString(result, Window_GetCaption());
}

void F_WindowSetCursor(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetCursor(Arg_Int32(args, 0));
}

void F_WindowGetCursor(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetCursor());
}

void F_WindowSetColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The cast keeps the bits of a negative number: -1 becomes 0xFFFFFFFF.
    Window_SetColour(uint32_t(Arg_Int32(args, 0)));
}

void F_WindowGetColour(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetColour());
}

void F_WindowSetMinWidth(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetMinWidth(Arg_Int32(args, 0));
}

void F_WindowSetMaxWidth(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetMaxWidth(Arg_Int32(args, 0));
}

void F_WindowSetMinHeight(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetMinHeight(Arg_Int32(args, 0));
}

void F_WindowSetMaxHeight(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetMaxHeight(Arg_Int32(args, 0));
}

void F_WindowSetPosition(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetPosition(Arg_Int32(args, 0), Arg_Int32(args, 1));
}

void F_WindowSetSize(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetSize(Arg_Int32(args, 0), Arg_Int32(args, 1));
}

void F_WindowSetRectangle(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetRectangle(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3));
}

void F_WindowCenter(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    HostWindow* window = Window_GetHandle();
    HostRect outer;
    // Without a window, or without a readable rectangle, the window stays where it is and no error
    // is raised.
    if (!window || !Host_GetWindowRect(window, &outer)) return;
    int32_t desktopWidth = 0, desktopHeight = 0;
    // The desktop size comes from the record of adapter 0 when there is one, and from a fresh host
    // query otherwise.
    if (const AdapterRecord* first = Graphics_GetAdapter(0)) {
        desktopWidth = first->desktopWidth;
        desktopHeight = first->desktopHeight;
    } else {
        const HostDisplayInfo info = Desktop();
        desktopWidth = info.width;
        desktopHeight = info.height;
    }
    const int32_t width = outer.right - outer.left, height = outer.bottom - outer.top;
    // The outer size includes the frame, so the window is centred as the player sees it and keeps
    // its size. On a 1920 by 1080 desktop an outer size of 816 by 519 lands at 552, 280, as 561 /
    // 2 drops the half. A window wider than the desktop gets a negative x.
    Host_MoveWindow(window, (desktopWidth - width) / 2, (desktopHeight - height) / 2, width, height);
}

void F_WindowGetX(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, Window_GetX()); }
void F_WindowGetY(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, Window_GetY()); }

void F_WindowGetWidth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetClientWidth());
}

void F_WindowGetHeight(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetClientHeight());
}

void F_WindowGetVisibleRects(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const double x1 = Arg_Real(args, 0), y1 = Arg_Real(args, 1), x2 = Arg_Real(args, 2), y2 = Arg_Real(args, 3);
    const int32_t count = Graphics_GetAdapterCount();
    // At least one row is asked for, so the request is not for zero bytes when there is no
    // adapter. The rows below count on the block starting as zeros.
    double* values = static_cast<double*>(
        MemoryManager_Alloc(uint32_t(std::max(count, 1)) * 8u * sizeof(double), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < count; ++i) {
        double* row = values + size_t(i) * 8;
        const AdapterRecord* a = Graphics_GetAdapter(i);
        if (!a) continue;  // eight zeros
        const double left = a->desktopX, top = a->desktopY;
        // The position becomes a double before the size is added, so the sum can't overflow 32
        // bits.
        const double right = double(a->desktopX) + a->desktopWidth, bottom = double(a->desktopY) + a->desktopHeight;
        // The comparisons are strict, so a rectangle that only touches an edge does not count as
        // overlapping and leaves four zeros. With adapters at 0 to 1920 and 1920 to 3840, a
        // rectangle from 1800 to 2200 gives 1800 to 1920 in the first row and 1920 to 2200 in the
        // second.
        if (x2 > left && x1 < right && y2 > top && y1 < bottom) {
            row[0] = std::max(x1, left);
            row[1] = std::max(y1, top);
            row[2] = std::min(x2, right);
            row[3] = std::min(y2, bottom);
        }
        // The adapter's own edges are written with or without an overlap, so a script can still
        // tell where that screen lies.
        row[4] = left;
        row[5] = top;
        row[6] = right;
        row[7] = bottom;
    }
    // The number count follows the adapters, not the size of the block: with no adapter it is 0,
    // although one row was allocated.
    Builtin_MakeRealArray(result, values, count * 8);
    MemoryManager_Free(values);
}

void F_WindowMouseGetX(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetDeviceX(0));
}

void F_WindowMouseGetY(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Window_GetDeviceY(0));
}

void F_WindowMouseSet(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Window_SetMousePosition(Arg_Int32(args, 0), Arg_Int32(args, 1));
}

void F_WindowViewMouseGetX(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Window_GetViewMouseX(Arg_Int32(args, 0)));
}

void F_WindowViewMouseGetY(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Window_GetViewMouseY(Arg_Int32(args, 0)));
}

void F_WindowViewsMouseGetX(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Input_GetDeviceMouseX(0));
}

void F_WindowViewsMouseGetY(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Input_GetDeviceMouseY(0));
}

// ---- screenshots and pixels -------------------------------------------------------------

void F_ScreenSave(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* fileName = Arg_String(args, 0);
    SaveScreenRect(fileName, 0, 0, Window_GetClientWidth(), Window_GetClientHeight());
}

void F_ScreenSavePart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* fileName = Arg_String(args, 0);
    // The 64-bit values keep the clipping sums below from overflowing, even for a start near the
    // lowest 32-bit number.
    int64_t x = Arg_Int32(args, 1), y = Arg_Int32(args, 2), width = Arg_Int32(args, 3), height = Arg_Int32(args, 4);
    const int64_t clientWidth = Window_GetClientWidth(), clientHeight = Window_GetClientHeight();
    if (x < 0) {
        // The width shrinks before x is set to 0, since x is the amount to take off. From x = -10
        // and width 100 come x = 0 and width 90.
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    // This cuts the far side: x = 600 and width 100 in a client area 640 wide leave 40. A start
    // beyond the edge makes the width negative, which the next test catches.
    width = std::min(width, clientWidth - x);
    height = std::min(height, clientHeight - y);
    if (width <= 0 || height <= 0) return;
    // The casts back to 32 bits lose nothing, as all four values now lie within the client size.
    SaveScreenRect(fileName, int32_t(x), int32_t(y), int32_t(width), int32_t(height));
}

void F_DrawGetPixel(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The mask drops the top byte, so the answer lies between 0 and 16777215.
    Value_SetReal(result, PixelAtRoomPoint(args) & 0xFFFFFFu);
}

void F_DrawGetPixelExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // All 32 bits stay, as an unsigned number: a pixel with its top byte at 255 answers above
    // 4278190079 and not below zero.
    Value_SetReal(result, PixelAtRoomPoint(args));
}
