// LatheScene: one of four animated profiles chosen by orderSeed1, revolved and drawn as a
// translucent violet environment-mapped surface whose rims fade to black.
#include "scenes/lathe_scene.h"

#include "platform/gl.h"
#include "scenes/curves.h"
#include "scenes/lathe_wire_scene.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk::LatheScene {
namespace {

// Written as 3.145962 and 13.145962, not pi: the profiles' heights keep these constants.
constexpr float kHeightFrequency = 3.145962f;
constexpr float kHighHeightFrequency = 13.145962f;

}  // namespace

void prepare() {
    latheWorkingGrid() = LatheGrid{};
    LatheWireScene::buildLatheMesh();
}

Vec3 eye(float p) {
    const float s = std::sin(8.0f * p);
    // The second term shrinks the distance from 15 to 5.25 as p goes from 0 to 1 and the swing
    // adds at most about 3.1, so r stays negative and the eye never reaches the origin.
    const float r = 8.0f * std::cos(8.0f * p) * s * s - 15.0f * (1.0f - 0.65f * p);
    const Vec3 at = spherical(r, 3.0f * p, -6.0f * p);
    checkFinite("camera eye", at);
    return at;
}

LatheProfile profile(float p, int32_t mode) {
    // Only x is used, and only by mode 1. At p = 1 both ends are 0 and the control value 4.45
    // gives 2.225 at v = 0.5, a radius of about 55.6.
    const QuadBezier curve({1.1f * (1.0f - p) * std::sin(p * p * p), 0.0f, 0.0f}, {4.45f * p * p, 0.0f, 0.0f},
                           {0.1f * (1.0f - p), 0.0f, 0.0f});
    LatheProfile points;
    for (int32_t c = 0; c < kLathePoints; ++c) {
        const float cf = static_cast<float>(c);
        const float v = 0.025f * cf;
        float radius = 0.0f, height = 0.0f, z = 0.0f;
        switch (mode) {
        case 0:
            height = 10.0f * std::sin(kHeightFrequency * v) + 6.0f;
            // At p = 0 every cosine is 1 and the radius is 3.5 all along; later, neighbouring
            // points differ by 10.02 p radians, which ripples the wall. A negative radius puts the
            // point across the axis.
            radius = 2.0f * std::sin(5.8f * p) + 3.5f * std::cos(10.02f * cf * p);
            break;
        case 1:
            height = 10.0f * v + 6.0f;
            radius = 25.0f * curve.evaluate(v).x;
            break;
        case 2: {
            height = 11.0f * std::sin(kHeightFrequency * v) + 4.0f;
            // fmod keeps the cosine's sign, so the first bracket stays between 0.025 and 0.325;
            // fmod(cf, 3.9) wraps about every four points, so c = 4 gives 0.1.
            const float w = std::sin((std::fmod(std::cos(cf), 0.15f) + 0.175f) * (std::sin(56.0f * p) + 0.1f) +
                                     std::fmod(cf, 3.9f));
            radius = 9.0f * w * std::sin(15.8f * cf * p + 5.0f);
            break;
        }
        case 3:
            height = 10.0f * std::cos(kHighHeightFrequency * v) + 9.0f;
            radius = 2.0f * std::sin(7.8f * p) + 3.5f * std::cos(110.02f * cf * p);
            z = 0.1f * std::cos(1.8f * p);
            break;
        default: break;  // the seeds are never negative, so mode is 0..3
        }
        points[static_cast<size_t>(c)].set(radius, height, z);
    }
    checkFiniteEach("lathe profile", points, [](const Vec3& v) { return v; });
    return points;
}

void draw(float p, int orderRow) {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();

    const Vec3 from = eye(p);
    gluLookAt(from.x, from.y, from.z, 0.0, 12.0, 0.0, 0.0, 1.0, 0.0);
    turnLatheObject(p, orderRow);

    const int32_t mode = appState.orderSeed1 % 4;
    LatheGrid& grid = latheWorkingGrid();
    // Must come before revolve, which derives the other rows from row 0.
    grid.rows[0] = profile(p, mode);
    // GL applies the last transform issued to the vertices first: the object is shifted along x by
    // -10 to 9, then this half turn carries it around the y axis.
    if (mode == 0) glRotatef(180.0f * p, 0.0f, 1.0f, 0.0f);
    glTranslatef(static_cast<float>(appState.orderSeed3 % 20 - 10), 0.0f, 0.0f);
    revolve(grid);

    // No texture is bound here: whatever the background scene left bound is the environment map.
    glEnable(GL_BLEND);
    // The source is added unscaled: a body alpha of 0.2 keeps 0.8 of the background, while a rim
    // alpha of 1 keeps none.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    drawLatheSurface(grid, &kRimColours);

    glBlendFunc(GL_ONE, GL_ONE);
}

const SceneEntry entry{"lathe", SceneArgs::ProgressOrderRow, [](float p, int32_t orderRow) { draw(p, orderRow); }};

}  // namespace vesk::LatheScene
