// The checking mode's GL checks on the real Mesa rasterizer: an error left by a scene the director
// runs or by a loading step ends the run with status 3 and one line naming it; off, nothing is
// read and the error stays where it was.
#include "app/director.h"
#include "app/gl_checks.h"
#include "platform/gl.h"
#include "scenes/scene_entry.h"
#include "state/app_state.h"
#include "state/run_checks.h"
#include "tests/app/app_tests_window.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// A scene whose draw asks for a matrix stack that does not exist: GL_INVALID_ENUM (0x0500).
void drawWithBadEnum(float, int32_t) { glMatrixMode(GL_TEXTURE_2D); }
const SceneEntry kBrokenScene{"broken-scene", SceneArgs::Progress, drawWithBadEnum};

// One that leaves GL as it found it.
void drawNothing(float, int32_t) {}
const SceneEntry kQuietScene{"quiet-scene", SceneArgs::Progress, drawNothing};

class GlChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(kAppTestsWidth, kAppTestsHeight)) << "no headless GL context on Mesa";
        // The children re-run the test from the start rather than fork a process with Mesa's threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        while (glGetError() != GL_NO_ERROR) {
        }
        appState.checksOn = true;
        appState.framesBegun = 0;
        appState.checkPlaceKind = appState.checkPlaceName = "";
    }
    void TearDown() override {
        appState.checksOn = false;
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

TEST_F(GlChecksTest, AnErrorAfterASceneNamesTheSceneAndTheFrame) {
    appState.framesBegun = 812;
    noteFrameBegins();  // frame 812 is being drawn
    runScene(&kQuietScene, 0.5f, 1, 0);
    EXPECT_EXIT(runScene(&kBrokenScene, 0.5f, 1, 0), ::testing::ExitedWithCode(kCheckFailedStatus),
                "^GL error 0x0500 after scene broken-scene, frame 812\n$");
}

TEST_F(GlChecksTest, AnErrorInALoadingStepIsReportedAtTheNextCheckPointUnderItsName) {
    beginLoadingStep("texture-sets");
    EXPECT_STREQ(appState.checkPlaceName, "texture-sets");
    beginLoadingStep("texture-program-1");  // texture-sets left nothing
    glMatrixMode(GL_TEXTURE_2D);
    EXPECT_EXIT(beginLoadingStep("texture-program-2"), ::testing::ExitedWithCode(kCheckFailedStatus),
                "^GL error 0x0500 after loading step texture-program-1\n$");
    // The last step is checked when the sequence ends.
    EXPECT_EXIT(endLoadingSteps(), ::testing::ExitedWithCode(kCheckFailedStatus),
                "^GL error 0x0500 after loading step texture-program-1\n$");
}

TEST_F(GlChecksTest, OffNoErrorIsReadAndTheRunGoesOn) {
    appState.checksOn = false;
    appState.framesBegun = 3;
    runScene(&kBrokenScene, 0.5f, 1, 0);
    beginLoadingStep("viewport");
    endLoadingSteps();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "the error was left for whoever looks";
}

}  // namespace
}  // namespace vesk
