// A room's part of a saved game: its settings, backgrounds, views, running tiles, layers (without
// their instance, tile-batch and particle elements) and instances, active then deactivated.
#include "Files/Room/Room_State.h"

#include <algorithm>
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

// ---- typed values -----------------------------------------------------------------------

void SaveOut::S32(int32_t n) { IBuffer_WriteNumber(buffer, eBuffer_S32, n); }
void SaveOut::U32(uint32_t n) { IBuffer_WriteNumber(buffer, eBuffer_U32, n); }
void SaveOut::F32(float f) { IBuffer_WriteNumber(buffer, eBuffer_F32, f); }
void SaveOut::F64(double d) { IBuffer_WriteNumber(buffer, eBuffer_F64, d); }
// A null text is written as an empty one, so the reader finds a string in this place either way.
// ReadName turns the empty text back into null for layer and tilemap names, while a null caption
// or creation code comes back as an empty text.
void SaveOut::Text(const char* text) { buffer->WriteString(text ? text : ""); }

namespace {
// A failed read clears the reader's ok flag and yields 0. Nothing in this file sets the flag back,
// so callers can read a long run of fields and test ok once at the end.
double Read(SaveIn* in, int type) {
    bool read = true;
    const double d = IBuffer_ReadNumber(in->buffer, type, &read);
    if (!read) in->ok = false;
    return read ? d : 0.0;
}
}  // namespace

// Numbers of all four types pass through Read as doubles, which hold every 32-bit integer exactly,
// so the conversion back loses nothing.
int32_t SaveIn::S32() { return Double_ToInt32(Read(this, eBuffer_S32)); }
uint32_t SaveIn::U32() { return Double_ToUInt32(Read(this, eBuffer_U32)); }
float SaveIn::F32() { return float(Read(this, eBuffer_F32)); }
double SaveIn::F64() { return Read(this, eBuffer_F64); }

char* SaveIn::Text() {
    // A position at the end of the data already fails, since even an empty text needs something to
    // read. The result is null on failure; otherwise the caller owns the text and releases it with
    // Mem_Free, as ReadName and LoadState do.
    if (buffer->position < 0 || buffer->position >= buffer->size) {
        ok = false;
        return nullptr;
    }
    char* text = buffer->ReadString();
    if (!text) ok = false;
    return text;
}

int32_t SaveIn::Left() const {
    // The subtraction is done in 64 bits, and a position past the end counts as nothing left
    // rather than a negative amount.
    const int64_t left = int64_t(buffer->size) - int64_t(buffer->position);
    return left < 0 ? 0 : int32_t(left);
}

// Tests whether count records of at least minBytes can still follow, before the caller loops or
// allocates by a number taken from the data. With 5,000 bytes left, 100 records of 56 bytes need
// 5,600 and are refused. A count of 0 passes even at the end of the data, but the result is also
// false when an earlier read has failed.
bool SaveIn::Count(int32_t count, int32_t minBytes) {
    if (count < 0 || int64_t(count) * minBytes > Left()) ok = false;
    return ok;
}

// ---- layers -----------------------------------------------------------------------------

