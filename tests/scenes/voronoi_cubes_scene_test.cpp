// VoronoiCubesScene: the cell picture byte for byte against two plain searches (every point at full
// distance, and the search that skips on (x - px)^2 first), ties, far points, the cell colours, the
// points at progress 0, the camera and cube placements from the seeds; then on Mesa the texture's
// level 0, the cube's faces, the GL state left and the picture on the front faces; and one lab run.
#include "scenes/flat/voronoi_cubes_scene.h"

#include "platform/gl.h"
#include "state/app_state.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"
#include "tests/support/lab_checks.h"
#include "texgen/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr int kSize = kCellPictureSize;
constexpr size_t kPictureBytes = static_cast<size_t>(kSize) * kSize * 4;

// [SECTION] Two plain searches, one pixel at a time

// Every point at full distance; a later point only when strictly nearer.
int32_t nearestByFullDistance(const CellPoints& points, int x, int y) {
    float best = 99999;
    int32_t n = 0;
    for (int32_t l = 0; l < 40; ++l) {
        const float dx = x - points[l].x, dy = y - points[l].y;
        const float d = dy * dy + dx * dx;
        if (d < best) {
            best = d;
            n = l;
        }
    }
    return n;
}

// The same with the (x - px)^2 test first.
int32_t nearestWithPretest(const CellPoints& points, int x, int y) {
    float best = 99999;
    int32_t n = 0;
    for (int32_t l = 0; l < 40; ++l) {
        const float dx = x - points[l].x;
        if (dx * dx < best) {
            const float dy = y - points[l].y;
            const float d = dy * dy + dx * dx;
            if (d < best) {
                best = d;
                n = l;
            }
        }
    }
    return n;
}

std::vector<uint8_t> picture(const CellPoints& points) {
    std::vector<uint8_t> rgba(kPictureBytes, 0xAB);
    updateCellPicture(points, rgba.data());
    return rgba;
}

// The picture against a plain search, the first differing pixel named.
void expectPictureFollows(const std::vector<uint8_t>& rgba, const CellPoints& points,
                          int32_t (*search)(const CellPoints&, int, int), const std::string& what) {
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int32_t n = search(points, x, y);
            const uint8_t expected[4] = {255, static_cast<uint8_t>(5 * n - 109), static_cast<uint8_t>(9 * n - 43),
                                         static_cast<uint8_t>(33 * n + 76)};
            const uint8_t* seen = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            if (seen[0] != expected[0] || seen[1] != expected[1] || seen[2] != expected[2] || seen[3] != expected[3]) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is (" << int(seen[0]) << ", " << int(seen[1])
                              << ", " << int(seen[2]) << ", " << int(seen[3]) << "), the plain search says point " << n;
                return;
            }
        }
    }
}

CellPoints allAt(float x, float y) {
    CellPoints points;
    for (Vec3& p : points) p.set(x, y, 0);
    return points;
}

// [SECTION] The picture

TEST(VoronoiCellsTest, PictureMatchesBothPlainSearchesByteForByte) {
    std::vector<std::pair<std::string, CellPoints>> sets;
    for (float p : {0.0f, 0.25f, 0.5f, 0.77f, 1.0f, 37.0f}) {
        CellPoints points;
        moveCellPoints(points, p);
        sets.push_back({"progress " + std::to_string(p), points});
    }
    // Points on whole and half pixels, so many pixels are equally far from two or more of them.
    CellPoints grid;
    for (int32_t l = 0; l < 40; ++l) grid[l].set(static_cast<float>(16 + (l % 8) * 32) + (l % 3 == 0 ? 0.5f : 0.0f),
                                                 static_cast<float>(16 + (l / 8) * 48), 0);
    sets.push_back({"points on a grid", grid});
    // Points off the picture and coinciding points.
    CellPoints scattered = allAt(-300, 700);
    scattered[4].set(40, 40, 0);
    scattered[11].set(40, 40, 0);
    scattered[25].set(250.25f, 3.75f, 0);
    scattered[39].set(-20, 128, 0);
    sets.push_back({"scattered and coinciding", scattered});
    // Points that are not finite are never nearest; a point far beyond the float squares.
    CellPoints odd;
    moveCellPoints(odd, 0.5f);
    odd[0].set(std::nanf(""), 100, 0);
    odd[13].set(100, std::numeric_limits<float>::infinity(), 0);
    odd[27].set(-3e30f, 50, 0);
    sets.push_back({"not finite and far", odd});
    for (const auto& [name, points] : sets) {
        const std::vector<uint8_t> rgba = picture(points);
        expectPictureFollows(rgba, points, nearestByFullDistance, name + ", full distance");
        expectPictureFollows(rgba, points, nearestWithPretest, name + ", with the pre-test");
    }
}

