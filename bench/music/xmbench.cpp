// xmbench: renders an XM file to a 16-bit stereo WAV with our player and mixer, following the order
// table once (plain mode), and prints the render time. `--write-busy FILE [PATTERNS]` writes the
// 32-channel benchmark module instead (8 patterns of about 1.5 s each unless told).
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "busy_module.h"
#include "music/music.h"

namespace {

void putLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((value >> (8 * b)) & 0xFF));
}

bool writeWav(const char* path, const std::vector<int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 2, 2);  // channels
    putLe(out, vesk::OUTPUT_RATE, 4);
    putLe(out, vesk::OUTPUT_RATE * 4, 4);
    putLe(out, 4, 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    // Little-endian 16-bit values, written in blocks.
    std::vector<char> block;
    block.reserve(pcm.size() * 2);
    for (int16_t value : pcm) {
        const auto bits = static_cast<uint16_t>(value);
        block.push_back(static_cast<char>(bits & 0xFF));
        block.push_back(static_cast<char>(bits >> 8));
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write-busy") == 0) {
        const int patterns = argc == 4 ? std::atoi(argv[3]) : 8;
        if (patterns < 1 || patterns > 255) return 2;
        const std::vector<uint8_t> bytes = vesk::xmw::writeXm(vesk::bench::busySong(patterns));
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: xmbench IN.xm OUT.wav | xmbench --write-busy OUT.xm [PATTERNS]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    vesk::setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    vesk::installResourceFileSource();
    std::string reason;
    vesk::Module* module = vesk::createModule("XM", &reason);
    if (!module) {
        std::fprintf(stderr, "xmbench: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    module->arrangement = vesk::ArrangementMode::Plain;
    vesk::resetPlayback(*module);

    const auto start = std::chrono::steady_clock::now();
    std::vector<int16_t> pcm;
    std::vector<int16_t> segment(size_t{vesk::SEGMENT_FRAMES} * 2);
    vesk::SegmentPosition position{};
    vesk::MixRing ring{segment.data(), &position, 1, 0};
    constexpr int maxSegments = 50 * 60 * 30;  // half an hour
    for (int s = 0; s < maxSegments && !module->endReached; ++s) {
        vesk::mixSegment(*module, ring);
        pcm.insert(pcm.end(), segment.begin(), segment.end());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "xmbench: %.2f s of audio mixed in %.3f s\n",
                 static_cast<double>(pcm.size() / 2) / vesk::OUTPUT_RATE, seconds);
    vesk::destroyModule(module);
    if (!writeWav(argv[2], pcm)) {
        std::fprintf(stderr, "xmbench: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
