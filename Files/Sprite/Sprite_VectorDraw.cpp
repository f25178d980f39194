// Vector sprites on the screen: loading them into a sprite, drawing a frame's layers through the
// vertex batch with clipping layers in the stencil buffer, tiling, the draw_shape group and the
// fill triangles that the shape hit test walks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_VectorQuality.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Files/Support/LoadSave.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

namespace {

// Places vector frames and single shapes on the screen, and walks their triangles for hit tests. A
// CSprite loads a parsed VectorData; drawing combines a layer's matrix with the placement, works
// out inner and fringe colours, and sends triangles to the vertex batch. Layers pass through a
// ClipStack, which counts open clipping shapes in the stencil buffer, so its saved states must be
// filled before the first layer and CloseAll must follow the last. State changes go through Want
// and WantSampler, which flush the batch first. SWF_DrawShape shares one static group between
// calls, whereas DrawVector uses a stack of its own.
constexpr int32_t kVectorMaxPoints = 65536;
// The inverse of the 0.05 in PlacementOf; the two must agree or origins would drift from the
// shapes.
constexpr float kVectorTwipsPerPixel = 20.0f;
// One over the width of gradient space, which spans 32768 units.
constexpr double kVectorGradientScale = 1.0 / 32768.0;
constexpr double kVectorDegToRad = 3.1415927410125732 / 180.0;
// The primitive type given to batch_alloc for separate triangles, three vertices each.
constexpr int32_t kTriangleList = 4;

// The states a frame with clipping layers changes, saved before and put back after.
constexpr int32_t kVectorSavedStates[6] = {kRenderStateStencilRef,  kRenderStateStencilEnable,
                                           kRenderStateStencilFunc, kRenderStateStencilPass,
                                           kRenderStateColourWriteEnable, kRenderStateZWriteEnable};
constexpr uint32_t kCompareAlways = 8, kCompareEqual = 3;
// Increment and decrement are the wrapping kinds, so a count pushed past the end of its range
// comes back when it is undone.
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;

// p -> b(a(p)).
VectorAffine Then(const VectorAffine& a, const VectorAffine& b) {
    // The order matters: `a` acts first. The last column passes a's translation through b before
    // adding b's own.
    VectorAffine r;
    r.m[0] = b.m[0] * a.m[0] + b.m[1] * a.m[3];
    r.m[1] = b.m[0] * a.m[1] + b.m[1] * a.m[4];
    r.m[2] = b.m[0] * a.m[2] + b.m[1] * a.m[5] + b.m[2];
    r.m[3] = b.m[3] * a.m[0] + b.m[4] * a.m[3];
    r.m[4] = b.m[3] * a.m[1] + b.m[4] * a.m[4];
    r.m[5] = b.m[3] * a.m[2] + b.m[4] * a.m[5] + b.m[5];
    return r;
}

void Apply(const VectorAffine& t, float x, float y, float* ox, float* oy) {
    *ox = t.m[0] * x + t.m[1] * y + t.m[2];
    *oy = t.m[3] * x + t.m[4] * y + t.m[5];
}

// Translate by (-xo, -yo) pixels in shape units, scale to pixels by the scales, turn by the
// angle (counter-clockwise on the screen) and move to (x, y).
VectorAffine PlacementOf(float xo, float yo, float x, float y, float xscale, float yscale, float angle) {
    // An origin of 10 pixels becomes -200 units. The point (220, 0) then goes to (20, 0), at scale
    // 1 to (1, 0), and with an angle of 90 to (x, y - 1), which is up on a screen whose y grows
    // downwards.
    VectorAffine t;
    t.m[2] = -xo * kVectorTwipsPerPixel;
    t.m[5] = -yo * kVectorTwipsPerPixel;
    VectorAffine s;
    s.m[0] = 0.05f * xscale;
    s.m[4] = 0.05f * yscale;
    const float c = float(std::cos(angle * kVectorDegToRad)), n = float(std::sin(angle * kVectorDegToRad));
    VectorAffine r;
    r.m[0] = c;
    r.m[1] = n;
    r.m[3] = -n;
    r.m[4] = c;
    r.m[2] = x;
    r.m[5] = y;
    // The origin is taken off before scaling and turning, so that both happen about it, and the
    // position comes last so that neither affects it.
    return Then(Then(t, s), r);
}

// One layer (or draw_shape's shape) with everything needed to draw it again.
struct VectorDrawJob {
    // A plain pointer, while the layer and transform are copies. A job left in an open group
    // therefore needs its sprite and vector data alive until its clip is closed.
    const CSprite* sprite;
    VectorLayer layer;
    VectorAffine transform;
    uint32_t draw;    // ARGB
    uint32_t second;  // ARGB, alpha 0
};

struct SavedVectorStates {
    // In the order of kVectorSavedStates. ClipStack reads slot 4 as the colour write mask and slot
    // 5 as the depth write flag, so reordering that table means changing those uses too.
    uint32_t render[6];
    uint32_t clampU, clampV;
};

void Want(int32_t state, uint32_t value) {
    if (render_state_get(state) == value) return;
    // Vertices already queued belong to the old state, so they have to go out before it changes.
    // Testing for equality first avoids needless flushes between shapes that share their states.
    batch_flush();
    render_state_set(state, value);
}

void WantSampler(int32_t state, uint32_t value) {
    // The same rule as in Want, for sampler 0, the one that fills draw with.
    if (sampler_state_get(0, state) == value) return;
    batch_flush();
    sampler_state_set(0, state, value);
}

SavedVectorStates SaveStates() {
    SavedVectorStates s;
    for (int k = 0; k < 6; ++k) s.render[k] = render_state_get(kVectorSavedStates[k]);
    // The clamp modes are kept as well, because gradient and bitmap fills change them.
    s.clampU = sampler_state_get(0, kSamplerClampU);
    s.clampV = sampler_state_get(0, kSamplerClampV);
    return s;
}

void RestoreStates(const SavedVectorStates& s) {
    // Going through Want means that queued triangles are still drawn under the states they were
    // made for.
    for (int k = 0; k < 6; ++k) Want(kVectorSavedStates[k], s.render[k]);
    WantSampler(kSamplerClampU, s.clampU);
    WantSampler(kSamplerClampV, s.clampV);
}

// Channels 0 to 3 are blue, green, red and alpha, the same order as the arrays of VectorLayer.
uint8_t Channel(uint32_t c, int k) { return uint8_t((c >> (8 * k)) & 0xFF); }

// Additions may be negative or push a channel above 255, so the sum is limited before it is
// packed.
uint32_t Clamped(int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 255)); }

