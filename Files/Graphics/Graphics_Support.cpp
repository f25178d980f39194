// Cameras and their registry.
#include "Files/Graphics/Graphics_Support.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Math/Math_Matrix.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Script/Script_Main.h"

namespace {

// Turns a view rectangle, an angle and a follow rule into view and projection matrices, and keeps
// the cameras that hold them. CCamera::Update moves the rectangle and rebuilds the matrices;
// CCamera::Apply reads the visible area back out of those matrices and hands them on for drawing,
// so an update shows once Apply has run after it. Both matrix setters end in Recompute, which
// keeps the combined matrix and its inverse in step with their sources. The registry owns the
// cameras and keeps them sorted by id, an order the lookup depends on.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kDegToRad = 0.017453292f;

// Owns the cameras through raw pointers. The active pointer is null or points into the list, so
// code that deletes a camera must clear it as well.
struct CameraRegistry {
    std::vector<CCamera*> cameras;  // in increasing id order
    int32_t nextId = 0;
    CCamera* active = nullptr;
    CInstance* scriptInstance = nullptr;
    // Position of the last successful lookup. It is a hint: CameraManager_FindIndex checks it
    // against the list size and the id before use, so a stale value does no harm.
    int32_t lastIndex = 0;
    int32_t defaultId = -1;
};

CameraRegistry g_cameras;

// Moves one coordinate of a view to keep the target inside the border (the view-pass rule).
float Follow(float view, float size, float border, float target) {
    // With borders that meet or overlap there is no free zone left, so the target is centred.
    // Otherwise the view moves just far enough: view 0, size 640, border 100 and target 600 give
    // 600 + 100 - 640 = 60.
    if (2.0f * border >= size) return target - size / 2.0f;
    if (view > target - border) return target - border;
    if (target + border > view + size) return target + border - size;
    return view;
}

// The far edge is tested last and wins when the room is smaller than the view: size 640 in a room
// of 400 gives -240.
float Clamp(float view, float size, float room) {
    if (view < 0.0f) view = 0.0f;
    if (view + size > room) view = room - size;
    return view;
}

// A negative speed means no limit, which is the default of -1; a speed of 0 holds the view still.
// From 10 to 100 at speed 4 the result is 14.
float Limit(float from, float to, float speed) {
    if (speed >= 0.0f && std::fabs(to - from) > speed) return to > from ? from + speed : from - speed;
    return to;
}

void WriteS32(IBuffer* buffer, int32_t v) { buffer->Write(&v, 4, 1); }
void WriteF32(IBuffer* buffer, float v) { buffer->Write(&v, 4, 1); }
int32_t ReadS32(IBuffer* buffer) {
    // Starts at 0 so that the result is defined even if the read leaves it untouched.
    int32_t v = 0;
    buffer->Read(&v, 4, 1);
    return v;
}
float ReadF32(IBuffer* buffer) {
    float v = 0.0f;
    buffer->Read(&v, 4, 1);
    return v;
}

}  // namespace

// ---- CCamera -----------------------------------------------------------------------------

CInstance* Camera_FindTarget(int32_t target) {
    if (target >= 100000) {
        CInstance* instance = Instance_FindById(target);
        // An inactive instance counts as no target.
        return instance && instance->IsActive() ? instance : nullptr;
    }
    CObject* object = Object_Find(target);
    if (!object) return nullptr;
    for (ObjectInstanceNode* node = object->instances.head; node; node = node->next)
        if (node->instance && node->instance->IsActive()) return node->instance;
    return nullptr;
}

// The matrix members have no initialisers of their own. Identity matrices agree with the default
// is2D of 1 and, with term 11 at zero, make a new camera orthographic.
CCamera::CCamera() {
    memcpy(projection, kIdentity, sizeof projection);
    memcpy(view, kIdentity, sizeof view);
    memcpy(inverseProjection, kIdentity, sizeof inverseProjection);
    memcpy(inverseView, kIdentity, sizeof inverseView);
    memcpy(viewProjection, kIdentity, sizeof viewProjection);
    memcpy(inverseViewProjection, kIdentity, sizeof inverseViewProjection);
}

void CCamera::Recompute() {
    Graphics_MultiplyMatrices(viewProjection, view, projection);
    // Matrix_Invert works in place, so the product is copied first and the copy is inverted.
    memcpy(inverseViewProjection, viewProjection, sizeof viewProjection);
    Matrix_Invert(inverseViewProjection);
    const float* p = projection;
    // Points are row vectors here, so these terms are the ones that mix x, y and depth or make w
    // depend on z. All must be zero for the camera to count as flat; scaling and offsets are
    // allowed.
    is2D = (p[1] == 0 && p[2] == 0 && p[4] == 0 && p[6] == 0 && p[8] == 0 && p[9] == 0 && p[11] == 0 &&
            view[2] == 0 && view[6] == 0)
               ? 1
               : 0;
}

