// Instance and room commands: the engine side of the built-ins that create, change and destroy
// instances, change an instance's sprite, count instances, go to another room and end or restart
// the game.
#pragma once

#include <cstdint>

class CInstance;

// A new instance in the current room with its pre-create and create events run; null when the
// object does not exist (reported, not fatal) or there is no room.
CInstance* Command_CreateInstance(int32_t objectIndex, float x, float y);
CInstance* Command_CreateInstanceDepth(int32_t objectIndex, float x, float y, int32_t depth);
CInstance* Command_CreateInstanceLayer(int32_t objectIndex, float x, float y, int32_t layerId);
CInstance* Command_CreateInstanceLayerName(int32_t objectIndex, float x, float y, const char* layerName);
// Destroy and clean-up events (once), then marked for the room to free.
void Command_DestroyInstance(CInstance* instance);
void Command_ChangeInstance(CInstance* instance, int32_t objectIndex, bool perform);
void Command_SetInstanceSprite(CInstance* instance, int32_t spriteIndex);
// Live instances of a target: -3 all, an instance id, or an object with its descendants (and the
// instances waiting to become the object).
int32_t Command_InstanceNumber(int32_t target);
// The live instances of the current room at the point destroyed, or changed into the object.
void Command_PositionDestroy(float x, float y);
void Command_PositionChange(float x, float y, int32_t objectIndex, bool perform);

// The flush of the pending object changes: each listed instance moves to its new object's lists
// and its place by depth; the list is emptied.
void Run_ApplyObjectChanges();

bool Command_RoomGoto(int32_t room);
void Command_RoomGotoPrevious();
void Command_RoomGotoNext();
void Command_RoomRestart();
void Command_GameEnd();
void Command_GameRestart();

// Saves the screen, at the window's size, as a PNG file in the save area.
void Command_ScreenSave(const char* fileName);

// Extracts every entry of a zip archive into the folder (entries that would leave it are
// skipped); the entry count. The first nameCapacity entries' paths go into the name buffers
// (nameSize bytes apart).
int32_t Command_Unzip(const char* archive, const char* folder, int32_t nameCapacity, int32_t nameSize, char* names);
