// The tilemap built-ins: packing and unpacking cell values (tile_), reading and changing tilemap
// elements of the target room (tilemap_), and drawing a tilemap or one tile at once. Cells keep
// whatever data they are given; only the setting built-ins check the index against the tile set.
#include <algorithm>
#include <cmath>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Layers_Support.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Layers.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Object/Instance_Class.h"

using namespace layerfn;

namespace {

// The tile_get_mirror, tile_get_flip and tile_get_rotate rows shift by 28, 29 and 30 directly, so
// a bit moved here must be moved there too.
constexpr uint32_t kMirror = 1u << 28;
constexpr uint32_t kFlip = 1u << 29;
constexpr uint32_t kRotate = 1u << 30;

// Cell values given back by the tile_ built-ins are reals of their signed 32-bit value; cells read
// from a map are unsigned.
void Signed(V* r, uint32_t value) { Real(r, double(int32_t(value))); }

// Callers take c_str() of the returned temporary within the same call expression, which keeps the
// text alive until that call returns. Keeping the pointer longer would leave it dangling.
std::string Text(const char* name, const char* rest) { return std::string(name) + rest; }

// A tilemap element of the target room, and the layer it stands on.
CLayerElement* Tilemap(V* a, CLayer** layer = nullptr) {
    // The layer is collected in a local first, so the caller's pointer is written only on success.
    // An element of another kind gives null, just like a missing one.
    CLayer* holder = nullptr;
    CLayerElement* e = Layer_GetElement(Room_GetTarget(), Arg_Int32(a, 0), &holder);
    if (!e || e->kind != kLayerElementTilemap) return nullptr;
    if (layer) *layer = holder;
    return e;
}

// Used for range checks only; the cell itself is stored unmasked. A bit cleared in either the
// map's mask or the global mask does not count: index 300 with bit 8 (256) masked off is checked
// as 44.
uint32_t MaskedIndex(const CLayerElement* map, uint32_t data) {
    return map->mask & Layer_GetGlobalMask() & data & kTileIndexMask;
}

// Cells lie row after row: in a map 10 wide, column 3 of row 2 is cell 3 + 2 * 10 = 23. Nothing is
// checked here, so callers must first make sure that cells is not null and that both numbers are
// inside the map. The arithmetic is done in size_t so that a large map does not overflow 32 bits.
uint32_t& CellAt(CLayerElement* map, int32_t column, int32_t row) {
    return map->cells[size_t(column) + size_t(row) * size_t(map->width)];
}

// ---- cell values ------------------------------------------------------------------------

template <typename Fn>
void CellOp(V* r, int argc, V* a, int want, const char* text, Fn&& fn) {
    // The result is -1 until the count has been checked. Only then does fn run, so the functions
    // passed in may read argument 1 without checking for it themselves.
    Real(r, -1);
    if (!CountIs(argc, want, text)) return;
    Signed(r, fn(Arg_UInt32(a, 0)));
}

// The switch argument must be above 0.5 to set the bit; exactly 0.5 clears it. The other bits of
// the cell value stay as they were.
uint32_t SetBit(uint32_t data, uint32_t bit, V* a) { return Arg_Float(a, 1) > 0.5f ? (data | bit) : (data & ~bit); }

// ---- the pixel built-ins ----------------------------------------------------------------

// The map (standing on a layer), its tile set and the cell under the point (x, y) taken from
// arguments xArg and xArg + 1.
struct PixelCell {
    // Both pointers are borrowed from the room and the tile set list, and stay null unless
    // FindPixelCell returns true.
    CLayerElement* map = nullptr;
    CBackground* set = nullptr;
    int32_t column = 0, row = 0;
};

// False when the map was not found (console line), is corrupted or has no tile set (reported),
// or the point lies outside it (silent).
bool FindPixelCell(V* a, int xArg, const char* name, bool reportCorrupt, PixelCell* hit) {
    CLayer* layer = nullptr;
    CLayerElement* map = Tilemap(a, &layer);
    if (!map || !layer) {
        Console_Main().Output("%s() - couldn't find specified tilemap\n", name);
        return false;
    }
    if (!map->cells) {
        if (reportCorrupt) Error_Show(Text(name, "() - tilemap element corrupted").c_str(), false);
        return false;
    }
    CBackground* set = Background_Get(map->tileSet);
    if (!set) {
        Error_Show(Text(name, "() - could not find tileset for this map").c_str(), false);
        return false;
    }
    // The map's position is relative to its layer, so both are subtracted. With the layer at 100
    // and the map at 20, a point at x = 157 is 37 pixels into the map.
    const float px = Arg_Float(a, xArg) - (map->x + layer->x);
    const float py = Arg_Float(a, xArg + 1) - (map->y + layer->y);
    const float tw = float(set->tileWidth), th = float(set->tileHeight);
    // The left and top edges belong to the map, the right and bottom ones do not: 10 tiles of 16
    // pixels accept 0 up to, but not including, 160. A tile size of 0 makes the extent 0, which
    // turns ordinary coordinates away before the divisions below.
    if (px < 0.0f || px >= tw * float(map->width) || py < 0.0f || py >= th * float(map->height)) return false;
    const float rx = 1.0f / tw, ry = 1.0f / th;
    hit->map = map;
    hit->set = set;
    // For 16-pixel tiles, 37 * (1 / 16) = 2.3125 gives column 2. Multiplying by a rounded
    // reciprocal can land on the next whole number, so a point just inside the far edge may come
    // out as column == width.
    hit->column = int32_t(std::floor(px * rx));
    hit->row = int32_t(std::floor(py * ry));
    return true;
}

// Pulls a rounded-up column or row back to the last cell, and must run before CellAt uses a hit.
// std::clamp needs a width and height of at least 1, which holds after FindPixelCell succeeds, as
// an empty map contains no point.
void ClampToMap(PixelCell* hit) {
    hit->column = std::clamp(hit->column, 0, hit->map->width - 1);
    hit->row = std::clamp(hit->row, 0, hit->map->height - 1);
}

void SetAtPixel(V* r, I*, I*, int argc, V* a) {
    // False is set before anything can fail, so each early return below reports that no cell was
    // changed.
    Value_MakeBool(r, false);
    if (!CountIs(argc, 4, "tilemap_set_at_pixel() - wrong number of arguments")) return;
    PixelCell hit;
    // The point starts at argument 2 here because argument 1 is the cell data; the reading
    // built-ins have it at argument 1.
    if (!FindPixelCell(a, 2, "tilemap_set_at_pixel", true, &hit)) return;
    ClampToMap(&hit);
    const uint32_t data = Arg_UInt32(a, 1);
    // Both sides are widened to 64 bits so that the unsigned index and the tile count compare by
    // value. With 64 tiles, 63 is the last index accepted.
    if (int64_t(MaskedIndex(hit.map, data)) >= int64_t(hit.set->tileCount)) {
        Console("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    CellAt(hit.map, hit.column, hit.row) = data;
    Value_MakeBool(r, true);
}

void GetAtPixel(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 3, "tilemap_get_at_pixel() - wrong number of arguments")) return;
    PixelCell hit;
    if (!FindPixelCell(a, 1, "tilemap_get_at_pixel", true, &hit)) return;
    ClampToMap(&hit);
    // The cell is given back unsigned: one with all bits set reads as 4294967295, so it cannot be
    // mistaken for the -1 that means no cell was found.
    Real(r, double(CellAt(hit.map, hit.column, hit.row)));
}

void CellXAtPixel(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 3, "tilemap_get_cell_x_at_pixel() - wrong number of arguments")) return;
    PixelCell hit;
    if (FindPixelCell(a, 1, "tilemap_get_cell_x_at_pixel", true, &hit)) Real(r, hit.column);
}

