/*
 * Draws the current room's layers from the deepest to the nearest, runs draw events through the
 * same layers, and advances layer scrolling and animation. Both passes wrap a layer in its shader
 * and its begin and end scripts, then walk its element list. Tiles from single-tile calls and from
 * tile maps meet in one cell routine, which picks the picture and applies the orientation bits. A
 * deactivated instance cuts a layer's list short in every walk.
 */
#include "Files/Graphics/Graphics_Layers.h"

#include <algorithm>
#include <cmath>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/GameData.h"
#include "Files/Base/TimeSource.h"
#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/Double.h"

namespace {

// These bits share a cell value with the tile index, so the index must be masked out before use
// and the whole cell kept for the orientation.
constexpr uint32_t kCellMirror = 1u << 28;
constexpr uint32_t kCellFlip = 1u << 29;
constexpr uint32_t kCellRotate = 1u << 30;

int32_t Whole(float v) { return Double_ToInt32(double(v)); }

// The script runs with the layer script instance as both self and other and without arguments. Its
// result is unused but still freed, since a returned value may own memory.
void RunLayerScript(int32_t script) {
    if (script < 0) return;
    CInstance* self = Layer_GetScriptInstance();
    ScriptValue result;
    Value_MakeUndefined(&result);
    Script_Run(script, self, self, 0, &result, nullptr);
    Value_Free(&result);
}

// A layer's shader is set around its drawing, as shader_set and shader_reset would; false when
// the layer has none.
bool SetLayerShader(const CLayer* layer) {
    // The result tells the caller whether ResetLayerShader is due after the layer; a layer without
    // a shader leaves the current one alone.
    if (layer->shader < 0 || !Shader_Exists(layer->shader)) return false;
    Shader_Request(layer->shader);
    if (Shader_IsDirty()) Shader_Apply();
    return true;
}

// Flushing comes first, so that what the layer has batched is still drawn with its own shader and
// not with the one that replaces it.
void ResetLayerShader() {
    batch_flush();
    Shader_Request(-1);
    if (Shader_IsDirty()) Shader_Apply();
}

// The tile-set cell shown for a tile at an animation frame; 0 shows nothing.
uint32_t AnimatedTile(const CBackground* set, uint32_t tile, int32_t frame) {
    if (tile == 0) return 0;
    const int32_t frames = std::max(set->framesPerTile, 1);
    // Brings any frame into range, negative ones included: with 4 frames, 9 becomes 1, and -1
    // stays -1 after the remainder and then becomes 3.
    frame %= frames;
    if (frame < 0) frame += frames;
    if (!set->animation) return tile;
    if (int32_t(tile) >= set->tileCount) return 0;
    // The table holds one 4-byte entry per frame, tile after tile. With 4 frames per tile, tile 5
    // at frame 2 is entry 22, read at byte 88.
    return Read_U32LE(set->animation + (size_t(tile) * size_t(frames) + size_t(frame)) * 4);
}

// One tile-set cell at (x, y), mirrored, flipped and turned as its bits say.
void DrawSetCell(CBackground* set, uint32_t cell, uint32_t shown, float x, float y) {
    // The picture comes from shown, the orientation bits from cell, so an animated tile keeps the
    // orientation of the cell it was placed with. The column check also protects the division
    // below.
    if (shown == 0 || set->columns <= 0) return;
    const float w = float(set->tileWidth), h = float(set->tileHeight);
    const float bx = float(set->hborder), by = float(set->vborder);
    const int32_t column = int32_t(shown % uint32_t(set->columns));
    const int32_t row = int32_t(shown / uint32_t(set->columns));
    // Every tile has a border on both sides. With width 16 and border 2 the tiles are 20 apart, so
    // column 3 starts at 3 * 20 + 2 = 62.
    const float left = float(column) * (w + 2.0f * bx) + bx;
    const float top = float(row) * (h + 2.0f * by) + by;
    const float xs = (cell & kCellMirror) ? -1.0f : 1.0f;
    const float ys = (cell & kCellFlip) ? -1.0f : 1.0f;
    const bool rotate = (cell & kCellRotate) != 0;
    const float hw = w / 2.0f, hh = h / 2.0f;
    // Scaling and turning happen about the drawing origin, so the origin is moved to keep the
    // picture in its own cell. A mirrored tile 16 wide starts at x + 16 and extends left. Turned,
    // the axes trade places: the height and flip give the x offset, the width and mirror the y
    // offset, so a plain turned 16 by 16 tile starts at x + 16, y.
    const float ox = rotate ? hh + hh * ys : hw - hw * xs;
    const float oy = rotate ? hw - hw * xs : hh - hh * ys;
    set->DrawGeneral(left, top, w, h, x + ox, y + oy, xs, ys, rotate ? -90.0f : 0.0f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                     0xFFFFFF, 1.0f);
}

// A negative scale puts the second corner before the first, hence the min and max. Merely touching
// the edge counts as overlapping.
bool Overlaps(float x1, float y1, float x2, float y2, const DrawRect& rect) {
    return std::max(x1, x2) >= float(rect.left) && std::min(x1, x2) <= float(rect.right) &&
           std::max(y1, y2) >= float(rect.top) && std::min(y1, y2) <= float(rect.bottom);
}

void DrawBackgroundElement(const CLayer* layer, const LayerBackground* b, const DrawRect& rect) {
    if (!b || !b->visible) return;
    if (CSprite* sprite = sprite_get(b->sprite)) {
        float xscale = b->xscale, yscale = b->yscale;
        // Stretching replaces the element's own scales: a sprite 64 wide in a room 640 wide gets
        // xscale 10. Without a current room the own scales stay.
        if (b->stretch) {
            if (const CRoom* room = Room_GetCurrent()) {
                xscale = float(room->width) / float(std::max(sprite->width, 1));
                yscale = float(room->height) / float(std::max(sprite->height, 1));
            }
        }
        // The tiling must start at the layer's position whatever the sprite's origin is. The
        // sprite is shared, so its origin is zeroed just for this call and put back afterwards.
        const int32_t ox = sprite->xorigin, oy = sprite->yorigin;
        sprite->xorigin = sprite->yorigin = 0;
        sprite->DrawTiled(Whole(b->imageIndex), layer->x, layer->y, xscale, yscale, b->htiled != 0, b->vtiled != 0,
                          float(rect.left), float(rect.top), float(rect.right - rect.left),
                          float(rect.bottom - rect.top), b->blend & 0xFFFFFF, b->alpha);
        sprite->xorigin = ox;
        sprite->yorigin = oy;
        return;
    }
    // No sprite: the layer is a plain colour over everything visible.
    const float alpha = Draw_GetAlpha();
    // The drawing alpha is global state, so the previous value is restored once the rectangle is
    // drawn.
    Draw_SetAlpha(b->alpha);
    const uint32_t colour = b->blend & 0xFFFFFF;
    Draw_RectangleColour(float(rect.left), float(rect.top), float(rect.right), float(rect.bottom), colour, colour,
                         colour, colour, false);
    Draw_SetAlpha(alpha);
}

void DrawElement(const CLayer* layer, const CLayerElement* e, const DrawRect& rect) {
    switch (e->kind) {
        case kLayerElementBackground:
            DrawBackgroundElement(layer, e->background, rect);
            break;
        case kLayerElementInstance:
            if (e->instance) Frame_DrawInstance(e->instance);
            break;
        case kLayerElementSprite:
            if (CSprite* s = sprite_get(e->sprite))
                s->DrawExt(Whole(e->imageIndex), e->x + layer->x, e->y + layer->y, e->xscale, e->yscale, e->angle,
                           e->blend & 0xFFFFFF, e->alpha);
            break;
        case kLayerElementTilemap:
            // With a layer given, the position comes from the element and the layer, and the three
            // zeros are not used.
            Draw_Tilemap(rect, layer, e, 0.0f, 0.0f, 0.0f);
            break;
        case kLayerElementTile: {
            CSprite* s = sprite_get(e->sprite);
            if (!e->visible || !s) break;
            const float x = e->x + layer->x, y = e->y + layer->y;
            if (!Overlaps(x, y, x + float(e->width) * e->xscale, y + float(e->height) * e->yscale, rect)) break;
            s->DrawPart(0, float(e->left), float(e->top), float(e->width), float(e->height), x, y, e->xscale,
                        e->yscale, e->blend & 0xFFFFFF, e->alpha);
            break;
        }
        case kLayerElementParticles:
            if (Frame_GetDrawHooks().particleDrawSystem) Frame_GetDrawHooks().particleDrawSystem(e->system);
            break;
        default:
            break;
    }
}

// A deactivated instance ends a layer's list: deactivated instances stand at its end.
bool EndsLayer(const CLayerElement* e) {
    return e->kind == kLayerElementInstance && e->instance && e->instance->deactivated;
}

}  // namespace

