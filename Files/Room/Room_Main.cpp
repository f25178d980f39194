#include "Files/Room/Room_Main.h"

#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Load.h"
#include "Files/Object/Instance_Class.h"

namespace {

struct RoomTable {
    std::vector<int32_t> order;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
};
RoomTable g_rooms;

}  // namespace

void Room_Init() { g_rooms.order.clear(); }

void Room_InitCameras() {}

bool Room_Load(const GameChunk&) { return true; }

bool Room_LoadOrder(const GameChunk& header) {
    g_rooms.order.clear();
    uint8_t version = 0;
    header.U8(1, &version);
    const uint32_t at = Header_RoomOrderOffset(version);
    uint32_t count = 0;
    if (!header.U32(at, &count) || !header.HasWords(at + 4, count)) {
        GameData_Malformed(header.tag, "the room order (%u rooms) does not fit in the header", count);
        return false;
    }
    g_rooms.order.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t room = 0;
        header.I32(at + 4 + i * 4, &room);
        g_rooms.order.push_back(room);
    }
    return true;
}

void Room_SetLastInstanceId(int32_t id) {
    g_rooms.lastInstanceId = id;
    Instance_SetLastId(id);
}
void Room_SetLastTileId(int32_t id) { g_rooms.lastTileId = id; }
int32_t Room_GetLastInstanceId() { return g_rooms.lastInstanceId; }
int32_t Room_GetLastTileId() { return g_rooms.lastTileId; }
bool Room_Prepare() { return true; }
void Room_Free() { g_rooms = RoomTable{}; }

int32_t Room_Count() { return 0; }
bool Room_Exists(int32_t index) { return index >= 0 && index < Room_Count(); }
int32_t Room_FindByName(const char*) { return -1; }
const char* Room_GetName(int32_t) { return "<undefined>"; }
int32_t Room_OrderCount() { return int32_t(g_rooms.order.size()); }

int32_t Room_OrderEntry(int32_t position) {
    if (position < 0 || position >= Room_OrderCount()) return -1;
    return g_rooms.order[size_t(position)];
}

int32_t Room_First() { return Room_OrderEntry(0); }

bool Room_GetCurrentSpeed(int32_t*) { return false; }