TEST(VoronoiCellsTest, CellColoursWrapToEightBits) {
    struct Case {
        int32_t n;
        std::array<uint8_t, 4> rgba;
    };
    // Green 5n - 109, blue 9n - 43, alpha 33n + 76, each mod 256.
    for (const Case& c : {Case{0, {255, 147, 213, 76}}, Case{1, {255, 152, 222, 109}}, Case{21, {255, 252, 146, 1}},
                          Case{39, {255, 86, 52, 83}}}) {
        EXPECT_EQ(cellColour(c.n), c.rgba) << "cell " << c.n;
    }
}

// A pixel equally far from two points takes the lower-numbered one, whichever lies left; a point
// hidden under an earlier one at the same place never shows.
TEST(VoronoiCellsTest, TiesGoToTheLowerNumberedPoint) {
    for (const bool lowerOnLeft : {true, false}) {
        CellPoints points = allAt(2000, 2000);
        points[3].set(lowerOnLeft ? 10.0f : 20.0f, 10, 0);
        points[7].set(lowerOnLeft ? 20.0f : 10.0f, 10, 0);
        const std::vector<uint8_t> rgba = picture(points);
        const auto colourAt = [&](int x, int y) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
        };
        for (int y : {0, 10, 60}) EXPECT_EQ(colourAt(15, y), cellColour(3)) << "x = 15 lies halfway, row " << y;
        EXPECT_EQ(colourAt(lowerOnLeft ? 16 : 14, 10), cellColour(7));
        EXPECT_EQ(colourAt(lowerOnLeft ? 14 : 16, 10), cellColour(3));
    }
    CellPoints stacked = allAt(2000, 2000);
    stacked[2].set(100, 100, 0);
    stacked[9].set(100, 100, 0);
    const std::vector<uint8_t> rgba = picture(stacked);
    for (size_t k = 0; k < kPictureBytes; k += 4) ASSERT_NE(rgba[k + 1], cellColour(9)[1]) << "pixel " << k / 4;
}

// Only distances below 99999 count: a pixel with no point that near keeps point 0.
TEST(VoronoiCellsTest, PixelsWithNoPointNearEnoughTakePointZero) {
    CellPoints points = allAt(5000, 5000);
    points[6].set(255, 255, 0);
    const std::vector<uint8_t> rgba = picture(points);
    const auto green = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 1]; };
    EXPECT_EQ(green(255, 255), cellColour(6)[1]);
    EXPECT_EQ(green(40, 40), cellColour(6)[1]);        // 2 x 215^2 = 92450
    EXPECT_EQ(green(0, 0), cellColour(0)[1]);          // 2 x 255^2 = 130050
    EXPECT_EQ(green(31, 31), cellColour(0)[1]);        // 2 x 224^2 = 100352
    EXPECT_EQ(green(32, 32), cellColour(6)[1]);        // 2 x 223^2 = 99458
}

TEST(VoronoiCellsTest, PointsAtProgressZeroAndTheirPath) {
    CellPoints points;
    moveCellPoints(points, 0.0f);
    for (int i = 0; i < 40; ++i) {
        EXPECT_NEAR(points[i].x, std::sin(0.21 * i * i) * 127 + 128, 2e-3) << "point " << i;
        EXPECT_NEAR(points[i].y, std::cos(1.04 * i) * 127 + 128, 2e-3) << "point " << i;
    }
    moveCellPoints(points, 1.0f);
    for (int i : {0, 17, 39}) {
        EXPECT_NEAR(points[i].x, std::sin((i + 543) / 1200.0 + 0.21 * i * i) * 127 + 128, 2e-3) << "point " << i;
        EXPECT_NEAR(points[i].y, std::cos((i + 3211) / 1400.0 + 1.04 * i) * 127 + 128, 2e-3) << "point " << i;
    }
}