// The inner and fringe colours of a fill of colour `fill` (solid) or of a textured fill.
void FillColours(const VectorLayer& layer, uint32_t draw, uint32_t second, bool solid, uint32_t fill, uint32_t* inner,
                 uint32_t* fringe) {
    *inner = *fringe = 0;
    // `second` has alpha 0, so the fringe's alpha is just the layer's added alpha, normally 0, and
    // the edge fades out.
    for (int k = 0; k < 4; ++k) {
        const int64_t mul = layer.multiply[k];
        int64_t a, b;
        if (solid) {
            // Fill 200 with draw 128 gives 200 * 128 / 256 = 100; a multiplier of 128 halves that
            // to 50, and then the addition applies. 64-bit products keep large multipliers from
            // overflowing.
            a = layer.add[k] + ((mul * ((int64_t(Channel(fill, k)) * Channel(draw, k)) / 256)) >> 8);
            b = layer.fringeAdd[k] + ((mul * ((int64_t(Channel(fill, k)) * Channel(second, k)) / 256)) >> 8);
        } else {
            // The texture supplies the fill colour when it is sampled, so only the draw colour and
            // the layer transform go into the vertices.
            a = layer.add[k] + mul * Channel(draw, k) / 256;
            b = layer.fringeAdd[k] + mul * Channel(second, k) / 256;
        }
        *inner |= Clamped(a) << (8 * k);
        *fringe |= Clamped(b) << (8 * k);
    }
}

// The shape's matrix's unit vectors on the screen, for the width of the fringes.
float FringeWidth(const VectorAffine& m) {
    // Works out how many shape units a fringe offset of length 1 must span to look equally wide on
    // the screen at whatever scale the shape and view have.
    const float level = float(VectorQuality_GetLevel());
    float wvp[16];
    get_transform(kMatrixWorldViewProjection, wvp);
    int32_t vx, vy, vw, vh;
    Graphics_GetViewport(&vx, &vy, &vw, &vh);
    auto screen = [&](float x, float y, double* sx, double* sy) {
        float px, py;
        Apply(m, x, y, &px, &py);
        const double cx = px * wvp[0] + py * wvp[4] + wvp[12];
        const double cy = px * wvp[1] + py * wvp[5] + wvp[13];
        double w = px * wvp[3] + py * wvp[7] + wvp[15];
        // Avoids dividing by zero for a point that projects to w = 0.
        if (w == 0) w = 1;
        *sx = cx / w * vw * 0.5;
        *sy = cy / w * vh * 0.5;
    };
    double ox, oy, ax, ay, bx, by;
    screen(0, 0, &ox, &oy);
    screen(1, 0, &ax, &ay);
    screen(0, 1, &bx, &by);
    // Half the longer of the two projected unit vectors, in pixels. At one screen pixel per sprite
    // pixel a unit is 0.05 pixels, so h is 0.025 and level 1 gives a width of 40 units, which is 2
    // pixels.
    const double h = std::max(std::hypot(ax - ox, ay - oy), std::hypot(bx - ox, by - oy)) * 0.5;
    // A shape scaled to nothing has no size to divide by, so the level itself is used.
    return h == 0 ? level : float(level / h);
}

// What a textured fill draws with, and how a shape point becomes texture coordinates.
struct FillTexture {
    GPUTexture* texture = nullptr;
    VectorAffine uv;  // shape point -> (u, v)
};