// Layer by layer the order is depth, shader, begin script, elements, end script, shader reset, so
// whatever the two scripts draw also goes through the layer's shader.
void Layers_Draw(const DrawRect& rect) {
    CRoom* room = Room_GetCurrent();
    if (!room) return;
    bool forced = false;
    int32_t forcedDepth = 0;
    Layer_GetForcedDepth(&forced, &forcedDepth);
    // Deepest first, so that nearer layers cover farther ones without a depth test.
    for (CLayer* layer = room->layerStore.last; layer; layer = layer->previous) {
        if (!layer->visible) continue;
        // A forced depth replaces the value given to the renderer but not the order of the walk,
        // which still follows the layer list.
        Graphics_SetDepth(float(forced ? forcedDepth : layer->depth));
        const bool shader = SetLayerShader(layer);
        RunLayerScript(layer->beginScript);
        for (CLayerElement* e = layer->first; e; e = e->next) {
            if (EndsLayer(e)) break;
            DrawElement(layer, e, rect);
        }
        RunLayerScript(layer->endScript);
        if (shader) ResetLayerShader();
    }
    // Submits what is still batched, so that nothing from the layers is left pending when the
    // caller goes on.
    batch_flush();
}

// Unlike Layers_Draw this sets no depth and passes over everything but instances. The layer
// scripts run even when no instance on the layer has the event.
void Layers_EventPass(CRoom* room, int32_t type, int32_t subtype) {
    if (!room) return;
    for (CLayer* layer = room->layerStore.last; layer; layer = layer->previous) {
        if (!layer->visible) continue;
        const bool shader = SetLayerShader(layer);
        RunLayerScript(layer->beginScript);
        for (CLayerElement* e = layer->first; e; e = e->next) {
            if (e->kind != kLayerElementInstance || !e->instance) continue;
            CInstance* i = e->instance;
            // Tested before the other conditions because it ends the whole list, while a marked,
            // invisible or eventless instance is merely skipped.
            if (i->deactivated) break;
            if (i->marked || !i->visible || !i->object || !i->object->HasEvent(type, subtype)) continue;
            // Recorded before the event runs, so that Draw_GetCurrentInstance names this instance
            // during it.
            Draw_SetCurrentInstance(i);
            PerformEvent_ForInstance(i, i, type, subtype);
        }
        RunLayerScript(layer->endScript);
        if (shader) ResetLayerShader();
    }
}

