// The extension entry points the show fetches by name (multitexture, framebuffer objects, shader
// objects) over their WebGL 2 counterparts, the extension string the layer reports, and glGetString.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/shader_dialect.h"
#include "platform/web/gl/web_gl.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>

using namespace vesk::webgl;

namespace {

// hasExtension searches this list and vesk_glGetString returns it, so both answers come from one
// place. Names are separated by single spaces, and the two literals join into one string, which is
// why the first ends in a space.
const char kExtensions[] =
    "GL_ARB_multitexture GL_EXT_framebuffer_object GL_ARB_shader_objects GL_ARB_vertex_shader "
    "GL_ARB_fragment_shader GL_ARB_shading_language_100";
const char kVersion[] = "1.1 Vesk WebGL layer";

// ---- Multitexture ----

void activeTexture(GLenum unit) {
    LayerContext& c = layer();
    // The subtraction is unsigned, so a value below GL_TEXTURE0 wraps to a huge index and fails
    // the same test as one that is too high. The pending batch is not drawn here: selecting a unit
    // changes neither what is bound nor what a draw samples.
    const unsigned index = unit - GL_TEXTURE0;
    if (index >= unsigned(kTextureUnits)) return raiseError(c, GL_INVALID_ENUM);
    c.activeUnit = index;
    glActiveTexture(unit);
}

// ---- Framebuffer objects: whatever changes the drawing target draws the pending batch first ----

GLboolean isRenderbuffer(GLuint r) { return glIsRenderbuffer(r); }
void bindRenderbuffer(GLenum target, GLuint r) { glBindRenderbuffer(target, r); }
void deleteRenderbuffers(GLsizei n, const GLuint* r) {
    // The pending blocks may need this renderbuffer as an attachment of their target, so they are
    // drawn while it still exists.
    flushBatch(layer());
    glDeleteRenderbuffers(n, r);
}
void genRenderbuffers(GLsizei n, GLuint* r) { glGenRenderbuffers(n, r); }
void renderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height) {
    // New storage discards the old contents, so blocks that belong to the old storage have to be
    // drawn before it is replaced.
    flushBatch(layer());
    glRenderbufferStorage(target, format, width, height);
}
void getRenderbufferParameteriv(GLenum target, GLenum pname, GLint* params) {
    glGetRenderbufferParameteriv(target, pname, params);
}
GLboolean isFramebuffer(GLuint f) { return glIsFramebuffer(f); }
void bindFramebuffer(GLenum target, GLuint f) {
    LayerContext& c = layer();
    // This comes before both the bind and the change of drawTarget: the waiting blocks belong to
    // the old framebuffer, and flushBatch compares drawTarget with the bound textures to detect a
    // feedback loop.
    flushBatch(c);
    glBindFramebuffer(target, f);
    c.boundFramebuffer = f;
    const auto colour = c.framebufferColour.find(f);
    // drawTarget is the colour texture recorded for this framebuffer, or 0 for the default
    // framebuffer and for one with no recorded texture. With 0, useFeedbackCopy returns at once
    // and no copy is made.
    c.drawTarget = f != 0 && colour != c.framebufferColour.end() ? colour->second : 0;
}
void deleteFramebuffers(GLsizei n, const GLuint* f) {
    flushBatch(layer());
    glDeleteFramebuffers(n, f);
}
void genFramebuffers(GLsizei n, GLuint* f) { glGenFramebuffers(n, f); }
GLenum checkFramebufferStatus(GLenum target) { return glCheckFramebufferStatus(target); }
// WebGL has no one- or three-dimensional textures to attach.
void framebufferTexture1D(GLenum, GLenum, GLenum, GLuint, GLint) { raiseError(layer(), GL_INVALID_OPERATION); }
void framebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
    LayerContext& c = layer();
    flushBatch(c);
    glFramebufferTexture2D(target, attachment, textarget, texture, level);
    // Only the first colour attachment is tracked. The texture is remembered per framebuffer, so
    // binding that framebuffer again later finds it. Attaching texture 0 records 0, which switches
    // the feedback test off.
    if (attachment == GL_COLOR_ATTACHMENT0 && c.boundFramebuffer != 0) {
        c.framebufferColour[c.boundFramebuffer] = texture;
        c.drawTarget = texture;
    }
}
void framebufferTexture3D(GLenum, GLenum, GLenum, GLuint, GLint, GLint) {
    raiseError(layer(), GL_INVALID_OPERATION);
}
void framebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rbTarget, GLuint r) {
    flushBatch(layer());
    glFramebufferRenderbuffer(target, attachment, rbTarget, r);
}
void getFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum pname, GLint* params) {
    glGetFramebufferAttachmentParameteriv(target, attachment, pname, params);
}
void generateMipmap(GLenum target) {
    // The pending blocks may draw into the base level that the smaller levels are made from, or
    // sample the levels about to be replaced.
    flushBatch(layer());
    glGenerateMipmap(target);
}