void CCamera::SetViewMatrix(const float matrix[16]) {
    memcpy(view, matrix, sizeof view);
    memcpy(inverseView, matrix, sizeof inverseView);
    Matrix_Invert(inverseView);
    Recompute();
}

void CCamera::SetProjMatrix(const float matrix[16]) {
    memcpy(projection, matrix, sizeof projection);
    memcpy(inverseProjection, matrix, sizeof inverseProjection);
    Matrix_Invert(inverseProjection);
    Recompute();
}

// The eye sits at z = -16000 with clip planes at 1 and 32000, so depths from -15999 to 16000 are
// visible. At angle 0 the up vector is (0, 1, 0); at 90 degrees it is (-1, 0, 0).
void CCamera::BuildOrthoView(float cx, float cy) {
    const float a = angle * kDegToRad;
    const Vec3 eye{cx, cy, -16000.0f}, at{cx, cy, 0.0f}, up{std::sin(-a), std::cos(-a), 0.0f};
    Matrix v, p;
    Matrix_BuildLookAt(&v, &eye, &at, &up);
    Matrix_BuildOrtho(&p, viewWidth, viewHeight, 1.0f, 32000.0f);
    // After this call the combined matrices still mix the new view with the old projection; the
    // projection setter below brings them into agreement.
    SetViewMatrix(v.m);
    SetProjMatrix(p.m);
}

// The eye stands viewWidth away from the z = 0 plane. A frustum 1 wide at distance 1 is 640 wide
// at distance 640, so the view rectangle exactly fills the picture at z = 0. The negative height
// flips y.
void CCamera::BuildPerspectiveView(float cx, float cy) {
    const float a = angle * kDegToRad;
    const Vec3 eye{cx, cy, -viewWidth}, at{cx, cy, 0.0f}, up{std::sin(-a), std::cos(-a), 0.0f};
    Matrix v, p;
    Matrix_BuildLookAt(&v, &eye, &at, &up);
    Matrix_BuildPerspective(&p, 1.0f, -(viewHeight / viewWidth), 1.0f, 32000.0f);
    SetViewMatrix(v.m);
    SetProjMatrix(p.m);
}

// The present projection decides which builder runs, so a camera stays perspective or orthographic
// across rebuilds. Both builders take the centre: a 640 by 480 view at (0, 0) gives (320, 240).
void CCamera::Rebuild() {
    const float cx = viewX + viewWidth / 2.0f, cy = viewY + viewHeight / 2.0f;
    if (IsPerspective()) BuildPerspectiveView(cx, cy);
    else BuildOrthoView(cx, cy);
}

// The first rule that applies wins: an update script replaces following altogether, and following
// replaces the plain rebuild.
void CCamera::Update() {
    if (updateScript >= 0) {
        RunScript(updateScript);
        return;
    }
    if (target >= 0) {
        CInstance* instance = Camera_FindTarget(target);
        // With nothing to follow, the camera keeps its last position and matrices.
        if (!instance) return;
        if (instance->bbox_dirty) instance->ComputeBoundingBox(true);
        // Whole coordinates keep the view from shifting by fractions of a unit: an instance at
        // 12.7 is followed as 12.
        const float tx = std::floor(instance->x), ty = std::floor(instance->y);
        float x = Follow(viewX, viewWidth, borderX, tx);
        float y = Follow(viewY, viewHeight, borderY, ty);
        if (CRoom* room = Room_GetCurrent()) {
            // Clamping comes before the speed limit, so the camera moves at its limited speed
            // towards a place that is already inside the room.
            x = Clamp(x, viewWidth, float(room->width));
            y = Clamp(y, viewHeight, float(room->height));
        }
        viewX = Limit(viewX, x, speedX);
        viewY = Limit(viewY, y, speedY);
        Rebuild();
        return;
    }
    // The flag is not cleared here, so the matrices are built again at each update while it is
    // set.
    if (rebuild) Rebuild();
}

