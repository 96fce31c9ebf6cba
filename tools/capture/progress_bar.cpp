/*
 * Turns a count of finished frames into a throttled status line on stderr. update() decides by the
 * clock whether to draw, finish() closes the report, and both go through draw(), which takes speed
 * and time left from the average since construction.
 */
#include "tools/capture/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace vesk::capture {

// A total of at least 1 keeps draw() from dividing by zero.
ProgressBar::ProgressBar(int64_t totalFrames)
    : total_(std::max<int64_t>(totalFrames, 1)),
      terminal_(isatty(STDERR_FILENO) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

void ProgressBar::update(int64_t framesDone) {
    const auto now = std::chrono::steady_clock::now();
    const auto interval = terminal_ ? std::chrono::milliseconds(250) : std::chrono::milliseconds(10000);
    // Reaching the total bypasses the interval, so a short run still reports its end.
    if (framesDone < total_ && now - lastDraw_ < interval) return;
    lastDraw_ = now;
    draw(framesDone);
}

// Off a terminal, update() may already have written this count, and a second identical line is
// left out.
void ProgressBar::finish(int64_t framesDone) {
    if (terminal_) {
        draw(framesDone);
        std::fputc('\n', stderr);
    } else if (framesDone != lastDrawnFrames_) {
        draw(framesDone);
    }
}

void ProgressBar::draw(int64_t framesDone) {
    lastDrawnFrames_ = framesDone;
    constexpr int kWidth = 30;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double fps = seconds > 0 ? static_cast<double>(framesDone) / seconds : 0;
    // Multiplying before the integer division keeps the fraction: 150 of 300 frames fills 30 * 150
    // / 300 = 15 cells.
    const int filled = static_cast<int>(kWidth * std::min<int64_t>(framesDone, total_) / total_);
    const long left = fps > 0 ? static_cast<long>(static_cast<double>(total_ - framesDone) / fps + 0.5) : 0;
    // On a terminal the line is redrawn in place; into a file or a pipe each report is a line of its own.
    std::fprintf(stderr, "%svesk-capture: [%s%s] %lld/%lld frames  %.1f fps  %ld:%02ld left%s", terminal_ ? "\r" : "",
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), static_cast<long long>(framesDone),
                 static_cast<long long>(total_), fps, left / 60, left % 60, terminal_ ? " " : "\n");
    std::fflush(stderr);
}

}  // namespace vesk::capture