// ---- Shader objects ----
// Emscripten numbers shaders and programs from one counter, so a handle names one object of either kind.

GLuint createShaderObject(GLenum type) {
    const GLuint shader = glCreateShader(type);
    // The recorded type does two jobs: shaderSource needs it to translate for the right stage, and
    // the query and delete functions use its presence to tell a shader from a program. A failed
    // creation returns 0 and is not recorded.
    if (shader) layer().shaderTypes[shader] = type;
    return shader;
}

void shaderSource(GLuint shader, GLsizei count, const char** strings, const GLint* lengths) {
    LayerContext& c = layer();
    const auto type = c.shaderTypes.find(shader);
    if (type == c.shaderTypes.end()) return raiseError(c, GL_INVALID_VALUE);
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        // A null length array or a negative length means the string ends at its NUL; otherwise
        // exactly that many characters are taken. The pieces become one text because
        // webShaderSource translates the source as a whole.
        if (lengths && lengths[i] >= 0)
            text.append(strings[i], size_t(lengths[i]));
        else
            text.append(strings[i]);
    }
    const std::string source = webShaderSource(text, type->second == GL_VERTEX_SHADER);
    // The pointer is valid only while `source` lives, which is enough because glShaderSource
    // copies the text before it returns.
    const char* pointer = source.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
}

void compileShader(GLuint shader) { glCompileShader(shader); }

GLuint createProgramObject() {
    const GLuint program = glCreateProgram();
    // A new program counts as not linked, so useProgramObject refuses it until linkProgram has
    // succeeded.
    if (program) layer().programLinked[program] = false;
    return program;
}

void attachObject(GLuint program, GLuint shader) { glAttachShader(program, shader); }

void linkProgram(GLuint program) {
    // Attribute locations take effect at the next link, so they are bound first. The vertex array
    // is set up once for the fixed locations, and a program linked without them could read the
    // wrong attributes.
    bindLayerAttributes(program);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    layer().programLinked[program] = linked != 0;
}

// A program that did not link is refused as GL refuses it, and the one in use stays in use.
void useProgramObject(GLuint program) {
    LayerContext& c = layer();
    // Selecting the same program again returns before the flush, so repeated calls do not split a
    // run of blocks.
    if (program == c.userProgram) return;
    if (program != 0) {
        const auto linked = c.programLinked.find(program);
        if (linked == c.programLinked.end() || !linked->second) return raiseError(c, GL_INVALID_OPERATION);
    }
    // flushBatch looks at userProgram to choose between the fixed program and the show's, so the
    // waiting blocks must be drawn before it changes.
    flushBatch(c);
    c.userProgram = program;
    // Program 0 is only noted here. The next flush sees userProgram at 0 and lets useFixedProgram
    // bind the fixed program, which it does because programInUse still names the old one.
    if (program != 0) {
        glUseProgram(program);
        c.programInUse = program;
    }
}