bool GradientTexture(const CSprite& sprite, const VectorFill& fill, FillTexture* out) {
    // Gradient space runs -16384..16384 across the texture.
    VectorAffine g;
    // Maps -16384 to -0.5 + 0.5 = 0 and 16384 to 1, on both axes.
    g.m[0] = float(kVectorGradientScale);
    g.m[2] = 0.5f;
    g.m[4] = float(kVectorGradientScale);
    g.m[5] = 0.5f;
    out->uv = Then(fill.matrix, g);
    // A page entry takes precedence over the baked texture. Its number comes straight from the
    // file, so it is checked here against the sprite's table.
    if (fill.entry >= 0) {
        if (!sprite.entries || fill.entry >= sprite.vectorEntryCount) return false;
        const TPageEntry* e = sprite.entries[fill.entry];
        TexturePage* page = e ? Texture_GetPage(e->page) : nullptr;
        if (!page) return false;
        VectorAffine p;
        // Width minus one puts the far end on the last column: an entry 64 wide at x = 100 runs
        // from texel 100 to 163 and does not reach its neighbour.
        p.m[0] = (e->width - 1) * page->texelWidth;
        p.m[2] = e->x * page->texelWidth;
        p.m[4] = (e->height - 1) * page->texelHeight;
        p.m[5] = e->y * page->texelHeight;
        out->uv = Then(out->uv, p);
        out->texture = page->texture;
        return true;
    }
    // A baked gradient fills its whole texture, so the 0..1 coordinates serve unchanged.
    TexturePage* page = fill.texture >= 0 ? Texture_GetPage(fill.texture) : nullptr;
    if (!page) return false;
    out->texture = page->texture;
    return true;
}

bool BitmapTexture(const CSprite& sprite, const VectorFill& fill, FillTexture* out) {
    const VectorData* d = sprite.vector;
    // Catches the -1 left when no bitmap with the fill's id came before the shape.
    if (fill.bitmapItem < 0 || size_t(fill.bitmapItem) >= d->items.size()) return false;
    const VectorItem& bitmap = d->items[size_t(fill.bitmapItem)];
    if (bitmap.entry >= 0) {
        if (!sprite.entries || bitmap.entry >= sprite.vectorEntryCount) return false;
        const TPageEntry* e = sprite.entries[bitmap.entry];
        TexturePage* page = e ? Texture_GetPage(e->page) : nullptr;
        if (!page || e->boundingWidth == 0 || e->boundingHeight == 0) return false;
        // The entry may be stored smaller than the bitmap's nominal size. With 128 texels for a
        // width of 256, r is 0.5, so bitmap pixel 100 of an entry at x = 40 lands on texel 50 + 40
        // = 90. Zero sizes are turned away around this line, as the code below divides by r and q.
        const float r = float(e->width) / float(e->boundingWidth), q = float(e->height) / float(e->boundingHeight);
        if (r == 0 || q == 0) return false;
        VectorAffine p;
        p.m[0] = r * page->texelWidth;
        p.m[2] = (e->x / r) * r * page->texelWidth;
        p.m[4] = q * page->texelHeight;
        p.m[5] = (e->y / q) * q * page->texelHeight;
        out->uv = Then(fill.matrix, p);
        out->texture = page->texture;
        return true;
    }
    TexturePage* page = bitmap.texture >= 0 ? Texture_GetPage(bitmap.texture) : nullptr;
    if (!page) return false;
    VectorAffine p;
    // The fill matrix yields bitmap pixels, and a bitmap with its own texture needs only their
    // conversion to 0..1.
    p.m[0] = page->texelWidth;
    p.m[4] = page->texelHeight;
    out->uv = Then(fill.matrix, p);
    out->texture = page->texture;
    return true;
}

// Scratch tables of transformed points (fill or line, and their fringes).
struct VectorScratch {
    // Overwritten by each fill and each line, so the contents hold only until the next Transform
    // or FringePoints call.
    std::vector<float> points, fringe;
};
VectorScratch& Scratch() {
    // Static so that the buffers keep their capacity from shape to shape. This makes the drawing
    // code unfit for two threads at once.
    static VectorScratch scratch;
    return scratch;
}

void Transform(const VectorAffine& m, const std::vector<float>& in, std::vector<float>* out) {
    // The output has the size of the input, so the triangle indices apply to both arrays alike.
    out->resize(in.size());
    for (size_t i = 0; i + 1 < in.size(); i += 2) Apply(m, in[i], in[i + 1], &(*out)[i], &(*out)[i + 1]);
}

void FringePoints(const VectorAffine& m, const std::vector<float>& points, const std::vector<float>& offsets,
                  float width, std::vector<float>* out) {
    out->resize(points.size());
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        // The offset is added in shape units before the matrix, which is why FringeWidth gives its
        // width in shape units. A point without an offset stays where it is.
        const float dx = i + 1 < offsets.size() ? offsets[i] * width : 0.0f;
        const float dy = i + 1 < offsets.size() ? offsets[i + 1] * width : 0.0f;
        Apply(m, points[i] + dx, points[i + 1] + dy, &(*out)[i], &(*out)[i + 1]);
    }
}

