// VoronoiCubesScene: the picture's upload and the cubes.
#include "scenes/flat/voronoi_cubes_scene.h"

#include "platform/gl.h"
#include "state/app_state.h"
#include "texgen/texture.h"
#include "texgen/texture_upload.h"

#include <vector>

namespace vesk::VoronoiCubesScene {
namespace {

std::vector<uint8_t> pixels;  // kCellPictureSize^2 RGBA pixels, row 0 first
Texture texture;
CellPoints points;

struct CubeFace {
    float corners[4][3];  // texture (0, 0), (1, 0), (1, 1), (0, 1) in this order
};

// In drawing order: z = -1, x = +1, z = +1, x = -1, y = -1, y = +1.
constexpr CubeFace kCubeFaces[6] = {
    {{{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},
    {{{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
    {{{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
    {{{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},
    {{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}},
};

constexpr float kFaceTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

// Must run before draw or updateCellPicture: the picture is written through a raw pointer with no
// size check, so the buffer must already hold 256 * 256 * 4 = 262144 bytes.
void prepare() {
    pixels.assign(static_cast<size_t>(kCellPictureSize) * kCellPictureSize * 4, 0);
    texture.allocate(kCellPictureSize, kCellPictureSize);
    upload(texture);
    for (Vec3& point : points) point.clear();
}

void updateCellPicture() { vesk::updateCellPicture(points, pixels.data()); }

// The corners of the four side faces run counter-clockwise seen from outside, those of the y = -1
// and y = +1 faces clockwise, so a caller that culls back faces would lose two faces of the cube.
void drawTexturedCube() {
    for (const CubeFace& face : kCubeFaces) {
        glBegin(GL_QUADS);
        for (int corner = 0; corner < 4; ++corner) {
            glTexCoord2f(kFaceTexCoords[corner][0], kFaceTexCoords[corner][1]);
            glVertex3f(face.corners[corner][0], face.corners[corner][1], face.corners[corner][2]);
        }
        glEnd();
    }
}

// The order matters: the points move first, the picture is computed from them, and only then are
// the pixels uploaded, so the cubes show this frame's cells.
void draw(float progress) {
    moveCellPoints(points, progress);
    updateCellPicture();
    // Only level 0 is replaced: the filters upload set are linear without mipmaps, so the stale
    // lower levels are never sampled.
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, kCellPictureSize, kCellPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Cell alphas differ (76 for cell 0, 109 for cell 1), so blending left on by another scene
    // could let them affect the cubes.
    glDisable(GL_BLEND);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.glName);

    const int32_t seed1 = appState.orderSeed1, seed2 = appState.orderSeed2, seed3 = appState.orderSeed3;
    const CubesCamera camera = cubesCamera(seed1, seed2, seed3, progress);
    gluLookAt(camera.eye[0], camera.eye[1], camera.eye[2], camera.target[0], camera.target[1], camera.target[2],
              camera.up[0], camera.up[1], camera.up[2]);
    glColor3f(1.0f, 1.0f, 1.0f);

    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const CubePlacement cube = cubePlacement(row, column, seed1, seed2, seed3);
            glPushMatrix();
            // GL applies the last call to the vertices first: each cube is stretched along its own
            // z, turned about y, then about x, and moved into place last. Row 0, column 2 lands at
            // (4, -4) with 5 * seed1 degrees about x.
            glTranslatef(cube.x, cube.y, 0.0f);
            glRotatef(cube.degreesAboutX, 1.0f, 0.0f, 0.0f);
            glRotatef(cube.degreesAboutY, 0.0f, 1.0f, 0.0f);
            glScalef(1.0f, 1.0f, cube.depthScale);
            drawTexturedCube();
            glPopMatrix();
        }
    }
}

// The pointer holds until prepare assigns the buffer again; the bytes change with each picture
// update.
const uint8_t* cellPixels() { return pixels.data(); }
const CellPoints& cellPoints() { return points; }
const Texture& cellTexture() { return texture; }

const SceneEntry entry{"voronoi-cubes", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::VoronoiCubesScene
