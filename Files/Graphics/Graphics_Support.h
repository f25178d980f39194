// Cameras: the view and projection matrices through which a view is drawn, a view rectangle, and
// the rules that let a camera follow an instance (border, maximum speed) or run scripts at
// update, begin and end. All cameras live in one registry and are addressed by id. Rooms of the
// classic format keep their eight views with their own follow fields; cameras serve the camera
// built-ins, new-format rooms and the default camera.
#pragma once

#include <cstdint>

class CInstance;
class IBuffer;

class CCamera {
public:
    CCamera();

    // Store the matrix and its inverse, recompute the view-projection pair and the 2-D flag.
    void SetViewMatrix(const float matrix[16]);
    void SetProjMatrix(const float matrix[16]);
    // Looks down the z axis at (cx, cy): orthographic over the view rectangle.
    void BuildOrthoView(float cx, float cy);
    void BuildPerspectiveView(float cx, float cy);
    // Follows the target or runs the update script (each frame for the views of new-format rooms).
    void Update();
    // Makes the camera's rectangle the current view area and hands its matrices to the renderer.
    void Apply();
    void RunScript(int32_t script);
    void RunBeginScript() { RunScript(beginScript); }
    void RunEndScript() { RunScript(endScript); }

    int32_t GetId() const { return id; }
    bool Is2D() const { return is2D != 0; }
    // A camera is perspective when its projection's term 11 is not zero.
    bool IsPerspective() const { return projection[11] != 0.0f; }

    void WriteToBuffer(IBuffer* buffer) const;
    void ReadFromBuffer(IBuffer* buffer);

    int32_t id = -1;
    float projection[16];
    float view[16];
    float viewProjection[16];
    float inverseProjection[16];
    float inverseView[16];
    float inverseViewProjection[16];
    float viewX = 0.0f, viewY = 0.0f, viewWidth = 0.0f, viewHeight = 0.0f;
    float speedX = -1.0f, speedY = -1.0f;
    float borderX = 0.0f, borderY = 0.0f;
    float angle = 0.0f;
    int32_t target = -1;
    int32_t beginScript = -1, endScript = -1, updateScript = -1;
    uint8_t is2D = 1;
    uint8_t rebuild = 0;

private:
    void Recompute();
    void Rebuild();
};

// The registry.
CCamera* CameraManager_CreateCamera();
// A camera from a room's view record (new-format rooms); null for none.
struct RoomView;
int32_t CameraManager_FindIndex(int32_t id);
CCamera* CameraManager_GetCamera(int32_t id);
CCamera* CameraManager_GetActive();
// -1 clears the active camera; an unknown id leaves it.
void CameraManager_SetActive(int32_t id);
void CameraManager_DestroyCamera(int32_t id);
// Start-up: an empty registry whose ids start again at 0, and no default camera.
void Camera_Init();
// Frees every camera (before the game data's chunks are read).
void CameraManager_Reset();
void CameraManager_FreeScriptInstance();
void CameraManager_Free();
int32_t CameraManager_Count();
void CameraManager_WriteToBuffer(IBuffer* buffer);
bool CameraManager_ReadFromBuffer(IBuffer* buffer);

// The instance a camera or view follows: an instance id (100000 and above) or the first active
// instance of an object; null when there is none.
CInstance* Camera_FindTarget(int32_t target);

// The default camera of classic views: made while the game data is loaded.
void Camera_CreateDefault();
// The camera registry of new-format games emptied, and their default camera made, as the rooms are
// loaded.
void Room_InitCameras();
int32_t Camera_GetDefaultId();
void Camera_SetDefaultId(int32_t id);
bool Camera_ActiveIsPerspective();

// The camera and view built-ins.
void Camera_RegisterFunctions();
