// The three heaviest block streams of the show, with the scenes' own call pattern per block.
#include "bench/web_gl/block_streams.h"

#include "platform/gl.h"

#include <cmath>
#include <vector>

namespace vesk::bench {
namespace {

// A fixed scatter of points in a cube of side 20 about the origin.
float scatter(int i, int axis) {
    // The large factor leaves the fractional part looking random yet repeatable. Subtracting the
    // floor maps negative values into 0 to 1 as well, so results lie between -10 and 10; block 0
    // has sine 0 on each axis and lands at -10, -10, -10.
    const float v = std::sin(float(i) * (12.9898f + float(axis) * 7.233f)) * 43758.5453f;
    return 20.0f * (v - std::floor(v)) - 10.0f;
}

// What the scenes compute before they draw (their GL-free updates), made once by beginStream so that
// sending a stream times the GL calls and not this arithmetic: the scatter's points, and the field
// lines' bends.
std::vector<float> scatterPoints;  // x, y, z of each block of the lattice sweep and the knot particles
std::vector<float> fieldBends;     // fx, fy of each field line block

// Fills the shared vectors for one stream. The send functions index them without a bounds check,
// so the stream sent must be the one last prepared.
void prepareStream(BlockStream stream) {
    const int points = stream == BlockStream::LatticeSweep ? kLatticeBlocks : kKnotBlocks;
    scatterPoints.resize(size_t(3 * points));
    for (int i = 0; i < points; ++i)
        for (int axis = 0; axis < 3; ++axis) scatterPoints[size_t(3 * i + axis)] = scatter(i, axis);
    // The bends are appended, so without the clear a second call would leave the old ones in
    // front.
    fieldBends.clear();
    // sendFieldLines walks the bends with a running pointer, so its loops must keep this order, u
    // outside and v inside: 81 x 81 pairs.
    for (int u = -40; u <= 40; ++u)
        for (int v = -40; v <= 40; ++v) {
            fieldBends.push_back(0.3f * std::sin(0.1f * float(u)));
            fieldBends.push_back(0.5f * std::cos(0.1f * float(v)));
        }
}

// Draws a square of half side h in the plane z = 0 about the current origin; it faces the viewer
// only if the caller has taken the rotation out of the modelview matrix.
void quadAt(float h) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-h, h, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(h, h, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(h, -h, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-h, -h, 0.0f);
    glEnd();
}

void sendLattice() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // OpenGL stores matrices by column, so these elements are the first two rows of the view's
    // rotation: the screen's right and up directions in world space. One read serves all blocks,
    // since the matrix does not change during the loop.
    const float right[3] = {m[0], m[4], m[8]}, up[3] = {m[1], m[5], m[9]};
    for (int i = 0; i < kLatticeBlocks; ++i) {
        const float* c = &scatterPoints[size_t(3 * i)];
        const float h = 0.1f;
        float v[4][3];
        for (int k = 0; k < 3; ++k) {
            // The corners run lower left, lower right, upper right, upper left; another order
            // could make the quad cross itself.
            v[0][k] = c[k] - (right[k] + up[k]) * h;
            v[1][k] = c[k] + (right[k] - up[k]) * h;
            v[2][k] = c[k] + (right[k] + up[k]) * h;
            v[3][k] = c[k] - (right[k] - up[k]) * h;
        }
        // Each block has its own begin and end, as the per-block call cost is what the stream
        // measures.
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3fv(v[0]);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3fv(v[1]);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3fv(v[2]);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3fv(v[3]);
        glEnd();
    }
}

void sendFieldLines() {
    const float* bend = fieldBends.data();
    for (int u = -40; u <= 40; ++u) {
        for (int v = -40; v <= 40; ++v, bend += 2) {
            const float fx = bend[0], fy = bend[1];
            // Red follows v and green follows u, each from 0 to 1 over the grid; the middle line
            // is 0.5, 0.5, 1.
            glColor3f(float(v + 40) / 80.0f, float(u + 40) / 80.0f, 1.0f);
            glPushMatrix();
            glTranslatef(0.5f * float(v), 0.0f, 0.5f * float(u));
            // GL_LINES pairs the vertices into two separate segments, mirrored about y = 0. At u =
            // v = 0 the bend is 0 and 0.5, so they run from -5 to -2.5 and from 5 to 2.5.
            glBegin(GL_LINES);
            glVertex3f(0.0f, -5.0f, 0.0f);
            glVertex3f(fx, fy - 3.0f, 0.0f);
            glVertex3f(0.0f, 5.0f, 0.0f);
            glVertex3f(fx, 3.0f - fy, 0.0f);
            glEnd();
            glPopMatrix();
        }
    }
}

void sendKnot() {
    glPushMatrix();
    glRotatef(0.5f, 1.0f, 0.5f, 0.8f);
    for (int i = 0; i < kKnotBlocks; ++i) {
        const float g = float(i % 100) * 0.01f;
        glColor3f(g, g, g);
        glPushMatrix();
        const float* p = &scatterPoints[size_t(3 * i)];
        glTranslatef(p[0], p[1], p[2]);
        // Unlike the lattice, this reads the matrix back for every block, after its translation,
        // so the readback is part of the measured cost.
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // Setting the upper 3 x 3 part to identity drops the rotation but keeps the translation in
        // m[12] to m[14], so the quad faces the viewer at its rotated position. The surrounding
        // push and pop restore the matrix for the next block.
        m[0] = 1.0f, m[1] = 0.0f, m[2] = 0.0f;
        m[4] = 0.0f, m[5] = 1.0f, m[6] = 0.0f;
        m[8] = 0.0f, m[9] = 0.0f, m[10] = 1.0f;
        glLoadMatrixf(m);
        quadAt(0.1f * (8.0f - 4.0f * g));  // a tenth of the scene's size: the scatter here is denser
        glPopMatrix();
    }
    glPopMatrix();
}

}  // namespace