// Triangles of points (with colour, and texture coordinates when textured) in batch requests.
void DrawTriangles(const std::vector<uint16_t>& triangles, const std::vector<float>& shapePoints,
                   const std::vector<float>& points, uint32_t colour, const FillTexture* tex) {
    // One request may not exceed the batch's limit, and whole triangles must fit: a limit of 1000
    // vertices gives 333 triangles at a time.
    const int32_t per = std::max(1, batch_max_vertices() / 3);
    const float z = Graphics_GetDepth();
    const size_t count = triangles.size() / 3;
    for (size_t first = 0; first < count; first += size_t(per)) {
        const int32_t n = int32_t(std::min(count - first, size_t(per)));
        if (tex) {
            // 24 is the size in bytes of a position, a colour and a texture coordinate, and must
            // match BatchVertex.
            auto* v = static_cast<BatchVertex*>(batch_alloc(kTriangleList, tex->texture, 24, n * 3));
            for (int32_t k = 0; k < n * 3; ++k) {
                // Used without a test, because ReadIndices has checked each index against the
                // points of its record.
                const size_t i = triangles[first * 3 + size_t(k)];
                float u, w;
                // Texture coordinates come from the untransformed point, since fill matrices work
                // in shape space.
                Apply(tex->uv, shapePoints[i * 2], shapePoints[i * 2 + 1], &u, &w);
                v[k] = BatchVertex{points[i * 2], points[i * 2 + 1], z, colour, u, w};
            }
        } else {
            // Plain colours are drawn with the white texture and the shorter 16-byte vertex.
            auto* v = static_cast<BatchVertexColoured*>(
                batch_alloc(kTriangleList, Graphics_GetWhiteTexture(), 16, n * 3));
            for (int32_t k = 0; k < n * 3; ++k) {
                const size_t i = triangles[first * 3 + size_t(k)];
                v[k] = BatchVertexColoured{points[i * 2], points[i * 2 + 1], z, colour};
            }
        }
    }
}

// The quads between fringe edges and their outer points: inner vertices in the inner colour,
// outer ones in the fringe colour.
void DrawFringes(const std::vector<uint16_t>& edges, const std::vector<float>& shapePoints,
                 const std::vector<float>& shapeOffsets, float width, const std::vector<float>& points,
                 const std::vector<float>& outer, uint32_t inner, uint32_t fringe, const FillTexture* tex) {
    // A quad is two triangles, or six vertices, so a request holds a sixth of the limit.
    const int32_t per = std::max(1, batch_max_vertices() / 6);
    const float z = Graphics_GetDepth();
    const size_t count = edges.size() / 2;
    for (size_t first = 0; first < count; first += size_t(per)) {
        const int32_t n = int32_t(std::min(count - first, size_t(per)));
        auto corner = [&](size_t e, int which, uint32_t* colour, float* x, float* y, float* sx, float* sy) {
            // which: 0 inner i, 1 inner j, 2 outer j, 3 outer i
            const size_t i = edges[e * 2 + ((which == 1 || which == 2) ? 1 : 0)];
            const bool out = which >= 2;
            *colour = out ? fringe : inner;
            *x = out ? outer[i * 2] : points[i * 2];
            *y = out ? outer[i * 2 + 1] : points[i * 2 + 1];
            *sx = shapePoints[i * 2];
            *sy = shapePoints[i * 2 + 1];
            // The outer corner's texture position moves by the same offset as the corner, so the
            // pattern runs on through the fringe instead of smearing.
            if (out && i * 2 + 1 < shapeOffsets.size()) {
                *sx += shapeOffsets[i * 2] * width;
                *sy += shapeOffsets[i * 2 + 1] * width;
            }
        };
        // Corners 0, 1, 2 and 0, 2, 3 split the quad along the diagonal from inner i to outer j.
        static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
        if (tex) {
            auto* v = static_cast<BatchVertex*>(batch_alloc(kTriangleList, tex->texture, 24, n * 6));
            for (int32_t e = 0; e < n; ++e)
                for (int k = 0; k < 6; ++k) {
                    uint32_t c;
                    float x, y, sx, sy, u, w;
                    corner(first + size_t(e), kOrder[k], &c, &x, &y, &sx, &sy);
                    Apply(tex->uv, sx, sy, &u, &w);
                    v[e * 6 + k] = BatchVertex{x, y, z, c, u, w};
                }
        } else {
            auto* v = static_cast<BatchVertexColoured*>(
                batch_alloc(kTriangleList, Graphics_GetWhiteTexture(), 16, n * 6));
            for (int32_t e = 0; e < n; ++e)
                for (int k = 0; k < 6; ++k) {
                    uint32_t c;
                    float x, y, sx, sy;
                    corner(first + size_t(e), kOrder[k], &c, &x, &y, &sx, &sy);
                    v[e * 6 + k] = BatchVertexColoured{x, y, z, c};
                }
        }
    }
}

