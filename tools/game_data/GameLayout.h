// The layout of the play rooms: the builder turns the small description of each room (the text
// files in tools/game_data/rooms) into the room's instance records and ground tiles, with a
// generator seeded from the description, so that the same description always gives the same
// records. The city's streets, blocks, buildings, props and markers, and the mission rooms' walls,
// doors, furniture and characters are laid out here; the records that carry a creation code come
// from the room code table, in code order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Writer {
class CGameDataWriter;
}

// One placed instance, as the room's instance record holds it.
struct LayoutInstance {
    int32_t object = -1;
    int32_t x = 0, y = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;  // blend in the low 24 bits (0xBBGGRR), alpha in the high 8
    int32_t code = -1;              // instance creation code index, -1 none
};

// What a stretch of ground is: the tiles of the rooms are drawn from one ground tile set.
enum class Ground : uint8_t { Road, Pavement, Yard, Floor };

// A rectangle of ground in room pixels.
struct LayoutGround {
    Ground kind;
    int32_t x, y, width, height;
};

struct RoomLayout {
    std::string room;
    int32_t roomIndex = -1;
    int32_t width = 0, height = 0;
    std::vector<LayoutInstance> instances;  // in record order, after the table's own instances
    std::vector<LayoutGround> ground;
    // The buildings' footprints (x, y, width, height), for the picture of the layout.
    std::vector<std::array<int32_t, 4>> footprints;
};

// The rooms that have a description, in room order.
std::vector<std::string> GameLayout_Rooms();
// Builds one room's layout from its description; false (with the reason) when the description
// cannot be read or laid out.
bool GameLayout_Build(const std::string& room, RoomLayout& out, std::string& error);
// Lays out every described room and adds its instances and ground tiles to the file's rooms,
// which must exist; false (with the reason) when one fails.
bool GameLayout_AddRooms(Writer::CGameDataWriter& file, std::string& error);
// Adds one room's laid-out instances and tiles to the file's room of that index.
void GameLayout_AddTo(Writer::CGameDataWriter& file, const RoomLayout& layout);

// The picture of the ground tile set (the background "bg_Ground"): a 16 x 16 swatch for each kind
// of ground, in the order of Ground; empty for any other background.
namespace game {
struct BackgroundRecord;
}
std::vector<uint8_t> GameLayout_GroundArt(const game::BackgroundRecord& record);

// Draws a room's layout as a picture: ground, then instances by kind. scale is room pixels per
// picture pixel. RGBA rows, top first.
std::vector<uint8_t> GameLayout_Map(const RoomLayout& layout, int32_t scale, int32_t& width, int32_t& height);
