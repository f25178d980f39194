// Loading and preparing objects (OBJT chunk) and the per-event object lists. The object table
// itself is Files/Object/Object_Class; the reader, the preparation and the event lists are a
// stand-in with the least body until the object module is built.
#pragma once

#include <cstdint>

#include "Files/Object/Object_Class.h"

struct GameChunk;

bool Object_Load(const GameChunk& chunk);
bool Object_Prepare();
void ObjectLists_Build();
void ObjectLists_Free();  // every per-event list and the collision-pair list
