// LatheWireScene: the static bottle mesh built during loading, drawn as fifty grey wireframe
// copies in a slanted array, each jittering in size every frame from the scene generator.
#include "scenes/lathe_wire_scene.h"

#include "platform/gl.h"
#include "scenes/curves.h"
#include "scenes/ramp.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk::LatheWireScene {
namespace {

LatheGrid mesh;

// Only the body, the shoulder and the foot of the neck are drawn: rows and points 0..23, row 23
// joining back to row 0.
constexpr int32_t kWireSpan = 24;
constexpr int32_t kCopies = 50;

// The strip of the strides it was last made for. The run seeds never change during a show, so it
// is made once instead of fifty times a frame.
struct WireStrip {
    int32_t runSeed1 = -1, runSeed3 = -1;
    std::vector<MeshPoint> vertices;
};
WireStrip strip;

}  // namespace

LatheProfile bottleProfile() {
    const QuadBezier shoulder({0.0f, 0.0f, 0.0f}, {1.7f, 0.0f, 0.0f}, {2.3f, 0.0f, 0.0f});
    LatheProfile points;
    for (int32_t i = 0; i < kLathePoints; ++i) {
        const float t = ramp(i, 17, 20);
        points[static_cast<size_t>(i)].set(3.0f - shoulder.evaluate(t).x, 0.5f * static_cast<float>(i) - 10.0f, 0.0f);
    }
    // The bottom rim pulled in and up to (2, -9.4), the top lip in and down to (0.6, 8.9).
    points[0].y += 0.6f;
    points[0].x -= 1.0f;
    points[kLathePoints - 1].x -= 0.1f;
    points[kLathePoints - 1].y -= 0.6f;
    return points;
}

void buildLatheMesh() {
    mesh = LatheGrid{};
    mesh.rows[0] = bottleProfile();
    revolve(mesh);
}

const LatheGrid& latheMesh() { return mesh; }

std::vector<MeshPoint> wireVertices(int32_t runSeed1, int32_t runSeed3) {
    const int32_t rowStride = runSeed1 % 5 + 1;
    const int32_t pointStride = runSeed3 % 5 + 1;
    std::vector<MeshPoint> vertices;
    for (int32_t s = 0; s < kWireSpan; s += rowStride) {
        // t stops before 23, so the quads reach point 23 at most.
        for (int32_t t = 0; t < kWireSpan - 1; t += pointStride) {
            const int32_t next = (s + 1) % kWireSpan, here = s % kWireSpan;
            vertices.push_back({next, t % kWireSpan});
            vertices.push_back({next, (t + 1) % kWireSpan});
            vertices.push_back({here, (t + 1) % kWireSpan});
            vertices.push_back({here, t % kWireSpan});
        }
    }
    return vertices;
}

void emitLatheWire() {
    if (strip.vertices.empty() || strip.runSeed1 != appState.runSeed1 || strip.runSeed3 != appState.runSeed3) {
        strip.runSeed1 = appState.runSeed1;
        strip.runSeed3 = appState.runSeed3;
        strip.vertices = wireVertices(strip.runSeed1, strip.runSeed3);
    }
    for (const MeshPoint& at : strip.vertices)
        glVertex3fv(mesh.rows[static_cast<size_t>(at.row)][static_cast<size_t>(at.point)].data());
}

float spinDegrees(float p, int32_t orderSeed1, int32_t orderSeed2, int32_t orderSeed3) {
    const float degrees = orderSeed1 % 2 == 0 ? 600.0f * p * std::fmod(static_cast<float>(orderSeed2), 2.0f)
                                              : -600.0f * p * std::fmod(static_cast<float>(orderSeed3), 2.0f);
    checkFinite("spin angle", degrees);
    return degrees;
}

void draw(float p) {
    glLoadIdentity();
    const int32_t seed1 = appState.orderSeed1, seed2 = appState.orderSeed2, seed3 = appState.orderSeed3;
    const float distance = std::fmod(static_cast<float>(seed1), 25.0f) + 5.0f;
    const Vec3 eye = Vec3{static_cast<float>(seed1 % 10) * 0.1f - 0.5f, static_cast<float>(seed2 % 10) * 0.1f - 0.5f,
                          static_cast<float>(seed3 % 10) * 0.1f - 0.5f} *
                     distance;
    const float upZ = 0.5f * std::sin(static_cast<float>(seed1 % 10) * 0.5f * p * 14.0f);
    gluLookAt(eye.x, eye.y, eye.z, 5.0f * std::sin(19.0f * p), 0.0, 5.0f * std::cos(15.0f * p), 0.0, 1.0, upZ);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(3.0f);

    const float spin = spinDegrees(p, seed1, seed2, seed3);
    for (int32_t q = 0; q < kCopies; ++q) {
        glPushMatrix();
        glTranslatef(static_cast<float>(q % 5) * 10.0f - 40.0f, 0.0f, 2.4f * static_cast<float>(q) - 45.0f);
        glRotatef(spin, 0.4f, 1.0f, 0.5f);
        // A fresh draw for every copy in every frame: the scene advances the generator by 50.
        const float k = (randomFloat() + 1.0f) * 1.085f;
        glColor3f(0.85f, 0.85f, 0.85f);
        glScalef(k, k, k);
        glBegin(GL_LINE_STRIP);
        emitLatheWire();
        glEnd();
        glPopMatrix();
    }

    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE);
}

const SceneEntry entry{"lathe-wire", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::LatheWireScene
