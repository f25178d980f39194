/*
 * Gives scripts the per-device mouse queries, the GUI layer's size and scale, and the virtual
 * keys. Each built-in reads its arguments, hands them to the input, IO or GUI module and turns the
 * answer into a script value, so no state is held here. The virtual button records belong to IO.
 * Scripts see a button as its slot number plus one, and the calls that take such a handle go
 * through one range check before touching the record. The registration at the end ties the script
 * names to these bodies.
 */
#include "Files/Function/Tazu_Input.h"

#include <cmath>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Graphics/Graphics_Gui.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_VirtualButtons.h"

#define TAZU_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

namespace {

// Scripts receive a yes or no as the real 1.0 or 0.0.
void Result(ScriptValue* result, bool b) { Value_MakeReal(result, b ? 1.0 : 0.0); }

// The entry of a script's handle, or null after reporting the error.
VirtualButton* ButtonOfHandle(int32_t handle) {
    // Handles run from 1 to the button count: with a count of 4, handle 4 reaches slot 3, while 0
    // and 5 are refused.
    if (handle < 1 || handle > IO_VirtualButtonCount()) {
        Error_ShowAction("Illegal virtual key handle", false);
        return nullptr;
    }
    return IO_GetVirtualButton(handle - 1);
}

bool DeviceToGui(int32_t device, float* gx, float* gy) {
    // On false, gx and gy are left untouched, so callers must test the answer before using them.
    if (device < 0 || device > 9) return false;
    GUI_WindowToGui(float(IO_GetDeviceMouseX(device)), float(IO_GetDeviceMouseY(device)), gx, gy);
    return true;
}

}  // namespace

// The script passes the device first and the button second, but the Mouse_ calls take the button
// first, hence the swapped indexes.
TAZU_BUILTIN(Tazu_MouseCheckButton) { Result(result, Mouse_CheckButton(Arg_Int32(args, 1), Arg_Int32(args, 0))); }
TAZU_BUILTIN(Tazu_MouseCheckButtonPressed) {
    Result(result, Mouse_CheckButtonPressed(Arg_Int32(args, 1), Arg_Int32(args, 0)));
}
TAZU_BUILTIN(Tazu_MouseCheckButtonReleased) {
    Result(result, Mouse_CheckButtonReleased(Arg_Int32(args, 1), Arg_Int32(args, 0)));
}

TAZU_BUILTIN(Tazu_MouseX) { Value_MakeReal(result, Input_GetDeviceMouseX(Arg_Int32(args, 0))); }
TAZU_BUILTIN(Tazu_MouseY) { Value_MakeReal(result, Input_GetDeviceMouseY(Arg_Int32(args, 0))); }
// The raw pair asks IO directly instead of going through Input_GetDeviceMouseX and
// Input_GetDeviceMouseY.
TAZU_BUILTIN(Tazu_MouseXRaw) { Value_MakeReal(result, IO_GetDeviceMouseX(Arg_Int32(args, 0))); }
TAZU_BUILTIN(Tazu_MouseYRaw) { Value_MakeReal(result, IO_GetDeviceMouseY(Arg_Int32(args, 0))); }

// A device outside 0..9 leaves the result undefined.
TAZU_BUILTIN(F_DeviceMouseXToGui) {
    float gx = 0.0f, gy = 0.0f;
    // Floor rounds towards minus infinity, so -0.5 becomes -1 and not 0 as a cast would give.
    if (DeviceToGui(Arg_Int32(args, 0), &gx, &gy)) Value_MakeReal(result, std::floor(double(gx)));
}
TAZU_BUILTIN(F_DeviceMouseYToGui) {
    float gx = 0.0f, gy = 0.0f;
    if (DeviceToGui(Arg_Int32(args, 0), &gx, &gy)) Value_MakeReal(result, std::floor(double(gy)));
}

TAZU_BUILTIN(F_DisplaySetGuiSize) {
    GUI_SetSize(Arg_Int32(args, 0), Arg_Int32(args, 1));
    Value_MakeReal(result, 0.0);
}

