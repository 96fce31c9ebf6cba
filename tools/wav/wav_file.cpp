// WAV writing: RIFF header, "fmt " chunk for 16-bit stereo PCM, one "data" chunk, all little-endian.
#include "tools/wav/wav_file.h"

#include <algorithm>
#include <array>

namespace vesk {

namespace {

constexpr int CHANNELS = 2;
constexpr int BYTES_PER_FRAME = 4;
// Byte offsets of the two size fields that close() seeks back to; they must match the header
// layout built in open().
constexpr long RIFF_SIZE_AT = 4;
constexpr long DATA_SIZE_AT = 40;
constexpr uint32_t HEADER_BYTES = 44;

// Stores the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped.
void put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

}  // namespace

// Covers a file that close() never finished: the handle is released, but both size fields keep
// their zeros.
WavFile::~WavFile() {
    if (file_) std::fclose(file_);
}

bool WavFile::open(const std::string& path, int framesPerSecond) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    // Zero-filled, so both size fields hold 0 until close() knows the totals.
    std::array<uint8_t, HEADER_BYTES> header{};
    const auto rate = static_cast<uint32_t>(framesPerSecond);
    std::copy_n("RIFF", 4, header.begin());
    std::copy_n("WAVEfmt ", 8, header.begin() + 8);
    put32(&header[16], 16);  // fmt chunk size
    put16(&header[20], 1);   // PCM
    put16(&header[22], CHANNELS);
    put32(&header[24], rate);
    // Bytes per second: 44100 frames/s gives 176400.
    put32(&header[28], rate * BYTES_PER_FRAME);
    put16(&header[32], BYTES_PER_FRAME);
    put16(&header[34], 16);
    std::copy_n("data", 4, header.begin() + 36);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return !failed_;
}

bool WavFile::write(const int16_t* frames, size_t frameCount) {
    if (!file_ || failed_) return false;
    // Samples are stored little-endian; convert on the way out so the file is right on any host.
    std::array<uint8_t, 4096> bytes;
    const size_t values = frameCount * CHANNELS;
    for (size_t done = 0; done < values;) {
        // A run is at most 2048 values, or 1024 stereo frames, so 1500 frames go out as 2048 then
        // 952 values.
        const size_t run = std::min(values - done, bytes.size() / 2);
        for (size_t i = 0; i < run; ++i) put16(&bytes[2 * i], static_cast<uint16_t>(frames[done + i]));
        if (std::fwrite(bytes.data(), 1, run * 2, file_) != run * 2) failed_ = true;
        done += run;
    }
    framesWritten_ += frameCount;
    return !failed_;
}

bool WavFile::close() {
    if (!file_) return false;
    const uint64_t dataBytes = framesWritten_ * BYTES_PER_FRAME;
    std::array<uint8_t, 4> size{};
    // The RIFF size leaves out its own 8-byte chunk header: 1000 frames give 4000 data bytes and
    // 4036 here.
    put32(size.data(), static_cast<uint32_t>(dataBytes + HEADER_BYTES - 8));
    failed_ |= std::fseek(file_, RIFF_SIZE_AT, SEEK_SET) != 0 || std::fwrite(size.data(), 1, 4, file_) != 4;
    put32(size.data(), static_cast<uint32_t>(dataBytes));
    failed_ |= std::fseek(file_, DATA_SIZE_AT, SEEK_SET) != 0 || std::fwrite(size.data(), 1, 4, file_) != 4;
    // The non-short-circuit |= makes fclose run even after an earlier failure.
    failed_ |= std::fclose(file_) != 0;
    // Keeps the destructor from closing the handle a second time.
    file_ = nullptr;
    return !failed_;
}

}  // namespace vesk
