// Immediate-mode drawing shared by the scenes: camera axes for billboards, the billboard quad,
// the circle outline and the three flat-shaded solids. Each emits complete glBegin/glEnd blocks
// and sets no other GL state; colour, texture, blending and depth are the caller's.
#pragma once

#include "state/vec3.h"

namespace vesk {

// The rows of the current modelview matrix's rotation part: right after gluLookAt these are the
// camera's unit axes in world coordinates.
void cameraAxes(Vec3& right, Vec3& up, Vec3& back);

// One GL_QUADS quad centre -/+ right*halfSize -/+ up*halfSize with texture (0,0)..(0,1); no
// normal or colour.
void drawBillboard(const Vec3& centre, const Vec3& right, const Vec3& up, float halfSize);

// One GL_LINE_STRIP of 48 vertices in the xy plane; the last lands back on the first.
void drawCircle(const Vec3& centre, float radius);

void drawTetrahedron();
void drawCube();
void drawIcosahedron();

}  // namespace vesk
