// A module that keeps all 32 channels busy: new notes on every row, looping 16-bit samples, vibrato
// and volume slides, so every voice (and many faded-out partners) is mixed all the time.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "music/xm_writer.h"

namespace vesk::bench {

inline xmw::XmSong busySong(int patternCount = 8) {
    xmw::XmSong song;
    song.channels = 32;
    song.speed = 3;
    song.bpm = 165;
    for (int i = 0; i < 4; ++i) {
        xmw::XmSample sample;
        sample.sixteenBit = true;
        for (int v = 0; v < 4096; ++v) {
            const double phase = v * (i + 1) * 2 * 3.141592653589793 / 256.0;
            sample.values.push_back(static_cast<int16_t>(std::sin(phase) * 6000 + std::sin(phase * 3.01) * 2000));
        }
        sample.loopType = i == 3 ? 2 : 1;
        sample.loopStart = 1024;
        sample.loopLength = 3072;
        sample.volume = 40;
        sample.panning = static_cast<uint8_t>(32 + 64 * i);
        song.addInstrument(sample);
    }
    song.orders.clear();
    for (int p = 0; p < patternCount; ++p) {
        song.addPattern(32);
        song.orders.push_back(static_cast<uint8_t>(p));
        for (int row = 0; row < 32; ++row) {
            for (int c = 0; c < 32; ++c) {
                xmw::Cell& cell = song.cell(p, row, c);
                cell.note = static_cast<uint8_t>(25 + (row * 7 + c * 5 + p * 3) % 48);
                cell.instrument = static_cast<uint8_t>(1 + (c + row) % 4);
                if ((row + c) % 3 == 0) {
                    cell.effect = 4;
                    cell.param = 0x46;
                } else if ((row + c) % 3 == 1) {
                    cell.effect = 10;
                    cell.param = 0x02;
                }
            }
        }
    }
    return song;
}

}  // namespace vesk::bench
