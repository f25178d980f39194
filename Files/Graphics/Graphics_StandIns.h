// Services of modules that are not part of the build yet, in the shape the graphics code
// calls them. Each goes when its module arrives; until then it does the least that keeps the
// device, the window and the batch whole. The StandIn_ names are wired to the execution
// core's and the frame loop's own functions once those exist.
#pragma once

#include <cstdint>

class IGrDevice;

// The room speed of the frame loop.
int32_t StandIn_RoomSpeed();
void StandIn_SetRoomSpeed(int32_t speed);

// Surfaces.
void Surface_FreeAll();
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
// The drawing depth (Graphics_SetDepth), the draw alpha (Draw_SetAlpha, 0..1), the corner-id
// switch of shaders, the visible rectangle of the view being drawn, and whether the active
// camera is a perspective one: read by the texture-page quads.
void Graphics_SetDepth(float z);
float Graphics_GetDepth();
void Draw_SetAlpha(float alpha);
float Draw_GetAlpha();
void Shader_SetCornerIds(bool on);
bool Shader_GetCornerIds();
void View_SetVisibleRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void View_GetVisibleRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
bool Camera_ActiveIsPerspective();
// Script vertex formats.
int32_t VertexFormat_GetStride(uint32_t formatId);
void VertexFormat_SelectDeclaration(IGrDevice* device, uint32_t formatId);

// Draws the room through its views onto the application surface and the window.
void Graphics_DrawFrame();
