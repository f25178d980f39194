#include "Files/Graphics/Graphics_StandIns.h"

#include <algorithm>
#include <cmath>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics_API/Graphics_Display.h"
#include "Files/Math/Math_Matrix.h"

namespace {

struct ProjectionState {
    bool orthographic = false;
    float zNear = 1.0f, zFar = 32000.0f;
};
ProjectionState g_projection;

}  // namespace

namespace {
int32_t g_roomSpeed = 60;
}
int32_t StandIn_RoomSpeed() { return g_roomSpeed; }
void StandIn_SetRoomSpeed(int32_t speed) { g_roomSpeed = speed; }

void Surface_FreeAll() {}
void VertexBuffer_ReleaseDeviceResources() {}

int32_t Shader_GetRequested() { return -1; }
void Shader_Request(int32_t) {}
void Shader_Apply() {}
bool Shader_IsCurrent() { return false; }
void Shader_SetUniformMatrix(const float[5][16]) {}

void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    batch_flush();
    device->SetViewport(GrViewport{x, y, width, height, 0.0f, 1.0f});
}

// The two-dimensional set-up: the eye looks down the z axis at the view's centre, y grows
// downward, and depths from -15999 to 16000 lie between the planes.
void View_SetProjection(float x, float y, float width, float height, float angle) {
    float a = -angle * 0.017453292f;
    const Vec3 eye{x + width / 2.0f, y + height / 2.0f, -16000.0f};
    const Vec3 target{x + width / 2.0f, y + height / 2.0f, 0.0f};
    const Vec3 up{std::sin(a), std::cos(a), 0.0f};
    Matrix view, projection;
    Matrix_BuildLookAt(&view, &eye, &target, &up);
    g_projection = ProjectionState{true, 1.0f, 32000.0f};
    Matrix_BuildOrtho(&projection, width, -height, 1.0f, 32000.0f);
    set_transform(0, view.m);
    set_transform(1, projection.m);
}

bool Graphics_Get3DMode() { return false; }

void Graphics_GetProjectionDepthRange(bool* orthographic, float* zNear, float* zFar) {
    *orthographic = g_projection.orthographic;
    *zNear = g_projection.zNear;
    *zFar = g_projection.zFar;
}

namespace {
struct DrawState {
    float depth = 0.0f;
    float alpha = 1.0f;
    bool cornerIds = false;
    int32_t visible[4] = {0, 0, 0, 0};
};
DrawState g_draw;
}  // namespace

void Graphics_SetDepth(float z) { g_draw.depth = z; }
float Graphics_GetDepth() { return g_draw.depth; }
void Draw_SetAlpha(float alpha) { g_draw.alpha = std::clamp(alpha, 0.0f, 1.0f); }
float Draw_GetAlpha() { return g_draw.alpha; }
void Shader_SetCornerIds(bool on) { g_draw.cornerIds = on; }
bool Shader_GetCornerIds() { return g_draw.cornerIds; }

void View_SetVisibleRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_draw.visible[0] = left;
    g_draw.visible[1] = top;
    g_draw.visible[2] = right;
    g_draw.visible[3] = bottom;
}

void View_GetVisibleRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    *left = g_draw.visible[0];
    *top = g_draw.visible[1];
    *right = g_draw.visible[2];
    *bottom = g_draw.visible[3];
}

bool Camera_ActiveIsPerspective() { return false; }

int32_t VertexFormat_GetStride(uint32_t) { return 0; }
void VertexFormat_SelectDeclaration(IGrDevice*, uint32_t) {}

void Graphics_DrawFrame() {}
