// vesk-capture's command line: the show captured offline, or one scene in the lab.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vesk::capture {

enum class LabStage { Scene, Final };

// The colour the lab clears to. White is the show's own clear; additive scenes only show on black.
enum class LabBackground { White, Black };

struct CaptureOptions {
    // Both modes.
    int64_t seed = 1;  // the calendar seconds of the start-up draws and of the first row's reseed
    int width = 1024, height = 768;
    int fps = 60;
    std::string outDir;  // --out: PNG frames (and audio.wav in the show)
    bool check = false;     // --check: the checking mode (GL errors, non-finite values, the heard position)
    bool resident = false;  // --resident: the resident size after loading and at the end, on stderr
    // --gentle: the gentle pass after the band pass (render/gentle_pass.h); in the lab it shows in
    // the final stage.
    bool gentle = false;

    // The show.
    std::optional<double> seconds;  // stop after this long; default: where the show ends
    std::string logPath;            // --log: one CSV line a frame
    std::string mp4Path;            // --mp4: H.264 and the audio through ffmpeg
    // --mp4-max-mbps: the video's bit rate held under this many megabits a second (for a file to
    // download); without it the quality alone sets the rate.
    std::optional<int> mp4MaxMbps;
    // --flash-report: the flash analyser's report, one CSV line a second (flash/flash_report.h). It
    // may be the only output.
    std::string flashReportPath;

    // The scene lab (--scene).
    std::string scene;
    int frames = 1;
    float progressFrom = 0.5f, progressTo = 0.5f;
    int32_t order = 1, row = 0;
    std::optional<int32_t> orderSeeds[3], runSeeds[3];
    std::optional<uint32_t> randSeed, sceneRandSeed;
    LabStage stage = LabStage::Scene;
    LabBackground background = LabBackground::White;
    // --bound-texture S:I: texture I of texture set S bound before each frame's draw, as the show's
    // background scene leaves one bound for the foreground (the lathe reflects whatever is bound).
    std::optional<int> boundTextureSet, boundTextureIndex;

    bool lab() const { return !scene.empty(); }
};

// Reads the arguments after the program name. On a bad option returns false with `error` set to
// one line saying what is wrong.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions* options, std::string* error);

const char* captureUsage();

}  // namespace vesk::capture
