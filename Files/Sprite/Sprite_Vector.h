// Vector sprites: frames of pre-triangulated shapes with solid, gradient and bitmap fills,
// coloured lines, anti-aliasing fringes, colour transforms per layer and clipping layers.
//
// The binary form is read by VectorData_Parse, which checks every count, index and length
// against the bytes it was given: damaged data is refused with a reason, never read past.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSprite;

// x' = m[0] x + m[1] y + m[2]; y' = m[3] x + m[4] y + m[5].
struct VectorAffine {
    float m[6] = {1, 0, 0, 0, 1, 0};
};

struct VectorFill {
    int32_t type = 0;  // 1 solid, 2 gradient, 3 bitmap, 0 none
    uint32_t colour = 0;  // 0xAARRGGBB
    int32_t kind = 0;     // gradient 0 linear, 1 radial; bitmap 0..3
    int32_t entry = -1;   // gradient's page entry
    VectorAffine matrix;
    std::vector<uint8_t> ratios;
    std::vector<uint32_t> stops;
    int32_t texture = -1;  // baked gradient
    int32_t bitmapId = 0;
    int32_t bitmapItem = -1;
};

struct VectorRecord {
    int32_t fill = -1, line = -1;
    std::vector<float> fillPoints;  // x, y pairs
    std::vector<uint16_t> fillTriangles;
    std::vector<float> linePoints;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;
    std::vector<float> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
};

struct VectorSubshape {
    std::vector<VectorFill> fills;
    std::vector<uint32_t> lineColours;
    std::vector<VectorRecord> records;
};

enum : int32_t { kVectorItemEmpty = 0, kVectorItemShape = 1, kVectorItemBitmap = 2 };

struct VectorItem {
    int32_t kind = kVectorItemEmpty;
    int32_t id = 0;
    float bounds[4] = {0, 0, 0, 0};
    std::vector<VectorSubshape> subshapes;
    // Bitmaps: their own texture (or a page entry of the sprite) and decoded size.
    int32_t texture = -1;
    int32_t entry = -1;
    int32_t width = 0, height = 0;
};

struct VectorLayer {
    bool hasShape = false;
    int32_t item = 0, depth = 0, clipDepth = 0;
    int32_t multiply[4] = {256, 256, 256, 256};  // blue, green, red, alpha
    int32_t add[4] = {0, 0, 0, 0};
    int32_t fringeAdd[4] = {0, 0, 0, 0};
    float bounds[4] = {0, 0, 0, 0};
    VectorAffine matrix;
};

struct VectorFrame {
    float bounds[4] = {0, 0, 0, 0};
    std::vector<VectorLayer> layers;
};

struct VectorData {
    int32_t version = 4;
    std::vector<VectorItem> items;
    int32_t tableWord = 0;
    float bounds[4] = {0, 0, 0, 0};  // left, right, top, bottom
    std::vector<VectorFrame> frames;
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<std::vector<uint8_t>> maskRuns;

    static void* operator new(size_t size);
    static void operator delete(void* block);
};

// Reads the binary form; null with the reason in *error when it does not hold together.
// With bake set, gradient textures are made and inline bitmaps decoded into textures.
VectorData* VectorData_Parse(const uint8_t* data, uint32_t size, bool bake, std::string* error);
// Frees the data with its textures.
void VectorData_Free(VectorData* data);

// The colour of a gradient at a ratio 0..255 (0 without stops).
uint32_t SWF_GradientColour(const VectorFill& gradient, int32_t ratio);
// The baked image of a gradient: 256 x 1 (linear) or 64 x 64 (radial) ARGB words; empty for
// other kinds.
std::vector<uint32_t> SWF_GradientImage(const VectorFill& gradient, int32_t* width, int32_t* height);

// The item with a character id, or null.
const VectorItem* SWF_FindItem(const CSprite* sprite, int32_t id);
// Calls back with every fill triangle of the shape item, transformed: scale (0.05 x xscale,
// 0.05 x yscale), turned by the angle and moved to (x, y). False when the item is not a shape
// with subshapes (the callback is then never called); stops early when the callback says so.
bool SWF_ForEachFillTriangle(const CSprite* sprite, int32_t id, float x, float y, float angle, float xscale,
                             float yscale, bool (*visit)(void* context, const float triangle[6]), void* context);
// draw_shape: -1 begins a clipped group, -2 ends it, anything else draws the shape with that id.
void SWF_DrawShape(CSprite* sprite, int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale,
                   float yscale, float angle, uint32_t colour, uint32_t secondColour, float alpha);
// Forgets the draw_shape clipping group (a new game, tests).
void SWF_ResetShapeStack();
// How many shapes the draw_shape clipping group holds at most.
constexpr int32_t kVectorShapeStackCapacity = 64;
