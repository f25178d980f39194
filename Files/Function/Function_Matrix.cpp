// The matrix, matrix stack and frustum built-ins. A matrix is a script array whose first row
// holds 16 numbers, row by row, for row vectors: (x, y, z, 1) x M, the translation in row 3.
#include <cmath>
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Platform/ModuleState.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_D3D.h"
#include "Files/Function/Function_D3D_Builtins.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Math/Math_Matrix.h"

namespace {

// Script arrays are turned into 16 floats by ReadMatrix, worked on, and turned back into new
// arrays by MatrixResult. One global state carries data between calls: the matrix stack and the
// six frustum planes. The planes are a snapshot of the view and projection at the time of
// frustum_build, so a script has to build again after changing either one. The stack is separate
// from the current transforms: a script reads its top and passes it to matrix_set itself. A module
// reset puts the whole state back to its start.
constexpr int32_t kMatrixStackTop = 50;
// Degrees to radians as the built-ins take them.
constexpr double kMatrixDegrees = 0.01745329238474369;

struct MatrixBuiltinState {
    // Slot 0 is the base and is there even when the stack counts as empty, so 51 slots allow 50
    // pushes. Slots above top hold nothing meaningful until a push fills them.
    float stack[kMatrixStackTop + 1][16];
    int32_t top = 0;
    // Each plane is a normal and an offset. While they are all zero, before the first
    // frustum_build, a sphere of radius 0 or more passes the test.
    float planes[6][4] = {};
    MatrixBuiltinState() {
        Matrix identity;
        Matrix_BuildIdentity(&identity);
        memcpy(stack[0], identity.m, sizeof stack[0]);
    }
};
MatrixBuiltinState g_matrixState;

// Returns void so that a built-in can report and leave in one statement. Such a path writes
// nothing to result.
void Fatal(const char* text) { Error_ShowAction(text, true); }

// An array value whose pointer is null counts as no array, so callers may dereference arr after
// this check.
bool IsArray(const ScriptValue& v) { return Value_Kind(&v) == VALUE_ARRAY && v.arr; }

// The 16 values of an array whose first row has exactly 16 elements; false for anything else.
bool ReadMatrix(const ScriptValue& v, float out[16]) {
    // The row count is tested before rows[0] is touched. Further rows are ignored, and out is left
    // unwritten on failure.
    if (!IsArray(v) || v.arr->rowCount < 1 || v.arr->rows[0].length != 16) return false;
    for (int32_t k = 0; k < 16; ++k) out[k] = float(Value_ToReal(&v.arr->rows[0].items[k]));
    return true;
}

void MatrixResult(ScriptValue* result, const float m[16]) {
    double values[16];
    for (int32_t k = 0; k < 16; ++k) values[k] = m[k];
    Builtin_MakeRealArray(result, values, 16);
}
void MatrixResult(ScriptValue* result, const Matrix& m) { MatrixResult(result, m.m); }

// out = a x b: apply a, then b.
void Multiply(float out[16], const float a[16], const float b[16]) { Graphics_MultiplyMatrices(out, a, b); }

float F(ScriptValue* args, int n) { return Arg_Float(args, n); }

// ---- matrices ---------------------------------------------------------------------------------

D3D_BUILTIN(F_MatrixGet) {
    const int32_t type = Arg_Int32(args, 0);
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
    // above 2.
    if (uint32_t(type) > 2) return Fatal("Illegal matrix type");
    float m[16];
    get_transform(type, m);
    MatrixResult(result, m);
}

D3D_BUILTIN(F_MatrixSet) {
    const int32_t type = Arg_Int32(args, 0);
    if (uint32_t(type) > 2) return Fatal("Illegal matrix type");
    float m[16];
    // The array is read in full before set_transform runs, so a bad argument leaves the current
    // transform as it was.
    if (argc < 2 || !ReadMatrix(args[1], m)) return Fatal("Illegal matrix");
    set_transform(type, m);
    if (type == kMatrixWorld) View_MarkCullDirty();
}

D3D_BUILTIN(F_MatrixBuildIdentity) {
    Matrix m;
    Matrix_BuildIdentity(&m);
    MatrixResult(result, m);
}

// Rotations about x, y and z (angles negated), scaled per axis, then moved.
D3D_BUILTIN(F_MatrixBuild) {
    if (argc != 9) return Fatal("Illegal argument count or type");
    const float x = F(args, 0), y = F(args, 1), z = F(args, 2);
    const float b = float(-double(F(args, 3)) * kMatrixDegrees);
    const float c = float(-double(F(args, 4)) * kMatrixDegrees);
    const float d = float(-double(F(args, 5)) * kMatrixDegrees);
    const float xs = F(args, 6), ys = F(args, 7), zs = F(args, 8);
    const float sb = std::sin(b), cb = std::cos(b), sc = std::sin(c), cc = std::cos(c);
    const float sd = std::sin(d), cd = std::cos(d);
    // For row vectors this turns about y first, then x, then z. The scale factors multiply
    // columns, not rows, so scaling comes after the rotation, along the fixed axes. With a z angle
    // of 90 and a y scale of 2, d is -90 degrees, sd is -1, and the point (1, 0, 0) lands at about
    // (0, -2, 0) before the move.
    const float m[16] = {(cc * cd - sb * sc * sd) * xs, (sb * sc * cd + cc * sd) * ys, -sc * cb * zs, 0,
                         -sd * cb * xs, cd * cb * ys, sb * zs, 0,
                         (sb * sd * cc + cd * sc) * xs, (sd * sc - sb * cd * cc) * ys, cc * cb * zs, 0,
                         x, y, z, 1};
    MatrixResult(result, m);
}

D3D_BUILTIN(F_MatrixBuildLookAt) {
    const Vec3 from{F(args, 0), F(args, 1), F(args, 2)};
    const Vec3 to{F(args, 3), F(args, 4), F(args, 5)};
    const Vec3 up{F(args, 6), F(args, 7), F(args, 8)};
    Matrix m;
    Matrix_BuildLookAt(&m, &from, &to, &up);
    MatrixResult(result, m);
}

D3D_BUILTIN(F_MatrixBuildOrtho) {
    Matrix m;
    Matrix_BuildOrtho(&m, F(args, 0), F(args, 1), F(args, 2), F(args, 3));
    MatrixResult(result, m);
}

D3D_BUILTIN(F_MatrixBuildPerspective) {
    const float w = F(args, 0), h = F(args, 1);
    // Only an exact zero is refused; negative sizes go on to the builder.
    if (w == 0.0f || h == 0.0f)
        return Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
    Matrix m;
    Matrix_BuildPerspective(&m, w, h, F(args, 2), F(args, 3));
    MatrixResult(result, m);
}

D3D_BUILTIN(F_MatrixBuildPerspectiveFov) {
    const float fov = F(args, 0), aspect = F(args, 1);
    if (fov == 0.0f || aspect == 0.0f)
        return Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    Matrix m;
    // The script gives degrees and the builder gets radians, so 60 becomes about 1.0472. The sign
    // is kept, unlike the angles of matrix_build.
    Matrix_BuildPerspectiveFov(&m, fov * float(kMatrixDegrees), aspect, F(args, 2), F(args, 3));
    MatrixResult(result, m);
}

D3D_BUILTIN(F_MatrixMultiply) {
    if (argc != 2) return Fatal("Illegal argument count");
    if (!IsArray(args[0]) || !IsArray(args[1])) return Fatal("Illegal argument type");
    float a[16], b[16], product[16];
    if (!ReadMatrix(args[0], a) || !ReadMatrix(args[1], b)) return Fatal("Illegal matrix");
    // The first argument acts first: to scale and then move a point, pass the scaling matrix
    // first.
    Multiply(product, a, b);
    MatrixResult(result, product);
}

// No division by w: the point as the matrix moves it.
D3D_BUILTIN(F_MatrixTransformVertex) {
    if (!IsArray(args[0])) return Fatal("Illegal argument type");
    float m[16];
    // A row shorter than 16 holds no matrix to read.
    if (!ReadMatrix(args[0], m)) return Fatal("Illegal matrix");
    const float x = F(args, 1), y = F(args, 2), z = F(args, 3);
    // The fourth column is left out. With no rotation or scaling and a translation of (10, 20, 30)
    // in m[12] to m[14], the point (1, 2, 3) becomes (11, 22, 33).
    const double values[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                              x * m[2] + y * m[6] + z * m[10] + m[14]};
    Builtin_MakeRealArray(result, values, 3);
}

// ---- the frustum ------------------------------------------------------------------------------

D3D_BUILTIN(F_FrustumBuild) {
    float view[16], projection[16], m[16];
    get_transform(kMatrixView, view);
    get_transform(kMatrixProjection, projection);
    // The world matrix takes no part, so the planes, and the spheres tested against them, are in
    // world space.
    Multiply(m, view, projection);
    // With row vectors, a clip coordinate is the point's dot product with a column, so planes are
    // made from columns: 0 to 2 give x, y and z, and 3 gives w.
    auto column = [&m](int32_t k, float out[4]) {
        for (int32_t r = 0; r < 4; ++r) out[r] = m[r * 4 + k];
    };
    float c0[4], c1[4], c2[4], c3[4];
    column(0, c0);
    column(1, c1);
    column(2, c2);
    column(3, c3);
    float(&p)[6][4] = g_matrixState.planes;
    for (int32_t k = 0; k < 4; ++k) {
        // A point is inside when x >= -w, that is x + w >= 0; the other sides follow the same
        // pattern. Clip x = -3 with w = 2 gives -1, which is outside.
        p[0][k] = c3[k] + c0[k];
        p[1][k] = c3[k] - c0[k];
        p[2][k] = c3[k] - c1[k];
        p[3][k] = c3[k] + c1[k];
        // Column 2 stands alone because depth runs from 0 to w, not from -w to w.
        p[4][k] = c2[k];
        p[5][k] = c3[k] - c2[k];
    }
    for (float* plane : p) {
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // A plane without a normal stays as it is (it rejects nothing).
        if (length == 0.0f) continue;
        // The offset is divided along with the normal, so that the plane equation gives a true
        // distance that can be compared with a radius.
        for (int32_t k = 0; k < 4; ++k) plane[k] /= length;
    }
    Value_MakeReal(result, 0);
}

D3D_BUILTIN(F_FrustumTestSphere) {
    const float x = F(args, 0), y = F(args, 1), z = F(args, 2), r = F(args, 3);
    for (const float* plane : g_matrixState.planes) {
        // The sum is the centre's signed distance plus the radius. A centre 3 units outside with
        // radius 5 gives 2 and stays; with radius 2 it gives -1 and is rejected. Exactly 0, a
        // sphere just touching the plane, stays.
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] + r < 0.0f) {
            Value_MakeReal(result, 0);
            return;
        }
    }
    Value_MakeReal(result, 1);
}

