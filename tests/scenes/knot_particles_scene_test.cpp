// KnotParticlesScene: the knot curve, rebirth from five crand draws, the update (first frame, zero
// delta, zero velocity), the camera; on Mesa through GL feedback: one screen-facing quad a particle
// in pool order around the origin marker, turned by the progress in degrees; the state it leaves.
#include "scenes/knot_particles_scene.h"

#include "platform/crand.h"
#include "scenes/scene_constants.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/generator_steps.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/scene_frame.h"
#include "tests/support/headless_gl.h"
#include "tests/support/lab_checks.h"
#include "texgen/texture_loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vesk {
namespace {

using test::expectVec;

bool sameBits(const KnotParticle& a, const KnotParticle& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(KnotCurve, PointsAtQuarterTurns) {
    struct Case {
        float s;
        Vec3 point;
    };
    for (Case c : {Case{0, {-66, 28, 70}}, Case{kScenePi / 2, {-50, 48, 40}}, Case{kScenePi, {66, 28, -70}},
                   Case{3 * kScenePi / 2, {50, 48, -40}}}) {
        SCOPED_TRACE(c.s);
        expectVec(knotPoint(c.s), c.point.x, c.point.y, c.point.z, 2e-3f);
    }
}

TEST(KnotRebirth, ReadsItsFiveDrawsInOrder) {
    struct Case {
        KnotBirthDraws draws;
        float life;
        float curve;  // the curve parameter s
        Vec3 velocity;
    };
    const float r3 = 1 / std::sqrt(3.0f);
    for (Case c : {Case{{1234, 500, 6000, 5000, 5000}, 23.4f, 6.283f, {1, 0, 0}},
                   Case{{1000, 0, 5000, 15000, 25000}, 0, 0, {0, 0, 0}},  // three draws of 5000: zero velocity
                   Case{{32767, 999, 0, 10000, 30000}, 76.7f, 12.553434f, {-r3, -r3, -r3}},
                   Case{{999, 1, 5000, 32767, 5000}, 99.9f, 0.012566f, {0, -1, 0}}}) {
        SCOPED_TRACE(c.life);
        KnotParticle particle;
        particle.position.set(7, 7, 7);
        particle.velocity.set(1, 1, 1);
        rebirth(particle, c.draws);
        EXPECT_NEAR(particle.life, c.life, 1e-4f);
        const Vec3 onKnot = knotPoint(c.curve) * 0.5f;
        expectVec(particle.position, onKnot.x, onKnot.y, onKnot.z, 1e-3f);
        expectVec(particle.velocity, c.velocity.x, c.velocity.y, c.velocity.z);
    }
}

TEST(KnotUpdate, FirstFrameRebirthsEveryParticleFromFiveDrawsEach) {
    auto pool = std::make_unique<KnotParticlePool>();
    csrand(4321);
    updateParticles(*pool, 0.16f);
    EXPECT_EQ(crandState(), test::crandStateAfter(4321, 5 * kKnotParticleCount));

    // Replayed draw by draw: life, curve, then velocity x, y, z, particle after particle.
    csrand(4321);
    for (int i = 0; i < kKnotParticleCount; ++i) {
        const int life = crand(), curve = crand(), vx = crand(), vy = crand(), vz = crand();
        const KnotParticle& p = (*pool)[i];
        ASSERT_FLOAT_EQ(p.life, 0.1f * static_cast<float>(life % 1000)) << "particle " << i;
        const Vec3 onKnot = knotPoint(0.001f * 12.566f * static_cast<float>(curve % 1000)) * 0.5f;
        ASSERT_EQ(p.position.x, onKnot.x) << "particle " << i;
        ASSERT_EQ(p.position.y, onKnot.y) << "particle " << i;
        ASSERT_EQ(p.position.z, onKnot.z) << "particle " << i;
        Vec3 v{static_cast<float>(vx % 10000 - 5000), static_cast<float>(vy % 10000 - 5000),
               static_cast<float>(vz % 10000 - 5000)};
        const Vec3 direction = v.normalize();
        ASSERT_NEAR((p.velocity - direction).length(), 0, 1e-5f) << "particle " << i;
    }
}

TEST(KnotUpdate, ZeroDeltaRebirthsOnlyTheParticlesAlreadySpent) {
    auto pool = std::make_unique<KnotParticlePool>();
    for (int i = 0; i < kKnotParticleCount; ++i) {
        (*pool)[i].position.set(static_cast<float>(i), 1, 2);
        (*pool)[i].velocity.set(0, 0.6f, 0.8f);
        (*pool)[i].life = 0.001f * static_cast<float>(i + 1);
    }
    (*pool)[7].life = 0;
    (*pool)[3001].life = -2.5f;
    const auto before = std::make_unique<KnotParticlePool>(*pool);
    csrand(99);
    updateParticles(*pool, 0);
    EXPECT_EQ(crandState(), test::crandStateAfter(99, 10)) << "two rebirths, five draws each";
    for (int i = 0; i < kKnotParticleCount; ++i) {
        const bool spent = i == 7 || i == 3001;
        EXPECT_EQ(sameBits((*pool)[i], (*before)[i]), !spent) << "particle " << i;
    }
}

TEST(KnotUpdate, MovesAndAgesByDlAndIsRebornOnceLifeIsNotAboveZero) {
    struct Case {
        float life, dl;
        bool reborn;
    };
    for (Case c : {Case{1.5f, 1, false}, Case{1, 1, true}, Case{0.25f, 1, true}, Case{1e-4f, 0, false},
                   Case{0, 0, true}, Case{99.9f, 99.8f, false}}) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << ", dl " << c.dl);
        auto pool = std::make_unique<KnotParticlePool>();
        for (KnotParticle& p : *pool) p.life = 1000;  // only particle 0 is looked at
        KnotParticle& p = (*pool)[0];
        p.position.set(1, 2, 3);
        p.velocity.set(0.6f, 0, -0.8f);
        p.life = c.life;
        csrand(5);
        updateParticles(*pool, c.dl);
        EXPECT_EQ(crandState(), test::crandStateAfter(5, c.reborn ? 5 : 0));
        if (!c.reborn) {
            expectVec(p.position, 1 + 0.6f * c.dl, 2, 3 - 0.8f * c.dl);
            EXPECT_FLOAT_EQ(p.life, c.life - c.dl);
        }
    }
}

