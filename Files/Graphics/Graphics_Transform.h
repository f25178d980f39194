// Transforms, projections, the viewport and view culling: the 2-D/3-D switch, the drawing depth,
// the classic view set-up and the 3-D projections, the world transform with its stack, and the
// rectangles other modules use to skip work (the visible rectangle of the view being drawn and
// the culling rectangle in the coordinates the world transform receives). Matrices reach the
// device through set_transform.
#pragma once

#include <cstdint>

// ---- 3-D mode, depth and viewport --------------------------------------------------------
// Switches 3-D mode (depth test with hidden surfaces, perspective views); always true.
bool Graphics_Set3DMode(bool on);
bool Graphics_Get3DMode();
// The flag alone, without the switch's side effects (the frame drawing saves and clears it).
void Graphics_Set3DModeFlag(bool on);
// The z of every 2-D vertex: clamped to -16000..16000 in 3-D mode or with new-format rooms,
// else always 0.
void Graphics_SetDepth(float z);
float Graphics_GetDepth();
void Graphics_SetPerspective(bool on);
// With a device: flush, store and set the device viewport (depth range 0..1).
void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void Graphics_GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// ---- projections -------------------------------------------------------------------------
// The classic view set-up used by every view, surface target and reset.
void View_SetProjection(float x, float y, float width, float height, float angle);
// The current view rectangle and angle without new matrices (a camera applied sets them).
void View_SetArea(float x, float y, float width, float height, float angle);
// The rectangle and angle last given to View_SetProjection or View_SetArea.
void View_GetProjectionRect(float* x, float* y, float* width, float* height, float* angle);
void Graphics_SetProjection(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float upX,
                            float upY, float upZ);
void Graphics_SetProjectionExt(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float upX,
                               float upY, float upZ, float angle, float aspect, float zNear, float zFar);
void Graphics_SetProjectionOrtho(float x, float y, float width, float height, float angle);
void Graphics_SetProjectionPerspective(float x, float y, float width, float height, float angle);
// What the fog range needs of the current projection.
void Graphics_GetProjectionDepthRange(bool* orthographic, float* zNear, float* zFar);
// The orthographic flag of d3d_set_projection_ortho (kept with each surface target).
bool Graphics_GetProjectionOrthoFlag();
void Graphics_SetProjectionOrthoFlag(bool on);

// ---- the world transform and its stack ---------------------------------------------------
void Transform_SetIdentity();
void Transform_SetTranslation(float x, float y, float z);
void Transform_SetScaling(float x, float y, float z);
void Transform_SetRotationX(float degrees);
void Transform_SetRotationY(float degrees);
void Transform_SetRotationZ(float degrees);
void Transform_SetRotationAxis(float x, float y, float z, float degrees);
void Transform_AddTranslation(float x, float y, float z);
void Transform_AddScaling(float x, float y, float z);
void Transform_AddRotationX(float degrees);
void Transform_AddRotationY(float degrees);
void Transform_AddRotationZ(float degrees);
void Transform_AddRotationAxis(float x, float y, float z, float degrees);
void Transform_Vertex(float x, float y, float z, float* outX, float* outY, float* outZ);

constexpr int32_t kTransformStackSlots = 51;
void TransformStack_Clear();
bool TransformStack_Empty();
bool TransformStack_Push();
bool TransformStack_Pop();
bool TransformStack_Top();
bool TransformStack_Discard();

// 4 x 4 inverse in place (row-major, 16 floats), computed in double precision; false and the
// matrix unchanged when the determinant is exactly 0.
bool Matrix_Invert(float matrix[16]);

// ---- visible and culling rectangles ------------------------------------------------------
// The visible rectangle of a view at (x, y) of that size, turned by the angle (degrees).
void View_SetVisibleRect(float x, float y, float width, float height, float angle);
// The visible rectangle set directly (event passes and the GUI transform).
void View_SetVisibleBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
void View_GetVisibleRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
void View_MarkCullDirty();
// Recomputes the culling rectangle when it is marked dirty.
void View_UpdateCullRect();
void View_GetCullRect(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY);
