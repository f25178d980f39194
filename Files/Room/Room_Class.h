// Running rooms: the current room's active and deactivated instance lists, and the room's way of
// making and deleting instances. The modal message box of start-up errors lives here too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Object/Instance_Class.h"

class CRoom {
public:
    CRoom() = default;
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // A new instance with the next id, in the object's lists, the active list (by depth) and the
    // id map. The caller runs its events.
    CInstance* CreateInstance(float x, float y, int32_t objectIndex);
    // Takes an instance out of the id map and its list (active or deactivated) and frees it.
    void RemoveInstance(CInstance* instance);
    void DeleteAllInstances();

    CInstanceList active;
    CInstanceList deactivated;
};

CRoom* Room_GetCurrent();
void Room_SetCurrent(CRoom* room);

// Shows a modal message box with the text and returns its result; the text is also logged on the
// main console. The window layer installs the box; without one (tests, headless runs) nothing is
// shown and the result is 0.
int ShowMessage(const char* text);
using MessageBoxHook = int (*)(const char* text);
void Room_SetMessageBoxHook(MessageBoxHook hook);
