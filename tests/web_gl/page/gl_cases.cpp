// The test page's cases: each draws one behaviour of the layer with the very GL names the show uses
// (through platform/gl.h) on a 64x64 WebGL 2 canvas; test_web_gl.py runs them in headless Chromium and
// checks the pixels, matrices and counters they leave.
#include "platform/gl.h"
#include "platform/gl_extensions.h"
#include "platform/web/gl/web_gl.h"
#include "bench/web_gl/block_streams.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;
std::vector<unsigned char> pixels(kSize * kSize * 4);
std::string lastLog;
float matrices[32];
vesk::GLExtensions ext;

template <typename F>
void fetch(F& f, const char* name) {
    f = reinterpret_cast<F>(vesk::webgl::procAddress(name));
}

void fetchExtensions() {
    fetch(ext.glActiveTextureARB, "glActiveTextureARB");
    fetch(ext.glGenFramebuffersEXT, "glGenFramebuffersEXT");
    fetch(ext.glBindFramebufferEXT, "glBindFramebufferEXT");
    fetch(ext.glGenRenderbuffersEXT, "glGenRenderbuffersEXT");
    fetch(ext.glBindRenderbufferEXT, "glBindRenderbufferEXT");
    fetch(ext.glRenderbufferStorageEXT, "glRenderbufferStorageEXT");
    fetch(ext.glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
    fetch(ext.glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
    fetch(ext.glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
    fetch(ext.glCreateShaderObjectARB, "glCreateShaderObjectARB");
    fetch(ext.glShaderSourceARB, "glShaderSourceARB");
    fetch(ext.glCompileShaderARB, "glCompileShaderARB");
    fetch(ext.glCreateProgramObjectARB, "glCreateProgramObjectARB");
    fetch(ext.glAttachObjectARB, "glAttachObjectARB");
    fetch(ext.glLinkProgramARB, "glLinkProgramARB");
    fetch(ext.glUseProgramObjectARB, "glUseProgramObjectARB");
    fetch(ext.glGetUniformLocationARB, "glGetUniformLocationARB");
    fetch(ext.glUniform1fARB, "glUniform1fARB");
    fetch(ext.glUniform1i, "glUniform1i");
}

void quad(float x0, float y0, float x1, float y1) {
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x0, y1);
}

GLuint makeTexture(int width, int height, const std::vector<unsigned char>& rgba, GLint minFilter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

// Every case starts from a fresh layer on a black canvas with identity matrices.
void reset() {
    std::string missing;
    vesk::webgl::attachContext(kSize, kSize, &missing);
    fetchExtensions();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---- the cases ----

// A colour set before glBegin and colours set between vertices reach every later vertex.
void colourCarried() {
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    quad(-1.0f, -1.0f, -0.34f, 1.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    quad(-0.34f, -1.0f, 0.34f, 1.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    quad(0.34f, -1.0f, 1.0f, 1.0f);
    glEnd();
}

// A regular hexagon of radius 0.8 as one GL_POLYGON.
void polygon() {
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 6; ++i) {
        const float a = 3.14159265f / 3.0f * float(i);
        glVertex2f(0.8f * std::cos(a), 0.8f * std::sin(a));
    }
    glEnd();
}

// gluPerspective and gluLookAt multiply onto what is there; a white quad at the looked-at point.
void lookAtPerspective() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(1.0f, 1.0f, 1.0f);
    gluPerspective(45.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, 0.0f);
    glRotatef(0.0f, 0.0f, 0.0f, 1.0f);
    gluLookAt(3.0, 4.0, 10.0, 1.0, 2.0, -1.0, 0.0, 1.0, 0.0);
    glGetFloatv(GL_PROJECTION_MATRIX, matrices);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrices + 16);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(1.0f, 2.0f, -1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, 0.5f, 0.0f);
    glVertex3f(-0.5f, 0.5f, 0.0f);
    glEnd();
    glPopMatrix();
}

// Matrices set by a translation first, then the two GLU helpers, for the composition check.
void composedMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(0.25f, -0.5f, 0.0f);
    gluPerspective(60.0, 1.5, 0.5, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(2.0f, 1.0f, 1.0f);
    gluLookAt(1.0, 2.0, 3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    glGetFloatv(GL_PROJECTION_MATRIX, matrices);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrices + 16);
}

// A 64x64 texture of one-texel red/blue checks drawn four times smaller: every mipmap level below the
// base is a uniform purple, the base level alternates.
void mipmaps() {
    std::vector<unsigned char> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &rgba[size_t((y * 64 + x) * 4)];
            const bool red = (x + y) % 2 == 0;
            p[0] = red ? 255 : 0;
            p[1] = 0;
            p[2] = red ? 0 : 255;
            p[3] = 255;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    quad(-0.25f, -0.25f, 0.25f, 0.25f);  // 16x16 pixels
    glEnd();
}

// Sphere-map coordinates of a small quad near (0, 0, -5) in eye space, with a non-uniform scale and a
// rotation in the modelview: the texture's red and green channels are its s and t.
void sphereMap() {
    std::vector<unsigned char> rgba(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &rgba[size_t((y * 256 + x) * 4)];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 0;
            p[3] = 255;
        }
    makeTexture(256, 256, rgba, GL_NEAREST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.05, 0.05, -0.05, 0.05, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    glScalef(2.0f, 1.0f, 1.0f);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    const float normal[3] = {0.3f, 0.4f, 0.866f};
    glBegin(GL_QUADS);
    glNormal3fv(normal);
    glVertex3f(-0.02f, -0.04f, 0.0f);
    glVertex3f(0.02f, -0.04f, 0.0f);
    glVertex3f(0.02f, 0.04f, 0.0f);
    glVertex3f(-0.02f, 0.04f, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

// A horizontal and a vertical white line of the given width, crossing off centre: the horizontal one
// at window row 16.25, the vertical one at window column 48.25, away from pixel edges and centres.
void wideLines(float width) {
    glLineWidth(width);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(-0.9f, -0.4921875f);
    glVertex2f(0.9f, -0.4921875f);
    glVertex2f(0.5078125f, -0.9f);
    glVertex2f(0.5078125f, 0.9f);
    glEnd();
}

// A 3-pixel line, blended, smoothed or not: smoothed, its edges fade instead of stopping.
void smoothLine(bool smooth) {
    if (smooth) glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(3.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(-0.9f, -0.9f);
    glVertex2f(0.9f, 0.7f);
    glEnd();
}

// A quad and a triangle in line mode: only their edges, not their insides nor the quad's diagonal.
void polygonModeLine() {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.6f, 0.6f);
    glVertex2f(0.9f, 0.6f);
    glVertex2f(0.9f, 0.9f);
    glEnd();
}

// Linear fog toward red over eye depth 0..10 on a white quad at depth 5: half fogged.
void fog() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, red);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 10.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, -5.0f);
    glVertex3f(0.0f, -1.0f, -5.0f);
    glVertex3f(0.0f, 1.0f, -5.0f);
    glVertex3f(-1.0f, 1.0f, -5.0f);
    glEnd();
    glDisable(GL_FOG);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, -1.0f, -5.0f);
    glVertex3f(1.0f, -1.0f, -5.0f);
    glVertex3f(1.0f, 1.0f, -5.0f);
    glVertex3f(0.0f, 1.0f, -5.0f);
    glEnd();
}

// The offscreen target as the show makes it, bound for drawing: a 24-bit depth renderbuffer with a
// 1024x1024 colour texture made from RGB float data of no contents, which is left bound.
void bindSceneTarget() {
    GLuint fbo = 0, depth = 0, colour = 0;
    ext.glGenFramebuffersEXT(1, &fbo);
    ext.glGenRenderbuffersEXT(1, &depth);
    ext.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
    ext.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, 1024, 1024);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 1024, 1024, 0, GL_RGB, GL_FLOAT, nullptr);
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    ext.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour, 0);
    ext.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
}

