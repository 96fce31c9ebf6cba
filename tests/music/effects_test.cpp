// Effect and volume-column commands, traced tick by tick on the channel they act on.
#include <gtest/gtest.h>

#include <vector>

#include "music_test_support.h"

namespace vesk {
namespace {

using test::playable;
using test::TickState;
using test::traceTicks;
using xmw::C4;

// One channel whose rows 0, 1, ... hold the given cells.
xmw::XmSong songWithRows(const std::vector<xmw::Cell>& rows, int speed = 6) {
    // The two spare rows at the end are empty, so a trace that runs a little past the given cells
    // meets silent rows rather than the song's wrap back to its start.
    xmw::XmSong song = test::basicSong(1, static_cast<int>(rows.size()) + 2);
    song.speed = speed;
    // The indices are pattern, row and channel, so each given cell goes to its own row of channel
    // 0 in pattern 0.
    for (size_t r = 0; r < rows.size(); ++r) song.cell(0, static_cast<int>(r), 0) = rows[r];
    return song;
}

TEST(Effects, ArpeggioCyclesThroughItsNotesOnLaterTicks) {
    for (bool linear : {true, false}) {
        xmw::XmSong song = songWithRows({{C4, 1, 0, 0, 0x37}});
        song.linear = linear;
        auto module = playable(song);
        const auto trace = traceTicks(*module, 6);
        // Parameter 0x37 holds the two note offsets, 3 and 7 semitones. The cycle has three steps,
        // so ticks 0 and 3 play the plain note, ticks 1 and 4 use the 3, and ticks 2 and 5 use the
        // 7.
        const int semitones[] = {0, 3, 7, 0, 3, 7};
        for (int t = 0; t < 6; ++t) {
            const int s = semitones[t];
            // Linear periods are evenly spaced at 64 units a semitone, which gives deltas of 192
            // and 448. Amiga periods are not evenly spaced, so the expected delta has to be the
            // difference of two periods. The function counts notes from 0 while cells count from
            // 1, so C4, cell value 49, is 48 here.
            const int expected = linear ? s * 64 : amigaPeriod(48 + s, 0) - amigaPeriod(48, 0);
            EXPECT_EQ(trace[static_cast<size_t>(t)].channel.periodDelta, expected)
                << (linear ? "linear " : "amiga ") << trace[static_cast<size_t>(t)].location;
        }
    }
}

TEST(Effects, VolumeSlidesClampAndRememberTheirParameter) {
    // A05 from 64 down, A50 up to the top, A00 reusing the last non-zero A, 5 or 6 parameter.
    xmw::XmSong song = songWithRows({{C4, 1, 0, 10, 0x05}, {0, 0, 0, 10, 0x00}, {0, 0, 0x18, 10, 0x50},
                                     {0, 0, 0x10, 6, 0x02}, {0, 0, 0, 10, 0x00}},
                                    4);
    auto module = playable(song);
    const auto trace = traceTicks(*module, 20);
    // At speed 4 a row has one tick that sets values and three that slide, so A05 turns 64 into
    // 59, 54 and 49. The last row is what proves the shared memory: had A00 gone back to the
    // earlier 50, the volume would climb 0, 5, 10, 15, while the 02 left by effect 6 keeps it at
    // 0.
    const std::vector<int> expected = {64, 59, 54, 49,   // A05
                                       49, 44, 39, 34,   // A00 = A05
                                       8, 13, 18, 23,    // volume column sets 8, then A50
                                       0, 0, 0, 0,       // 6 with memory 02 from volume 0
                                       0, 0, 0, 0};      // A00 = the 6's 02
    for (size_t t = 0; t < expected.size(); ++t) {
        EXPECT_EQ(trace[t].channel.volume, expected[t]) << trace[t].location;
    }
    // Volume bytes from 0x10 up set the volume to the byte minus 16, so 0x3E starts the row at 46
    // and the slide by 5 reaches 51, 56 and 61, all below the limit.
    xmw::XmSong up = songWithRows({{C4, 1, 0x3E, 10, 0x50}}, 4);
    auto upModule = playable(up);
    const auto upTrace = traceTicks(*upModule, 4);
    EXPECT_EQ(upTrace[1].channel.volume, 51);
    EXPECT_EQ(upTrace[2].channel.volume, 56);
    EXPECT_EQ(upTrace[3].channel.volume, 61);
    // 0x4E starts at 62, so the first slide step would give 67 and has to be held at 64. Reading
    // tick 2 also shows that a second step leaves it there.
    xmw::XmSong top = songWithRows({{C4, 1, 0x4E, 10, 0x50}}, 4);
    auto topModule = playable(top);
    EXPECT_EQ(traceTicks(*topModule, 3)[2].channel.volume, 64) << "never above 64";
}

TEST(Effects, VolumeColumnCommands) {
    struct Case {
        const char* name;
        uint8_t volumeByte;
        std::vector<int> volume;   // ticks 0..3
        std::vector<int> panning;  // ticks 0..3
    };
    // The volume starts at 64 and the panning at 128. The 6x, 7x, Dx and Ex slides already act on
    // tick 0, so 0x63 shows 61 on the first tick and not 64. The fine commands act once a row, so
    // 0x84 gives 60 and stays there. Cx scales its digit by 16: 0xC3 becomes 3 × 16 = 48. 0x55
    // must not be read as a set volume of 0x55 − 0x10 = 69.
    const Case cases[] = {
        {"set 0x30", 0x30, {32, 32, 32, 32}, {128, 128, 128, 128}},
        {"slide down 6x", 0x63, {61, 58, 55, 52}, {128, 128, 128, 128}},
        {"slide up 7x from 64", 0x75, {64, 64, 64, 64}, {128, 128, 128, 128}},
        {"fine down 8x", 0x84, {60, 60, 60, 60}, {128, 128, 128, 128}},
        {"fine up 9x", 0x94, {64, 64, 64, 64}, {128, 128, 128, 128}},
        {"set panning Cx", 0xC3, {64, 64, 64, 64}, {48, 48, 48, 48}},
        {"pan left Dx", 0xD5, {64, 64, 64, 64}, {123, 118, 113, 108}},
        {"pan right Ex", 0xE5, {64, 64, 64, 64}, {133, 138, 143, 148}},
        {"ignored 0x55", 0x55, {64, 64, 64, 64}, {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        auto module = playable(songWithRows({{C4, 1, c.volumeByte, 0, 0}}));
        // The row lasts six ticks, so these four stay inside it and the empty row after it has no
        // part in the result.
        const auto trace = traceTicks(*module, 4);
        for (size_t t = 0; t < 4; ++t) {
            EXPECT_EQ(trace[t].channel.volume, c.volume[t]) << c.name << " " << trace[t].location;
            EXPECT_EQ(trace[t].channel.panning, c.panning[t]) << c.name << " " << trace[t].location;
        }
    }
    // Ax sets the vibrato speed, Bx the depth and vibrates on later ticks.
    auto module = playable(songWithRows({{C4, 1, 0xA8, 0, 0}, {0, 0, 0xB4, 0, 0}}));
    const auto trace = traceTicks(*module, 9);
    EXPECT_EQ(trace[0].channel.vibSpeed, 8);
    EXPECT_EQ(trace[6].channel.vibDepth, 4);
    // Tick 7 is the second tick of row 1. It uses the vibrato position before advancing it, and
    // position 0 gives no offset. Tick 8 then finds position 8, where 181 × 4 / 32 = 22 loses its
    // low two bits and is subtracted as 20.
    EXPECT_EQ(trace[7].channel.periodDelta, 0) << trace[7].location;
    EXPECT_EQ(trace[8].channel.periodDelta, -20) << trace[8].location;
}

TEST(Effects, SetVolumeAndGlobalVolume) {
    auto module = playable(songWithRows({{C4, 1, 0, 12, 0x50}, {0, 0, 0, 16, 0x50}}));
    // Seven ticks are the six of row 0 plus the first of row 1, which is where the global volume
    // command takes effect.
    const auto trace = traceTicks(*module, 7);
    EXPECT_EQ(trace[0].channel.volume, 80) << "C50 is not limited to 64";
    EXPECT_EQ(module->globalVolume, 64) << "G50 is limited to 64";
}

TEST(Effects, GlobalVolumeSlideUsesItsMemoryOnLaterTicks) {
    auto module = playable(songWithRows({{C4, 1, 0, 16, 0x20}, {0, 0, 0, 17, 0x03}, {0, 0, 0, 17, 0x00}, {0, 0, 0, 17, 0x20}}, 3));
    std::vector<int> global;
    // The global volume belongs to the module and not to a channel, so it is recorded by hand
    // after each tick.
    for (int t = 0; t < 12; ++t) {
        processTick(*module);
        global.push_back(module->globalVolume);
    }
    // With three ticks a row, G20 gives 32 at once. H03 leaves the first tick of its row alone and
    // then takes off 3 twice, reaching 26. H00 repeats that down to 20, and H20 adds 2 twice to
    // reach 24.
    EXPECT_EQ(global, (std::vector<int>{32, 32, 32, 32, 29, 26, 26, 23, 20, 20, 22, 24}));
}

TEST(Effects, PositionJumpAndPatternBreak) {
    struct Case {
        const char* name;
        std::vector<xmw::Cell> row;  // channels 0 and 1 of row 0 of order 0
        int order, row_;
    };
    // D reads its parameter as two decimal digits: 0x12 is row 12, and 0x70 is row 70, which lies
    // past the last row and becomes 0. Channels are handled in order, and a later command
    // overrides part of an earlier one. D05 after B03 keeps order 3 and sets row 5, while B03
    // after D05 puts the row back to 0.
    const Case cases[] = {
        {"B05 beyond a 4-order song", {{0, 0, 0, 11, 0x05}, {}}, 0, 0},
        {"B02", {{0, 0, 0, 11, 0x02}, {}}, 2, 0},
        {"D70 breaks to row 0", {{0, 0, 0, 13, 0x70}, {}}, 1, 0},
        {"D12", {{0, 0, 0, 13, 0x12}, {}}, 1, 12},
        {"B03 then D05", {{0, 0, 0, 11, 0x03}, {0, 0, 0, 13, 0x05}}, 3, 5},
        {"D05 then B03", {{0, 0, 0, 13, 0x05}, {0, 0, 0, 11, 0x03}}, 3, 0},
    };
    for (const Case& c : cases) {
        xmw::XmSong song = test::basicSong(2, 64);
        song.orders = {0, 0, 0, 0};
        // At speed 1 every row is a single tick. The first tick below runs the command and the
        // second one plays the row it jumped to, so order and row can be read straight from the
        // module.
        song.speed = 1;
        song.cell(0, 0, 0) = c.row[0];
        song.cell(0, 0, 1) = c.row[1];
        auto module = playable(song);
        processTick(*module);
        processTick(*module);
        EXPECT_EQ(module->order, c.order) << c.name;
        EXPECT_EQ(module->row, c.row_) << c.name;
    }
    // D on the last order entry wraps to order 0.
    xmw::XmSong song = test::basicSong(1, 4);
    // Both orders name the same pattern, so the D00 in row 1 runs once in each. The first time it
    // leads to order 1. The second time there is no order 2, and the next order becomes 0.
    song.orders = {0, 0};
    song.speed = 1;
    song.cell(0, 1, 0) = {0, 0, 0, 13, 0x00};
    auto module = playable(song);
    traceTicks(*module, 2);
    EXPECT_EQ(module->nextOrder, 1);
    traceTicks(*module, 2);
    EXPECT_EQ(module->nextOrder, 0);
}

TEST(Effects, SpeedAndTempo) {
    struct Case {
        uint8_t param;
        int speed, bpm, framesPerTick;
    };
    // Parameters below 0x20 set the speed and the others set the tempo, so 0x1F and 0x20 test the
    // two sides of the border. The field that is not addressed keeps its start value, 6 or 125.
    // The tick lengths fit 110250 / bpm cut to a whole number: 110250 / 32 = 3445.3 gives 3445,
    // and 110250 / 165 = 668.2 gives 668. F00 is stored as speed 0.
    for (const Case& c : {Case{0x00, 0, 125, 882}, Case{0x1F, 31, 125, 882}, Case{0x20, 6, 32, 3445},
                          Case{0xA5, 6, 165, 668}, Case{0xFF, 6, 255, 432}}) {
        auto module = playable(songWithRows({{0, 0, 0, 15, c.param}}));
        processTick(*module);
        // The parameter is widened to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(module->speed, c.speed) << "F" << std::hex << int{c.param};
        EXPECT_EQ(module->bpm, c.bpm) << "F" << std::hex << int{c.param};
        EXPECT_EQ(module->samplesPerTick, c.framesPerTick) << "F" << std::hex << int{c.param};
    }
}

TEST(Effects, PatternLoopPlaysTheLoopedRowsThreeTimes) {
    xmw::XmSong song = test::basicSong(1, 12);
    song.speed = 1;
    song.cell(0, 4, 0) = {0, 0, 0, 14, 0x60};
    // E60 in row 4 marks the loop start, and E62 asks for two repeats on top of the first pass.
    // That makes 4 rows before the loop, 3 × 5 rows in it and 3 after it, which are the 22 ticks
    // run below.
    song.cell(0, 8, 0) = {0, 0, 0, 14, 0x62};
    auto module = playable(song);
    std::vector<int> rows;
    for (int t = 0; t < 22; ++t) {
        processTick(*module);
        rows.push_back(module->row);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(Effects, NoteDelayCutAndRetrigger) {
    // ED2: the note starts on tick 2, with the row's volume column, and not before; until then the
    // voice is left alone (it keeps even the last vibrato offset of the row before).
    {
        // Row 0 covers ticks 0 to 5 and plays with volume 16 and a vibrato. Ticks 6, 7 and 8 are
        // ticks 0, 1 and 2 of the delayed row, so everything up to tick 7 has to match tick 5.
        xmw::XmSong song = songWithRows({{C4, 1, 0x20, 4, 0x68}, {61, 1, 0x30, 14, 0xD2}});
        auto module = playable(song);
        const auto trace = traceTicks(*module, 9);
        EXPECT_EQ(trace[6].channel.period, 4608) << "the old period stays: " << trace[6].location;
        EXPECT_EQ(trace[6].voice.volume, trace[5].voice.volume) << trace[6].location;
        // The step comparisons below only mean something if the vibrato had moved the pitch on the
        // last tick of row 0. With an offset of 0, a voice reset to its plain period would pass
        // them too.
        ASSERT_NE(trace[5].channel.periodDelta, 0);
        EXPECT_EQ(trace[6].voice.stepFrac, trace[5].voice.stepFrac) << trace[6].location;
        EXPECT_EQ(trace[7].voice.stepFrac, trace[5].voice.stepFrac) << trace[7].location;
        EXPECT_EQ(trace[7].channel.voice, trace[5].channel.voice) << "not started on tick 1";
        EXPECT_EQ(trace[8].channel.period, 3840) << trace[8].location;
        EXPECT_EQ(trace[8].channel.volume, 32) << trace[8].location;
        // A new note goes to the other voice of the channel's pair, so a changed voice number is
        // the sign that a start took place.
        EXPECT_NE(trace[8].channel.voice, trace[5].channel.voice) << "started on tick 2 on the partner";
    }
    // ED0 never starts the row's note; EC0 and E90 do nothing.
    struct Case {
        const char* name;
        uint8_t param;
        bool started;
        int volumeAtEnd;
    };
    // EC3 counts as started because a cut sets the volume to 0 but leaves the sample on the voice.
    // ED0 differs from it: no sample is ever put on the voice, and the channel volume stays at 0.
    for (const Case& c : {Case{"ED0", 0xD0, false, 0}, Case{"EC0", 0xC0, true, 64}, Case{"E90", 0x90, true, 64},
                          Case{"EC3", 0xC3, true, 0}}) {
        xmw::XmSong song = songWithRows({{C4, 1, 0, 14, c.param}});
        auto module = playable(song);
        const auto trace = traceTicks(*module, 6);
        // A channel's first note goes to its own voice and a second start would go to the partner.
        // A sample on voice 0 and none on the partner therefore means exactly one start.
        EXPECT_EQ(module->voices[0].sample != nullptr, c.started) << c.name;
        EXPECT_EQ(module->voices[PARTNER_OFFSET].sample, nullptr) << c.name << ": no restart";
        EXPECT_EQ(trace[5].channel.volume, c.volumeAtEnd) << c.name;
    }
    // E93 restarts the sample on ticks 3 (and would on 6): the channel moves to the partner voice.
    xmw::XmSong song = songWithRows({{C4, 1, 0, 14, 0x93}});
    auto module = playable(song);
    const auto trace = traceTicks(*module, 4);
    EXPECT_EQ(trace[2].channel.voice, 0);
    EXPECT_EQ(trace[3].channel.voice, PARTNER_OFFSET) << trace[3].location;
}

TEST(Effects, SetFinetuneChangesTheSampleForLaterNotes) {
    xmw::XmSong song = test::basicSong(2, 4);
    song.cell(0, 0, 0) = {C4, 1, 0, 14, 0x53};
    // The second note is on another channel and one row later, so it can see the new finetune only
    // through the shared sample. Tick 7 of the trace is the first tick of that row.
    song.cell(0, 1, 1) = {C4, 1, 0, 0, 0};
    auto module = playable(song);
    traceTicks(*module, 7);
    EXPECT_EQ(module->instruments[0].samples[0]->finetune, 3);
    // 64 period units make a semitone but finetune divides it into 128 steps, so 3 steps are 1.5
    // units, cut to 1.
    EXPECT_EQ(module->channels[1].period, 4608 - 1) << "the other channel's later note uses finetune 3";
    // Unused slots point to this one shared sample, so a finetune written into it would reach
    // every instrument.
    EXPECT_EQ(emptySample.finetune, 0);
}

TEST(Effects, SampleOffsetAtOrBeyondTheLoopEndRewindsInsteadOfStarting) {
    xmw::XmSong song = test::basicSong(1, 4);
    song.instruments[0].samples[0] = xmw::constantSample(1024, 1000);
    song.speed = 1;
    // The parameter counts blocks of 256 samples, so 0x02 starts at 512. 0x04 gives 1024, the
    // first position outside this 1024-sample sound.
    song.cell(0, 0, 0) = {C4, 1, 0, 9, 0x02};  // offset 512
    song.cell(0, 2, 0) = {C4, 1, 0, 9, 0x04};  // offset 1024: the sample's end
    auto module = playable(song);
    processTick(*module);
    EXPECT_EQ(module->voices[0].posInt, 512u);
    // The position is moved by hand, because with 700 in place the later 0 can only come from a
    // rewind. The two ticks that follow play the empty row 1 and then row 2 with the offset that
    // is too large.
    module->voices[0].posInt = 700;
    processTick(*module);
    processTick(*module);
    EXPECT_EQ(module->channels[0].voice, 0) << "no new start";
    EXPECT_EQ(module->voices[PARTNER_OFFSET].sample, nullptr);
    EXPECT_EQ(module->voices[0].posInt, 0u) << "the sound already playing was rewound";
    EXPECT_EQ(module->channels[0].sampleOffsetMemory, 4);
}

TEST(Effects, VolumeColumnPortamentoJumpsToTheNoteWithoutRestart) {
    xmw::XmSong song = songWithRows({{C4, 1, 0, 0, 0}, {61, 0, 0xF5, 0, 0}});
    auto module = playable(song);
    const auto trace = traceTicks(*module, 9);
    // The distance is 4608 − 3840 = 768, which at 80 units a tick would take ten ticks. The new
    // period is nevertheless there on the first tick of the row. The speed itself is the digit
    // times 16: 5 × 16 = 80.
    EXPECT_EQ(trace[6].channel.period, 3840) << trace[6].location;
    EXPECT_EQ(trace[6].channel.voice, 0) << "not restarted";
    EXPECT_EQ(trace[6].channel.portaSpeed, 80);
    EXPECT_EQ(trace[8].channel.period, 3840) << "nothing left to slide";
}

TEST(Effects, PortamentoUpDownAndTone) {
    struct Case {
        const char* name;
        std::vector<xmw::Cell> rows;
        std::vector<int> periods;  // ticks 0..8 with speed 3
    };
    // 1xx, 2xx and 3xx move by four units per parameter step on later ticks: 0xFF is 1020, so 4608
    // goes to 3588 and 2568. The E fine slides also count in fours but act once, on tick 0, so E12
    // gives 4600. The X slides count single units, so X13 gives 4605. A zero digit or parameter
    // reuses the last one. For 3xx, note 37 lies 768 units away, less than one step of 1020, so
    // the slide ends exactly on 5376.
    const Case cases[] = {
        {"1xx, floor 56", {{C4, 1, 0, 1, 0xFF}, {0, 0, 0, 1, 0}}, {4608, 3588, 2568, 2568, 1548, 528}},
        {"2xx with memory", {{C4, 1, 0, 2, 0x10}, {0, 0, 0, 2, 0}}, {4608, 4672, 4736, 4736, 4800, 4864}},
        {"E1x / E2x fine", {{C4, 1, 0, 14, 0x12}, {0, 0, 0, 14, 0x10}, {0, 0, 0, 14, 0x23}},
         {4600, 4600, 4600, 4592, 4592, 4592, 4604, 4604, 4604}},
        {"X1y / X2y extra fine", {{C4, 1, 0, 33, 0x13}, {0, 0, 0, 33, 0x10}, {0, 0, 0, 33, 0x25}},
         {4605, 4605, 4605, 4602, 4602, 4602, 4607, 4607, 4607}},
        {"3xx stops at its target", {{C4, 1, 0, 0, 0}, {37, 0, 0, 3, 0xFF}}, {4608, 4608, 4608, 4608, 5376, 5376}},
    };
    for (const Case& c : cases) {
        xmw::XmSong song = songWithRows(c.rows, 3);
        auto module = playable(song);
        const auto trace = traceTicks(*module, static_cast<int>(c.periods.size()));
        for (size_t t = 0; t < c.periods.size(); ++t) {
            EXPECT_EQ(trace[t].channel.period, c.periods[t]) << c.name << " " << trace[t].location;
        }
    }
    // 1xx stops at 56.
    xmw::XmSong song = songWithRows({{96, 1, 0, 1, 0xFF}}, 30);
    // Note 96 has period 1600. The first slide leaves 580 and the next would go to −440, so the
    // limit is reached on tick 2. Speed 30 keeps all ten ticks in the one sliding row.
    auto module = playable(song);
    const auto trace = traceTicks(*module, 10);
    EXPECT_EQ(trace.back().channel.period, 56);
}

TEST(Effects, VibratoFromPositionZero) {
    auto module = playable(songWithRows({{C4, 1, 0, 4, 0x84}}));
    // Parameter 0x84 is speed 8 and depth 4. Tick 0 applies the offset without moving on, which is
    // why position 0 shows up twice and the wave first appears on tick 2.
    const auto trace = traceTicks(*module, 5);
    // position 0, 0, 8 (v = 181, 181 × 4 / 32 = 22, low bits cleared: 20), 16 (v = 255: 28), 24
    const std::vector<int> expected = {0, 0, -20, -28, -20};
    for (size_t t = 0; t < expected.size(); ++t) {
        EXPECT_EQ(trace[t].channel.periodDelta, expected[t]) << trace[t].location;
    }
    // The ramp is 31 × 8 = 248 at position 31 and its mirror image, 255 − 248 = 7, at −1. The
    // square gives a positive 255 at −5 as well, so the sign of the half-wave is not part of this
    // value.
    EXPECT_EQ(oscillatorValue(1, -1), 7) << "ramp below zero";
    EXPECT_EQ(oscillatorValue(1, 31), 248);
    EXPECT_EQ(oscillatorValue(2, -5), 255);
}

TEST(Effects, WaveformControl) {
    struct Case {
        const char* name;
        std::vector<xmw::Cell> rows;
        std::vector<int> deltas;  // periodDelta on ticks 0..5 (speed 3)
    };
    // Parameter 0x88 is speed 8 and depth 8, and row 1 covers ticks 3 to 5. At position 8 the ramp
    // is 64, and 64 × 8 / 32 = 16. The square is 255 even at position 0, so 255 × 8 / 32 = 63, cut
    // to 60, is there from the row's first tick. The sine gives 181 × 8 / 32 = 45, cut to 44.
    const Case cases[] = {
        {"E41 ramp", {{0, 0, 0, 14, 0x41}, {C4, 1, 0, 4, 0x88}}, {0, 0, 0, 0, 0, -16}},
        {"E42 square", {{0, 0, 0, 14, 0x42}, {C4, 1, 0, 4, 0x88}}, {0, 0, 0, -60, -60, -60}},
        {"E43 square too", {{0, 0, 0, 14, 0x43}, {C4, 1, 0, 4, 0x88}}, {0, 0, 0, -60, -60, -60}},
        // E44: a sine whose position a new instrument does not reset: row 1 goes on at 16.
        {"E44 keeps the position", {{C4, 1, 0, 14, 0x44}, {0, 0, 0, 4, 0x88}, {C4, 1, 0, 4, 0x00}},
         {0, 0, 0, 0, 0, -44}},
    };
    for (const Case& c : cases) {
        xmw::XmSong song = songWithRows(c.rows, 3);
        auto module = playable(song);
        const auto trace = traceTicks(*module, static_cast<int>(c.deltas.size()));
        for (size_t t = 0; t < c.deltas.size(); ++t) {
            EXPECT_EQ(trace[t].channel.periodDelta, c.deltas[t]) << c.name << " " << trace[t].location;
        }
    }
    // E44 across rows: without the retrigger bit the new instrument sends the position back to 0.
    for (uint8_t waveform : {0x40, 0x44}) {
        xmw::XmSong song = songWithRows({{0, 0, 0, 14, waveform}, {C4, 1, 0, 4, 0x88}, {C4, 1, 0, 4, 0}}, 3);
        auto module = playable(song);
        // Row 1 advances the position by 8 on each of its two later ticks, leaving 16. Tick 6 is
        // the first of row 2, where the new instrument either resets that or keeps it.
        const auto trace = traceTicks(*module, 7);
        EXPECT_EQ(trace[6].channel.vibPos, waveform == 0x44 ? 16 : 0) << "E" << std::hex << int{waveform};
    }
}

TEST(Effects, AdvanceFoldsThePositionPast31) {
    Channel channel{};
    channel.vibSpeed = 24;
    // A sum above 31 has 64 taken off: 24 + 24 = 48 becomes −16, and 8 + 24 = 32 becomes −32. The
    // positions thus run through one wave of 64 steps.
    const std::vector<int> expected = {24, -16, 8, -32, -8, 16, -24};
    for (int expect : expected) {
        advanceVibrato(channel);
        EXPECT_EQ(channel.vibPos, expect);
    }
    channel.vibPos = 0;
    channel.vibSpeed = 200;  // large speeds leave the -32..31 range: 8-bit 200 is -56
    // The sum is cut to a signed 8-bit value before it is compared with 31. Folding first would
    // give 200 − 64 = 136, which is −120 in 8 bits, and not the expected −56.
    advanceVibrato(channel);
    EXPECT_EQ(channel.vibPos, -56);
}

TEST(Effects, TremoloAndTremor) {
    // T11: two audible ticks, two silent, and so on.
    auto module = playable(songWithRows({{C4, 1, 0, 29, 0x11}}, 8));
    // Each digit of the parameter counts one tick less than it lasts, so 1 and 1 give two ticks on
    // and two off. Speed 8 fits two full rounds into one row.
    const auto trace = traceTicks(*module, 8);
    const std::vector<int> audible = {1, 1, 0, 0, 1, 1, 0, 0};
    for (size_t t = 0; t < audible.size(); ++t) {
        EXPECT_EQ(trace[t].voice.volume > 0, audible[t] == 1) << trace[t].location;
    }
    // Tremolo 7xy on volume 32: the offset applies per tick and the last one stays when it stops.
    auto tremolo = playable(songWithRows({{C4, 1, 0x30, 7, 0x88}, {0, 0, 0, 0, 0}}, 3));
    const auto tremoloTrace = traceTicks(*tremolo, 4);
    EXPECT_EQ(tremoloTrace[1].channel.volumeDelta, 0) << "position 0";
    EXPECT_EQ(tremoloTrace[2].channel.volumeDelta, 22) << "position 8: 8 × 181 / 64";
    // Tick 3 begins the empty row. The last offset is now part of the channel volume itself, so 32
    // has become 54.
    EXPECT_EQ(tremoloTrace[3].channel.volume, 32 + 22) << "kept when the tremolo stops";
}

TEST(Effects, MultiRetrigChangesTheVolumeByItsMode) {
    struct Case {
        uint8_t param;
        int volumeAfterTick3;
    };
    // The low digit makes tick 3 the only retrigger in this four-tick row, and the high digit
    // picks the change from 32: 1 takes off 1, 5 takes off 16, 6 gives two thirds (21), 7 halves,
    // D adds 16, E gives three halves (48) and F doubles. 0 and 8 leave the volume alone but still
    // restart the note.
    for (const Case& c : {Case{0x13, 31}, Case{0x53, 16}, Case{0x63, 21}, Case{0x73, 16}, Case{0x83, 32},
                          Case{0xD3, 48}, Case{0xE3, 48}, Case{0xF3, 64}, Case{0x03, 32}}) {
        auto module = playable(songWithRows({{C4, 1, 0x30, 27, c.param}}, 4));
        const auto trace = traceTicks(*module, 4);
        EXPECT_EQ(trace[3].channel.volume, c.volumeAfterTick3) << "R" << std::hex << int{c.param};
        EXPECT_EQ(trace[3].channel.voice, PARTNER_OFFSET) << "R" << std::hex << int{c.param} << " retriggers";
    }
}

TEST(Effects, PanningEffectsAndEnvelopePosition) {
    auto module = playable(songWithRows({{C4, 1, 0, 8, 0x40}, {0, 0, 0, 25, 0x30}, {0, 0, 0, 25, 0x02}, {0, 0, 0, 14, 0x8F}}, 3));
    std::vector<int> pans;
    for (int t = 0; t < 10; ++t) {
        processTick(*module);
        pans.push_back(module->channels[0].panning);
    }
    // In P30 the high digit moves right by 3 on the two later ticks, and in P02 the low digit
    // moves left by 2. E8F scales its digit by 16, 15 × 16 = 0xF0, and acts on the first tick of
    // its row, the tenth tick here.
    EXPECT_EQ(pans, (std::vector<int>{0x40, 0x40, 0x40, 0x40, 0x43, 0x46, 0x46, 0x44, 0x42, 0xF0}));

    xmw::XmSong song = songWithRows({{C4, 1, 0, 21, 5}, {0, 0, 0, 21, 30}});
    song.instruments[0].volumeEnvelope.points = {{0, 64}, {10, 0}, {20, 40}};
    song.instruments[0].volumeEnvelope.flags = ENVELOPE_ON;
    auto envelope = playable(song);
    const auto trace = traceTicks(*envelope, 8);
    // L05 after the first-tick step: value 64 − 5 × 6.4 = 32, then the envelope runs on from there.
    EXPECT_EQ(trace[0].channel.envVolume, 32) << trace[0].location;
    // The point index names the end of the segment being played, here the point at x = 10. One
    // tick later the position is 6, and 64 − 6 × 6.4 = 25.6 is cut to 25.
    EXPECT_EQ(trace[0].channel.volEnvPoint, 1);
    EXPECT_EQ(trace[1].channel.envVolume, 25) << trace[1].location;
    EXPECT_EQ(trace[6].channel.envVolume, 40) << "L30 past the last point: its value";
    EXPECT_EQ(trace[6].channel.volEnvDone, 1);
}

}  // namespace
}  // namespace vesk
