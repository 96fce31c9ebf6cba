/*
 * Moves the writing of frames off the frame loop: PNG threads and one ffmpeg thread take frames
 * from their own queues. A pixel buffer goes round from takeBuffer() to the caller, through
 * write() to each output in use, and back to the free list once the last output has released it.
 * The fixed number of buffers is what holds the loop back when the outputs are slower. One mutex
 * guards the queues, the free list and the failure, and one condition variable serves all the
 * waiting threads, so changes are announced with notify_all.
 */
#include "tools/capture/frame_writer.h"

#include "tools/capture/frame_png.h"

#include <algorithm>
#include <pthread.h>

namespace vesk::capture {
namespace {

// Of two failures on one frame the PNG's is told, as a frame was written as PNG before it went to ffmpeg.
enum class Output { Png = 0, Ffmpeg = 1 };

}  // namespace

FrameWriter::FrameWriter(const FrameWriterSetup& setup) : setup_(setup) {
    // With no buffer allowed, takeBuffer() would wait for ever. Set before the threads start,
    // which read `setup_` without the lock.
    setup_.framesInFlight = std::max(1, setup_.framesInFlight);
    if (!setup_.outDir.empty())
        for (int i = 0; i < std::max(1, setup_.pngThreads); ++i) threads_.emplace_back(&FrameWriter::encodePngs, this);
    // A single thread, because the pipe carries bare frames that ffmpeg takes in the order they
    // arrive. PNGs may finish in any order, as each has its frame number in its name.
    if (setup_.ffmpeg) threads_.emplace_back(&FrameWriter::feedFfmpeg, this);
}

FrameWriter::~FrameWriter() { finish(); }

std::vector<uint8_t>* FrameWriter::takeBuffer() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] {
        return !freeBuffers_.empty() || buffers_.size() < static_cast<size_t>(setup_.framesInFlight);
    });
    if (freeBuffers_.empty()) {
        // Each vector is allocated on its own, so the pointers handed out stay valid when
        // `buffers_` grows.
        buffers_.push_back(std::make_unique<std::vector<uint8_t>>());
        return buffers_.back().get();
    }
    std::vector<uint8_t>* buffer = freeBuffers_.back();
    freeBuffers_.pop_back();
    return buffer;
}

void FrameWriter::write(int64_t frame, std::vector<uint8_t>* pixels) {
    const bool png = !setup_.outDir.empty(), ffmpeg = setup_.ffmpeg != nullptr;
    auto pending = std::make_shared<Pending>(Pending{frame, pixels, int(png) + int(ffmpeg)});
    std::lock_guard<std::mutex> lock(mutex_);
    // With neither output in use nobody would release the buffer, so it goes straight back.
    if (pending->writersLeft == 0) {
        freeBuffers_.push_back(pixels);
    } else {
        if (png) pngQueue_.push_back(pending);
        if (ffmpeg) ffmpegQueue_.push_back(pending);
    }
    changed_.notify_all();
}

bool FrameWriter::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_.has_value();
}

std::optional<FrameWriteFailure> FrameWriter::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        changed_.notify_all();
    }
    // Joined with the mutex free, since the threads need it to empty their queues. A second call,
    // such as the destructor's, finds nothing left to join.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void FrameWriter::encodePngs() {
    pthread_setname_np(pthread_self(), "capture-png");  // named for profilers and top
    FramePngEncoder encoder;
    for (;;) {
        std::shared_ptr<Pending> pending;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !pngQueue_.empty() || closing_; });
            // The queue is tested rather than `closing_`, so frames still waiting at the close are
            // written before the thread ends.
            if (pngQueue_.empty()) return;
            pending = pngQueue_.front();
            pngQueue_.pop_front();
            if (skips(pending->frame)) {
                // release() takes the same mutex, which does not allow a second lock by its
                // holder.
                lock.unlock();
                release(pending.get());
                continue;
            }
        }
        const std::string path = framePath(setup_.outDir, pending->frame);
        if (!encoder.write(path, *pending->pixels, setup_.width, setup_.height))
            recordFailure(pending->frame * 2 + int(Output::Png), path + ": cannot write");
        release(pending.get());
    }
}

void FrameWriter::feedFfmpeg() {
    pthread_setname_np(pthread_self(), "capture-ffmpeg");
    for (;;) {
        std::shared_ptr<Pending> pending;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !ffmpegQueue_.empty() || closing_; });
            if (ffmpegQueue_.empty()) return;
            pending = ffmpegQueue_.front();
            ffmpegQueue_.pop_front();
            if (skips(pending->frame)) {
                lock.unlock();
                release(pending.get());
                continue;
            }
        }
        if (!setup_.ffmpeg->write(*pending->pixels))
            recordFailure(pending->frame * 2 + int(Output::Ffmpeg), "ffmpeg stopped taking frames");
        release(pending.get());
    }
}

void FrameWriter::release(Pending* pending) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The count is shared by both outputs: with PNG and ffmpeg in use it starts at 2, and the
    // slower one frees the buffer.
    if (--pending->writersLeft == 0) {
        freeBuffers_.push_back(pending->pixels);
        changed_.notify_all();
    }
}

// `rank` is frame * 2 plus the output, so the lowest rank is the failure the frame loop would
// have met first had it written every frame itself.
void FrameWriter::recordFailure(int64_t rank, std::string message) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Threads can fail out of order. If frame 7's PNG fails first (rank 14) and then frame 6's
    // ffmpeg write (rank 13), the second replaces the first; rank 15 would be ignored.
    if (failure_ && failureRank_ <= rank) return;
    failure_ = FrameWriteFailure{rank / 2, std::move(message)};
    failureRank_ = rank;
    changed_.notify_all();
}

// Call with the mutex held. Frames up to the failed one are still written, as one of them may yet
// fail with a lower rank.
bool FrameWriter::skips(int64_t frame) const { return failure_ && frame > failure_->frame; }

}  // namespace vesk::capture
