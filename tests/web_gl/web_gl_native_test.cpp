// The WebGL layer's GL-free parts natively: its matrices against Mesa's own GL 1.1 and GLU, its
// primitive assembly, the mipmap box filter and the shader text it hands WebGL.
#include "platform/web/gl/matrix.h"
#include "platform/web/gl/mipmaps.h"
#include "platform/web/gl/shader_dialect.h"
#include "platform/web/gl/vertex_stage.h"

#include "platform/gl.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace vesk::webgl {
namespace {

void expectSameMatrix(const Mat4& got, const float* mesa) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[size_t(i)], mesa[i], 2e-6f * std::max(1.0f, std::fabs(mesa[i]))) << "element " << i;
}

// The same products on Mesa's modelview matrix and through the layer's functions.
TEST(WebGLMatrices, MatchMesasGLAndGLU) {
    ASSERT_TRUE(test::openHeadlessGL(64, 64));
    struct Case {
        const char* name;
        std::function<void()> onMesa;
        Mat4 layer;
    };
    const Case cases[] = {
        {"perspective", [] { gluPerspective(45.0, 4.0 / 3.0, 0.1, 1000.0); },
         perspectiveMatrix(45.0, 4.0 / 3.0, 0.1, 1000.0)},
        {"look-at", [] { gluLookAt(3.0, 4.0, 10.0, 1.0, 2.0, -1.0, 0.0, 1.0, 0.0); },
         lookAtMatrix(3.0, 4.0, 10.0, 1.0, 2.0, -1.0, 0.0, 1.0, 0.0)},
        {"look-at with a tilted up", [] { gluLookAt(-5.0, 0.5, 2.0, 0.0, 0.0, 0.0, 0.3, 0.2, 1.0); },
         lookAtMatrix(-5.0, 0.5, 2.0, 0.0, 0.0, 0.0, 0.3, 0.2, 1.0)},
        {"rotation", [] { glRotatef(37.0f, 1.0f, 0.5f, 0.8f); }, rotationMatrix(37.0f, 1.0f, 0.5f, 0.8f)},
        {"ortho", [] { glOrtho(0.0, 800.0, 0.0, 600.0, -50.0, 500.0); }, orthoMatrix(0.0, 800.0, 0.0, 600.0, -50.0, 500.0)},
        {"translate then scale",
         [] {
             glTranslatef(1.5f, -2.0f, 3.0f);
             glScalef(2.0f, 0.5f, 1.0f);
         },
         multiply(translationMatrix(1.5f, -2.0f, 3.0f), scaleMatrix(2.0f, 0.5f, 1.0f))},
    };
    glMatrixMode(GL_MODELVIEW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glLoadIdentity();
        c.onMesa();
        float mesa[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, mesa);
        expectSameMatrix(c.layer, mesa);
    }
}

// Each primitive mode as the triangles or lines it becomes, vertices named by their x.
TEST(WebGLAssembly, PrimitivesKeepTheirOrderAndWinding) {
    struct Case {
        unsigned mode;
        int vertices;
        DrawKind kind;
        std::vector<int> order;
    };
    const Case cases[] = {
        {0x0004, 7, DrawKind::Triangles, {0, 1, 2, 3, 4, 5}},                  // triangles, a stray vertex dropped
        {0x0005, 5, DrawKind::Triangles, {0, 1, 2, 2, 1, 3, 2, 3, 4}},         // strip: every second one turned
        {0x0006, 5, DrawKind::Triangles, {0, 1, 2, 0, 2, 3, 0, 3, 4}},         // fan
        {0x0007, 8, DrawKind::Triangles, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},  // quads
        {0x0008, 6, DrawKind::Triangles, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}},  // quad strip
        {0x0009, 5, DrawKind::Triangles, {0, 1, 2, 0, 2, 3, 0, 3, 4}},         // polygon
        {0x0001, 5, DrawKind::Lines, {0, 1, 2, 3}},                            // lines
        {0x0003, 3, DrawKind::Lines, {0, 1, 1, 2}},                            // line strip
        {0x0002, 3, DrawKind::Lines, {0, 1, 1, 2, 2, 0}},                      // line loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VertexStage stage;
        Batch batch;
        beginBlock(stage, batch, c.mode);
        for (int i = 0; i < c.vertices; ++i) addVertex(stage, batch, float(i), float(i * i % 5), 0.0f, 1.0f);
        ASSERT_TRUE(assembleBlock(stage, batch));
        EXPECT_EQ(batch.kind, c.kind);
        std::vector<int> order;
        for (uint32_t index : batch.indices) order.push_back(int(batch.vertices[index].position[0]));
        EXPECT_EQ(order, c.order);
    }
}

