// SolidsScene: 25 solids of one kind in a formation redrawn at every new order entry, swinging
// about their own axes through the origin and shrinking over the progress; white outlines are drawn
// first and black bodies over them with the depth test off, so each solid keeps only its contour.
#include "scenes/solids_scene.h"

#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk::SolidsScene {
namespace {

Formation current;

void drawSolid(int32_t kind) {
    switch (kind) {
    case 0: drawTetrahedron(); break;
    case 1: drawCube(); break;
    case 2: drawIcosahedron(); break;
    default: break;  // orderSeed1 is never negative
    }
}

}  // namespace

Formation makeFormation(int32_t seed) {
    Formation made;
    for (Vec3& axis : made.axes) axis = randomOffset() - Vec3{0.5f, 0.5f, 0.5f};  // each in -1..0
    switch (seed % 4) {
    case 0:  // a disc of radius up to 40, denser toward the rim
        for (Vec3& position : made.positions) {
            position = randomOnSphere(25.0f) * 1.6f;
            position.z = 0.0f;
        }
        break;
    case 1:  // a cube of side 228
        for (Vec3& position : made.positions) position = randomInCube(152.0f) * 1.5f;
        break;
    case 2:  // a shell of radius 25
        for (Vec3& position : made.positions) position = randomOnSphere(25.0f);
        break;
    case 3:  // an arc of radius 37.68 from the +y axis
        for (int32_t k = 0; k < kSolidCount; ++k) {
            const float angle = 0.04f * static_cast<float>(k);
            made.positions[static_cast<size_t>(k)] = Vec3{6.28f * std::sin(angle), 6.28f * std::cos(angle), 0.0f} * 6.0f;
        }
        break;
    default: break;  // seeds are never negative
    }
    if (seed % 10 == 0) {
        for (Vec3& axis : made.axes) axis.clear();
    }
    // Three integer draws are thrown away before the three that place the target.
    for (int32_t i = 0; i < 3; ++i) randomInt();
    const int32_t azimuth = randomInt() % 42;  // signed remainders: -41..41
    const int32_t polar = randomInt() % 42;
    const int32_t radius = randomInt() % 42;
    made.target = spherical(static_cast<float>(radius), static_cast<float>(polar), static_cast<float>(azimuth)) * 0.91f;
    checkFiniteEach("solid position", made.positions, [](const Vec3& v) { return v; });
    checkFiniteEach("solid axis", made.axes, [](const Vec3& v) { return v; });
    checkFinite("camera target", made.target);
    return made;
}

void newOrder(int32_t seed) {
    // The director calls this outside the scene's draw: its checks name the scene themselves.
    const CheckPlace place("scene", entry.name);
    current = makeFormation(seed);
}

const Formation& formation() { return current; }

void prepare() {
    current = Formation{};
    newOrder(2);
}

Vec3 solidScale(float p) {
    const float p2 = p * p;
    const float k = 6.0f * (1.0f - p2 * p2 * p2);
    const Vec3 scale{k + 1.5f, k + 1.0f, k + 1.85f};
    checkFinite("solid scale", scale);
    return scale;
}

void draw(float p) {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();

    const Vec3 eye = spherical(-65.0f, 3.0f, -6.0f);
    gluLookAt(eye.x, eye.y, eye.z, current.target.x, current.target.y, current.target.z, 0.0, 1.0, 0.0);

    const Vec3 scale = solidScale(p);
    const float angle = (appState.orderSeed3 % 2 == 0 ? 360.0f : -360.0f) * p;
    const int32_t kind = appState.orderSeed1 % 3;
    for (int32_t i = 0; i < kSolidCount; ++i) {
        const Vec3& position = current.positions[static_cast<size_t>(i)];
        if (!(position.length() > kHiddenRadius)) continue;
        const Vec3& axis = current.axes[static_cast<size_t>(i)];
        glPushMatrix();
        // Turned before it is moved, so the solid swings around the origin. A zero axis means no
        // turn: the rotation is left out rather than handed to GL, which has no axis to normalise.
        if (axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f) glRotatef(angle, axis.x, axis.y, axis.z);
        glTranslatef(position.x, position.y, position.z);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor3f(1.0f, 1.0f, 1.0f);
        glScalef(scale.x, scale.y, scale.z);
        drawSolid(kind);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor3f(0.0f, 0.0f, 0.0f);
        drawSolid(kind);
        glPopMatrix();
    }

    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

const SceneEntry entry{"solids", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::SolidsScene
