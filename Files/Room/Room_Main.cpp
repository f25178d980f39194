/*
 * Keeps the game's template rooms in a table by room index, with a parallel table of names and a
 * separate room order. Room_LoadOrder fills the order first, then Room_Load makes a room for each
 * nonzero list entry. Rooms added or duplicated later go at the end, so existing indices stay
 * valid, while Room_Assign swaps a new room into an existing slot. The order functions handle bare
 * indices and do not check that the rooms exist.
 */
#include "Files/Room/Room_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Platform/MemoryManager.h"
#include "Platform/cARRAY_CLASS.h"

namespace {

struct RoomTable {
    cARRAY_CLASS<CRoom> rooms;
    cARRAY_MEMORY<char> names;
    cARRAY_STRUCTURE<int32_t> order;
    int32_t lastTileId = 0;
};
RoomTable g_rooms;

// Grows both tables by one slot at the end; the new slot's index.
int32_t AppendSlot(CRoom* room, const char* name) {
    const int32_t index = g_rooms.rooms.length;
    g_rooms.rooms.SetLength(index + 1);
    g_rooms.names.SetLength(index + 1);
    g_rooms.rooms[index] = room;
    g_rooms.names[index] = String_Copy(name);
    return index;
}

void NewRoomName(char* text, size_t size, int32_t number) { snprintf(text, size, "__newroom%d", number); }

}  // namespace

void Room_Init() {
    g_rooms.rooms.SetLength(0);
    g_rooms.names.SetLength(0);
    g_rooms.order.SetLength(0);
}

bool Room_Load(const GameChunk& chunk) {
    // The room order comes from the header, read before this chunk.
    g_rooms.rooms.SetLength(0);
    g_rooms.names.SetLength(0);
    uint32_t count = 0;
    if (!chunk.ListCount("room", 1u << 20, &count)) return false;
    g_rooms.rooms.SetLength(int32_t(count));
    g_rooms.names.SetLength(int32_t(count));
    for (int32_t i = 0; i < int32_t(count); ++i) {
        // A zero reference below leaves both entries null: the index stays taken, but Room_Exists
        // reports no room there.
        g_rooms.rooms[i] = nullptr;
        g_rooms.names[i] = nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t reference = chunk.ListEntry(i);
        if (reference == 0) continue;
        auto* room = new CRoom();
        // Stored before its record is read, so the room stays reachable through the table if
        // loading fails.
        g_rooms.rooms[int32_t(i)] = room;
        if (!room->LoadFromData(chunk, reference)) return false;
        Mem_Free(g_rooms.names[int32_t(i)]);
        g_rooms.names[int32_t(i)] = String_Copy(room->name ? room->name : "");
    }
    return true;
}

bool Room_LoadOrder(const GameChunk& header) {
    g_rooms.order.SetLength(0);
    uint8_t version = 0;
    header.U8(1, &version);
    const uint32_t at = Header_RoomOrderOffset(version);
    uint32_t count = 0;
    // A count word is followed by that many four-byte entries, so entry 2 sits at at + 12.
    // Checking before the array is sized means a count too large for the header leaves the order
    // empty.
    if (!header.U32(at, &count) || !header.HasWords(at + 4, count)) {
        GameData_Malformed(header.tag, "the room order (%u rooms) does not fit in the header", count);
        return false;
    }
    g_rooms.order.SetLength(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) header.I32(at + 4 + i * 4, &g_rooms.order[int32_t(i)]);
    return true;
}

bool Room_Prepare() { return true; }

void Room_Free() {
    // The current room is cleared before the table it may belong to is emptied.
    Room_SetCurrent(nullptr);
    Room_Init();
    Run_SetStepCounter(0);
}

void Room_SetLastInstanceId(int32_t id) { Instance_SetLastId(id); }
void Room_SetLastTileId(int32_t id) { g_rooms.lastTileId = id; }
int32_t Room_GetLastInstanceId() { return Instance_GetLastId(); }
int32_t Room_GetLastTileId() { return g_rooms.lastTileId; }
int32_t Room_NextTileId() { return ++g_rooms.lastTileId; }

