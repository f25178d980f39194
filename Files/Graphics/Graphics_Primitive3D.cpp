#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstring>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Recorder.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"

namespace {

constexpr int32_t kMaxVertices = 1000;

struct Primitive3D {
    int32_t kind = 0;
    int32_t texture = -1;
    const TPageEntry* entry = nullptr;
    float textureWidth = 1.0f, textureHeight = 1.0f;
    int32_t count = 0;
    int32_t limit = 0;
    BatchVertexNormal vertices[kMaxVertices];
};

Primitive3D g_primitive;

// Kind 0 holds nothing; a triangle list stops at a whole number of triangles.
int32_t LimitOf(int32_t kind) {
    if (kind == 4) return 999;
    return kind >= 1 && kind <= 6 ? kMaxVertices : 0;
}

// Without a colour the vertex takes the draw colour, lowest blue bit cleared; with one, the
// lowest red bit is set. While a model is being recorded a vertex of its own colour also has
// the lowest blue bit set, so that it can never equal the recording's draw colour, which a
// change of draw colour replaces.
uint32_t DrawColour() { return Draw_GetColourARGB() & ~1u; }
uint32_t GivenColour(uint32_t colour, float alpha) {
    const uint32_t own = (Colour_ToARGB(colour, 1.0) & 0x00FFFFFFu) | (colour_from_unit(alpha) << 24) | 0x10000u;
    return GraphicsRecorder_Current() ? own | 1u : own;
}

void Add(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v) {
    Primitive3D& p = g_primitive;
    if (p.count >= p.limit) Primitive3D_Flush();
    if (p.count >= p.limit) return;
    if (p.entry) {
        u = (float(p.entry->x) + u * float(p.entry->targetWidth)) / p.textureWidth;
        v = (float(p.entry->y) + v * float(p.entry->targetHeight)) / p.textureHeight;
    }
    p.vertices[p.count++] = BatchVertexNormal{x, y, z, nx, ny, nz, colour, u, v};
}

void Draw(const Primitive3D& p) {
    if (p.kind < 1 || p.kind > 6 || p.count <= 0) return;
    if (GraphicsRecorder* recorder = GraphicsRecorder_Current())
        return recorder->AddPrimitive(p.kind, p.count, p.vertices);
    if (void* to = batch_alloc(p.kind, texture_get(p.texture), 36, p.count))
        memcpy(to, p.vertices, sizeof(BatchVertexNormal) * size_t(p.count));
}

}  // namespace

void Primitive3D_Begin(int32_t kind, intptr_t texture) {
    Primitive3D& p = g_primitive;
    p.count = 0;
    p.kind = kind;
    p.entry = nullptr;
    p.texture = -1;
    p.textureWidth = p.textureHeight = 1.0f;
    p.limit = LimitOf(kind);
    if (texture >= 0 && texture < INT32_MAX && Texture_Exists(int32_t(texture))) {
        p.texture = int32_t(texture);
        return;
    }
    // Only entries the texture pages know are read as entries; anything else is untextured.
    const auto* entry = reinterpret_cast<const TPageEntry*>(texture);
    if (texture == -1 || !TPageEntry_IsKnown(entry)) return;
    p.entry = entry;
    p.texture = entry->page;
    if (GPUTexture* t = texture_get(entry->page)) {
        p.textureWidth = float(t->width);
        p.textureHeight = float(t->height);
    }
}

void Primitive3D_Vertex(float x, float y, float z) { Add(x, y, z, 0, 0, 0, DrawColour(), 0, 0); }
void Primitive3D_VertexColour(float x, float y, float z, uint32_t colour, float alpha) {
    Add(x, y, z, 0, 0, 0, GivenColour(colour, alpha), 0, 0);
}
void Primitive3D_VertexTexture(float x, float y, float z, float u, float v) {
    Add(x, y, z, 0, 0, 0, DrawColour(), u, v);
}
void Primitive3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha) {
    Add(x, y, z, 0, 0, 0, GivenColour(colour, alpha), u, v);
}
void Primitive3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz) {
    Add(x, y, z, nx, ny, nz, DrawColour(), 0, 0);
}
void Primitive3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour,
                                    float alpha) {
    Add(x, y, z, nx, ny, nz, GivenColour(colour, alpha), 0, 0);
}
void Primitive3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Add(x, y, z, nx, ny, nz, DrawColour(), u, v);
}
void Primitive3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                           uint32_t colour, float alpha) {
    Add(x, y, z, nx, ny, nz, GivenColour(colour, alpha), u, v);
}

void Primitive3D_End() { Draw(g_primitive); }

void Primitive3D_Flush() {
    Primitive3D& p = g_primitive;
    Draw(p);
    const int32_t n = p.count;
    p.count = 0;
    if (n <= 0) return;
    const BatchVertexNormal first = p.vertices[0];
    const BatchVertexNormal last = p.vertices[n - 1];
    switch (p.kind) {
        case 3:  // a line strip goes on from its last point
            p.vertices[p.count++] = last;
            break;
        case 5:  // a strip keeps its last edge, doubled when odd so the winding stays
            if (n >= 2) {
                const BatchVertexNormal a = p.vertices[n - 2];
                p.vertices[p.count++] = a;
                if (n % 2 == 1) p.vertices[p.count++] = a;
                p.vertices[p.count++] = last;
            }
            break;
        case 6:  // a fan keeps its centre and its last point
            p.vertices[p.count++] = first;
            p.vertices[p.count++] = last;
            break;
        default:
            break;
    }
}

int32_t Primitive3D_Count() { return g_primitive.count; }
const BatchVertexNormal* Primitive3D_Vertices() { return g_primitive.vertices; }
void Primitive3D_Reset() {
    g_primitive.kind = 0;
    g_primitive.count = 0;
    g_primitive.limit = 0;
    g_primitive.texture = -1;
    g_primitive.entry = nullptr;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, Primitive3D_Reset);
}  // namespace
