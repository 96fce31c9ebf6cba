// KnotParticlesScene: the particles advance with the frame time, then each is drawn as an additive
// glow quad turned to face the screen, around a small fixed glow at the origin.
#include "scenes/knot_particles_scene.h"

#include "platform/gl.h"
#include "state/app_state.h"
#include "texgen/texture.h"

namespace vesk::KnotParticlesScene {
namespace {

KnotParticlePool pool;

// One GL_QUADS quad of half-size h in the xy plane, texture (0, 0) at the top left.
void emitQuad(float h) {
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

// Translates to the particle, then replaces the rotation and scale of the resulting modelview
// matrix by the identity, keeping its translation, so the quad faces the screen unscaled. The
// read-back and load for every particle is how the scene draws, kept as it is.
void faceScreenAt(const Vec3& position) {
    glTranslatef(position.x, position.y, position.z);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    m[0] = 1.0f, m[1] = 0.0f, m[2] = 0.0f;
    m[4] = 0.0f, m[5] = 1.0f, m[6] = 0.0f;
    m[8] = 0.0f, m[9] = 0.0f, m[10] = 1.0f;
    glLoadMatrixf(m);
}

}  // namespace

void prepare() { pool.fill(KnotParticle{}); }

KnotParticlePool& particles() { return pool; }

void draw(float progress) {
    // Ten units a second, whatever the progress.
    updateParticles(pool, 10.0f * appState.frameClock.delta);

    glDisable(GL_TEXTURE_2D);
    glLoadIdentity();
    const KnotCamera camera = knotCamera(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3, progress);
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, 0.0, 0.0, 0.0, camera.up.x, camera.up.y, camera.up.z);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, appState.glowTexture->glName);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColor3f(1.0f, 1.0f, 1.0f);

    // The origin marker, in world space before the knot's turn.
    emitQuad(0.5f);

    glPushMatrix();
    glRotatef(progress, 1.0f, 0.5f, 0.8f);  // progress in degrees: at most one degree
    for (const KnotParticle& particle : pool) {
        // A newborn particle is bright and about 4 across half; it dims to black as it grows to 8.
        const float g = 0.01f * particle.life;
        glColor3f(g, g, g);
        const float h = 8.0f - 4.0f * g;
        glPushMatrix();
        faceScreenAt(particle.position);
        emitQuad(h);
        glPopMatrix();
    }
    glPopMatrix();
}

const SceneEntry entry{"knot-particles", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::KnotParticlesScene
