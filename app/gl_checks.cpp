/*
 * Turns a pending GL error into a failed check that names the work it followed. During loading,
 * the current step is kept in appState, and starting the next one checks the one before.
 */
#include "app/gl_checks.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vesk {

namespace {

constexpr const char* kLoadingStep = "loading step";

}  // namespace

void failOnGlError(const char* kind, const char* name) {
    // Reading the error also clears it, so this must run straight after the work it is blamed on.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(error));
    failCheck(std::string("GL error ") + code + " after " + kind + " " + name);
}

void beginLoadingStep(const char* name) {
    // Checked before the name is replaced, so the error goes to the step that has just finished.
    if (appState.checkPlaceKind == kLoadingStep) checkGlAfter(kLoadingStep, appState.checkPlaceName);
    appState.checkPlaceKind = kLoadingStep;
    appState.checkPlaceName = name;
}

void endLoadingSteps() {
    if (appState.checkPlaceKind == kLoadingStep) checkGlAfter(kLoadingStep, appState.checkPlaceName);
    appState.checkPlaceKind = "";
    appState.checkPlaceName = "";
}

}  // namespace vesk
