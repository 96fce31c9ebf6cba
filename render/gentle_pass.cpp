// The gentle pass's GL side: four targets of the window's size (two for the frames as the band pass
// drew them, two for blended output frames), the cells' means drawn small and read back, the
// limiter's holds uploaded as a texture of a texel a cell, and two programs. A frame with no cell
// held is shown as the band pass drew it, and that picture is the previous output for the next
// frame, so the blend runs only on frames that hold something. Everything the pass decides is the
// limiter's; this file only moves pictures.
#include "render/gentle_pass.h"

#include "flash/cell_grid.h"
#include "flash/reversal_limiter.h"
#include "render/extension_loader.h"
#include "render/post_passes.h"
#include "render/render_targets.h"
#include "render/shader_programs.h"
#include "state/app_state.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vesk {

// The cell shader averages at most this many pixels a side (its loops' bound).
constexpr int kMostCellSide = 8;

struct GentlePass {
    int width = 0, height = 0;  // the window
    flash::CellGrid grid;
    std::unique_ptr<flash::ReversalLimiter> limiter;
    GLuint framebuffer = 0;  // no depth buffer: the passes drawn here test no depth
    GLuint drawn[2] = {};    // the band pass's pictures, used in turn
    GLuint blended[2] = {};  // output frames the blend made, used in turn
    GLuint previous = 0;     // the last output: one of the four above
    GLuint cells = 0;        // the cells' means, columns x rows
    GLuint hold = 0;         // the limiter's holds, columns x rows, one RGBA texel a cell
    ShaderProgram cellProgram{}, blendProgram{};
    std::vector<uint8_t> cellBytes;
    std::vector<flash::LinearRgb> cellLight;
    std::vector<flash::CellHold> holds;
    GentleFrame lastFrame;
};

namespace {

GentlePass& pass() { return *appState.gentlePass; }

GLuint makeTarget(GLenum format, int width, int height) {
    return createClampedTexture(width, height, GL_NEAREST, static_cast<GLint>(format), format, GL_UNSIGNED_BYTE);
}

// Draws into `texture` through the pass's framebuffer, with a viewport of its size.
void bindTarget(GLuint texture, int width, int height) {
    const GLExtensions& ext = appState.glExt;
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, pass().framebuffer);
    ext.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, width, height);
}

void setFloat(GLhandleARB program, const char* name, float value) {
    const GLExtensions& ext = appState.glExt;
    ext.glUniform1fARB(ext.glGetUniformLocationARB(program, name), value);
}

// `texture` on unit `unit`, read by the sampler `name`.
void bindSampler(GLhandleARB program, int unit, GLuint texture, const char* name) {
    const GLExtensions& ext = appState.glExt;
    ext.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    ext.glUniform1i(ext.glGetUniformLocationARB(program, name), unit);
}

// A program that links and can be used: glUseProgramObjectARB refuses one that did not link.
bool programWorks(const ShaderProgram& program) {
    const GLExtensions& ext = appState.glExt;
    while (glGetError() != GL_NO_ERROR) {
    }
    ext.glUseProgramObjectARB(program.program);
    const bool works = glGetError() == GL_NO_ERROR;
    ext.glUseProgramObjectARB(0);
    return works;
}

// The means of the cells of `drawn`, read back into cellLight.
void measureCells(GLuint drawn) {
    GentlePass& p = pass();
    const GLhandleARB program = p.cellProgram.program;
    bindTarget(p.cells, p.grid.columns, p.grid.rows);
    beginScreenOrtho(p.grid.columns, p.grid.rows);
    appState.glExt.glUseProgramObjectARB(program);
    setFloat(program, "width", static_cast<float>(p.width));
    setFloat(program, "height", static_cast<float>(p.height));
    bindSampler(program, 0, drawn, "drawn");
    drawScreenQuad(p.grid.columns, p.grid.rows);
    endOrtho();

    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.grid.columns, p.grid.rows, GL_RGBA, GL_UNSIGNED_BYTE, p.cellBytes.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // The shader stored each mean encoded as sRGB.
    for (size_t c = 0; c < p.cellLight.size(); ++c) {
        const uint8_t* rgb = &p.cellBytes[c * 4];
        p.cellLight[c] = flash::linearFromSrgb8(rgb[0], rgb[1], rgb[2]);
    }
}

void uploadHold() {
    GentlePass& p = pass();
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, p.hold);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.grid.columns, p.grid.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.holds.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
}

// Of two targets, one that is not the previous output (which the next draw may still read).
GLuint notPrevious(const GLuint (&pair)[2]) { return pair[0] == pass().previous ? pair[1] : pair[0]; }

