// Services of modules that are not part of the build yet, in the shape the graphics code
// calls them. Each goes when its module arrives; until then it does the least that keeps the
// device, the window and the batch whole. The StandIn_ names are wired to the execution
// core's and the frame loop's own functions once those exist.
#pragma once

#include <cstdint>

class IGrDevice;

// The microsecond clock and waits.
int64_t StandIn_TimerMicroseconds();
void StandIn_TimerWait(int64_t microseconds);
// Lets tests drive the clock and see the waits (null restores the real ones).
void StandIn_SetClock(int64_t (*clock)(), void (*wait)(int64_t));
// The fatal runtime error report.
void StandIn_ScriptError(const char* text);
// The room speed of the frame loop.
int32_t StandIn_RoomSpeed();
void StandIn_SetRoomSpeed(int32_t speed);

// The device render-target stack (empty while there are no surfaces).
bool RenderTarget_Push();
bool RenderTarget_Pop();
bool RenderTarget_PopAll();
int32_t RenderTarget_StackDepth();
void RenderTarget_SetStackDepth(int32_t depth);
// Surfaces and texture pages.
void Surface_FreeAll();
void Texture_ClearTable();
// Script vertex buffers' device resources.
void VertexBuffer_ReleaseDeviceResources();
// The current shader (none while there are no shaders).
int32_t Shader_GetRequested();
void Shader_Request(int32_t shader);
void Shader_Apply();
bool Shader_IsCurrent();
void Shader_SetUniformMatrix(const float matrices[5][16]);
// Viewport, 3-D mode and the classic view projection.
void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void View_SetProjection(float x, float y, float width, float height, float angle);
bool Graphics_Get3DMode();
void Graphics_GetProjectionDepthRange(bool* orthographic, float* zNear, float* zFar);
// Script vertex formats.
int32_t VertexFormat_GetStride(uint32_t formatId);
void VertexFormat_SelectDeclaration(IGrDevice* device, uint32_t formatId);