const char* streamName(BlockStream stream) {
    switch (stream) {
    case BlockStream::LatticeSweep: return "lattice-sweep";
    case BlockStream::FieldLines: return "field-lines";
    default: return "knot-particles";
    }
}

// Makes a round spot that fades linearly to the edge. It needs a current GL context, leaves the
// texture bound, and hands the name to the caller, who owns it.
unsigned makeSpriteTexture() {
    std::vector<unsigned char> rgba(128 * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The centre, 63.5, lies between the four middle texels, which get 252. In the corners
            // d is about 1.4, so the clamp is needed to keep the value from going negative before
            // the cast.
            const float d = std::hypot(float(x) - 63.5f, float(y) - 63.5f) / 64.0f;
            const unsigned char g = static_cast<unsigned char>(255.0f * std::fmax(0.0f, 1.0f - d));
            unsigned char* p = &rgba[size_t((y * 128 + x) * 4)];
            // Alpha equals the grey value, so blending with GL_SRC_ALPHA weights the spot by its
            // own brightness.
            p[0] = p[1] = p[2] = p[3] = g;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 128, 128, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

// Must run before sendStream: it computes the stream's data and sets the camera and GL state that
// the send functions rely on. The identity loads matter because gluPerspective and gluLookAt
// multiply the current matrix.
void beginStream(BlockStream stream, int width, int height, unsigned texture) {
    prepareStream(stream);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(width) / double(height), 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    switch (stream) {
    case BlockStream::LatticeSweep:
        gluLookAt(20.0, 15.0, 25.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        // sendLattice sets no colour itself, so one left by another stream would tint the sprites.
        glColor3f(1.0f, 1.0f, 1.0f);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlockStream::FieldLines:
        // Undoes the blending enabled above the switch; the other two streams keep it to add up
        // light.
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        gluLookAt(0.0, 0.0, -35.0, 0.0, 0.5, 0.0, 0.0, 1.0, 0.0);
        break;
    case BlockStream::KnotParticles:
        gluLookAt(0.0, 10.0, 60.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
}

// Can be repeated after one beginStream, because each push in the send functions has its pop and
// the camera matrix is left as it was.
void sendStream(BlockStream stream) {
    switch (stream) {
    case BlockStream::LatticeSweep: sendLattice(); break;
    case BlockStream::FieldLines: sendFieldLines(); break;
    case BlockStream::KnotParticles: sendKnot(); break;
    }
}

}  // namespace vesk::bench