// The new frame blended as each cell's hold says, into `into`.
void drawBlend(GLuint drawn, GLuint into) {
    GentlePass& p = pass();
    const GLhandleARB program = p.blendProgram.program;
    bindTarget(into, p.width, p.height);
    beginScreenOrtho(p.width, p.height);
    appState.glExt.glUseProgramObjectARB(program);
    setFloat(program, "hold_x", static_cast<float>(p.width) / static_cast<float>(p.grid.cellSide * p.grid.columns));
    setFloat(program, "hold_y", static_cast<float>(p.height) / static_cast<float>(p.grid.cellSide * p.grid.rows));
    bindSampler(program, 0, drawn, "drawn");
    bindSampler(program, 1, p.previous, "shown");
    bindSampler(program, 2, p.hold, "hold");
    drawScreenQuad(p.width, p.height);
    endOrtho();
}

// The output onto the window by fixed-function texturing on unit 0 (white, modulate: unchanged).
void drawOntoWindow(GLuint texture) {
    GentlePass& p = pass();
    appState.glExt.glUseProgramObjectARB(0);
    unbindFBO();
    beginScreenOrtho(p.width, p.height);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawScreenQuad(p.width, p.height);
    endOrtho();
}

}  // namespace

bool prepareGentlePass(std::string* failure) {
    const GLExtensions& ext = appState.glExt;
    appState.gentlePass = new GentlePass;
    GentlePass& p = pass();
    p.width = appState.screenWidth;
    p.height = appState.screenHeight;
    p.grid = flash::makeCellGrid(p.width, p.height,
                                 std::min(flash::defaultCellSide(p.width, p.height), kMostCellSide));
    p.limiter = std::make_unique<flash::ReversalLimiter>(flash::ReversalLimiterSetup{p.grid});
    const size_t cells = static_cast<size_t>(p.grid.cellCount());
    p.cellBytes.resize(cells * 4);
    p.cellLight.resize(cells);
    p.holds.assign(cells, flash::CellHold{});

    ext.glGenFramebuffersEXT(1, &p.framebuffer);
    for (int i = 0; i < 2; ++i) {
        p.drawn[i] = makeTarget(GL_RGBA, p.width, p.height);
        p.blended[i] = makeTarget(GL_RGBA, p.width, p.height);
    }
    p.previous = p.blended[0];  // never read: nothing is held before a first frame
    p.cells = makeTarget(GL_RGBA, p.grid.columns, p.grid.rows);
    p.hold = makeTarget(GL_RGBA, p.grid.columns, p.grid.rows);
    glBindTexture(GL_TEXTURE_2D, 0);

    bool complete = true;
    for (const GLuint target : {p.drawn[0], p.drawn[1], p.blended[0], p.blended[1], p.cells}) {
        bindTarget(target, 1, 1);
        complete = complete && ext.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    }
    unbindFBO();
    if (!complete) {
        *failure = "its framebuffer is not complete";
        return false;
    }
    const std::string cellsSource = "#define SIDE " + std::to_string(p.grid.cellSide) + "\n" + gentleCellsSource;
    buildProgram(&p.cellProgram, coordinateSourceA, cellsSource.c_str());
    buildProgram(&p.blendProgram, coordinateSourceA, gentleBlendSource);
    if (!programWorks(p.cellProgram) || !programWorks(p.blendProgram)) {
        *failure = "its shader programs do not build";
        return false;
    }
    return true;
}

namespace {

// The texture bound on `unit`; leaves that unit selected.

GLint boundOnUnit(int unit) {
    appState.glExt.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}

}  // namespace

void drawGentleBandPass(int times, int32_t nowMs) {
    GentlePass& p = pass();
    const GLExtensions& ext = appState.glExt;
    const GLint unit1 = boundOnUnit(1), unit2 = boundOnUnit(2);
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    const GLuint drawn = notPrevious(p.drawn);
    bindTarget(drawn, p.width, p.height);
    drawBandInto(times);  // ends with the depth test on, program 0, unit 0

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    measureCells(drawn);
    const flash::LimiterFrame decided = p.limiter->limit(p.cellLight.data(), p.holds.data(), nowMs);
    p.lastFrame = {decided.heldCells, decided.heldShare};
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    if (decided.heldCells == 0) {
        // All holds zero: the blend would give every pixel of `drawn` unchanged.
        p.previous = drawn;
    } else {
        uploadHold();
        const GLuint into = notPrevious(p.blended);
        drawBlend(drawn, into);
        p.previous = into;
    }

    // Units 1 and 2 as they were, then the output onto the window and the band pass's closing
    // state: unit 0 selected with postTexture bound, no program, depth test on, modelview identity.
    ext.glActiveTextureARB(GL_TEXTURE2_ARB);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unit2));
    ext.glActiveTextureARB(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unit1));
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    drawOntoWindow(p.previous);
    glBindTexture(GL_TEXTURE_2D, appState.postTexture);
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();
}

GentleFrame lastGentleFrame() { return appState.gentlePass ? pass().lastFrame : GentleFrame{}; }

}  // namespace vesk
