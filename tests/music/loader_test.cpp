// The XM loader: what well-formed files become, and the reasons it gives for files it cannot play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "music_test_support.h"

namespace vesk {
namespace {

using test::loadBytes;
using test::ModulePtr;

ModulePtr load(const xmw::XmSong& song) {
    std::string reason;
    ModulePtr module = loadBytes(xmw::writeXm(song), &reason);
    // A failed check here is recorded but does not stop the test, and the null module is still
    // returned. Callers therefore assert on the result before they read from it.
    EXPECT_TRUE(module) << reason;
    return module;
}

TEST(XmLoader, ReadsTheSongHeaderAndOrderTable) {
    xmw::XmSong song = test::basicSong(3, 5);
    song.linear = false;
    song.speed = 4;
    song.bpm = 150;
    song.addPattern(7);
    // The order table starts with pattern 1 so that order numbers and pattern numbers cannot be
    // confused in the checks below.
    song.orders = {1, 0, 1};
    ModulePtr module = load(song);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->songLength, 3);
    EXPECT_EQ(module->channelCount, 3);
    EXPECT_EQ(module->flags, 0);
    EXPECT_EQ(module->defaultSpeed, 4);
    EXPECT_EQ(module->defaultBpm, 150);
    EXPECT_EQ(module->orderTable[0], 1);
    // The used count is the highest pattern number in the order table plus one, here 1 + 1, and
    // not the number of orders.
    EXPECT_EQ(module->usedPatternCount, 2);
    EXPECT_EQ(module->patternCount, 2);
    EXPECT_EQ(module->patterns[1].rows, 7);
    // Cells are stored for all channels of all rows: 7 rows × 3 channels = 21.
    EXPECT_EQ(module->patterns[1].cells.size(), 21u);
    EXPECT_EQ(module->initialGlobalVolume, 64);
    EXPECT_EQ(module->tickHandler, &processTick);
}

TEST(XmLoader, PatternsTheOrderTableNamesButTheFileLacksAreEmpty64RowPatterns) {
    xmw::XmSong song;
    song.channels = 2;
    for (int p = 0; p < 80; ++p) song.addPattern(1);
    // The file holds patterns 0 to 79 while the orders ask for 90, so the loader has to add 80 to
    // 90. That covers the gap before 90 as well as 90 itself, and brings the count to 91.
    song.orders = {0, 90, 3};
    ModulePtr module = load(song);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->usedPatternCount, 91);
    EXPECT_EQ(module->patternCount, 91);
    for (int p = 80; p <= 90; ++p) {
        const Pattern& pattern = module->patterns[static_cast<size_t>(p)];
        EXPECT_EQ(pattern.rows, 64) << "pattern " << p;
        ASSERT_EQ(pattern.cells.size(), 128u) << "pattern " << p;
        // The three fields are joined with a bitwise or, which is 0 only if each of them is 0.
        for (const NoteCell& cell : pattern.cells) EXPECT_EQ(cell.note | cell.effect | cell.instrument, 0);
    }
    // The last pattern really in the file must keep its single row, which shows that the filling
    // starts after it.
    EXPECT_EQ(module->patterns[79].rows, 1);
}

