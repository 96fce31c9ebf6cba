// Immediate mode: glBegin/glEnd and the vertex and current-attribute calls between them. Each vertex
// goes to the CPU vertex stage with the current colour and texture coordinate, straight into the batch.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"

#include <GLES3/gl3.h>

using namespace vesk::webgl;

extern "C" {

void vesk_glBegin(unsigned mode) {
    LayerContext& c = layer();
    // The block check comes before the mode check, so a bad mode inside an open block raises
    // GL_INVALID_OPERATION, not GL_INVALID_ENUM. Both early returns precede beginBlock, so a
    // refused call does not disturb the block already open.
    if (refusedInsideBlock(c)) return;
    if (!isPrimitiveMode(mode)) return raiseError(c, GL_INVALID_ENUM);
    beginBlock(c.stage, c.batch, mode);
}

void vesk_glEnd(void) {
    LayerContext& c = layer();
    // An unmatched glEnd returns here, before assembleBlock can touch the batch.
    if (!c.stage.inBlock) return raiseError(c, GL_INVALID_OPERATION);
    assembleBlock(c.stage, c.batch);
}

// GL ignores a vertex given outside glBegin/glEnd.
#define VESK_VERTEX(x, y, z, w)                                             \
    LayerContext& c = layer();                                              \
    if (c.stage.inBlock) addVertex(c.stage, c.batch, float(x), float(y), float(z), float(w))

// The macro declares a local c, so it fits only once in a function body. Coordinates not given
// become z = 0 and w = 1: glVertex2i(3, 4) hands addVertex 3.0, 4.0, 0.0, 1.0.
void vesk_glVertex2f(float x, float y) { VESK_VERTEX(x, y, 0, 1); }
void vesk_glVertex2fv(const float* v) { VESK_VERTEX(v[0], v[1], 0, 1); }
void vesk_glVertex2i(int x, int y) { VESK_VERTEX(x, y, 0, 1); }
void vesk_glVertex3f(float x, float y, float z) { VESK_VERTEX(x, y, z, 1); }
void vesk_glVertex3fv(const float* v) { VESK_VERTEX(v[0], v[1], v[2], 1); }
void vesk_glVertex4f(float x, float y, float z, float w) { VESK_VERTEX(x, y, z, w); }
#undef VESK_VERTEX

// The other colour calls end here, those without alpha passing 1. There is no block check because
// GL lets the current colour change inside and outside glBegin/glEnd.
void vesk_glColor4f(float r, float g, float b, float a) { setColour(layer().stage, r, g, b, a); }
void vesk_glColor3f(float r, float g, float b) { vesk_glColor4f(r, g, b, 1.0f); }
void vesk_glColor3fv(const float* v) { vesk_glColor4f(v[0], v[1], v[2], 1.0f); }
void vesk_glColor4fv(const float* v) { vesk_glColor4f(v[0], v[1], v[2], v[3]); }
void vesk_glColor3ub(unsigned char r, unsigned char g, unsigned char b) {
    // Dividing by 255 maps 255 to exactly 1.0 and 51 to about 0.2.
    vesk_glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}
void vesk_glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    vesk_glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void vesk_glTexCoord2f(float s, float t) { setTexCoord(layer().stage, s, t); }
void vesk_glTexCoord2fv(const float* v) { vesk_glTexCoord2f(v[0], v[1]); }

// Stored as given, without scaling to unit length.
void vesk_glNormal3f(float x, float y, float z) {
    float* normal = layer().stage.normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}
void vesk_glNormal3fv(const float* v) { vesk_glNormal3f(v[0], v[1], v[2]); }

}  // extern "C"
