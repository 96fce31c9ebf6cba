// Render targets and flat projections on Mesa: drawing lands in the bound target at 1024 x 1024,
// the window keeps its own picture and viewport, and a scene bound without clearing keeps both
// colour and depth.
#include "render_fixture.h"

#include <array>

namespace vesk::test {
namespace {

using RenderTargetsTest = RenderTest;

// Clears and draws flat colours into the render targets and the window, then reads pixels and GL
// state back to see where each drawing landed. The two targets share one framebuffer object and
// one depth buffer, so binding a target means swapping the colour attachment, and the checks query
// that attachment as well as the binding. Drawing goes through a begin and end pair of ortho
// calls, between which quad() fills a full-height strip at a chosen depth. Fills leave their
// target bound, and several checks rely on that by reading straight afterwards.
void quad(float x0, float x1, float z) {
    glBegin(GL_QUADS);
    glVertex3f(x0, 0, z);
    glVertex3f(x1, 0, z);
    glVertex3f(x1, 1, z);
    glVertex3f(x0, 1, z);
    glEnd();
}

std::array<int, 4> viewport() {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

// Asks about the framebuffer bound at the moment, so a target must be bound first; the window has
// no such attachment to name.
GLint attachment(GLenum point) {
    GLint name = 0;
    appState.glExt.glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, point,
                                                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
    return name;
}

// Exact equality works because the tests use channels of 0 or 1, which are stored as exactly 0 or
// 255, and no filtering is involved.
void expectPixel(Pixel p, Pixel expected, const char* what) {
    EXPECT_EQ(p.r, expected.r) << what;
    EXPECT_EQ(p.g, expected.g) << what;
    EXPECT_EQ(p.b, expected.b) << what;
    EXPECT_EQ(p.a, expected.a) << what;
}

// The window and both targets are filled before any pixel is read, so a fill that landed in the
// wrong place would have overwritten another's colour.
TEST_F(RenderTargetsTest, DrawingSwitchesBetweenTheTargetsAndTheWindow) {
    unbindFBO();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    fillTarget(appState.sceneTexture, 1, 0, 0, 1);
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), static_cast<int>(appState.glExt.fbo));
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 1024, 1024}));
    EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0_EXT), static_cast<GLint>(appState.sceneTexture));
    EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT_EXT), static_cast<GLint>(appState.glExt.depthBuffer));
    fillTarget(appState.postTexture, 0, 1, 0, 1);
    EXPECT_EQ(attachment(GL_COLOR_ATTACHMENT0_EXT), static_cast<GLint>(appState.postTexture));
    EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT_EXT), static_cast<GLint>(appState.glExt.depthBuffer));

    unbindFBO();
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, kWindowWidth, kWindowHeight}));

    // Each drawing stayed where it was bound, all over the 1024 x 1024 targets.
    Image window = readWindow();
    expectPixel(window.at(kWindowWidth - 1, kWindowHeight - 1), {0, 0, 255, 255}, "window");
    Image scene = readTarget(appState.sceneTexture);
    expectPixel(scene.at(0, 0), {255, 0, 0, 255}, "scene corner");
    // This corner lies outside the 640 x 480 window, so it can only come from the target.
    expectPixel(scene.at(1023, 1023), {255, 0, 0, 255}, "scene far corner");
    Image post = readTarget(appState.postTexture);
    expectPixel(post.at(1023, 1023), {0, 255, 0, 255}, "post far corner");
    unbindFBO();
}

