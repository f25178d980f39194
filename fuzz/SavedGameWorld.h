// A small running game of the layer form without a data file, for saved games: a few global and
// instance variables, a current room with layers, elements, a running tile and instances (one
// deactivated), and an empty second room slot. The saved-game fuzz target loads into it; the seed
// writer saves it.
#pragma once

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Variable/Variable_Access.h"

namespace fuzz {

constexpr int32_t kSavedGlobals = 4;
constexpr int32_t kSavedSlots = 8;

inline void MakeSavedGameWorld() {
    Header_SetMajorVersion(2);
    Code_Variable_Init(kSavedGlobals, kSavedSlots - kSavedGlobals, 0);
    Code_Variable_SetInstanceSlotCount(kSavedSlots);
    Code_Variable_SetNewLayout(true);
    Variable_CreateGlobals(kSavedSlots);
    Variable_ResetGlobalFlags();
    Object_InitTable();
    Instance_SetLastId(100000);
    Layer_InitPools();
    Run_ResizeStoredRooms(2);
    auto* room = new CRoom();
    Run_SetStoredRoom(0, room);
    Run_SetCurrentRoomIndex(0);
    Room_SetCurrent(room);
}

inline void FillSavedGameWorld() {
    CRoom* room = Room_GetCurrent();
    Value_MakeReal(Code_GlobalObject()->GetSlot(1), 42);
    CLayer* layer = Layer_Create(room, 10, "Things");
    CLayerElement* map = Layer_TakeElement(kLayerElementTilemap);
    map->width = 2;
    map->height = 2;
    map->cells = new uint32_t[4]{1, 0x10000002, 0, 3};
    Layer_AddElement(room, layer, map, true);
    CLayerElement* sprite = Layer_TakeElement(kLayerElementSprite);
    sprite->x = 4;
    Layer_AddElement(room, layer, sprite, true);
    CLayerElement* background = Layer_TakeElement(kLayerElementBackground);
    background->background = new LayerBackground();
    Layer_AddElement(room, layer, background, true);
    CInstance* a = room->CreateInstanceOnLayer(8, 8, layer, 0);
    a->alarm[2] = 7;
    Value_MakeReal(a->GetSlot(kSavedGlobals + 1), 2.5);
    CInstance* b = room->CreateInstanceAtDepth(16, 0, 40, 0);
    b->SetDeactivated(true);
    room->ApplyActivation();
    RunningTile tile{};
    tile.width = tile.height = 4;
    tile.visible = 1;
    room->AddRunningTile(tile);
}

}  // namespace fuzz
