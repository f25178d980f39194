// The tile built-ins: single tiles of the current room by id, adding and finding tiles, and the
// tiles of one depth taken together as a layer.
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Class.h"

#include <vector>

namespace {

// Lets scripts read, change, add, find and delete the tiles of the current room. The single-tile
// getters and setters look the id up afresh on each call through TileArg and then work on the
// room's own entry. Scripts hold tile ids, while the room's array is reached by index, so results
// are turned back into ids before they leave. The layer calls pass a depth to the room and let it
// pick the tiles. With no current room, lookups by id report or give a fallback value, and the
// layer changes do nothing.
constexpr const char* kNoTile = "Tile does not exist.";

// The running tile named by argument 0 in the current room; reports a missing one.
RunningTile* TileArg(ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    // With no room the index becomes -1, so the first half of the next test stops the second half
    // from reading through a null room.
    const int32_t at = room ? room->FindTile(Arg_Int32(args, 0)) : -1;
    if (at < 0 || at >= room->tileCount) {
        Error_ShowAction(kNoTile, false);
        return nullptr;
    }
    // Points into the room's array and is not a copy, which is how the setters change the tile
    // itself. Use it at once and do not keep it across adding or deleting tiles.
    return &room->tiles[at];
}

// The getters give 0 for a missing tile.
template <typename Field>
void Get(ScriptValue* result, ScriptValue* args, Field&& field) {
    // The lookup reports a missing tile itself, so the 0 given below comes with an error; the
    // number alone does not tell it from a real 0.
    const RunningTile* t = TileArg(args);
    Value_SetReal(result, t ? double(field(*t)) : 0.0);
}

void IdArray(ScriptValue* result, const std::vector<int32_t>& ids) {
    // Lets go of what the result held before its fields are overwritten with the new array.
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    // Runs from the last id to the first, so the first store is at the highest index. The order of
    // the ids is kept: for 7, 9 it stores 9 at 1 and then 7 at 0. The counter must be signed, or
    // it could not fall below 0 to end the loop.
    for (int32_t i = int32_t(ids.size()) - 1; i >= 0; --i) {
        ScriptValue v;
        Value_MakeReal(&v, ids[size_t(i)]);
        Array_StoreElement(result, &v, i);
    }
}

}  // namespace

void F_TileGetX(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Get(r, a, [](auto& t) { return t.x; }); }
void F_TileGetY(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { Get(r, a, [](auto& t) { return t.y; }); }
void F_TileGetLeft(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.left; });
}
void F_TileGetTop(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.top; });
}
void F_TileGetWidth(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.width; });
}
void F_TileGetHeight(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.height; });
}
void F_TileGetDepth(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.depth; });
}
void F_TileGetVisible(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    // Made into exactly 1 or 0, the same two values that F_TileSetVisible stores.
    Get(r, a, [](auto& t) { return t.visible ? 1 : 0; });
}
void F_TileGetXScale(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.xscale; });
}
void F_TileGetYScale(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.yscale; });
}
void F_TileGetBlend(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.blend; });
}
void F_TileGetAlpha(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.alpha; });
}
void F_TileGetBackground(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {
    Get(r, a, [](auto& t) { return t.background; });
}

void F_TileSetVisible(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) t->visible = Arg_Bool(args, 1) ? 1 : 0;
}

void F_TileSetBackground(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Whether or not that background exists: drawing skips a missing one.
    if (RunningTile* t = TileArg(args)) t->background = Arg_Int32(args, 1);
}

// Replaces the tile's source rectangle as a whole. The four numbers are stored as given, with no
// test against the size of the background.
void F_TileSetRegion(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) {
        t->left = Arg_Int32(args, 1);
        t->top = Arg_Int32(args, 2);
        t->width = Arg_Int32(args, 3);
        t->height = Arg_Int32(args, 4);
    }
}

void F_TileSetPosition(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) {
        t->x = Arg_Float(args, 1);
        t->y = Arg_Float(args, 2);
    }
}

void F_TileSetDepth(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) t->depth = Arg_Float(args, 1);
}

void F_TileSetScale(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) {
        t->xscale = Arg_Float(args, 1);
        t->yscale = Arg_Float(args, 2);
    }
}

void F_TileSetBlend(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) t->blend = Arg_Int32(args, 1);
}

void F_TileSetAlpha(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (RunningTile* t = TileArg(args)) t->alpha = Arg_Float(args, 1);
}

void F_TileGetCount(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    const CRoom* room = Room_GetCurrent();
    // Also the upper bound for F_TileGetId: a script can walk the tiles with indexes from 0 to
    // this number less one.
    Value_SetReal(result, room ? room->tileCount : 0);
}

void F_TileGetId(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const CRoom* room = Room_GetCurrent();
    const int32_t at = Arg_Int32(args, 0);
    // The argument is an index here, not an id. With 3 tiles, 0 to 2 give ids, while 3, a negative
    // index or no room gives -1.
    Value_SetReal(result, room && at >= 0 && at < room->tileCount ? room->tiles[at].id : -1);
}

