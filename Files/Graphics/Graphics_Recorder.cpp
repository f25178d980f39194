/*
 * Collects primitives as plain triangle, line and point lists, then draws those lists from vertex
 * buffers kept between draws. AddPrimitive unrolls strips and fans into the three lists, and Draw
 * uploads a list the first time it is needed and reuses its buffer afterwards. The vertices stay
 * in memory after the upload, so Recolour can edit them and drop the buffers, and the next Draw
 * builds them again. The current recorder is a plain pointer that owns nothing.
 */
#include "Files/Graphics/Graphics_Recorder.h"

#include <cstring>

#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics_API/Graphics_Device.h"

namespace {

GraphicsRecorder* g_currentRecorder = nullptr;

constexpr intptr_t kLastPageValue = 16384;

// Room for `more` vertices: an empty list takes the request as its size, a full one doubles.
void Reserve(std::vector<BatchVertexNormal>& list, size_t more) {
    // With room for 100, 90 in use and 150 more asked for, 240 are needed and the capacity goes
    // 100, 200, 400. Reserving exactly 240 would make a long run of small primitives reallocate
    // almost every time.
    const size_t needed = list.size() + more;
    if (needed <= list.capacity()) return;
    size_t capacity = list.capacity() ? list.capacity() : more;
    while (capacity < needed) capacity *= 2;
    list.reserve(capacity);
}

void Append(std::vector<BatchVertexNormal>& list, const BatchVertexNormal& a) { list.push_back(a); }
void Append(std::vector<BatchVertexNormal>& list, const BatchVertexNormal& a, const BatchVertexNormal& b,
            const BatchVertexNormal& c) {
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

// Compacts the list and copies it into a new write-only device buffer.
IGrVertexBuffer* Upload(std::vector<BatchVertexNormal>& list) {
    // The caller owns the returned buffer. Null means nothing was kept, so Draw skips that list
    // and tries the upload again next time.
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return nullptr;
    list.shrink_to_fit();
    const uint32_t bytes = uint32_t(list.size() * sizeof(BatchVertexNormal));
    IGrVertexBuffer* buffer = nullptr;
    if (Gr_Failed(device->CreateVertexBuffer(bytes, GRUSAGE_WRITEONLY, kFvfNormalTextured, Graphics_GetResourcePool(),
                                             &buffer)) ||
        !buffer)
        return nullptr;
    void* to = nullptr;
    if (Gr_Failed(buffer->Lock(0, 0, &to, 0)) || !to) {
        delete buffer;
        return nullptr;
    }
    memcpy(to, list.data(), bytes);
    buffer->Unlock();
    return buffer;
}

}  // namespace

GraphicsRecorder* GraphicsRecorder_Current() { return g_currentRecorder; }
void GraphicsRecorder_SetCurrent(GraphicsRecorder* recorder) { g_currentRecorder = recorder; }

// Page values are looked up by number; other values, negative ones below -1 included, are treated
// as entry addresses and must be known before the entry's page is read.
GPUTexture* GraphicsRecorder_TextureOf(intptr_t texture) {
    if (texture == -1) return nullptr;
    if (texture >= 0 && texture <= kLastPageValue)
        return Texture_Exists(int32_t(texture)) ? texture_get(int32_t(texture)) : nullptr;
    // Only entries the texture pages know are read as entries.
    const auto* entry = reinterpret_cast<const TPageEntry*>(texture);
    return TPageEntry_IsKnown(entry) ? texture_get(entry->page) : nullptr;
}

GraphicsRecorder::~GraphicsRecorder() {
    // Without this the current pointer would outlive the recorder it names.
    if (g_currentRecorder == this) g_currentRecorder = nullptr;
    ReleaseBuffers();
}

void GraphicsRecorder::AddPrimitive(int32_t kind, int32_t n, const BatchVertexNormal* v) {
    if (n <= 0 || !v) return;
    std::vector<BatchVertexNormal>& triangles = lists[kTriangles].vertices;
    std::vector<BatchVertexNormal>& lines = lists[kLines].vertices;
    std::vector<BatchVertexNormal>& points = lists[kPoints].vertices;
    switch (kind) {
        case 4:
            Reserve(triangles, size_t(n));
            triangles.insert(triangles.end(), v, v + n);
            break;
        // Four vertices give (0,1,2) and (3,2,1), six in the list. Reversing the odd triangles
        // keeps one winding for the whole strip.
        case 5:  // every other triangle of a strip turns the other way
            if (n < 3) break;
            Reserve(triangles, size_t(n - 2) * 3);
            for (int32_t i = 0; i <= n - 3; ++i) {
                if (i % 2 == 0) Append(triangles, v[i], v[i + 1], v[i + 2]);
                else Append(triangles, v[i + 2], v[i + 1], v[i]);
            }
            break;
        // A fan shares its first vertex: five vertices give (0,1,2), (0,2,3) and (0,3,4).
        case 6:
            if (n < 3) break;
            Reserve(triangles, size_t(n - 2) * 3);
            for (int32_t i = 1; i <= n - 2; ++i) Append(triangles, v[0], v[i], v[i + 1]);
            break;
        case 2:
            Reserve(lines, size_t(n));
            lines.insert(lines.end(), v, v + n);
            break;
        // Each inner vertex is stored twice, once as an end and once as a start, so four vertices
        // become three separate lines of six.
        case 3:
            if (n < 2) break;
            Reserve(lines, size_t(n - 1) * 2);
            for (int32_t i = 0; i <= n - 2; ++i) {
                Append(lines, v[i]);
                Append(lines, v[i + 1]);
            }
            break;
        default:
            Reserve(points, size_t(n));
            points.insert(points.end(), v, v + n);
            break;
    }
}

void GraphicsRecorder::Recolour(uint32_t colour) {
    // A set bit 0 marks a recording without draw-coloured vertices. Replacements have that bit
    // cleared, as in 0xFF0000FF becoming 0xFF0000FE, so a recoloured recording can be recoloured
    // again.
    if (colourKey & 1u) return;
    const uint32_t key = colourKey;
    const uint32_t replacement = colour & ~1u;
    for (List& list : lists)
        for (BatchVertexNormal& vertex : list.vertices)
            if (vertex.colour == key) vertex.colour = replacement;
    // Made again from the new colours at the next draw.
    ReleaseBuffers();
    colourKey = replacement;
}

void GraphicsRecorder::Draw(float x, float y, float z) {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    // Vertices still queued were meant for the old world matrix, so they go out before it changes.
    batch_flush();
    float world[16];
    get_transform(kMatrixWorld, world);
    const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    float moved[16];
    Graphics_MultiplyMatrices(moved, translation, world);
    set_transform(kMatrixWorld, moved);

    const bool repeat = Texture_GetRepeat();
    Texture_SetRepeat(true);
    Texture_Bind(0, GraphicsRecorder_TextureOf(textureKey));
    // The draws below go straight to the device, so the repeat and texture settings have to be
    // applied first.
    gpu_state_apply();

    static const int32_t kTypes[3] = {GRPT_TRIANGLELIST, GRPT_LINELIST, GRPT_POINTLIST};
    static const uint32_t kPerPrimitive[3] = {3, 2, 1};
    for (int32_t k = 0; k < 3; ++k) {
        List& list = lists[k];
        if (list.vertices.empty()) continue;
        if (!list.buffer) list.buffer = Upload(list.vertices);
        if (!list.buffer) continue;
        // Integer division leaves out an incomplete last primitive: seven triangle vertices draw
        // two triangles.
        const uint32_t primitives = uint32_t(list.vertices.size()) / kPerPrimitive[k];
        if (primitives == 0) continue;
        device->SetStreamSource(0, list.buffer, 0, sizeof(BatchVertexNormal));
        device->SetFVF(kFvfNormalTextured);
        device->DrawPrimitive(kTypes[k], 0, primitives);
    }
    // The batch was flushed above and sets its layout, stream and texture again with its next
    // draw, so nothing of the device state set here is taken for its own.
    Texture_SetRepeat(repeat);
    set_transform(kMatrixWorld, world);
}

void GraphicsRecorder::ReleaseBuffers() {
    for (List& list : lists) {
        delete list.buffer;
        list.buffer = nullptr;
    }
}