namespace {

// The smallest saved forms, to refuse counts the rest of the buffer cannot hold.
constexpr int32_t kInstanceRecordBytes = 64 * 4;
// Fourteen values make up a running tile in SaveState, from x to the visible flag.
constexpr int32_t kTileRecordBytes = 14 * 4;
// Twelve settings and the four element counts: what a layer without any elements writes.
constexpr int32_t kLayerRecordBytes = 16 * 4;

// LoadBackground reads these thirteen values back in the same order. The data carries no field
// names, so a change here needs the same change there and in the 13 * 4 that LoadLayer checks
// against.
void SaveBackground(SaveOut& out, const LayerBackground& b) {
    out.Flag(b.visible);
    out.Flag(b.foreground);
    out.S32(b.sprite);
    out.Flag(b.htiled);
    out.Flag(b.vtiled);
    out.F32(b.xscale);
    out.F32(b.yscale);
    out.Flag(b.stretch);
    out.S32(int32_t(b.blend));
    out.F32(b.alpha);
    out.F32(b.imageIndex);
    out.F32(b.imageSpeed);
    out.S32(b.speedType);
}

void LoadBackground(SaveIn& in, LayerBackground* b) {
    b->visible = in.Flag();
    b->foreground = in.Flag();
    b->sprite = in.S32();
    b->htiled = in.Flag();
    b->vtiled = in.Flag();
    b->xscale = in.F32();
    b->yscale = in.F32();
    b->stretch = in.Flag();
    // The colour was cast to a signed number when saved, and this cast gives the same bits back:
    // 0xFFFFFFFF is written as -1 and becomes 0xFFFFFFFF again.
    b->blend = uint32_t(in.S32());
    b->alpha = in.F32();
    b->imageIndex = in.F32();
    b->imageSpeed = in.F32();
    b->speedType = in.S32();
}

// The count written before a group of records must equal the number of records that follow, so
// this filter has to agree with the loops in SaveLayer. Both pass over a background element that
// has no background data.
int32_t CountKind(const CLayer* layer, uint32_t kind) {
    int32_t n = 0;
    for (const CLayerElement* e = layer->first; e; e = e->next)
        if (e->kind == kind && (kind != kLayerElementBackground || e->background)) ++n;
    return n;
}

// Every element read gets a new id and goes to the front of its layer.
// A name saved as an empty text is no name.
char* ReadName(SaveIn& in) {
    char* text = in.Text();
    if (text && !*text) {
        Mem_Free(text);
        text = nullptr;
    }
    return text;
}

// The id is set before the element is linked and built, so both steps see the new one. Ids from
// the save are not restored because SaveLayer does not write them.
void AddRead(CRoom* room, CLayer* layer, CLayerElement* e, bool build) {
    e->id = Layer_NextElementId();
    Layer_LinkElement(room, layer, e, false);
    if (build) Layer_BuildElement(room, layer, e);
}

}  // namespace

// Writes the settings, then four groups in a fixed order: backgrounds, tilemaps, sprites, tiles.
// Each group is a count followed by its records, and LoadLayer depends on that order.
void CRoom::SaveLayer(IBuffer* buffer, const CLayer* layer) {
    SaveOut out{buffer};
    out.S32(layer->id);
    out.Text(layer->name);
    out.S32(layer->depth);
    out.F32(layer->x);
    out.F32(layer->y);
    out.F32(layer->hspeed);
    out.F32(layer->vspeed);
    out.Flag(layer->visible);
    out.Flag(layer->automatic);
    out.S32(layer->beginScript);
    out.S32(layer->endScript);
    out.S32(layer->shader);
    out.S32(CountKind(layer, kLayerElementBackground));
    for (const CLayerElement* e = layer->first; e; e = e->next)
        if (e->kind == kLayerElementBackground && e->background) SaveBackground(out, *e->background);
    out.S32(CountKind(layer, kLayerElementTilemap));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->kind != kLayerElementTilemap) continue;
        out.S32(e->tileSet);
        out.Text(e->name);
        out.F32(e->x);
        out.F32(e->y);
        out.S32(e->width);
        out.S32(e->height);
        out.F32(e->frame);
        // Without a cell array this is 0 and the second loop below supplies the whole grid: a map
        // of 3 by 2 then writes six zeros. With an array the second loop has nothing left to add.
        const size_t cells = e->cells ? size_t(e->width) * size_t(e->height) : 0;
        for (size_t i = 0; i < cells; ++i) out.U32(e->cells[i]);
        // A map without cells still writes its grid, so that a load reads as many as it expects.
        for (size_t i = cells; i < size_t(std::max(e->width, 0)) * size_t(std::max(e->height, 0)); ++i) out.U32(0);
        out.U32(e->mask);
    }
    out.S32(CountKind(layer, kLayerElementSprite));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->kind != kLayerElementSprite) continue;
        out.S32(e->sprite);
        out.F32(e->imageSpeed);
        out.S32(e->speedType);
        out.F32(e->xscale);
        out.F32(e->yscale);
        out.F32(e->angle);
        out.U32(e->blend);
        out.F32(e->alpha);
        out.F32(e->x);
        out.F32(e->y);
    }
    out.S32(CountKind(layer, kLayerElementTile));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->kind != kLayerElementTile) continue;
        out.Flag(e->visible);
        out.S32(e->sprite);
        out.F32(e->x);
        out.F32(e->y);
        out.S32(e->width);
        out.S32(e->height);
        out.F32(e->xscale);
        out.F32(e->yscale);
        out.F32(e->spare);
        out.U32(e->blend);
        out.F32(e->alpha);
        out.S32(e->left);
        out.S32(e->top);
    }
}

