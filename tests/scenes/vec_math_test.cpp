// Vec3, Mat3 and the solids' face normals: pure arithmetic.
#include "scenes/solids.h"
#include "state/vec3.h"

#include "tests/scenes/expect_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {
namespace {

using test::expectVec;

// The input is a 3-4-5 triangle: length 5, so the unit vector is (3/5, 0, 4/5) = (0.6, 0, 0.8).
TEST(Vec3Test, NormalizeWorksInPlaceAndReturnsTheNewValue) {
    Vec3 v{3, 0, 4};
    Vec3 result = v.normalize();
    expectVec(result, 0.6f, 0, 0.8f);
    expectVec(v, 0.6f, 0, 0.8f);
    // The result is a copy: changing it leaves the vector alone.
    result.x = 9;
    EXPECT_FLOAT_EQ(v.x, 0.6f);
}

// One NaN component makes the length NaN, so that input has no direction any more than the zero
// vector has. Both cases must return zero rather than a division's result.
TEST(Vec3Test, NormalizeOfZeroOrUndefinedLeavesTheVectorAndReturnsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec3 in;
    };
    for (Case c : {Case{{0, 0, 0}}, Case{{nan, 1, 2}}, Case{{1, nan, 0}}}) {
        Vec3 v = c.in;
        Vec3 result = v.normalize();
        expectVec(result, 0, 0, 0);
        // The bytes are compared because NaN is unequal to itself, so comparing the components
        // would fail even on an untouched vector.
        EXPECT_EQ(std::memcmp(&v, &c.in, sizeof v), 0) << "the vector must be left unchanged";
    }
}

TEST(Vec3Test, ArithmeticAndCross) {
    const Vec3 a{1, 2, 3}, b{-4, 0.5f, 2};
    expectVec(a + b, -3, 2.5f, 5);
    expectVec(a - b, 5, 1.5f, 1);
    expectVec(a * -2.0f, -2, -4, -6);
    expectVec(Vec3{1, 0, 0}.cross(Vec3{0, 1, 0}), 0, 0, 1);
    expectVec(Vec3{0, 1, 0}.cross(Vec3{1, 0, 0}), 0, 0, -1);
    // Works out to (2.5, -14, 8.5); with no zero among the inputs, a swapped component or sign
    // shows here, which the axis vectors above could miss.
    expectVec(a.cross(b), 2 * 2 - 3 * 0.5f, 3 * -4 - 1 * 2, 1 * 0.5f - 2 * -4);
    EXPECT_FLOAT_EQ(Vec3({2, 3, 6}).length(), 7.0f);

    Vec3 sum{1, 1, 1};
    Vec3 copy = sum += a;
    expectVec(sum, 2, 3, 4);
    expectVec(copy, 2, 3, 4);
    copy.x = 100;  // a copy of the new value, not a reference
    EXPECT_FLOAT_EQ(sum.x, 2);

    Vec3 v{5, 6, 7};
    expectVec(v.clear(), 0, 0, 0);
    expectVec(v.set(1, -2, 3), 1, -2, 3);
    EXPECT_EQ(v.data(), &v.x);
    // x, y and z must lie next to each other in that order, so that data() can be read as an array
    // of three floats.
    EXPECT_EQ(v.data() + 2, &v.z);
}

TEST(Mat3Test, SetRotationAboutYAndTransform) {
    for (float b : {0.0f, 0.3f, 1.5707963f, 2.5f, -1.0f}) {
        Mat3 m;
        Mat3 copy = m.setRotation(0, b, 0);
        const float s = std::sin(b), c = std::cos(b);
        const float expected[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << "b " << b << " entry " << i;
            EXPECT_EQ(copy.m[i], m.m[i]);
        }
        // transform takes the dot product of each matrix row with the vector, so the x axis picks
        // out entries 0, 3 and 6: c, 0 and s. A quarter turn therefore sends +x to +z.
        expectVec(Vec3{1, 0, 0}.transform(m), c, 0, s);
        expectVec(Vec3{0, 1, 0}.transform(m), 0, 1, 0);
    }
}

