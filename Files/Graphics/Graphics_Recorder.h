// The graphics recorder: while one is current, every finished 3-D primitive is kept in it (as
// triangle, line and point lists of 36-byte vertices) instead of being drawn. A finished
// recording is drawn from device vertex buffers of its own, three draws at most.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Graphics/Graphics_Batch.h"

class IGrVertexBuffer;

class GraphicsRecorder {
public:
    enum : int32_t { kTriangles = 0, kLines = 1, kPoints = 2 };
    struct List {
        std::vector<BatchVertexNormal> vertices;
        IGrVertexBuffer* buffer = nullptr;  // made on the first draw
    };

    GraphicsRecorder() = default;
    ~GraphicsRecorder();
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    // A primitive of a kind 1..6 (strips and fans become lists).
    void AddPrimitive(int32_t kind, int32_t count, const BatchVertexNormal* vertices);
    // Gives the vertices that carry the colour key the new colour (bit 0 cleared).
    void Recolour(uint32_t colour);
    // Draws at (x, y, z) with the texture of the texture key.
    void Draw(float x, float y, float z);
    void ReleaseBuffers();

    // The draw colour (bit 0 cleared) that its draw-colour vertices carry; 1 when none does.
    uint32_t colourKey = 1;
    // The texture value it was made for, and what that page held then (null for none).
    intptr_t textureKey = -1;
    const void* textureIdentity = nullptr;
    List lists[3];
};

GraphicsRecorder* GraphicsRecorder_Current();
void GraphicsRecorder_SetCurrent(GraphicsRecorder* recorder);

// The GPU texture of a model's texture value: -1 none, up to 16384 a texture page, above that
// a texture-page entry (null for anything else).
struct GPUTexture;
GPUTexture* GraphicsRecorder_TextureOf(intptr_t texture);
