// Room layers and their elements: the records, the free pools they come from, the id maps every
// room keeps, and the operations that create, find, order, re-depth, move, remove and copy them.
// A room holds an ordered list of layers (front first: ascending depth); a layer holds an ordered
// list of elements, drawn first to last. Instances join layers through instance elements.
#pragma once

#include <cstdint>

#include "Files/Base/TimeSource.h"

class CInstance;
class CRoom;
struct CLayer;

enum LayerElementKind : uint32_t {
    kLayerElementBackground = 1,
    kLayerElementInstance = 2,
    kLayerElementTileBatch = 3,
    kLayerElementSprite = 4,
    kLayerElementTilemap = 5,
    kLayerElementParticles = 6,
    kLayerElementTile = 7,
};

constexpr uint32_t kTilemapDefaultMask = 0x7FFFFFFF;
constexpr uint32_t kTileIndexMask = 0x7FFFF;

// The owned record of a background element.
struct LayerBackground {
    uint8_t visible = 1;
    uint8_t foreground = 0;
    int32_t sprite = -1;
    uint8_t htiled = 0;
    uint8_t vtiled = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint8_t stretch = 0;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
};

// The head every element kind begins with; the kind decides which of the fields below it uses.
// One record type for all kinds keeps the pools and copies simple; each kind's fields start at
// the values of a fresh element.
struct CLayerElement {
    uint32_t kind = 0;
    int32_t id = -1;
    uint8_t built = 0;
    char* name = nullptr;  // inside the game data file (borrowed) or owned
    CLayer* layer = nullptr;
    CLayerElement* next = nullptr;
    CLayerElement* previous = nullptr;

    // 1 background
    LayerBackground* background = nullptr;
    // 2 instance
    int32_t instanceId = -1;
    CInstance* instance = nullptr;
    // 4 sprite and 7 tile share sprite, position, scales, blend and alpha
    int32_t sprite = -1;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float xscale = 1.0f, yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    float x = 0.0f, y = 0.0f;
    // 5 tilemap (x, y above)
    int32_t tileSet = -1;
    int32_t width = 0, height = 0;  // cells for a tilemap, pixels for a tile
    float frame = 0.0f;
    uint32_t* cells = nullptr;      // inside the game data file (borrowed) or owned
    uint32_t mask = kTilemapDefaultMask;
    // 6 particle system
    int32_t system = -1;
    // 7 tile (sprite, x, y, width, height, scales, blend, alpha above)
    uint8_t visible = 1;
    float spare = 0.0f;
    int32_t left = 0, top = 0;
};

struct CLayer {
    int32_t id = -1;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f;
    float hspeed = 0.0f, vspeed = 0.0f;
    uint8_t visible = 1;
    uint8_t automatic = 0;
    char* name = nullptr;  // inside the game data file (borrowed) or owned
    int32_t beginScript = -1;
    int32_t endScript = -1;
    int32_t shader = -1;
    CTimeSource timeSource;
    CLayerElement* first = nullptr;
    CLayerElement* last = nullptr;
    int32_t count = 0;
    CLayer* next = nullptr;
    CLayer* previous = nullptr;
};

// An open-addressing map from i32 ids to records (Robin Hood placement), grown at 80 percent.
class LayerIdMap {
public:
    LayerIdMap() = default;
    ~LayerIdMap();
    LayerIdMap(const LayerIdMap&) = delete;
    LayerIdMap& operator=(const LayerIdMap&) = delete;

    void* Find(int32_t key) const;
    void Insert(int32_t key, void* value);
    void Erase(int32_t key);
    // Frees the slots; the next insert makes the map anew with 128 slots.
    void Free();
    int32_t Count() const { return m_used; }

private:
    struct Slot {
        int32_t key;
        void* value;
        uint32_t hash;  // 0: empty
    };
    int32_t ProbeLength(uint32_t hash, int32_t index) const;
    int32_t FindSlot(int32_t key) const;
    void Grow();
    void Place(int32_t key, void* value, uint32_t hash);

    int32_t m_capacity = 0;
    int32_t m_used = 0;
    int32_t m_threshold = 0;
    Slot* m_slots = nullptr;
};