GLint getUniformLocation(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void uniform1f(GLint location, GLfloat v) {
    // WebGL reads a uniform when it draws, not when the block was given, so the waiting blocks are
    // drawn with the old value first.
    flushBatch(layer());
    glUniform1f(location, v);
}

void uniform1i(GLint location, GLint v) {
    flushBatch(layer());
    glUniform1i(location, v);
}

void getObjectParameteriv(GLuint object, GLenum pname, GLint* params) {
    // The ARB call takes either kind of object, while WebGL has one query for each. A handle not
    // recorded as a shader is treated as a program. The ARB names for compile and link status have
    // the same numbers as the later ones, so pname passes through unchanged.
    if (layer().shaderTypes.count(object))
        glGetShaderiv(object, pname, params);
    else
        glGetProgramiv(object, pname, params);
}

void getInfoLog(GLuint object, GLsizei maxLength, GLsizei* length, char* log) {
    if (layer().shaderTypes.count(object))
        glGetShaderInfoLog(object, maxLength, length, log);
    else
        glGetProgramInfoLog(object, maxLength, length, log);
}

void deleteObject(GLuint object) {
    LayerContext& c = layer();
    // erase returns how many entries it removed, so each branch both tests the kind and forgets
    // the handle. Zero, an unknown handle or one already deleted matches neither map and does
    // nothing.
    if (c.shaderTypes.erase(object)) {
        glDeleteShader(object);
    } else if (c.programLinked.erase(object)) {
        // The program in use is given up first, which also draws the blocks that still need it.
        if (object == c.userProgram) useProgramObject(0);
        glDeleteProgram(object);
    }
}

// The function's type is lost in `entry`, so the caller must cast the pointer back to the exact
// signature. WebAssembly traps on an indirect call through a different function type.
struct NamedEntry {
    const char* name;
    void* entry;
};

template <typename F>
void* entry(F* f) {
    return reinterpret_cast<void*>(f);
}

// A function can be fetched only if it has a row here, and several names may share one function,
// as the two names of activeTexture do.
const NamedEntry kEntries[] = {
    {"glActiveTextureARB", entry(activeTexture)},
    {"glActiveTexture", entry(activeTexture)},
    {"glIsRenderbufferEXT", entry(isRenderbuffer)},
    {"glBindRenderbufferEXT", entry(bindRenderbuffer)},
    {"glDeleteRenderbuffersEXT", entry(deleteRenderbuffers)},
    {"glGenRenderbuffersEXT", entry(genRenderbuffers)},
    {"glRenderbufferStorageEXT", entry(renderbufferStorage)},
    {"glGetRenderbufferParameterivEXT", entry(getRenderbufferParameteriv)},
    {"glIsFramebufferEXT", entry(isFramebuffer)},
    {"glBindFramebufferEXT", entry(bindFramebuffer)},
    {"glDeleteFramebuffersEXT", entry(deleteFramebuffers)},
    {"glGenFramebuffersEXT", entry(genFramebuffers)},
    {"glCheckFramebufferStatusEXT", entry(checkFramebufferStatus)},
    {"glFramebufferTexture1DEXT", entry(framebufferTexture1D)},
    {"glFramebufferTexture2DEXT", entry(framebufferTexture2D)},
    {"glFramebufferTexture3DEXT", entry(framebufferTexture3D)},
    {"glFramebufferRenderbufferEXT", entry(framebufferRenderbuffer)},
    {"glGetFramebufferAttachmentParameterivEXT", entry(getFramebufferAttachmentParameteriv)},
    {"glGenerateMipmapEXT", entry(generateMipmap)},
    {"glCreateShaderObjectARB", entry(createShaderObject)},
    {"glShaderSourceARB", entry(shaderSource)},
    {"glCompileShaderARB", entry(compileShader)},
    {"glCreateProgramObjectARB", entry(createProgramObject)},
    {"glAttachObjectARB", entry(attachObject)},
    {"glLinkProgramARB", entry(linkProgram)},
    {"glUseProgramObjectARB", entry(useProgramObject)},
    {"glGetUniformLocationARB", entry(getUniformLocation)},
    {"glUniform1fARB", entry(uniform1f)},
    {"glUniform1iARB", entry(uniform1i)},
    {"glUniform1i", entry(uniform1i)},
    {"glGetObjectParameterivARB", entry(getObjectParameteriv)},
    {"glGetInfoLogARB", entry(getInfoLog)},
    {"glDeleteObjectARB", entry(deleteObject)},
};

}  // namespace

namespace vesk::webgl {

void* procAddress(const char* name) {
    if (name == nullptr) return nullptr;
    // The whole name must match, including case and suffix. An unlisted name gives null, which a
    // caller can take as the function being absent.
    for (const NamedEntry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return e.entry;
    return nullptr;
}

bool hasExtension(const char* name) { return name != nullptr && std::strstr(kExtensions, name) != nullptr; }

}  // namespace vesk::webgl

extern "C" const unsigned char* vesk_glGetString(unsigned name) {
    switch (name) {
    // The extension list and the version are the layer's own, so the show sees what the layer
    // offers rather than what WebGL reports. Other names go to WebGL.
    case GL_EXTENSIONS: return reinterpret_cast<const unsigned char*>(kExtensions);
    case GL_VERSION: return reinterpret_cast<const unsigned char*>(kVersion);
    default: return glGetString(name);
    }
}