void F_TileGetIds(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    const CRoom* room = Room_GetCurrent();
    // Returns before the result is touched, so with no tiles the script does not get an empty
    // array.
    if (!room || room->tileCount <= 0) return;
    if (argc != 0) {
        Error_ShowAction("Incorrect argument count", false);
        return;
    }
    std::vector<int32_t> ids;
    // Ids are gathered in array order, so element i of the result matches F_TileGetId(i) until the
    // tiles change.
    for (int32_t i = 0; i < room->tileCount; ++i) ids.push_back(room->tiles[i].id);
    IdArray(result, ids);
}

void F_TileGetIdsAtDepth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const CRoom* room = Room_GetCurrent();
    if (!room || room->tileCount <= 0) return;
    // Read as float because tile depths are compared exactly. F_TileAdd and F_TileSetDepth also
    // store Arg_Float values, so the same script number, such as 0.1, rounds the same way and
    // matches.
    const float depth = Arg_Float(args, 0);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < room->tileCount; ++i)
        if (room->tiles[i].depth == depth) ids.push_back(room->tiles[i].id);
    // No match still gives one element.
    if (ids.empty()) ids.push_back(0);
    IdArray(result, ids);
}

void F_TileAdd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Set first, so that the early returns below and a failed add all give -1.
    Value_SetReal(result, -1);
    const int32_t background = Arg_Int32(args, 0);
    // Adding insists on an existing background, unlike F_TileSetBackground, which takes a missing
    // one.
    if (!Background_Exists(background)) {
        Error_ShowAction("Background does not exist.", false);
        return;
    }
    CRoom* room = Room_GetCurrent();
    if (!room) return;
    // Fields not assigned below start at zero. That includes the id, which is read from the room's
    // entry after the add and not from this local.
    RunningTile tile{};
    tile.x = Arg_Float(args, 5);
    tile.y = Arg_Float(args, 6);
    tile.background = background;
    tile.left = Arg_Int32(args, 1);
    tile.top = Arg_Int32(args, 2);
    tile.width = Arg_Int32(args, 3);
    tile.height = Arg_Int32(args, 4);
    tile.depth = Arg_Float(args, 7);
    // The script does not pass scale, blend, alpha or visibility, so a new tile starts at full
    // size, white, opaque and shown; the setters change these later.
    tile.xscale = 1.0f;
    tile.yscale = 1.0f;
    tile.blend = 0xFFFFFF;
    tile.alpha = 1.0f;
    tile.visible = 1;
    const int32_t at = room->AddRunningTile(tile);
    // AddRunningTile gives an index, which is tested against the count before it is used to fetch
    // the id for the script.
    if (at >= 0 && at < room->tileCount) Value_SetReal(result, room->tiles[at].id);
}

void F_TileExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    // A test and not an access, so unlike TileArg it gives 0 for a missing tile without raising an
    // error.
    Value_SetReal(result, room && room->FindTile(Arg_Int32(args, 0)) >= 0 ? 1 : 0);
}

void F_TileDelete(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    const int32_t at = room ? room->FindTile(Arg_Int32(args, 0)) : -1;
    if (at < 0) {
        Error_ShowAction(kNoTile, false);
        return;
    }
    // Takes the index that FindTile gave, not the script's id.
    room->DeleteTile(at);
}

void F_TileLayerHide(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The layer is named by its depth alone. With no current room this does nothing and raises no
    // error, as do the other calls that change a layer.
    if (CRoom* room = Room_GetCurrent()) room->HideTileLayer(Arg_Float(args, 0));
}

void F_TileLayerShow(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CRoom* room = Room_GetCurrent()) room->ShowTileLayer(Arg_Float(args, 0));
}

void F_TileLayerDelete(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CRoom* room = Room_GetCurrent()) room->DeleteTileLayer(Arg_Float(args, 0));
}

void F_TileLayerShift(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CRoom* room = Room_GetCurrent()) room->ShiftTileLayer(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2));
}

void F_TileLayerDeleteAt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CRoom* room = Room_GetCurrent())
        room->DeleteTileLayerAt(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2));
}

void F_TileLayerDepth(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The first depth names the layer and the second is the one it gets.
    if (CRoom* room = Room_GetCurrent()) room->SetTileLayerDepth(Arg_Float(args, 0), Arg_Float(args, 1));
}

void F_TileLayerFind(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    const int32_t at = room ? room->FindTileLayer(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2)) : -1;
    // Turns the index found into a tile id: if the match is at index 2 and that tile's id is 41,
    // the script gets 41. No match or no room gives -1 without an error.
    Value_SetReal(result, at >= 0 && at < room->tileCount ? room->tiles[at].id : -1);
}
