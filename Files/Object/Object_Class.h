// Objects, the templates of instances: the fields instances take at creation, the physics
// settings, the parent chain, the event tables, and the two instance lists every object keeps
// (its own instances, and the instances of itself and every object below it). Objects live in a
// table keyed by object index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Debug/Debug_ObjectName.h"

class CInstance;
class CEvent;
struct GameChunk;

struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    ObjectInstanceNode* previous;
    CInstance* instance;
};

// The node of each instance of a list, kept beside it so that removal need not search.
struct ObjectInstanceIndex;

// A doubly linked list of instances; it holds pointers only, never owns them.
struct ObjectInstanceList {
    ObjectInstanceNode* head = nullptr;
    ObjectInstanceNode* tail = nullptr;
    int32_t count = 0;
    ObjectInstanceIndex* index = nullptr;  // made with the first node, dropped by Clear

    ObjectInstanceList() = default;
    ~ObjectInstanceList() { Clear(); }
    ObjectInstanceList(const ObjectInstanceList&) = delete;
    ObjectInstanceList& operator=(const ObjectInstanceList&) = delete;

    // Moves on with every change to any such list: a copy of a list's nodes taken at one value
    // of it is still the list while the value stays.
    static inline uint64_t changes = 0;
    // The value of changes at this list's own last change: a copy of its nodes taken at one
    // value of it is still this list while the value stays, whatever other lists do.
    uint64_t version = 0;

    void Append(CInstance* instance);
    // Removes the instance's first node; false when it has none.
    bool Remove(CInstance* instance);
    bool Contains(const CInstance* instance) const;
    void Clear();

private:
    ObjectInstanceNode* Find(const CInstance* instance) const;
};

constexpr uint32_t kObjectFlagSolid = 0x1;
constexpr uint32_t kObjectFlagVisible = 0x2;
constexpr uint32_t kObjectFlagPersistent = 0x4;
constexpr uint32_t kObjectFlagCollisionPair = 0x8;  // takes part in a pair with collision events
constexpr uint32_t kObjectFlagCollisions = 0x10;
constexpr uint32_t kObjectDefaultFlags = kObjectFlagVisible | kObjectFlagCollisions;

// Event types 0 to 14 (the numbering game code and the data file share).
constexpr int32_t kEventTypeCount = 15;
constexpr int32_t kEventCreate = 0;
constexpr int32_t kEventDestroy = 1;
constexpr int32_t kEventAlarm = 2;
constexpr int32_t kEventStep = 3;
constexpr int32_t kEventCollision = 4;
constexpr int32_t kEventKeyboard = 5;
constexpr int32_t kEventMouse = 6;
constexpr int32_t kEventOther = 7;
constexpr int32_t kEventDraw = 8;
constexpr int32_t kEventKeyPress = 9;
constexpr int32_t kEventKeyRelease = 10;
constexpr int32_t kEventCleanUp = 12;
constexpr int32_t kEventGesture = 13;
constexpr int32_t kEventPreCreate = 14;

// Subtypes of the other event (type 7) that the engine raises itself.
constexpr int32_t kOtherGameStart = 2;
constexpr int32_t kOtherGameEnd = 3;
constexpr int32_t kOtherRoomStart = 4;
constexpr int32_t kOtherRoomEnd = 5;
constexpr int32_t kOtherUser0 = 10;

// Objects below this index; targets from it up are instance ids.
constexpr int32_t kObjectIndexLimit = 100000;
// The parent index of an object without a parent, as the data file writes it.
constexpr int32_t kObjectNoParent = -100;

// The events of one type, indexed by subtype (null where there is none).
struct ObjectEventList {
    int32_t count = 0;
    CEvent** events = nullptr;
};

struct ObjectPhysics {
    uint8_t usesPhysics = 0;
    uint8_t sensor = 0;
    int32_t shape = 0;
    int32_t collisionGroup = 0;
    float density = 0.0f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float friction = 0.0f;
    uint8_t awake = 0;
    uint8_t kinematic = 0;
    int32_t shapePointCount = 0;
    float* shapePoints = nullptr;  // shapePointCount pairs of x and y
};

