// The flat picture frame and the full-space textured quad of the picture scenes.
#include "scenes/flat/screen_quad.h"

#include "platform/gl.h"
#include "render/render_targets.h"

namespace vesk {

void beginFlatPicture() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    beginOrtho(1.0f, 1.0f);
    glLoadIdentity();
}

void endFlatPicture() {
    endOrtho();
    glLoadIdentity();
    // glClear obeys the depth mask, so writes left off would block later depth clears. The mask is
    // set, not restored: after a nested drawScreenQuad the outer picture has writes on.
    glDepthMask(GL_TRUE);
}

void drawScreenQuad(float repeatS, float repeatT) {
    beginFlatPicture();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    // Repeats above 1 tile the picture only if the bound texture's wrap mode repeats.
    glTexCoord2f(repeatS, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(repeatS, repeatT);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, repeatT);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    endFlatPicture();
}

}  // namespace vesk
