// The records of the game data file made from the game's tables, shared by the tool that writes
// the file and by the game's tests, which build small rooms from the same objects.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Tables/Table_Resources.h"
#include "tools/writer/DataWriter.h"

// Images as uncompressed "RAW " blocks instead of PNG files: the game's tests load a file for
// every test, and decoding the large pictures again each time costs seconds.
void GameData_UseRawImages(bool raw);
// Every sprite of the table at its index, a one-pixel placeholder between them; art draws frame
// n of a sprite as RGBA rows (null: sprites without images, for tests that draw nothing).
using FrameArt = std::vector<uint8_t> (*)(const game::SpriteRecord& sprite, int frame);
void GameData_AddSprites(Writer::CGameDataWriter& file, FrameArt art);
// Every background of the table at its index, a placeholder between them: the colour curves of
// the day (the image unchanged) and of the night (darker, towards blue).
void GameData_AddBackgrounds(Writer::CGameDataWriter& file);
// Every font of the table at its index, a placeholder between them, baked from DejaVu Sans at
// the record's size and character range; false when a face cannot be baked.
bool GameData_AddFonts(Writer::CGameDataWriter& file);
// The game's shader programs, in index order.
void GameData_AddShaders(Writer::CGameDataWriter& file);
// Every object of the table at its index, with the events its record gives.
void GameData_AddObjects(Writer::CGameDataWriter& file);
// A room with the table's size, speed, physics world and view 0, and no instances.
Writer::Room& GameData_AddRoom(Writer::CGameDataWriter& file, const game::RoomRecord& record);
