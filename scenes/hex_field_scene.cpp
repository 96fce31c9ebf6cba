// HexFieldScene: the column placement (GL-free) and the floor and ceiling in immediate mode.
#include "scenes/hex_field_scene.h"

#include "platform/gl.h"
#include "scenes/seed_orbit.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <array>
#include <cmath>

namespace vesk::HexFieldScene {
namespace {

// A little short of pi / 3, so six steps end a hair before a full turn.
constexpr float kSideAngle = 1.0471967f;
constexpr int kSides = 6;

// The seven rim points, computed once: every column of every frame uses the same ones.
const std::array<Vec3, kSides + 1>& rimTable() {
    static const std::array<Vec3, kSides + 1> table = [] {
        std::array<Vec3, kSides + 1> points;
        for (int k = 0; k <= kSides; ++k) {
            const float a = static_cast<float>(k) * kSideAngle;
            points[k] = {kColumnRadius * std::sin(a), 0.0f, -kColumnRadius * std::cos(a)};
        }
        return points;
    }();
    return table;
}

}  // namespace

Vec3 rimPoint(int k) { return rimTable()[k]; }

Vec3 columnSite(int row, int column, int32_t seed2, int32_t seed3, float progress) {
    const float r = static_cast<float>(row);
    const float c = static_cast<float>(column);
    const float columnRate = 0.01f * static_cast<float>(seed3 % 100) + 0.8f;
    const float rowRate = 0.01f * static_cast<float>(seed2 % 100) + 0.5f;
    const float height = 3.0f * std::sin(columnRate * c + rowRate * r + 2.0f * progress) - 5.0f;
    // row & 1 is 1 on the negative odd rows too, so every odd row shifts the same way.
    const float x = static_cast<float>(4 * column + 2 * (row & 1));
    const Vec3 site{x, height, static_cast<float>(4 * row)};
    checkFinite("column site", site);
    return site;
}

void drawHexColumn() {
    const auto& rim = rimTable();
    const Vec3 drop{0.0f, kColumnDepth, 0.0f};
    for (int i = 0; i < kSides; ++i) {
        // The sixth side's far point is rim point 6 (angle (5 + 1) & 7 steps), not point 0.
        const Vec3& e = rim[i];
        const Vec3& g = rim[(i + 1) & 7];
        glColor3f(1.0f, 0.0f, 1.0f);
        glBegin(GL_TRIANGLES);  // top, counter-clockwise seen from +y
        glVertex3fv(e.data());
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3fv(g.data());
        glEnd();
        glBegin(GL_QUADS);  // side, counter-clockwise seen from outside
        glVertex3fv(e.data());
        glVertex3fv(g.data());
        glColor3f(0.0f, 0.0f, 0.0f);
        glVertex3fv((g - drop).data());
        glVertex3fv((e - drop).data());
        glEnd();
    }
}

void draw(float progress) {
    glLoadIdentity();
    const SeedOrbit o = seedOrbit(progress);
    gluLookAt(10.0f * std::sin(o.orbit), 1.0f, -10.0f * std::cos(o.orbit), 0.0f, 4.0f * std::cos(o.bob), 0.0f,
              std::sin(o.roll), std::cos(o.roll), 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Fog is set up but never enabled, so the columns are drawn unfogged; the settings stay for
    // whichever scene turns fog on next without setting its own. Culling stays on after the scene
    // (HexFieldDrawTest.LeavesDepthTestAndBackFaceCullingOnAndFogSetUpButOff).
    const GLfloat fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, 5.0f);
    glFogf(GL_FOG_END, 25.0f);
    glFogi(GL_FOG_MODE, GL_LINEAR);

    const int32_t seed2 = appState.orderSeed2, seed3 = appState.orderSeed3;
    for (int r = -kFieldReach; r <= kFieldReach; ++r) {
        for (int c = -kFieldReach; c <= kFieldReach; ++c) {
            const Vec3 site = columnSite(r, c, seed2, seed3, progress);
            glPushMatrix();
            glTranslatef(site.x, site.y, site.z);
            drawHexColumn();
            glPopMatrix();
            // The ceiling copy: turned half a turn about x, it stands at (x, -h, -z), tops down.
            glPushMatrix();
            glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
            glTranslatef(site.x, site.y, site.z);
            drawHexColumn();
            glPopMatrix();
        }
    }
    glDisable(GL_FOG);
}

const SceneEntry entry{"hex-field", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::HexFieldScene