// Draws a far red and a nearer green quad with the depth test on into the scene target, in the order
// near first, then copies the result to the canvas. Returns the target's status.
int depth24() {
    bindSceneTarget();
    const int status = int(ext.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT));
    glViewport(0, 0, 1024, 1024);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, -0.5f);
    glVertex3f(0.5f, -0.5f, -0.5f);
    glVertex3f(0.5f, 0.5f, -0.5f);
    glVertex3f(-0.5f, 0.5f, -0.5f);
    glColor3f(1.0f, 0.0f, 0.0f);
    quad(-1.0f, -1.0f, 1.0f, 1.0f);  // z = 0: behind the green quad (depth grows into the screen)
    glEnd();
    glDisable(GL_DEPTH_TEST);
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, kSize, kSize);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    quad(-1.0f, -1.0f, 1.0f, 1.0f);
    glEnd();
    return status;
}

// Drawing into a texture while sampling it, as the cards and discs do with the scene picture: red on
// the left half of a 64x64 target, then the left half copied onto the right half by a textured quad
// sampling the target itself; the target is then shown on the canvas.
void feedback() {
    GLuint fbo = 0, target = 0;
    ext.glGenFramebuffersEXT(1, &fbo);
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, kSize, kSize, 0, GL_RGB, GL_FLOAT, nullptr);
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    ext.glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    quad(-1.0f, -1.0f, 0.0f, 1.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, -1.0f);
    glTexCoord2f(0.5f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.5f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glBegin(GL_QUADS);
    quad(-1.0f, -1.0f, 1.0f, 1.0f);
    glEnd();
}

