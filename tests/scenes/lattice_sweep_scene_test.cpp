// LatticeSweepScene: the lattice's layout, the shells' paths, the eye from the seeds, one sweep
// record by record (skins, insides, both shells, the fade, the clamp, delta 0), the whole lattice's
// first frame, and the ring sprites on Mesa where the skins cross the lattice.
#include "scenes/lattice_sweep_scene.h"

#include "state/app_state.h"
#include "scenes/draw_helpers.h"
#include "scenes/scene_random.h"
#include "texgen/texture.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/scene_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace vesk {
namespace {

// The frame these tests draw: 4:3, so its pixels are square.
constexpr int kFrameWidth = 512, kFrameHeight = 384;

using namespace LatticeSweepScene;
using test::expectVec;

// One frame's brightness from the rule, written out on its own: reset, shell 1, shell 2, fade.
float expectedBrightness(float v, const Vec3& p, const Shells& shells, float dt) {
    if (v <= 0.0f) v = 0.0f;
    const float gains[2] = {0.85f, 1.39985f};
    const Vec3 centres[2] = {shells.first, shells.second};
    for (int s = 0; s < 2; ++s) {
        const float d = (centres[s] - p).length();
        if (std::fabs(d - 15.0f) < 1.0f) {
            if (v >= 0.0f) v = std::fmin(v + gains[s] * dt, 1.0f);
        } else if (d < 14.0f) {
            v = -1.0f;
        }
    }
    if (v > 0.001f) v -= 0.31f * dt;
    return v;
}

TEST(LatticeSweepLayoutTest, RecordsRunWithTheLastCoordinateFastest) {
    std::vector<LatticeRecord> records(kLatticeRecords, LatticeRecord{5.0f, {}});
    fillLattice(records.data());
    struct Case {
        int index;
        Vec3 position;
    };
    const Case cases[] = {
        {0, {-30, -30, -30}}, {1, {-30, -30, -28}}, {30, {-30, -28, -30}},
        {900, {-28, -30, -30}}, {900 * 3 + 30 * 7 + 11, {-24, -16, -8}}, {26999, {28, 28, 28}},
    };
    for (const Case& c : cases) expectVec(records[c.index].position, c.position.x, c.position.y, c.position.z, 0);
    for (const LatticeRecord& r : records) ASSERT_EQ(r.brightness, 0.0f);
}

TEST(LatticeSweepPathTest, ShellsFollowTheirLissajousPaths) {
    const float sin14 = 0.990607f;  // the sine of the constant 14 radians
    Shells s = shellsAt(0.0f);
    expectVec(s.first, 0, 16.5f, 0);
    expectVec(s.second, 0, 26.5f, 25 * sin14, 1e-4f);
    s = shellsAt(0.1f);
    expectVec(s.first, 19 * std::sin(1.5f), 16.5f * std::cos(1.25f), 15 * std::sin(1.4f), 1e-4f);
    expectVec(s.second, 29 * std::sin(1.5f), 26.5f * std::cos(1.25f), 25 * sin14 * std::cos(0.6f), 1e-4f);
}

TEST(LatticeSweepEyeTest, SphericalFromTheSeedsWithSignedRemainders) {
    struct Case {
        int32_t seed1, seed2, seed3;
        float radius, theta, phi;
    };
    const Case cases[] = {
        {0, 0, 0, 60, 0, 0},
        {150, 70, 215, 55, 6.0f, 48.6f},        // 50, 0 and 5, 15 after the remainders
        {-7, -38, -16, 58, -0.84f, -51.84f},    // -7, -3 and -1, -16: signed
        {32767, 32767, 32767, 60, 8.04f, 541.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed1);
        const Vec3 eye = eyeFromSeeds(c.seed1, c.seed2, c.seed3);
        const Vec3 expected = spherical(c.radius, c.theta, c.phi);
        expectVec(eye, expected.x, expected.y, expected.z, 1e-3f);
        EXPECT_NEAR(eye.length(), c.radius, 1e-3f);
    }
}

// Single records against hand-placed shells, dt 0.1 unless stated.
TEST(LatticeSweepRecordTest, SkinsBrightenInsidesBlankTheRestFades) {
    const Vec3 origin{0, 0, 0};
    const Vec3 far{100, 0, 0};
    struct Case {
        const char* what;
        Vec3 first, second, point;
        float before, dt, after;
        bool lit;
    };
    const Case cases[] = {
        {"first skin", origin, far, {15, 0, 0}, 0, 0.1f, 0.085f - 0.031f, true},
        {"second skin", far, origin, {0, 15.5f, 0}, 0, 0.1f, 0.139985f - 0.031f, true},
        {"both skins gain both", origin, {30, 0, 0}, {15, 0, 0}, 0, 0.1f, 0.085f + 0.139985f - 0.031f, true},
        {"skin edge 16 is off", origin, far, {16, 0, 0}, 0, 0.1f, 0, false},
        {"14 is neither skin nor inside", origin, far, {0, 0, 14}, 0, 0.1f, 0, false},
        {"inside the first", origin, far, {0, 13.5f, 0}, 0.5f, 0.1f, -1, false},
        {"inside the first, on the second skin", origin, {20, 0, 0}, {5, 0, 0}, 0.5f, 0.1f, -1, false},
        {"on the first skin, inside the second", origin, {-20, 0, 0}, {-15, 0, 0}, 0.5f, 0.1f, -1, false},
        {"last frame's blank resets", far, far, {0, 0, 0}, -1, 0.1f, 0, false},
        {"a blank on a skin starts from 0", origin, far, {15, 0, 0}, -1, 0.1f, 0.054f, true},
        {"a lit point fades", far, far, {0, 0, 0}, 0.5f, 0.1f, 0.469f, true},
        {"the gain is clamped at 1 before the fade", far, origin, {15, 0, 0}, 0.99f, 1, 0.69f, true},
        {"below 0.001 no fade", far, far, {0, 0, 0}, 0.0005f, 1, 0.0005f, false},
        {"a fade may end below 0", far, far, {0, 0, 0}, 0.002f, 1, 0.002f - 0.31f, false},
        {"exactly 0.01 is not drawn", far, far, {0, 0, 0}, 0.01f, 0, 0.01f, false},
        {"delta 0 keeps a lit point", far, far, {0, 0, 0}, 0.5f, 0, 0.5f, true},
        {"delta 0 on a skin gains nothing", origin, far, {15, 0, 0}, 0.25f, 0, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LatticeRecord record{c.before, c.point};
        int32_t lit[1] = {-1};
        const int32_t count = sweepLattice(&record, 1, {c.first, c.second}, c.dt, lit);
        EXPECT_NEAR(record.brightness, c.after, 1e-6f);
        EXPECT_EQ(count, c.lit ? 1 : 0);
        if (c.lit) {
            EXPECT_EQ(lit[0], 0);
        }
    }
}

TEST(LatticeSweepLatticeTest, FirstFrameLightsOnlyTheSkinsInIndexOrder) {
    std::vector<LatticeRecord> records(kLatticeRecords);
    fillLattice(records.data());
    std::vector<int32_t> lit(kLatticeRecords);
    const Shells shells = shellsAt(0.37f);
    const float dt = 1.0f / 30.0f;
    const int32_t count = sweepLattice(records.data(), kLatticeRecords, shells, dt, lit.data());

    int32_t expectedCount = 0, blanked = 0, onBothSkins = 0;
    for (int32_t k = 0; k < kLatticeRecords; ++k) {
        const Vec3& p = records[k].position;
        const float expected = expectedBrightness(0.0f, p, shells, dt);
        ASSERT_EQ(records[k].brightness, expected) << "record " << k;
        const bool skin1 = std::fabs((shells.first - p).length() - 15.0f) < 1.0f;
        const bool skin2 = std::fabs((shells.second - p).length() - 15.0f) < 1.0f;
        // Only skin points gain; nothing else ends above 0.
        if (expected > 0.0f) {
            ASSERT_TRUE(skin1 || skin2) << "record " << k;
        }
        if (expected == -1.0f) ++blanked;
        if (skin1 && skin2 && expected > 0.0f) {
            ++onBothSkins;
            EXPECT_NEAR(expected, (0.85f + 1.39985f - 0.31f) * dt, 1e-6f);
        }
        if (expected > 0.01f) {
            ASSERT_LT(expectedCount, count);
            ASSERT_EQ(lit[expectedCount++], k);
        }
    }
    EXPECT_EQ(count, expectedCount);
    EXPECT_GT(count, 500);
    EXPECT_GT(blanked, 1000);
    EXPECT_GT(onBothSkins, 0);
}

TEST(LatticeSweepLatticeTest, DeltaZeroOnlyResetsAndBlanks) {
    std::vector<LatticeRecord> records(kLatticeRecords);
    fillLattice(records.data());
    setRandomSeed(4711);
    for (LatticeRecord& r : records) r.brightness = randomFloat() * 1.5f - 0.5f;  // -0.5..1, some at -1
    for (int32_t k = 0; k < kLatticeRecords; k += 97) records[k].brightness = -1.0f;
    const std::vector<LatticeRecord> before = records;
    std::vector<int32_t> lit(kLatticeRecords);
    const Shells shells = shellsAt(0.81f);
    sweepLattice(records.data(), kLatticeRecords, shells, 0.0f, lit.data());
    int32_t blanked = 0, reset = 0;
    for (int32_t k = 0; k < kLatticeRecords; ++k) {
        const float was = before[k].brightness, now = records[k].brightness;
        const bool inside = (shells.first - records[k].position).length() < 14.0f ||
                            (shells.second - records[k].position).length() < 14.0f;
        if (inside) {
            ASSERT_EQ(now, -1.0f) << "record " << k;
            ++blanked;
        } else if (was <= 0.0f) {
            ASSERT_EQ(now, 0.0f) << "record " << k;
            ++reset;
        } else {
            ASSERT_EQ(now, was) << "record " << k;
        }
    }
    EXPECT_GT(blanked, 1000);
    EXPECT_GT(reset, 1000);
}

TEST(LatticeSweepLatticeTest, BrightnessNeverPassesOne) {
    std::vector<LatticeRecord> records(kLatticeRecords);
    fillLattice(records.data());
    std::vector<int32_t> lit(kLatticeRecords);
    float brightest = 0.0f;
    // Slow shells and long frames: the skins sit on their points for several frames. The clamp at
    // 1 comes before the fade, so the most a point keeps is 1 - 0.31 x 0.5.
    for (int frame = 0; frame < 40; ++frame) {
        sweepLattice(records.data(), kLatticeRecords, shellsAt(0.001f * frame), 0.5f, lit.data());
        for (const LatticeRecord& r : records) brightest = std::fmax(brightest, r.brightness);
    }
    EXPECT_EQ(brightest, 1.0f - 0.31f * 0.5f);
}

// On Mesa over black: the additive ring sprites stand where the rule lights the lattice, and
// nothing shows anywhere else.
class LatticeSweepDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openSceneGL(kFrameWidth, kFrameHeight)) << "no headless GL context on Mesa";
        glEnable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_TEXTURE_2D);
        appState.orderSeed1 = 37;
        appState.orderSeed2 = 12;
        appState.orderSeed3 = 5;
    }
};