// Reads what SaveLayer wrote into a new layer of this room. After a failure in the settings the
// room is unchanged; after a later one the layer stays in the room with the elements read so far,
// and the result is false.
bool CRoom::LoadLayer(IBuffer* buffer) {
    SaveIn in{buffer};
    Layer_InitPools();
    CLayer* layer = Layer_TakeLayer();
    layer->id = in.S32();
    layer->name = ReadName(in);
    layer->depth = in.S32();
    layer->x = in.F32();
    layer->y = in.F32();
    layer->hspeed = in.F32();
    layer->vspeed = in.F32();
    layer->visible = in.Flag() ? 1 : 0;
    layer->automatic = in.Flag() ? 1 : 0;
    layer->beginScript = in.S32();
    layer->endScript = in.S32();
    layer->shader = in.S32();
    // One test covers the twelve reads above. It has to come before the layer is inserted, while
    // giving it back needs no unlinking.
    if (!in.ok) {
        Layer_GiveBackLayer(layer);
        return false;
    }
    Layer_InsertSorted(this, layer);
    // Elements are built just for the room that is current; in another room they are linked and
    // left unbuilt.
    const bool build = this == Room_GetCurrent();

    int32_t n = in.S32();
    // The check is repeated for the records still to come: with n = 3 it asks for 156 bytes, then
    // 104, then 52, then 0, where i < n ends the loop. A negative count fails at once. After a
    // failure ok stays false, so the loops for the later groups stop at their own first check and
    // take no elements.
    for (int32_t i = 0; in.Count(n - i, 13 * 4) && i < n; ++i) {
        CLayerElement* e = Layer_TakeElement(kLayerElementBackground);
        e->background = new LayerBackground();
        LoadBackground(in, e->background);
        AddRead(this, layer, e, build);
    }
    n = in.S32();
    // The 32 bytes leave out the cells, whose number is not known until width and height have been
    // read; they get their own check below.
    for (int32_t i = 0; in.Count(n - i, 8 * 4) && i < n; ++i) {
        CLayerElement* e = Layer_TakeElement(kLayerElementTilemap);
        e->tileSet = in.S32();
        e->name = ReadName(in);
        e->x = in.F32();
        e->y = in.F32();
        e->width = in.S32();
        e->height = in.S32();
        e->frame = in.F32();
        // The product needs 64 bits: 65,536 by 65,536 is 2^32, which would wrap to 0 in 32 bits
        // and pass the size check.
        const int64_t cells = int64_t(e->width) * int64_t(e->height);
        // Each side fits in 31 bits, so the count does, but four bytes a cell may not: compare
        // the count with what the rest of the data can hold instead.
        if (!in.ok || e->width < 0 || e->height < 0 || cells > int64_t(in.Left()) / 4) {
            // The element is not linked yet, so it can be given straight back. The break leaves
            // just the tilemap loop; the cleared flag then stops the sprite and tile loops and
            // makes the function return false.
            in.ok = false;
            Layer_GiveBackElement(e);
            break;
        }
        // A map with a side of 0 gets no array, and SaveLayer accepts a map in that state.
        if (cells > 0) e->cells = new uint32_t[size_t(cells)];
        for (int64_t c = 0; c < cells; ++c) e->cells[c] = uint32_t(uint64_t(in.U32()));
        e->mask = in.U32();
        AddRead(this, layer, e, build);
    }
    n = in.S32();
    for (int32_t i = 0; in.Count(n - i, 10 * 4) && i < n; ++i) {
        CLayerElement* e = Layer_TakeElement(kLayerElementSprite);
        e->sprite = in.S32();
        e->imageSpeed = in.F32();
        e->speedType = in.S32();
        e->xscale = in.F32();
        e->yscale = in.F32();
        e->angle = in.F32();
        // SaveLayer wrote this with U32. The same four bytes are read as signed and cast back, so
        // 4,294,967,295 reads as -1 and ends up as 4,294,967,295 again.
        e->blend = uint32_t(in.S32());
        e->alpha = in.F32();
        e->x = in.F32();
        e->y = in.F32();
        AddRead(this, layer, e, build);
    }
    n = in.S32();
    for (int32_t i = 0; in.Count(n - i, 13 * 4) && i < n; ++i) {
        CLayerElement* e = Layer_TakeElement(kLayerElementTile);
        e->visible = in.Flag() ? 1 : 0;
        e->sprite = in.S32();
        e->x = in.F32();
        e->y = in.F32();
        e->width = in.S32();
        e->height = in.S32();
        e->xscale = in.F32();
        e->yscale = in.F32();
        e->spare = in.F32();
        e->blend = in.U32();
        e->alpha = in.F32();
        e->left = in.S32();
        e->top = in.S32();
        AddRead(this, layer, e, build);
    }
    // Also reports a failure inside the last element, which is linked before its reads have been
    // tested.
    return in.ok;
}

