// A room's running tiles and the stored instance and tile records that the room built-ins add.
#include <cmath>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

namespace {

// Slots added whenever the running tile array is full, so at most one add in ten has to
// reallocate.
constexpr int32_t kTileGrowth = 10;

// Stores the float's bit pattern as a little-endian word; memcpy reads the bits without breaking
// the aliasing rules.
void PutF32(uint8_t* p, float f) {
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    Write_U32LE(p, bits);
}

// Appends a new record block of the given size to a stored list.
uint8_t* AppendRecord(RoomRecordList& list, uint32_t size) {
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc(size, __FILE__, __LINE__, true));
    // The pointer array grows by one slot and may move, but each record is a block of its own, so
    // pointers to earlier records stay good.
    list.records = static_cast<uint8_t**>(MemoryManager_Realloc(
        list.records, uint32_t(list.count + 1) * uint32_t(sizeof(uint8_t*)), __FILE__, __LINE__));
    list.records[list.count++] = block;
    return block;
}

// The tile's rectangle: its edges run from x to x + width * x scale, whichever is smaller first.
struct Edges {
    float left, top, right, bottom;
};
// A negative scale puts the far edge before the position, hence the min and max: x 100, width 16
// and x scale -2 give x2 68, so left is 68 and right 100.
Edges EdgesOf(const RunningTile& t) {
    const float x2 = t.x + float(t.width) * t.xscale;
    const float y2 = t.y + float(t.height) * t.yscale;
    return {fminf(t.x, x2), fminf(t.y, y2), fmaxf(t.x, x2), fmaxf(t.y, y2)};
}

// The left and top edges belong to the tile, the right and bottom ones do not: a point on the
// border of two adjoining tiles hits one of them, and a tile of zero width or height contains no
// point.
bool Contains(const RunningTile& t, float x, float y) {
    const Edges e = EdgesOf(t);
    return e.left <= x && x < e.right && e.top <= y && y < e.bottom;
}

}  // namespace

// Only the stored list changes; no running instance is made here. The id returned is the one
// written into the record.
int32_t CRoom::AddInstanceRecord(float x, float y, int32_t objectIndex) {
    RoomInstanceFields f{};
    f.x = Double_ToInt32(x);
    f.y = Double_ToInt32(y);
    f.object = objectIndex;
    f.id = Instance_NextId();
    f.creationCode = -1;
    f.preCreationCode = -1;
    f.xscale = f.yscale = 1.0f;
    f.colour = 0xFFFFFFFFu;
    f.rotation = 0.0f;
    RoomInstance_Write(AppendRecord(storedInstances, kRoomInstanceRecordSize), f);
    return f.id;
}

// Fills twelve 4-byte fields, 48 bytes in all, so the record size must not drop below that.
// FindTile searches the running tiles and does not see this record.
int32_t CRoom::AddTile(int32_t background, int32_t left, int32_t top, int32_t tileWidth, int32_t tileHeight, float x,
                       float y, int32_t depth, float xscale, float yscale, uint32_t blend) {
    const int32_t id = Room_NextTileId();
    uint8_t* r = AppendRecord(storedTiles, kRoomTileRecordSize);
    Write_U32LE(r + 0, uint32_t(Double_ToInt32(x)));
    Write_U32LE(r + 4, uint32_t(Double_ToInt32(y)));
    Write_U32LE(r + 8, uint32_t(background));
    Write_U32LE(r + 12, uint32_t(left));
    Write_U32LE(r + 16, uint32_t(top));
    Write_U32LE(r + 20, uint32_t(tileWidth));
    Write_U32LE(r + 24, uint32_t(tileHeight));
    Write_U32LE(r + 28, uint32_t(depth));
    Write_U32LE(r + 32, uint32_t(id));
    PutF32(r + 36, xscale);
    PutF32(r + 40, yscale);
    Write_U32LE(r + 44, blend);
    return id;
}

void CRoom::ClearTiles() {
    // Records that lie inside the game file are not blocks of their own and must not be freed one
    // by one.
    for (int32_t i = 0; i < storedTiles.count; ++i)
        if (!GameFile_Contains(storedTiles.records[i])) MemoryManager_Free(storedTiles.records[i]);
    MemoryManager_Free(storedTiles.records);
    storedTiles = RoomRecordList{};
}

// ---------------------------------------------------------------------------------------------

