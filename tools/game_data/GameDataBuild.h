// The records of the game data file made from the game's tables, shared by the tool that writes
// the file and by the game's tests, which build small rooms from the same objects.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/Tables/Table_Resources.h"
#include "tools/writer/DataWriter.h"
#include "tools/writer/DataWriter_ImagePacker.h"

// Images as uncompressed "RAW " blocks instead of PNG files: the game's tests load a file for
// every test, and decoding the large pictures again each time costs seconds.
void GameData_UseRawImages(bool raw);
// A table's records in the order of their indices: the tables are kept in blocks by kind, the
// file holds each resource at its index.
template <class Record>
std::vector<const Record*> GameData_InIndexOrder(const Record* records, int32_t count) {
    std::vector<const Record*> order;
    for (int32_t i = 0; i < count; ++i) order.push_back(&records[i]);
    std::stable_sort(order.begin(), order.end(), [](const Record* a, const Record* b) { return a->index < b->index; });
    return order;
}

// The texture groups: what is drawn together shares pages. The menus, the interface and the
// fonts; the full-screen pictures of the story (splash images and comic pages); cars; walkers;
// effects; the rest of the world.
enum GameTextureGroup : int32_t {
    kGroupInterface,
    kGroupStory,
    kGroupVehicle,
    kGroupWalker,
    kGroupEffect,
    kGroupWorld,
};
int32_t GameData_TextureGroup(game::ArtKind kind);
// A packer over the file's texture pages, as the game's data file packs them (pages of 4096
// pixels at most, raw blocks when GameData_UseRawImages is on).
std::unique_ptr<Writer::CTexturePacker> GameData_NewPacker(Writer::CGameDataWriter& file);

// The functions below put their images on the packer's pages; without one they pack their own
// images on pages of their own before they return. With a packer, call its Finish once every
// image is added, before the file is built.

// Every sprite of the table at its index, a one-pixel placeholder between them; art draws frame
// n of a sprite as RGBA rows (null: sprites without images, for tests that draw nothing); an
// empty result stands for a solid white frame, which costs no image of its size: it is one small
// white page stretched. The comic pages, screen-sized, have images only with comicPages (tests
// that show no page leave them out, which keeps their start quick).
using FrameArt = std::vector<uint8_t> (*)(const game::SpriteRecord& sprite, int frame);
void GameData_AddSprites(Writer::CGameDataWriter& file, FrameArt art, bool comicPages = true,
                         Writer::CTexturePacker* packer = nullptr);
// Every background of the table at its index, a placeholder between them: the colour curves of
// the day (the image unchanged) and of the night (darker, towards blue). Without menuImages the
// menus' skyline layers are solid white (tests that read no menu picture start quicker).
void GameData_AddBackgrounds(Writer::CGameDataWriter& file, bool menuImages = true,
                             Writer::CTexturePacker* packer = nullptr);
// Every font of the table at its index, a placeholder between them, baked at the record's size
// from its typeface (DejaVu Sans where the record names none), with the characters of its range
// that the game's texts use; false when a face cannot be baked.
bool GameData_AddFonts(Writer::CGameDataWriter& file, Writer::CTexturePacker* packer = nullptr);
// Every path of the table at its index, an empty placeholder between them.
void GameData_AddPaths(Writer::CGameDataWriter& file);
// The game's shader programs, in index order.
void GameData_AddShaders(Writer::CGameDataWriter& file);
// Every object of the table at its index, with its events of the code list.
void GameData_AddObjects(Writer::CGameDataWriter& file);
// The game's scripts, script i running code i.
void GameData_AddScripts(Writer::CGameDataWriter& file);
// Every timeline of the table at its index, each moment running its code.
void GameData_AddTimelines(Writer::CGameDataWriter& file);
// A room with the table's size, speed, physics world, view 0 and creation code, and no instances.
Writer::Room& GameData_AddRoom(Writer::CGameDataWriter& file, const game::RoomRecord& record);
// An instance record of the table in its room (which the file must hold already), with its codes,
// scale, rotation and colour.
Writer::RoomInstance& GameData_AddInstance(Writer::CGameDataWriter& file, const game::RoomInstanceRecord& record);

// The comic pages. A page is drawn in layers, one frame a panel: panel k fills the k-th of three
// columns of the page (a coloured field in a dark frame with a lit disc), the rest transparent.
// The first and second image of a page differ in colour, and so do the pages of the language
// folder from the built-in ones, so that a reader can tell which one shows.
struct ComicColour {
    uint8_t r, g, b;
};
ComicColour GameData_ComicFill(bool secondImage, bool languageFolder);
std::vector<uint8_t> GameData_ComicPanel(int32_t width, int32_t height, int32_t panel, bool secondImage,
                                         bool languageFolder);
// A page file of the language folder: its panels side by side in one PNG image, each panel
// width x height.
std::vector<uint8_t> GameData_ComicPageFile(int32_t width, int32_t height, int32_t panels, bool secondImage);
// The language whose pages the build ships beside the program, and the pages themselves:
// "Comics/<language>/scene-<page>.dat" under the folder. False when one cannot be written.
extern const char* const kComicLanguage;
bool GameData_WriteComics(const std::string& folder);