TEST(XmLoader, DecodesPackedAndPlainCells) {
    xmw::XmSong song;
    song.channels = 2;
    // Three rows of two channels make six cells, and the raw bytes must give exactly that many. In
    // a packed cell the low five bits of the first byte say which of note, instrument, volume,
    // effect and parameter follow. A first byte without the top bit is itself the note, and the
    // other four bytes follow it.
    song.addPattern(3);
    // row 0: 0x80 (empty), 0x83 (note + instrument); row 1: plain note 97 + 4 bytes (instrument 200);
    // then 0x98 (effect + param); row 2: two 0x9F cells.
    song.patterns[0].rawData = std::vector<uint8_t>{0x80, 0x83, 49, 2, 97, 200, 0x20, 0x0C, 0x40,
                                                    0x98, 0x0F, 0x03, 0x9F, 10, 1, 0x30, 4, 0x11,
                                                    0x9F, 96, 128, 0x10, 35, 0xFF};
    song.addPattern(5);
    // A packed size of 0 means that no cell bytes follow the header, so the loader has to make 5 ×
    // 2 = 10 empty cells from the row count alone.
    song.patterns[1].packedBytes = 0;
    song.orders = {0, 1};
    ModulePtr module = load(song);
    ASSERT_TRUE(module);
    const auto& cells = module->patterns[0].cells;
    struct Expected {
        int index;
        NoteCell cell;
    };
    // The index is row × 2 + channel, so cell 2 is the plain cell at the start of row 1. Cell 5 is
    // the counterpart to the dropped instrument 200: 128 is still kept.
    const Expected expected[] = {
        {0, {0, 0, 0, 0, 0}},
        {1, {49, 2, 0, 0, 0}},
        {2, {KEY_OFF, 0, 0x20, 0x0C, 0x40}},  // note 97 is key off; instrument 200 is none
        {3, {0, 0, 0, 0x0F, 0x03}},
        {4, {10, 1, 0x30, 4, 0x11}},
        {5, {96, 128, 0x10, 35, 0xFF}},
    };
    for (const Expected& e : expected) {
        const NoteCell& c = cells[static_cast<size_t>(e.index)];
        // The fields are compared as lists of int so that a failure prints all five as numbers.
        EXPECT_EQ(std::vector<int>({c.note, c.instrument, c.volume, c.effect, c.param}),
                  std::vector<int>({e.cell.note, e.cell.instrument, e.cell.volume, e.cell.effect, e.cell.param}))
            << "cell " << e.index;
    }
    EXPECT_EQ(module->patterns[1].rows, 5) << "packed size 0 keeps the row count";
    EXPECT_EQ(module->patterns[1].cells.size(), 10u);
}

TEST(XmLoader, ConvertsSampleHeadersAndLoops) {
    struct Case {
        const char* name;
        bool sixteenBit;
        uint8_t loopType;
        uint32_t lengthBytes, loopStartBytes, loopLengthBytes;
        uint8_t expectedMode;
        uint32_t length, loopStart, loopLength;
    };
    // File lengths are in bytes and loaded ones in samples, so 16-bit values are halved: 1200 and
    // 400 become 600 and 200, and a loop of 1 byte becomes 0 and is dropped. A sample without a
    // loop gets start 0 and its full length as loop length. In the last case the loop ends at 95 +
    // 12 = 107, seven past the data, which the eight guard samples still cover.
    const Case cases[] = {
        {"16-bit loop halved", true, 1, 2000, 1200, 400, LOOP_FORWARD, 1000, 600, 200},
        {"forward loop of length 0", false, 1, 100, 40, 0, LOOP_NONE, 100, 0, 100},
        {"no loop ignores loop fields", false, 0, 100, 40, 20, LOOP_NONE, 100, 0, 100},
        {"both loop bits: ping-pong", false, 3, 100, 10, 30, LOOP_PINGPONG, 100, 10, 30},
        {"16-bit loop of one byte vanishes", true, 2, 100, 10, 1, LOOP_NONE, 50, 0, 50},
        {"loop ending inside the guard", false, 1, 100, 95, 12, LOOP_FORWARD, 100, 95, 12},
    };
    for (const Case& c : cases) {
        xmw::XmSong song = test::basicSong();
        xmw::XmSample& sample = song.instruments[0].samples[0];
        // The helper counts values and not bytes, so the byte length is divided by the sample
        // width.
        sample = xmw::constantSample(static_cast<int>(c.lengthBytes / (c.sixteenBit ? 2 : 1)), 0, c.sixteenBit);
        sample.loopType = c.loopType;
        sample.loopStartBytes = c.loopStartBytes;
        sample.loopLengthBytes = c.loopLengthBytes;
        ModulePtr module = load(song);
        ASSERT_TRUE(module) << c.name;
        const Sample& s = *module->instruments[0].samples[0];
        EXPECT_EQ(s.loopMode, c.expectedMode) << c.name;
        EXPECT_EQ(s.length, c.length) << c.name;
        EXPECT_EQ(s.loopStart, c.loopStart) << c.name;
        EXPECT_EQ(s.loopLength, c.loopLength) << c.name;
        // 8-bit samples are widened while loading, so the rest of the player deals with 16-bit
        // data alone.
        EXPECT_EQ(s.bits, 16) << c.name;
    }
}

