// The matrix calls: the mode, the two stacks and the products multiplied onto the current matrix. The
// tops of the stacks live in the vertex stage, which transforms every vertex when it is given.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/legacy_enums.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

using namespace vesk::webgl;

namespace {

// Applies the GL matrix calls to whichever of the two matrices the current mode selects. An entry
// point first gives up if refusedInsideBlock says so, then checks what it was given, and one that
// edits the matrix ends with matricesChanged so that the vertex stage learns of the edit. Products
// go through multiplyCurrent, while loads and pops overwrite the matrix directly. The stack
// vectors hold only saved matrices, the current one being kept apart from them.
Mat4& currentMatrix(LayerContext& c) {
    return c.matrixMode == legacy::PROJECTION ? c.stage.projection : c.stage.modelview;
}

void multiplyCurrent(LayerContext& c, const Mat4& m) {
    Mat4& current = currentMatrix(c);
    // The new factor goes on the right, so the call made last acts on a vertex first: glTranslatef
    // then glRotatef turns the vertex and then moves it.
    current = multiply(current, m);
    matricesChanged(c.stage);
}

}  // namespace

extern "C" {

void vesk_glMatrixMode(unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // The texture matrix is not carried: refused rather than silently ignored.
    if (mode != legacy::MODELVIEW && mode != legacy::PROJECTION) return raiseError(c, GL_INVALID_ENUM);
    c.matrixMode = mode;
}

void vesk_glLoadIdentity(void) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    currentMatrix(c) = identityMatrix();
    matricesChanged(c.stage);
}

void vesk_glLoadMatrixf(const float* m) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    std::copy(m, m + 16, currentMatrix(c).begin());
    matricesChanged(c.stage);
}

void vesk_glMultMatrixf(const float* m) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    Mat4 factor;
    std::copy(m, m + 16, factor.begin());
    multiplyCurrent(c, factor);
}

void vesk_glPushMatrix(void) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    std::vector<Mat4>& stack = c.matrixMode == legacy::PROJECTION ? c.projectionStack : c.modelviewStack;
    // The current matrix counts towards the depth but is not in the vector. Were the limit 4,
    // three pushes would succeed and the fourth would raise the error, leaving the stack as it
    // was.
    if (stack.size() + 1 >= kMatrixStackDepth) return raiseError(c, legacy::STACK_OVERFLOW);
    // A copy is saved and the current matrix stays as it is, so matricesChanged is not needed.
    stack.push_back(currentMatrix(c));
}

void vesk_glPopMatrix(void) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    std::vector<Mat4>& stack = c.matrixMode == legacy::PROJECTION ? c.projectionStack : c.modelviewStack;
    if (stack.empty()) return raiseError(c, legacy::STACK_UNDERFLOW);
    currentMatrix(c) = stack.back();
    stack.pop_back();
    matricesChanged(c.stage);
}

void vesk_glRotatef(float angle, float x, float y, float z) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c)) multiplyCurrent(c, rotationMatrix(angle, x, y, z));
}
void vesk_glTranslatef(float x, float y, float z) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c)) multiplyCurrent(c, translationMatrix(x, y, z));
}
void vesk_glScalef(float x, float y, float z) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c)) multiplyCurrent(c, scaleMatrix(x, y, z));
}

void vesk_glOrtho(double left, double right, double bottom, double top, double zNear, double zFar) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // orthoMatrix divides by these three differences, so equal bounds are refused before the
    // current matrix is touched.
    if (left == right || bottom == top || zNear == zFar) return raiseError(c, GL_INVALID_VALUE);
    multiplyCurrent(c, orthoMatrix(left, right, bottom, top, zNear, zFar));
}

void vesk_glFrustum(double left, double right, double bottom, double top, double zNear, double zFar) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar)
        return raiseError(c, GL_INVALID_VALUE);
    multiplyCurrent(c, frustumMatrix(left, right, bottom, top, zNear, zFar));
}

}  // extern "C"
