// The capture's output side off the render thread: frames read back by the frame loop are encoded
// as PNGs by a small pool of threads and fed to ffmpeg, in frame order, by one more, while the loop
// draws the next frames. The bytes written are those of writing each frame in turn on the loop.
#pragma once

#include "tools/capture/ffmpeg_pipe.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vesk::capture {

struct FrameWriterSetup {
    std::string outDir;             // PNG frames go here when not empty
    FfmpegPipe* ffmpeg = nullptr;   // raw frames go here, in order, when not null
    int width = 0, height = 0;
    int pngThreads = 2;             // encoders working at once
    int framesInFlight = 4;         // read back but not yet written: bounds the memory held
};

// A frame that could not be written: the lowest frame number that failed, and what to say.
struct FrameWriteFailure {
    int64_t frame = 0;
    std::string message;  // "DIR/frame_000042.png: cannot write" or "ffmpeg stopped taking frames"
};

class FrameWriter {
public:
    explicit FrameWriter(const FrameWriterSetup& setup);
    ~FrameWriter();  // waits for the frames handed over
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // A buffer for the next frame's pixels; waits while framesInFlight frames are still being written.
    std::vector<uint8_t>* takeBuffer();
    // Hands over frame `frame`, read into a buffer from takeBuffer (width x height RGBA, bottom row
    // first). Frames are handed over in increasing order.
    void write(int64_t frame, std::vector<uint8_t>* pixels);
    // Whether a frame has failed so far; the loop stops drawing when one has.
    bool failed() const;
    // Waits for every frame handed over and returns the earliest failure, if any.
    std::optional<FrameWriteFailure> finish();

private:
    struct Pending {
        int64_t frame;
        std::vector<uint8_t>* pixels;
        int writersLeft;  // the PNG encoder and the ffmpeg feeder that have still to see it
    };

    void encodePngs();
    void feedFfmpeg();
    void release(Pending* pending);
    void recordFailure(int64_t rank, std::string message);
    bool skips(int64_t frame) const;  // a frame after one that failed is not written

    FrameWriterSetup setup_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers_;
    std::vector<std::vector<uint8_t>*> freeBuffers_;
    std::deque<std::shared_ptr<Pending>> pngQueue_, ffmpegQueue_;
    std::optional<FrameWriteFailure> failure_;
    int64_t failureRank_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vesk::capture