TEST(XmLoader, DecodesDeltaDataAndSetsTheLoopGuard) {
    xmw::XmSong song = test::basicSong();
    xmw::XmSample eightBit;
    eightBit.rawData = std::vector<uint8_t>{0x10, 0xF0, 0x7F, 0x02};  // running sums 0x10, 0x00, 0x7F, 0x81
    eightBit.lengthBytes = 4;
    song.instruments[0].samples[0] = eightBit;

    xmw::XmSample sixteen;  // deltas 30000, 30000 wrap in 16 bits
    sixteen.sixteenBit = true;
    // Each pair is one little-endian delta: 0x30, 0x75 is 0x7530 = 30000. The second sum, 60000,
    // wraps to 60000 − 65536 = −5536, and the final delta of 0 repeats it.
    sixteen.rawData = std::vector<uint8_t>{0x30, 0x75, 0x30, 0x75, 0x00, 0x00};
    sixteen.lengthBytes = 6;
    song.instruments[0].samples.push_back(sixteen);

    xmw::XmSample forward = xmw::XmSample{};
    forward.values = {100, 200, 300, 400, 500};
    forward.loopType = 1;
    // The loop covers indices 1 to 3 and ends before index 4, so the guard falls on the fifth
    // value, which is real sample data and gets overwritten. The ping-pong and one-shot variants
    // below are copies of this sample with another loop type.
    forward.loopStart = 1;
    forward.loopLength = 3;
    song.instruments[0].samples.push_back(forward);
    xmw::XmSample pingpong = forward;
    pingpong.loopType = 2;
    song.instruments[0].samples.push_back(pingpong);
    xmw::XmSample oneShot = forward;
    oneShot.loopType = 0;
    song.instruments[0].samples.push_back(oneShot);

    ModulePtr module = load(song);
    ASSERT_TRUE(module);
    auto values = [&](int slot, int count) {
        const Sample& s = *module->instruments[0].samples[static_cast<size_t>(slot)];
        // The copy may run past the sample's length, because the guard samples lie directly behind
        // the data and are what some checks look at.
        return std::vector<int16_t>(s.data, s.data + count);
    };
    // The 8-bit sums are multiplied by 256: 0x7F gives 127 × 256 = 32512, and 0x81, which is −127,
    // gives −32512. The eight zeros after the four values are the guard.
    EXPECT_EQ(values(0, 4 + GUARD_SAMPLES), (std::vector<int16_t>{4096, 0, 32512, -32512, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values(1, 3), (std::vector<int16_t>{30000, -5536, -5536}));
    // 8-bit values are scaled by 256; the guard one past the loop end copies the first loop value
    // (forward) or the last (ping-pong); without a loop it stays 0.
    EXPECT_EQ(values(2, 6), (std::vector<int16_t>{25600, -14336, 11264, -28672, -14336, 0}))
        << "values are the low bytes of 100..500 times 256; guard at 4 = value at 1";
    const Sample& fwd = *module->instruments[0].samples[2];
    EXPECT_EQ(fwd.data[4], fwd.data[1]);
    const Sample& pp = *module->instruments[0].samples[3];
    EXPECT_EQ(pp.data[4], pp.data[3]);
    const Sample& none = *module->instruments[0].samples[4];
    // Index 5 is the first one after the five values. Without a loop there is nothing to copy
    // there, so it is silent.
    EXPECT_EQ(none.data[5], 0);
    EXPECT_EQ(module->instruments[0].sampleCount, 5);
    EXPECT_EQ(module->instruments[0].samples[5], &emptySample) << "slots past the count";
}

TEST(XmLoader, InstrumentFieldsEnvelopesAndFadeout) {
    xmw::XmSong song = test::basicSong();
    xmw::XmInstrument& instrument = song.instruments[0];
    instrument.volumeEnvelope.points = {{0, 64}};
    instrument.volumeEnvelope.flags = 3;
    instrument.panningEnvelope.points = {{0, 32}, {5, 0}, {9, 64}};
    instrument.panningEnvelope.flags = 5;
    instrument.panningEnvelope.loopStart = 1;
    instrument.panningEnvelope.loopEnd = 2;
    // Doubling gives 80000, which does not fit in 16 bits and leaves 80000 − 65536 = 14464. The
    // second instrument's 1000 doubles to 2000 without wrapping.
    instrument.fadeout = 40000;
    instrument.vibratoType = 2;
    instrument.vibratoDepth = 9;
    instrument.keymap.assign(96, 0);
    // The loader keeps the keymap entry as read, even though this instrument has just one sample.
    instrument.keymap[50] = 20;
    song.addInstrument(xmw::constantSample(10, 0));
    song.instruments[1].fadeout = 1000;
    song.instruments.push_back(xmw::XmInstrument{});  // no samples
    ModulePtr module = load(song);
    ASSERT_TRUE(module);
    const Instrument& first = module->instruments[0];
    // The file sets flags 3, but a single point has no second point to move towards, so the loader
    // clears all the flags. The three-point panning envelope keeps its 5.
    EXPECT_EQ(first.volumeEnvelopeFlags, 0) << "a one-point envelope is switched off";
    EXPECT_EQ(first.panningEnvelopeFlags, 5);
    EXPECT_EQ(first.panningEnvelope[2].x, 9);
    EXPECT_EQ(first.panningEnvelope[2].y, 64);
    EXPECT_EQ(first.fadeout, 40000 * 2 - 65536) << "doubled in 16 bits";
    EXPECT_EQ(module->instruments[1].fadeout, 2000);
    EXPECT_EQ(first.vibratoType, 2);
    EXPECT_EQ(first.vibratoDepth, 9);
    EXPECT_EQ(first.keymap[50], 20);
    EXPECT_EQ(module->instruments[2].sampleCount, 0);
    // An instrument without samples still has a valid pointer in every slot, so a lookup never
    // yields null.
    for (const Sample* slot : module->instruments[2].samples) EXPECT_EQ(slot, &emptySample);
}

// Files the player could not play safely: each is refused with a reason naming the place.
TEST(XmLoader, RefusesWhatCannotBePlayedWithAReason) {
    struct Case {
        const char* name;
        // Each function changes the song description before it is written, so the bad value
        // reaches the loader as file bytes. Fields such as the song length replace what the writer
        // would have put there itself.
        std::function<void(xmw::XmSong&)> breakSong;
        const char* reason;
    };
    // Reasons count patterns from 0 and instruments from 1: the added pattern of 0 rows is pattern
    // 1, while the only instrument is instrument 1. With the count raised to 3, the loader looks
    // for a second header where the file has ended, hence instrument 2.
    const Case cases[] = {
        {"song length 0", [](xmw::XmSong& s) { s.songLength = 0; }, "song length 0"},
        {"song length 300", [](xmw::XmSong& s) { s.songLength = 300; }, "song length 300"},
        {"33 channels", [](xmw::XmSong& s) { s.channelCount = 33; }, "33 channels"},
        {"0 channels", [](xmw::XmSong& s) { s.channelCount = 0; }, "0 channels"},
        {"tempo 0", [](xmw::XmSong& s) { s.bpm = 0; }, "tempo 0"},
        {"pattern of 0 rows", [](xmw::XmSong& s) { s.addPattern(0); }, "pattern 1: 0 rows"},
        {"short pattern header", [](xmw::XmSong& s) { s.patterns[0].headerLength = 5; }, "pattern 0: header length 5"},
        {"17 samples",
         [](xmw::XmSong& s) { s.instruments[0].samples.assign(17, xmw::constantSample(4, 0)); },
         "instrument 1: 17 samples (16 at most)"},
        {"instrument count beyond the file", [](xmw::XmSong& s) { s.instrumentCount = 3; },
         "instrument 2: file ends inside its header"},
    };
    for (const Case& c : cases) {
        xmw::XmSong song = test::basicSong();
        c.breakSong(song);
        std::string reason;
        ModulePtr module = loadBytes(xmw::writeXm(song), &reason);
        EXPECT_FALSE(module) << c.name;
        // The expected text only has to occur somewhere in the reason, so wording around it may
        // change without breaking the test.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": got \"" << reason << "\"";
    }
}

TEST(XmLoader, RefusesHeaderSizesThatLie) {
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        const char* reason;
    };
    const std::vector<uint8_t> good = xmw::writeXm(test::basicSong());
    // The sum is the 60 bytes before the header size field, the 276 bytes counted from that field
    // on, and a 9-byte pattern header, which puts the instrument at offset 345.
    const size_t firstInstrument = 60 + 276 + 9;  // one empty pattern: header only, packed size 0
    const Case cases[] = {
        {"song header size past the end", 60, 100000, "file ends inside the song header"},
        {"instrument header size past the end", firstInstrument, 100000,
         "instrument 1: header size 100000 runs past the end of the file"},
        {"file cut inside the song header", 0, 0, "file ends inside the song header"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // Offset 0 marks the case that shortens the file and patches nothing. 200 bytes lie inside
        // the song header, which ends at 60 + 276 = 336.
        if (c.offset == 0) {
            bytes.resize(200);
        } else {
            // The value is written low byte first, as XM stores it: 100000 is 0x000186A0 and
            // becomes A0 86 01 00.
            for (int b = 0; b < 4; ++b) bytes[c.offset + static_cast<size_t>(b)] = static_cast<uint8_t>(c.value >> (8 * b));
        }
        std::string reason;
        EXPECT_FALSE(loadBytes(bytes, &reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": got \"" << reason << "\"";
    }
}

TEST(XmLoader, LongerPatternHeadersAreSkipped) {
    xmw::XmSong song = test::basicSong(1, 2);
    // This is four bytes more than the usual 9. The loader must start on the cells at the length
    // the header states. Otherwise the extra bytes would be read as cells and the note would not
    // be found in row 1.
    song.patterns[0].headerLength = 13;
    song.cell(0, 1, 0) = {xmw::C4, 1, 0, 0, 0};
    ModulePtr module = load(song);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->patterns[0].cells[1].note, xmw::C4);
}

// Every prefix of a valid file either loads or is refused; none reads outside the file (ASan). A
// prefix that ends inside the sample data loads with the values present; any shorter one lacks a
// header and is refused.
TEST(XmLoader, EveryTruncationIsRefusedOrLoadedSafely) {
    xmw::XmSong song = test::basicSong(2, 4);
    // A filled cell gives the pattern packed data, so some of the prefixes end inside it.
    song.cell(0, 0, 0) = {xmw::C4, 1, 0x30, 0x0A, 0x0F};
    song.instruments[0].volumeEnvelope.points = {{0, 64}, {10, 0}};
    song.instruments[0].volumeEnvelope.flags = 1;
    const std::vector<uint8_t> bytes = xmw::writeXm(song);
    const size_t sampleDataStart = bytes.size() - 64 * 2;  // 64 sixteen-bit values come last
    for (size_t size = 0; size < bytes.size(); ++size) {
        // Each prefix gets a buffer of its own, so a read past its end leaves the allocation and
        // can be detected. Slicing the full file would hide it.
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
        std::string reason;
        ModulePtr module = loadBytes(prefix, &reason);
        if (size < sampleDataStart) {
            EXPECT_FALSE(module) << "prefix of " << size << " bytes";
            EXPECT_FALSE(reason.empty()) << "prefix of " << size << " bytes";
            continue;
        }
        ASSERT_TRUE(module) << "prefix of " << size << " bytes: " << reason;
        const Sample& sample = *module->instruments[0].samples[0];
        // A 16-bit value cut in half is dropped: three bytes of sample data load as one sample.
        EXPECT_EQ(sample.length, (size - sampleDataStart) / 2) << "prefix of " << size << " bytes";
        EXPECT_LE(sample.loopEnd(), sample.length + GUARD_SAMPLES - 1) << "the loop ends within the guard";
    }
    // The loop above stops one byte short of the full file, so the complete one is checked here.
    EXPECT_TRUE(loadBytes(bytes));
}

}  // namespace
}  // namespace vesk
