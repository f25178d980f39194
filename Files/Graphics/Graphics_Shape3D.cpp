/*
 * Turns two opposite corners into textured 3D shapes: blocks, cylinders, cones, ellipsoids, walls
 * and floors, sent as vertices between Primitive3D_Begin and Primitive3D_End. A RepeatScope opens
 * each shape, so texture repetition holds until the shape's own vertices have been flushed. Round
 * shapes clamp the step count, then build a Ring of unit circle points and scale it by the centre
 * and radii in a Round. Flat sides go through Face or FlatFan with one normal per side.
 */
#include <cmath>
#include <vector>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_StateCache.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Flushes what came before, turns texture repetition on for the shape and puts it back however
// the shape ends.
class RepeatScope {
public:
    // The comma expression makes the flush run before the flag is read and changed. Vertices
    // already batched must go out under the old sampler setting.
    RepeatScope() : m_saved((batch_flush(), Texture_GetRepeat())) { Texture_SetRepeat(true); }
    ~RepeatScope() {
        // The flush has to come before the restore, or vertices of this shape still in the batch
        // would be drawn with the caller's setting.
        batch_flush();
        Texture_SetRepeat(m_saved);
    }
    // A copy would flush and restore a second time when it was destroyed, so copying is ruled out.
    RepeatScope(const RepeatScope&) = delete;
    RepeatScope& operator=(const RepeatScope&) = delete;

private:
    bool m_saved;
};

// Keeps the count within 3 to 128: 2 becomes 3 and 200 becomes 128. Three is the smallest polygon
// with an area, and a positive count keeps the divisions by steps valid.
int32_t ClampSteps(int32_t steps) { return steps < 3 ? 3 : steps > 128 ? 128 : steps; }

// Single-precision tables of cos and sin of 2πi/steps for i = 0..steps.
struct Ring {
    // Holds steps + 1 entries: 4 steps give 0, a quarter, a half, three quarters and a full turn.
    // The last point falls on the first, which closes the outline without wrapping an index.
    explicit Ring(int32_t steps) {
        for (int32_t i = 0; i <= steps; ++i) {
            const float a = 2.0f * kPi * float(i) / float(steps);
            cosines.push_back(std::cos(a));
            sines.push_back(std::sin(a));
        }
    }
    std::vector<float> cosines, sines;
};

// Centre and half extents of the box: x1 = 10 and x2 = 30 give cx = 20 and rx = 10. The corners
// are not sorted, so swapped ones give a negative radius and mirror the ring.
struct Round {
    float cx, cy, rx, ry;
};
Round RoundOf(float x1, float y1, float x2, float y2) {
    return Round{(x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 2, (y2 - y1) / 2};
}

// The closing fans: at the top, the ring in order facing +z; at the bottom, reversed facing -z.
void TopFan(const Round& r, const Ring& ring, int32_t steps, float z, intptr_t texture, float vrepeat) {
    Primitive3D_Begin(6, texture);
    // The centre comes first, then steps + 1 ring points, so 3 steps send 5 vertices. They share
    // one texture coordinate, so the cap takes a single texel position, at the v the cylinder's
    // side has along its top edge.
    Primitive3D_VertexNormalTexture(r.cx, r.cy, z, 0, 0, 1, 0, vrepeat);
    for (int32_t i = 0; i <= steps; ++i)
        Primitive3D_VertexNormalTexture(r.cx + ring.cosines[size_t(i)] * r.rx, r.cy + ring.sines[size_t(i)] * r.ry, z,
                                        0, 0, 1, 0, vrepeat);
    Primitive3D_End();
}
void BottomFan(const Round& r, const Ring& ring, int32_t steps, float z, intptr_t texture) {
    Primitive3D_Begin(6, texture);
    Primitive3D_VertexNormalTexture(r.cx, r.cy, z, 0, 0, -1, 0, 0);
    // Walking the ring backwards reverses the winding, so that this cap faces down as its normal
    // does.
    for (int32_t i = steps; i >= 0; --i)
        Primitive3D_VertexNormalTexture(r.cx + ring.cosines[size_t(i)] * r.rx, r.cy + ring.sines[size_t(i)] * r.ry, z,
                                        0, 0, -1, 0, 0);
    Primitive3D_End();
}

// Four corners as two triangles (c1, c2, c3), (c3, c4, c1), texture 0..h by 0..v.
void Face(const float c[4][3], float nx, float ny, float nz, float h, float v) {
    const float uv[4][2] = {{0, 0}, {h, 0}, {h, v}, {0, v}};
    // Six vertices per call, with corners 2 and 0 sent twice. The caller must already have begun a
    // triangle list and ends it afterwards.
    for (int k : {0, 1, 2, 2, 3, 0})
        Primitive3D_VertexNormalTexture(c[k][0], c[k][1], c[k][2], nx, ny, nz, uv[k][0], uv[k][1]);
}

// A flat four-cornered fan: each corner x, y, z, u, v, one normal for all.
void FlatFan(const float corners[4][5], float nx, float ny, float nz, intptr_t texture) {
    Primitive3D_Begin(6, texture);
    for (int k = 0; k < 4; ++k) {
        const float* c = corners[k];
        Primitive3D_VertexNormalTexture(c[0], c[1], c[2], nx, ny, nz, c[3], c[4]);
    }
    Primitive3D_End();
}

}  // namespace

