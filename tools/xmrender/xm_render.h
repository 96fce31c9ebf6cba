// Rendering a module to PCM with the project's player and mixer, segment by segment, the way the
// presentation's output fills its ring.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "music/module.h"

namespace vesk {

struct RenderOptions {
    ArrangementMode mode = ArrangementMode::Plain;
    int64_t seed = 0;          // --show: the calendar seconds the first row seeds the generator with
    double maxSeconds = 3600;  // a song that never ends (a loop in plain mode that keeps jumping forward) stops here
};

// Renders `module` from its start until its arrangement ends (or maxSeconds), handing each segment of
// SEGMENT_FRAMES frames to `sink`; `progress` is called about once per second of audio. Returns the
// number of frames rendered.
uint64_t renderModule(Module& module, const RenderOptions& options,
                      const std::function<bool(const int16_t* frames, size_t frameCount)>& sink,
                      const std::function<void(double seconds, int order, int row)>& progress);

// Loads an XM file from memory; null with `reason` set when it cannot be played.
Module* loadModuleBytes(const std::vector<uint8_t>& bytes, std::string& reason);

}  // namespace vesk
