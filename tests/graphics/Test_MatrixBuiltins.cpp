// The matrix, matrix stack and frustum built-ins: built matrices by the row, products and moved
// points, reading and writing the device matrices, the stack's depth limit, frustum tests, and
// every refusal with its message and whether it ends the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_D3D.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

using fntest::Call;
using fntest::Numbers;
using fntest::Row;

using Values = std::vector<double>;

const Values kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The move is in elements 12 to 14, the last row, as the built-ins use row vectors.
Values Translation(double x, double y, double z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }
Values Scaling(double s) { return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1}; }

// The size check comes before the loop so that a short result is not read past its end. A failed
// ASSERT leaves just this helper, not the calling test.
void ExpectValues(const Values& actual, const Values& expected, const std::string& what, double tolerance = 1e-6) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " [" << k << "]";
}

// Runs without the graphics fixture: building, multiplying, the stack and the refusals are tested
// with the built-ins and the error capture alone.
class MatrixBuiltins : public ::testing::Test {
protected:
    // The message of the error just raised and whether it ends the game ("" when none).
    std::string Error(bool* fatal) {
        // The last error is looked at before Take, which hands over the message collected so far
        // and leaves none for the next check.
        const char* last = Error_Occurred() ? Error_GetLast() : nullptr;
        *fatal = last && strstr(last, "FATAL ERROR") != nullptr;
        return errors.Take();
    }
    fntest::ScopedBuiltins builtins{{"matrix_get", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

// The same two helpers on top of the graphics fixture, for the tests that read and write the
// matrices drawing uses.
class DeviceMatrices : public GraphicsFixture {
protected:
    fntest::ScopedBuiltins builtins{{"matrix_get", Graphics3D_RegisterBuiltins}};
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(MatrixBuiltins, BuiltMatricesByTheRow) {
    // The sine and cosine of 45 degrees, about 0.7071; with a scale of 2 the entries become about
    // 1.4142.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        Values args;
        Values expected;
    };
    // The nine arguments are position, angles in degrees and scale, three of each. A z angle of 90
    // takes the x axis (1, 0, 0) to (0, -1, 0), its first row. In the last case the position stays
    // 10, 20, 30, as scaling comes before the move.
    const Case kCases[] = {
        {"z by 90: angles are negated", {0, 0, 0, 0, 0, 90, 1, 1, 1}, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"x by 90", {0, 0, 0, 90, 0, 0, 1, 1, 1}, {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        {"y by 90", {0, 0, 0, 0, 90, 0, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
        {"z by 45, scaled", {0, 0, 0, 0, 0, 45, 2, 2, 2}, {2 * s, -2 * s, 0, 0, 2 * s, 2 * s, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
        {"moved and scaled", {10, 20, 30, 0, 0, 0, 2, 3, 4}, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1}},
    };
    for (const Case& c : kCases) {
        const Values& a = c.args;
        // The built-in takes nine separate numbers, not a row, so they are handed over one by one.
        ExpectValues(Numbers(Call("matrix_build", a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8])), c.expected,
                     c.what);
    }
    ExpectValues(Numbers(Call("matrix_build_identity")), kIdentity, "identity");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(MatrixBuiltins, ProductsApplyTheFirstThenTheSecondAndPointsAreNotDividedByW) {
    Row translate(Translation(1, 2, 3)), scale(Scaling(2)), identity(kIdentity);
    ExpectValues(Numbers(Call("matrix_multiply", identity.Arg(), translate.Arg())), Translation(1, 2, 3), "I x T");
    Values ts = Scaling(2);
    // Scaling comes second here, so the move is doubled as well: 1, 2, 3 becomes 2, 4, 6. In the
    // opposite order below it stays 1, 2, 3.
    ts[12] = 2, ts[13] = 4, ts[14] = 6;
    ExpectValues(Numbers(Call("matrix_multiply", translate.Arg(), scale.Arg())), ts, "T then S");
    ExpectValues(Numbers(Call("matrix_multiply", scale.Arg(), translate.Arg())),
                 Values{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}, "S then T");
    ExpectValues(Numbers(Call("matrix_transform_vertex", translate.Arg(), 1, 1, 1)), Values{2, 3, 4}, "moved point");
    Values projective = kIdentity;
    projective[3] = 1;  // w = x + 1, which is not divided by
    Row p(projective);
    // For x = 5 the w would be 6, and dividing would turn 5, 6, 7 into 5 / 6, 1 and 7 / 6. The
    // built-in returns x, y and z as they are.
    ExpectValues(Numbers(Call("matrix_transform_vertex", p.Arg(), 5, 6, 7)), Values{5, 6, 7}, "no division");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(MatrixBuiltins, ProjectionsAndLookAtComeFromTheMatrixLibrary) {
    const Values ortho = Numbers(Call("matrix_build_projection_ortho", 200, 100, 1, 11));
    // The size is asserted before single elements are read, here and for the matrices below, since
    // a refused call need not give sixteen numbers.
    ASSERT_EQ(ortho.size(), 16u);
    EXPECT_NEAR(ortho[0], 2.0 / 200, 1e-7);
    EXPECT_NEAR(ortho[5], 2.0 / 100, 1e-7);
    const Values perspective = Numbers(Call("matrix_build_projection_perspective", 2, 2, 1, 100));
    ASSERT_EQ(perspective.size(), 16u);
    // Element 11 carries z into w, which is what makes the later division by w shrink distant
    // things.
    EXPECT_NEAR(perspective[11], 1, 1e-7);
    // The field of view is in degrees and is halved before the tangent: 90 gives 1 / tan(45
    // degrees) = 1.
    const Values fov = Numbers(Call("matrix_build_projection_perspective_fov", 90, 1, 1, 100));
    ASSERT_EQ(fov.size(), 16u);
    EXPECT_NEAR(fov[5], 1.0, 1e-5);  // 1 / tan(45 degrees)
    const Values look = Numbers(Call("matrix_build_lookat", 0, 0, -10, 0, 0, 0, 0, 1, 0));
    ASSERT_EQ(look.size(), 16u);
    // The eye is at z = -10 and looks at the origin, so the origin ends up 10 in front of it.
    EXPECT_NEAR(look[14], 10, 1e-5);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(MatrixBuiltins, RefusalsCarryTheirMessagesAndSayWhetherTheyEndTheGame) {
    // Three values where a matrix needs sixteen. It is a real row, so it passes a check for the
    // type and has to be caught by a check for the size.
    Row shortRow({1, 2, 3}), matrix(kIdentity);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
        bool fatal;
    };
    // Each call is kept in a lambda and made in the loop below, so its error belongs to its own
    // case. The lambdas that use the rows capture them by reference, so the rows must outlive the
    // loop.
    const Case kCases[] = {
        {"type 3", [] { Call("matrix_get", 3); }, "Illegal matrix type", true},
        {"type -1", [] { Call("matrix_get", -1); }, "Illegal matrix type", true},
        {"set type 5", [&] { Call("matrix_set", 5, matrix.Arg()); }, "Illegal matrix type", true},
        {"set a short row", [&] { Call("matrix_set", 0, shortRow.Arg()); }, "Illegal matrix", true},
        {"set a number", [] { Call("matrix_set", 2, 4); }, "Illegal matrix", true},
        {"build of 8", [] { Call("matrix_build", 0, 0, 0, 0, 0, 0, 1, 1); }, "Illegal argument count or type", true},
        {"multiply of 1", [&] { Call("matrix_multiply", matrix.Arg()); }, "Illegal argument count", true},
        {"multiply a number", [&] { Call("matrix_multiply", 4, matrix.Arg()); }, "Illegal argument type", true},
        {"multiply a short row", [&] { Call("matrix_multiply", matrix.Arg(), shortRow.Arg()); }, "Illegal matrix",
         true},
        {"transform a number", [] { Call("matrix_transform_vertex", 4, 1, 2, 3); }, "Illegal argument type", true},
        {"transform a short row", [&] { Call("matrix_transform_vertex", shortRow.Arg(), 1, 2, 3); },
         "Illegal matrix", true},
        {"perspective width 0", [] { Call("matrix_build_projection_perspective", 0, 2, 1, 10); },
         "matrix_build_projection_perspective() - can't have width or height of zero", true},
        {"perspective fov 0", [] { Call("matrix_build_projection_perspective_fov", 0, 1, 1, 10); },
         "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero", true},
        {"push a number", [] { Call("matrix_stack_push", 4); }, "matrix_stack_push() - argument must be matrix",
         false},
        {"push a short row", [&] { Call("matrix_stack_push", shortRow.Arg()); },
         "matrix_stack_multiply() - matrix not valid", true},
        {"set nothing", [] { Call("matrix_stack_set"); }, "matrix_stack_set() - expects matrix", false},
        {"set a number on the stack", [] { Call("matrix_stack_set", 4); }, "matrix_stack_set() - expects matrix",
         false},
        {"set a short row on the stack", [&] { Call("matrix_stack_set", shortRow.Arg()); },
         "matrix_stack_set() - Illegal matrix", true},
    };
    for (const Case& c : kCases) {
        c.call();
        bool fatal = false;
        // The message is compared whole, not searched for. Taking it also empties the capture, so
        // a case that raises nothing cannot pass with the text of the one before.
        EXPECT_EQ(Error(&fatal), c.message) << c.what;
        EXPECT_EQ(fatal, c.fatal) << c.what;
        // A refused stack call changes nothing.
        EXPECT_EQ(Call("matrix_stack_is_empty").real(), 1) << c.what;
    }
}

TEST_F(MatrixBuiltins, TheStackHoldsFiftyPushesAndPopsBackToTheIdentity) {
    // Starts from an empty stack, whatever was left on it; the counting below depends on that.
    Call("matrix_stack_clear");
    // A push without an argument repeats the top. Fifty pushes come on top of level 0, so 51
    // levels are in use before the next push is refused.
    for (int k = 0; k < 50; ++k) Call("matrix_stack_push");
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 0);
    Call("matrix_stack_push");
    bool fatal = false;
    EXPECT_EQ(Error(&fatal), "matrix_stack_push() - stack is full");
    EXPECT_TRUE(fatal);
    Row translate(Translation(1, 2, 3)), scale(Scaling(2));
    // Pushing a matrix has to meet the same limit as pushing a copy.
    Call("matrix_stack_push", translate.Arg());
    EXPECT_EQ(Error(&fatal), "matrix_stack_push() - stack is full");

    Call("matrix_stack_clear");
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 1);
    // Replaces the matrix at level 0 without pushing, so after two later pushes and two pops this
    // one must be on top again.
    Call("matrix_stack_set", scale.Arg());
    Call("matrix_stack_push", translate.Arg());  // translate x the scale below
    Values ts = Scaling(2);
    ts[12] = 2, ts[13] = 4, ts[14] = 6;
    ExpectValues(Numbers(Call("matrix_stack_top")), ts, "pushed product");
    Call("matrix_stack_push");
    ExpectValues(Numbers(Call("matrix_stack_top")), ts, "duplicate");
    // The first pop drops the duplicate, the second the product, which leaves the scale at level
    // 0.
    Call("matrix_stack_pop");
    Call("matrix_stack_pop");
    ExpectValues(Numbers(Call("matrix_stack_top")), Scaling(2), "level 0");
    // Popping level 0 puts the identity there.
    Call("matrix_stack_pop");
    ExpectValues(Numbers(Call("matrix_stack_top")), kIdentity, "popped empty");
    EXPECT_EQ(Call("matrix_stack_is_empty").real(), 1);
    EXPECT_EQ(errors.Take(), "");
}

// Needs a run in which frustum_build has not been called yet. A point far away with radius 0 still
// counts as inside, so code that culls before building the frustum draws everything.
TEST_F(MatrixBuiltins, ASphereIsInsideEveryPlaneBeforeTheFrustumIsBuilt) {
    for (double r : {0.0, 1.0, 1e6})
        EXPECT_EQ(Call("frustum_test_sphere", 1e9, -1e9, 3, r).real(), 1) << r;
}

TEST_F(DeviceMatrices, MatricesAreReadAndWrittenAndTheFrustumComesFromViewAndProjection) {
    ASSERT_TRUE(m_started);
    Row view(Translation(0, 0, 0));
    // The matrix types are 0 for view, 1 for projection and 2 for world.
    Call("matrix_set", 0, view.Arg());
    Row world(Translation(4, 5, 6));
    Call("matrix_set", 2, world.Arg());
    ExpectValues(Numbers(Call("matrix_get", 2)), Translation(4, 5, 6), "world");
    // An orthographic box 200 x 100, depth 0..100, with the half-pixel nudge in the projection.
    Row projection(Values{2.0 / 200, 0, 0, 0, 0, 2.0 / 100, 0, 0, 0, 0, 1.0 / 100, 0, 0, 0, 0, 1});
    Call("matrix_set", 1, projection.Arg());
    const Values p = Numbers(Call("matrix_get", 1));
    ASSERT_EQ(p.size(), 16u);
    // The built-in writes the projection with the same half-pixel nudge as the engine does: half a
    // pixel is 1 / kWidth in clip space, as the whole width is 2.
    EXPECT_NEAR(p[12], -1.0 / kWidth, 1e-6);
    EXPECT_NEAR(p[13], 1.0 / kHeight, 1e-6);
    // Built after both matrices are set, because the planes are taken from the view and projection
    // as they stand at this call.
    EXPECT_EQ(Call("frustum_build").real(), 0);
    struct Case {
        double x, y, z, r;
        double inside;
    };
    // The box reaches 100 to each side, 50 up and down, and from 0 to 100 in depth. A sphere
    // counts as inside as soon as it reaches in: x = 110 is 10 outside, so radius 0 fails and 15
    // passes; z = -5 passes with radius 6.
    const Case kCases[] = {
        {0, 0, 50, 0, 1},    {90, 0, 50, 0, 1},   {110, 0, 50, 0, 0},  {110, 0, 50, 15, 1},
        {-110, 0, 50, 0, 0}, {0, 60, 50, 0, 0},   {0, -60, 50, 0, 0},  {0, 0, -5, 0, 0},
        {0, 0, -5, 6, 1},    {0, 0, 105, 0, 0},   {0, 0, 99, 0, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Call("frustum_test_sphere", c.x, c.y, c.z, c.r).real(), c.inside)
            << c.x << "," << c.y << "," << c.z << " r " << c.r;
    EXPECT_EQ(errors.Take(), "");
}
