// The drawing helpers on Mesa, captured through GL feedback: the circle strip, the billboard's
// corners and texture coordinates, the solids' faces and (through flat lighting) their normals,
// and the camera axes read from the modelview matrix.
#include "state/app_state.h"
#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "scenes/solids.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace vesk {
namespace {

constexpr float kExtent = 10.0f;  // the flat projection spans -10..10 on every axis

// Runs `draw` in feedback mode and turns the window coordinates back into object ones (the
// modelview is the identity).
std::vector<test::FedPrimitive> capture(const std::function<void()>& draw) {
    const auto primitives = test::captureEyeSpace(draw, 1 << 16, kExtent, GL_3D_COLOR_TEXTURE);
    EXPECT_FALSE(primitives.empty()) << "nothing was fed back";
    return primitives;
}

class DrawHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(320, 240)) << "no headless GL context on Mesa";
        test::useEyeSpaceProjection(kExtent);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
    }
};

constexpr float kTolerance = 2e-3f;  // window coordinates come back through a 1000-pixel viewport

bool near(const Vec3& a, const Vec3& b) { return (a - b).length() < kTolerance * kExtent; }

TEST_F(DrawHelpersTest, CircleIsAClosedStripOf48VerticesInTheXYPlane) {
    struct Case {
        Vec3 centre;
        float radius;
    };
    for (Case c : {Case{{1, 2, 0.5f}, 3}, Case{{-2, 0, -1}, 7.5f}, Case{{4, -4, 2}, 0}}) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        const auto primitives = capture([&] { drawCircle(c.centre, c.radius); });
        // A strip of 48 vertices is 47 segments, each starting where the last ended.
        ASSERT_EQ(primitives.size(), 47u);
        for (size_t i = 0; i < primitives.size(); ++i) {
            EXPECT_TRUE(primitives[i].token == GL_LINE_TOKEN || primitives[i].token == GL_LINE_RESET_TOKEN);
            const float angle = static_cast<float>(i) * 0.13368477f;
            const Vec3 expected = c.centre + Vec3{std::sin(angle), std::cos(angle), 0} * c.radius;
            EXPECT_TRUE(near(primitives[i].vertices[0].eye, expected)) << "vertex " << i;
            if (i > 0) {
                EXPECT_TRUE(near(primitives[i].vertices[0].eye, primitives[i - 1].vertices[1].eye));
            }
        }
        // Vertex 47 lands back on vertex 0.
        EXPECT_TRUE(near(primitives.back().vertices[1].eye, primitives.front().vertices[0].eye));
    }
}

