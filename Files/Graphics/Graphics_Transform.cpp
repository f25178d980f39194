/*
 * Keeps the drawing transform state in one shared record and turns view areas, cameras and model
 * transforms into the matrices handed to set_transform. View functions build a look-at matrix and
 * a projection, and remember the near and far distances for later queries. World changes pass
 * through SetWorld, which marks the culling rectangle stale; View_UpdateCullRect then rebuilds it
 * by taking the visible rectangle back through the inverse world matrix. A reader of the culling
 * rectangle must therefore call View_UpdateCullRect first. The matrix stack saves and restores the
 * world matrix only, not the view or projection.
 */
#include "Files/Graphics/Graphics_Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Math/Math_Matrix.h"
#include "Platform/Double.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
// Differs from pi/180 in the tenth decimal place, and is used in double precision for the field of
// view alone. Swapping in kDegToRad can change the last bits of that projection.
constexpr double kDegToRadFov = 0.01745329238474369;
constexpr float kPi = 3.1415927f;

struct TransformState {
    bool mode3D = false;
    float drawDepth = 0.0f;
    // Tells which kind of projection was last built here, while projectionOrthoFlag can also be
    // set from outside and is left alone by View_SetProjection. The two can disagree.
    bool projectionIsOrtho = false;
    float zNear = 1.0f, zFar = 32000.0f;
    bool projectionOrthoFlag = false;
    // Multiplied into the height of view projections; this runner keeps y growing downward.
    int32_t yDirection = 1;
    // Stays at -1 until a viewport is set while a device exists.
    int32_t viewport[4] = {-1, -1, -1, -1};
    // The view area as given: x, y, width, height and angle in degrees.
    float view[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // Left, top, right and bottom in world space, that is, after the world transform.
    int32_t visible[4] = {0, 0, 0, 0};
    // Smallest x and y, then largest x and y, in the coordinates vertices have before the world
    // transform.
    int32_t cull[4] = {0, 0, 0, 0};
    // Starts true so that the first View_UpdateCullRect computes a rectangle instead of leaving
    // the zeros.
    bool cullDirty = true;
    float stack[kTransformStackSlots][16] = {};
    // Index of the last saved matrix, -1 when the stack is empty.
    int32_t top = -1;
};

TransformState g_transform;

void LookAt(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz, Matrix* out) {
    const Vec3 eye{ex, ey, ez}, target{tx, ty, tz}, up{ux, uy, uz};
    Matrix_BuildLookAt(out, &eye, &target, &up);
}

void World(float out[16]) { get_transform(kMatrixWorld, out); }

// The culling rectangle depends on the inverse of the world matrix, so each replacement has to
// mark it stale. Code that sets the world matrix by another route must call View_MarkCullDirty
// itself.
void SetWorld(const float m[16]) {
    set_transform(kMatrixWorld, m);
    g_transform.cullDirty = true;
}

// The new matrix goes on the right, and vertices are row vectors, so it acts after what is already
// there. Scaling by 2 and then adding a translation of 10 takes x = 3 to 6 and then 16; the
// reverse order gives 13 and then 26.
void MultiplyWorld(const Matrix& right) {
    Matrix world, product;
    World(world.m);
    Matrix_Multiply(&product, &world, &right);
    SetWorld(product.m);
}

// The offset sits in elements 12 to 14, the row that Transform_Vertex adds last. Moving it to 3, 7
// and 11 would break the row-vector layout.
Matrix Translation(float x, float y, float z) {
    Matrix m;
    Matrix_BuildIdentity(&m);
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

Matrix Scaling(float x, float y, float z) {
    Matrix m;
    Matrix_BuildIdentity(&m);
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

Matrix RotationAxis(float x, float y, float z, float degrees) {
    Vec3 axis{x, y, z};
    Matrix m;
    // The angle is negated here, whereas the X, Y and Z rotation functions pass theirs on
    // unchanged.
    Matrix_BuildRotationAxis(&m, &axis, -degrees);
    return m;
}

// Truncation toward zero of a single-precision value, out-of-range values by the x86 rule.
int32_t Truncate(float v) { return Double_ToInt32(double(v)); }

// The eye above the view's centre looking down the z axis, the up vector turned by the angle.
void ViewLookAt(float x, float y, float w, float h, float eyeZ, float radians, Matrix* out) {
    // Eye and target share x and y, so the view looks straight along z and the angle only rolls
    // it. An angle of 0 gives the up vector (0, 1, 0); for an area 0, 0, 640, 480 the eye stands
    // over (320, 240).
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    LookAt(cx, cy, eyeZ, cx, cy, 0.0f, std::sin(radians), std::cos(radians), 0.0f, out);
}

}  // namespace

// ---- 3-D mode, depth and viewport --------------------------------------------------------

bool Graphics_Set3DMode(bool on) {
    if (g_transform.mode3D != on) {
        // Vertices already queued belong to the old mode, so they are drawn before the flag and
        // the device states change.
        batch_flush();
        g_transform.mode3D = on;
        Graphics_SetPerspectiveFlag(on);
        Graphics_SetHidden(on);
    }
    return true;
}

bool Graphics_Get3DMode() { return g_transform.mode3D; }
// Changes the flag alone: no flush, and the perspective and hidden settings stay as they were.
// Graphics_Set3DMode with the same value afterwards does nothing.
void Graphics_Set3DModeFlag(bool on) { g_transform.mode3D = on; }

void Graphics_SetDepth(float z) {
    if (g_transform.mode3D || Game_IsNewFormat()) {
        // Not a number stays out of the vertices as the nearest plane would.
        g_transform.drawDepth = std::isnan(z) ? 0.0f : std::clamp(z, -16000.0f, 16000.0f);
    } else {
        g_transform.drawDepth = 0.0f;
    }
}

float Graphics_GetDepth() { return g_transform.drawDepth; }
void Graphics_SetPerspective(bool on) { Graphics_SetPerspectiveFlag(on); }

void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    IGrDevice* device = Graphics_GetDevice();
    // Without a device nothing is recorded either, so Graphics_GetViewport keeps reporting the
    // earlier values.
    if (!device) return;
    // Queued drawing must reach the device under the viewport it was issued for.
    batch_flush();
    g_transform.viewport[0] = x;
    g_transform.viewport[1] = y;
    g_transform.viewport[2] = width;
    g_transform.viewport[3] = height;
    device->SetViewport(GrViewport{x, y, width, height, 0.0f, 1.0f});
}

void Graphics_GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    *x = g_transform.viewport[0];
    *y = g_transform.viewport[1];
    *width = g_transform.viewport[2];
    *height = g_transform.viewport[3];
}

