/*
 * Stores a room speed and a corner-id switch for their callers, and answers the vertex buffer and
 * vertex format calls with no action or zero.
 */
#include "Files/Graphics/Graphics_StandIns.h"

namespace {
int32_t g_roomSpeed = 60;
bool g_cornerIds = false;
}  // namespace

int32_t StandIn_RoomSpeed() { return g_roomSpeed; }
void StandIn_SetRoomSpeed(int32_t speed) { g_roomSpeed = speed; }

void VertexBuffer_ReleaseDeviceResources() {}

void Shader_SetCornerIds(bool on) { g_cornerIds = on; }
bool Shader_GetCornerIds() { return g_cornerIds; }

int32_t VertexFormat_GetStride(uint32_t) { return 0; }
void VertexFormat_SelectDeclaration(IGrDevice*, uint32_t) {}
