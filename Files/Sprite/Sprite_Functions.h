// The sprite and background rows of the resource group of built-ins.
#pragma once

#include <cstdint>

void Sprite_RegisterFunctions();
void Background_RegisterFunctions();
// Every instance of the current room (active or not) showing the sprite gets its bounding box
// and collision-tree entry recomputed.
void Sprite_InvalidateInstances(int32_t index);