// A switch of primitive kind in the middle of a batch draws what is pending first.
TEST(WebGLAssembly, AnotherPrimitiveKindFlushesFirst) {
    VertexStage stage;
    Batch batch;
    int flushes = 0;
    batch.flushHook = [](void* count) { ++*static_cast<int*>(count); };
    batch.flushTarget = &flushes;
    for (unsigned mode : {0x0007u, 0x0007u, 0x0001u, 0x0001u, 0x0004u}) {
        beginBlock(stage, batch, mode);
        for (int i = 0; i < 4; ++i) addVertex(stage, batch, float(i), float(i % 2), 0.0f, 1.0f);
        assembleBlock(stage, batch);
    }
    EXPECT_EQ(flushes, 2);  // quads -> lines -> triangles
}

// A block whose faces change primitive kind (front faces as edges, back faces filled) draws what came
// before at each change, and the rest of the block still names its own vertices after the vertices
// already drawn are dropped. Vertices are named by their x; the draws are recorded as the hook sees them.
TEST(WebGLAssembly, KindChangeInsideABlockKeepsItsVertices) {
    struct Recorder {
        Batch batch;
        std::vector<std::pair<DrawKind, std::vector<int>>> draws;
    } r;
    r.batch.flushTarget = &r;
    r.batch.flushHook = [](void* target) {
        Recorder& rec = *static_cast<Recorder*>(target);
        std::vector<int> names;
        for (uint32_t index : rec.batch.indices) names.push_back(int(rec.batch.vertices[index].position[0]));
        rec.draws.emplace_back(rec.batch.kind, names);
        rec.batch.drawn();
    };
    VertexStage stage;
    stage.polygonModeFront = 0x1B01;  // GL_LINE
    stage.polygonModeBack = 0x1B02;   // GL_FILL
    beginBlock(stage, r.batch, 0x0000);  // GL_POINTS: one point pending before the block
    addVertex(stage, r.batch, 9.0f, 0.0f, 0.0f, 1.0f);
    assembleBlock(stage, r.batch);
    beginBlock(stage, r.batch, 0x0004);  // GL_TRIANGLES: one counter-clockwise, one clockwise
    const float corners[6][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}};
    for (const auto& xy : corners) addVertex(stage, r.batch, xy[0], xy[1], 0.0f, 1.0f);
    assembleBlock(stage, r.batch);
    r.batch.flushHook(&r);
    const std::vector<std::pair<DrawKind, std::vector<int>>> expected = {
        {DrawKind::Points, {9}}, {DrawKind::Lines, {0, 1, 1, 2, 2, 0}}, {DrawKind::Triangles, {3, 4, 5}}};
    EXPECT_EQ(r.draws, expected);
    EXPECT_EQ(r.batch.vertices.size(), 0u);  // nothing left over once all is drawn
}

// 2x2 box filter with rounding, rows padded to four bytes, one-texel sides averaged in pairs.
TEST(WebGLMipmaps, BoxFilterRoundsAndPadsRows) {
    const uint8_t rgb[] = {0, 10, 255, 1, 11, 254, 0, 0,  // row 0 of a 2x2 RGB picture, padded to 8
                           2, 12, 253, 3, 13, 252, 0, 0};
    const std::vector<MipLevel> levels = boxFilterMipmaps(rgb, 2, 2, 3);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].width, 1);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(std::vector<uint8_t>(levels[0].pixels.begin(), levels[0].pixels.begin() + 3),
              (std::vector<uint8_t>{2, 12, 254}));  // (6+2)/4, (46+2)/4, (1014+2)/4
    const uint8_t row[] = {10, 20, 30, 41};  // 4x1, one component
    const std::vector<MipLevel> thin = boxFilterMipmaps(row, 4, 1, 1);
    ASSERT_EQ(thin.size(), 2u);
    EXPECT_EQ(thin[0].pixels[0], 15);
    EXPECT_EQ(thin[0].pixels[1], 36);  // (30+41+1)/2
    EXPECT_EQ(thin[1].pixels[0], 26);  // (15+36+1)/2
}

// Exactly what the show's vertex sources become, and that fragment sources only gain the precision.
TEST(WebGLShaderDialect, RewritesOnlyWhatWebGLNeeds) {
    const std::string vertex =
        "#version 110\nvarying vec2 coord;void main(void) {   coord = gl_MultiTexCoord0.xy;   gl_Position = ftransform ( );}";
    EXPECT_EQ(webShaderSource(vertex, true),
              "precision highp float;\nattribute vec4 vesk_Position;\nattribute vec4 vesk_MultiTexCoord0;\n"
              "varying vec2 coord;void main(void) {   coord = vesk_MultiTexCoord0.xy;   gl_Position = vesk_Position;}");
    const std::string fragment = "uniform sampler2D tex;varying vec2 coord;void main(){ gl_FragColor = texture2D(tex, coord);}";
    EXPECT_EQ(webShaderSource(fragment, false), "precision highp float;\n" + fragment);
    // Names that merely contain the replaced ones stay.
    const std::string lookalikes = "float my_ftransform; vec4 gl_MultiTexCoord01; ftransform;";
    const std::string rewritten = webShaderSource(lookalikes, true);
    ASSERT_GE(rewritten.size(), lookalikes.size());
    EXPECT_EQ(rewritten.substr(rewritten.size() - lookalikes.size()), lookalikes);
}

}  // namespace
}  // namespace vesk::webgl
