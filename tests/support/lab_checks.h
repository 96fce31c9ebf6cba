// Pixel counts over RGBA pictures (the lab's, or a frame read back) and the checks over the scene
// lab's pictures that several scene tests share (see scene_lab.h).
#pragma once

#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::test {

// How many RGBA pixels of `rgba` satisfy `counts(pixel)`.
template <typename Predicate>
int countPixels(const std::vector<uint8_t>& rgba, Predicate counts) {
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) n += counts(&rgba[i]) ? 1 : 0;
    return n;
}

inline bool isWhite(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Runs the whole loading sequence with every preparation in its place, then `frames` frames of
// `scene` over the lab's white clear. For a scene whose drawing is purely additive: white stays
// white in every frame.
inline void expectLabFramesStayWhite(const std::string& scene, const std::vector<std::string>& args, size_t frames) {
    const LabRun run = runSceneLab(scene, args);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), frames) << run.output;
    for (const LabPicture& picture : run.frames) {
        EXPECT_EQ(countPixels(picture.rgba, [](const uint8_t* p) { return !isWhite(p); }), 0);
    }
}

}  // namespace vesk::test