// [SECTION] Camera and cubes from the seeds

TEST(VoronoiCubesPlacementTest, AllSeedsZeroGiveUnturnedUnscaledCubesAndTheStraightCamera) {
    for (float p : {0.0f, 0.4f, 1.0f}) {
        const CubesCamera camera = cubesCamera(0, 0, 0, p);
        EXPECT_DOUBLE_EQ(camera.eye[0], 0.0);
        EXPECT_DOUBLE_EQ(camera.eye[1], 0.0);
        EXPECT_DOUBLE_EQ(camera.eye[2], -15.0);
        EXPECT_DOUBLE_EQ(camera.target[1], 0.5);
        EXPECT_DOUBLE_EQ(camera.up[0], 0.0);
        EXPECT_DOUBLE_EQ(camera.up[1], 1.0);
    }
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            const CubePlacement cube = cubePlacement(r, k, 0, 0, 0);
            EXPECT_EQ(cube.x, -4.0f + 4 * k);
            EXPECT_EQ(cube.y, -4.0f + 4 * r);
            EXPECT_EQ(cube.degreesAboutX, 0.0f);
            EXPECT_EQ(cube.degreesAboutY, 0.0f);
            EXPECT_EQ(cube.depthScale, 1.0f);
        }
    }
}

TEST(VoronoiCubesPlacementTest, SeedsTurnTheCameraAndTheCubes) {
    // Seeds 245, 150, 62831: a = 1 x 0.0001 + 50 p 0.01; b = 5 p 0.025; c = 131 p / 220 + 150.
    const CubesCamera camera = cubesCamera(245, 150, 62831, 1.0f);
    EXPECT_NEAR(camera.eye[0], 10 * std::sin(0.125), 1e-6);
    EXPECT_NEAR(camera.eye[2], -15 * std::cos(0.125), 1e-6);
    EXPECT_NEAR(camera.target[1], 0.5 * std::cos(150 + 131 / 220.0), 1e-5);
    EXPECT_NEAR(camera.up[0], std::sin(0.5001), 1e-9);
    EXPECT_NEAR(camera.up[1], std::cos(0.5001), 1e-9);
    // Row 2, column 1 with seeds 10, 20, 1234: (3 + 3) 10 about x, (49 + 2) 20 about y, 1 + 234 / 400.
    const CubePlacement cube = cubePlacement(2, 1, 10, 20, 1234);
    EXPECT_EQ(cube.x, 0.0f);
    EXPECT_EQ(cube.y, 4.0f);
    EXPECT_EQ(cube.degreesAboutX, 60.0f);
    EXPECT_EQ(cube.degreesAboutY, 1020.0f);
    EXPECT_FLOAT_EQ(cube.depthScale, 1.585f);
}

// [SECTION] On Mesa

constexpr int kWindowWidth = 400, kWindowHeight = 300;

class VoronoiCubesGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test::openHeadlessGL(kWindowWidth, kWindowHeight)) << "no headless GL context on Mesa";
        VoronoiCubesScene::prepare();
    }
    void SetUp() override {
        test::beginSceneFrame(kWindowWidth, kWindowHeight);
        setSeeds(0, 0, 0);
    }
    static void setSeeds(int32_t a, int32_t b, int32_t c) {
        appState.orderSeed1 = a;
        appState.orderSeed2 = b;
        appState.orderSeed3 = c;
    }
    static std::vector<uint8_t> textureLevel(int level) {
        const int size = kSize >> level;
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
        glBindTexture(GL_TEXTURE_2D, VoronoiCubesScene::cellTexture().glName);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};

// Each frame replaces level 0 with the new picture and leaves level 1 as prepare built it (black).
TEST_F(VoronoiCubesGLTest, EachFrameUploadsThePictureToLevelZeroOnly) {
    VoronoiCubesScene::draw(0.3f);
    CellPoints points;
    moveCellPoints(points, 0.3f);
    const std::vector<uint8_t> expected = picture(points);
    ASSERT_EQ(std::vector<uint8_t>(VoronoiCubesScene::cellPixels(), VoronoiCubesScene::cellPixels() + kPictureBytes),
              expected);
    EXPECT_EQ(textureLevel(0), expected);
    const std::vector<uint8_t> level1 = textureLevel(1);
    for (size_t k = 0; k < level1.size(); k += 4) {
        ASSERT_EQ(level1[k], 0);
        ASSERT_EQ(level1[k + 3], 255);
    }
    VoronoiCubesScene::draw(0.6f);
    EXPECT_NE(textureLevel(0), expected) << "the picture does not follow the points";
}

