// The player core: notes and periods, instruments, key-off, envelopes, row timing, the random
// vibrato, and positions the song does not have.
#include <gtest/gtest.h>

#include <vector>

#include "music_test_support.h"
#include "platform/crand.h"

namespace vesk {
namespace {

using test::playable;
using test::TickState;
using test::traceTicks;
using xmw::C4;

// Runs the expected frequency through the player's own setVoiceFrequency, so tests can compare
// stepInt and stepFrac without repeating the conversion from hertz to a mixing step.
Voice voiceAt(int32_t hz) {
    Voice voice;
    setVoiceFrequency(voice, hz);
    return voice;
}

TEST(Player, MiddleCInBothFrequencyTables) {
    struct Case {
        bool linear;
        int32_t period;
        int32_t hz;
    };
    // The same cell is played under both period systems. Linear periods fall by 64 a semitone, so
    // real note 48 gives 7680 - 48 × 64 = 4608. The Amiga table gives 1712 for that note, and its
    // frequency comes out one hertz lower, 8362 instead of 8363.
    for (const Case& c : {Case{true, 4608, 8363}, Case{false, 1712, 8362}}) {
        xmw::XmSong song = test::basicSong();
        song.linear = c.linear;
        song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
        auto module = playable(song);
        processTick(*module);
        const Channel& channel = module->channels[0];
        EXPECT_EQ(channel.period, c.period) << (c.linear ? "linear" : "amiga");
        EXPECT_EQ(channel.notePeriod, c.period);
        EXPECT_EQ(channel.realNote, 48);
        const int32_t hz = c.linear ? linearFrequency(channel.period, 0) : amigaFrequency(channel.period, 0);
        EXPECT_EQ(hz, c.hz);
        const Voice& voice = module->voices[channel.voice];
        EXPECT_EQ(voice.sample, module->instruments[0].samples[0]);
        EXPECT_EQ(voice.stepInt, voiceAt(c.hz).stepInt);
        EXPECT_EQ(voice.stepFrac, voiceAt(c.hz).stepFrac);
        EXPECT_EQ(voice.volume, 127) << "volume 64, envelope 64, no fade, global 64";
        EXPECT_EQ(voice.pan, 128);
    }
}

TEST(Player, PeriodFormulasWithFinetuneAndRelativeNote) {
    EXPECT_EQ(linearPeriod(48, -3), 4608 + 1) << "finetune / 2 truncates toward zero";
    EXPECT_EQ(linearPeriod(60, 127), 3840 - 63);
    EXPECT_EQ(amigaBasePeriod(48), 1712);
    EXPECT_EQ(amigaBasePeriod(60), 856);
    // Amiga finetune interpolates towards a neighbouring note, and the gaps differ because periods
    // are not evenly spaced: 1712 - 1615 = 97 upwards, 1813 - 1712 = 101 downwards. Finetune 64 is
    // half a semitone, so the two results below are 1712 - 48 = 1664 and 1712 + 50 = 1762, both
    // after truncating division.
    const int32_t up = amigaBasePeriod(48) - amigaBasePeriod(49);
    const int32_t down = amigaBasePeriod(47) - amigaBasePeriod(48);
    EXPECT_EQ(amigaPeriod(48, 64), 1712 + (64 * up) / -128);
    EXPECT_EQ(amigaPeriod(48, -64), 1712 + (-down * 64) / -128) << "a negative finetune lowers the pitch";
    EXPECT_EQ(amigaPeriod(0, -64), amigaBasePeriod(0) + (-64 * (amigaBasePeriod(0) - amigaBasePeriod(1))) / -128)
        << "note 0 with a negative finetune uses the upper neighbour";
    // 768 linear period units make an octave, so 8363 doubles to 16726. The second argument is
    // subtracted from a linear period but added to an Amiga one: 1712 + 1712 doubles the period
    // and halves 8362 to 4181. Code that passes an offset has to respect this difference in sign.
    EXPECT_EQ(linearFrequency(4608 - 768, 0), 16726) << "one octave up";
    EXPECT_EQ(linearFrequency(4608, 768), 16726) << "a positive offset raises the pitch";
    EXPECT_EQ(amigaFrequency(1712, 1712), 4181) << "a positive offset lowers it";

    xmw::XmSong song = test::basicSong();
    // The relative note shifts real note 48 to 36 before the period is computed, and finetune -16
    // / 2 = -8 then adds 8, so the period is 7680 - 2304 + 8 = 5384.
    song.instruments[0].samples[0].relativeNote = -12;
    song.instruments[0].samples[0].finetune = -16;
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto module = playable(song);
    processTick(*module);
    EXPECT_EQ(module->channels[0].realNote, 36);
    EXPECT_EQ(module->channels[0].period, 7680 - 36 * 64 + 8);
}

TEST(Player, PortamentoCellKeepsNoteInstrumentAndSampleButSetsTheTarget) {
    xmw::XmSong song = test::basicSong();
    song.addInstrument(xmw::constantSample(32, 1000));
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    song.cell(0, 1, 0) = {61, 2, 0, 3, 0x10};  // C-5, instrument 2, tone portamento speed 16
    auto module = playable(song);
    const auto trace = traceTicks(*module, 9);
    // Tick 6 is the first tick of row 1. The new note's period, 3840, is already stored as
    // notePeriod and portaTarget, while the sounding period has not moved yet.
    const TickState& rowStart = trace[6];
    ASSERT_EQ(rowStart.row, 1);
    EXPECT_EQ(rowStart.channel.period, 4608) << rowStart.location;
    EXPECT_EQ(rowStart.channel.note, 48) << rowStart.location;
    EXPECT_EQ(rowStart.channel.instrument, 0) << rowStart.location;
    EXPECT_EQ(rowStart.channel.realNote, 60) << rowStart.location;
    EXPECT_EQ(rowStart.channel.notePeriod, 3840) << rowStart.location;
    EXPECT_EQ(rowStart.channel.portaTarget, 3840) << rowStart.location;
    EXPECT_EQ(rowStart.channel.voice, 0) << "no restart: the voice is not handed over";
    // Voice PARTNER_OFFSET is the other voice of channel 0, the one a restart would hand the note
    // to. Its null sample after the whole trace shows that no restart took place on any of the
    // nine ticks.
    EXPECT_EQ(module->voices[PARTNER_OFFSET].sample, nullptr);
    // The slide begins on the row's second tick and moves by four times the parameter, 16 × 4 =
    // 64, each tick. The distance of 768 to the target would therefore take 12 such ticks.
    EXPECT_EQ(trace[7].channel.period, 4608 - 64) << trace[7].location;
    EXPECT_EQ(trace[8].channel.period, 4608 - 128) << trace[8].location;
}

TEST(Player, InstrumentWithoutNoteResetsStateButDoesNotRestart) {
    xmw::XmSong song = test::basicSong();
    song.instruments[0].samples[0].volume = 48;
    song.instruments[0].samples[0].panning = 200;
    // The note's volume column overrides the sample's own volume of 48 with 0x20 - 0x10 = 16. That
    // makes the reset visible: the instrument number alone on row 1 has to bring back 48.
    song.cell(0, 0, 0) = {C4, 1, 0x20, 0, 0};  // volume 16
    song.cell(0, 1, 0) = {0, 1, 0, 0, 0};
    auto module = playable(song);
    const auto trace = traceTicks(*module, 7);
    EXPECT_EQ(trace[0].channel.volume, 16) << trace[0].location;
    const TickState& row1 = trace[6];
    EXPECT_EQ(row1.channel.volume, 48) << row1.location;
    EXPECT_EQ(row1.channel.panning, 200) << row1.location;
    EXPECT_EQ(row1.channel.fadeoutLevel, 65536) << row1.location;
    EXPECT_EQ(row1.channel.envVolume, 64) << row1.location;
    EXPECT_EQ(row1.channel.voice, 0) << row1.location;
    EXPECT_EQ(module->voices[PARTNER_OFFSET].sample, nullptr) << "the sample was not restarted";
    EXPECT_EQ(row1.voice.pan, 200) << row1.location;
}

TEST(Player, KeyOffWithoutVolumeEnvelopeSilencesAtOnce) {
    xmw::XmSong song = test::basicSong();
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    song.cell(0, 1, 0) = {xmw::KEY_OFF_NOTE, 0, 0, 0, 0};
    // With a parameter of 0 the release falls on the row's first tick, so tick 12 must already
    // show keyOff set and the voice at volume 0, although a note starts there.
    song.cell(0, 2, 0) = {C4, 0, 0, 20, 0};  // a new note, released at once by Kxx
    auto module = playable(song);
    const auto trace = traceTicks(*module, 13);
    EXPECT_EQ(trace[5].voice.volume, 127) << trace[5].location;
    EXPECT_EQ(trace[6].channel.keyOff, 1) << trace[6].location;
    EXPECT_EQ(trace[6].channel.envVolume, 0) << trace[6].location;
    EXPECT_EQ(trace[6].voice.volume, 0) << trace[6].location;
    EXPECT_EQ(trace[12].channel.keyOff, 1) << trace[12].location;
    EXPECT_EQ(trace[12].voice.volume, 0) << trace[12].location;
}

TEST(Player, KeyOffReleasesASustainedEnvelopeAndStartsTheFadeOnTheSameTick) {
    xmw::XmSong song = test::basicSong();
    // The envelope falls by 8 a tick and is held at point 1, tick 4. At speed 8 the key-off
    // arrives on tick 8, after several ticks of holding, so a hold that leaks would show in the
    // list below.
    song.instruments[0].volumeEnvelope.points = {{0, 64}, {4, 32}, {8, 0}};
    song.instruments[0].volumeEnvelope.flags = ENVELOPE_ON | ENVELOPE_SUSTAIN;
    song.instruments[0].volumeEnvelope.sustain = 1;
    song.instruments[0].fadeout = 256;
    song.speed = 8;
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    song.cell(0, 1, 0) = {xmw::KEY_OFF_NOTE, 0, 0, 0, 0};
    auto module = playable(song);
    const auto trace = traceTicks(*module, 10);
    const std::vector<int> held = {64, 56, 48, 40, 32, 32, 32, 32};
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(trace[static_cast<size_t>(t)].channel.envVolume, held[static_cast<size_t>(t)])
            << trace[static_cast<size_t>(t)].location;
    }
    EXPECT_EQ(trace[7].channel.volEnvTick, 4) << "held at the sustain point";
    EXPECT_EQ(trace[7].channel.fadeoutLevel, 65536);
    EXPECT_EQ(trace[8].channel.envVolume, 32) << trace[8].location;
    // The key-off tick still outputs the sustained value 32, and only the counter moves on to 5;
    // the next value, 24, is heard a tick later. The fade does not wait: it takes twice the
    // instrument's fadeout, 2 × 256 = 512, on the key-off tick itself.
    EXPECT_EQ(trace[8].channel.volEnvTick, 5) << "moved on on the key-off tick";
    EXPECT_EQ(trace[8].channel.fadeoutLevel, 65536 - 512) << trace[8].location;
    EXPECT_EQ(trace[9].channel.envVolume, 24) << trace[9].location;
    EXPECT_EQ(trace[9].channel.fadeoutLevel, 65536 - 1024) << trace[9].location;
}

TEST(Player, LinearEnvelopeStepsInSixteenPointSixteenAndStopsAtItsLastPoint) {
    xmw::XmSong song = test::basicSong();
    song.instruments[0].volumeEnvelope.points = {{0, 64}, {10, 0}};
    song.instruments[0].volumeEnvelope.flags = ENVELOPE_ON;
    song.speed = 16;
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto module = playable(song);
    const auto trace = traceTicks(*module, 14);
    // The fall of 64 over 10 ticks is 6.4 a tick. The fraction is kept between ticks and dropped
    // only on output: 57.6 gives 57, 51.2 gives 51, 44.8 gives 44. A whole-number step of 6 would
    // still stand at 4 on tick 10.
    const std::vector<int> expected = {64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0, 0, 0, 0};
    for (size_t t = 0; t < expected.size(); ++t) {
        EXPECT_EQ(trace[t].channel.envVolume, expected[t]) << trace[t].location;
        EXPECT_EQ(trace[t].channel.volEnvDone, t >= 10 ? 1 : 0) << trace[t].location;
    }
    EXPECT_EQ(trace[1].voice.volume, 57 * 127 / 64) << "the envelope reaches the voice";
}

TEST(Player, EnvelopeLoopJumpsBackToItsStart) {
    xmw::XmSong song = test::basicSong();
    song.instruments[0].panningEnvelope.points = {{0, 32}, {2, 64}, {4, 0}};
    song.instruments[0].panningEnvelope.flags = ENVELOPE_ON | ENVELOPE_LOOP;
    song.instruments[0].panningEnvelope.loopStart = 1;
    song.instruments[0].panningEnvelope.loopEnd = 2;
    song.speed = 12;
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto module = playable(song);
    const auto trace = traceTicks(*module, 9);
    // The loop runs from point 1 (tick 2, value 64) to point 2 (tick 4, value 0). On reaching tick
    // 4 the envelope is already back at the loop start, so 64 is output and the end point's 0
    // never appears. The loop is thus two ticks long: 64, 32, 64, 32.
    const std::vector<int> expected = {32, 48, 64, 32, 64, 32, 64, 32, 64};
    for (size_t t = 0; t < expected.size(); ++t) {
        EXPECT_EQ(trace[t].channel.envPanning, expected[t]) << trace[t].location;
    }
    // pan 128 + (64 − 32) × ((128 − 0) / 32) = 256, clamped to 255.
    EXPECT_EQ(trace[2].voice.pan, 255) << trace[2].location;
    EXPECT_EQ(trace[3].voice.pan, 128) << trace[3].location;
}

TEST(Player, AutoVibratoWaveformsSweepAndUnknownTypes) {
    struct Case {
        uint8_t type, sweep, depth, rate;
        std::vector<int> deltas;  // periodDelta on ticks 0..4
    };
    // A rate of 64 visits positions 0, 64, 128, 192 and then 0 again. The sine row also fixes the
    // rounding: 63 × 16 / 64 = 15.75 gives 15, but -15.75 gives -16, so the scaling rounds down
    // rather than toward zero. The sweep row uses rate 0 to keep the square wave at its positive
    // level, leaving only the growth of 16 / 4 = 4 a tick.
    const Case cases[] = {
        {1, 0, 8, 64, {8, 8, -8, -8, 8}},        // square: 64 × 8 / 64
        {2, 0, 4, 64, {0, -2, 4, 2, 0}},         // (128 − (q + 128) mod 256) / 2
        {3, 0, 4, 64, {0, 2, 4, -2, 0}},         // (128 − (384 − q) mod 256) / 2
        {0, 0, 16, 64, {0, 15, 0, -16, 0}},      // sine: sin(64 × 0.024543688) × 64 truncates to 63
        {1, 4, 16, 0, {0, 4, 8, 12, 16}},        // the sweep grows the depth over 4 ticks
        {7, 0, 16, 64, {0, 0, 0, 0, 0}},         // no such waveform: nothing
    };
    for (const Case& c : cases) {
        xmw::XmSong song = test::basicSong();
        song.instruments[0].vibratoType = c.type;
        song.instruments[0].vibratoSweep = c.sweep;
        song.instruments[0].vibratoDepth = c.depth;
        song.instruments[0].vibratoRate = c.rate;
        song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
        auto module = playable(song);
        const auto trace = traceTicks(*module, 5);
        for (size_t t = 0; t < c.deltas.size(); ++t) {
            EXPECT_EQ(trace[t].channel.periodDelta, c.deltas[t]) << "type " << int{c.type} << " " << trace[t].location;
        }
    }
}

TEST(Player, PatternDelayLengthensTheRow) {
    xmw::XmSong song = test::basicSong();
    song.speed = 3;
    song.cell(0, 0, 0) = {0, 0, 0, 14, 0xE2};  // EE2: 2 × speed extra ticks
    auto module = playable(song);
    const auto trace = traceTicks(*module, 10);
    // The row lasts its own 3 ticks plus 2 × 3 extra ones, 9 in all, so ticks 0 to 8 stay on row
    // 0.
    for (int t = 0; t < 9; ++t) EXPECT_EQ(trace[static_cast<size_t>(t)].row, 0) << "tick " << t;
    EXPECT_EQ(trace[9].row, 1);
    EXPECT_EQ(trace[9].tick, 0);
}

TEST(Player, EveryRowStartSendsPeriodAndVolumeEvenForEmptyCells) {
    xmw::XmSong song = test::basicSong(2);
    song.cell(0, 0, 1) = {C4, 1, 0, 0, 0};
    song.cell(0, 1, 0) = {0, 0, 0, 16, 0x20};  // G20 on channel 0, before channel 1 in the row
    auto module = playable(song);
    const auto trace = traceTicks(*module, 8, 1);
    EXPECT_EQ(trace[5].voice.volume, 127) << trace[5].location;
    // Channel 0 sets the global volume before channel 1's empty cell is handled, so 127 × 32 / 64
    // = 63 must arrive on this very tick. If empty cells sent no volume, the voice would stay at
    // 127.
    EXPECT_EQ(trace[6].voice.volume, 63) << "global volume 32 reached the empty cell's voice: " << trace[6].location;
}

TEST(Player, ShowRowsDrawRandomVibratosAndWriteThemIntoThePattern) {
    xmw::XmSong song = test::basicSong(4, 2);
    song.cell(0, 0, 0) = {C4, 1, 0, 1, 0x05};
    song.cell(0, 1, 1) = {0, 0, 0, 0, 0x30};
    song.speed = 1;
    auto module = playable(song, ArrangementMode::Show);
    processTick(*module);
    processTick(*module);

    // The same draws, in the same order: the seeds first, then one per channel (two for r = 2).
    csrand(static_cast<uint32_t>(test::fixedCalendar()));
    // From here on the test replays the player's draws from the same seed, so the order and number
    // of crand calls must match the player's exactly. One call added, dropped or moved shifts
    // every later value. Building the plain module below is harmless because plain mode draws
    // nothing.
    const int seed1 = crand(), seed2 = crand(), seed3 = crand();
    EXPECT_EQ(module->vibratoSeed1, seed1);
    EXPECT_EQ(module->vibratoSeed2, seed2);
    EXPECT_EQ(module->vibratoSeed3, seed3);
    const auto original = test::playable(song, ArrangementMode::Plain);
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 4; ++c) {
            const int r = crand() % 5;
            const NoteCell& cell = module->patterns[0].cells[static_cast<size_t>(row * 4 + c)];
            const NoteCell& before = original->patterns[0].cells[static_cast<size_t>(row * 4 + c)];
            const std::string at = "row " + std::to_string(row) + " channel " + std::to_string(c) + " r " + std::to_string(r);
            EXPECT_EQ(cell.effect, r == 0 ? int{before.effect} : int{EFFECT_VIBRATO}) << at;
            EXPECT_EQ(cell.param, before.param) << at;
            int speed = -1, depth = -1;
            if (r == 1) speed = seed3 % 40 + 60, depth = seed2 % 70 + 100;
            // Only this case takes a second draw, and it must come before the next channel's r.
            // Hoisting it out of the branch would put the remaining cells out of step.
            if (r == 2) speed = 40, depth = crand() % 155 + 100;
            if (r == 3) speed = seed2 % 30 + 20, depth = seed2 % 70 + 20;
            // The sum can reach 169 + 100 = 269, which does not fit in eight bits, so the mask
            // makes it wrap: 269 becomes 13.
            if (r == 4) speed = seed1 % 140 + 100, depth = (seed2 % 170 + 100) & 0xFF;
            // The channels hold the state left by the last processed row, so speed and depth can
            // be checked for row 1 only. Cells with r = 0 were left as they were and have no drawn
            // values to compare.
            if (row == 1 && r != 0) {
                // The cell's own non-zero nibbles win over the drawn values (channel 1's speed 3).
                if (c == 1) speed = 3;
                EXPECT_EQ(module->channels[static_cast<size_t>(c)].vibSpeed, speed) << at;
                EXPECT_EQ(module->channels[static_cast<size_t>(c)].vibDepth, depth) << at;
            }
        }
    }
}