TEST(KnotUpdate, ZeroVelocityParticleStaysWhereItWasBorn) {
    auto pool = std::make_unique<KnotParticlePool>();
    for (KnotParticle& p : *pool) p.life = 1000;
    KnotParticle& p = (*pool)[0];
    rebirth(p, {500, 250, 5000, 15000, 25000});
    const Vec3 born = p.position;
    for (int frame = 0; frame < 10; ++frame) updateParticles(*pool, 1.6f);
    EXPECT_EQ(p.position.x, born.x);
    EXPECT_EQ(p.position.y, born.y);
    EXPECT_EQ(p.position.z, born.z);
    EXPECT_NEAR(p.life, 50 - 16, 1e-4f);
}

TEST(KnotCamera, CirclesAtTheSeedsDistanceAndTurnsWithProgress) {
    struct Case {
        int32_t seed1, seed2, seed3;
        float progress;
        Vec3 eye, up;
    };
    const float b = 0.005f;  // 62880 mod 62830 = 50
    for (Case c : {Case{0, 0, 0, 0.7f, {0, 0, 200}, {0, 1, 0}},
                   Case{15708, 399, 0, 1, {399 * std::sin(1.5708f), 0, 399 * std::cos(1.5708f)}, {0, 1, 0}},
                   Case{62830, 200, 62880, 0, {0, 0, 200}, {std::sin(b), std::cos(b), 0}},
                   // 62880 mod 100 = 80: the orbit turns by 0.8 radians over the whole progress.
                   Case{62830, 200, 62880, 1, {200 * std::sin(0.8f), 0, 200 * std::cos(0.8f)}, {std::sin(b), std::cos(b), 0}},
                   Case{10000, 250, 62880, 0.5f, {250 * std::sin(1.4f), 0, 250 * std::cos(1.4f)}, {std::sin(b), std::cos(b), 0}}}) {
        SCOPED_TRACE(testing::Message() << c.seed1 << "," << c.seed2 << "," << c.seed3 << " at " << c.progress);
        const KnotCamera camera = knotCamera(c.seed1, c.seed2, c.seed3, c.progress);
        expectVec(camera.eye, c.eye.x, c.eye.y, c.eye.z, 1e-3f);
        expectVec(camera.up, c.up.x, c.up.y, c.up.z);
    }
}

// ---- On Mesa ----

constexpr int kWidth = 400, kHeight = 300;  // 4:3, so the frame's pixels are square

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Where a world point lands in the window for a camera at `eye` looking at the origin, worked out
// here independently of GL; also the pixels per eye-space unit at that point's depth.
struct Projection {
    Vec3 eye, side, up, forward;