// ---- the room ---------------------------------------------------------------------------

void CRoom::SaveState(IBuffer* buffer) {
    // The physics world has no saved form; the game is ended, but what can be written is written.
    if (physicsWorld) Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    // LoadState takes the same values in the same order, and the data holds nothing to
    // resynchronise on. A field added, removed or moved here has to change there too, along with
    // the record sizes near the top of the file where it belongs to a counted record.
    SaveOut out{buffer};
    out.Text(caption);
    out.S32(width);
    out.S32(height);
    out.S32(speed);
    out.Flag(persistent);
    out.U32(colour);
    out.Flag(showColour);
    out.Text(creationCodeText);
    // The number of backgrounds is not written. LoadState walks the room's own backgrounds, so
    // both sides must have equally many or everything after them is read out of place; the same
    // holds for the views.
    for (const RoomBackground* b : backgrounds) {
        out.Flag(b->visible);
        out.Flag(b->foreground);
        out.S32(b->index);
        out.F32(b->x);
        out.F32(b->y);
        out.Flag(b->tileHorizontal);
        out.Flag(b->tileVertical);
        out.F32(b->hspeed);
        out.F32(b->vspeed);
        out.F32(b->xscale);
        out.F32(b->yscale);
        out.S32(b->blend);
        out.F32(b->alpha);
    }
    out.Flag(viewsEnabled);
    for (const RoomView* v : views) {
        out.Flag(v->visible);
        // The view rectangle is held in floats but saved as whole numbers, so a fraction such as
        // the half in 10.5 does not survive a save and load.
        for (float f : {v->xview, v->yview, v->wview, v->hview}) out.S32(Double_ToInt32(double(f)));
        for (int32_t n : {v->xport, v->yport, v->wport, v->hport}) out.S32(n);
        out.F32(v->angle);
        for (int32_t n : {v->hborder, v->vborder, v->hspeed, v->vspeed, v->object, v->surfaceId, v->cameraId}) out.S32(n);
    }
    out.S32(tileCount);
    for (int32_t i = 0; i < tileCount; ++i) {
        const RunningTile& t = tiles[i];
        out.F32(t.x);
        out.F32(t.y);
        for (int32_t n : {t.background, t.left, t.top, t.width, t.height}) out.S32(n);
        out.F32(t.depth);
        out.S32(t.id);
        out.F32(t.xscale);
        out.F32(t.yscale);
        out.S32(t.blend);
        out.F32(t.alpha);
        out.Flag(t.visible);
    }
    // LoadState calls LoadLayer this many times, so the stored count must match the length of the
    // list walked below.
    out.S32(layerStore.count);
    for (const CLayer* l = layerStore.first; l; l = l->next) SaveLayer(buffer, l);
    // Each list is written as its own count and records, even when empty, because LoadState makes
    // exactly two passes.
    for (CInstanceList* list : {&active, &deactivated}) {
        out.S32(list->count);
        for (CInstance* i = list->first; i; i = i->next) i->Serialise(buffer);
    }
}

