// HermiteLatheScene: a profile from a nine-point Path of powered sines, revolved and drawn opaque
// with a tint and a texture of the first set chosen by the order seeds.
#include "scenes/hermite_lathe_scene.h"

#include "platform/gl.h"
#include "scenes/curves.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "state/run_checks.h"
#include "texgen/texture.h"

#include <algorithm>
#include <cmath>

namespace vesk::HermiteLatheScene {
namespace {

// The powers of sin(1.8 p) of the first eight path points; each is lifted by 0.0041. The ninth is
// the sixth power with no lift.
constexpr int32_t kPowers[8] = {15, 10, 6, 5, 4, 3, 1, 3};
constexpr float kLift = 0.0041f;
constexpr int32_t kLastPower = 6;

}  // namespace

LatheProfile profile(float p) {
    const float s = std::sin(1.8f * p);
    // Made and dropped every frame: the path is a temporary of this frame's profile.
    Path path;
    for (int32_t power : kPowers) path.addPoint({std::pow(s, static_cast<float>(power)) + kLift, 0.0f, 0.0f});
    path.addPoint({std::pow(s, static_cast<float>(kLastPower)), 0.0f, 0.0f});

    LatheProfile points;
    for (int32_t c = 0; c < kLathePoints; ++c) {
        const float u = 0.025f * static_cast<float>(c);
        const Vec3 at = path.evaluate(u);
        points[static_cast<size_t>(c)].set(15.0f * at.x, 46.0f * p * u + 6.0f, 0.0f);
    }
    checkFiniteEach("lathe profile", points, [](const Vec3& v) { return v; });
    return points;
}

Look look(int32_t orderSeed1, int32_t orderSeed2, int32_t orderSeed3) {
    const float a = static_cast<float>(orderSeed1 % 10);
    const float b = static_cast<float>(orderSeed3 % 10);
    const int32_t k = orderSeed3 % 10;
    const int32_t j = orderSeed2 % 10;
    Look chosen;
    chosen.eye = spherical(2.31f * a + 1.0f, 4.31f * 12.0f * a, 4.31f * 12.0f * b);
    chosen.targetHeight = static_cast<float>(orderSeed2 % 6 + 8);
    // Blue would be 0.1 k - 0.1, but it is zeroed both below 0.3 and when not below 0: always 0.
    chosen.tint = {std::max(0.3f * static_cast<float>(k) + 0.2f, 0.5f), 0.25f * static_cast<float>(j) + 0.35f, 0.0f};
    chosen.textureIndex = orderSeed3 % 7;
    checkFinite("camera eye", chosen.eye);
    return chosen;
}

void draw(float p, int orderRow) {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();

    const Look chosen = look(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3);
    gluLookAt(chosen.eye.x, chosen.eye.y, chosen.eye.z, 0.0, chosen.targetHeight, 0.0, 0.0, 1.0, 0.0);
    turnLatheObject(p, orderRow);

    LatheGrid& grid = latheWorkingGrid();
    grid.rows[0] = profile(p);
    revolve(grid);

    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);

    glColor3f(chosen.tint[0], chosen.tint[1], chosen.tint[2]);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, appState.textureSets[0]->textures[static_cast<size_t>(chosen.textureIndex)].glName);
    drawLatheSurface(grid, nullptr);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}

const SceneEntry entry{"hermite-lathe", SceneArgs::ProgressOrderRow,
                       [](float p, int32_t orderRow) { draw(p, orderRow); }};

}  // namespace vesk::HermiteLatheScene