class CObject {
public:
    explicit CObject(int32_t index);
    ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Back to a new object's state: no name, no events, empty lists, default fields.
    void Clear();
    // Fills the object from its OBJT record (offset from the start of the file); false, with the
    // data reported as malformed, when the record does not hold together.
    bool LoadFromChunk(const GameChunk& chunk, uint32_t recordOffset);
    // Compiles every event; false at the first one that fails.
    bool Compile();

    // Copies the text; an empty text leaves the name null.
    void SetName(const char* text);

    // The object's own event; a type above 14 or a negative subtype is a fatal error.
    CEvent* GetEvent(int32_t type, int32_t subtype);
    // The own event, else the nearest ancestor's (collision events also through the ancestors
    // of the other object).
    CEvent* FindEvent(int32_t type, int32_t subtype);
    // One more than the highest subtype of the type that the object or an ancestor has a slot
    // for, over the chain FindEvent walks: no subtype at or above it finds an own or inherited
    // event. (Building the event lists asks for every subtype of every object otherwise.)
    int32_t ChainSubtypeBound(int32_t type);
    // The lowest index among the ancestors that FindEvent walks for a collision event against
    // this object; INT32_MAX without one.
    int32_t LowestAncestor();
    // True when the object or an ancestor has a non-empty event (type, subtype).
    bool HasEvent(int32_t type, int32_t subtype);
    // Makes room for the subtype and gives its slot (an event is made there when empty).
    CEvent* EnsureEvent(int32_t type, int32_t subtype);
    // Deletes every event of every type.
    void ClearEvents();

    // True when index occurs in the chain of parent indices (the object itself does not count).
    bool IsChildOf(int32_t index) const;
    // The object is index itself or one of its descendants.
    bool IsOrDescendsFrom(int32_t index) const { return this->index == index || IsChildOf(index); }
    // Joins (leaves) the own list and the descendants' lists of this object and every ancestor.
    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);

    uint32_t flags = kObjectDefaultFlags;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    char* name = nullptr;
    int32_t index;
    ObjectPhysics physics;
    CObject* parent = nullptr;
    ObjectEventList eventLists[kEventTypeCount];
    ObjectInstanceList instances;    // instances of this object
    ObjectInstanceList descendants;  // instances of this object and of every object below it
};

// An empty table, count 0.
void Object_InitTable();
// An object's name for the reports; null when there is no such object.
const char* Object_NameOf(int32_t index);
// The OBJT reader: false (the data reported as malformed) when the chunk does not hold together.
bool Object_Load(const GameChunk& chunk);
// Logs the objects, compiles their events, links the parents.
bool Object_Prepare();
// Deletes every object, empties the table, count 0.
void Object_FreeAll();
int32_t Object_Count();
// A new object named "__newobject<index>" under index = the count; the count grows by one.
int32_t Object_Add();
// Removes the object from the table and deletes it; the count stays.
bool Object_Delete(int32_t index);
CObject* Object_Find(int32_t index);
bool Object_Exists(int32_t index);
// The first object in table order whose name equals name exactly, or -1.
int32_t Object_FindByName(const char* name);
// Points every object whose parent index lies in 0 to 99999 at its parent.
void Object_LinkParents();
// Empties both instance lists of every object.
void Object_ClearInstanceLists();
// Calls visit(object) for every object in table order.
void Object_ForEach(void (*visit)(CObject* object, void* context), void* context);
// The marker bits collected from the sprite words of the OBJT records.
uint32_t Object_GetSpriteMarkers();

// The object built-ins of the resource group: object_add, object_delete, object_set_collisions.
void Object_RegisterFunctions();

// For the OBJT reader: the count the chunk gives, and a marker bit of a record's sprite word.
void Object_SetCount(int32_t count);
// Enters an object under its index.
void Object_Insert(CObject* object);
void Object_AddSpriteMarker(uint32_t bits);
