// The gentle pass's GL side. The band pass draws onto the window as it does without the pass; the
// window is read back in the GL's own pixel layout (the cheapest read there is), each cell's mean
// taken on the CPU, and the limiter decides the holds. A frame with no cell held stays as the band
// pass drew it, and its pixels are the previous output for the next frame, so on most frames the
// pass costs one read-back and the cells' means. A frame that holds something has its held cells
// blended on the CPU, on the limiter's threads, in the buffer it was read into, and the rows of
// cells that hold anything are uploaded and drawn over the window. Everything the pass decides is
// the limiter's; this file only moves pictures.
#include "render/gentle_pass.h"

#include "flash/cell_grid.h"
#include "flash/held_picture.h"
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
    std::vector<uint8_t> shownPixels;  // the output, native layout: the frame as drawn, its held cells blended
    GLuint shown = 0;                  // shownPixels' held rows, uploaded to be drawn; the window's size
    ShaderProgram outputProgram{};
    std::vector<flash::LinearRgb> cellLight;
    std::vector<flash::CellHold> holds;
    GentleFrame lastFrame;
};

namespace {

GentlePass& pass() { return *appState.gentlePass; }

// The whole window, in the native layout.
void readWindow(std::vector<uint8_t>* pixels) {
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);  // rows of whole pixels are aligned already
    glReadPixels(0, 0, pass().width, pass().height, VESK_GL_NATIVE_PIXELS, GL_UNSIGNED_BYTE, pixels->data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

// Whether the whole-window read the pass makes each frame works on this GL: a driver that does not
// take the native layout would refuse it with an error and leave the limiter seeing black.
bool windowReadsBack() {
    while (glGetError() != GL_NO_ERROR) {
    }
    readWindow(&pass().drawnPixels);
    return glGetError() == GL_NO_ERROR;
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

// The rows of cells [first, end) that hold anything (end 0 when none does).
void heldCellRows(int* first, int* end) {
    const GentlePass& p = pass();
    *first = 0;
    *end = 0;
    for (int row = 0; row < p.grid.rows; ++row) {
        const flash::CellHold* cells = &p.holds[static_cast<size_t>(row) * static_cast<size_t>(p.grid.columns)];
        if (std::any_of(cells, cells + p.grid.columns, [](const flash::CellHold& h) { return h.held(); })) {
            if (*end == 0) *first = row;
            *end = row + 1;
        }
    }
}

// Pixel rows [first, end) of the output (rows counted from the window's bottom, as read back)
// uploaded and drawn over the window, texel for pixel.
void drawOutputRows(int first, int end) {
    GentlePass& p = pass();
    const GLExtensions& ext = appState.glExt;
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, p.shown);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, p.width, end - first, VESK_GL_NATIVE_PIXELS, GL_UNSIGNED_BYTE,
                    p.shownPixels.data() + static_cast<size_t>(first) * static_cast<size_t>(p.width) * 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    beginScreenOrtho(p.width, p.height);
    ext.glUseProgramObjectARB(p.outputProgram.program);
    ext.glUniform1i(ext.glGetUniformLocationARB(p.outputProgram.program, "shown"), 0);
    const float bottom = static_cast<float>(first) / static_cast<float>(p.height);
    const float top = static_cast<float>(end) / static_cast<float>(p.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, bottom);
    glVertex2i(0, first);
    glTexCoord2f(1.0f, bottom);
    glVertex2i(p.width, first);
    glTexCoord2f(1.0f, top);
    glVertex2i(p.width, end);
    glTexCoord2f(0.0f, top);
    glVertex2i(0, end);
    glEnd();
    endOrtho();

    // The band pass's closing state again: unit 0 selected with postTexture bound, no program,
    // depth test on, modelview identity.
    ext.glUseProgramObjectARB(0);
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

    // Made in the native layout, so that uploads in it are copies: an RGBA texture took a
    // conversion of every texel on Mesa.
    p.shown = createClampedTexture(p.width, p.height, GL_NEAREST, GL_RGBA, VESK_GL_NATIVE_PIXELS, GL_UNSIGNED_BYTE);
    glBindTexture(GL_TEXTURE_2D, 0);
    buildProgram(&p.outputProgram, coordinateSourceA, gentleOutputSource);
    if (!programWorks(p.outputProgram)) {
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
    const size_t columns = static_cast<size_t>(p.grid.columns);
    p.limiter->workers().run(static_cast<size_t>(p.grid.cellCount()), columns, [&](int, size_t first, size_t end) {
        flash::meanCellColours(p.grid, p.drawnPixels.data(), kNativeOrder, p.cellLight.data(),
                               static_cast<int>(first / columns), static_cast<int>(end / columns));
    });
    const flash::LimiterFrame decided = p.limiter->limit(p.cellLight.data(), p.holds.data(), nowMs);
    p.lastFrame = {decided.heldCells, decided.heldShare};
    // The frame as drawn becomes the output; drawnPixels keeps the last output until the next read.
    std::swap(p.drawnPixels, p.shownPixels);
    if (decided.heldCells == 0) return;  // every cell as drawn, and the window has them
    int firstRow = 0, endRow = 0;
    heldCellRows(&firstRow, &endRow);
    // The held cells blended in place with the last output.
    p.limiter->workers().run(static_cast<size_t>(p.grid.cellCount()), columns, [&](int, size_t first, size_t end) {
        flash::blendHeldCells(p.grid, p.holds.data(), p.drawnPixels.data(), p.shownPixels.data(),
                              static_cast<int>(first / columns), static_cast<int>(end / columns));
    });
    // Outside the held rows the window already shows the output: every cell there is as drawn.
    drawOutputRows(firstRow * p.grid.cellSide, std::min(p.height, endRow * p.grid.cellSide));
}

GentleFrame lastGentleFrame() { return appState.gentlePass ? pass().lastFrame : GentleFrame{}; }

}  // namespace vesk
