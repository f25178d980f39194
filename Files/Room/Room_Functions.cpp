// The room built-ins of the resource group that add rooms and change their stored records.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Platform/Double.h"

namespace {

void SetReal(ScriptValue* result, double d) {
    Value_Free(result);
    Value_MakeReal(result, d);
}

void F_RoomAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { SetReal(result, Room_Add()); }

void F_RoomDuplicate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    SetReal(result, Room_Duplicate(Arg_Int32(args, 0)));
}

void F_RoomAssign(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (!Room_Assign(Arg_Int32(args, 0), Arg_Int32(args, 1))) Error_ShowAction("Error assigning a room.", false);
}

void F_RoomInstanceAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_Get(Arg_Int32(args, 0));
    SetReal(result, room ? room->AddInstanceRecord(Arg_Float(args, 1), Arg_Float(args, 2), Arg_Int32(args, 3)) : -1);
}

// room_tile_add and room_tile_add_ext: the tile record, or -1.
void AddTile(ScriptValue* result, ScriptValue* args, float xscale, float yscale, uint32_t blend) {
    const int32_t background = Arg_Int32(args, 1);
    SetReal(result, -1);
    if (!Background_Exists(background)) {
        Error_ShowAction("Background does not exist.", false);
        return;
    }
    CRoom* room = Room_Get(Arg_Int32(args, 0));
    if (!room) return;
    SetReal(result, room->AddTile(background, Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4),
                                  Arg_Int32(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Int32(args, 8),
                                  xscale, yscale, blend));
}

void F_RoomTileAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    AddTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

void F_RoomTileAddExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    double alpha = Arg_Real(args, 11);
    if (!(alpha >= 0.0)) alpha = 0.0;
    if (alpha > 1.0) alpha = 1.0;
    const uint32_t blend = (uint32_t(Double_ToInt32(alpha * 255.0)) << 24) | 0xFFFFFFu;
    AddTile(result, args, Arg_Float(args, 9), Arg_Float(args, 10), blend);
}

void F_RoomTileClear(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CRoom* room = Room_Get(Arg_Int32(args, 0))) room->ClearTiles();
}

}  // namespace

void Room_RegisterFunctions() {
    Code_Function_Register("room_add", F_RoomAdd, 0, 1);
    Code_Function_Register("room_duplicate", F_RoomDuplicate, 1, 1);
    Code_Function_Register("room_assign", F_RoomAssign, 2, 1);
    Code_Function_Register("room_instance_add", F_RoomInstanceAdd, 4, 1);
    Code_Function_Register("room_tile_add", F_RoomTileAdd, 9, 1);
    Code_Function_Register("room_tile_add_ext", F_RoomTileAddExt, 12, 1);
    Code_Function_Register("room_tile_clear", F_RoomTileClear, 1, 1);
}