void CCamera::Apply() {
    float x, y, w, h, a = 0.0f;
    if (!IsPerspective()) {
        // The rectangle is worked out from the matrices and not from viewX and its neighbours, so
        // matrices set directly give a matching view area. The two lambdas carry a clip-space
        // point at z = 0 back to world space.
        const float* m = inverseViewProjection;
        auto px = [m](float u, float v) { return u * m[0] + v * m[4] + m[12]; };
        auto py = [m](float u, float v) { return u * m[1] + v * m[5] + m[13]; };
        // Clip space runs from -1 to 1, so the distance between its left and right edges in world
        // space is the view width, whatever the rotation.
        const float dx = px(1, 0) - px(-1, 0), dy = py(1, 0) - py(-1, 0);
        w = std::trunc(std::sqrt(dx * dx + dy * dy));
        const float vx = px(0, 1) - px(0, -1), vy = py(0, 1) - py(0, -1);
        h = std::sqrt(vx * vx + vy * vy);
        // Terms 12 and 13 of the inverse view are the eye position, which is the centre of a view
        // that looks straight down z.
        x = inverseView[12] - w / 2.0f;
        y = inverseView[13] - h / 2.0f;
        // A zero height has no up direction and would divide by zero; the angle then stays 0.
        if (h > 0.0f) {
            // The up vector of a camera turned by a is (-sin a, cos a): a positive x means the
            // angle lies beyond 180 degrees.
            a = std::acos(std::clamp(vy / h, -1.0f, 1.0f)) / kDegToRad;
            // The arc cosine covers 0 to 180 degrees only. At 270 degrees the up vector is (1, 0),
            // the arc cosine gives 90, and 360 - 90 restores 270.
            if (vx / h > 0.0f) a = 360.0f - a;
        }
    } else {
        // A perspective view has no single flat rectangle, so the whole room serves as the area,
        // or 1 by 1 without a room.
        const CRoom* room = Room_GetCurrent();
        x = y = 0.0f;
        w = room ? float(room->width) : 1.0f;
        h = room ? float(room->height) : 1.0f;
    }
    View_SetArea(x, y, w, h, a);
    set_transform(kMatrixView, view);
    // This renderer's y grows downward: the projection is mirrored in y.
    float mirrored[16];
    // The flip is made on a copy, so the stored projection still matches its inverse. Column 1 of
    // each row feeds the resulting y.
    memcpy(mirrored, projection, sizeof mirrored);
    for (int row = 0; row < 4; ++row) mirrored[row * 4 + 1] = -mirrored[row * 4 + 1];
    set_transform(kMatrixProjection, mirrored);
}

void CCamera::RunScript(int32_t script) {
    if (script == -1 || !g_cameras.scriptInstance) return;
    // The script sees the current event with the camera's id as its object, which tells it which
    // camera it is running for.
    EventContext context = Event_GetCurrent();
    context.object = id;
    CEventScope scope(context);
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    Script_Run(script, g_cameras.scriptInstance, g_cameras.scriptInstance, 0, &result, nullptr);
    // The script's return value is not used, but it may hold memory that has to be released.
    Value_Free(&result);
}

// Writes 448 bytes: the id, six matrices of 64 bytes, nine floats and six integers. ReadFromBuffer
// must keep the same order and widths, so any new field has to be added to both.
void CCamera::WriteToBuffer(IBuffer* buffer) const {
    WriteS32(buffer, id);
    for (const float* m : {projection, view, viewProjection, inverseProjection, inverseView, inverseViewProjection})
        buffer->Write(m, 4, 16);
    for (float v : {viewX, viewY, viewWidth, viewHeight, speedX, speedY, borderX, borderY, angle}) WriteF32(buffer, v);
    for (int32_t v : {target, beginScript, endScript, updateScript, int32_t(is2D), int32_t(rebuild)})
        WriteS32(buffer, v);
}

void CCamera::ReadFromBuffer(IBuffer* buffer) {
    id = ReadS32(buffer);
    // The products and inverses are restored as stored, without a call to Recompute.
    for (float* m : {projection, view, viewProjection, inverseProjection, inverseView, inverseViewProjection})
        buffer->Read(m, 4, 16);
    for (float* v : {&viewX, &viewY, &viewWidth, &viewHeight, &speedX, &speedY, &borderX, &borderY, &angle})
        *v = ReadF32(buffer);
    for (int32_t* v : {&target, &beginScript, &endScript, &updateScript}) *v = ReadS32(buffer);
    // The flags take four bytes each in the buffer, so they are read as integers and narrowed.
    is2D = uint8_t(ReadS32(buffer));
    rebuild = uint8_t(ReadS32(buffer));
}

// ---- the registry ------------------------------------------------------------------------

CCamera* CameraManager_CreateCamera() {
    auto* camera = new CCamera;
    // Ids rise with each creation, so appending keeps the list sorted.
    camera->id = g_cameras.nextId++;
    g_cameras.cameras.push_back(camera);
    return camera;
}