void DrawSubshapes(const CSprite& sprite, const VectorItem& shape, const VectorAffine& m, const VectorLayer& layer,
                   uint32_t draw, uint32_t second, bool aa, float fringeWidth) {
    VectorScratch& s = Scratch();
    // Records are painted in stored order, and within a record the line follows the fill and so
    // lies on top of it.
    for (const VectorSubshape& sub : shape.subshapes)
        for (const VectorRecord& g : sub.records) {
            // The fill.
            if (g.fill >= 0 && size_t(g.fill) < sub.fills.size() && !g.fillTriangles.empty()) {
                const VectorFill& fill = sub.fills[size_t(g.fill)];
                const size_t points = g.fillPoints.size() / 2;
                // The fringe points go one per fill point, so the same limit covers them.
                if (points > size_t(kVectorMaxPoints)) {
                    Console_Main().Output("SWF subshape has too many verts!!\n");
                } else if (fill.type != 0) {
                    FillTexture tex;
                    // The two flags differ for a solid fill, which is drawable without a texture.
                    // A gradient or bitmap whose texture cannot be found is left out entirely.
                    bool textured = false, drawable = true;
                    if (fill.type == 2) {
                        textured = drawable = GradientTexture(sprite, fill, &tex);
                        if (drawable) {
                            // The sampler states must be set before DrawTriangles queues its
                            // vertices, since a later change would flush them under the old
                            // setting.
                            WantSampler(kSamplerClampU, 1);
                            WantSampler(kSamplerClampV, 1);
                        }
                    } else if (fill.type == 3) {
                        textured = drawable = BitmapTexture(sprite, fill, &tex);
                        if (drawable) {
                            // Kinds 1 and 3 clamp at the bitmap's edge and the others repeat.
                            const uint32_t clamp = (fill.kind == 1 || fill.kind == 3) ? 1 : 0;
                            WantSampler(kSamplerClampU, clamp);
                            WantSampler(kSamplerClampV, clamp);
                        }
                    }
                    if (drawable) {
                        uint32_t inner, fringe;
                        FillColours(layer, draw, second, fill.type == 1, fill.colour, &inner, &fringe);
                        Transform(m, g.fillPoints, &s.points);
                        DrawTriangles(g.fillTriangles, g.fillPoints, s.points, inner, textured ? &tex : nullptr);
                        // s.points still holds this fill's transformed points here; the fringe
                        // needs them for its inner corners.
                        if (aa && !g.fillFringeEdges.empty()) {
                            FringePoints(m, g.fillPoints, g.fillFringeOffsets, fringeWidth, &s.fringe);
                            DrawFringes(g.fillFringeEdges, g.fillPoints, g.fillFringeOffsets, fringeWidth, s.points,
                                        s.fringe, inner, fringe, textured ? &tex : nullptr);
                        }
                    }
                }
            }
            // The line.
            if (g.line >= 0 && size_t(g.line) < sub.lineColours.size() && !g.lineTriangles.empty()) {
                // The line reuses s.points, which is possible because the fill is finished with
                // it.
                const size_t points = g.linePoints.size() / 2;
                if (points > size_t(kVectorMaxPoints)) {
                    Console_Main().Output("SWF subshape has too many verts!!\n");
                    continue;
                }
                uint32_t inner, fringe;
                // Lines are plain colours and go through the same colour transform as solid fills.
                FillColours(layer, draw, second, true, sub.lineColours[size_t(g.line)], &inner, &fringe);
                Transform(m, g.linePoints, &s.points);
                DrawTriangles(g.lineTriangles, g.linePoints, s.points, inner, nullptr);
                if (aa && !g.lineFringeEdges.empty()) {
                    FringePoints(m, g.linePoints, g.lineFringeOffsets, fringeWidth, &s.fringe);
                    DrawFringes(g.lineFringeEdges, g.linePoints, g.lineFringeOffsets, fringeWidth, s.points, s.fringe,
                                inner, fringe, nullptr);
                }
            }
        }
}

void DrawJob(const VectorDrawJob& job, bool aa) {
    const VectorData* d = job.sprite->vector;
    // A layer without a shape, or one that names a bitmap, draws nothing.
    if (!job.layer.hasShape || job.layer.item < 0 || size_t(job.layer.item) >= d->items.size()) return;
    const VectorItem& item = d->items[size_t(job.layer.item)];
    if (item.kind != kVectorItemShape) return;
    // The layer's matrix places the shape within the frame, and the job's transform then places
    // the frame on the screen.
    const VectorAffine m = Then(job.layer.matrix, job.transform);
    const float width = aa ? FringeWidth(m) : 0.0f;
    DrawSubshapes(*job.sprite, item, m, job.layer, job.draw, job.second, aa, width);
}

// Draws a clipping shape again, taking its count off the stencil buffer.
void Unclip(const VectorDrawJob& job) {
    // The test lets each pixel through, so the decrement reaches exactly the pixels that the
    // increment did. Colour and depth writes are off because only the count should change.
    Want(kRenderStateStencilFunc, kCompareAlways);
    Want(kRenderStateStencilPass, kStencilDecrement);
    Want(kRenderStateColourWriteEnable, 0);
    Want(kRenderStateZWriteEnable, 0);
    // Drawn without fringes, as when the clip was opened; a different outline would leave counts
    // behind in the stencil buffer.
    DrawJob(job, false);
}

// The clipping rules of one layer: close the clips it lies beyond, open its own, draw it.
struct ClipStack {
    std::vector<std::pair<int32_t, VectorDrawJob>> open;  // clip depth, job
    // Has to be filled by SaveStates before Layer is called, which takes the colour and depth
    // write settings from it.
    SavedVectorStates saved;

