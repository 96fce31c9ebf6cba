// The passes' GL sequences. Every uniform is looked up by name each time it is set (nothing is
// cached), floats through glUniform1fARB, samplers and `times` through glUniform1i.
#include "render/post_passes.h"

#include "state/app_state.h"
#include "render/render_targets.h"
#include "render/shader_programs.h"

namespace vesk {
namespace {

void setFloat(GLhandleARB program, const char* name, float value) {
    const GLExtensions& ext = appState.glExt;
    ext.glUniform1fARB(ext.glGetUniformLocationARB(program, name), value);
}

void setInt(GLhandleARB program, const char* name, int value) {
    const GLExtensions& ext = appState.glExt;
    ext.glUniform1i(ext.glGetUniformLocationARB(program, name), value);
}

// Covers the whole viewport whatever the target's size, inside beginScreenOrtho(screen size).
void drawFullScreenQuad() { drawScreenQuad(appState.screenWidth, appState.screenHeight); }

// The opening every shader pass shares, once its target is bound: flat over the screen size,
// no blending or depth test, 2D texturing on, white.
void beginFlatPass() {
    beginScreenOrtho(appState.screenWidth, appState.screenHeight);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The displace and wave passes draw into postTexture.
void beginPostPass() {
    unbindFBO();
    bindTextureFBO(appState.postTexture);
    beginFlatPass();
}

// Unit GL_TEXTURE0: 2D texturing on, `texture` bound, and the sampler `name` pointed at unit 0.
void bindUnit0(GLhandleARB program, GLuint texture, const char* name) {
    appState.glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    setInt(program, name, 0);
}

// After the quad: unit 0 selected, no program, depth test on again, matrices popped, modelview
// identity.
void endShaderPass() {
    appState.glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
    appState.glExt.glUseProgramObjectARB(0);
    glEnable(GL_DEPTH_TEST);
    endOrtho();
    glLoadIdentity();
}

}  // namespace

void drawScreenQuad(int width, int height) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(0, 0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(width, 0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(width, height);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(0, height);
    glEnd();
}

void drawDisplacePass(GLuint texture, float amount, float alpha) {
    const GLExtensions& ext = appState.glExt;
    const GLhandleARB program = appState.displaceProgram->program;
    beginPostPass();
    ext.glUseProgramObjectARB(program);
    setFloat(program, "displace_amount", amount);
    setFloat(program, "alpha", alpha);

    bindUnit0(program, appState.sceneTexture, "texunit0");
    ext.glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    setInt(program, "texunit1", 1);

    drawFullScreenQuad();

    ext.glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    endShaderPass();
}

void drawWavePass(float xfreq, float yfreq, float xphase, float yphase, float xamp, float yamp) {
    const GLExtensions& ext = appState.glExt;
    const GLhandleARB program = appState.waveProgram->program;
    beginPostPass();
    ext.glUseProgramObjectARB(program);
    setFloat(program, "xfreq", xfreq);
    setFloat(program, "yfreq", yfreq);
    setFloat(program, "xphase", xphase);
    setFloat(program, "yphase", yphase);
    setFloat(program, "xamp", xamp);
    setFloat(program, "yamp", yamp);

    bindUnit0(program, appState.sceneTexture, "tex");
    drawFullScreenQuad();
    endShaderPass();
}

void drawCopyPass(GLuint texture) {
    unbindFBO();
    bindTextureFBO(appState.postTexture);
    glPushMatrix();  // the modelview matrix, current here
    glColor3f(1.0f, 1.0f, 1.0f);
    beginOrtho(1.0f, 1.0f);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);  // on the active unit, unit 0

    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();

    // The depth test stays off; the band pass that always follows turns it on again.
    endOrtho();
    glLoadIdentity();
    glPopMatrix();
}

void drawBandPass(int times) {
    unbindFBO();  // the window, screen viewport
    drawBandInto(times);
}

void drawBandInto(int times) {
    const GLExtensions& ext = appState.glExt;
    const GLhandleARB program = appState.bandProgram->program;
    beginFlatPass();
    ext.glUseProgramObjectARB(program);
    setInt(program, "times", times);

    bindUnit0(program, appState.postTexture, "tex");
    drawFullScreenQuad();
    endShaderPass();
}

}  // namespace vesk
