// A 16-bit stereo PCM WAV file written as it goes: header first with placeholder sizes, frames
// appended, sizes patched on close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vesk {

class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Creates `path` and writes the header; false when the file cannot be created.
    bool open(const std::string& path, int framesPerSecond);
    // Appends `frameCount` interleaved left/right frames.
    bool write(const int16_t* frames, size_t frameCount);
    // Patches the sizes and closes; false when any write failed.
    bool close();

    uint64_t framesWritten() const { return framesWritten_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t framesWritten_ = 0;
    bool failed_ = false;
};

}  // namespace vesk