    void Layer(const VectorDrawJob& job, int32_t depth, int32_t clipDepth) {
        for (size_t i = 0; i < open.size();) {
            // A clip covers depths up to and including its clip depth: one opened with 5 still
            // holds at depth 5 and is closed by a layer at depth 6.
            if (open[i].first < depth) {
                // Copied because the erase that follows destroys the entry. After it, position i
                // holds the next clip, so i is not advanced.
                const VectorDrawJob closing = open[i].second;
                open.erase(open.begin() + std::ptrdiff_t(i));
                Unclip(closing);
                // The count of clips that remain. A pixel passes when its stencil count equals
                // this, so it lies inside each open clip; this relies on the buffer holding zeros
                // before the first clip opens.
                Want(kRenderStateStencilRef, uint32_t(open.size()));
                Want(kRenderStateStencilFunc, kCompareEqual);
                Want(kRenderStateStencilPass, kStencilKeep);
                Want(kRenderStateColourWriteEnable, saved.render[4]);
                Want(kRenderStateZWriteEnable, saved.render[5]);
            } else {
                ++i;
            }
        }
        const bool clip = clipDepth >= 1;
        if (clip) {
            // Added before drawing, so that open.size() below includes this clip.
            open.emplace_back(clipDepth, job);
            Want(kRenderStateStencilEnable, 1);
            // With no test, the shape marks its whole area, even outside the clips already open.
            // Where two clips overlap the count is 2, and only there does the comparison with 2
            // succeed.
            Want(kRenderStateStencilFunc, kCompareAlways);
            Want(kRenderStateStencilPass, kStencilIncrement);
            Want(kRenderStateColourWriteEnable, 0);
            Want(kRenderStateZWriteEnable, 0);
        } else if (open.empty()) {
            // With no clip open the stencil test is turned off, so whatever else the buffer holds
            // cannot hide the layer.
            Want(kRenderStateStencilEnable, 0);
        }
        DrawJob(job, !clip && VectorQuality_GetAntialias());
        if (clip) {
            Want(kRenderStateStencilRef, uint32_t(open.size()));
            Want(kRenderStateStencilFunc, kCompareEqual);
            Want(kRenderStateStencilPass, kStencilKeep);
            // Puts back the caller's own mask rather than turning on all channels.
            Want(kRenderStateColourWriteEnable, saved.render[4]);
            Want(kRenderStateZWriteEnable, saved.render[5]);
        }
    }

    void CloseAll() {
        if (!open.empty()) {
            // The order does not matter here, as each clip takes off just the counts it added.
            for (auto& entry : open) Unclip(entry.second);
            open.clear();
        }
        RestoreStates(saved);
        // Sends out what is still queued, in case restoring changed no state and so caused no
        // flush.
        batch_flush();
    }
};

struct ShapeGroup {
    // True between ids -1 and -2 of SWF_DrawShape. Outside of that each shape saves and restores
    // the states for itself.
    bool active = false;
    ClipStack stack;
};
ShapeGroup& Group() {
    static ShapeGroup group;
    return group;
}

bool PointInTriangle(float px, float py, const float t[6]) {
    const float ax = t[2] - t[0], ay = t[3] - t[1], bx = t[4] - t[0], by = t[5] - t[1], cx = px - t[0],
                cy = py - t[1];
    // Writes the point as t0 + u * (t1 - t0) + v * (t2 - t0) by way of dot products. For (0,0),
    // (4,0), (0,4) and the point (1,1), aa = bb = 16, ab = 0 and ac = bc = 4, so det = 256 and u =
    // v = 0.25: inside.
    const float aa = ax * ax + ay * ay, ab = ax * bx + ay * by, bb = bx * bx + by * by;
    const float ac = ax * cx + ay * cy, bc = bx * cx + by * cy;
    const double det = double(aa) * bb - double(ab) * ab;
    // A triangle with no area contains no point, and its determinant could not be divided by.
    if (det == 0) return false;
    const float inv = float(1.0 / det);
    const float u = (bb * ac - ab * bc) * inv;
    const float v = (aa * bc - ab * ac) * inv;
    // The edges along u = 0 and v = 0 count as inside, while the edge opposite the first corner
    // does not.
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

}  // namespace

// ---- loading --------------------------------------------------------------------------------

bool CSprite::LoadVectorData(const uint8_t* data, uint32_t size, int32_t xo, int32_t yo, std::string* error) {
    // The old data goes before the new is parsed, so a failed load leaves the sprite with no
    // vector data.
    FreeVectorData();
    vector = VectorData_Parse(data, size, true, error);
    if (!vector) return false;
    const VectorData& d = *vector;
    const bool fromData = vectorFromData;
    const int32_t masks = int32_t(d.maskRuns.size());
    // With masks the sprite takes their size, otherwise the right and bottom bounds, held at zero
    // or more. The precise flag changes only when vectorFromData is not set.
    if (masks > 0) {
        width = d.maskWidth;
        height = d.maskHeight;
        if (!fromData) precise = true;
    } else {
        width = std::max(0, Double_ToInt32(d.bounds[1]));
        height = std::max(0, Double_ToInt32(d.bounds[3]));
        if (!fromData) precise = false;
    }
    if (!fromData || precise) {
        if (!fromData) {
            bboxMode = 0;
            preload = true;
        }
        // The order changes here: bounds go left, right, top, bottom, while bbox goes left, top,
        // right, bottom.
        bbox[0] = Double_ToInt32(d.bounds[0]);
        bbox[2] = Double_ToInt32(d.bounds[1]);
        bbox[1] = Double_ToInt32(d.bounds[2]);
        bbox[3] = Double_ToInt32(d.bounds[3]);
        xorigin = xo;
        yorigin = yo;
    }
    if (masks > 0) {
        std::vector<const uint8_t*> runs;
        std::vector<int32_t> counts;
        for (const auto& m : d.maskRuns) {
            // These pointers lead into the vectors of maskRuns, which stay unchanged during the
            // call below.
            runs.push_back(m.data());
            counts.push_back(int32_t(m.size()));
        }
        SetMasksFromRuns(runs.data(), counts.data(), masks);
    }
    frameCount = int32_t(d.frames.size());
    transparent = true;
    // The radius is the distance from the origin to the farthest corner of the box: a box from (0,
    // 0) to (30, 40) with its origin at (0, 0) gives 50. It must follow the changes to bbox and
    // the origin above.
    double best = 0;
    for (int32_t cx : {bbox[0], bbox[2]})
        for (int32_t cy : {bbox[1], bbox[3]})
            best = std::max(best, std::hypot(double(cx) - xorigin, double(cy) - yorigin));
    radius = Double_ToInt32(best);
    return true;
}

