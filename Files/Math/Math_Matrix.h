// Single-precision 3-vectors and 4x4 matrices for the view, projection and world transforms.
// Matrices are row-major (m[row * 4 + column]) and points are row vectors multiplied on the left,
// so a translation sits in m[12], m[13], m[14]. Angles are in degrees unless a name says otherwise.
#pragma once

struct Vec3 {
    float x, y, z;
};

struct Matrix {
    float m[16];
};

// A zero-length vector normalises to the zero vector.
void Vec3_Normalise(const Vec3* vector, Vec3* out);
// out = a * b; out must not be a or b.
void Matrix_Multiply(Matrix* out, const Matrix* a, const Matrix* b);
void Matrix_BuildIdentity(Matrix* out);
void Matrix_BuildRotationX(Matrix* out, float degrees);
void Matrix_BuildRotationY(Matrix* out, float degrees);
void Matrix_BuildRotationZ(Matrix* out, float degrees);
// Normalises axis in place first.
void Matrix_BuildRotationAxis(Matrix* out, Vec3* axis, float degrees);
void Matrix_BuildLookAt(Matrix* out, const Vec3* eye, const Vec3* target, const Vec3* up);
// The three projections give the identity when their first or second argument is 0 or near == far.
void Matrix_BuildPerspectiveFov(Matrix* out, float fovRadians, float aspect, float nearZ, float farZ);
void Matrix_BuildPerspective(Matrix* out, float width, float height, float nearZ, float farZ);
void Matrix_BuildOrtho(Matrix* out, float width, float height, float nearZ, float farZ);
