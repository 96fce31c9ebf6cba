// Revolving a lathe profile and drawing the grid as one environment-mapped block of quads.
#include "scenes/lathe_surface.h"

#include "platform/gl.h"
#include "state/mat3.h"
#include "state/run_checks.h"

namespace vesk {
namespace {

LatheGrid workingGrid;

// 0.025 * 12.566368 = pi/10 with the scenes' short pi (4 pi written as 12.566368).
constexpr float kRowStep = 0.025f;
constexpr float kFourPi = 12.566368f;

}  // namespace

LatheGrid& latheWorkingGrid() { return workingGrid; }

void revolve(LatheGrid& grid) {
    const LatheProfile& profile = grid.rows[0];
    // Row 0 last: every other row reads it, and its own turn is by 0, which leaves it unchanged.
    for (int32_t i = kLatheRows - 1; i >= 0; --i) {
        Mat3 turn;
        // Row 5 gets 5 * 0.025 * 12.566368, about 1.5708 radians, a quarter turn. Turning about y
        // keeps each point's height.
        turn.setRotation(0.0f, static_cast<float>(i) * kRowStep * kFourPi, 0.0f);
        LatheProfile& row = grid.rows[static_cast<size_t>(i)];
        for (int32_t j = 0; j < kLathePoints; ++j) row[static_cast<size_t>(j)] = profile[static_cast<size_t>(j)].transform(turn);
        checkFiniteEach("lathe vertex", row, [](const Vec3& v) { return v; });
    }
}

LatheQuad latheQuad(const LatheGrid& grid, int32_t m, int32_t o) {
    // The wrap joins row 39 to row 0 with the same pi/10 step, since a row 40 would stand at 4 pi.
    // o may be at most 38, because o + 1 is read too.
    const LatheProfile& next = grid.rows[static_cast<size_t>((m + 1) % kLatheRows)];
    const LatheProfile& here = grid.rows[static_cast<size_t>(m)];
    LatheQuad quad;
    quad.a = next[static_cast<size_t>(o)];
    quad.b = next[static_cast<size_t>(o + 1)];
    quad.c = here[static_cast<size_t>(o + 1)];
    quad.d = here[static_cast<size_t>(o)];
    // One flat normal from three corners; D plays no part.
    quad.normal = (quad.b - quad.a).cross(quad.c - quad.a).normalize();
    checkFinite("lathe normal", quad.normal);
    return quad;
}

void turnLatheObject(float p, int orderRow) {
    // Row 2 at p = 0.5 gives 60 + 130 + 30 = 220 degrees. The turn multiplies the current matrix,
    // so it belongs after gluLookAt.
    const float degrees = 30.0f * static_cast<float>(orderRow) + 260.0f * p + 30.0f;
    checkFinite("lathe turn", degrees);
    glRotatef(degrees, 0.0f, 0.0f, 1.0f);
}

void drawLatheSurface(const LatheGrid& grid, const LatheRimColours* rims) {
    // Sphere mapping derives s and t from the eye-space position and normal, so the reflection
    // slides over the surface as the object turns.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glBegin(GL_QUADS);
    for (int32_t m = 0; m < kLatheRows; ++m) {
        for (int32_t o = kLatheFirstQuad; o <= kLatheLastQuad; ++o) {
            const LatheQuad quad = latheQuad(grid, m, o);
            glNormal3fv(quad.normal.data());
            const Vec3* corners[4] = {&quad.a, &quad.b, &quad.c, &quad.d};
            for (int32_t corner = 0; corner < 4; ++corner) {
                // GL takes the current colour when glVertex is called, so it is set first. Quad 1
                // has rim colour at A and D and body colour at B and C, and smooth shading blends
                // between them.
                if (rims) glColor4fv(isLatheRimCorner(o, corner) ? rims->rim.data() : rims->body.data());
                glVertex3fv(corners[corner]->data());
            }
        }
    }
    glEnd();
    // Left on, generation would override the glTexCoord values of later quads.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace vesk
