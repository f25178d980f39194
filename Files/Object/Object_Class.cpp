#include "Files/Object/Object_Class.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_IdTable.h"
#include "Files/Object/Object_Name.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kObjectBuckets = 512;
constexpr int32_t kObjectIndexLimit = 100000;

struct ObjectTable {
    CIdTable<CObject> table{kObjectBuckets};
    int32_t count = 0;
};
ObjectTable g_objects;

const char* NameOf(int32_t index) {
    CObject* object = Object_Find(index);
    return object ? object->name : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void ObjectInstanceList::Append(CInstance* instance) {
    auto* node =
        static_cast<ObjectInstanceNode*>(MemoryManager_Alloc(sizeof(ObjectInstanceNode), __FILE__, __LINE__, true));
    node->instance = instance;
    node->previous = tail;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
}

bool ObjectInstanceList::Remove(CInstance* instance) {
    for (ObjectInstanceNode* n = head; n; n = n->next) {
        if (n->instance != instance) continue;
        (n->previous ? n->previous->next : head) = n->next;
        (n->next ? n->next->previous : tail) = n->previous;
        MemoryManager_Free(n);
        --count;
        return true;
    }
    return false;
}

bool ObjectInstanceList::Contains(const CInstance* instance) const {
    for (ObjectInstanceNode* n = head; n; n = n->next)
        if (n->instance == instance) return true;
    return false;
}

void ObjectInstanceList::Clear() {
    while (head) {
        ObjectInstanceNode* next = head->next;
        MemoryManager_Free(head);
        head = next;
    }
    tail = nullptr;
    count = 0;
}

// ---------------------------------------------------------------------------------------------

void* CObject::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CObject::operator delete(void* block) { MemoryManager_Free(block); }

CObject::CObject(int32_t objectIndex) : index(objectIndex) {}

CObject::~CObject() {
    Mem_Free(name);
    instances.Clear();
    descendants.Clear();
}

void CObject::SetName(const char* text) {
    Mem_Free(name);
    name = (text && text[0]) ? String_Copy(text) : nullptr;
}

bool CObject::IsChildOf(int32_t target) const {
    // A parent chain can be no longer than the table; a cyclic one in bad data must still end.
    int32_t steps = g_objects.table.Count() + 1;
    int32_t p = parentIndex;
    while (steps-- > 0 && p >= 0 && p < kObjectIndexLimit) {
        if (p == target) return true;
        const CObject* up = Object_Find(p);
        if (!up) return false;
        p = up->parentIndex;
    }
    return false;
}

void CObject::AddInstance(CInstance* instance) {
    instances.Append(instance);
    int32_t steps = g_objects.table.Count() + 1;
    for (CObject* o = this; o && steps-- > 0; o = o->parent) o->descendants.Append(instance);
}

void CObject::RemoveInstance(CInstance* instance) {
    instances.Remove(instance);
    int32_t steps = g_objects.table.Count() + 1;
    for (CObject* o = this; o && steps-- > 0; o = o->parent) o->descendants.Remove(instance);
}

// ---------------------------------------------------------------------------------------------

void Object_InitTable() {
    Object_FreeAll();
    Object_SetNameLookup(NameOf);
}

void Object_FreeAll() {
    g_objects.table.ClearWith([](CObject* object) { delete object; });
    g_objects.count = 0;
}

int32_t Object_Count() { return g_objects.count; }

int32_t Object_Add() {
    const int32_t index = g_objects.count;
    auto* object = new CObject(index);
    char name[32];
    snprintf(name, sizeof name, "__newobject%d", index);
    object->SetName(name);
    g_objects.table.Insert(index, object);
    ++g_objects.count;
    return index;
}

CObject* Object_Find(int32_t index) { return g_objects.table.Find(index); }

bool Object_Exists(int32_t index) { return Object_Find(index) != nullptr; }

int32_t Object_FindByName(const char* name) {
    int32_t found = -1;
    if (!name) return found;
    g_objects.table.ForEach([&](int32_t key, CObject* object) {
        if (found < 0 && object && object->name && strcmp(object->name, name) == 0) found = key;
    });
    return found;
}

void Object_LinkParents() {
    g_objects.table.ForEach([](int32_t, CObject* object) {
        if (!object) return;
        if (object->parentIndex >= 0 && object->parentIndex < kObjectIndexLimit) {
            CObject* parent = Object_Find(object->parentIndex);
            if (parent && parent != object) object->parent = parent;
        }
    });
}