TEST_F(VoronoiCubesGLTest, PointsAtProgressZeroDoNotDependOnTheSeeds) {
    setSeeds(1234, 5678, 9012);
    VoronoiCubesScene::draw(0.0f);
    const CellPoints first = VoronoiCubesScene::cellPoints();
    const std::vector<uint8_t> firstPicture(VoronoiCubesScene::cellPixels(),
                                            VoronoiCubesScene::cellPixels() + kPictureBytes);
    setSeeds(31000, 7, 424);
    VoronoiCubesScene::draw(0.0f);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(VoronoiCubesScene::cellPoints()[i].x, first[i].x);
        EXPECT_EQ(VoronoiCubesScene::cellPoints()[i].y, first[i].y);
    }
    EXPECT_EQ(std::vector<uint8_t>(VoronoiCubesScene::cellPixels(), VoronoiCubesScene::cellPixels() + kPictureBytes),
              firstPicture);
}

TEST_F(VoronoiCubesGLTest, LeavesDepthTestAndTexturingOnCullingAndBlendingOffAndTheCamera) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    setSeeds(245, 150, 62831);
    VoronoiCubesScene::draw(0.7f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(test::integerState(GL_TEXTURE_BINDING_2D)), VoronoiCubesScene::cellTexture().glName);
    const auto colour = test::floatState4(GL_CURRENT_COLOR);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_EQ(test::integerState(GL_MODELVIEW_STACK_DEPTH), 1);
    GLfloat modelview[16], expected[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const CubesCamera c = cubesCamera(245, 150, 62831, 0.7f);
    glLoadIdentity();
    gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0], c.up[1], c.up[2]);
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(modelview[k], expected[k]) << "modelview entry " << k;
}

