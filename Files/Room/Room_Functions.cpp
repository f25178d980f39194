// The room built-ins of the resource group: names, and changes of the stored room records from
// which a room is built when it next starts (the running room is a copy and keeps its state).
// A missing room or a slot outside 0 to 7 leaves the setters without effect.
#include <cstdint>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Platform/Double.h"

namespace {

// Gives the functions below one shared signature in which only result and args are named. The
// argument count stays unnamed, so a body cannot test it and reads fixed positions.
#define ROOM_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

// Argument 0 is the room number in every built-in that goes through here. The answer can be null,
// so each caller tests it before touching the record.
CRoom* RoomArg(ScriptValue* args) { return Room_Get(Arg_Int32(args, 0)); }

// The background or view slot of argument 1, null for a missing room or a slot outside 0 to 7.
RoomBackground* BackgroundSlot(ScriptValue* args) {
    CRoom* room = RoomArg(args);
    const int32_t n = Arg_Int32(args, 1);
    // The range is tested before the array is indexed, so -1 or kRoomBackgroundCount gives null
    // instead of a read outside the array. The slots are pointers, and the callers' null test
    // covers an empty one too.
    return room && n >= 0 && n < kRoomBackgroundCount ? room->backgrounds[n] : nullptr;
}
RoomView* ViewSlot(ScriptValue* args) {
    CRoom* room = RoomArg(args);
    const int32_t n = Arg_Int32(args, 1);
    return room && n >= 0 && n < kRoomViewCount ? room->views[n] : nullptr;
}

// Gives the field its own copy of text. The old string is freed before the copy is made, so text
// must not point into the field's present string. A null text is stored as a copy of the empty
// string.
void ReplaceText(char** field, const char* text) {
    Mem_Free(*field);
    *field = String_Copy(text ? text : "");
}

ROOM_BUILTIN(F_RoomGetName) {
    // What result held is released before the string overwrites it.
    Value_Free(result);
    Value_MakeString(result, Room_GetName(Arg_Int32(args, 0)));
}
ROOM_BUILTIN(F_RoomExists) { Value_SetReal(result, Room_Exists(Arg_Int32(args, 0)) ? 1 : 0); }
ROOM_BUILTIN(F_RoomSetWidth) {
    if (CRoom* room = RoomArg(args)) room->width = Arg_Int32(args, 1);
}
ROOM_BUILTIN(F_RoomSetHeight) {
    if (CRoom* room = RoomArg(args)) room->height = Arg_Int32(args, 1);
}
ROOM_BUILTIN(F_RoomSetCaption) {
    if (CRoom* room = RoomArg(args)) ReplaceText(&room->caption, Arg_String(args, 1));
}
ROOM_BUILTIN(F_RoomSetPersistent) {
    if (CRoom* room = RoomArg(args)) room->persistent = Arg_Bool(args, 1) ? 1 : 0;
}
ROOM_BUILTIN(F_RoomSetCode) {
    if (CRoom* room = RoomArg(args)) ReplaceText(&room->creationCodeText, Arg_String(args, 1));
}
ROOM_BUILTIN(F_RoomSetBackgroundColour) {
    if (CRoom* room = RoomArg(args)) {
        // The cast keeps the 32 bits of the script's number: -1 is stored as 0xFFFFFFFF.
        room->colour = uint32_t(Arg_Int32(args, 1));
        room->showColour = Arg_Bool(args, 2) ? 1 : 0;
    }
}
ROOM_BUILTIN(F_RoomSetBackground) {
    RoomBackground* b = BackgroundSlot(args);
    if (!b) return;
    b->visible = Arg_Bool(args, 2) ? 1 : 0;
    b->foreground = Arg_Bool(args, 3) ? 1 : 0;
    // The background number is stored as given; unlike AddTile, nothing here checks that it
    // exists.
    b->index = Arg_Int32(args, 4);
    b->x = Arg_Float(args, 5);
    b->y = Arg_Float(args, 6);
    b->tileHorizontal = Arg_Bool(args, 7) ? 1 : 0;
    b->tileVertical = Arg_Bool(args, 8) ? 1 : 0;
    b->hspeed = Arg_Float(args, 9);
    b->vspeed = Arg_Float(args, 10);
    b->alpha = Arg_Float(args, 11);
    // No argument carries a scale, so each call resets both factors to 1 and drops whatever scale
    // the slot had before.
    b->xscale = 1.0f;
    b->yscale = 1.0f;
}
// Overwrites the slot's fields from arguments 2 to 15. The view rectangle is read as floats, while
// the port rectangle, borders and speeds are read as whole numbers.
ROOM_BUILTIN(F_RoomSetView) {
    RoomView* v = ViewSlot(args);
    if (!v) return;
    v->visible = Arg_Bool(args, 2) ? 1 : 0;
    v->xview = Arg_Float(args, 3);
    v->yview = Arg_Float(args, 4);
    v->wview = Arg_Float(args, 5);
    v->hview = Arg_Float(args, 6);
    v->xport = Arg_Int32(args, 7);
    v->yport = Arg_Int32(args, 8);
    v->wport = Arg_Int32(args, 9);
    v->hport = Arg_Int32(args, 10);
    v->hborder = Arg_Int32(args, 11);
    v->vborder = Arg_Int32(args, 12);
    v->hspeed = Arg_Int32(args, 13);
    v->vspeed = Arg_Int32(args, 14);
    v->object = Arg_Int32(args, 15);
}
// Changes only the visible flag and the port rectangle; the view rectangle, borders, speeds and
// followed object keep their values. The port starts at argument 3 here, but at argument 7 in
// F_RoomSetView.
ROOM_BUILTIN(F_RoomSetViewport) {
    RoomView* v = ViewSlot(args);
    if (!v) return;
    v->visible = Arg_Bool(args, 2) ? 1 : 0;
    v->xport = Arg_Int32(args, 3);
    v->yport = Arg_Int32(args, 4);
    v->wport = Arg_Int32(args, 5);
    v->hport = Arg_Int32(args, 6);
}
// Answers an array of five reals: visible, then the port's x, y, width and height. A missing room
// or slot gives five zeros, which a script cannot tell from a hidden view whose port is all zero.
ROOM_BUILTIN(F_RoomGetViewport) {
    const RoomView* v = ViewSlot(args);
    const double numbers[5] = {v ? double(v->visible) : 0.0, v ? double(v->xport) : 0.0, v ? double(v->yport) : 0.0,
                               v ? double(v->wport) : 0.0, v ? double(v->hport) : 0.0};
    Value_Free(result);
    Value_MakeUndefined(result);
    result->arr = ValueArray_Create(result);
    // The kind changes only once arr holds the new array, so result is never marked as an array
    // without having one. Both must be set before the elements are stored.
    result->kind = VALUE_ARRAY;
    for (int32_t k = 0; k < 5; ++k) {
        ScriptValue n;
        Value_MakeReal(&n, numbers[k]);
        Array_SetElement(result, &n, k);
    }
}
ROOM_BUILTIN(F_RoomSetViewEnabled) {
    if (CRoom* room = RoomArg(args)) room->viewsEnabled = Arg_Bool(args, 1) ? 1 : 0;
}
ROOM_BUILTIN(F_RoomInstanceClear) {}
ROOM_BUILTIN(F_RoomGetCamera) {
    const RoomView* v = ViewSlot(args);
    // -1 stands for a missing room or slot.
    Value_SetReal(result, v ? v->cameraId : -1);
}
ROOM_BUILTIN(F_RoomSetCamera) {
    if (RoomView* v = ViewSlot(args)) v->cameraId = Arg_Int32(args, 2);
}

#undef ROOM_BUILTIN

void F_RoomAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, Room_Add()); }