// Blocks of one quad each in a 10x10 grid with their own colour; with `split` set the blend function
// is set again to another value every tenth block, with `flushEach` the layer is flushed after every
// block. Returns the draws the layer issued for the grid.
int batching(bool split, bool flushEach) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    const unsigned before = vesk::webgl::drawCallCount();
    for (int i = 0; i < 100; ++i) {
        if (split && i % 10 == 0) glBlendFunc(i % 20 == 0 ? GL_ONE : GL_SRC_ALPHA, GL_ZERO);
        const float x = -1.0f + 0.2f * float(i % 10), y = -1.0f + 0.2f * float(i / 10);
        glColor4f(float(i % 10) / 9.0f, float(i / 10) / 9.0f, 0.5f, 1.0f);
        glPushMatrix();
        glTranslatef(x, y, 0.0f);
        glBegin(GL_QUADS);
        quad(0.0f, 0.0f, 0.15f, 0.15f);
        glEnd();
        glPopMatrix();
        if (flushEach) vesk::webgl::flush();
    }
    vesk::webgl::flush();
    return int(vesk::webgl::drawCallCount() - before);
}

// The errors the layer raises for what it refuses, and WebGL's own passed through.
int errors(int which) {
    while (glGetError() != GL_NO_ERROR) {
    }
    switch (which) {
    case 0:  // the hints the show gives
        glHint(GL_FOG_HINT, GL_NICEST);
        glHint(GL_FOG_HINT, GL_DONT_CARE);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
        break;
    case 1: glHint(GL_FOG_HINT, GL_LINEAR); break;            // not a hint mode
    case 2: glEnable(GL_LIGHTING); break;                      // not offered by the layer
    case 3: glBegin(GL_QUADS); glEnable(GL_BLEND); glEnd(); break;  // state change inside a block
    case 4: glEnd(); break;                                    // no block open
    case 5: glPopMatrix(); break;                              // nothing pushed
    case 6: {  // WebGL's own refusal of a parameter name, passed through
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, 0x1234, 0);
        break;
    }
    case 7: glBegin(0x1234); break;                            // not a primitive
    }
    const int first = int(glGetError());
    const int second = int(glGetError());
    return first | (second << 16);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int vesk_test_init() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.antialias = false;
    attributes.depth = true;
    attributes.preserveDrawingBuffer = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 0;
    emscripten_webgl_make_context_current(context);
    std::string missing;
    if (!vesk::webgl::attachContext(kSize, kSize, &missing)) {
        lastLog = missing;
        return 0;
    }
    return 1;
}

// Runs one case; returns what the case returns (0 for the picture-only cases).
EMSCRIPTEN_KEEPALIVE int vesk_test_run(const char* name, float parameter) {
    reset();
    const std::string n = name;
    int result = 0;
    if (n == "colour_carried") colourCarried();
    else if (n == "polygon") polygon();
    else if (n == "look_at_perspective") lookAtPerspective();
    else if (n == "composed_matrices") composedMatrices();
    else if (n == "mipmaps") mipmaps();
    else if (n == "sphere_map") sphereMap();
    else if (n == "wide_lines") wideLines(parameter);
    else if (n == "smooth_line") smoothLine(parameter != 0.0f);
    else if (n == "polygon_mode_line") polygonModeLine();
    else if (n == "fog") fog();
    else if (n == "feedback") feedback();
    else if (n == "depth24") result = depth24();
    else if (n == "batching") result = batching(parameter == 1.0f || parameter == 3.0f, parameter >= 2.0f);
    else if (n == "errors") return errors(int(parameter));
    else return -1;
    vesk::webgl::flush();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return result;
}

// The canvas as read back after the last case: 64 rows from the bottom, RGBA.
EMSCRIPTEN_KEEPALIVE const unsigned char* vesk_test_pixels() { return pixels.data(); }

// The projection (0..15) and modelview (16..31) matrices a matrix case read back.
EMSCRIPTEN_KEEPALIVE const float* vesk_test_matrices() { return matrices; }

EMSCRIPTEN_KEEPALIVE int vesk_test_gl_error() { return int(glGetError()); }