void Draw_Tile(const DrawRect&, int32_t tileSet, uint32_t cell, int32_t frame, float x, float y, float z) {
    CBackground* set = Background_Get(tileSet);
    if (!set) return;
    Graphics_SetDepth(z);
    // The index alone selects the tile; the full cell is passed on as well for its orientation
    // bits.
    const uint32_t tile = cell & kTileIndexMask;
    DrawSetCell(set, cell, AnimatedTile(set, tile, frame), x, y);
}

void Draw_Tilemap(const DrawRect& rect, const CLayer* layer, const CLayerElement* map, float x, float y, float z) {
    if (!map || !map->cells) return;
    CBackground* set = Background_Get(map->tileSet);
    if (!set || set->tileWidth <= 0 || set->tileHeight <= 0) return;
    float px = x, py = y;
    if (layer) {
        // A tile map on a layer ignores x, y and z and keeps the depth already set for the layer.
        // Without a layer the caller's position and depth apply.
        px = map->x + layer->x;
        py = map->y + layer->y;
    } else {
        Graphics_SetDepth(z);
    }
    // Both masks are applied to the whole cell before it is split, so they can remove orientation
    // bits as well as index bits.
    const uint32_t mask = map->mask & Layer_GetGlobalMask();
    const int32_t frame = Whole(map->frame);
    const int32_t tw = set->tileWidth, th = set->tileHeight;
    // Only the cells that overlap the visible rectangle.
    const int32_t x0 = Whole(px), y0 = Whole(py);
    // The end is exclusive and rounded up by one tile, then both ends are clamped to the map. With
    // 16-pixel tiles, a map at 0 and a view from 40 to 100, c0 is 2 and c1 is 116 / 16 = 7, so
    // columns 2 to 6 cover 32 to 112. A map outside the view gives an empty range.
    const int32_t c0 = std::max(0, (rect.left - x0) / tw);
    const int32_t c1 = std::min(map->width, (rect.right - x0 + tw) / tw);
    const int32_t r0 = std::max(0, (rect.top - y0) / th);
    const int32_t r1 = std::min(map->height, (rect.bottom - y0 + th) / th);
    for (int32_t r = r0; r < r1; ++r) {
        for (int32_t c = c0; c < c1; ++c) {
            // Cells are stored row by row, so the map's full width is the stride even when few
            // columns are visible.
            const uint32_t cell = map->cells[size_t(c) + size_t(r) * size_t(map->width)] & mask;
            const uint32_t tile = cell & kTileIndexMask;
            if (tile == 0) continue;
            DrawSetCell(set, cell, AnimatedTile(set, tile, frame), px + float(c * tw), py + float(r * th));
        }
    }
}

