// FieldLinesScene: the sources and the field over the carpet (GL-free), then one GL_LINES pair a
// site in immediate mode.
#include "scenes/field_lines_scene.h"

#include "platform/gl.h"
#include "scenes/seed_orbit.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk::FieldLinesScene {
namespace {

Sources sourceState;
Carpet carpetState;

// One row of the field at a time, source by source across all 81 columns: each site still sums
// its start and sources 0..4 in that order, so the result is bit for bit the site-by-site one
// (FieldLinesFieldTest.TheCarpetMatchesTheSiteBySiteSumsExactly).
void computeRow(int u, const Sources& sources, Vec3* row) {
    float fx[kCarpetSide];
    float fy[kCarpetSide];
    for (int i = 0; i < kCarpetSide; ++i) {
        fx[i] = 0.0f;
        fy[i] = -1.0f;
    }
    const float fu = static_cast<float>(u);
    for (const Vec3& source : sources) {
        for (int i = 0; i < kCarpetSide; ++i) {
            const float dx = static_cast<float>(i - kCarpetReach) - source.x;
            const float dy = fu - source.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A source exactly on the site has no direction from it; it adds nothing rather
            // than 0 / 0, which would poison the whole sum
            // (FieldLinesFieldTest.ASourceSittingExactlyOnASiteAddsNothingThere).
            const bool apart = d > 0.0f;
            fx[i] += apart ? dx / d : 0.0f;
            fy[i] += apart ? dy / d : 0.0f;
        }
    }
    for (int i = 0; i < kCarpetSide; ++i) {
        row[i].set(fx[i], fy[i], 0.0f);
        row[i].normalize();
    }
}

struct Gradient {
    std::array<float, kCarpetSide> red;    // by column v
    std::array<float, kCarpetSide> green;  // by row u
};

const Gradient& gradient() {
    static const Gradient g = [] {
        Gradient table;
        for (int i = 0; i < kCarpetSide; ++i) {
            const float n = static_cast<float>(i - kCarpetReach);
            table.red[i] = (std::sin(0.08f * n) + 1.0f) * 0.5f;
            table.green[i] = (std::cos(0.11f * n) + 1.0f) * 0.5f;
        }
        return table;
    }();
    return g;
}

}  // namespace

void moveSources(float progress, Sources& sources) {
    for (int k = 0; k < kSourceCount; ++k) {
        const float fk = static_cast<float>(k);
        sources[k].x = 20.0f * std::sin(0.04f * fk * (fk + 10.0f) + (fk + 5.0f) * progress);
        sources[k].y = 20.0f * std::sin(0.04f * (fk + 0.1f) * (fk + 14.0f) + (fk + 12.0f) * progress);
    }
    checkFiniteEach("field source", sources, [](const Vec3& v) { return v; });
}

Vec3 fieldAt(int v, int u, const Sources& sources) {
    Vec3 row[kCarpetSide];
    computeRow(u, sources, row);
    return row[v + kCarpetReach];
}

void computeCarpet(const Sources& sources, Carpet& carpet) {
    for (int u = -kCarpetReach; u <= kCarpetReach; ++u) computeRow(u, sources, &carpet[siteIndex(u, -kCarpetReach)]);
    checkFiniteEach("field line", carpet, [](const Vec3& v) { return v; });
}

float siteRed(int v) { return gradient().red[v + kCarpetReach]; }
float siteGreen(int u) { return gradient().green[u + kCarpetReach]; }

const Sources& sources() { return sourceState; }

void prepare() {
    for (Vec3& source : sourceState) source.clear();
}

void draw(float progress) {
    // Neither texturing nor the line width is touched: the lines take what earlier drawing left.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glLoadIdentity();
    const SeedOrbit o = seedOrbit(progress);
    gluLookAt(20.0f * std::sin(o.orbit), 0.0f, -15.0f * std::cos(o.orbit), 0.0f, 0.5f * std::cos(o.bob), 0.0f,
              std::sin(o.roll), std::cos(o.roll), 0.0f);

    moveSources(progress, sourceState);
    computeCarpet(sourceState, carpetState);

    const Gradient& g = gradient();
    for (int u = -kCarpetReach; u <= kCarpetReach; ++u) {
        for (int v = -kCarpetReach; v <= kCarpetReach; ++v) {
            const Vec3& f = carpetState[siteIndex(u, v)];
            glColor3f(g.red[v + kCarpetReach], g.green[u + kCarpetReach], 1.0f);
            glPushMatrix();
            glTranslatef(0.5f * static_cast<float>(v), 0.0f, 0.5f * static_cast<float>(u));
            glBegin(GL_LINES);
            glVertex3f(0.0f, -5.0f, 0.0f);
            glVertex3f(f.x, f.y - 3.0f, f.z);
            glVertex3f(0.0f, 5.0f, 0.0f);
            glVertex3f(f.x, 3.0f - f.y, f.z);
            glEnd();
            glPopMatrix();
        }
    }
}

const SceneEntry entry{"field-lines", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::FieldLinesScene
