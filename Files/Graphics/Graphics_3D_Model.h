// 3-D models: lists of drawing commands (primitive begin and end, vertices of nine kinds and
// the six solid shapes) that scripts append to, save to and load from a text form, and draw at a
// place with a texture. A model replays its commands once for each texture into a graphics
// recording and draws that recording from then on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Files/Graphics/Graphics_Recorder.h"

// One value of a command: a number, or an integer in the slots that hold one (colours, the
// closed flag and step counts).
union ModelValue {
    float f;
    int32_t i;
};

enum : int32_t {
    kModelPrimitiveBegin = 0,
    kModelPrimitiveEnd = 1,
    kModelVertex = 2,
    kModelVertexColour = 3,
    kModelVertexTexture = 4,
    kModelVertexTextureColour = 5,
    kModelVertexNormal = 6,
    kModelVertexNormalColour = 7,
    kModelVertexNormalTexture = 8,
    kModelVertexNormalTextureColour = 9,
    kModelBlock = 10,
    kModelCylinder = 11,
    kModelCone = 12,
    kModelEllipsoid = 13,
    kModelWall = 14,
    kModelFloor = 15,
};

struct ModelCommand {
    int32_t kind;
    ModelValue values[10];
};

// Whether value slot (0 to 9) of a command kind holds an integer.
bool ModelCommand_IsIntegerSlot(int32_t kind, int32_t slot);

class C3DModel {
public:
    // The lowest free id.
    static int32_t Create();
    static void Destroy(int32_t id);
    static void Clear(int32_t id);
    static C3DModel* Get(int32_t id);
    // Appends a command; the values fill the slots from the first, the rest are 0. Nothing for
    // an id out of range or free.
    static void AddCommand(int32_t id, int32_t kind, std::initializer_list<ModelValue> values);
    // Into a path already resolved into the save area.
    static bool Save(int32_t id, const char* path);
    static bool Load(int32_t id, const char* path);
    static bool SaveBuffer(int32_t id, int32_t buffer);
    static bool LoadBuffer(int32_t id, int32_t buffer);
    static void Draw(int32_t id, float x, float y, float z, intptr_t texture);

    const std::vector<ModelCommand>& Commands() const { return m_commands; }
    int32_t RecordingCount() const { return int32_t(m_recordings.size()); }
    const GraphicsRecorder* Recording(int32_t index) const { return m_recordings[size_t(index)].get(); }
    void ReleaseBuffers();

private:
    void Reset();
    bool Parse(const uint8_t* data, size_t size);

    std::vector<ModelCommand> m_commands;
    std::vector<std::unique_ptr<GraphicsRecorder>> m_recordings;
};

// The device buffers of every recording go with the device; drawing makes them again.
void Model3D_ReleaseDeviceResources();
// Every model goes (between tests).
void Model3D_Reset();