// ---- the matrix stack -------------------------------------------------------------------------

D3D_BUILTIN(F_StackPush) {
    MatrixBuiltinState& s = g_matrixState;
    if (s.top >= kMatrixStackTop) return Fatal("matrix_stack_push() - stack is full");
    if (argc == 0) {
        // A push without a matrix duplicates the top, so later changes can be undone by a pop.
        memcpy(s.stack[s.top + 1], s.stack[s.top], sizeof s.stack[0]);
        ++s.top;
        return;
    }
    if (argc == 1 && !IsArray(args[0])) {
        Error_ShowAction("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    float m[16];
    if (!ReadMatrix(args[0], m)) return Fatal("matrix_stack_multiply() - matrix not valid");
    // The new matrix acts before the ones already stacked. If the top moves x by 100 and a scale
    // of 2 is pushed, x = 3 becomes 106. The product goes into the next slot, which keeps the old
    // top intact for the pop.
    Multiply(s.stack[s.top + 1], m, s.stack[s.top]);
    ++s.top;
}

D3D_BUILTIN(F_StackPop) {
    MatrixBuiltinState& s = g_matrixState;
    if (s.top > 0) {
        --s.top;
        return;
    }
    // At the base there is nothing to remove, so the base itself returns to identity, dropping
    // whatever matrix_stack_set put there.
    Matrix identity;
    Matrix_BuildIdentity(&identity);
    memcpy(s.stack[0], identity.m, sizeof s.stack[0]);
}

D3D_BUILTIN(F_StackSet) {
    if (argc != 1 || !IsArray(args[0])) {
        Error_ShowAction("matrix_stack_set() - expects matrix", false);
        return;
    }
    float m[16];
    if (!ReadMatrix(args[0], m)) return Fatal("matrix_stack_set() - Illegal matrix");
    // This replaces the top without combining it with the matrix below, and the depth stays the
    // same.
    memcpy(g_matrixState.stack[g_matrixState.top], m, sizeof m);
}

D3D_BUILTIN(F_StackClear) {
    Matrix identity;
    Matrix_BuildIdentity(&identity);
    // The base has to be rewritten because matrix_stack_set can change it. Higher slots may keep
    // old values, since a push overwrites a slot before top reaches it.
    memcpy(g_matrixState.stack[0], identity.m, sizeof identity.m);
    g_matrixState.top = 0;
}

D3D_BUILTIN(F_StackTop) { MatrixResult(result, g_matrixState.stack[g_matrixState.top]); }
// Empty means no pushes are outstanding. The base can still hold a matrix other than identity, and
// matrix_stack_top still returns it.
D3D_BUILTIN(F_StackIsEmpty) { Value_MakeReal(result, g_matrixState.top == 0 ? 1 : 0); }

constexpr BuiltinRow kMatrixRows[] = {
    {"matrix_get", F_MatrixGet, 1},
    {"matrix_set", F_MatrixSet, 2},
    {"matrix_build_identity", F_MatrixBuildIdentity, 0},
    {"matrix_build", F_MatrixBuild, 9},
    {"matrix_build_lookat", F_MatrixBuildLookAt, 9},
    {"matrix_build_projection_ortho", F_MatrixBuildOrtho, 4},
    {"matrix_build_projection_perspective", F_MatrixBuildPerspective, 4},
    {"matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4},
    {"matrix_multiply", F_MatrixMultiply, 2},
    {"matrix_transform_vertex", F_MatrixTransformVertex, 4},
    {"frustum_build", F_FrustumBuild, 0},
    {"frustum_test_sphere", F_FrustumTestSphere, 4},
};

constexpr BuiltinRow kMatrixStackRows[] = {
    {"matrix_stack_push", F_StackPush, 0},
    {"matrix_stack_pop", F_StackPop, 0},
    {"matrix_stack_set", F_StackSet, 1},
    {"matrix_stack_clear", F_StackClear, 0},
    {"matrix_stack_top", F_StackTop, 0},
    {"matrix_stack_is_empty", F_StackIsEmpty, 0},
};

}  // namespace

void Matrix_RegisterBuiltins() { Code_Function_RegisterRows(kMatrixRows, 1); }
void MatrixStack_RegisterBuiltins() { Code_Function_RegisterRows(kMatrixStackRows, 1); }
// Assigning a fresh state restores the identity base, depth 0 and zero planes together.
void Matrix_ResetBuiltinState() { g_matrixState = MatrixBuiltinState{}; }

namespace {
// The constant exists so that its initialiser registers the reset during static initialisation,
// without a call from elsewhere.
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, Matrix_ResetBuiltinState);
}  // namespace