TAZU_BUILTIN(F_DisplaySetGuiMaximise) {
    // A scale that is not passed stays at 1: a single argument of 2 gives 2 across and 1 down.
    const float xScale = argc > 0 ? Arg_Float(args, 0) : 1.0f;
    const float yScale = argc > 1 ? Arg_Float(args, 1) : 1.0f;
    GUI_SetMaximise(xScale, yScale);
}

TAZU_BUILTIN(F_DisplayGetGuiWidth) { Value_MakeReal(result, GUI_GetWidth()); }
TAZU_BUILTIN(F_DisplayGetGuiHeight) { Value_MakeReal(result, GUI_GetHeight()); }

TAZU_BUILTIN(Tazu_AddVirtualKey) {
    const int32_t x = Arg_Int32(args, 0), y = Arg_Int32(args, 1);
    const int32_t w = Arg_Int32(args, 2), h = Arg_Int32(args, 3), key = Arg_Int32(args, 4);
    VirtualButton* b = IO_AddVirtualButton();
    // When no button can be had the script gets -1, which ButtonOfHandle later refuses like any
    // other value below 1.
    if (!b) {
        Value_MakeReal(result, -1.0);
        return;
    }
    b->x1 = x;
    b->y1 = y;
    b->w = w;
    b->h = h;
    // The sums are made unsigned because signed overflow is undefined in C++; an x of 100 and a
    // width of 50 give 150.
    b->x2 = int32_t(uint32_t(x) + uint32_t(w));
    b->y2 = int32_t(uint32_t(y) + uint32_t(h));
    b->key = key;
    b->u = b->v = 0;
    b->mouseButton = 0;
    // Plain assignment drops earlier flags; the shown flag is set separately by
    // Tazu_ShowVirtualKey.
    b->flags = kVirtualButtonInUse;
    Value_MakeReal(result, double(b->slot) + 1.0);
}

TAZU_BUILTIN(Tazu_DeleteVirtualKey) {
    const int32_t handle = Arg_Int32(args, 0);
    // The lookup serves only as the check here, since the delete call takes the slot, one less
    // than the handle.
    if (ButtonOfHandle(handle)) IO_DeleteVirtualButton(handle - 1);
}

TAZU_BUILTIN(Tazu_ShowVirtualKey) {
    if (VirtualButton* b = ButtonOfHandle(Arg_Int32(args, 0))) b->flags |= kVirtualButtonShown;
}

TAZU_BUILTIN(Tazu_HideVirtualKey) {
    // The complement is computed as an int, so it is cast back to the 16-bit width before masking.
    if (VirtualButton* b = ButtonOfHandle(Arg_Int32(args, 0))) b->flags &= uint16_t(~kVirtualButtonShown);
}

void Tazu_RegisterInputFunctions() {
    static const BuiltinRow kRows[] = {
        {"device_mouse_check_button", Tazu_MouseCheckButton, 2},
        {"device_mouse_check_button_pressed", Tazu_MouseCheckButtonPressed, 2},
        {"device_mouse_check_button_released", Tazu_MouseCheckButtonReleased, 2},
        {"device_mouse_x", Tazu_MouseX, 1},
        {"device_mouse_y", Tazu_MouseY, 1},
        {"device_mouse_raw_x", Tazu_MouseXRaw, 1},
        {"device_mouse_raw_y", Tazu_MouseYRaw, 1},
        {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
        {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1},
        {"display_set_gui_size", F_DisplaySetGuiSize, 2},
        {"display_set_gui_maximise", F_DisplaySetGuiMaximise, -1},
        {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
        {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
        {"virtual_key_add", Tazu_AddVirtualKey, 5},
        {"virtual_key_delete", Tazu_DeleteVirtualKey, 1},
        {"virtual_key_show", Tazu_ShowVirtualKey, 1},
        {"virtual_key_hide", Tazu_HideVirtualKey, 1},
    };
    Code_Function_RegisterRows(kRows, 0);
}