int32_t CRoom::FindTile(int32_t id) {
    // The cached index is only a hint: range and id are both checked again, so a stale one falls
    // through to the search.
    if (findTileCache >= 0 && findTileCache < tileCount && tiles[findTileCache].id == id) return findTileCache;
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].id == id) {
            findTileCache = i;
            return i;
        }
    }
    return -1;
}

// Returns the index, not the id, and the id in the tile passed in is replaced by a new one. The
// tile goes at the end whatever its depth; SortTiles puts it in order.
int32_t CRoom::AddRunningTile(const RunningTile& tile) {
    if (tileCount >= tileCapacity) {
        tileCapacity += kTileGrowth;
        tiles = static_cast<RunningTile*>(
            MemoryManager_Realloc(tiles, uint32_t(tileCapacity) * sizeof(RunningTile), __FILE__, __LINE__));
    }
    RunningTile& added = tiles[tileCount];
    added = tile;
    added.id = Room_NextTileId();
    findTileCache = tileCount;
    return tileCount++;
}

void CRoom::DeleteTile(int32_t index) {
    if (index < 0 || index >= tileCount) return;
    // Closes the gap and keeps the order of the rest, so every index above the deleted one drops
    // by one.
    memmove(&tiles[index], &tiles[index + 1], size_t(tileCount - index - 1) * sizeof(RunningTile));
    --tileCount;
    findTileCache = -1;
    // Capacity goes back to zero with the array, which makes the next AddRunningTile allocate
    // again.
    if (tileCount == 0) {
        MemoryManager_Free(tiles);
        tiles = nullptr;
        tileCapacity = 0;
    }
}

void CRoom::HideTileLayer(float depth) {
    for (int32_t i = 0; i < tileCount; ++i)
        if (tiles[i].depth == depth) tiles[i].visible = 0;
}

void CRoom::ShowTileLayer(float depth) {
    for (int32_t i = 0; i < tileCount; ++i)
        if (tiles[i].depth == depth) tiles[i].visible = 1;
}

void CRoom::ShiftTileLayer(float depth, float dx, float dy) {
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth != depth) continue;
        tiles[i].x += dx;
        tiles[i].y += dy;
    }
}

// Tiles already at newDepth merge with the moved ones and can't be told apart by depth afterwards.
// The array is not reordered here.
void CRoom::SetTileLayerDepth(float depth, float newDepth) {
    for (int32_t i = 0; i < tileCount; ++i)
        if (tiles[i].depth == depth) tiles[i].depth = newDepth;
}

void CRoom::DeleteTileLayer(float depth) {
    // Runs from the end because DeleteTile shifts later tiles down; going forward would skip the
    // tile after each deleted one.
    for (int32_t i = tileCount - 1; i >= 0; --i)
        if (tiles[i].depth == depth) DeleteTile(i);
}

void CRoom::DeleteTileLayerAt(float depth, float x, float y) {
    for (int32_t i = tileCount - 1; i >= 0; --i)
        if (tiles[i].depth == depth && Contains(tiles[i], x, y)) DeleteTile(i);
}

// Of the tiles at this depth that contain the point, picks the one whose centre is nearest, or -1
// when there is none. Squared distances are enough for comparing.
int32_t CRoom::FindTileLayer(float depth, float x, float y) {
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < tileCount; ++i) {
        const RunningTile& t = tiles[i];
        if (t.depth != depth || !Contains(t, x, y)) continue;
        const Edges e = EdgesOf(t);
        const float cx = (e.left + e.right) * 0.5f - x;
        const float cy = (e.top + e.bottom) * 0.5f - y;
        const float distance = cx * cx + cy * cy;
        // Strictly less, so the tile with the lower index wins a tie.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void CRoom::SortTiles() {
    bool ordered = true;
    // One pass detects an array already in order, which then keeps its cached index too.
    for (int32_t i = 1; i < tileCount && ordered; ++i) ordered = tiles[i].depth <= tiles[i - 1].depth;
    if (ordered) return;
    // Stable insertion sort, deepest first.
    for (int32_t i = 1; i < tileCount; ++i) {
        const RunningTile t = tiles[i];
        int32_t j = i - 1;
        while (j >= 0 && tiles[j].depth < t.depth) {
            tiles[j + 1] = tiles[j];
            --j;
        }
        tiles[j + 1] = t;
    }
    // Tiles have moved, so the remembered index may now belong to another one.
    findTileCache = -1;
}
