// Writes the module fuzzer's seed corpus with the XM writer: small songs that between them use every
// effect, both frequency tables, 8- and 16-bit samples, every loop mode, envelopes with sustain and
// loops, auto-vibrato, several instruments and keymaps, multi retrig's every volume change and the
// global volume slid both ways. Usage: make_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "music/xm_writer.h"

namespace {

using namespace vesk::xmw;

// The loop is as long as the 64-frame sample, so a note rings on until something stops it. The
// sample becomes instrument 1 in the cells, where 0 means no instrument.
XmSong baseSong(int channels, int rows) {
    XmSong song;
    song.channels = channels;
    song.addPattern(rows);
    XmSample sample = squareSample(64, 16, 8000);
    sample.loopType = 1;
    sample.loopLength = 64;
    song.addInstrument(sample);
    return song;
}

// Every effect type with a few parameters, one per row, over four channels.
XmSong everyEffect(bool linear) {
    XmSong song = baseSong(4, 64);
    song.linear = linear;
    song.addPattern(16);
    song.orders = {0, 1, 0};
    const uint8_t params[] = {0x00, 0x37, 0xF1, 0x0F, 0x80, 0x1F};
    int row = 0;
    for (int effect = 0; effect <= 35; ++effect) {
        for (int c = 0; c < 4; ++c) {
            Cell& cell = song.cell(0, row % 64, c);
            cell.effect = static_cast<uint8_t>(effect);
            // Neighbouring channels take neighbouring parameters, wrapping at six: effect 4 gets
            // 0x80, 0x1F, 0x00 and 0x37.
            cell.param = params[(effect + c) % 6];
            // Channel 0 has a note without an instrument and channel 1 an instrument without a
            // note, so effects also meet half-filled cells.
            if (c == 0) cell.note = static_cast<uint8_t>(note(2 + row % 5, row % 12));
            cell.instrument = c == 1 ? 1 : 0;
        }
        ++row;
    }
    for (int sub = 0; sub < 16; ++sub) {
        Cell& cell = song.cell(0, row % 64, sub % 4);
        cell.effect = 0x0E;
        // The high nibble picks the extended effect and the low one is its value, 1 to 4: sub 13
        // gives 0xD2. These rows follow the 36 above, ending at row 51, so the pattern does not
        // wrap.
        cell.param = static_cast<uint8_t>(sub << 4 | (sub % 4 + 1));
        cell.note = C4;
        cell.instrument = 1;
        ++row;
    }
    // Steps of 15 take the volume column from 0x10 to 0xF1, reaching every high nibble from 1 to F
    // without overflowing the byte. The last lands on channel 3, leaving channel 0 of row 15 free
    // for the jump below.
    for (int v = 0; v < 16; ++v) song.cell(1, v, v % 4) = {C4, 1, static_cast<uint8_t>(0x10 + v * 0x0F), 0, 0};
    song.cell(1, 15, 0) = {KEY_OFF_NOTE, 0, 0, 0x0B, 0x00};
    return song;
}

XmSong envelopes() {
    XmSong song = baseSong(2, 16);
    XmInstrument& in = song.instruments[0];
    in.volumeEnvelope.points = {{0, 64}, {4, 20}, {8, 40}, {16, 0}};
    // On, sustain and loop bits together; the panning envelope's 5 leaves sustain out. Sustain and
    // loop positions are indices into the points, not ticks.
    in.volumeEnvelope.flags = 7;
    in.volumeEnvelope.sustain = 1;
    in.volumeEnvelope.loopStart = 1;
    in.volumeEnvelope.loopEnd = 2;
    in.panningEnvelope.points = {{0, 0}, {6, 64}, {12, 32}};
    in.panningEnvelope.flags = 5;
    in.panningEnvelope.loopStart = 0;
    in.panningEnvelope.loopEnd = 2;
    in.vibratoType = 1;
    in.vibratoSweep = 4;
    in.vibratoDepth = 8;
    in.vibratoRate = 30;
    in.fadeout = 800;
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    song.cell(0, 0, 1) = {note(5, 3), 1, 0x40, 0x15, 0x04};
    song.cell(0, 6, 0) = {KEY_OFF_NOTE, 0, 0, 0, 0};
    // Effect 0x14 is a key off too, so this channel is released by an effect and the other by a
    // note.
    song.cell(0, 8, 1) = {0, 0, 0, 0x14, 0x00};
    return song;
}

XmSong samples() {
    XmSong song = baseSong(3, 8);
    XmSample pingPong = squareSample(300, 30, 90, false);
    pingPong.loopType = 2;
    pingPong.loopStart = 40;
    pingPong.loopLength = 100;
    XmSample oneShot = constantSample(500, 1200);
    oneShot.relativeNote = -12;
    oneShot.finetune = -40;
    XmInstrument two;
    two.samples = {pingPong, oneShot};
    two.keymap.assign(96, 0);
    // The lower 48 keys play the ping-pong sample, the upper 48 the one-shot.
    for (size_t n = 48; n < 96; ++n) two.keymap[n] = 1;
    song.instruments.push_back(two);
    // Sample offset 1 means 256 frames in: past the loop's end at 140, yet inside the 300-frame
    // sample.
    song.cell(0, 0, 0) = {note(3, 0), 2, 0, 0x09, 0x01};
    song.cell(0, 0, 1) = {note(6, 0), 2, 0, 0x03, 0x20};
    song.cell(0, 2, 2) = {note(1, 5), 2, 0xF8, 0x1B, 0x31};
    song.cell(0, 4, 0) = {note(4, 4), 1, 0, 0x0E, 0xD2};
    return song;
}

// Multi retrig with every volume change (R1y..RFy, retriggering every tick) on one channel, and the
// global volume slid down, then up, on the other.
XmSong retrigAndGlobalSlide() {
    XmSong song = baseSong(2, 16);
    song.speed = 4;
    for (int x = 1; x < 16; ++x) {
        // The volume is set again on each row, so every change starts from the same middle level.
        song.cell(0, x - 1, 0) = {C4, 1, 0x30, 0x1B, static_cast<uint8_t>(x << 4 | 1)};
    }
    song.cell(0, 0, 1) = {note(4, 7), 1, 0, 0x11, 0x03};
    // A zero parameter repeats the last slide, so the volume keeps falling until row 8 turns it
    // upward.
    song.cell(0, 1, 1) = {0, 0, 0, 0x11, 0x00};
    song.cell(0, 8, 1) = {0, 0, 0, 0x11, 0x20};
    return song;
}

// A failed open leaves the stream failed and the write does nothing, so the one test at the end
// reports both. Binary mode keeps newline bytes from being translated on Windows.
bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    XmSong speedy = baseSong(1, 4);
    speedy.speed = 1;
    speedy.bpm = 255;
    speedy.cell(0, 0, 0) = {C4, 1, 0, 0x02, 0xFF};
    const std::vector<std::pair<std::string, XmSong>> songs = {
        {"basic", baseSong(1, 8)},      {"effects_linear", everyEffect(true)}, {"effects_amiga", everyEffect(false)},
        {"envelopes", envelopes()},     {"samples", samples()},                {"speedy", speedy},
        {"retrig_and_global_slide", retrigAndGlobalSlide()},
    };
    for (const auto& [name, song] : songs) {
        if (!write(dir + "/" + name + ".xm", writeXm(song))) {
            std::fprintf(stderr, "make_seeds: cannot write %s/%s.xm\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
