// The embedded shader sources are the data files byte for byte, and the three programs compile
// and link on Mesa with the uniforms the passes set.
#include "render_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vesk::test {
namespace {

using ShaderProgramsTest = RenderTest;

std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(VESK_SHADER_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ShaderProgramsTest, EmbeddedSourcesAreTheDataFilesByteForByte) {
    struct Case {
        const char* file;
        const char* embedded;
    };
    for (Case c : {Case{"coord_a.vert", coordinateSourceA}, Case{"coord_b.vert", coordinateSourceB},
                   Case{"displace.frag", displaceSource}, Case{"wave.frag", waveSource},
                   Case{"band.frag", bandSource}}) {
        const std::string file = readDataFile(c.file);
        EXPECT_EQ(std::string(c.embedded), file) << c.file;
        // Each is one line: no line break was added by an editor or by the build.
        EXPECT_EQ(file.find('\n'), std::string::npos) << c.file;
        EXPECT_EQ(file.find('\r'), std::string::npos) << c.file;
    }
    // The wave source's three tabs sit after "main(){", after the first statement and before
    // gl_FragColor; nothing else in the sources is a tab.
    const std::string wave = waveSource;
    EXPECT_NE(wave.find("main(){\tfloat xdiv = 3.14159 * xfreq;\tfloat ydiv"), std::string::npos);
    EXPECT_NE(wave.find("*yamp;\tgl_FragColor = texture2D(tex, vec2(a,b));   if("), std::string::npos);
    EXPECT_EQ(std::count(wave.begin(), wave.end(), '\t'), 3);
    // The two vertex sources hold the same statements in the other order.
    EXPECT_EQ(std::string(coordinateSourceA),
              "varying vec2 coord;void main(void) {   coord = gl_MultiTexCoord0.xy;   gl_Position = ftransform();}");
    EXPECT_EQ(std::string(coordinateSourceB),
              "varying vec2 coord;void main(void) {   gl_Position = ftransform();   coord = gl_MultiTexCoord0.xy;}");
}

TEST_F(ShaderProgramsTest, AllThreeCompileAndLinkOnMesa) {
    auto getParameter = reinterpret_cast<PFNGLGETOBJECTPARAMETERIVARBPROC>(
        platform::glProcAddress("glGetObjectParameterivARB"));
    auto getInfoLog = reinterpret_cast<PFNGLGETINFOLOGARBPROC>(platform::glProcAddress("glGetInfoLogARB"));
    ASSERT_NE(getParameter, nullptr);
    ASSERT_NE(getInfoLog, nullptr);
    auto log = [&](GLhandleARB object) {
        char text[2048] = {};
        getInfoLog(object, sizeof text, nullptr, text);
        return std::string(text);
    };
    struct Case {
        const char* name;
        ShaderProgram* program;
        std::vector<const char*> uniforms;
    };
    for (const Case& c : {Case{"displace", appState.displaceProgram, {"texunit0", "texunit1", "displace_amount", "alpha"}},
                          Case{"wave", appState.waveProgram, {"tex", "xfreq", "yfreq", "xphase", "yphase", "xamp", "yamp"}},
                          Case{"band", appState.bandProgram, {"tex", "times"}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.program, nullptr);
        for (GLhandleARB shader : {c.program->vertexShader, c.program->fragmentShader}) {
            GLint compiled = 0;
            getParameter(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
            EXPECT_EQ(compiled, GL_TRUE) << log(shader);
        }
        GLint linked = 0;
        getParameter(c.program->program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        EXPECT_EQ(linked, GL_TRUE) << log(c.program->program);
        GLint attached = 0;
        getParameter(c.program->program, GL_OBJECT_ATTACHED_OBJECTS_ARB, &attached);
        EXPECT_EQ(attached, 2);
        // Every uniform the passes set is active, so none of their look-ups comes back -1.
        for (const char* uniform : c.uniforms)
            EXPECT_GE(appState.glExt.glGetUniformLocationARB(c.program->program, uniform), 0) << uniform;
    }
    EXPECT_NE(appState.displaceProgram->program, appState.waveProgram->program);
    EXPECT_NE(appState.waveProgram->program, appState.bandProgram->program);
}

}  // namespace
}  // namespace vesk::test
