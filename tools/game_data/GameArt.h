// The sprites' pictures, drawn at each record's size and origin in a shape and colour family by
// kind, so that a player can tell things apart and animations move. Procedural and
// deterministic: the same record and frame give the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Tables/Table_Resources.h"

// The buildings' and annexes' images are read over their whole texture (the walls are warped
// strips of it), as are the street pieces' warped faces (billboards, fences, signal heads), so
// each is stored alone on a page: at a power-of-two size of 16 to 512 a side,
// about a third of the sprite's, drawn scaled to the sprite's size. So are the flat screen-sized
// pictures (posters, the poster viewer's frame, the results' shade), at a quarter and at most 256
// a side, which keeps them off the shared pages. True for such a sprite, with the stored size;
// false (and the sizes left alone) for any other.
bool GameData_StoredSize(const game::SpriteRecord& sprite, int32_t* width, int32_t* height);

// The kind a sprite's picture is drawn as: the table's, and for a sprite the table leaves
// Pending the kind its name gives (people, cars, the street's furniture). Pending stays for the
// markers of objects that are never drawn (path nodes, traffic stops, checkpoints), which keep
// the shared white entry.
game::ArtKind GameData_DrawnKind(const game::SpriteRecord& sprite);

// Frame n of a sprite as RGBA rows, top row first (at the stored size where one is given).
std::vector<uint8_t> GameData_SpriteArt(const game::SpriteRecord& sprite, int frame);