TEST_F(DrawHelpersTest, BillboardCornersCarryTheirTextureCoordinates) {
    const Vec3 centre{1, -2, 0.5f};
    const Vec3 right = Vec3{1, 0, 1} * (1 / std::sqrt(2.0f));
    const Vec3 up{0, 1, 0};
    const float half = 3;
    const auto primitives = capture([&] { drawBillboard(centre, right, up, half); });
    ASSERT_FALSE(primitives.empty());
    struct Corner {
        Vec3 position;
        float s, t;
    };
    const Corner corners[] = {{centre - right * half - up * half, 0, 0},
                              {centre + right * half - up * half, 1, 0},
                              {centre + right * half + up * half, 1, 1},
                              {centre - right * half + up * half, 0, 1}};
    // The quad may come back split into triangles; every vertex must be one of the corners with
    // that corner's texture coordinate, and every corner must appear.
    bool seen[4] = {};
    for (const test::FedPrimitive& p : primitives) {
        EXPECT_EQ(p.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        for (const test::FedVertex& v : p.vertices) {
            bool matched = false;
            for (int k = 0; k < 4; ++k)
                if (near(v.eye, corners[k].position)) {
                    matched = true;
                    seen[k] = true;
                    EXPECT_NEAR(v.s, corners[k].s, 1e-5f) << "corner " << k;
                    EXPECT_NEAR(v.t, corners[k].t, 1e-5f) << "corner " << k;
                }
            EXPECT_TRUE(matched) << v.eye.x << "," << v.eye.y << "," << v.eye.z;
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[k]) << "corner " << k;
}

// Lights the solid from one axis at a time with a directional white light and no ambient, so the
// fed-back red of a face is max(0, its normal's component along that axis). Each fed-back
// primitive must lie on one face (in table order) and carry that face's flat normal.
template <typename Vertices, typename Faces>
void expectSolid(const char* name, void (*draw)(), const Vertices& vertices, const Faces& faces) {
    SCOPED_TRACE(name);
    const float none[] = {0, 0, 0, 1};
    const float white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    const float directions[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(testing::Message() << "light along axis " << axis);
        glLightfv(GL_LIGHT0, GL_POSITION, directions[axis]);
        const auto primitives = capture(draw);
        std::vector<bool> covered(faces.size(), false);
        size_t lastFace = 0;
        for (const test::FedPrimitive& p : primitives) {
            ASSERT_EQ(p.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
            // The face holding every vertex of this primitive.
            size_t owner = faces.size();
            for (size_t f = 0; f < faces.size() && owner == faces.size(); ++f) {
                bool all = true;
                for (const test::FedVertex& v : p.vertices) {
                    bool onFace = false;
                    for (int32_t index : faces[f]) onFace |= near(v.eye, vertices[index]);
                    all &= onFace;
                }
                if (all) owner = f;
            }
            ASSERT_LT(owner, faces.size()) << "a primitive off every face";
            EXPECT_GE(owner, lastFace) << "faces are emitted in table order";
            lastFace = owner;
            covered[owner] = true;
            const auto& face = faces[owner];
            // On these regular solids the outward face normal points at the face's centroid.
            Vec3 centroid;
            for (int32_t index : face) centroid += vertices[index];
            const Vec3 normal = centroid.normalize();
            const float component = axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z;
            for (const test::FedVertex& v : p.vertices)
                EXPECT_NEAR(v.r, std::max(0.0f, component), 3e-3f) << "face " << owner;
        }
        for (size_t f = 0; f < faces.size(); ++f) EXPECT_TRUE(covered[f]) << "face " << f << " not drawn";
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

TEST_F(DrawHelpersTest, SolidsEmitTheirFacesWithOutwardFlatNormals) {
    expectSolid("tetrahedron", drawTetrahedron, kTetrahedronVertices, kTetrahedronFaces);
    expectSolid("cube", drawCube, kCubeVertices, kCubeFaces);
    expectSolid("icosahedron", drawIcosahedron, kIcosahedronVertices, kIcosahedronFaces);
}

TEST_F(DrawHelpersTest, CameraAxesAreTheRowsOfTheModelviewRotation) {
    struct Case {
        Vec3 eye, centre, up;
        Vec3 right, upAxis, back;
    };
    for (Case c : {Case{{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                   Case{{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                   Case{{1, 2, 3}, {4, -1, 0}, {0, 0, 1}, {}, {}, {}}}) {
        glLoadIdentity();
        gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, c.up.x, c.up.y, c.up.z);
        Vec3 right, up, back;
        cameraAxes(right, up, back);
        // back points from the centre to the eye; the three are orthonormal and right-handed.
        Vec3 toEye = c.eye - c.centre;
        const Vec3 expectedBack = toEye.normalize();
        EXPECT_TRUE(near(back, expectedBack));
        EXPECT_NEAR(right.length(), 1, 1e-5f);
        EXPECT_NEAR(up.length(), 1, 1e-5f);
        EXPECT_TRUE(near(right.cross(up), back));
        if (c.right.length() > 0) {
            EXPECT_TRUE(near(right, c.right));
            EXPECT_TRUE(near(up, c.upAxis));
            EXPECT_TRUE(near(back, c.back));
        }
    }
    glLoadIdentity();
}

}  // namespace
}  // namespace vesk
