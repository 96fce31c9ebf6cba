// Malformed files end to end: every header and cell byte of a small module overwritten in turn; each
// file is either refused with a reason or plays without leaving the memory it was given (ASan).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music_test_support.h"

namespace vesk {
namespace {

xmw::XmSong richSong() {
    xmw::XmSong song = test::basicSong(3, 4);
    song.addPattern(2);
    song.orders = {0, 1, 0};
    song.cell(0, 0, 0) = {xmw::C4, 1, 0x40, 4, 0x46};
    song.cell(0, 1, 1) = {60, 1, 0xF4, 3, 0x10};
    song.cell(0, 2, 2) = {30, 1, 0, 9, 0x01};
    song.cell(0, 3, 0) = {xmw::KEY_OFF_NOTE, 0, 0, 14, 0x62};
    song.cell(1, 1, 2) = {40, 1, 0, 13, 0x10};
    xmw::XmInstrument& instrument = song.instruments[0];
    instrument.volumeEnvelope.points = {{0, 64}, {4, 20}, {8, 40}};
    instrument.volumeEnvelope.flags = ENVELOPE_ON | ENVELOPE_SUSTAIN | ENVELOPE_LOOP;
    instrument.volumeEnvelope.loopStart = 0;
    instrument.volumeEnvelope.loopEnd = 2;
    instrument.volumeEnvelope.sustain = 1;
    instrument.vibratoType = 1;
    instrument.vibratoDepth = 4;
    instrument.vibratoRate = 20;
    instrument.fadeout = 300;
    instrument.samples[0].loopType = 2;
    instrument.samples[0].loopStart = 8;
    instrument.samples[0].loopLength = 40;
    return song;
}

// Plays a loaded module for a while in both arrangement modes and checks the positions it reaches.
void playBriefly(Module& module, const std::string& where) {
    for (ArrangementMode mode : {ArrangementMode::Plain, ArrangementMode::Show}) {
        module.arrangement = mode;
        resetPlayback(module);
        std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
        SegmentPosition position{};
        MixRing ring{pcm.data(), &position, 1, 0};
        for (int s = 0; s < 12; ++s) {
            mixSegment(module, ring);
            ASSERT_LT(module.order, 256) << where;
            for (const Voice& voice : module.voices) {
                if (voice.sample) {
                    ASSERT_LE(voice.posInt, voice.sample->length + GUARD_SAMPLES) << where;
                }
            }
        }
    }
}

TEST(MalformedModules, EveryOverwrittenByteIsRefusedOrPlaysSafely) {
    const std::vector<uint8_t> good = xmw::writeXm(richSong());
    const size_t sampleDataStart = good.size() - 64 * 2;  // the sample's values come last
    int refused = 0, played = 0;
    for (size_t offset = 17; offset < sampleDataStart; ++offset) {
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            if (good[offset] == value) continue;
            std::vector<uint8_t> bytes = good;
            bytes[offset] = value;
            std::string reason;
            test::ModulePtr module = test::loadBytes(bytes, &reason);
            const std::string where = "byte " + std::to_string(offset) + " = " + std::to_string(value);
            if (!module) {
                EXPECT_FALSE(reason.empty()) << where;
                ++refused;
                continue;
            }
            ++played;
            playBriefly(*module, where);
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace vesk