void F_RoomDuplicate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Room_Duplicate(Arg_Int32(args, 0)));
}

void F_RoomAssign(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Both numbers are passed on in the script's order. A failure is shown as an error, and result
    // is left unwritten either way.
    if (!Room_Assign(Arg_Int32(args, 0), Arg_Int32(args, 1))) Error_ShowAction("Error assigning a room.", false);
}

void F_RoomInstanceAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_Get(Arg_Int32(args, 0));
    Value_SetReal(result, room ? room->AddInstanceRecord(Arg_Float(args, 1), Arg_Float(args, 2), Arg_Int32(args, 3)) : -1);
}

// room_tile_add and room_tile_add_ext: the tile record, or -1.
void AddTile(ScriptValue* result, ScriptValue* args, float xscale, float yscale, uint32_t blend) {
    const int32_t background = Arg_Int32(args, 1);
    // Written first, so that both early exits below answer -1. The background is checked before
    // the room: a missing background shows an error even if the room is missing too, while a
    // missing room alone is silent.
    Value_SetReal(result, -1);
    if (!Background_Exists(background)) {
        Error_ShowAction("Background does not exist.", false);
        return;
    }
    CRoom* room = Room_Get(Arg_Int32(args, 0));
    if (!room) return;
    Value_SetReal(result, room->AddTile(background, Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4),
                                  Arg_Int32(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Int32(args, 8),
                                  xscale, yscale, blend));
}

