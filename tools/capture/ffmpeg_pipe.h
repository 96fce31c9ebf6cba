// An MP4 written by the ffmpeg command: raw RGBA frames through a pipe, the audio from a WAV file,
// H.264 video and AAC audio. ffmpeg is started directly (no shell), with the paths as arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::capture {

// Whether an executable `ffmpeg` is on the PATH.
bool ffmpegAvailable();

class FfmpegPipe {
public:
    FfmpegPipe() = default;
    ~FfmpegPipe();
    FfmpegPipe(const FfmpegPipe&) = delete;
    FfmpegPipe& operator=(const FfmpegPipe&) = delete;

    // Starts ffmpeg writing `mp4Path` from width x height frames at `fps` (bottom row first, as GL
    // reads them) and the audio of `wavPath`, the video's bit rate held under `maxMbps` megabits a
    // second when that is not 0. False with `error` set when it cannot be started.
    bool start(const std::string& mp4Path, const std::string& wavPath, int width, int height, int fps,
               int maxMbps, std::string* error);
    // One frame of width x height x 4 bytes; false when ffmpeg has stopped taking them.
    bool write(const std::vector<uint8_t>& rgba);
    // Closes the pipe and waits for ffmpeg; false with `error` set when it failed.
    bool finish(std::string* error);

private:
    int fd_ = -1;
    int pid_ = -1;
};

}  // namespace vesk::capture
