// The shared GL helpers of the scene tests, on Mesa: the double-precision modelview model must
// agree with GL's own matrix calls, and the feedback captures must give back what was drawn (its
// window or eye coordinates, colours and texture coordinates), since every scene test that
// predicts positions builds on them.
#include "platform/gl.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk {
namespace {

class GLTestHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(320, 240)) << "no headless GL context on Mesa";
        test::beginSceneFrame(320, 240);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
};

// Each model step is checked against the same GL call made on the current modelview; the chain
// mixes every kind of step, with an unnormalised rotation axis and an up vector not at right
// angles to the view.
TEST_F(GLTestHelpersTest, ModelviewModelAgreesWithTheFixedFunctionCalls) {
    test::ModelviewModel model;
    model.lookAt({3, -2, 7}, {0.5f, 1, -1}, {0.2f, 1, 0.1f});
    gluLookAt(3, -2, 7, 0.5, 1, -1, 0.2, 1, 0.1);
    test::expectModelview(model);

    model.rotate(37.5, 1);
    glRotatef(37.5f, 0, 1, 0);
    model.translate(1.5, -4, 2.25);
    glTranslatef(1.5f, -4, 2.25f);
    model.rotate(-120, 0);
    glRotatef(-120, 1, 0, 0);
    model.rotate(200, 2);
    glRotatef(200, 0, 0, 1);
    model.rotate(33, 1, 2, -2);
    glRotatef(33, 1, 2, -2);
    model.scale(2, 0.5, -3);
    glScalef(2, 0.5f, -3);
    test::expectModelview(model);

    // A point through the model lands where GL's matrix puts it.
    const auto m = test::currentModelview();
    const Vec3 p{0.75f, -1.5f, 2};
    const Vec3 viaModel = model.apply(p);
    EXPECT_NEAR(viaModel.x, m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], 1e-4f);
    EXPECT_NEAR(viaModel.y, m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13], 1e-4f);
    EXPECT_NEAR(viaModel.z, m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], 1e-4f);
}

// A line and a quad through the eye-space projection, both feedback layouts: the eye coordinates
// are the modelview's image of the vertices (within the capture's tolerance), the colours come
// back as given, texture coordinates only with GL_3D_COLOR_TEXTURE.
TEST_F(GLTestHelpersTest, EyeSpaceCaptureGivesBackWhatWasDrawn) {
    auto draw = [] {
        glTranslatef(0, 0, -20);
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        glBegin(GL_LINES);
        glVertex3f(-30, 10, 5);
        glVertex3f(40, -20, -15);
        glEnd();
        glColor4f(1, 0, 0, 0.5f);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(-1, -1, 0);
        glTexCoord2f(1, 0);
        glVertex3f(1, -1, 0);
        glTexCoord2f(1, 1);
        glVertex3f(1, 1, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-1, 1, 0);
        glEnd();
    };
    for (const GLenum type : {static_cast<GLenum>(GL_3D_COLOR), static_cast<GLenum>(GL_3D_COLOR_TEXTURE)}) {
        SCOPED_TRACE(testing::Message() << "feedback type " << type);
        test::useEyeSpaceProjection();
        glLoadIdentity();
        const auto primitives = test::captureEyeSpace(draw, 1 << 12, test::kEyeExtent, type);
        ASSERT_GE(primitives.size(), 2u);
        const test::FedPrimitive& line = primitives[0];
        EXPECT_TRUE(line.token == GL_LINE_TOKEN || line.token == GL_LINE_RESET_TOKEN);
        ASSERT_EQ(line.vertices.size(), 2u);
        EXPECT_TRUE(test::nearEye(line.vertices[0].eye, {-30, 10, -15})) << line.vertices[0].eye.z;
        EXPECT_TRUE(test::nearEye(line.vertices[1].eye, {40, -20, -35}));
        EXPECT_EQ(line.vertices[1].colour(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));

        // The quad: every corner at z = -20 with its colour and, in the textured layout, the
        // texture coordinate it was given; joined back into one primitive of four corners.
        std::vector<test::FedPrimitive> quadParts(primitives.begin() + 1, primitives.end());
        for (const test::FedPrimitive& part : quadParts) {
            EXPECT_EQ(part.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
            for (const test::FedVertex& v : part.vertices) {
                EXPECT_NEAR(v.eye.z, -20.0f, test::kEyeTolerance);
                EXPECT_EQ(v.colour(), (std::array<float, 4>{1, 0, 0, 0.5f}));
                if (type == GL_3D_COLOR_TEXTURE) {
                    EXPECT_EQ(v.s, v.eye.x > 0 ? 1.0f : 0.0f);
                    EXPECT_EQ(v.t, v.eye.y > 0 ? 1.0f : 0.0f);
                }
            }
        }
        if (type == GL_3D_COLOR_TEXTURE) {
            const auto quads = test::joinQuads(quadParts);
            ASSERT_EQ(quads.size(), 1u);
            EXPECT_EQ(quads[0].vertices.size(), 4u);
            const test::FedVertex* corner = test::cornerAt(quads[0], 1, 1);
            ASSERT_NE(corner, nullptr);
            EXPECT_TRUE(test::nearEye(corner->eye, {1, 1, -20}));
            EXPECT_EQ(test::cornerAt(quads[0], 0.5f, 0.5f), nullptr);
        }
    }
}

}  // namespace
}  // namespace vesk