struct ScreenPoint {
    double x, y;
};

// One predicted sprite: its lattice point, half-size and the screen box of its quad.
struct Sprite {
    Vec3 position;
    float halfSize;
    double left, bottom, right, top;
};

// The first frame after loading, drawn at kProgress with the frame clock's delta, read back, and
// the sprites the rule predicts placed on the screen.
class LatticeSweepFirstFrame {
public:
    static constexpr float kProgress = 0.23f;

    explicit LatticeSweepFirstFrame(float delta) {
        prepare();  // every brightness 0
        appState.frameClock.delta = delta;
        test::beginSceneFrame(kFrameWidth, kFrameHeight, {0, 0, 0, 0});
        draw(kProgress);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview_);
        glGetDoublev(GL_PROJECTION_MATRIX, projection_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        Vec3 back;
        cameraAxes(right_, up_, back);
        frame_ = test::readFrame(kFrameWidth, kFrameHeight).rgba;

        const Shells shells = shellsAt(kProgress);
        const LatticeRecord* records = lattice();
        for (int32_t k = 0; k < kLatticeRecords; ++k) {
            const float v = expectedBrightness(0.0f, records[k].position, shells, delta);
            EXPECT_EQ(records[k].brightness, v) << "record " << k;
            if (v <= 0.01f) continue;
            Sprite s{records[k].position, 16.5f * v, 1e9, 1e9, -1e9, -1e9};
            for (float a : {-1.0f, 1.0f})
                for (float b : {-1.0f, 1.0f}) {
                    const ScreenPoint c = onQuad(s, a, b);
                    s.left = std::fmin(s.left, c.x);
                    s.right = std::fmax(s.right, c.x);
                    s.bottom = std::fmin(s.bottom, c.y);
                    s.top = std::fmax(s.top, c.y);
                }
            sprites.push_back(s);
        }
    }

