// Billboards, circles and solids in immediate mode.
#include "scenes/draw_helpers.h"

#include "platform/gl.h"
#include "scenes/solids.h"

#include <cmath>

namespace vesk {
namespace {

// 6.283184 / 47: vertex 47 of the circle lands back on vertex 0.
constexpr float kCircleStep = 0.13368477f;
// A strip of 48 vertices has 47 segments, hence the divisor above; change both together.
constexpr int kCircleVertices = 48;

// Runs inside the caller's glBegin, whose primitive must match the indices in a face: three for
// GL_TRIANGLES, four for GL_QUADS.
template <typename Vertices, typename Faces>
void emitFaces(const Vertices& vertices, const Faces& faces) {
    for (const auto& face : faces) {
        const Vec3 normal = faceNormal(vertices[face[0]], vertices[face[1]], vertices[face[2]]);
        glNormal3fv(normal.data());
        for (int32_t index : face) glVertex3fv(vertices[index].data());
    }
}

}  // namespace

void cameraAxes(Vec3& right, Vec3& up, Vec3& back) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // GL stores matrices by column, so stepping by four reads a row. A scale in the matrix would
    // leave these axes no longer unit length.
    right.set(m[0], m[4], m[8]);
    up.set(m[1], m[5], m[9]);
    back.set(m[2], m[6], m[10]);
}

void drawBillboard(const Vec3& centre, const Vec3& right, const Vec3& up, float halfSize) {
    const Vec3 r = right * halfSize;
    const Vec3 u = up * halfSize;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3fv((centre - r - u).data());
    glTexCoord2f(1.0f, 0.0f);
    glVertex3fv((centre + r - u).data());
    glTexCoord2f(1.0f, 1.0f);
    glVertex3fv((centre + r + u).data());
    glTexCoord2f(0.0f, 1.0f);
    glVertex3fv((centre - r + u).data());
    glEnd();
}

// Sine drives x, so the outline starts at (0, radius) from the centre and runs towards +x. A
// negative radius gives the same circle, started from the opposite side.
void drawCircle(const Vec3& centre, float radius) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < kCircleVertices; ++i) {
        const float angle = static_cast<float>(i) * kCircleStep;
        const Vec3 v = centre + Vec3{std::sin(angle), std::cos(angle), 0.0f} * radius;
        glVertex3fv(v.data());
    }
    glEnd();
}

void drawTetrahedron() {
    glBegin(GL_TRIANGLES);
    emitFaces(kTetrahedronVertices, kTetrahedronFaces);
    glEnd();
}

void drawCube() {
    glBegin(GL_QUADS);
    emitFaces(kCubeVertices, kCubeFaces);
    glEnd();
}

// Drawn at the table's own coordinates, so place and size come from the modelview matrix; a scale
// there also changes the normals' length unless GL_NORMALIZE is on.
void drawIcosahedron() {
    glBegin(GL_TRIANGLES);
    emitFaces(kIcosahedronVertices, kIcosahedronFaces);
    glEnd();
}

}  // namespace vesk