void Shape3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                       float vrepeat) {
    RepeatScope repeat;
    Primitive3D_Begin(4, texture);
    // With the first corner the smaller on all axes, the right-hand rule over a face's first three
    // corners gives its outward normal. Keep these orders, or culling would treat one face
    // differently from the others.
    const float bottom[4][3] = {{x1, y1, z1}, {x1, y2, z1}, {x2, y2, z1}, {x2, y1, z1}};
    const float top[4][3] = {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}};
    const float back[4][3] = {{x1, y2, z2}, {x2, y2, z2}, {x2, y2, z1}, {x1, y2, z1}};
    const float right[4][3] = {{x2, y2, z2}, {x2, y1, z2}, {x2, y1, z1}, {x2, y2, z1}};
    const float front[4][3] = {{x2, y1, z2}, {x1, y1, z2}, {x1, y1, z1}, {x2, y1, z1}};
    const float left[4][3] = {{x1, y1, z2}, {x1, y2, z2}, {x1, y2, z1}, {x1, y1, z1}};
    Face(bottom, 0, 0, -1, hrepeat, vrepeat);
    Face(top, 0, 0, 1, hrepeat, vrepeat);
    Face(back, 0, 1, 0, hrepeat, vrepeat);
    Face(right, 1, 0, 0, hrepeat, vrepeat);
    Face(front, 0, -1, 0, hrepeat, vrepeat);
    Face(left, -1, 0, 0, hrepeat, vrepeat);
    Primitive3D_End();
}

void Shape3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                          float vrepeat, bool closed, int32_t steps) {
    RepeatScope repeat;
    steps = ClampSteps(steps);
    const Ring ring(steps);
    const Round r = RoundOf(x1, y1, x2, y2);
    if (closed) TopFan(r, ring, steps, z2, texture, vrepeat);
    Primitive3D_Begin(5, texture);
    // The extra step repeats the seam with u = hrepeat instead of 0, so the texture does not run
    // backwards over the last side. With hrepeat 2 and 4 steps, u is 0, 0.5, 1, 1.5, 2.
    for (int32_t i = 0; i <= steps; ++i) {
        const float c = ring.cosines[size_t(i)], s = ring.sines[size_t(i)];
        const float u = float(i) * hrepeat / float(steps);
        Primitive3D_VertexNormalTexture(r.cx + c * r.rx, r.cy + s * r.ry, z2, c, s, 0, u, vrepeat);
        Primitive3D_VertexNormalTexture(r.cx + c * r.rx, r.cy + s * r.ry, z1, c, s, 0, u, 0);
    }
    Primitive3D_End();
    if (closed) BottomFan(r, ring, steps, z1, texture);
}