TEST(Player, PlainModeDrawsNothingAndWritesNothing) {
    xmw::XmSong song = test::basicSong(4, 4);
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto module = playable(song);
    csrand(77);
    const int expectedNext = [] {
        csrand(77);
        return crand();
    }();
    // Working out expectedNext used up a draw, so the generator is seeded again. If the 30 ticks
    // take no draw, the first number afterwards is the same one.
    csrand(77);
    traceTicks(*module, 30);
    EXPECT_EQ(crand(), expectedNext) << "the generator was not touched";
    for (const NoteCell& cell : module->patterns[0].cells) EXPECT_EQ(cell.effect, 0);
    EXPECT_EQ(module->vibratoSeed1, -1);
}

TEST(Player, RowsAndOrdersTheSongLacksPlaySafely) {
    // A break to row 40 of an 8-row pattern plays one blank row there, then the pattern ends.
    xmw::XmSong song = test::basicSong(2, 8);
    song.addPattern(8);
    song.orders = {0, 1};
    song.speed = 1;
    // The break parameter is read as two decimal digits, so 0x40 means row 40, not 64.
    song.cell(0, 0, 0) = {C4, 1, 0, 13, 0x40};
    song.cell(1, 0, 0) = {200, 1, 0, 0, 0};  // a note beyond the keymap plays nothing
    auto module = playable(song);
    const auto trace = traceTicks(*module, 3);
    EXPECT_EQ(trace[1].order, 1);
    EXPECT_EQ(trace[1].row, 40);
    EXPECT_EQ(trace[2].row, 0) << "the pattern ended naturally after the row past its end";
    EXPECT_TRUE(module->endReached) << "order 1 was the last";

    // The show's arrangement picks order indices up to 9 in a 3-entry song; entries past the song
    // name a pattern the file lacks, which plays as 64 empty rows.
    xmw::XmSong shortSong = test::basicSong(1, 1);
    shortSong.orders = {0, 0, 0, 0, 0, 250, 250, 250, 250, 250};
    shortSong.songLength = 3;
    shortSong.speed = 1;
    shortSong.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto show = playable(shortSong, ArrangementMode::Show);
    std::vector<int16_t> pcm = test::renderUntilEnd(*show, 200);
    EXPECT_GT(show->patternEndCount, 1);
    EXPECT_LT(show->order, 10);
}