// ---- projections -------------------------------------------------------------------------

void View_SetProjection(float x, float y, float w, float h, float angle) {
    TransformState& t = g_transform;
    View_SetArea(x, y, w, h, angle);
    const float a = -angle * kDegToRad;
    Matrix view, projection;
    t.zNear = 1.0f;
    t.zFar = 32000.0f;
    if (t.mode3D && Graphics_GetPerspectiveFlag()) {
        // The eye stands w away from the plane z = 0. With a near plane 1 wide and h / w high at
        // distance 1, the view there is exactly w by h: for 640 by 480, 1 by 0.75 grows to 640 by
        // 480. The width must not be zero, as it is also the divisor.
        ViewLookAt(x, y, w, h, -w, a, &view);
        t.projectionIsOrtho = false;
        Matrix_BuildPerspective(&projection, 1.0f, h / w * float(t.yDirection), 1.0f, 32000.0f);
    } else {
        // From z = -16000, the planes at 1 and 32000 take in z from -15999 to 16000, which matches
        // the range Graphics_SetDepth clamps to apart from its nearest end.
        ViewLookAt(x, y, w, h, -16000.0f, a, &view);
        t.projectionIsOrtho = true;
        const float height = h * float(t.yDirection);
        // In 2-D room y grows downward on the screen.
        Matrix_BuildOrtho(&projection, w, t.mode3D ? height : -height, 1.0f, 32000.0f);
    }
    set_transform(kMatrixView, view.m);
    set_transform(kMatrixProjection, projection.m);
}