TEST_F(RenderTargetsTest, SceneTargetKeepsColourAndDepthUnlessCleared) {
    struct Case {
        bool clearSecondFrame;
        Pixel left, right;
    };
    // When the second frame keeps the depth, the near red quad still hides the green one on the
    // left; when it clears, nothing is left to hide it and both halves are green.
    for (Case c : {Case{false, {255, 0, 0, 255}, {0, 255, 0, 255}}, Case{true, {0, 255, 0, 255}, {0, 255, 0, 255}}}) {
        SCOPED_TRACE(c.clearSecondFrame ? "cleared" : "kept");
        glClearColor(1, 1, 1, 0);
        glDisable(GL_TEXTURE_2D);  // plain colours, whatever an earlier pass left on
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);

        // First frame: a near red quad over the left half.
        bindSceneTarget(true);
        beginOrtho(1, 1);
        glColor3f(1, 0, 0);
        quad(0, 0.5f, 10);
        endOrtho();

        // Second frame: a far green quad over everything.
        bindSceneTarget(c.clearSecondFrame);
        beginOrtho(1, 1);
        glColor3f(0, 1, 0);
        // With the depth range -50 to 500, z = -10 gets a depth of about 0.109 and the red quad's
        // z = 10 about 0.073. GL_LESS therefore rejects green wherever the red depth survived.
        quad(0, 1, -10);
        endOrtho();

        Image scene = readBound(kTarget, kTarget);
        expectPixel(scene.at(100, 500), c.left, "left half");
        expectPixel(scene.at(900, 500), c.right, "right half");
    }
    unbindFBO();
}

TEST_F(RenderTargetsTest, ClearingTheSceneUsesTheClearColourInForce) {
    glClearColor(1, 1, 1, 0);
    // Leaves (51, 102, 153) in the target, so a bind that failed to clear would show.
    fillTarget(appState.sceneTexture, 0.2f, 0.4f, 0.6f, 1);
    // fillTarget has just changed the clear colour, so it must be set again before the bind that
    // is being tested.
    glClearColor(1, 1, 1, 0);
    bindSceneTarget(true);
    expectPixel(readBound(kTarget, kTarget).at(512, 512), {255, 255, 255, 0}, "cleared scene");
    unbindFBO();
}

TEST_F(RenderTargetsTest, OrthoProjectionsPushAndPopBothMatrices) {
    struct Case {
        bool screen;
        float width, height, zNear, zFar;
    };
    for (Case c : {Case{false, 1, 1, -50, 500}, Case{false, 800, 600, -50, 500}, Case{true, 640, 480, -1, 1}}) {
        SCOPED_TRACE(testing::Message() << (c.screen ? "screen " : "") << c.width << "x" << c.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The scale of 3 here and the translation below mark the two matrices, so that a pop can
        // be told from a fresh identity.
        glScalef(3, 3, 3);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(5, 6, 7);
        const int projectionDepth = getInt(GL_PROJECTION_STACK_DEPTH);
        const int modelviewDepth = getInt(GL_MODELVIEW_STACK_DEPTH);

        if (c.screen)
            beginScreenOrtho(static_cast<int>(c.width), static_cast<int>(c.height));
        else
            beginOrtho(c.width, c.height);
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(getInt(GL_PROJECTION_STACK_DEPTH), projectionDepth + 1);
        EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), modelviewDepth + 1);
        std::array<float, 16> p{}, m{};
        glGetFloatv(GL_PROJECTION_MATRIX, p.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        // Left 0, bottom 0 (y up), the given width, height and depth range.
        EXPECT_FLOAT_EQ(p[0], 2 / c.width);
        EXPECT_FLOAT_EQ(p[5], 2 / c.height);
        EXPECT_FLOAT_EQ(p[10], -2 / (c.zFar - c.zNear));
        EXPECT_FLOAT_EQ(p[12], -1);
        EXPECT_FLOAT_EQ(p[13], -1);
        // For the range -50 to 500 this is -450 / 550, about -0.818, and element 10 is -2 / 550;
        // for the screen variant's -1 to 1 they are 0 and -1.
        EXPECT_FLOAT_EQ(p[14], -(c.zFar + c.zNear) / (c.zFar - c.zNear));
        EXPECT_EQ(m, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

        // The same call closes both kinds of projection, so the two begin functions must push the
        // same stacks.
        endOrtho();
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(getInt(GL_PROJECTION_STACK_DEPTH), projectionDepth);
        EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
        glGetFloatv(GL_PROJECTION_MATRIX, p.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        EXPECT_FLOAT_EQ(p[0], 3);
        EXPECT_FLOAT_EQ(m[12], 5);
        EXPECT_FLOAT_EQ(m[14], 7);
    }
    // endOrtho gave the translated modelview back, so the translation is dropped here and not
    // handed to the next test.
    glLoadIdentity();
}

}  // namespace
}  // namespace vesk::test
