#include "Files/Graphics/Graphics_StandIns.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics_API/Graphics_Display.h"

namespace {

int64_t (*g_clock)() = nullptr;
void (*g_wait)(int64_t) = nullptr;

struct ProjectionState {
    bool orthographic = false;
    float zNear = 1.0f, zFar = 32000.0f;
};
ProjectionState g_projection;

void Normalise(float v[3]) {
    float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l == 0.0f) return;
    float k = 1.0f / l;
    v[0] *= k;
    v[1] *= k;
    v[2] *= k;
}

void Cross(float out[3], const float a[3], const float b[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Left-handed look-at for row vectors.
void LookAt(float m[16], const float eye[3], const float target[3], const float upIn[3]) {
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    Normalise(z);
    float up[3] = {upIn[0], upIn[1], upIn[2]};
    Normalise(up);
    float x[3], y[3];
    Cross(x, up, z);
    Normalise(x);
    Cross(y, z, x);
    Normalise(y);
    float r[16] = {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0,
                   -(x[0] * eye[0] + x[1] * eye[1] + x[2] * eye[2]),
                   -(y[0] * eye[0] + y[1] * eye[1] + y[2] * eye[2]),
                   -(z[0] * eye[0] + z[1] * eye[1] + z[2] * eye[2]), 1};
    for (int i = 0; i < 16; ++i) m[i] = r[i];
}

void Ortho(float m[16], float w, float h, float zn, float zf) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    if (w == 0.0f || h == 0.0f || zn == zf) return;
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = 2.0f / w;
    m[5] = 2.0f / h;
    m[10] = 1.0f / (zf - zn);
    m[14] = zn / (zn - zf);
    m[15] = 1.0f;
}

}  // namespace

int64_t StandIn_TimerMicroseconds() {
    if (g_clock) return g_clock();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

void StandIn_TimerWait(int64_t microseconds) {
    if (g_wait) {
        g_wait(microseconds);
        return;
    }
    if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void StandIn_SetClock(int64_t (*clock)(), void (*wait)(int64_t)) {
    g_clock = clock;
    g_wait = wait;
}

void StandIn_ScriptError(const char* text) { Console_Main().Output("%s", text); }
namespace {
int32_t g_roomSpeed = 60;
}
int32_t StandIn_RoomSpeed() { return g_roomSpeed; }
void StandIn_SetRoomSpeed(int32_t speed) { g_roomSpeed = speed; }

bool RenderTarget_Push() { return false; }
bool RenderTarget_Pop() { return false; }
bool RenderTarget_PopAll() { return true; }
int32_t RenderTarget_StackDepth() { return 0; }
void RenderTarget_SetStackDepth(int32_t) {}
void Surface_FreeAll() {}
void Texture_ClearTable() {}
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
    float eye[3] = {x + width / 2.0f, y + height / 2.0f, -16000.0f};
    float target[3] = {x + width / 2.0f, y + height / 2.0f, 0.0f};
    float up[3] = {std::sin(a), std::cos(a), 0.0f};
    float view[16], projection[16];
    LookAt(view, eye, target, up);
    g_projection = ProjectionState{true, 1.0f, 32000.0f};
    Ortho(projection, width, -height, 1.0f, 32000.0f);
    set_transform(0, view);
    set_transform(1, projection);
}

bool Graphics_Get3DMode() { return false; }

void Graphics_GetProjectionDepthRange(bool* orthographic, float* zNear, float* zFar) {
    *orthographic = g_projection.orthographic;
    *zNear = g_projection.zNear;
    *zFar = g_projection.zFar;
}

int32_t VertexFormat_GetStride(uint32_t) { return 0; }
void VertexFormat_SelectDeclaration(IGrDevice*, uint32_t) {}
