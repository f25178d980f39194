// Objects, the templates of instances: the fields instances take at creation, the parent chain,
// and the two instance lists every object keeps (its own instances, and the instances of itself and
// every object below it). Objects live in a table keyed by object index.
#pragma once

#include <cstddef>
#include <cstdint>

class CInstance;

struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    ObjectInstanceNode* previous;
    CInstance* instance;
};

// A doubly linked list of instances; it holds pointers only, never owns them.
struct ObjectInstanceList {
    ObjectInstanceNode* head = nullptr;
    ObjectInstanceNode* tail = nullptr;
    int32_t count = 0;

    void Append(CInstance* instance);
    bool Remove(CInstance* instance);
    bool Contains(const CInstance* instance) const;
    void Clear();
};

constexpr uint32_t kObjectFlagSolid = 0x1;
constexpr uint32_t kObjectFlagVisible = 0x2;
constexpr uint32_t kObjectFlagPersistent = 0x4;
constexpr uint32_t kObjectFlagCollisions = 0x10;
constexpr uint32_t kObjectDefaultFlags = kObjectFlagVisible | kObjectFlagCollisions;

class CObject {
public:
    explicit CObject(int32_t index);
    ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Copies the text; an empty text leaves the name null.
    void SetName(const char* text);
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
    CObject* parent = nullptr;
    ObjectInstanceList instances;    // instances of this object
    ObjectInstanceList descendants;  // instances of this object and of every object below it
};

// An empty table; installs the object names for reports.
void Object_InitTable();
// Deletes every object, empties the table, count 0.
void Object_FreeAll();
int32_t Object_Count();
// A new object named "__newobject<index>" under index = the count; the count grows by one.
int32_t Object_Add();
CObject* Object_Find(int32_t index);
bool Object_Exists(int32_t index);
// The first object in table order whose name equals name exactly, or -1.
int32_t Object_FindByName(const char* name);
// Points every object whose parent index lies in 0 to 99999 at its parent.
void Object_LinkParents();