    std::vector<Sprite> sprites;

    // The screen point at (a, b) half-sizes along the camera's right and up from the sprite's centre.
    ScreenPoint onQuad(const Sprite& s, float a, float b) const {
        const Vec3 p = s.position + right_ * (a * s.halfSize) + up_ * (b * s.halfSize);
        ScreenPoint screen{};
        double z = 0;
        gluProject(p.x, p.y, p.z, modelview_, projection_, viewport_, &screen.x, &screen.y, &z);
        return screen;
    }

    static bool inFrame(const ScreenPoint& p) {
        return p.x >= 0 && p.y >= 0 && p.x < kFrameWidth && p.y < kFrameHeight;
    }
    int red(const ScreenPoint& p) const { return red(static_cast<int>(p.x), static_cast<int>(p.y)); }
    int red(int x, int y) const { return frame_[(static_cast<size_t>(y) * kFrameWidth + x) * 4]; }

    // Whether a quad other than `except` may touch the screen point.
    bool covered(double x, double y, const Sprite* except) const {
        for (const Sprite& s : sprites)
            if (&s != except && x >= s.left - 1 && x <= s.right + 1 && y >= s.bottom - 1 && y <= s.top + 1) return true;
        return false;
    }

private:
    GLdouble modelview_[16], projection_[16];
    GLint viewport_[4];
    Vec3 right_, up_;
    std::vector<uint8_t> frame_;
};