    Projection(Vec3 eyeAt, Vec3 upHint) : eye(eyeAt) {
        Vec3 toCentre = Vec3{} - eye;
        forward = toCentre.normalize();
        Vec3 s = forward.cross(upHint);
        side = s.normalize();
        up = side.cross(forward);
    }
    Vec3 eyeSpace(const Vec3& p) const {
        const Vec3 d = p - eye;
        return {dot(side, d), dot(up, d), -dot(forward, d)};
    }
    static float focal() { return 1.0f / std::tan(22.5f * kScenePi / 180.0f); }
    // Window position of an eye-space point.
    static Vec3 window(const Vec3& e) {
        const float x = focal() / (4.0f / 3.0f) * e.x / -e.z, y = focal() * e.y / -e.z;
        return {(x + 1) * kWidth / 2, (y + 1) * kHeight / 2, 0};
    }
    static float pixelsPerUnit(const Vec3& e) { return focal() * kHeight / 2 / -e.z; }
};

// p rotated by `degrees` about the axis (1, 0.5, 0.8).
Vec3 rotated(const Vec3& p, float degrees) {
    Vec3 axis{1, 0.5f, 0.8f};
    const Vec3 k = axis.normalize();
    const float angle = degrees * kScenePi / 180.0f;
    return p * std::cos(angle) + k.cross(p) * std::sin(angle) + k * (dot(k, p) * (1 - std::cos(angle)));
}

class KnotParticlesGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test::openSceneGL(kWidth, kHeight)) << "no headless GL context on Mesa";
    }
    void SetUp() override {
        ASSERT_TRUE(appState.glowTexture);
        test::beginSceneFrame(kWidth, kHeight);
    }
    static void setSeeds(int32_t s1, int32_t s2, int32_t s3) {
        appState.orderSeed1 = s1;
        appState.orderSeed2 = s2;
        appState.orderSeed3 = s3;
    }
};

// Every fed-back particle quad must be an upright square around its particle's projection, of
// half-size h, the colour of its particle's life. Mesa may split a quad; pieces of one quad are
// joined by their shared colour and position.
void expectFacingQuads(const std::vector<test::FedPrimitive>& quads, const KnotParticlePool& pool,
                       const Projection& view, float degrees) {
    ASSERT_EQ(quads.size(), pool.size());
    for (size_t i = 0; i < pool.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "particle " << i);
        const test::FedPrimitive& q = quads[i];
        ASSERT_EQ(q.vertices.size(), 4u);
        const float g = 0.01f * pool[i].life;
        EXPECT_NEAR(q.vertices[0].r, g, 1e-3f);
        const Vec3 e = view.eyeSpace(rotated(pool[i].position, degrees));
        const Vec3 centre = Projection::window(e);
        EXPECT_NEAR(q.centreX(), centre.x, 0.05f);
        EXPECT_NEAR(q.centreY(), centre.y, 0.05f);
        const float half = (8 - 4 * g) * Projection::pixelsPerUnit(e);
        // Corners (-h, h), (h, h), (h, -h), (-h, -h) with texture (0,0), (1,0), (1,1), (0,1).
        const float sx[] = {-1, 1, 1, -1}, sy[] = {1, 1, -1, -1}, ts[] = {0, 1, 1, 0}, tt[] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            const test::FedVertex* v = test::cornerAt(q, ts[k], tt[k]);
            ASSERT_TRUE(v) << "corner " << k;
            EXPECT_NEAR(v->x, centre.x + sx[k] * half, 0.05f) << "corner " << k;
            EXPECT_NEAR(v->y, centre.y + sy[k] * half, 0.05f) << "corner " << k;
        }
    }
}

TEST_F(KnotParticlesGLTest, FirstFrameRebirthsAllAndDrawsOneFacingQuadEachAfterTheMarker) {
    // Distance 399 keeps the whole knot in view; the seeds give no roll and no turn.
    setSeeds(0, 199, 0);
    appState.frameClock.delta = 0.016f;
    KnotParticlesScene::prepare();
    csrand(2024);
    const auto primitives = test::joinQuads(test::feedback([] { KnotParticlesScene::draw(0.0f); }));
    EXPECT_EQ(crandState(), test::crandStateAfter(2024, 20000)) << "4,000 rebirths, five draws each";
    ASSERT_EQ(primitives.size(), 1u + kKnotParticleCount);
    // The origin marker: half-size 0.5 in the world's xy plane, white, first.
    const Projection view({0, 0, 399}, {0, 1, 0});
    const test::FedPrimitive& marker = primitives[0];
    ASSERT_EQ(marker.vertices.size(), 4u);
    const Vec3 corners[] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
    const float ts[] = {0, 1, 1, 0}, tt[] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        const Vec3 w = Projection::window(view.eyeSpace(corners[k]));
        const test::FedVertex* v = test::cornerAt(marker, ts[k], tt[k]);
        ASSERT_TRUE(v) << "corner " << k;
        EXPECT_NEAR(v->x, w.x, 0.01f);
        EXPECT_NEAR(v->y, w.y, 0.01f);
        EXPECT_EQ(v->r, 1.0f);
    }
    expectFacingQuads({primitives.begin() + 1, primitives.end()}, KnotParticlesScene::particles(), view, 0);
}

