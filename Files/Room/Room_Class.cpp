#include "Files/Room/Room_Class.h"

#include "Files/Base/Console.h"
#include "Platform/MemoryManager.h"

namespace {
CRoom* g_currentRoom = nullptr;
MessageBoxHook g_messageBox = nullptr;

bool Holds(const CInstanceList& list, const CInstance* instance) {
    for (CInstance* i = list.first; i; i = i->next)
        if (i == instance) return true;
    return false;
}
}  // namespace

void* CRoom::operator new(size_t size) { return MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, true); }
void CRoom::operator delete(void* block) { MemoryManager_Free(block); }

CRoom::~CRoom() {
    DeleteAllInstances();
    if (g_currentRoom == this) g_currentRoom = nullptr;
}

CInstance* CRoom::CreateInstance(float x, float y, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    active.InsertByDepth(instance);
    Instance_AddToIdMap(instance);
    return instance;
}

void CRoom::RemoveInstance(CInstance* instance) {
    if (Holds(active, instance))
        active.Unlink(instance);
    else if (Holds(deactivated, instance))
        deactivated.Unlink(instance);
    if (Instance_FindById(instance->id) == instance) Instance_RemoveFromIdMap(instance->id);
    delete instance;
}

void CRoom::DeleteAllInstances() {
    while (active.first) RemoveInstance(active.first);
    while (deactivated.first) RemoveInstance(deactivated.first);
}

CRoom* Room_GetCurrent() { return g_currentRoom; }
void Room_SetCurrent(CRoom* room) { g_currentRoom = room; }

int ShowMessage(const char* text) {
    if (!text) text = "";
    // Logged as well, so that a box that cannot be shown (headless runs) loses nothing.
    Console_Main().Output("%s\n", text);
    return g_messageBox ? g_messageBox(text) : 0;
}
void Room_SetMessageBoxHook(MessageBoxHook hook) { g_messageBox = hook; }
