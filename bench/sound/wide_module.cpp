// xmwide OUT.xm [CHANNELS] [PATTERNS]: writes a benchmark module that keeps every channel busy (32 by
// default): a note on every row of every channel, looping 8- and 16-bit samples, portamentos and
// retrigs, linear table, speed 3 at 165 BPM.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "music/xm_writer.h"

namespace {

// Composes a synthetic song in memory and writes it out as an XM file. Six looping sine-based
// samples come first, then patterns of 64 rows whose cells are filled by modular arithmetic on
// pattern, row and channel, so the same arguments give the same song. The main function encodes
// the song in one go and reports file errors through its exit code.
vesk::xmw::XmSong wideSong(int channels, int patterns) {
    vesk::xmw::XmSong song;
    song.channels = channels;
    song.speed = 3;
    song.bpm = 165;
    for (int i = 0; i < 6; ++i) {
        vesk::xmw::SampleSpec sample;
        sample.sixteenBit = i % 2 == 0;
        // The two sines sum to at most 1.4 times the scale: 12,600 for 16-bit samples and 49 for
        // 8-bit ones, which both fit.
        const double scale = sample.sixteenBit ? 9000 : 35;
        for (int v = 0; v < 3000; ++v) {
            const double phase = v * 2 * 3.141592653589793 * (i + 1) / 200.0;
            sample.values.push_back(static_cast<int16_t>(scale * (std::sin(phase) + 0.4 * std::sin(2.02 * phase))));
        }
        sample.loopType = i == 5 ? 2 : 1;
        // The loop ends exactly at the last of the 3,000 values, 1000 + 2000.
        sample.loopStart = 1000;
        sample.loopLength = 2000;
        sample.volume = 48;
        sample.panning = static_cast<uint8_t>(40 * i + 20);
        song.addInstrument(sample);
    }
    song.orders.clear();
    for (int p = 0; p < patterns; ++p) {
        song.addPattern(64);
        song.orders.push_back(static_cast<uint8_t>(p));
        for (int row = 0; row < 64; ++row) {
            for (int ch = 0; ch < channels; ++ch) {
                vesk::xmw::Cell& c = song.cell(p, row, ch);
                c.note = static_cast<uint8_t>(30 + (row * 7 + ch * 5 + p) % 40);
                c.instrument = static_cast<uint8_t>(1 + (ch + row) % 6);
                // In the XM volume column 0x10 to 0x50 set volumes 0 to 64; this gives 20 to 59.
                c.volume = static_cast<uint8_t>(0x10 + 20 + (row + ch) % 40);
                const int kind = (row + ch) % 4;
                // Neighbouring channels differ in kind: portamento up, portamento down, retrig,
                // then no effect.
                c.effect = kind == 0 ? 1 : kind == 1 ? 2 : kind == 2 ? 27 : 0;
                c.param = kind == 2 ? 0x01 : kind == 3 ? 0 : 0x03;
            }
        }
    }
    return song;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xmwide OUT.xm [CHANNELS] [PATTERNS]\n");
        return 2;
    }
    const int channels = argc > 2 ? std::atoi(argv[2]) : 32;
    const int patterns = argc > 3 ? std::atoi(argv[3]) : 32;
    const std::vector<uint8_t> bytes = vesk::xmw::writeXm(wideSong(channels, patterns));
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(argv[1]);
        return 1;
    }
    // Buffered data may reach the disk only at the close, so its failure counts as a failed write.
    return std::fclose(file) == 0 ? 0 : 1;
}
