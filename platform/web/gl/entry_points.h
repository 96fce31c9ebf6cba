// The layer's own definitions of the OpenGL 1.1 and GLU functions the show calls. gl_system.h renames
// each gl*/glu* name to its vesk_ twin before the system's GL headers declare it, so the portable code
// compiles unchanged and lands here. Plain C types stand for the GL typedefs (GLenum = unsigned, GLboolean
// = unsigned char, ...); gl_signatures_check.cpp makes the compiler compare them with the declarations.
#pragma once

extern "C" {

void vesk_glBegin(unsigned mode);
void vesk_glEnd(void);
void vesk_glVertex2f(float x, float y);
void vesk_glVertex2fv(const float* v);
void vesk_glVertex2i(int x, int y);
void vesk_glVertex3f(float x, float y, float z);
void vesk_glVertex3fv(const float* v);
void vesk_glVertex4f(float x, float y, float z, float w);
void vesk_glColor3f(float r, float g, float b);
void vesk_glColor3fv(const float* v);
void vesk_glColor4f(float r, float g, float b, float a);
void vesk_glColor4fv(const float* v);
void vesk_glColor3ub(unsigned char r, unsigned char g, unsigned char b);
void vesk_glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void vesk_glTexCoord2f(float s, float t);
void vesk_glTexCoord2fv(const float* v);
void vesk_glNormal3f(float x, float y, float z);
void vesk_glNormal3fv(const float* v);

void vesk_glMatrixMode(unsigned mode);
void vesk_glLoadIdentity(void);
void vesk_glLoadMatrixf(const float* m);
void vesk_glMultMatrixf(const float* m);
void vesk_glPushMatrix(void);
void vesk_glPopMatrix(void);
void vesk_glRotatef(float angle, float x, float y, float z);
void vesk_glTranslatef(float x, float y, float z);
void vesk_glScalef(float x, float y, float z);
void vesk_glOrtho(double left, double right, double bottom, double top, double zNear, double zFar);
void vesk_glFrustum(double left, double right, double bottom, double top, double zNear, double zFar);

void vesk_glEnable(unsigned cap);
void vesk_glDisable(unsigned cap);
unsigned char vesk_glIsEnabled(unsigned cap);
void vesk_glBlendFunc(unsigned sfactor, unsigned dfactor);
void vesk_glDepthMask(unsigned char flag);
void vesk_glDepthFunc(unsigned func);
void vesk_glCullFace(unsigned mode);
void vesk_glFrontFace(unsigned mode);
void vesk_glPolygonMode(unsigned face, unsigned mode);
void vesk_glLineWidth(float width);
void vesk_glHint(unsigned target, unsigned mode);
void vesk_glFogf(unsigned pname, float param);
void vesk_glFogi(unsigned pname, int param);
void vesk_glFogfv(unsigned pname, const float* params);
void vesk_glTexGeni(unsigned coord, unsigned pname, int param);
void vesk_glColorMask(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

void vesk_glClear(unsigned mask);
void vesk_glClearColor(float r, float g, float b, float a);
void vesk_glClearDepth(double depth);
void vesk_glViewport(int x, int y, int width, int height);

void vesk_glGenTextures(int n, unsigned* textures);
void vesk_glDeleteTextures(int n, const unsigned* textures);
void vesk_glBindTexture(unsigned target, unsigned texture);
void vesk_glTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                       unsigned format, unsigned type, const void* pixels);
void vesk_glTexParameteri(unsigned target, unsigned pname, int param);
void vesk_glTexParameterf(unsigned target, unsigned pname, float param);
void vesk_glPixelStorei(unsigned pname, int param);
void vesk_glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels);

void vesk_glGetFloatv(unsigned pname, float* params);
void vesk_glGetIntegerv(unsigned pname, int* params);
unsigned vesk_glGetError(void);
const unsigned char* vesk_glGetString(unsigned name);
void vesk_glFlush(void);
void vesk_glFinish(void);

void vesk_gluPerspective(double fovy, double aspect, double zNear, double zFar);
void vesk_gluLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                    double upX, double upY, double upZ);
void vesk_gluOrtho2D(double left, double right, double bottom, double top);
int vesk_gluBuild2DMipmaps(unsigned target, int internalFormat, int width, int height, unsigned format,
                           unsigned type, const void* data);

}  // extern "C"