void View_SetArea(float x, float y, float w, float h, float angle) {
    TransformState& t = g_transform;
    t.view[0] = x;
    t.view[1] = y;
    t.view[2] = w;
    t.view[3] = h;
    t.view[4] = angle;
    // This does not mark the culling rectangle stale. If neither the world nor the camera changes
    // afterwards, View_MarkCullDirty is needed for the new area to reach it.
    View_SetVisibleRect(x, y, w, h, angle);
}

void View_GetProjectionRect(float* x, float* y, float* width, float* height, float* angle) {
    *x = g_transform.view[0];
    *y = g_transform.view[1];
    *width = g_transform.view[2];
    *height = g_transform.view[3];
    *angle = g_transform.view[4];
}

// Replaces the view matrix only; the projection, its depth range and the stored view area remain
// from before.
void Graphics_SetProjection(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float upX,
                            float upY, float upZ) {
    Matrix view;
    LookAt(fromX, fromY, fromZ, toX, toY, toZ, upX, upY, upZ, &view);
    set_transform(kMatrixView, view.m);
    g_transform.cullDirty = true;
}

void Graphics_SetProjectionExt(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float upX,
                               float upY, float upZ, float angle, float aspect, float zNear, float zFar) {
    TransformState& t = g_transform;
    Matrix view, projection;
    LookAt(fromX, fromY, fromZ, toX, toY, toZ, upX, upY, upZ, &view);
    set_transform(kMatrixView, view.m);
    t.cullDirty = true;
    t.zNear = zNear;
    t.zFar = zFar;
    t.projectionIsOrtho = false;
    // The direction factor is applied to both angle and aspect. In the usual field-of-view formula
    // the x scale is the y scale divided by the aspect, so a factor of -1 would flip y and cancel
    // out in x.
    Matrix_BuildPerspectiveFov(&projection, float(double(angle) * kDegToRadFov) * float(t.yDirection),
                               aspect * float(t.yDirection), zNear, zFar);
    set_transform(kMatrixProjection, projection.m);
    t.projectionOrthoFlag = false;
}

// Unlike View_SetProjection, this ignores the 3-D mode, always negates the height and leaves the
// stored view area and visible rectangle untouched.
void Graphics_SetProjectionOrtho(float x, float y, float w, float h, float angle) {
    TransformState& t = g_transform;
    Matrix view, projection;
    ViewLookAt(x, y, w, h, -16000.0f, -angle * kPi / 180.0f, &view);
    set_transform(kMatrixView, view.m);
    t.zNear = 1.0f;
    t.zFar = 32000.0f;
    t.projectionIsOrtho = true;
    Matrix_BuildOrtho(&projection, w, -h, 1.0f, 32000.0f);
    set_transform(kMatrixProjection, projection.m);
    t.projectionOrthoFlag = true;
}

void Graphics_SetProjectionPerspective(float x, float y, float w, float h, float angle) {
    TransformState& t = g_transform;
    Matrix view, projection;
    ViewLookAt(x, y, w, h, -w, -angle * kDegToRad, &view);
    set_transform(kMatrixView, view.m);
    t.zNear = 1.0f;
    t.zFar = 32000.0f;
    t.projectionIsOrtho = false;
    Matrix_BuildPerspective(&projection, 1.0f, h / w, 1.0f, 32000.0f);
    set_transform(kMatrixProjection, projection.m);
    t.projectionOrthoFlag = false;
}

void Graphics_GetProjectionDepthRange(bool* orthographic, float* zNear, float* zFar) {
    *orthographic = g_transform.projectionIsOrtho;
    *zNear = g_transform.zNear;
    *zFar = g_transform.zFar;
}

bool Graphics_GetProjectionOrthoFlag() { return g_transform.projectionOrthoFlag; }
void Graphics_SetProjectionOrthoFlag(bool on) { g_transform.projectionOrthoFlag = on; }