TEST_F(LatticeSweepDrawTest, LeavesItsStateAndCamera) {
    LatticeSweepFirstFrame frame(0.3f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(test::integerState(GL_TEXTURE_BINDING_2D)), appState.ringTexture->glName);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(test::floatState4(GL_CURRENT_COLOR), (std::array<float, 4>{1, 1, 1, 1}));
    test::expectMatrixNear(test::currentModelview(), test::lookAtMatrix(eyeFromSeeds(37, 12, 5), {0, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Large sprites (delta 0.3): light inside the predicted quads only, and on each sprite's bright
// band. The ring texture is centred at texel (96, 96) with its band about 24 texels out, so on the
// quad the band passes 0.883 half-sizes right of and 0.508 above the centre.
TEST_F(LatticeSweepDrawTest, RingSpritesWhereTheSkinsCrossTheLattice) {
    LatticeSweepFirstFrame frame(0.3f);
    ASSERT_GT(frame.sprites.size(), 200u);
    int outside = 0, litOutside = 0;
    for (int y = 0; y < kFrameHeight; y += 2)
        for (int x = 0; x < kFrameWidth; x += 2) {
            if (frame.covered(x, y, nullptr)) continue;
            ++outside;
            if (frame.red(x, y) != 0) ++litOutside;
        }
    EXPECT_GT(outside, 5000);
    EXPECT_EQ(litOutside, 0);

    int bands = 0, bright = 0;
    for (const Sprite& s : frame.sprites) {
        const ScreenPoint band = frame.onQuad(s, 0.883f, 0.508f);
        if (!LatticeSweepFirstFrame::inFrame(band)) continue;
        ++bands;
        if (frame.red(band) >= 150) ++bright;
    }
    EXPECT_GT(bands, 200);
    EXPECT_GE(bright, bands * 95 / 100) << bright << " of " << bands;
}

// Small sprites (delta 0.08, about ten pixels across), few overlapping: where no other quad lies,
// the ring's hole (0.508 half-sizes right of and above the centre) stays black.
TEST_F(LatticeSweepDrawTest, EachSpriteIsARingWithAHole) {
    LatticeSweepFirstFrame frame(0.08f);
    int holes = 0, darkHoles = 0;
    for (const Sprite& s : frame.sprites) {
        const ScreenPoint hole = frame.onQuad(s, 0.508f, 0.508f);
        if (!LatticeSweepFirstFrame::inFrame(hole) || frame.covered(hole.x, hole.y, &s)) continue;
        ++holes;
        if (frame.red(hole) == 0) ++darkHoles;
    }
    EXPECT_GT(holes, 20);
    EXPECT_GE(darkHoles, holes * 9 / 10) << darkHoles << " of " << holes;
}

}  // namespace
}  // namespace vesk