int32_t CameraManager_FindIndex(int32_t id) {
    std::vector<CCamera*>& list = g_cameras.cameras;
    const int32_t last = g_cameras.lastIndex;
    if (last >= 0 && size_t(last) < list.size() && list[size_t(last)]->id == id) return last;
    for (size_t i = 0; i < list.size(); ++i) {
        // The list is sorted, so a larger id ends the search: looking for 3 among 0, 1 and 4 stops
        // at 4.
        if (list[i]->id > id) break;
        if (list[i]->id == id) {
            g_cameras.lastIndex = int32_t(i);
            return int32_t(i);
        }
    }
    return -1;
}

// The registry keeps ownership. The pointer dies when the camera is destroyed, or when the
// registry is reset or loaded.
CCamera* CameraManager_GetCamera(int32_t id) {
    const int32_t index = CameraManager_FindIndex(id);
    return index < 0 ? nullptr : g_cameras.cameras[size_t(index)];
}

CCamera* CameraManager_GetActive() { return g_cameras.active; }

void CameraManager_SetActive(int32_t id) {
    if (id == -1) {
        g_cameras.active = nullptr;
        return;
    }
    if (CCamera* camera = CameraManager_GetCamera(id)) g_cameras.active = camera;
}

void CameraManager_DestroyCamera(int32_t id) {
    const int32_t index = CameraManager_FindIndex(id);
    if (index < 0) return;
    CCamera* camera = g_cameras.cameras[size_t(index)];
    if (g_cameras.active == camera) g_cameras.active = nullptr;
    g_cameras.cameras.erase(g_cameras.cameras.begin() + index);
    // Erasing shifts the later cameras down by one, so the remembered position starts over.
    g_cameras.lastIndex = 0;
    delete camera;
}

// The default id is left alone here: Camera_Init clears it, and Room_InitCameras replaces it.
void CameraManager_Reset() {
    for (CCamera* camera : g_cameras.cameras) delete camera;
    g_cameras.cameras.clear();
    g_cameras.nextId = 0;
    g_cameras.active = nullptr;
    CameraManager_FreeScriptInstance();
    g_cameras.lastIndex = 0;
}

void Camera_Init() {
    CameraManager_Reset();
    g_cameras.defaultId = -1;
}

void CameraManager_FreeScriptInstance() {
    delete g_cameras.scriptInstance;
    g_cameras.scriptInstance = nullptr;
}

void CameraManager_Free() {
    Camera_Init();
    // Clearing a vector keeps its capacity; this asks for that memory to be given back too.
    g_cameras.cameras.shrink_to_fit();
}

namespace {
// The constant exists for its initialiser, which registers the clean-up before main code relies on
// it.
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, CameraManager_Free);
}  // namespace

int32_t CameraManager_Count() { return int32_t(g_cameras.cameras.size()); }

void CameraManager_WriteToBuffer(IBuffer* buffer) {
    WriteS32(buffer, int32_t(g_cameras.cameras.size()));
    for (const CCamera* camera : g_cameras.cameras) {
        // A marker of 1 precedes each camera; the reader takes 0 as an entry with no camera data
        // behind it.
        WriteS32(buffer, 1);
        camera->WriteToBuffer(buffer);
    }
}

// The loaded cameras replace the present ones. They must arrive in increasing id order, as the
// writer stores them, because the lookup stops at the first larger id.
bool CameraManager_ReadFromBuffer(IBuffer* buffer) {
    for (CCamera* camera : g_cameras.cameras) delete camera;
    g_cameras.cameras.clear();
    g_cameras.active = nullptr;
    g_cameras.lastIndex = 0;
    const int32_t count = ReadS32(buffer);
    for (int32_t i = 0; i < count; ++i) {
        if (ReadS32(buffer) == 0) continue;
        auto* camera = new CCamera;
        camera->ReadFromBuffer(buffer);
        if (camera->id == -1) camera->id = g_cameras.nextId++;
        g_cameras.cameras.push_back(camera);
    }
    return true;
}

// ---- the default camera ------------------------------------------------------------------

void Camera_CreateDefault() { g_cameras.defaultId = CameraManager_CreateCamera()->id; }

void Room_InitCameras() {
    // The reset also restarts the ids, so the default camera made next gets id 0.
    CameraManager_Reset();
    Camera_CreateDefault();
}
int32_t Camera_GetDefaultId() { return g_cameras.defaultId; }
void Camera_SetDefaultId(int32_t id) { g_cameras.defaultId = id; }

bool Camera_ActiveIsPerspective() { return g_cameras.active && g_cameras.active->IsPerspective(); }
