// Drawing of rooms in the layer form: each visible layer's elements in list order (backgrounds,
// instances, sprites, tilemaps, tiles and particle systems), single tiles and tilemaps drawn by
// the built-ins, and the once-a-frame scroll of layers and animation of their elements.
#pragma once

#include <cstdint>

#include "Files/Graphics/Graphics_Frame.h"

class CRoom;
struct CLayer;
struct CLayerElement;

// Every visible layer of the current room, the deepest first.
void Layers_Draw(const DrawRect& rect);
// The draw sub-event of every instance of every visible layer, with the layers' scripts.
void Layers_EventPass(CRoom* room, int32_t type, int32_t subtype);
// One tile of a tile set (cell bits: index, mirror, flip, rotate) at (x, y).
void Draw_Tile(const DrawRect& rect, int32_t tileSet, uint32_t cell, int32_t frame, float x, float y, float z);
// A tilemap: with a layer at its own position plus the layer's offsets, else at (x, y).
void Draw_Tilemap(const DrawRect& rect, const CLayer* layer, const CLayerElement* tilemap, float x, float y, float z);
// Once a frame in the layer form: layers move by their speeds, sprites and backgrounds animate,
// tilemaps advance through their tile set's frames.
void Room_UpdateLayerScroll(CRoom* room);