bool CSprite::LoadVectorFile(const char* path, int32_t xo, int32_t yo) {
    if (!path) return false;
    uint32_t size = 0;
    // A file in the save area takes precedence over one of the same name in the bundle.
    uint8_t* data = LoadSave_ReadSaveFile(path, &size);
    if (!data) data = LoadSave_ReadBundleFile(path, &size);
    if (!data) return false;
    // Cleared only once the file has been read, so a missing file leaves the sprite as it was. A
    // file that fails to parse does not.
    Clear();
    std::string error;
    const bool ok = LoadVectorData(data, size, xo, yo, &error);
    // The buffer can go whatever the outcome, as the parser copies what it keeps.
    MemoryManager_Free(data);
    if (!ok) {
        Console_Main().Output("Vector sprite %s cannot be read: %s\n", path, error.c_str());
        return false;
    }
    kind = kSpriteVector;
    return true;
}

void CSprite::FreeVectorData() {
    VectorData_Free(vector);
    // Keeps a second call from freeing the same data again, since VectorData_Free accepts null.
    vector = nullptr;
}

// ---- drawing --------------------------------------------------------------------------------

void CSprite::DrawVector(int32_t frame, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha) {
    if (!vector || vector->items.empty() || vector->frames.empty()) return;
    const int32_t count = int32_t(vector->frames.size());
    // The remainder takes the sign of the frame, so -1 of 10 frames gives -1 and is moved up to 9.
    int32_t f = frame % count;
    if (f < 0) f += count;
    const VectorFrame& fr = vector->frames[size_t(f)];
    const uint32_t draw = Colour_ToARGB(colour, alpha);
    // The draw colour without its alpha, so the fringes fade to transparent in the same hue.
    const uint32_t second = draw & 0x00FFFFFFu;
    const VectorAffine t = PlacementOf(xo, yo, x, y, xscale, yscale, angle);
    ClipStack stack;
    stack.saved = SaveStates();
    // Depths are expected to rise through the frame, as a clip is closed by the first layer that
    // lies beyond it.
    for (const VectorLayer& layer : fr.layers)
        stack.Layer(VectorDrawJob{this, layer, t, draw, second}, layer.depth, layer.clipDepth);
    stack.CloseAll();
}

void CSprite::DrawTiledVector(int32_t frame, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled,
                              float left, float top, float regionWidth, float regionHeight, uint32_t colour,
                              float alpha) {
    // A zero scale would leave nothing to draw and no tile size to step by.
    if (xscale == 0 || yscale == 0) return;
    const float w = std::fabs(xscale) * float(width), h = std::fabs(yscale) * float(height);
    // The distance from a tile's left edge to its origin. Mirrored, with width 100, origin 20 and
    // scale -1, it is -20 + 100 = 80.
    const float ox = float(xorigin) * xscale + (xscale < 0 ? w : 0.0f);
    const float oy = float(yorigin) * yscale + (yscale < 0 ? h : 0.0f);
    // Floor makes the result run from 0 up to b for negative values too, where fmod would keep the
    // sign.
    auto wrap = [](float a, float b) { return b > 0 ? a - std::floor(a / b) * b : a; };
    auto axis = [&](bool tiled, float at, float start, float size, float origin, float step, float* first,
                    int32_t* n) {
        if (!tiled || step <= 0) {
            *first = at;
            *n = 1;
            return;
        }
        // With position 250, region 0 to 640, origin 20 and step 100, rem is 30 and the first
        // origin is 20 + 30 - 100 = -50. That tile begins at -70, and ceil(6.4) + 1 = 8 tiles
        // reach to 730, past the far end.
        float rem = wrap(at - start - origin, step);
        *first = start + origin + rem - (rem > 0 ? step : 0.0f);
        *n = int32_t(std::ceil(size / step)) + 1;
    };
    float x0, y0;
    int32_t nx, ny;
    axis(hTiled, x, left, regionWidth, ox, w, &x0, &nx);
    axis(vTiled, y, top, regionHeight, oy, h, &y0, &ny);
    for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
            DrawVector(frame, float(xorigin), float(yorigin), x0 + float(i) * w, y0 + float(j) * h, xscale, yscale, 0,
                       colour, alpha);
}

void CSprite::DrawShapeString(const char* text) const {
    static const char kGlyphs[] = " %,./0123456789=?ACDEGILMNOPQRSTUVY";
    if (!text) return;
    for (const char* p = text; *p; ++p) (void)strchr(kGlyphs, *p);
}