TEST_F(KnotParticlesGLTest, ProgressTurnsTheParticlesByDegreesAndRollLeavesQuadsUpright) {
    // Seed 3 = 5000: a roll of 0.5 radians, and 5000 mod 100 = 0 keeps the orbit still.
    setSeeds(0, 0, 5000);
    appState.frameClock.delta = 0;  // nothing moves or ages
    KnotParticlePool& pool = KnotParticlesScene::particles();
    for (int i = 0; i < kKnotParticleCount; ++i) {
        pool[i].position.set(0.01f * static_cast<float>(i % 50), 0, 150);
        pool[i].velocity.set(0, 0, 1);
        pool[i].life = 10 + 0.02f * static_cast<float>(i);
    }
    const auto before = std::make_unique<KnotParticlePool>(pool);
    csrand(1);
    const auto primitives = test::joinQuads(test::feedback([] { KnotParticlesScene::draw(1.0f); }));
    EXPECT_EQ(crandState(), test::crandStateAfter(1, 0));
    EXPECT_EQ(std::memcmp(before->data(), pool.data(), sizeof pool), 0) << "delta 0 moved or aged a particle";
    ASSERT_EQ(primitives.size(), 1u + kKnotParticleCount);
    const Projection view({0, 0, 200}, {std::sin(0.5f), std::cos(0.5f), 0});
    expectFacingQuads({primitives.begin() + 1, primitives.end()}, pool, view, 1.0f);
    // One degree moves a point 150 units out by about 15 pixels here; one radian would be far off.
    const Vec3 unturned = Projection::window(view.eyeSpace(pool[0].position));
    EXPECT_GT(std::hypot(primitives[1].centreX() - unturned.x, primitives[1].centreY() - unturned.y), 10.0f);
}

TEST_F(KnotParticlesGLTest, LeavesAdditiveGlowStateAndTheCameraOnTheModelview) {
    setSeeds(0, 0, 0);
    appState.frameClock.delta = 0.02f;
    KnotParticlesScene::prepare();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    KnotParticlesScene::draw(0.5f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(static_cast<GLuint>(test::integerState(GL_TEXTURE_BINDING_2D)), appState.glowTexture->glName);
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE);
    // The colour of the last particle drawn.
    const auto colour = test::floatState4(GL_CURRENT_COLOR);
    EXPECT_NEAR(colour[0], 0.01f * KnotParticlesScene::particles().back().life, 1e-6f);
    // Both pushes popped: the camera alone is left on the modelview.
    EXPECT_EQ(test::integerState(GL_MODELVIEW_STACK_DEPTH), 1);
    test::expectMatrixNear(test::currentModelview(), test::lookAtMatrix({0, 0, 200}, {0, 0, 0}, {0, 1, 0}));
}

TEST_F(KnotParticlesGLTest, GlowsOnBlackAlongTheKnot) {
    setSeeds(0, 199, 0);
    appState.frameClock.delta = 0.016f;
    KnotParticlesScene::prepare();
    KnotParticlesScene::draw(0.0f);
    const test::FramePixels frame = test::readFrame(kWidth, kHeight);
    // Every bright newborn glows where it stands on the knot...
    const Projection view({0, 0, 399}, {0, 1, 0});
    int bright = 0;
    for (const KnotParticle& p : KnotParticlesScene::particles()) {
        if (p.life < 60) continue;
        ++bright;
        const Vec3 w = Projection::window(view.eyeSpace(p.position));
        EXPECT_GT(frame.at(static_cast<int>(w.x), static_cast<int>(w.y))[0], 60) << w.x << "," << w.y;
    }
    EXPECT_GT(bright, 1000);
    // ...and the view beyond the knot stays black.
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(frame.at(20, y)[0], 0) << "left edge, row " << y;
        EXPECT_EQ(frame.at(kWidth - 21, y)[0], 0) << "right edge, row " << y;
    }
}

// ---- Through the scene lab ----

// Through the scene lab: the whole loading sequence, then the scene over the lab's white clear.
// Its drawing is purely additive, so white stays white.
TEST(KnotParticlesLab, DrawsAdditivelyAfterTheRealLoading) {
    test::expectLabFramesStayWhite("knot-particles", {"--frames", "2", "--progress", "0:1", "--order-seeds", "3,45,2"}, 2);
}

}  // namespace
}  // namespace vesk