// Compiles and links one of the show's programs from its two sources as the show does; returns 1
// when linked (else the info logs are kept for vesk_test_log), then draws a full-canvas quad with
// it over a 2x2 texture of the given colour, with its uniforms set by name.
EMSCRIPTEN_KEEPALIVE int vesk_test_show_program(const char* vertexSource, const char* fragmentSource,
                                                float r, float g, float b, float a, int times) {
    reset();
    const GLhandleARB vs = ext.glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    ext.glShaderSourceARB(vs, 1, &vertexSource, nullptr);
    ext.glCompileShaderARB(vs);
    const GLhandleARB fs = ext.glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    ext.glShaderSourceARB(fs, 1, &fragmentSource, nullptr);
    ext.glCompileShaderARB(fs);
    const GLhandleARB program = ext.glCreateProgramObjectARB();
    ext.glAttachObjectARB(program, vs);
    ext.glAttachObjectARB(program, fs);
    ext.glLinkProgramARB(program);
    auto status = reinterpret_cast<PFNGLGETOBJECTPARAMETERIVARBPROC>(vesk::webgl::procAddress("glGetObjectParameterivARB"));
    auto infoLog = reinterpret_cast<PFNGLGETINFOLOGARBPROC>(vesk::webgl::procAddress("glGetInfoLogARB"));
    GLint linked = 0;
    status(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        char log[2048] = {};
        lastLog.clear();
        for (GLhandleARB object : {vs, fs, program}) {
            infoLog(object, sizeof log, nullptr, log);
            lastLog += log;
        }
        return 0;
    }
    const unsigned char c[4] = {static_cast<unsigned char>(r * 255.0f + 0.5f), static_cast<unsigned char>(g * 255.0f + 0.5f),
                                static_cast<unsigned char>(b * 255.0f + 0.5f), static_cast<unsigned char>(a * 255.0f + 0.5f)};
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), c, c + 4);
    ext.glActiveTextureARB(GL_TEXTURE1_ARB);
    makeTexture(2, 2, std::vector<unsigned char>(16, 0), GL_NEAREST);  // no displacement
    ext.glActiveTextureARB(GL_TEXTURE0_ARB);
    makeTexture(2, 2, rgba, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    ext.glUseProgramObjectARB(program);
    for (const char* sampler : {"tex", "texunit0"}) ext.glUniform1i(ext.glGetUniformLocationARB(program, sampler), 0);
    ext.glUniform1i(ext.glGetUniformLocationARB(program, "texunit1"), 1);
    ext.glUniform1i(ext.glGetUniformLocationARB(program, "times"), times);
    ext.glUniform1fARB(ext.glGetUniformLocationARB(program, "alpha"), 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kSize, 0.0, kSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(0, 0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(kSize, 0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(kSize, kSize);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(0, kSize);
    glEnd();
    ext.glUseProgramObjectARB(0);
    vesk::webgl::flush();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return 1;
}

EMSCRIPTEN_KEEPALIVE int vesk_test_has_entry(const char* name) {
    return vesk::webgl::procAddress(name) != nullptr;
}

EMSCRIPTEN_KEEPALIVE int vesk_test_has_extension(const char* name) { return vesk::webgl::hasExtension(name); }

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Times one of the show's heaviest block streams into a 1024x1024 target like the scene target:
// [0] milliseconds to send the blocks through the layer, [1] to send and draw them (flush, glFinish
// and a one-pixel read), [2] the WebGL draws one sending took: medians over `repeats` sendings after
// a first one, as a frame of the show sees them once it runs; [3] the time to send the first one,
// which grows the layer's arrays and runs before the browser has compiled the hot code again with
// its optimising compiler.
EMSCRIPTEN_KEEPALIVE const double* vesk_test_bench(int stream, int repeats) {
    static double result[4];
    reset();
    const auto which = static_cast<vesk::bench::BlockStream>(stream);
    bindSceneTarget();
    const unsigned texture = vesk::bench::makeSpriteTexture();
    vesk::bench::beginStream(which, 1024, 1024, texture);
    unsigned char pixel[4];
    std::vector<double> sendMs, drawMs;
    unsigned draws = 0;
    for (int i = 0; i <= repeats; ++i) {
        const unsigned drawsBefore = vesk::webgl::drawCallCount();
        const double start = emscripten_get_now();
        vesk::bench::sendStream(which);
        const double sent = emscripten_get_now();
        vesk::webgl::flush();
        glFinish();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        const double drawn = emscripten_get_now();
        if (i == 0) {
            result[3] = sent - start;
            continue;
        }
        sendMs.push_back(sent - start);
        drawMs.push_back(drawn - start);
        draws = vesk::webgl::drawCallCount() - drawsBefore;
    }
    result[0] = median(sendMs);
    result[1] = median(drawMs);
    result[2] = draws;
    ext.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return result;
}

EMSCRIPTEN_KEEPALIVE const char* vesk_test_log() { return lastLog.c_str(); }

}  // extern "C"
