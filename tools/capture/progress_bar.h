// The capture's progress on stderr: frames done of the total, frames per second, time left.
#pragma once

#include <chrono>
#include <cstdint>

namespace vesk::capture {

class ProgressBar {
public:
    explicit ProgressBar(int64_t totalFrames);
    // Redraws the line at most four times a second on a terminal, and otherwise writes a line every
    // ten seconds (and always one for the last frame).
    void update(int64_t framesDone);
    // Ends the line.
    void finish(int64_t framesDone);

private:
    void draw(int64_t framesDone);

    int64_t total_;
    bool terminal_;
    int64_t lastDrawnFrames_ = -1;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace vesk::capture