int32_t Room_Count() { return g_rooms.rooms.length; }
CRoom* Room_Get(int32_t index) { return g_rooms.rooms.Get(index); }
bool Room_Exists(int32_t index) { return Room_Get(index) != nullptr; }

const char* Room_GetName(int32_t index) {
    const char* name = Room_Exists(index) ? g_rooms.names.Get(index) : nullptr;
    return name ? name : "<undefined>";
}

int32_t Room_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < Room_Count(); ++i) {
        const char* own = g_rooms.names.Get(i);
        if (Room_Exists(i) && own && strcmp(own, name) == 0) return i;
    }
    return -1;
}

int32_t Room_OrderCount() { return g_rooms.order.length; }

int32_t Room_OrderEntry(int32_t position) {
    // Room_First and Room_Last rely on this check: with an empty order they ask for 0 and -1 and
    // get -1.
    if (position < 0 || position >= g_rooms.order.length) return -1;
    return g_rooms.order[position];
}

void Room_SetOrder(const int32_t* rooms, int32_t count) {
    g_rooms.order.SetLength(count);
    for (int32_t i = 0; i < count; ++i) g_rooms.order[i] = rooms[i];
}

int32_t Room_First() { return Room_OrderEntry(0); }

bool Room_GetCurrentSpeed(int32_t* speed) {
    const CRoom* room = Room_GetCurrent();
    if (!room) return false;
    if (speed) *speed = room->speed;
    return true;
}
int32_t Room_Last() { return Room_OrderEntry(Room_OrderCount() - 1); }

int32_t Room_Previous(int32_t room) {
    // Starts at 1 because the first entry has nothing before it. For a room listed twice the
    // earliest match wins: in 3, 5, 3, 7 the room before 3 is 5.
    for (int32_t i = 1; i < Room_OrderCount(); ++i)
        if (g_rooms.order[i] == room) return g_rooms.order[i - 1];
    return -1;
}

int32_t Room_Next(int32_t room) {
    // Searches from the back, so the last listing with a follower wins: in 3, 5, 3, 7 the room
    // after 3 is 7, not 5.
    for (int32_t i = Room_OrderCount() - 2; i >= 0; --i)
        if (g_rooms.order[i] == room) return g_rooms.order[i + 1];
    return -1;
}

int32_t Room_Add() {
    char name[128];
    // The table length is the index the room will get: after 12 slots, __newroom12 lands at index
    // 12.
    NewRoomName(name, sizeof name, g_rooms.names.length);
    auto* room = new CRoom();
    room->InitEmptyRecord();
    room->SetName(name);
    return AppendSlot(room, name);
}

int32_t Room_Duplicate(int32_t index) {
    CRoom* source = Room_Get(index);
    if (!source) return -1;
    char name[128];
    NewRoomName(name, sizeof name, g_rooms.rooms.length);
    auto* room = new CRoom();
    room->ownsRecord = 1;
    room->CopyFrom(source, false);
    room->SetName(name);
    return AppendSlot(room, name);
}

bool Room_Assign(int32_t index, int32_t source) {
    CRoom* target = Room_Get(index);
    CRoom* from = Room_Get(source);
    // Assigning a room to itself succeeds without touching it; only a missing room gives false.
    if (!target || !from || target == from) return target && from;
    // The copy keeps the source's records; its instances are made when the room is entered.
    auto* room = new CRoom();
    room->CopyFrom(from, false);
    // The slot keeps its own name, so the names table needs no change.
    room->SetName(g_rooms.names.Get(index));
    // The current room must be dropped before the delete, or its pointer would dangle.
    if (Room_GetCurrent() == target) Room_SetCurrent(nullptr);
    delete target;
    g_rooms.rooms[index] = room;
    return true;
}