TEST(Mat3Test, SetRotationWithAllThreeAnglesFollowsTheRowFormulas) {
    const float a = 0.4f, b = -0.7f, c = 1.1f;
    Mat3 m;
    m.setRotation(a, b, c);
    const float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
                cc = std::cos(c);
    // With a and c at 0 this reduces to the matrix of the test above. Three different nonzero
    // angles make a mix-up between them visible.
    const float expected[9] = {cc * cb, sc * cb, -sb, cc * sb * sa - sc * ca, sc * sb * sa + cc * ca, cb * sa,
                               cc * sb * ca + sc * sa, sc * sb * ca - cc * sa, cb * ca};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << i;
    // A rotation: rows stay unit length.
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(Vec3({m.m[3 * r], m.m[3 * r + 1], m.m[3 * r + 2]}).length(), 1, 1e-6f);

    Mat3 k;
    k.set(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Each row gives -2; multiplying by columns instead would give 1 - 7 = -6.
    expectVec(Vec3{1, 0, -1}.transform(k), 1 - 3, 4 - 6, 7 - 9);
    k.clear();
    for (float e : k.m) EXPECT_EQ(e, 0.0f);
}

TEST(SolidsTest, FirstFaceNormals) {
    const auto& t = kTetrahedronVertices;
    const auto& tf = kTetrahedronFaces[0];
    // The normal has three equal components, each 1 / sqrt(3); the tolerance allows for the five
    // digits written here.
    expectVec(faceNormal(t[tf[0]], t[tf[1]], t[tf[2]]), 0.57735f, 0.57735f, 0.57735f, 1e-5f);
    const auto& c = kCubeVertices;
    const auto& cf = kCubeFaces[0];
    expectVec(faceNormal(c[cf[0]], c[cf[1]], c[cf[2]]), 0, 0, -1);
}

// Every face of every solid gets a unit normal pointing away from the centre, through the face.
template <typename Vertices, typename Faces>
void expectOutwardUnitNormals(const char* name, const Vertices& vertices, const Faces& faces) {
    for (size_t f = 0; f < faces.size(); ++f) {
        const auto& face = faces[f];
        Vec3 centroid;
        for (int32_t i : face) centroid += vertices[i] * (1.0f / static_cast<float>(face.size()));
        // The first three corners fix the normal, and their order decides which side it points to.
        const Vec3 n = faceNormal(vertices[face[0]], vertices[face[1]], vertices[face[2]]);
        EXPECT_NEAR(n.length(), 1.0f, 1e-5f) << name << " face " << f;
        Vec3 c = centroid;
        const Vec3 outward = c.normalize();
        // Both vectors have unit length, so this is the cosine of the angle between them: 1 when
        // aligned, -1 for a face listed in the reverse order. The bound of 0.99 allows about 8
        // degrees. The centroid serves as the outward direction because the solids are centred on
        // the origin.
        const float dot = n.x * outward.x + n.y * outward.y + n.z * outward.z;
        EXPECT_GT(dot, 0.99f) << name << " face " << f;
    }
}

TEST(SolidsTest, AllFaceNormalsPointOutward) {
    expectOutwardUnitNormals("tetrahedron", kTetrahedronVertices, kTetrahedronFaces);
    expectOutwardUnitNormals("cube", kCubeVertices, kCubeFaces);
    expectOutwardUnitNormals("icosahedron", kIcosahedronVertices, kIcosahedronFaces);
}

TEST(SolidsTest, SizesAsStated) {
    EXPECT_FLOAT_EQ((kTetrahedronVertices[1] - kTetrahedronVertices[0]).length(), 2.0f * std::sqrt(2.0f));
    // Vertices 0 and 1 must share an edge; across a face diagonal the distance would be about
    // 2.83.
    EXPECT_FLOAT_EQ((kCubeVertices[1] - kCubeVertices[0]).length(), 2.0f);
    for (const Vec3& v : kIcosahedronVertices) EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vesk