void CellYAtPixel(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 3, "tilemap_get_cell_y_at_pixel() - wrong number of arguments")) return;
    PixelCell hit;
    if (FindPixelCell(a, 1, "tilemap_get_cell_y_at_pixel", true, &hit)) Real(r, hit.row);
}

// ---- cells by column and row -----------------------------------------------------------

void Set(V* r, I*, I*, int argc, V* a) {
    Value_MakeBool(r, false);
    if (!CountIs(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
    CLayerElement* map = Tilemap(a);
    if (!map) {
        Console("tilemap_set() - couldn't find specified tilemap\n");
        return;
    }
    // A map without cells is only noted on the console here, while tilemap_get and tilemap_clear
    // report it as an error.
    if (!map->cells) {
        Console("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const uint32_t data = Arg_UInt32(a, 1);
    const int32_t column = Arg_Int32(a, 2), row = Arg_Int32(a, 3);
    // A cell outside the map is refused silently; the false result is the only sign.
    if (column < 0 || column >= map->width || row < 0 || row >= map->height) return;
    const CBackground* set = Background_Get(map->tileSet);
    // Without a tile set there is no count to compare with, so the value is stored unchecked. The
    // pixel variant cannot do this, because it needs the tile size to find the cell.
    if (set && int64_t(MaskedIndex(map, data)) >= int64_t(set->tileCount)) {
        Console("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    CellAt(map, column, row) = data;
    Value_MakeBool(r, true);
}

void Get(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 3, "tilemap_get() - wrong number of arguments")) return;
    CLayerElement* map = Tilemap(a);
    if (!map) {
        Console("tilemap_get() - couldn't find specified tilemap\n");
        return;
    }
    if (!map->cells) {
        Error_Show("tilemap_get() - tilemap element corrupted", false);
        return;
    }
    const int32_t column = Arg_Int32(a, 1), row = Arg_Int32(a, 2);
    // Outside the map the result stays -1, with no message.
    if (column < 0 || column >= map->width || row < 0 || row >= map->height) return;
    Real(r, double(CellAt(map, column, row)));
}

void Clear(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 2, "tilemap_clear() - wrong number of arguments")) return;
    CLayer* layer = nullptr;
    CLayerElement* map = Tilemap(a, &layer);
    if (!map || !layer) return;
    if (!map->cells) {
        Error_Show("tilemap_clear() - tilemap element corrupted", false);
        return;
    }
    // The value is written to every cell as given, with no check against the tile set. The result
    // remains -1 even when the map was filled.
    const uint32_t data = Arg_UInt32(a, 1);
    for (int32_t row = 0; row < map->height; ++row)
        for (int32_t column = 0; column < map->width; ++column) CellAt(map, column, row) = data;
}

// ---- fields of a map --------------------------------------------------------------------

template <typename Fn>
void SetMap(V* r, int argc, V* a, const char* name, Fn&& fn) {
    // Setters return -1 on success as well, so scripts learn nothing from the result. The count is
    // checked before fn runs, which lets fn read argument 1; a missing tilemap is skipped
    // silently.
    Real(r, -1);
    if (!CountIs(argc, 2, Text(name, "() - wrong number of arguments").c_str())) return;
    if (CLayerElement* map = Tilemap(a)) fn(map);
}

// The value fn returns replaces the -1 only when the map is found. For a position, -1 is therefore
// ambiguous: a map standing at x = -1 gives the same result as a missing one.
template <typename Fn>
void GetMap(V* r, int argc, V* a, const char* name, Fn&& fn) {
    Real(r, -1);
    if (!CountIs(argc, 1, Text(name, "() - wrong number of arguments").c_str())) return;
    if (CLayerElement* map = Tilemap(a)) Real(r, fn(map));
}

void TileSize(V* r, int argc, V* a, const char* name, bool width) {
    Real(r, -1);
    if (!CountIs(argc, 1, Text(name, "() - wrong number of arguments").c_str())) return;
    CLayerElement* map = Tilemap(a);
    if (!map) return;
    // The tile size belongs to the tile set, not the map, so it follows whatever set
    // tilemap_tileset last assigned.
    const CBackground* set = Background_Get(map->tileSet);
    if (!set) {
        Error_Show(Text(name, "() - could not find tileset for this map").c_str(), false);
        return;
    }
    Real(r, width ? set->tileWidth : set->tileHeight);
}

void SetMask(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 2, "tilemap_set_mask() - wrong number of arguments")) return;
    CLayerElement* map = Tilemap(a);
    if (!map) {
        Console("tilemap_set_mask() - couldn't find specified tilemap\n");
        return;
    }
    // Stored cells are not rewritten. Within this code the mask changes which index bits later
    // tilemap_set and tilemap_set_at_pixel calls check against the tile count.
    map->mask = Arg_UInt32(a, 1);
}

