// Rooms: as a template in the room table a room holds what its record in the data file says; as a
// running copy it also owns the live instances (active and deactivated) and the running tiles.
// The modal message box of start-up errors lives here too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Base/Message.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Platform/cARRAY_CLASS.h"

class CCode;
class IBuffer;
struct GameChunk;

constexpr int32_t kRoomBackgroundCount = 8;
constexpr int32_t kRoomViewCount = 8;

// Record sizes and offsets of the room formats (little-endian words, read in place).
constexpr uint32_t kRoomRecordSize = 88;
constexpr uint32_t kRoomInstanceRecordSize = 40;
constexpr uint32_t kRoomTileRecordSize = 48;
constexpr uint32_t kRoomBackgroundRecordSize = 40;
constexpr uint32_t kRoomViewRecordSize = 56;

struct RoomBackground {
    uint8_t visible;
    uint8_t foreground;
    int32_t index;
    float x, y;
    uint8_t tileHorizontal, tileVertical;
    float hspeed, vspeed;
    float xscale, yscale;
    int32_t blend;
    float alpha;
};

struct RoomView {
    uint8_t visible;
    float xview, yview, wview, hview;
    int32_t xport, yport, wport, hport;
    float angle;
    int32_t hborder, vborder;
    int32_t hspeed, vspeed;
    int32_t object;
    int32_t surfaceId;  // -1: drawn to the screen
    int32_t cameraId;   // -1: none
};

struct RunningTile {
    float x, y;
    int32_t background;
    int32_t left, top, width, height;
    float depth;
    int32_t id;
    float xscale, yscale;
    int32_t blend;
    float alpha;
    uint8_t visible;
};

// The stored instance or tile records of a room: pointers to 40- or 48-byte records in the data
// file, or to copies a room owns.
struct RoomRecordList {
    int32_t count = 0;
    uint8_t** records = nullptr;
};

// The fields of a stored instance record (RoomInstance, 40 bytes).
struct RoomInstanceFields {
    int32_t x, y, object, id, creationCode;
    float xscale, yscale;
    uint32_t colour;
    float rotation;
    int32_t preCreationCode;
};
RoomInstanceFields RoomInstance_Read(const uint8_t* record);
void RoomInstance_Write(uint8_t* record, const RoomInstanceFields& fields);

class CRoom {
public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Back to the defaults of a new room: instances deleted, tiles and created ids freed.
    void Clear();
    // Fills a template from its record (offset from the start of the file). False, with the data
    // reported as malformed, when the record does not hold together.
    bool LoadFromData(const GameChunk& chunk, uint32_t recordOffset);
    // Builds this room as a copy of source; with createInstances the source's instance records
    // become live instances and its tile records running tiles.
    void CopyFrom(CRoom* source, bool createInstances);
    // Gives a new room an empty record of its own (speed 30).
    void InitEmptyRecord();
    void SetName(const char* text);

    // A new instance with the next id, in the object's lists, the active list (by depth) and the
    // id map. The caller runs its events.
    CInstance* CreateInstance(float x, float y, int32_t objectIndex);
    CInstance* CreateInstanceAtDepth(float x, float y, int32_t depth, int32_t objectIndex);
    // Null for a null layer.
    CInstance* CreateInstanceOnLayer(float x, float y, CLayer* layer, int32_t objectIndex);
    // Takes an instance out of the id map and its list (active or deactivated) and frees it.
    void RemoveInstance(CInstance* instance);
    void DeleteAllInstances();
    void DeleteAllInactive();
    // Frees the active instances marked as destroyed.
    void DeleteMarkedInstances();
    // Moves instances between the active and the deactivated list as their flags now say.
    void ApplyActivation();
    // The clean-up event for every active persistent instance.
    void CleanUpPersistent();
    // Moves the backgrounds by their speeds.
    void Scroll();

    // Saved games: the room's state with its layers and instances, and one layer. A load is false
    // when the buffer ran out or held a count it cannot hold; the room then holds what was read.
    void SaveState(IBuffer* buffer);
    bool LoadState(IBuffer* buffer, bool isCurrent);
    void SaveLayer(IBuffer* buffer, const CLayer* layer);
    bool LoadLayer(IBuffer* buffer);

    // Appends a stored instance record (room_instance_add); the new id.
    int32_t AddInstanceRecord(float x, float y, int32_t objectIndex);
    // Appends a stored tile record (room_tile_add, room_tile_add_ext); the new id.
    int32_t AddTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x, float y,
                    int32_t depth, float xscale, float yscale, uint32_t blend);
    // The stored tile list becomes empty.
    void ClearTiles();

    // Running tiles.
    int32_t FindTile(int32_t id);
    int32_t AddRunningTile(const RunningTile& tile);
    void DeleteTile(int32_t index);
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    void SetTileLayerDepth(float depth, float newDepth);
    void DeleteTileLayer(float depth);
    void DeleteTileLayerAt(float depth, float x, float y);
    int32_t FindTileLayer(float depth, float x, float y);
    void SortTiles();

    int32_t findTileCache = -1;
    CRoom* self;
    char* caption = nullptr;
    int32_t speed = 30;
    int32_t width = 640;
    int32_t height = 480;
    uint8_t persistent = 0;
    uint32_t colour = 0xC0C0C0;
    uint8_t showColour = 1;
    RoomBackground* backgrounds[kRoomBackgroundCount] = {};
    uint8_t viewsEnabled = 0;
    uint8_t clearWindow = 0;
    uint8_t clearDisplay = 0;
    RoomView* views[kRoomViewCount] = {};
    char* creationCodeText = nullptr;
    CCode* creationCode = nullptr;  // shared by a template and its copies
    uint8_t physicsEnabled = 0;
    int32_t gravityX = 0;
    int32_t gravityY = 0;
    float metresPerPixel = 0.0f;
    CInstanceList active;
    CInstanceList deactivated;
    int32_t* createdIds = nullptr;
    int32_t createdCount = 0;
    uint8_t* record = nullptr;  // in the data file, or owned
    void* physicsWorld = nullptr;
    int32_t tileCount = 0;
    int32_t tileCapacity = 0;
    RunningTile* tiles = nullptr;
    RoomRecordList storedTiles;
    RoomRecordList storedInstances;
    char* name = nullptr;
    uint8_t ownsRecord = 0;
    uint8_t ownsCreationCode = 0;  // a template made from the data file
    RoomLayers layerStore;

private:
    void FreeStoredLists();
    void ResetBackgroundsAndViews();
};

// The current room (null when none) and its index.
CRoom* Room_GetCurrent();
// The physics subsystem's part in a room's life: a built room gets its world (from its record's
// settings or as a copy of the source room's world), an instance made in a room gets its object's
// body, and a cleared room frees the bodies of its instances and then its world.
struct RoomPhysicsHooks {
    void (*createWorld)(CRoom* room, const CRoom* source) = nullptr;
    void (*createBody)(CRoom* room, CInstance* instance) = nullptr;
    void (*destroyWorld)(CRoom* room) = nullptr;
};
void Room_SetPhysicsHooks(const RoomPhysicsHooks& hooks);
void Room_SetCurrent(CRoom* room);

