// LatticeSweepScene: two invisible shells of radius 15 wander through an invisible 30 x 30 x 30
// lattice; points their skins pass light up as additive rings and fade with the frame clock.
#include "scenes/lattice_sweep_scene.h"

#include "state/app_state.h"
#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "scenes/scene_random.h"
#include "state/run_checks.h"
#include "texgen/texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk::LatticeSweepScene {
namespace {

constexpr float kShellRadius = 15.0f;
constexpr float kSkinHalfWidth = 1.0f;   // the skin is 15 +- 1 from a centre
constexpr float kBlankRadius = 14.0f;    // deeper inside than this goes dark at once
constexpr float kFirstGainPerSecond = 0.85f;
constexpr float kSecondGainPerSecond = 1.39985f;
constexpr float kFadePerSecond = 0.31f;
constexpr float kFadeThreshold = 0.001f;
constexpr float kDrawThreshold = 0.01f;
constexpr float kRingScale = 16.5f;      // half-size of a billboard at brightness 1

std::vector<LatticeRecord> records;
std::vector<int32_t> litIndices;

// One shell's effect on a brightness: the skin brightens a point not blanked this frame, the
// inside blanks it.
float applyShell(float v, float distance, float gainPerSecond, float dtSeconds) {
    if (std::fabs(distance - kShellRadius) < kSkinHalfWidth) {
        if (v >= 0.0f) v = std::min(v + gainPerSecond * dtSeconds, 1.0f);
    } else if (distance < kBlankRadius) {
        v = -1.0f;
    }
    return v;
}

}  // namespace

void fillLattice(LatticeRecord* out) {
    for (int32_t a = 0; a < kLatticeSide; ++a)
        for (int32_t b = 0; b < kLatticeSide; ++b)
            for (int32_t c = 0; c < kLatticeSide; ++c) {
                LatticeRecord& record = out[(a * kLatticeSide + b) * kLatticeSide + c];
                record.brightness = 0.0f;
                record.position = {static_cast<float>(-30 + 2 * a), static_cast<float>(-30 + 2 * b),
                                   static_cast<float>(-30 + 2 * c)};
            }
}

const LatticeRecord* lattice() { return records.data(); }

void prepare() {
    records.resize(kLatticeRecords);
    litIndices.resize(kLatticeRecords);
    fillLattice(records.data());
}

Shells shellsAt(float p) {
    Shells shells;
    shells.first = {19.0f * std::sin(15.0f * p), 16.5f * std::cos(12.5f * p), 15.0f * std::sin(14.0f * p)};
    // sin(14) is the sine of the constant 14 radians, not of 14 p (LatticeSweepPathTest).
    shells.second = {29.0f * std::sin(15.0f * p), 26.5f * std::cos(12.5f * p),
                     25.0f * std::sin(14.0f) * std::cos(6.0f * p)};
    checkFinite("shell centre", shells.first);
    checkFinite("shell centre", shells.second);
    return shells;
}

Vec3 eyeFromSeeds(int32_t seed1, int32_t seed2, int32_t seed3) {
    // Signed remainders, as the seeds are read everywhere.
    const float radius = static_cast<float>(seed2 % 35 - seed3 % 15 + 60);
    const float theta = static_cast<float>(0.12 * (seed1 % 100));
    const float phi = static_cast<float>(0.36 * 9 * (seed3 % 200));
    const Vec3 eye = spherical(radius, theta, phi);
    checkFinite("camera eye", eye);
    return eye;
}

int32_t sweepLattice(LatticeRecord* lat, int32_t count, const Shells& shells, float dtSeconds, int32_t* lit) {
    int32_t litCount = 0;
    for (int32_t k = 0; k < count; ++k) {
        LatticeRecord& record = lat[k];
        const float d1 = (shells.first - record.position).length();
        const float d2 = (shells.second - record.position).length();
        float v = record.brightness;
        if (!(v > 0.0f)) v = 0.0f;  // last frame's blanking ends here
        v = applyShell(v, d1, kFirstGainPerSecond, dtSeconds);
        v = applyShell(v, d2, kSecondGainPerSecond, dtSeconds);
        if (v > kFadeThreshold) v -= kFadePerSecond * dtSeconds;
        record.brightness = v;
        if (v > kDrawThreshold) lit[litCount++] = k;
    }
    // The brightness is the colour of every lit point.
    if (checksOn())
        for (int32_t k = 0; k < count; ++k) checkFinite("lattice brightness", lat[k].brightness);
    return litCount;
}

void draw(float progress) {
    const float dtSeconds = appState.frameClock.delta;

    glLoadIdentity();
    const Vec3 eye = eyeFromSeeds(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3);
    gluLookAt(eye.x, eye.y, eye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, appState.ringTexture->glName);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);

    Vec3 right, up, back;
    cameraAxes(right, up, back);

    // The whole lattice advances first, then the lit points are drawn in index order: the same
    // GL stream as drawing each record as it is visited, one GL_QUADS block per lit point.
    const int32_t litCount =
        sweepLattice(records.data(), kLatticeRecords, shellsAt(progress), dtSeconds, litIndices.data());
    for (int32_t n = 0; n < litCount; ++n) {
        const LatticeRecord& record = records[litIndices[n]];
        drawBillboard(record.position, right, up, kRingScale * record.brightness);
    }
}

const SceneEntry entry{"lattice-sweep", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::LatticeSweepScene
