// Services of modules that are not part of the build yet, in the shape the graphics code
// calls them. Each goes when its module arrives; until then it does the least that keeps the
// device, the window and the batch whole. The StandIn_ names are wired to the execution
// core's and the frame loop's own functions once those exist.
#pragma once

#include <cstdint>

// The modules that took over earlier stand-ins, for the files that still include this one.
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/Graphics_Surfaces.h"

class IGrDevice;

// The room speed of the frame loop.
int32_t StandIn_RoomSpeed();
void StandIn_SetRoomSpeed(int32_t speed);

// Script vertex buffers' device resources.
void VertexBuffer_ReleaseDeviceResources();
// The corner-id switch of shaders, read by the texture-page quads.
void Shader_SetCornerIds(bool on);
bool Shader_GetCornerIds();
// Script vertex formats.
int32_t VertexFormat_GetStride(uint32_t formatId);
void VertexFormat_SelectDeclaration(IGrDevice* device, uint32_t formatId);