void GetFrame(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 1, "tilemap_get_frame() - wrong number of arguments")) return;
    CLayerElement* map = Tilemap(a);
    if (!map) {
        Console("tilemap_get_frame() - couldn't find specified tilemap\n");
        return;
    }
    Real(r, map->frame);
}

// ---- drawing ----------------------------------------------------------------------------

DrawRect VisibleRect() {
    DrawRect rect;
    View_GetVisibleRect(&rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

// Code running without an instance draws at depth 0.
float DepthOf(const CInstance* self) { return self ? self->depth : 0.0f; }

void DrawTilemap(V* r, I* self, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 3, "draw_tilemap() - wrong number of arguments")) return;
    CLayerElement* map = Tilemap(a);
    if (!map) {
        Console("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    if (!map->cells) {
        Error_Show("draw_tilemap() - tilemap element corrupted", false);
        return;
    }
    // The position comes from arguments 1 and 2, so the layer's offset is not looked up here. The
    // result stays -1 after drawing too.
    Draw_Tilemap(VisibleRect(), nullptr, map, Arg_Float(a, 1), Arg_Float(a, 2), DepthOf(self));
}

void DrawTile(V* r, I* self, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 5, "draw_tile() - wrong number of arguments")) return;
    const int32_t tileSet = Arg_Int32(a, 0);
    const CBackground* set = Background_Get(tileSet);
    if (!set) {
        Console("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t data = Arg_UInt32(a, 1);
    // There is no map here, so neither a map's mask nor the global one is applied: the full index
    // must be below the tile count, even if tilemap_set would accept the same data under a mask.
    if (int64_t(data & kTileIndexMask) >= int64_t(set->tileCount)) {
        Console("draw_tile() - tile index outside tile set count\n");
        return;
    }
    Draw_Tile(VisibleRect(), tileSet, data, Arg_Int32(a, 2), Arg_Float(a, 3), Arg_Float(a, 4), DepthOf(self));
}

// These lambdas must stay without captures, since they share a table column with plain functions
// such as Set. The inner lambdas may capture r and a by reference because they are called before
// the outer one returns.
#define B(name) [](V* r, I*, I*, int argc, V* a)

// The last number of a row is the argument count, which the function usually checks again for
// itself. Change both together, or calls with the registered count will be turned away by the
// function.
constexpr BuiltinRow kTilemapRows[] = {
    {"tilemap_tileset", B() { SetMap(r, argc, a, "tilemap_tileset", [&](CLayerElement* m) { m->tileSet = Arg_Int32(a, 1); }); }, 2},
    {"tilemap_x", B() { SetMap(r, argc, a, "tilemap_x", [&](CLayerElement* m) { m->x = Arg_Float(a, 1); }); }, 2},
    {"tilemap_y", B() { SetMap(r, argc, a, "tilemap_y", [&](CLayerElement* m) { m->y = Arg_Float(a, 1); }); }, 2},
    {"tilemap_set", Set, 4},
    {"tilemap_set_at_pixel", SetAtPixel, 4},
    {"tilemap_get_tileset", B() { GetMap(r, argc, a, "tilemap_get_tileset", [](CLayerElement* m) { return m->tileSet; }); }, 1},
    {"tilemap_get_tile_width", B() { TileSize(r, argc, a, "tilemap_get_tile_width", true); }, 1},
    {"tilemap_get_tile_height", B() { TileSize(r, argc, a, "tilemap_get_tile_height", false); }, 1},
    {"tilemap_get_width", B() { GetMap(r, argc, a, "tilemap_get_width", [](CLayerElement* m) { return m->width; }); }, 1},
    {"tilemap_get_height", B() { GetMap(r, argc, a, "tilemap_get_height", [](CLayerElement* m) { return m->height; }); }, 1},
    {"tilemap_get_x", B() { GetMap(r, argc, a, "tilemap_get_x", [](CLayerElement* m) { return m->x; }); }, 1},
    {"tilemap_get_y", B() { GetMap(r, argc, a, "tilemap_get_y", [](CLayerElement* m) { return m->y; }); }, 1},
    {"tilemap_get", Get, 3},
    {"tilemap_get_at_pixel", GetAtPixel, 3},
    {"tilemap_get_cell_x_at_pixel", CellXAtPixel, 3},
    {"tilemap_get_cell_y_at_pixel", CellYAtPixel, 3},
    {"tilemap_clear", Clear, 2},
    {"draw_tilemap", DrawTilemap, 3},
    {"draw_tile", DrawTile, 5},
    {"tilemap_set_global_mask",
     B() {
         // Changing the global mask affects the index check for all tilemaps at once, as
         // MaskedIndex combines it with each map's own.
         Real(r, -1);
         if (CountIs(argc, 1, "tilemap_set_global_mask() - wrong number of arguments"))
             Layer_SetGlobalMask(Arg_UInt32(a, 0));
     },
     1},
    {"tilemap_get_global_mask", [](V* r, I*, I*, int, V*) { Real(r, double(Layer_GetGlobalMask())); }, 0},
    {"tilemap_set_mask", SetMask, 2},
    {"tilemap_get_mask", B() { GetMap(r, argc, a, "tilemap_get_mask", [](CLayerElement* m) { return double(m->mask); }); }, 1},
    {"tilemap_get_frame", GetFrame, 1},
    {"tile_set_empty",
     B() { CellOp(r, argc, a, 1, "tile_set_empty() - wrong number of arguments", [](uint32_t d) { return d & ~kTileIndexMask; }); },
     1},
    {"tile_set_index",
     B() {
         // The old index is cleared before the new one is merged in; otherwise the bits would mix,
         // and setting 2 over 5 would give 7.
         CellOp(r, argc, a, 2, "tile_set_index() - wrong number of arguments",
                [&](uint32_t d) { return (d & ~kTileIndexMask) | Arg_UInt32(a, 1); });
     },
     2},
    {"tile_set_flip",
     B() { CellOp(r, argc, a, 2, "tile_set_flip() - wrong number of arguments", [&](uint32_t d) { return SetBit(d, kFlip, a); }); },
     2},
    {"tile_set_mirror",
     B() {
         // Setting the mirror bit on cell value 5 gives 268435456 + 5 = 268435461, and
         // tile_get_mirror then reads 1 from bit 28.
         CellOp(r, argc, a, 2, "tile_set_mirror() - wrong number of arguments", [&](uint32_t d) { return SetBit(d, kMirror, a); });
     },
     2},
    {"tile_set_rotate",
     B() {
         // Bit 30 lies below the sign bit, so turning rotation on does not by itself make the
         // returned value negative.
         CellOp(r, argc, a, 2, "tile_set_rotate() - wrong number of arguments", [&](uint32_t d) { return SetBit(d, kRotate, a); });
     },
     2},
    {"tile_get_empty",
     B() {
         // Only the index decides: a cell with index 0 counts as empty even when its mirror, flip
         // or rotate bit is set.
         CellOp(r, argc, a, 1, "tilemap_tile_get_empty() - wrong number of arguments",
                [](uint32_t d) { return (d & kTileIndexMask) == 0 ? 1u : 0u; });
     },
     1},
    {"tile_get_index",
     B() { CellOp(r, argc, a, 1, "tilemap_tile_get_index() - wrong number of arguments", [](uint32_t d) { return d & kTileIndexMask; }); },
     1},
    {"tile_get_flip",
     B() { CellOp(r, argc, a, 1, "tilemap_tile_get_flip() - wrong number of arguments", [](uint32_t d) { return (d >> 29) & 1u; }); },
     1},
    {"tile_get_mirror",
     B() { CellOp(r, argc, a, 1, "tilemap_tile_get_mirror() - wrong number of arguments", [](uint32_t d) { return (d >> 28) & 1u; }); },
     1},
    {"tile_get_rotate",
     B() { CellOp(r, argc, a, 1, "tilemap_tile_get_rotate() - wrong number of arguments", [](uint32_t d) { return (d >> 30) & 1u; }); },
     1},
};

#undef B

}  // namespace

// The table and its functions are local to this file, so scripts can reach them only once this has
// run.
void Tilemap_RegisterFunctions() { Code_Function_RegisterRows(kTilemapRows, 1); }
