// The gentle pass's GL side. The band pass draws onto the window as it does without the pass; the
// window is read back in the GL's own pixel layout (the cheapest read there is), each cell's mean
// taken on the CPU, and the limiter decides the holds. A frame with no cell held stays as the band
// pass drew it, and its pixels are the previous output for the next frame, so on most frames the
// pass costs one read-back and the cells' means. A frame that holds something uploads the new
// frame, the previous output and the holds (a texel a cell), draws the blend over the window and
// reads that back as the next previous output. Everything the pass decides is the limiter's; this
// file only moves pictures.
#include "render/gentle_pass.h"

#include "flash/cell_grid.h"
#include "flash/reversal_limiter.h"
#include "platform/platform.h"
#include "render/extension_loader.h"
#include "render/post_passes.h"
#include "render/render_targets.h"
#include "render/shader_programs.h"
#include "state/app_state.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vesk {

constexpr flash::PixelOrder kNativeOrder =
    VESK_GL_NATIVE_PIXELS == GL_RGBA ? flash::PixelOrder::Rgba : flash::PixelOrder::Bgra;

struct GentlePass {
    int width = 0, height = 0;  // the window
    flash::CellGrid grid;
    std::unique_ptr<flash::ReversalLimiter> limiter;
    std::vector<uint8_t> drawnPixels;  // this frame as the band pass drew it, native layout
    std::vector<uint8_t> shownPixels;  // the last output, native layout
    GLuint drawn = 0, shown = 0;       // the two above as textures, uploaded only to blend
    GLuint hold = 0;                   // the limiter's holds, columns x rows, one RGBA texel a cell
    ShaderProgram blendProgram{};
    std::vector<flash::LinearRgb> cellLight;
    std::vector<flash::CellHold> holds;
    GentleFrame lastFrame;
};

namespace {

GentlePass& pass() { return *appState.gentlePass; }

GLuint makeTexture(int width, int height) {
    return createClampedTexture(width, height, GL_NEAREST, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
}

// The whole window, in the native layout.
void readWindow(std::vector<uint8_t>* pixels) {
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);  // rows of whole pixels are aligned already
    glReadPixels(0, 0, pass().width, pass().height, VESK_GL_NATIVE_PIXELS, GL_UNSIGNED_BYTE, pixels->data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

void upload(GLuint texture, int width, int height, GLenum format, const void* pixels) {
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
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

// The texture bound on `unit`; leaves that unit selected.
GLint boundOnUnit(int unit) {
    appState.glExt.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}

// Whether the whole-window read the pass makes each frame works on this GL: a driver that does not
// take the native layout would refuse it with an error and leave the limiter seeing black.
bool windowReadsBack() {
    while (glGetError() != GL_NO_ERROR) {
    }
    readWindow(&pass().drawnPixels);
    return glGetError() == GL_NO_ERROR;
}

// The new frame blended as each cell's hold says, over the window (which holds the new frame).
void drawBlend() {
    GentlePass& p = pass();
    const GLExtensions& ext = appState.glExt;
    const GLint unit1 = boundOnUnit(1), unit2 = boundOnUnit(2);
    upload(p.hold, p.grid.columns, p.grid.rows, GL_RGBA, p.holds.data());
    upload(p.shown, p.width, p.height, VESK_GL_NATIVE_PIXELS, p.shownPixels.data());
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    upload(p.drawn, p.width, p.height, VESK_GL_NATIVE_PIXELS, p.drawnPixels.data());

    const GLhandleARB program = p.blendProgram.program;
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    beginScreenOrtho(p.width, p.height);
    ext.glUseProgramObjectARB(program);
    setFloat(program, "hold_x", static_cast<float>(p.width) / static_cast<float>(p.grid.cellSide * p.grid.columns));
    setFloat(program, "hold_y", static_cast<float>(p.height) / static_cast<float>(p.grid.cellSide * p.grid.rows));
    bindSampler(program, 0, p.drawn, "drawn");
    bindSampler(program, 1, p.shown, "shown");
    bindSampler(program, 2, p.hold, "hold");
    drawScreenQuad(p.width, p.height);
    endOrtho();

    // The band pass's closing state again: units 1 and 2 as they were, unit 0 selected with
    // postTexture bound, no program, depth test on, modelview identity.
    ext.glUseProgramObjectARB(0);
    ext.glActiveTextureARB(GL_TEXTURE2_ARB);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unit2));
    ext.glActiveTextureARB(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unit1));
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, appState.postTexture);
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();
}

}  // namespace

bool prepareGentlePass(std::string* failure) {
    appState.gentlePass = new GentlePass;
    GentlePass& p = pass();
    p.width = appState.screenWidth;
    p.height = appState.screenHeight;
    p.grid = flash::makeCellGrid(p.width, p.height);  // the analyser's cells
    flash::ReversalLimiterSetup limiterSetup{p.grid};
    limiterSetup.threads = platform::computeThreads();  // the GL is idle while the limiter decides
    p.limiter = std::make_unique<flash::ReversalLimiter>(limiterSetup);
    const size_t pixelBytes = static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
    p.drawnPixels.resize(pixelBytes);
    p.shownPixels.resize(pixelBytes);
    const size_t cells = static_cast<size_t>(p.grid.cellCount());
    p.cellLight.resize(cells);
    p.holds.assign(cells, flash::CellHold{});

    p.drawn = makeTexture(p.width, p.height);
    p.shown = makeTexture(p.width, p.height);
    p.hold = makeTexture(p.grid.columns, p.grid.rows);
    glBindTexture(GL_TEXTURE_2D, 0);
    buildProgram(&p.blendProgram, coordinateSourceA, gentleBlendSource);
    if (!programWorks(p.blendProgram)) {
        *failure = "its shader program does not build";
        return false;
    }
    if (!windowReadsBack()) {
        *failure = "the window cannot be read back in the GL's own pixel layout";
        return false;
    }
    return true;
}

void drawGentleBandPass(int times, int32_t nowMs) {
    GentlePass& p = pass();
    drawBandPass(times);
    readWindow(&p.drawnPixels);
    flash::meanCellColours(p.grid, p.drawnPixels.data(), kNativeOrder, p.cellLight.data());
    const flash::LimiterFrame decided = p.limiter->limit(p.cellLight.data(), p.holds.data(), nowMs);
    p.lastFrame = {decided.heldCells, decided.heldShare};
    if (decided.heldCells == 0) {
        // All holds zero: the blend would give every pixel as drawn, and the window has them.
        std::swap(p.drawnPixels, p.shownPixels);
        return;
    }
    drawBlend();
    readWindow(&p.shownPixels);
}

GentleFrame lastGentleFrame() { return appState.gentlePass ? pass().lastFrame : GentleFrame{}; }

}  // namespace vesk
