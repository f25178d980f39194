/*
 * Builds rotation, view and projection matrices and multiplies them, for row vectors in a space
 * where view depth grows along +z. Each builder clears its output or starts from the identity,
 * then sets just the cells it needs. The projections map depth to 0 at the near plane and 1 at the
 * far plane. Nothing is shared between calls.
 */
#include "Files/Math/Math_Matrix.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kDegToRad = 0.017453292f;

void Zero(Matrix* out) { memset(out->m, 0, sizeof out->m); }

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Normalised(const Vec3& v) {
    Vec3 out;
    Vec3_Normalise(&v, &out);
    return out;
}

// Catches the zero divisors of the projection formulas before they are used.
bool Degenerate(float first, float second, float nearZ, float farZ) {
    return first == 0.0f || second == 0.0f || nearZ == farZ;
}

}  // namespace

void Vec3_Normalise(const Vec3* vector, Vec3* out) {
    const float length = std::sqrt(vector->x * vector->x + vector->y * vector->y + vector->z * vector->z);
    // Tested before the reciprocal, which would otherwise divide by zero.
    if (length == 0.0f) {
        *out = Vec3{0.0f, 0.0f, 0.0f};
        return;
    }
    const float inverse = 1.0f / length;
    *out = Vec3{vector->x * inverse, vector->y * inverse, vector->z * inverse};
}

// With row vectors the product applies a first and then b. Cells are stored while later ones still
// read the inputs, hence the ban on sharing storage.
void Matrix_Multiply(Matrix* out, const Matrix* a, const Matrix* b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[i * 4 + k] * b->m[k * 4 + j];
            out->m[i * 4 + j] = sum;
        }
}

void Matrix_BuildIdentity(Matrix* out) {
    Zero(out);
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

// At 90 degrees (0, 1, 0) becomes (0, 0, -1).
void Matrix_BuildRotationX(Matrix* out, float degrees) {
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    Zero(out);
    out->m[0] = 1.0f;
    out->m[5] = c;
    out->m[6] = -s;
    out->m[9] = s;
    out->m[10] = c;
    out->m[15] = 1.0f;
}

// At 90 degrees (1, 0, 0) becomes (0, 0, 1).
void Matrix_BuildRotationY(Matrix* out, float degrees) {
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    Zero(out);
    out->m[0] = c;
    out->m[2] = s;
    out->m[5] = 1.0f;
    out->m[8] = -s;
    out->m[10] = c;
    out->m[15] = 1.0f;
}

// At 90 degrees (1, 0, 0) becomes (0, -1, 0).
void Matrix_BuildRotationZ(Matrix* out, float degrees) {
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    Zero(out);
    out->m[0] = c;
    out->m[1] = -s;
    out->m[4] = s;
    out->m[5] = c;
    out->m[10] = 1.0f;
    out->m[15] = 1.0f;
}

// The formula holds for a unit axis, hence the normalising, which the caller sees in its own
// vector. About (0, 0, 1) at 90 degrees (1, 0, 0) becomes (0, 1, 0).
void Matrix_BuildRotationAxis(Matrix* out, Vec3* axis, float degrees) {
    Vec3_Normalise(axis, axis);
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r), t = 1.0f - c;
    const float x = axis->x, y = axis->y, z = axis->z;
    Zero(out);
    out->m[0] = c + t * x * x;
    out->m[1] = t * x * y + s * z;
    out->m[2] = t * x * z - s * y;
    out->m[4] = t * x * y - s * z;
    out->m[5] = c + t * y * y;
    out->m[6] = t * y * z + s * x;
    out->m[8] = t * x * z + s * y;
    out->m[9] = t * y * z - s * x;
    out->m[10] = c + t * z * z;
    out->m[15] = 1.0f;
}

// The view axes fill the columns, and the last row moves the eye to the origin. From eye (0, 0,
// -10) to the origin with up (0, 1, 0), the axes are those of the world and m[14] is 10. If up is
// parallel to the view direction, x and y come out as zero vectors.
void Matrix_BuildLookAt(Matrix* out, const Vec3* eye, const Vec3* target, const Vec3* up) {
    const Vec3 z = Normalised(Vec3{target->x - eye->x, target->y - eye->y, target->z - eye->z});
    const Vec3 x = Normalised(Cross(Normalised(*up), z));
    const Vec3 y = Normalised(Cross(z, x));
    Zero(out);
    out->m[0] = x.x;
    out->m[1] = y.x;
    out->m[2] = z.x;
    out->m[4] = x.y;
    out->m[5] = y.y;
    out->m[6] = z.y;
    out->m[8] = x.z;
    out->m[9] = y.z;
    out->m[10] = z.z;
    out->m[12] = -Dot(x, *eye);
    out->m[13] = -Dot(y, *eye);
    out->m[14] = -Dot(z, *eye);
    out->m[15] = 1.0f;
}

void Matrix_BuildPerspectiveFov(Matrix* out, float fovRadians, float aspect, float nearZ, float farZ) {
    if (Degenerate(fovRadians, aspect, nearZ, farZ)) return Matrix_BuildIdentity(out);
    const float a = 1.0f / std::tan(fovRadians / 2.0f);
    Zero(out);
    out->m[0] = a / aspect;
    out->m[5] = a;
    out->m[10] = farZ / (farZ - nearZ);
    // Copies view z into w, so the later division by w shrinks distant points. With near 1 and far
    // 3, m[10] is 1.5 and m[14] is -1.5: z = 3 gives (4.5 - 1.5) / 3 = 1.
    out->m[11] = 1.0f;
    out->m[14] = -nearZ * farZ / (farZ - nearZ);
}

// Width and height are measured at the near plane: there x = width / 2 gives nearZ, and dividing
// by w = nearZ gives 1.
void Matrix_BuildPerspective(Matrix* out, float width, float height, float nearZ, float farZ) {
    if (Degenerate(width, height, nearZ, farZ)) return Matrix_BuildIdentity(out);
    Zero(out);
    out->m[0] = 2.0f * nearZ / width;
    out->m[5] = 2.0f * nearZ / height;
    out->m[10] = farZ / (farZ - nearZ);
    out->m[11] = 1.0f;
    out->m[14] = -nearZ * farZ / (farZ - nearZ);
}

void Matrix_BuildOrtho(Matrix* out, float width, float height, float nearZ, float farZ) {
    if (Degenerate(width, height, nearZ, farZ)) return Matrix_BuildIdentity(out);
    Zero(out);
    out->m[0] = 2.0f / width;
    out->m[5] = 2.0f / height;
    // Depth is linear here and w stays 1: with near 1 and far 3, z = 2 gives 1.0 - 0.5 = 0.5.
    out->m[10] = 1.0f / (farZ - nearZ);
    out->m[14] = nearZ / (nearZ - farZ);
    out->m[15] = 1.0f;
}