void F_RoomTileAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Scale 1 and a blend with all bits set, the same blend that F_RoomTileAddExt builds for alpha
    // 1.
    AddTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

void F_RoomTileAddExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double alpha = Arg_Real(args, 11);
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    // With the upper limit below, alpha * 255 stays within 0 to 255 and fits the top byte.
    if (!(alpha >= 0.0)) alpha = 0.0;
    if (alpha > 1.0) alpha = 1.0;
    // Alpha goes in the top byte over white: 0.2 gives 51, or 0x33, and so 0x33FFFFFF; 0 gives
    // 0x00FFFFFF.
    const uint32_t blend = (uint32_t(Double_ToInt32(alpha * 255.0)) << 24) | 0xFFFFFFu;
    AddTile(result, args, Arg_Float(args, 9), Arg_Float(args, 10), blend);
}

void F_RoomTileClear(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CRoom* room = Room_Get(Arg_Int32(args, 0))) room->ClearTiles();
}

}  // namespace

// The first number after each function is its argument count. Since the bodies do not check what
// they were given, it must cover the highest position read: F_RoomSetBackground reads 0 to 11 and
// is registered with 12. Change the two together.
void Room_RegisterFunctions() {
    const bool newFormat = Game_IsNewFormat();
    Code_Function_Register("room_name", F_RoomGetName, 1, 1);
    Code_Function_Register("room_get_name", F_RoomGetName, 1, 1);
    Code_Function_Register("room_exists", F_RoomExists, 1, 1);
    Code_Function_Register("room_set_width", F_RoomSetWidth, 2, 1);
    Code_Function_Register("room_set_height", F_RoomSetHeight, 2, 1);
    Code_Function_Register("room_set_caption", F_RoomSetCaption, 2, 1);
    Code_Function_Register("room_set_persistent", F_RoomSetPersistent, 2, 1);
    Code_Function_Register("room_set_code", F_RoomSetCode, 2, 1);
    Code_Function_Register("room_set_background_color", F_RoomSetBackgroundColour, 3, 1);
    Code_Function_Register("room_set_background_colour", F_RoomSetBackgroundColour, 3, 1);
    Code_Function_Register("room_set_background", F_RoomSetBackground, 12, 1);
    // The format decides which names are registered here: room_set_view for the old one, the
    // viewport pair for the new one.
    if (!newFormat) {
        Code_Function_Register("room_set_view", F_RoomSetView, 16, 1);
    } else {
        Code_Function_Register("room_set_viewport", F_RoomSetViewport, 7, 1);
        Code_Function_Register("room_get_viewport", F_RoomGetViewport, 2, 1);
    }
    Code_Function_Register("room_set_view_enabled", F_RoomSetViewEnabled, 2, 1);
    Code_Function_Register("room_add", F_RoomAdd, 0, 1);
    Code_Function_Register("room_duplicate", F_RoomDuplicate, 1, 1);
    Code_Function_Register("room_assign", F_RoomAssign, 2, 1);
    Code_Function_Register("room_instance_add", F_RoomInstanceAdd, 4, 1);
    Code_Function_Register("room_instance_clear", F_RoomInstanceClear, 1, 1);
    Code_Function_Register("room_tile_add", F_RoomTileAdd, 9, 1);
    Code_Function_Register("room_tile_add_ext", F_RoomTileAddExt, 12, 1);
    Code_Function_Register("room_tile_clear", F_RoomTileClear, 1, 1);
    // The camera pair, like the viewport pair, is registered only for the new format.
    if (newFormat) {
        Code_Function_Register("room_get_camera", F_RoomGetCamera, 2, 1);
        Code_Function_Register("room_set_camera", F_RoomSetCamera, 3, 1);
    }
}
