// RingTunnelScene: thick grey additive strokes in black linear fog, so only the rings a few units
// ahead of the eye glow; only the rings inside the depth window around the camera are sent.
#include "scenes/ring_tunnel_scene.h"

#include "platform/gl.h"
#include "state/app_state.h"

namespace vesk::RingTunnelScene {
namespace {

Tunnel rings;

}  // namespace

void prepare() { buildTunnel(rings); }

const Tunnel& tunnel() { return rings; }

void draw(float progress) {
    glLoadIdentity();
    const TunnelCamera camera = tunnelCamera(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3, progress);
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y, camera.target.z, 0.0, 1.0,
              0.0);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);

    const GLfloat fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 6.0f);
    glFogf(GL_FOG_END, 10.0f);
    glEnable(GL_FOG);

    glLineWidth(12.0f);
    glColor3f(0.55f, 0.55f, 0.55f);
    glBegin(GL_LINES);
    for (const TunnelRing& ring : rings) {
        if (!ringInWindow(ring.inner[0].z, camera.depth)) continue;
        for (int j = 0; j < ring.strokeCount; ++j) {
            glVertex3fv(ring.inner[j].data());
            glVertex3fv(ring.outer[j].data());
        }
    }
    glEnd();

    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

const SceneEntry entry{"ring-tunnel", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::RingTunnelScene