void Shape3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat, bool closed, int32_t steps) {
    RepeatScope repeat;
    steps = ClampSteps(steps);
    const Ring ring(steps);
    const Round r = RoundOf(x1, y1, x2, y2);
    Primitive3D_Begin(5, texture);
    for (int32_t i = 0; i <= steps; ++i) {
        const float c = ring.cosines[size_t(i)], s = ring.sines[size_t(i)];
        const float u = float(i) * hrepeat / float(steps);
        // The tip is sent again for each step because its u has to follow the base point below it.
        Primitive3D_VertexNormalTexture(r.cx, r.cy, z2, 0, 0, 1, u, vrepeat);
        Primitive3D_VertexNormalTexture(r.cx + c * r.rx, r.cy + s * r.ry, z1, c, s, 0, u, 0);
    }
    Primitive3D_End();
    if (closed) BottomFan(r, ring, steps, z1, texture);
}

void Shape3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                           float vrepeat, int32_t steps) {
    RepeatScope repeat;
    steps = ClampSteps(steps);
    const Ring ring(steps);
    const Round r = RoundOf(x1, y1, x2, y2);
    const float cz = (z1 + z2) / 2, rz = (z2 - z1) / 2;
    // Number of bands from pole to pole, rounded up: 24 steps give 12 bands, 3 steps give 2.
    const int32_t n = (steps + 1) / 2;
    for (int32_t i = 0; i < n; ++i) {
        Primitive3D_Begin(5, texture);
        for (int32_t j = 0; j <= steps; ++j) {
            const float c = ring.cosines[size_t(j)], s = ring.sines[size_t(j)];
            // Neighbouring bands compute their shared row from the same formula, so their edges
            // meet. Row 0 lies at z2 and row n at z1, so v grows downwards here, unlike on the
            // cylinder.
            for (int32_t row : {i, i + 1}) {
                const float phi = kPi * float(row) / float(n);
                const float sp = std::sin(phi), cp = std::cos(phi);
                Primitive3D_VertexNormalTexture(c * sp * r.rx + r.cx, s * sp * r.ry + r.cy, cp * rz + cz, c * sp,
                                                s * sp, cp, float(j) * hrepeat / float(steps),
                                                float(row) * vrepeat / float(n));
            }
        }
        Primitive3D_End();
    }
}

void Shape3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat) {
    RepeatScope repeat;
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Without a horizontal extent there is no direction to take a normal from, and the division
    // below would be by zero. The RepeatScope still restores the setting.
    if (length == 0) return;
    // The wall's direction turned a quarter: a wall running along +x gets the normal (0, -1, 0).
    const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    const float corners[4][5] = {
        {x1, y1, z1, 0, 0}, {x2, y2, z1, hrepeat, 0}, {x2, y2, z2, hrepeat, vrepeat}, {x1, y1, z2, 0, vrepeat}};
    FlatFan(corners, nx, ny, 0, texture);
}

void Shape3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                       float vrepeat) {
    RepeatScope repeat;
    const float length = std::sqrt((z2 - z1) * (z2 - z1) + (x2 - x1) * (x2 - x1));
    if (length == 0) return;
    // The floor slopes along x only, so the normal has no y part. A run of 3 with a rise of 4 has
    // length 5 and the normal (-0.8, 0, 0.6).
    const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
    const float corners[4][5] = {
        {x1, y1, z1, 0, 0}, {x1, y2, z1, 0, vrepeat}, {x2, y2, z2, hrepeat, vrepeat}, {x2, y1, z2, hrepeat, 0}};
    FlatFan(corners, nx, 0, nz, texture);
}