void Room_UpdateLayerScroll(CRoom* room) {
    if (!room) return;
    const double speed = game_speed_fps(&TimeSource_Game());
    // Speed type 1 adds the image speed per call; any other type treats it as images per second,
    // so 15 at 60 steps per second adds 0.25. A zero game speed then adds nothing.
    auto advance = [speed](float& index, float imageSpeed, int32_t speedType, int32_t frames) {
        if (speedType == 1) index += imageSpeed;
        else if (speed != 0.0) index += float(double(imageSpeed) / speed);
        if (frames <= 0) return;
        // Wraps by one length in either direction: with 4 frames, 4.25 becomes 0.25 and -0.5
        // becomes 3.5.
        if (index >= float(frames)) index -= float(frames);
        if (index < 0.0f) index += float(frames);
    };
    auto frameCount = [](int32_t sprite) {
        const CSprite* s = sprite_get(sprite);
        // Zero stands for a missing sprite and makes advance skip the wrapping; an existing sprite
        // counts as at least one frame.
        return s ? std::max(s->frameCount, 1) : 0;
    };
    for (CLayer* layer = room->layerStore.first; layer; layer = layer->next) {
        // Layer speeds are in pixels per call and, unlike the animations below, do not depend on
        // the game speed.
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        for (CLayerElement* e = layer->first; e; e = e->next) {
            if (EndsLayer(e)) break;
            if (e->kind == kLayerElementBackground && e->background) {
                LayerBackground* b = e->background;
                advance(b->imageIndex, b->imageSpeed, b->speedType, frameCount(b->sprite));
            } else if (e->kind == kLayerElementSprite) {
                advance(e->imageIndex, e->imageSpeed, e->speedType, frameCount(e->sprite));
            } else if (e->kind == kLayerElementTilemap) {
                const CBackground* set = Background_Get(e->tileSet);
                // Either zero would be a divisor below, so such a map keeps its present frame.
                if (!set || set->frameTime == 0 || speed == 0.0) continue;
                // The frame time is in microseconds: 100000 means 10 frames per second, which at
                // 60 steps per second adds about 0.167. The fraction is kept in the element and
                // dropped only when the map is drawn.
                e->frame += float(1000000.0 / double(set->frameTime) / speed);
                const float frames = float(std::max(set->framesPerTile, 1));
                e->frame = std::fmod(e->frame, frames);
            }
        }
    }
}
