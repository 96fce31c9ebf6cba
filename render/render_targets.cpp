// Offscreen and window targets; flat projections.
#include "render/render_targets.h"

#include "state/app_state.h"
#include "render/extension_loader.h"

namespace vesk {
namespace {

// Leaves both matrix stacks one deeper, so a call needs its own endOrtho. GL guarantees a
// projection stack of only two entries, so these pairs should not be nested.
void pushOrtho(double width, double height, double zNear, double zFar) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

}  // namespace

void bindTextureFBO(GLuint texture) {
    const GLExtensions& ext = appState.glExt;
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, ext.fbo);
    ext.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    // One depth buffer serves whichever texture is bound, so its contents carry over between
    // targets until cleared.
    ext.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, ext.depthBuffer);
    // The viewport is not framebuffer state, so it has to be set again with the bind.
    glViewport(0, 0, kRenderTargetSize, kRenderTargetSize);
}

void unbindFBO() {
    appState.glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, appState.screenWidth, appState.screenHeight);
}

void bindSceneTarget(bool clear) {
    bindTextureFBO(appState.sceneTexture);
    // Must follow the bind, since glClear acts on the bound framebuffer.
    if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void beginOrtho(float width, float height) { pushOrtho(width, height, -50.0, 500.0); }

void beginScreenOrtho(int width, int height) { pushOrtho(width, height, -1.0, 1.0); }

void endOrtho() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace vesk