// The cube through GL feedback under a flat projection: six faces in the listed order, each on its
// plane with texture (0, 0), (1, 0), (1, 1), (0, 1) at its listed corners (a quad may come back as
// triangles, so each fed-back vertex is matched to a corner).
TEST_F(VoronoiCubesGLTest, TheCubesFacesInOrderWithTheirTextureCorners) {
    struct Face {
        float corners[4][3];
    };
    const Face faces[6] = {
        {{{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},  // z = -1
        {{{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},      // x = +1
        {{{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},      // z = +1
        {{{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},  // x = -1
        {{{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},  // y = -1
        {{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}},      // y = +1
    };
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    std::vector<GLfloat> buffer(1 << 14);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    VoronoiCubesScene::drawTexturedCube();
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);
    std::array<std::array<bool, 4>, 6> seen{};
    int lastFace = 0;
    for (GLint i = 0; i < used;) {
        ASSERT_EQ(buffer[i++], GL_POLYGON_TOKEN);
        const int count = static_cast<int>(buffer[i++]);
        // Window coordinates back to object ones: 100 pixels span -2..2; depth 0..1 spans 2..-2.
        struct Fed {
            float x, y, z, s, t;
        };
        std::vector<Fed> vertices;
        for (int v = 0; v < count; ++v, i += 11)
            vertices.push_back({buffer[i] / 25 - 2, buffer[i + 1] / 25 - 2, 2 - 4 * buffer[i + 2], buffer[i + 7], buffer[i + 8]});
        // The face whose corners hold every vertex of this primitive, with their texture coordinates.
        int owner = -1;
        std::array<int, 8> corner{};
        for (int f = 0; f < 6 && owner < 0; ++f) {
            bool all = true;
            for (size_t v = 0; v < vertices.size() && all; ++v) {
                corner[v] = -1;
                for (int k = 0; k < 4; ++k) {
                    const float* c = faces[f].corners[k];
                    if (std::fabs(vertices[v].x - c[0]) < 1e-3f && std::fabs(vertices[v].y - c[1]) < 1e-3f &&
                        std::fabs(vertices[v].z - c[2]) < 1e-3f && std::fabs(vertices[v].s - tex[k][0]) < 1e-6f &&
                        std::fabs(vertices[v].t - tex[k][1]) < 1e-6f)
                        corner[v] = k;
                }
                all = corner[v] >= 0;
            }
            if (all) owner = f;
        }
        ASSERT_GE(owner, 0) << "a primitive that is no face with its texture corners, from (" << vertices[0].x << ", "
                            << vertices[0].y << ", " << vertices[0].z << ")";
        EXPECT_GE(owner, lastFace) << "faces out of order";
        lastFace = owner;
        for (size_t v = 0; v < vertices.size(); ++v) seen[owner][corner[v]] = true;
    }
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(seen[f][k]) << "face " << f << " corner " << k << " not drawn";
}

// With every seed 0 the middle cube faces the camera with its z = -1 face; a point of that face at
// texture (s, t) shows the picture's pixel (256 s, 256 t). Points inside wide cells are checked,
// where linear filtering returns the cell's own colour.
TEST_F(VoronoiCubesGLTest, TheFrontFaceOfTheMiddleCubeShowsThePicture) {
    VoronoiCubesScene::draw(0.0f);
    const uint8_t* rgba = VoronoiCubesScene::cellPixels();
    auto texel = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * kSize + x) * 4]; };
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    int checked = 0;
    for (int ty = 40; ty < kSize - 40; ty += 24) {
        for (int tx = 40; tx < kSize - 40; tx += 24) {
            // Only texels whose 9 x 9 neighbourhood is one cell.
            bool uniform = true;
            for (int dy = -4; dy <= 4 && uniform; ++dy)
                for (int dx = -4; dx <= 4 && uniform; ++dx) uniform = texel(tx + dx, ty + dy)[1] == texel(tx, ty)[1];
            if (!uniform) continue;
            const double s = (tx + 0.5) / kSize, t = (ty + 0.5) / kSize;
            GLdouble wx, wy, wz;
            gluProject(-1 + 2 * s, 1 - 2 * t, -1, modelview, projection, viewport, &wx, &wy, &wz);
            const test::Rgba seen = test::readPixel(static_cast<int>(wx), static_cast<int>(wy));
            EXPECT_NEAR(seen.r, texel(tx, ty)[0], 2) << "texel " << tx << ", " << ty;
            EXPECT_NEAR(seen.g, texel(tx, ty)[1], 2) << "texel " << tx << ", " << ty;
            EXPECT_NEAR(seen.b, texel(tx, ty)[2], 2) << "texel " << tx << ", " << ty;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10) << "too few texels inside wide cells";
}

// [SECTION] The scene lab

// The whole loading sequence, then one frame with every seed 0 at progress 0: nine squares of cells
// on white, each the front face of an unturned cube, laid out 3 x 3 around the middle.
TEST(VoronoiCubesLabTest, NineCubeFacesOnWhite) {
    const test::LabRun run =
        test::runSceneLab("voronoi-cubes", {"--frames", "1", "--progress", "0", "--order-seeds", "0,0,0"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    const test::LabPicture& frame = run.frames[0];
    auto white = [&](int x, int y) { return test::isWhite(frame.at(x, y)); };
    // The front faces lie 14 units from the eye: with a 45-degree vertical field and aspect 4/3 on the
    // square target, 88.3 pixels a unit upward and 66.2 sideways. The eye looks along +z, so world
    // +x is to the left, and 0.5 above the middle. Cube centres, and the points between four cubes.
    auto pixel = [](float x, float y) {
        return std::pair{static_cast<int>(512 - x * 66.2f), static_cast<int>(512 - (y - 0.467f) * 88.3f)};
    };
    int covered = 0;
    for (float y : {-4.0f, 0.0f, 4.0f}) {
        for (float x : {-4.0f, 0.0f, 4.0f}) {
            const auto [column, row] = pixel(x, y);
            covered += !white(column, row);
            EXPECT_FALSE(white(column, row)) << "no cube at " << column << ", " << row;
        }
    }
    EXPECT_EQ(covered, 9);
    for (float y : {-2.0f, 2.0f}) {
        for (float x : {-2.0f, 2.0f}) {
            const auto [column, row] = pixel(x, y);
            EXPECT_TRUE(white(column, row)) << "no gap at " << column << ", " << row;
        }
    }
}

}  // namespace
}  // namespace vesk