// Replaces the settings and the running tiles, but adds layers and instances to those the room
// already holds; nothing here empties those lists. A false result can leave the room partly
// loaded, since earlier steps are not undone.
bool CRoom::LoadState(IBuffer* buffer, bool isCurrent) {
    SaveIn in{buffer};
    // The room owns its caption, so the old one is released before the pointer is overwritten. A
    // failed read stores null, which leaves no pointer to freed memory.
    Mem_Free(caption);
    caption = in.Text();
    width = in.S32();
    height = in.S32();
    speed = in.S32();
    persistent = in.Flag() ? 1 : 0;
    colour = in.U32();
    showColour = in.Flag() ? 1 : 0;
    Mem_Free(creationCodeText);
    creationCodeText = in.Text();
    for (RoomBackground* b : backgrounds) {
        b->visible = in.Flag();
        b->foreground = in.Flag();
        b->index = in.S32();
        b->x = in.F32();
        b->y = in.F32();
        b->tileHorizontal = in.Flag();
        b->tileVertical = in.Flag();
        b->hspeed = in.F32();
        b->vspeed = in.F32();
        b->xscale = in.F32();
        b->yscale = in.F32();
        b->blend = in.S32();
        b->alpha = in.F32();
    }
    viewsEnabled = in.Flag() ? 1 : 0;
    for (RoomView* v : views) {
        v->visible = in.Flag();
        for (float* f : {&v->xview, &v->yview, &v->wview, &v->hview}) *f = float(in.S32());
        for (int32_t* n : {&v->xport, &v->yport, &v->wport, &v->hport}) *n = in.S32();
        v->angle = in.F32();
        for (int32_t* n : {&v->hborder, &v->vborder, &v->hspeed, &v->vspeed, &v->object, &v->surfaceId, &v->cameraId})
            *n = in.S32();
    }
    // Stops before the tiles are touched if any setting, background or view could not be read.
    if (!in.ok) return false;

    // Reading tiles changes no counter: each keeps the id it was saved with.
    int32_t n = in.S32();
    // A refused count returns while the old tiles are still in place; they are freed just after
    // this.
    if (!in.Count(n, kTileRecordBytes)) return false;
    MemoryManager_Free(tiles);
    tiles = nullptr;
    // Count and capacity are cleared together with the pointer, so that AddRunningTile starts from
    // an empty array and not from the size of the freed one.
    tileCount = tileCapacity = 0;
    // Kept because adding tiles may move the counter on; it is put back after the loop.
    const int32_t lastTileId = Room_GetLastTileId();
    for (int32_t k = 0; k < n && in.ok; ++k) {
        RunningTile t{};
        t.x = in.F32();
        t.y = in.F32();
        for (int32_t* f : {&t.background, &t.left, &t.top, &t.width, &t.height}) *f = in.S32();
        t.depth = in.F32();
        t.id = in.S32();
        t.xscale = in.F32();
        t.yscale = in.F32();
        t.blend = in.S32();
        t.alpha = in.F32();
        t.visible = in.Flag() ? 1 : 0;
        const int32_t at = AddRunningTile(t);
        // The saved id is written again after the tile is added, through the index AddRunningTile
        // returned, so whatever id the adding gave does not remain.
        tiles[at].id = t.id;
    }
    // A failed tile read merely ends the loop, so the counter is restored in that case too. The
    // failure is then reported by the Count check on the layers.
    Room_SetLastTileId(lastTileId);

    n = in.S32();
    if (!in.Count(n, kLayerRecordBytes)) return false;
    // LoadLayer makes its own reader on the same buffer. The position carries on from one to the
    // other, but the ok flag does not, so a failure inside a layer is known here just by the
    // returned value.
    for (int32_t k = 0; k < n; ++k)
        if (!LoadLayer(buffer)) return false;

    // The saved active list, then the deactivated one; each instance goes back by its own flag.
    for (int32_t saved = 0; saved < 2; ++saved) {
        n = in.S32();
        if (!in.Count(n, kInstanceRecordBytes)) return false;
        for (int32_t k = 0; k < n; ++k) {
            // The fixed part of a record is 64 words; the variable values check themselves.
            if (in.Left() < kInstanceRecordBytes) return false;
            // The arguments are starting values; Deserialise fills the instance in from the
            // record, including the deactivated flag tested below.
            auto* instance = new CInstance(0.0f, 0.0f, 0, -1, false);
            // The result is kept and tested after the instance has been filed. A partly read
            // instance therefore belongs to one of the room's lists and is not lost when the
            // function returns early.
            const bool read = instance->Deserialise(buffer, isCurrent);
            if (instance->deactivated) deactivated.Append(instance);
            else active.InsertByDepth(instance);
            // The id map, the layers and the collision tree are filled in for the current room
            // alone. The layers were read before the instances, so they are in the room by the
            // time an instance is placed.
            if (isCurrent) {
                Instance_AddToIdMap(instance);
                Layer_PlaceInstance(this, instance);
                // Collision queries through the tree must find what was loaded.
                if (!instance->deactivated) Collision_AddInstance(instance);
            }
            if (!read) return false;
        }
    }
    return in.ok;
}
