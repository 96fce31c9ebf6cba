// Every OpenGL 1.1 and GLU function the show calls and the layer defines, once: return type, name,
// parameters. Included (on purpose without an include guard) by a file that first defines
// VESK_GL_NAME(type, name, parameters): gl_system.h makes each name the layer's vesk_ twin,
// entry_points.h declares the twins, gl_signatures_check.cpp compares the two declarations.
// Plain C types stand for the GL typedefs (GLenum = unsigned, GLboolean = unsigned char, ...).

// Immediate mode
VESK_GL_NAME(void, glBegin, (unsigned mode))
VESK_GL_NAME(void, glEnd, (void))
VESK_GL_NAME(void, glVertex2f, (float x, float y))
VESK_GL_NAME(void, glVertex2fv, (const float* v))
VESK_GL_NAME(void, glVertex2i, (int x, int y))
VESK_GL_NAME(void, glVertex3f, (float x, float y, float z))
VESK_GL_NAME(void, glVertex3fv, (const float* v))
VESK_GL_NAME(void, glVertex4f, (float x, float y, float z, float w))
VESK_GL_NAME(void, glColor3f, (float r, float g, float b))
VESK_GL_NAME(void, glColor3fv, (const float* v))
VESK_GL_NAME(void, glColor4f, (float r, float g, float b, float a))
VESK_GL_NAME(void, glColor4fv, (const float* v))
VESK_GL_NAME(void, glColor3ub, (unsigned char r, unsigned char g, unsigned char b))
VESK_GL_NAME(void, glColor4ub, (unsigned char r, unsigned char g, unsigned char b, unsigned char a))
VESK_GL_NAME(void, glTexCoord2f, (float s, float t))
VESK_GL_NAME(void, glTexCoord2fv, (const float* v))
VESK_GL_NAME(void, glNormal3f, (float x, float y, float z))
VESK_GL_NAME(void, glNormal3fv, (const float* v))

// Matrices
VESK_GL_NAME(void, glMatrixMode, (unsigned mode))
VESK_GL_NAME(void, glLoadIdentity, (void))
VESK_GL_NAME(void, glLoadMatrixf, (const float* m))
VESK_GL_NAME(void, glMultMatrixf, (const float* m))
VESK_GL_NAME(void, glPushMatrix, (void))
VESK_GL_NAME(void, glPopMatrix, (void))
VESK_GL_NAME(void, glRotatef, (float angle, float x, float y, float z))
VESK_GL_NAME(void, glTranslatef, (float x, float y, float z))
VESK_GL_NAME(void, glScalef, (float x, float y, float z))
VESK_GL_NAME(void, glOrtho, (double left, double right, double bottom, double top, double zNear, double zFar))
VESK_GL_NAME(void, glFrustum, (double left, double right, double bottom, double top, double zNear, double zFar))

// State
VESK_GL_NAME(void, glEnable, (unsigned cap))
VESK_GL_NAME(void, glDisable, (unsigned cap))
VESK_GL_NAME(unsigned char, glIsEnabled, (unsigned cap))
VESK_GL_NAME(void, glBlendFunc, (unsigned sfactor, unsigned dfactor))
VESK_GL_NAME(void, glDepthMask, (unsigned char flag))
VESK_GL_NAME(void, glDepthFunc, (unsigned func))
VESK_GL_NAME(void, glCullFace, (unsigned mode))
VESK_GL_NAME(void, glFrontFace, (unsigned mode))
VESK_GL_NAME(void, glPolygonMode, (unsigned face, unsigned mode))
VESK_GL_NAME(void, glLineWidth, (float width))
VESK_GL_NAME(void, glHint, (unsigned target, unsigned mode))
VESK_GL_NAME(void, glFogf, (unsigned pname, float param))
VESK_GL_NAME(void, glFogi, (unsigned pname, int param))
VESK_GL_NAME(void, glFogfv, (unsigned pname, const float* params))
VESK_GL_NAME(void, glTexGeni, (unsigned coord, unsigned pname, int param))
VESK_GL_NAME(void, glColorMask, (unsigned char r, unsigned char g, unsigned char b, unsigned char a))

// Clearing and the viewport
VESK_GL_NAME(void, glClear, (unsigned mask))
VESK_GL_NAME(void, glClearColor, (float r, float g, float b, float a))
VESK_GL_NAME(void, glClearDepth, (double depth))
VESK_GL_NAME(void, glViewport, (int x, int y, int width, int height))

// Textures
VESK_GL_NAME(void, glGenTextures, (int n, unsigned* textures))
VESK_GL_NAME(void, glDeleteTextures, (int n, const unsigned* textures))
VESK_GL_NAME(void, glBindTexture, (unsigned target, unsigned texture))
VESK_GL_NAME(void, glTexImage2D, (unsigned target, int level, int internalFormat, int width, int height, int border,
                                  unsigned format, unsigned type, const void* pixels))
VESK_GL_NAME(void, glTexParameteri, (unsigned target, unsigned pname, int param))
VESK_GL_NAME(void, glTexParameterf, (unsigned target, unsigned pname, float param))
VESK_GL_NAME(void, glPixelStorei, (unsigned pname, int param))
VESK_GL_NAME(void, glReadPixels,
             (int x, int y, int width, int height, unsigned format, unsigned type, void* pixels))

// Queries and synchronisation
VESK_GL_NAME(void, glGetFloatv, (unsigned pname, float* params))
VESK_GL_NAME(void, glGetIntegerv, (unsigned pname, int* params))
VESK_GL_NAME(unsigned, glGetError, (void))
VESK_GL_NAME(const unsigned char*, glGetString, (unsigned name))
VESK_GL_NAME(void, glFlush, (void))
VESK_GL_NAME(void, glFinish, (void))

// GLU
VESK_GL_NAME(void, gluPerspective, (double fovy, double aspect, double zNear, double zFar))
VESK_GL_NAME(void, gluLookAt, (double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                               double upX, double upY, double upZ))
VESK_GL_NAME(void, gluOrtho2D, (double left, double right, double bottom, double top))
VESK_GL_NAME(int, gluBuild2DMipmaps, (unsigned target, int internalFormat, int width, int height, unsigned format,
                                      unsigned type, const void* data))