TEST(Player, NotesAboveTheKeymapPlayNothing) {
    xmw::XmSong song = test::basicSong();
    song.cell(0, 0, 0) = {120, 1, 0, 0, 0};
    auto module = playable(song);
    processTick(*module);
    // Cells count notes from one and channels from zero, so 120 is stored as 119. The voice still
    // gets a sample, the shared empty one, so it is the mixer that has to end it without writing
    // any sound.
    EXPECT_EQ(module->channels[0].note, 119);
    EXPECT_EQ(module->voices[0].sample, &emptySample);
    // Room for 32 stereo frames, two floats each.
    std::vector<float> frames(64, 0.0f);
    mixVoices(module->voices.data(), VOICE_COUNT, frames.data(), 32);
    EXPECT_EQ(module->voices[0].sample, nullptr) << "the empty sample ends the voice at once";
    for (float value : frames) EXPECT_EQ(value, 0.0f);
}

TEST(Player, ResetPlaybackStartsOverButKeepsTheRunsCountsAndSeeds) {
    xmw::XmSong song = test::basicSong(3, 2);
    song.speed = 5;
    song.bpm = 165;
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto module = playable(song, ArrangementMode::Show);
    // Two rows at speed 5 make 10 ticks a pass, so 23 ticks get past the pattern's end and leave
    // playback in the middle of a row. The global volume is then changed by hand to give the reset
    // something to restore.
    traceTicks(*module, 23);
    module->globalVolume = 10;
    const int32_t seed = module->vibratoSeed1;
    const int32_t ends = module->patternEndCount;
    ASSERT_GT(ends, 0);
    resetPlayback(*module);
    EXPECT_EQ(module->globalVolume, 64);
    EXPECT_EQ(module->speed, 5);
    EXPECT_EQ(module->bpm, 165);
    // The tick length is derived again from the song's tempo: 44100 × 2.5 / 165 = 668.18,
    // truncated to 668.
    EXPECT_EQ(module->samplesPerTick, 668);
    EXPECT_EQ(module->order, 0);
    EXPECT_EQ(module->row, 0);
    EXPECT_EQ(module->tick, 0);
    // -1 means that no jump is pending; a leftover value here would send the restarted song to
    // another order or row.
    EXPECT_EQ(module->nextOrder, -1);
    EXPECT_EQ(module->nextRow, -1);
    EXPECT_EQ(module->samplesLeftInTick, 0);
    for (int v = 0; v < VOICE_COUNT; ++v) {
        EXPECT_EQ(module->voices[static_cast<size_t>(v)].index, v);
        EXPECT_EQ(module->voices[static_cast<size_t>(v)].sample, nullptr);
        EXPECT_EQ(module->voices[static_cast<size_t>(v)].stepInt, 1);
    }
    for (int c = 0; c < CHANNEL_LIMIT; ++c) {
        // Channels return to the voice of their own number, whichever voice of the pair they were
        // using before the reset.
        EXPECT_EQ(module->channels[static_cast<size_t>(c)].voice, c);
        EXPECT_EQ(module->channels[static_cast<size_t>(c)].period, 0);
    }
    EXPECT_EQ(module->vibratoSeed1, seed) << "seeds are drawn once per run";
    EXPECT_EQ(module->patternEndCount, ends) << "pattern ends count for the whole run";
}

TEST(Player, SpeedOfZeroStartsARowEveryTick) {
    xmw::XmSong song = test::basicSong();
    song.cell(0, 0, 0) = {0, 0, 0, 15, 0x00};
    auto module = playable(song);
    const auto trace = traceTicks(*module, 4);
    // The zero takes effect on the row that sets it: row 0 lasts a single tick, and each later
    // tick is again tick 0 of a new row.
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(trace[static_cast<size_t>(t)].row, t);
        EXPECT_EQ(trace[static_cast<size_t>(t)].tick, 0);
    }
}

}  // namespace
}  // namespace vesk