// What a room keeps of its layers.
struct RoomLayers {
    CLayer* first = nullptr;
    CLayer* last = nullptr;
    int32_t count = 0;
    LayerIdMap layerMap;
    LayerIdMap elementMap;
    CLayerElement* lastFound = nullptr;
    LayerIdMap instanceMap;  // instance id -> its instance element
};

// ---- pools and counters -----------------------------------------------------------------
void Layer_InitPools();
// Back to the start of a run: counters, the global tile mask (tests and relaunches).
void Layer_ResetModule();
CLayer* Layer_TakeLayer();
CLayerElement* Layer_TakeElement(uint32_t kind);
void Layer_GiveBackElement(CLayerElement* element);
void Layer_GiveBackLayer(CLayer* layer);
int32_t Layer_NextElementId();
void Layer_NoteDataLayerId(int32_t id);
uint32_t Layer_GetGlobalMask();
void Layer_SetGlobalMask(uint32_t mask);

// The room the layer built-ins act on (-1: the current room), and the depth every layer is drawn
// at while forced.
void Layer_SetTargetRoom(int32_t room);
int32_t Layer_GetTargetRoom();
// The current room when no target is set or the target names no room; else the room's template.
CRoom* Room_GetTarget();
void Layer_SetForcedDepth(bool force, int32_t depth);
void Layer_GetForcedDepth(bool* force, int32_t* depth);

// ---- layers -----------------------------------------------------------------------------
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateAutomatic(CRoom* room, int32_t depth);
void Layer_InsertSorted(CRoom* room, CLayer* layer);
CLayer* Layer_FindById(CRoom* room, int32_t id);
CLayer* Layer_FindByName(CRoom* room, const char* name);
CLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool automaticOnly);
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge);
void Layer_Destroy(CRoom* room, int32_t layerId, bool destroyInstances);

// ---- elements ---------------------------------------------------------------------------
int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool buildNow);
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool buildNow, bool createLayer);
void Layer_LinkElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atEnd);
CLayerElement* Layer_GetElement(CRoom* room, int32_t id, CLayer** outLayer);
CLayerElement* Layer_FindElementById(CLayer* layer, int32_t id);
CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name);
void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* target);
void Layer_RemoveElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance);
void Layer_RemoveElementById(CRoom* room, int32_t id, bool dropEmptyAutomatic, bool destroyInstance);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);
CLayerElement* Layer_NewParticleElement();
void Layer_BuildElement(CRoom* room, CLayer* layer, CLayerElement* element);
void Layer_RoomEnd(CRoom* room);
void Layer_FreeAll(CRoom* room);
void Layer_CopyRoomLayers(CRoom* target, CRoom* source);
// Makes the room's layers from a layer list of the game data file (offset from "FORM"); false,
// with the data reported, when a layer record does not hold together.
bool Layer_LoadRoomLayers(CRoom* room, uint32_t listOffset);

// Unlinks an element from its layer's list without touching the maps.
void Layer_UnlinkElement(CLayer* layer, CLayerElement* element);

// ---- instances on layers (layer mode) ---------------------------------------------------
void LayerElement_BindInstance(CRoom* room, CLayer* layer, CLayerElement* element);
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_PlaceInstance(CRoom* room, CInstance* instance);
void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstanceElementById(CRoom* room, CLayer* layer, int32_t instanceId);
void Layer_RemoveInstance(CRoom* room, CInstance* instance);
void Layer_ChangeInstanceDepth(CRoom* room, CInstance* instance);
void Layer_ReorderInstance(CRoom* room, CInstance* instance);
void Layer_MoveDeactivatedToEnd(CLayer* layer);
void Layer_RoomStart(CRoom* room);
// The instance that layer begin and end scripts run on while a room of the layer form runs.
CInstance* Layer_GetScriptInstance();
void Layer_FreeScriptInstance();
// Layer mode: the data file is of the new room form.
bool Layer_Mode();

// Destroying an instance with its destroy and clean-up events belongs to the instance commands
// above this module; they install it at start-up.
void Layer_SetInstanceDestroyer(void (*destroy)(CInstance* instance));
