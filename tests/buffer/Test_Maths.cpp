/*
 * Checks the SHA-1 and MD5 digests against known texts, and the matrix builders against points and
 * elements worked out by hand. Each digest follows the same order: reset or init, feed bytes,
 * finish, then turn the result into text. The matrix tests treat points as row vectors multiplied
 * from the left, so in a product the left matrix acts first. Floats that come from sines, cosines
 * or products are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Files/Math/Math_Digest.h"
#include "Files/Math/Math_Matrix.h"

namespace {

void ExpectIdentity(const Matrix& m) {
    // The diagonal of a 4x4 matrix stored as 16 floats sits at 0, 5, 10 and 15, the multiples of
    // 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

// Row vector (x, y, z, w) times m.
void Transform(const Matrix& m, const float in[4], float out[4]) {
    for (int j = 0; j < 4; ++j) {
        out[j] = 0;
        for (int k = 0; k < 4; ++k) out[j] += in[k] * m.m[k * 4 + j];
    }
}

}  // namespace

TEST(Digests, Sha1ResultIsFinalOnceComputed) {
    Sha1Context c;
    Sha1_Reset(&c);
    Sha1_Input(&c, "abc", 3);
    ASSERT_TRUE(Sha1_Result(&c));
    char first[41];
    Sha1_ToText(&c, first);
    EXPECT_STREQ(first, "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Asking for the result again must not run the padding a second time, or the text would
    // change.
    ASSERT_TRUE(Sha1_Result(&c));
    char second[41];
    Sha1_ToText(&c, second);
    EXPECT_STREQ(second, first);
    // Input after the result marks the context corrupted, and from then on no result is given
    // until Sha1_Reset.
    Sha1_Input(&c, "d", 1);
    EXPECT_TRUE(c.corrupted);
    EXPECT_FALSE(Sha1_Result(&c));

    Sha1_Reset(&c);
    Sha1_Input(&c, "", 0);
    ASSERT_TRUE(Sha1_Result(&c));
    Sha1_ToText(&c, first);
    EXPECT_STREQ(first, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Digests, Md5InPiecesEqualsMd5AtOnce) {
    const char* text = "message digest of a text that is longer than one block of sixty-four bytes, surely";
    Md5Context whole, pieces;
    Md5_Init(&whole);
    Md5_Update(&whole, text, uint32_t(strlen(text)));
    Md5_Final(&whole);
    Md5_Init(&pieces);
    // The 82 bytes go in as eleven pieces of 7 and a last one of 5. Since 64 is not a multiple of
    // 7, the tenth piece (bytes 63 to 69) straddles the block boundary.
    for (size_t i = 0; i < strlen(text); i += 7)
        Md5_Update(&pieces, text + i, uint32_t(strlen(text) - i < 7 ? strlen(text) - i : 7));
    Md5_Final(&pieces);
    EXPECT_EQ(memcmp(whole.digest, pieces.digest, 16), 0);
    Md5Context digest;
    Md5_Init(&digest);
    Md5_Update(&digest, "message digest", 14);
    Md5_Final(&digest);
    char out[33];
    Md5_ToText(&digest, out);
    EXPECT_STREQ(out, "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Matrices, RotationsAndBuilders) {
    Matrix m;
    Matrix_BuildRotationZ(&m, 90);
    const float p[4] = {1, 0, 0, 1};
    float q[4];
    Transform(m, p, q);
    EXPECT_NEAR(q[0], 0, 1e-6);
    // At +90 degrees the x axis turns to -y, which fixes the sign convention of the z rotation.
    EXPECT_NEAR(q[1], -1, 1e-6);
    EXPECT_NEAR(q[2], 0, 1e-6);
    EXPECT_EQ(q[3], 1);

    // Zero width and equal near and far planes would divide by zero, so the builders must leave an
    // identity matrix instead.
    Matrix_BuildOrtho(&m, 0, 100, 1, 10);
    ExpectIdentity(m);
    Matrix_BuildPerspective(&m, 100, 100, 5, 5);
    ExpectIdentity(m);
    Matrix_BuildPerspectiveFov(&m, 1, 0, 1, 10);
    ExpectIdentity(m);
    const Vec3 eye{0, 0, 0}, target{0, 0, 1}, up{0, 1, 0};
    Matrix_BuildLookAt(&m, &eye, &target, &up);
    ExpectIdentity(m);

    Matrix_BuildOrtho(&m, 200, 100, 1, 11);
    // Worked from the arguments: 2/200 = 0.01, 2/100 = 0.02, 1/(11-1) = 0.1 and 1/(1-11) = -0.1.
    EXPECT_FLOAT_EQ(m.m[0], 0.01f);
    EXPECT_FLOAT_EQ(m.m[5], 0.02f);
    EXPECT_FLOAT_EQ(m.m[10], 0.1f);
    EXPECT_FLOAT_EQ(m.m[14], -0.1f);

    // A rotation about the normalised z axis equals the z rotation; the axis is normalised in place.
    Vec3 axis{0, 0, 5};
    Matrix a, z;
    Matrix_BuildRotationAxis(&a, &axis, 30);
    EXPECT_EQ(axis.z, 1.0f);
    // The axis form turns the opposite way, so +30 about the axis matches -30 here.
    Matrix_BuildRotationZ(&z, -30);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], z.m[i], 1e-6) << i;

    Matrix x, y, xy;
    Matrix_BuildRotationX(&x, 90);
    Matrix_BuildRotationY(&y, 90);
    Matrix_Multiply(&xy, &x, &y);
    const float v[4] = {0, 1, 0, 1};
    float w[4];
    // One transform by the product must equal x first and then y.
    Transform(xy, v, w);
    float step[4];
    Transform(x, v, step);
    float twice[4];
    Transform(y, step, twice);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], twice[i], 1e-6);

    Vec3 zero{0, 0, 0}, n;
    // A vector of length zero has no direction; the result is zero, not NaN.
    Vec3_Normalise(&zero, &n);
    EXPECT_EQ(n.x, 0.0f);
}