// ---- the world transform and its stack ---------------------------------------------------

void Transform_SetIdentity() {
    Matrix m;
    Matrix_BuildIdentity(&m);
    SetWorld(m.m);
}

void Transform_SetTranslation(float x, float y, float z) { SetWorld(Translation(x, y, z).m); }
void Transform_SetScaling(float x, float y, float z) { SetWorld(Scaling(x, y, z).m); }

void Transform_SetRotationX(float degrees) {
    Matrix m;
    Matrix_BuildRotationX(&m, degrees);
    SetWorld(m.m);
}

void Transform_SetRotationY(float degrees) {
    Matrix m;
    Matrix_BuildRotationY(&m, degrees);
    SetWorld(m.m);
}

void Transform_SetRotationZ(float degrees) {
    Matrix m;
    Matrix_BuildRotationZ(&m, degrees);
    SetWorld(m.m);
}

void Transform_SetRotationAxis(float x, float y, float z, float degrees) { SetWorld(RotationAxis(x, y, z, degrees).m); }
void Transform_AddTranslation(float x, float y, float z) { MultiplyWorld(Translation(x, y, z)); }
void Transform_AddScaling(float x, float y, float z) { MultiplyWorld(Scaling(x, y, z)); }

void Transform_AddRotationX(float degrees) {
    Matrix m;
    Matrix_BuildRotationX(&m, degrees);
    MultiplyWorld(m);
}

void Transform_AddRotationY(float degrees) {
    Matrix m;
    Matrix_BuildRotationY(&m, degrees);
    MultiplyWorld(m);
}

void Transform_AddRotationZ(float degrees) {
    Matrix m;
    Matrix_BuildRotationZ(&m, degrees);
    MultiplyWorld(m);
}

void Transform_AddRotationAxis(float x, float y, float z, float degrees) {
    MultiplyWorld(RotationAxis(x, y, z, degrees));
}

// Applies the world matrix to a row vector with w taken as 1, without dividing by the resulting w.
// That is enough for the translations, scalings and rotations built here.
void Transform_Vertex(float x, float y, float z, float* outX, float* outY, float* outZ) {
    float m[16];
    World(m);
    *outX = x * m[0] + y * m[4] + z * m[8] + m[12];
    *outY = x * m[1] + y * m[5] + z * m[9] + m[13];
    *outZ = x * m[2] + y * m[6] + z * m[10] + m[14];
}

// Forgets the saved matrices but leaves the current world matrix in force.
void TransformStack_Clear() { g_transform.top = -1; }
bool TransformStack_Empty() { return g_transform.top < 0; }

// Saves a copy and keeps the current matrix. When all slots are taken it returns false and saves
// nothing, so a caller that pops anyway would remove an older entry.
bool TransformStack_Push() {
    if (g_transform.top >= kTransformStackSlots - 1) return false;
    ++g_transform.top;
    World(g_transform.stack[g_transform.top]);
    return true;
}

bool TransformStack_Pop() {
    if (g_transform.top < 0) return false;
    SetWorld(g_transform.stack[g_transform.top]);
    --g_transform.top;
    return true;
}

// Restores the last saved matrix and keeps it on the stack, so it can be restored again.
// TransformStack_Discard does the opposite: it drops the entry and leaves the world matrix alone.
bool TransformStack_Top() {
    if (g_transform.top < 0) return false;
    SetWorld(g_transform.stack[g_transform.top]);
    return true;
}

bool TransformStack_Discard() {
    if (g_transform.top < 0) return false;
    --g_transform.top;
    return true;
}

// Inverts in place by cofactors: each element of the adjugate is divided by the determinant. The
// work is done in doubles on a copy, because the input would otherwise be overwritten while still
// needed. For a scaling by 2 on all three axes, inv[0] is 4 and the determinant 8, giving 0.5.
bool Matrix_Invert(float matrix[16]) {
    double m[16], inv[16];
    for (int i = 0; i < 16; ++i) m[i] = matrix[i];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    // The four cofactors already computed are just those that expand the determinant along the
    // first row, so a singular matrix is found before the rest of the work.
    const double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Returns before anything is written, so the caller's matrix is unchanged; View_UpdateCullRect
    // relies on this. Only an exact zero is refused, and a nearly singular matrix gives very large
    // elements.
    if (determinant == 0.0) return false;
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double scale = 1.0 / determinant;
    for (int i = 0; i < 16; ++i) matrix[i] = float(inv[i] * scale);
    return true;
}