// ---- shapes by character id ----------------------------------------------------------------

const VectorItem* SWF_FindItem(const CSprite* sprite, int32_t id) {
    if (!sprite || !sprite->vector) return nullptr;
    // The first item with the id wins, whether shape or bitmap. Empty items are passed over
    // because they hold nothing usable.
    for (const VectorItem& item : sprite->vector->items)
        if (item.kind != kVectorItemEmpty && item.id == id) return &item;
    return nullptr;
}

bool SWF_ForEachFillTriangle(const CSprite* sprite, int32_t id, float x, float y, float angle, float xscale,
                             float yscale, bool (*visit)(void* context, const float triangle[6]), void* context) {
    const VectorItem* item = SWF_FindItem(sprite, id);
    if (!item || item->kind != kVectorItemShape || item->subshapes.empty()) return false;
    // The origin is (0, 0), so (x, y) is where the shape's own zero point goes, just as in
    // SWF_DrawShape.
    const VectorAffine m = PlacementOf(0, 0, x, y, xscale, yscale, angle);
    for (const VectorSubshape& sub : item->subshapes)
        for (const VectorRecord& g : sub.records) {
            if (g.fill < 0 || g.fillTriangles.empty()) continue;
            // Holds the walk to the number of points that drawing accepts; a triangle with a
            // corner beyond it is skipped whole.
            const size_t used = std::min(g.fillPoints.size() / 2, size_t(kVectorMaxPoints));
            for (size_t t = 0; t + 2 < g.fillTriangles.size(); t += 3) {
                float tri[6] = {};
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    const size_t i = g.fillTriangles[t + size_t(k)];
                    if (i >= used) inside = false;
                    else Apply(m, g.fillPoints[i * 2], g.fillPoints[i * 2 + 1], &tri[k * 2], &tri[k * 2 + 1]);
                }
                // Stopping early still returns true: the result tells whether there was a shape to
                // walk, not whether the callback found something.
                if (inside && visit(context, tri)) return true;
            }
        }
    return true;
}

bool SWF_CollisionShape(const CSprite* sprite, int32_t id, float x, float y, float angle, float xscale, float yscale,
                        float px, float py) {
    struct Probe {
        float x, y;
        // Starts as false and stays so if the id names no shape, so the result of the walk need
        // not be looked at.
        bool hit;
    } probe{px, py, false};
    SWF_ForEachFillTriangle(sprite, id, x, y, angle, xscale, yscale,
                            [](void* c, const float t[6]) {
                                auto* p = static_cast<Probe*>(c);
                                p->hit = PointInTriangle(p->x, p->y, t);
                                // Returning the hit ends the walk at the first triangle that
                                // contains the point, and so keeps a later miss from overwriting
                                // it.
                                return p->hit;
                            },
                            &probe);
    return probe.hit;
}

void SWF_DrawShape(CSprite* sprite, int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale,
                   float yscale, float angle, uint32_t colour, uint32_t secondColour, float alpha) {
    ShapeGroup& group = Group();
    if (id == -1) {
        // Jobs left from a group that was not ended are dropped without being drawn again.
        group.stack.open.clear();
        group.stack.saved = SaveStates();
        group.active = true;
        return;
    }
    if (id == -2) {
        // An end without a beginning does nothing, as no saved states exist to put back.
        if (group.active) group.stack.CloseAll();
        group.active = false;
        return;
    }
    if (!sprite || !sprite->vector) return;
    const VectorData& d = *sprite->vector;
    int32_t index = -1;
    for (size_t i = 0; i < d.items.size(); ++i)
        if (d.items[i].kind == kVectorItemShape && d.items[i].id == id) {
            index = int32_t(i);
            break;
        }
    if (index < 0) return;
    // The colour transform keeps its defaults, multiply by 256 and add 0, which leave the given
    // colours unchanged.
    VectorLayer layer;
    layer.hasShape = true;
    layer.item = index;
    layer.depth = depth;
    layer.clipDepth = clipDepth;
    const VectorAffine t = PlacementOf(0, 0, x, y, xscale, yscale, angle);
    const uint32_t draw = Colour_ToARGB(colour, alpha);
    // The caller's second colour tints the outer rim, and its alpha is dropped so that the rim
    // still fades out.
    const uint32_t second = Colour_ToARGB(secondColour, alpha) & 0x00FFFFFFu;
    // Outside a group the save here and the CloseAll below bracket this one shape, so a clipping
    // shape drawn this way is closed again before it can affect another.
    if (!group.active) group.stack.saved = SaveStates();
    // A full group refuses further clipping shapes; they draw unclipped.
    if (clipDepth >= 1 && int32_t(group.stack.open.size()) >= kVectorShapeStackCapacity) layer.clipDepth = 0;
    group.stack.Layer(VectorDrawJob{sprite, layer, t, draw, second}, depth, layer.clipDepth);
    if (!group.active) group.stack.CloseAll();
}

void SWF_ResetShapeStack() {
    ShapeGroup& group = Group();
    // Forgets the jobs without touching the stencil buffer or the render states, so it also works
    // when the sprites they point to are gone.
    group.stack.open.clear();
    group.active = false;
}