// ---- visible and culling rectangles ------------------------------------------------------

void View_SetVisibleRect(float x, float y, float w, float h, float angle) {
    int32_t* v = g_transform.visible;
    // An unrotated area is widened by almost one unit on each side before truncation, so partly
    // covered units count. With x = 10.5 and w = 100 the edges become 9 and 111.
    if (std::fabs(angle) < 0.001f) {
        v[0] = Truncate(x - 0.999f);
        v[1] = Truncate(y - 0.999f);
        v[2] = Truncate(x + w + 0.999f);
        v[3] = Truncate(y + h + 0.999f);
        return;
    }
    // Absolute values make the bounding-box formula hold in all four quadrants.
    const float c = std::fabs(std::cos(angle * kDegToRad)), s = std::fabs(std::sin(angle * kDegToRad));
    const float bw = c * w + s * h, bh = s * w + c * h;
    // The box keeps the centre of the area. A 640 by 480 area at the origin turned by 90 degrees
    // has a box of about 480 by 640, reaching from about 80 to 560 across and from about -80 to
    // 560 down.
    v[0] = Truncate((w - bw) * 0.5f + x);
    v[1] = Truncate((h - bh) * 0.5f + y);
    v[2] = Truncate((bw + w) * 0.5f + x);
    v[3] = Truncate((bh + h) * 0.5f + y);
}

// Overrides the computed rectangle without touching the stored view area; the next View_SetArea
// replaces it again.
void View_SetVisibleBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_transform.visible[0] = left;
    g_transform.visible[1] = top;
    g_transform.visible[2] = right;
    g_transform.visible[3] = bottom;
}

void View_GetVisibleRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    *left = g_transform.visible[0];
    *top = g_transform.visible[1];
    *right = g_transform.visible[2];
    *bottom = g_transform.visible[3];
}

void View_MarkCullDirty() { g_transform.cullDirty = true; }

void View_UpdateCullRect() {
    TransformState& t = g_transform;
    if (!t.cullDirty) return;
    float m[16];
    World(m);
    Matrix_Invert(m);  // a singular world matrix is used as it stands
    const int32_t* v = t.visible;
    const float corners[4][2] = {{float(v[0]), float(v[1])},
                                 {float(v[2]), float(v[1])},
                                 {float(v[2]), float(v[3])},
                                 {float(v[0]), float(v[3])}};
    // Each corner goes through the inverse with z taken as 0. With a world scaling of 2, a visible
    // rectangle of 0, 0, 640, 480 becomes 0, 0, 320, 240.
    for (int i = 0; i < 4; ++i) {
        const int32_t x = Truncate(corners[i][0] * m[0] + corners[i][1] * m[4] + m[12]);
        const int32_t y = Truncate(corners[i][0] * m[1] + corners[i][1] * m[5] + m[13]);
        // The first corner seeds both ends, otherwise the previous rectangle would leak into the
        // result. The minimum and maximum are needed because rotation or negative scaling can
        // change which corner is leftmost or topmost.
        if (i == 0) {
            t.cull[0] = t.cull[2] = x;
            t.cull[1] = t.cull[3] = y;
        } else {
            t.cull[0] = std::min(t.cull[0], x);
            t.cull[1] = std::min(t.cull[1], y);
            t.cull[2] = std::max(t.cull[2], x);
            t.cull[3] = std::max(t.cull[3], y);
        }
    }
    t.cullDirty = false;
}

void View_GetCullRect(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) {
    *minX = g_transform.cull[0];
    *minY = g_transform.cull[1];
    *maxX = g_transform.cull[2];
    *maxY = g_transform.cull[3];
}
