// Hostile modules, one class of fault per case: each is either refused with a reason that names the
// fault, or loaded with the value brought into range and then played in both arrangement modes
// inside the memory it was given (the sanitizer build checks every access).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hostile_support.h"

namespace vesk {
namespace {

using xmw::C4;

// The stated header size counts from its own field at byte 60, so the first pattern begins at 60
// plus that size, 276 here. Patches that use these offsets hold only for songs whose description
// leaves the song header and the first pattern at their usual sizes.
constexpr size_t HEADER_SIZE_AT = 60;
constexpr size_t FIRST_PATTERN_AT = 60 + 276;
// basicSong(): one empty pattern (a nine-byte header and no data), then the instrument.
constexpr size_t FIRST_INSTRUMENT_AT = FIRST_PATTERN_AT + 9;

// Overwrites four bytes in place, lowest byte first, as XM stores its numbers: 0xFFFFFF8F becomes
// 8F FF FF FF. The offset is not checked, so offset + 3 must lie inside the written bytes.
void putU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int b = 0; b < 4; ++b) bytes[offset + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * b));
}

// One row of either table. breakSong bends the description before it is written, patch bends the
// bytes afterwards, for faults the writer is not asked to produce. runCase takes the expected
// outcome from its own argument and not from error, so a row has to sit in the table that matches
// its error field.
struct HostileCase {
    const char* name;
    std::function<void(xmw::XmSong&)> breakSong;       // on the description (may be empty)
    std::function<void(std::vector<uint8_t>&)> patch;  // on the written bytes (may be empty)
    // Compared as a substring, so a row may give only the telling part of the reason. It must not
    // be null in refusedCases(), where runCase searches for it.
    const char* error;                                 // the reason names the fault; null: it must load
    std::function<void(const Module&)> check;          // what the load made of it (may be empty)
};

// Points are (tick, value) pairs. Point count, sustain and loop fields keep their defaults; a case
// that needs a bad one sets it on the result, which lets the stated count differ from the points
// really given.
xmw::Envelope envelopeOf(std::vector<std::pair<uint16_t, uint16_t>> points, uint8_t flags) {
    xmw::Envelope envelope;
    envelope.points = std::move(points);
    envelope.flags = flags;
    return envelope;
}

// Index 0 here is the one that the loader's messages call instrument 1; patterns are numbered from
// 0 in both places. The references live only as long as the module.
const Instrument& firstInstrument(const Module& m) { return m.instruments[0]; }
const Sample& firstSample(const Module& m) { return *m.instruments[0].samples[0]; }

// Each row must fail for its own fault and for no other, since the reason is compared. The rows
// that only raise a count (257 patterns, 129 instruments) add nothing to the file, so the count
// has to be judged before the entries it promises are read.
std::vector<HostileCase> refusedCases() {
    // Several numbers sit where signed arithmetic goes wrong. 65535 is -1 as int16; 0xFFFFFF8F is
    // -113 as int32, and the reason must still print it as 4294967183; 0x7FFFFFF0 is positive, but
    // adding the 60 bytes in front of the header passes the int32 maximum.
    return {
        {"song length above 256", [](xmw::XmSong& s) { s.songLength = 300; }, {}, "song length 300 (1 to 256)", {}},
        {"song length 0", [](xmw::XmSong& s) { s.songLength = 0; }, {}, "song length 0 (1 to 256)", {}},
        {"0 channels", [](xmw::XmSong& s) { s.channelCount = 0; }, {}, "0 channels (1 to 32)", {}},
        {"33 channels", [](xmw::XmSong& s) { s.channelCount = 33; }, {}, "33 channels (1 to 32)", {}},
        {"65535 channels (negative as int16)", [](xmw::XmSong& s) { s.channelCount = 65535; }, {}, "-1 channels", {}},
        {"song header size below its fields", {}, [](std::vector<uint8_t>& b) { putU32(b, HEADER_SIZE_AT, 10); },
         "song header size 10 (20 at least)", {}},
        {"song header size past the end", {}, [](std::vector<uint8_t>& b) { putU32(b, HEADER_SIZE_AT, 0x7FFFFFF0); },
         "file ends inside the song header", {}},
        {"instrument header size negative as int32", {},
         [](std::vector<uint8_t>& b) { putU32(b, FIRST_INSTRUMENT_AT, 0xFFFFFF8F); },
         "instrument 1: header size 4294967183 runs past the end of the file", {}},
        {"instrument header size below its fields", {},
         [](std::vector<uint8_t>& b) { putU32(b, FIRST_INSTRUMENT_AT, 5); }, "instrument 1: header size 5 (29 at least)",
         {}},
        {"pattern header length below nine", [](xmw::XmSong& s) { s.patterns[0].headerLength = 5; }, {},
         "pattern 0: header length 5", {}},
        {"pattern header length 2^31", {}, [](std::vector<uint8_t>& b) { putU32(b, FIRST_PATTERN_AT, 0x80000000u); },
         "pattern 0: header length 2147483648 runs past the end of the file", {}},
        {"pattern of 0 rows", [](xmw::XmSong& s) { s.addPattern(0); }, {}, "pattern 1: 0 rows", {}},
        {"pattern of 300 rows", [](xmw::XmSong& s) { s.addPattern(300); }, {}, "pattern 1: 300 rows (1 to 256)", {}},
        {"257 patterns", [](xmw::XmSong& s) { s.patternCount = 257; }, {}, "257 patterns (256 at most)", {}},
        {"129 instruments", [](xmw::XmSong& s) { s.instrumentCount = 129; }, {}, "129 instruments (128 at most)", {}},
        {"17 samples in an instrument",
         [](xmw::XmSong& s) { s.instruments[0].samples.assign(17, xmw::constantSample(4, 0)); }, {},
         "instrument 1: 17 samples (16 at most)", {}},
        {"tempo 0", [](xmw::XmSong& s) { s.bpm = 0; }, {}, "tempo 0", {}},
        {"file cut inside a pattern's cells", [](xmw::XmSong& s) { s.cell(0, 3, 0) = {C4, 1, 0, 0, 0}; },
         [](std::vector<uint8_t>& b) { b.resize(FIRST_PATTERN_AT + 9 + 2); }, "pattern 0: file ends inside its cells",
         {}},
        {"file cut before an instrument", [](xmw::XmSong& s) { s.instrumentCount = 2; }, {},
         "instrument 2: file ends inside its header", {}},
    };
}

// Faults that must not stop a load. Rows without a check rely on the playing alone to show that
// the value is harmless. Many put a C4 of instrument 1 on the first row, because a bad envelope,
// loop or vibrato is only exercised once a voice uses it.
std::vector<HostileCase> clampedCases() {
    return {
        {"tempo 1 plays, slowly", [](xmw::XmSong& s) { s.bpm = 1; }, {}, nullptr, {}},
        {"orders naming patterns the file lacks", [](xmw::XmSong& s) { s.orders = {0, 9, 200}; }, {}, nullptr,
         [](const Module& m) {
             // The highest order in use is 200, so patterns 0 to 200 must exist, 201 in all. Those
             // the file lacks become blank patterns of MISSING_PATTERN_ROWS rows.
             EXPECT_EQ(m.patternCount, 201);
             EXPECT_EQ(m.patterns[200].rows, MISSING_PATTERN_ROWS);
         }},
        {"orders past the song length that the show picks",
         [](xmw::XmSong& s) {
             // Song length 1 leaves only the first order in use. If the later entries counted as
             // well, the 255 among them would raise the pattern count to 256.
             s.orders = {0, 0, 250, 251, 252, 253, 254, 255, 250, 250};
             s.songLength = 1;
         },
         {}, nullptr, [](const Module& m) { EXPECT_EQ(m.patternCount, 1) << "only orders in use count"; }},
        {"0 patterns", [](xmw::XmSong& s) { s.patterns.clear(); }, {}, nullptr,
         [](const Module& m) {
             // The order table still needs something to play, so one blank pattern stands in. The
             // assertion leaves the check before patterns[0] is read from an empty list.
             ASSERT_EQ(m.patternCount, 1);
             EXPECT_EQ(m.patterns[0].rows, MISSING_PATTERN_ROWS);
         }},
        {"short song header holds only the orders in use",
         [](xmw::XmSong& s) {
             // A header of 22 bytes is the 20 fixed ones plus two orders, so the first pattern
             // begins at byte 82. A reader that took a full table of 256 orders regardless would
             // swallow the pattern as order numbers.
             s.orders = {0, 0, 7, 7, 7};
             s.songLength = 2;
             s.headerSize = 22;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             for (size_t o = 2; o < m.orderTable.size(); ++o) ASSERT_EQ(m.orderTable[o], 0) << "order " << o;
             EXPECT_EQ(m.patterns[0].cells[0].note, C4) << "the pattern starts where the header ends";
         }},
        {"instrument header shorter than its fields",
         [](xmw::XmSong& s) {
             // 100 bytes satisfy the minimum of 29 but end before the envelope fields. The
             // envelope is switched on in the description so that a flag of 0 after the load
             // proves the field was cut off and was not merely unset.
             s.instruments[0].headerSize = 100;
             s.instruments[0].volumeEnvelope = envelopeOf({{0, 64}, {8, 0}}, ENVELOPE_ON);
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstInstrument(m).volumeEnvelopeFlags, 0) << "fields past the header read as 0";
             EXPECT_EQ(firstSample(m).length, 64u) << "the sample headers start where the header ends";
         }},
        {"pattern header of 272 bytes",
         [](xmw::XmSong& s) {
             // 263 bytes of padding follow the nine known header bytes. The note is on row 1 of a
             // single channel, hence cells[1]; a reader that began at byte nine would decode the
             // padding instead.
             s.patterns[0].headerLength = 272;
             s.cell(0, 1, 0) = {C4, 1, 0x30, 0, 0};
         },
         {}, nullptr, [](const Module& m) { EXPECT_EQ(m.patterns[0].cells[1].note, C4); }},
        {"packed data ends before the pattern's rows",
         [](xmw::XmSong& s) {
             // The row count promises 64 cells while rawData supplies four bytes. 0x83 announces a
             // note and an instrument byte, 0x80 a cell with no bytes after it.
             s.patterns[0].rows = 64;
             s.patterns[0].cells.assign(64, xmw::Cell{});
             // Two cells: a note, then an empty one; the other 62 rows are not stored.
             s.patterns[0].rawData = std::vector<uint8_t>{0x83, C4, 1, 0x80};
             // This second pattern is the probe for where reading resumes. Had the reader gone on
             // looking for the 62 absent rows, it would have eaten this header, and both the note
             // and the parameter 3 would be lost.
             s.addPattern(4);
             s.cell(1, 0, 0) = {C4 + 12, 1, 0, 0x0F, 0x03};
             s.orders = {0, 1};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(m.patterns[0].cells[0].note, C4);
             for (size_t c = 1; c < 64; ++c) ASSERT_EQ(m.patterns[0].cells[c].note, 0) << "cell " << c;
             EXPECT_EQ(m.patterns[1].cells[0].note, C4 + 12) << "the next header is read where the data ends";
             EXPECT_EQ(m.patterns[1].cells[0].param, 3);
             EXPECT_EQ(firstSample(m).length, 64u);
         }},
        {"packed data longer than the pattern's cells",
         [](xmw::XmSong& s) {
             // Eight empty cells, then bytes that belong to nothing.
             s.patterns[0].rawData = std::vector<uint8_t>{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                                          0x83, 30,   1,    0x9F, 1,    2,    3,    4,    5};
         },
         {}, nullptr,
         [](const Module& m) {
             // After the eighth cell, 0x83, 30, 1 would decode as a ninth with note 30, one past
             // the end of the array. The surplus must be skipped and not stored, and skipped by
             // its stated size so that the instrument is found.
             for (const NoteCell& cell : m.patterns[0].cells) ASSERT_EQ(cell.note, 0);
             EXPECT_EQ(firstSample(m).length, 64u) << "the instrument is read after the stated data";
         }},
        {"note byte 255 is no note", [](xmw::XmSong& s) { s.cell(0, 0, 0) = {255, 1, 0, 0, 0}; }, {}, nullptr,
         [](const Module& m) { EXPECT_EQ(m.patterns[0].cells[0].note, 0) << "not our key-off"; }},
        {"note byte 120 plays nothing", [](xmw::XmSong& s) { s.cell(0, 0, 0) = {120, 1, 0, 0, 0}; }, {}, nullptr, {}},
        {"auto-vibrato type 7",
         [](xmw::XmSong& s) {
             // XM defines the waveforms 0 to 3. Depth and rate are nonzero and a note sounds, so
             // the vibrato has something to do while the type is out of range.
             s.instruments[0].vibratoType = 7;
             s.instruments[0].vibratoDepth = 15;
             s.instruments[0].vibratoRate = 40;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr, {}},
        {"13 envelope points",
         [](xmw::XmSong& s) {
             // The count is cut from 13 to ENVELOPE_POINTS, but only two points were given. The
             // third reads as tick 0 after tick 4, so time runs backwards and the envelope is
             // switched off as a whole.
             s.instruments[0].volumeEnvelope = envelopeOf({{0, 64}, {4, 0}}, ENVELOPE_ON);
             s.instruments[0].volumeEnvelope.pointCount = 13;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstInstrument(m).volumePointCount, ENVELOPE_POINTS);
             EXPECT_EQ(firstInstrument(m).volumeEnvelopeFlags, 0) << "the zero points past the second go back";
         }},
        {"255 envelope points with rising ticks",
         [](xmw::XmSong& s) {
             // The counterpart of the case before: twelve real points with ticks 0, 3, up to 33.
             // Cutting 255 to ENVELOPE_POINTS leaves a valid envelope, and loop end 11 is still
             // its last point, so both flags survive.
             xmw::Envelope& e = s.instruments[0].panningEnvelope;
             for (uint16_t p = 0; p < 12; ++p) e.points.push_back({static_cast<uint16_t>(p * 3), static_cast<uint16_t>(p * 5)});
             e.flags = ENVELOPE_ON | ENVELOPE_LOOP;
             e.loopStart = 2;
             e.loopEnd = 11;
             e.pointCount = 255;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstInstrument(m).panningPointCount, ENVELOPE_POINTS);
             EXPECT_EQ(firstInstrument(m).panningEnvelopeFlags, ENVELOPE_ON | ENVELOPE_LOOP);
         }},
        {"sustain point 255",
         [](xmw::XmSong& s) {
             // A sustain index outside the points costs only the sustain flag; the envelope itself
             // keeps running.
             s.instruments[0].volumeEnvelope = envelopeOf({{0, 64}, {4, 32}, {8, 0}}, ENVELOPE_ON | ENVELOPE_SUSTAIN);
             s.instruments[0].volumeEnvelope.sustain = 255;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr, [](const Module& m) { EXPECT_EQ(firstInstrument(m).volumeEnvelopeFlags, ENVELOPE_ON); }},
        {"loop end beyond the points",
         [](xmw::XmSong& s) {
             // Three points have the indices 0 to 2, so loop end 12 names none of them. As with a
             // loop that starts after its end, only the loop flag goes.
             s.instruments[0].volumeEnvelope = envelopeOf({{0, 64}, {4, 32}, {8, 0}}, ENVELOPE_ON | ENVELOPE_LOOP);
             s.instruments[0].volumeEnvelope.loopEnd = 12;
         },
         {}, nullptr, [](const Module& m) { EXPECT_EQ(firstInstrument(m).volumeEnvelopeFlags, ENVELOPE_ON); }},
        {"loop starting after its end",
         [](xmw::XmSong& s) {
             s.instruments[0].panningEnvelope = envelopeOf({{0, 64}, {4, 0}, {8, 10}}, ENVELOPE_ON | ENVELOPE_LOOP);
             s.instruments[0].panningEnvelope.loopStart = 2;
             s.instruments[0].panningEnvelope.loopEnd = 1;
         },
         {}, nullptr, [](const Module& m) { EXPECT_EQ(firstInstrument(m).panningEnvelopeFlags, ENVELOPE_ON); }},
        {"loop on the last point stays",
         [](xmw::XmSong& s) {
             // The boundary of the rule that the start may not lie after the end: equal indices
             // are allowed, so this loop must keep its flag.
             s.instruments[0].panningEnvelope = envelopeOf({{0, 64}, {4, 0}, {8, 10}}, ENVELOPE_ON | ENVELOPE_LOOP);
             s.instruments[0].panningEnvelope.loopStart = 2;
             s.instruments[0].panningEnvelope.loopEnd = 2;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) { EXPECT_EQ(firstInstrument(m).panningEnvelopeFlags, ENVELOPE_ON | ENVELOPE_LOOP); }},
        {"envelope values above 64",
         [](xmw::XmSong& s) {
             // Values are unsigned 16-bit numbers cut at 64. 65535 is the telling one: read as
             // signed it would be -1 and could not end up at 64. The 15 shows that values in range
             // pass untouched.
             s.instruments[0].volumeEnvelope = envelopeOf({{0, 15}, {2, 32767}, {4, 65535}, {6, 128}}, ENVELOPE_ON);
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             const auto& points = firstInstrument(m).volumeEnvelope;
             EXPECT_EQ((std::vector<int>{points[0].y, points[1].y, points[2].y, points[3].y}),
                       (std::vector<int>{15, 64, 64, 64}));
             EXPECT_EQ(firstInstrument(m).volumeEnvelopeFlags, ENVELOPE_ON);
         }},
        {"envelope ticks going back",
         [](xmw::XmSong& s) {
             // Tick 5 follows tick 10. Unlike a bad loop or sustain index, which costs one flag,
             // points out of time order turn the whole envelope off.
             s.instruments[0].volumeEnvelope = envelopeOf({{0, 64}, {10, 32}, {5, 0}}, ENVELOPE_ON);
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr, [](const Module& m) { EXPECT_EQ(firstInstrument(m).volumeEnvelopeFlags, 0); }},
        {"sample data cut short by the end of the file",
         [](xmw::XmSong& s) {
             // The header states 100000 bytes and the file holds 64. The loop end has to shrink
             // along with the length, or a voice could run past the stored values.
             s.instruments[0].samples[0].lengthBytes = 100000;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstSample(m).length, 64u) << "the values present";
             EXPECT_EQ(firstSample(m).loopEnd(), 64u);
         }},
        {"file cut inside an instrument header",
         [](xmw::XmSong& s) {
             // Each empty instrument is a bare header of 263 bytes at the end of the file. The
             // patch removes the last one whole and 200 bytes of the one before, which leaves it
             // 63 bytes. The note asks for instrument 3, the one that is gone.
             xmw::XmInstrument empty;
             empty.headerSize = 263;
             s.instruments.push_back(empty);
             s.instruments.push_back(empty);
             s.cell(0, 0, 0) = {C4, 3, 0, 0, 0};
         },
         [](std::vector<uint8_t>& b) { b.resize(b.size() - 263 - 200); }, nullptr,
         [](const Module& m) {
             ASSERT_EQ(m.instrumentCount, 3);
             EXPECT_EQ(firstSample(m).length, 64u);
             EXPECT_EQ(m.instruments[1].sampleCount, 0) << "what the cut header holds";
             EXPECT_EQ(m.instruments[2].sampleCount, 0) << "nothing follows a cut";
             // The slot points at the shared emptySample and is not null, so a note on this
             // instrument still finds a sample.
             EXPECT_EQ(m.instruments[2].samples[0], &emptySample);
         }},
        {"sample length 2^32 - 1",
         [](xmw::XmSong& s) {
             s.instruments[0].samples[0].lengthBytes = 0xFFFFFFFFu;
             s.instruments[0].samples[0].loopLengthBytes = 0xFFFFFFF0u;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstSample(m).length, 64u);
             EXPECT_EQ(firstSample(m).loopEnd(), 64u);
             // The length alone could be right after an oversized allocation, so the storage is
             // measured too: the 64 values present plus the guard.
             EXPECT_EQ(firstSample(m).storage.size(), size_t{64 + GUARD_SAMPLES}) << "no more than the file holds";
         }},
        {"loop end past the sample",
         [](xmw::XmSong& s) {
             // 60 + 12 = 72 lies past the 64 values, so the length is cut to 64 - 60 = 4 and the
             // loop stays on.
             s.instruments[0].samples[0].loopStart = 60;
             s.instruments[0].samples[0].loopLength = 12;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstSample(m).loopStart, 60u);
             EXPECT_EQ(firstSample(m).loopLength, 4u) << "cut at the last value";
             EXPECT_EQ(firstSample(m).loopMode, LOOP_FORWARD);
         }},
        {"loop starting past the sample",
         [](xmw::XmSong& s) {
             // Start 100 leaves no value to loop over, so cutting the length cannot save this
             // loop. The mode becomes LOOP_NONE and the range falls back to the whole sample, 0 to
             // 64.
             s.instruments[0].samples[0].loopType = 2;
             s.instruments[0].samples[0].loopStart = 100;
             s.instruments[0].samples[0].loopLength = 10;
             s.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
         },
         {}, nullptr,
         [](const Module& m) {
             EXPECT_EQ(firstSample(m).loopMode, LOOP_NONE);
             EXPECT_EQ(firstSample(m).loopStart, 0u);
             EXPECT_EQ(firstSample(m).loopLength, 64u);
         }},
        {"pattern break into a shorter pattern",
         [](xmw::XmSong& s) {
             s.addPattern(4);
             s.orders = {0, 1};
             s.cell(0, 0, 0) = {C4, 1, 0, 0x0D, 0x40};  // D40: row 40 of a 4-row pattern
         },
         {}, nullptr, {}},
        {"loop row carried into a shorter pattern",
         [](xmw::XmSong& s) {
             // The loop row is remembered across patterns: row 6 is noted in the first pattern,
             // and the jump back happens in one that has only rows 0 and 1. Nothing is wrong with
             // the loaded data, so only the playing can show a fault.
             s.addPattern(2);
             s.orders = {0, 1};
             s.cell(0, 6, 0) = {C4, 1, 0, 0x0E, 0x60};  // E60 on row 6
             s.cell(1, 1, 0) = {0, 0, 0, 0x0E, 0x63};   // E63 in a 2-row pattern: back to row 6
         },
         {}, nullptr, {}},
    };
}

// Order matters: describe, write, patch, load, check, play. The check comes before the playing
// because playing changes the module. An assertion that fails inside a check leaves only that
// lambda, so the playing still follows.
void runCase(const HostileCase& c, bool expectLoad) {
    xmw::XmSong song = test::basicSong();
    if (c.breakSong) c.breakSong(song);
    std::vector<uint8_t> bytes = xmw::writeXm(song);
    if (c.patch) c.patch(bytes);
    std::string reason;
    test::ModulePtr module = test::loadBytes(bytes, &reason);
    if (!expectLoad) {
        EXPECT_FALSE(module) << c.name;
        EXPECT_NE(reason.find(c.error), std::string::npos) << c.name << ": got \"" << reason << "\"";
        return;
    }
    // Leaves before the null module is dereferenced. Only this case ends; the loop in the test
    // goes on to the next row.
    ASSERT_TRUE(module) << c.name << ": " << reason;
    if (c.check) c.check(*module);
    test::playBothModes(*module, 600, c.name);
}

TEST(HostileModules, RefusedWithAReasonNamingTheFault) {
    for (const HostileCase& c : refusedCases()) {
        SCOPED_TRACE(c.name);
        runCase(c, false);
    }
}

TEST(HostileModules, ClampedIntoRangeAndPlayedInsideTheirMemory) {
    for (const HostileCase& c : clampedCases()) {
        SCOPED_TRACE(c.name);
        runCase(c, true);
    }
}

// The largest module the loader accepts from a small file: 256 patterns of 256 rows of 32 channels
// cost nine bytes each in the file. Every count is bounded, so the memory is too: no request can grow
// with a number the file merely states.
TEST(HostileModules, SmallFilesCannotAskForHugeAllocations) {
    // 256 patterns of 256 rows and 32 channels make 2,097,152 cells, while their headers take only
    // 256 * 9 = 2304 bytes of the file.
    xmw::XmSong song = test::basicSong(32, 256);
    for (int p = 1; p < MAX_PATTERNS; ++p) song.addPattern(256);
    song.orders = {0, 255};
    // States almost 4 GiB of sample data that the file does not hold; the storage may only follow
    // what is there.
    song.instruments[0].samples[0].lengthBytes = 0xFFFFFFFEu;
    const std::vector<uint8_t> bytes = xmw::writeXm(song);
    // Guards the premise: if the writer stored the empty cells, the file would be large and the
    // bound below would prove little.
    ASSERT_LT(bytes.size(), 4096u);
    std::string reason;
    test::ModulePtr module = test::loadBytes(bytes, &reason);
    ASSERT_TRUE(module) << reason;
    size_t allocated = 0;
    for (const Pattern& pattern : module->patterns) allocated += pattern.cells.size() * sizeof(NoteCell);
    for (const auto& sample : module->sampleStore) {
        allocated += sample->storage.size() * sizeof(int16_t) + sample->mixStorage.size() * sizeof(float);
    }
    EXPECT_EQ(module->patternCount, MAX_PATTERNS);
    // 16 MiB over 2,097,152 cells allows eight bytes a cell. The second term ties the samples'
    // share to the real file size, under 16 KiB here, and not to the stated length.
    EXPECT_LE(allocated, (size_t{16} << 20) + 4 * bytes.size());
    test::playTicks(*module, ArrangementMode::Show, 300, "largest module");
}

// Slides with no limit of their own, run for as long as it takes to reach the overflow bound (the
// channel is put just short of it): the value stops at the bound, and the voice's step at 255.
constexpr int32_t periodBound = 1 << 30;
// Both bounds repeat the player's limits by value, and the checks compare for equality, so a
// changed limit there needs the same change here.
constexpr int32_t panBound = 1 << 24;

TEST(HostileModules, EndlessSlidesStopAtTheirBounds) {
    // The cell gives the note and the slide; start moves the channel close to the bound after the
    // note has begun, and check sees the channel and its voice after the run.
    struct Case {
        const char* name;
        xmw::Cell cell;
        int speed;
        std::function<void(Channel&)> start;
        std::function<void(const Channel&, const Voice&)> check;
    };
    // The distances are short enough for 200 ticks. Ordinary slides work between row starts, so
    // they get speed 31; fine ones act once a row, so speed 1 makes every tick a row. Even at a
    // bare 15 a step, 500 is covered in 34 rows and 200 in 14 ticks.
    const Case cases[] = {
        {"portamento down 2FF", {C4, 1, 0, 0x02, 0xFF}, 31, [](Channel& c) { c.period = periodBound - 5000; },
         [](const Channel& c, const Voice&) { EXPECT_EQ(c.period, periodBound); }},
        {"fine portamento down E2F", {C4, 1, 0, 0x0E, 0x2F}, 1, [](Channel& c) { c.period = periodBound - 500; },
         [](const Channel& c, const Voice&) { EXPECT_EQ(c.period, periodBound); }},
        {"extra fine portamento down X2F", {C4, 1, 0, 0x21, 0x2F}, 1, [](Channel& c) { c.period = periodBound - 100; },
         [](const Channel& c, const Voice&) { EXPECT_EQ(c.period, periodBound); }},
        {"fine portamento up E1F", {C4, 1, 0, 0x0E, 0x1F}, 1, [](Channel& c) { c.period = 500 - periodBound; },
         [](const Channel& c, const Voice& v) {
             EXPECT_EQ(c.period, -periodBound);
             // A period this low asks for a far higher frequency than a voice can take, so the
             // step must be exactly 255 with no fraction.
             EXPECT_EQ(v.stepInt, 255) << "the highest frequency a voice is given";
             EXPECT_EQ(v.stepFrac, 0u);
         }},
        {"extra fine portamento up X1F", {C4, 1, 0, 0x21, 0x1F}, 1, [](Channel& c) { c.period = 100 - periodBound; },
         [](const Channel& c, const Voice&) { EXPECT_EQ(c.period, -periodBound); }},
        {"volume-column pan slide left", {C4, 1, 0xDF, 0, 0}, 31, [](Channel& c) { c.panning = 200 - panBound; },
         [](const Channel& c, const Voice& v) {
             EXPECT_EQ(c.panning, -panBound);
             // The channel's panning may run on to its wide bound, but what the voice receives is
             // held between 0 and 255.
             EXPECT_EQ(v.pan, 0);
         }},
        {"volume-column pan slide right", {C4, 1, 0xEF, 0, 0}, 31, [](Channel& c) { c.panning = panBound - 200; },
         [](const Channel& c, const Voice& v) {
             EXPECT_EQ(c.panning, panBound);
             EXPECT_EQ(v.pan, 255);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The note on the first row only; every later row repeats the slide.
        xmw::XmSong song = test::basicSong(1, 256);
        song.speed = c.speed;
        song.cell(0, 0, 0) = c.cell;
        for (int row = 1; row < 256; ++row) song.cell(0, row, 0) = {0, 0, c.cell.volume, c.cell.effect, c.cell.param};
        auto module = test::playable(song);
        // This tick starts the note, which sets the period and assigns the voice. Calling start
        // any earlier would let the note overwrite its value.
        processTick(*module);
        c.start(module->channels[0]);
        // With the tick above that makes 201. At speed 1 they reach row 200 of 256, so the pattern
        // does not wrap round to the note, which would set the period afresh.
        for (int tick = 0; tick < 200; ++tick) processTick(*module);
        const Channel& channel = module->channels[0];
        c.check(channel, module->voices[channel.voice]);
    }
}

// Counters that run for as long as a note or a song lasts stop at the largest value: an envelope
// stuck between two points on one tick, and the plain arrangement's count of pattern ends.
TEST(HostileModules, EndlessCountersStopAtTheLargestValue) {
    constexpr int32_t largest = std::numeric_limits<int32_t>::max();
    xmw::XmSong song = test::basicSong(1, 1);
    // One row at speed 1 makes every tick the end of a pattern, so the pattern-end count moves on
    // each tick.
    song.speed = 1;
    // Two points share tick 0 here, and two share tick 5 in the panning envelope, so neither pair
    // has any distance to cross.
    song.instruments[0].volumeEnvelope = envelopeOf({{0, 64}, {0, 32}, {10, 0}}, ENVELOPE_ON);
    song.instruments[0].panningEnvelope = envelopeOf({{5, 0}, {5, 64}, {9, 32}}, ENVELOPE_ON);
    song.cell(0, 0, 0) = {C4, 1, 0, 0, 0};
    auto module = test::playable(song);
    processTick(*module);
    Channel& channel = module->channels[0];
    // The three counters start 3, 2 and 1 short of the largest value, so each gets there within
    // the ten ticks and must then hold. One more addition would be signed overflow, which is
    // undefined.
    channel.volEnvTick = largest - 3;
    channel.panEnvTick = largest - 2;
    module->patternEndCount = largest - 1;
    // The next rows carry no note, so the envelopes keep counting.
    module->patterns[0].cells[0] = NoteCell{};
    for (int tick = 0; tick < 10; ++tick) processTick(*module);
    EXPECT_EQ(channel.volEnvTick, largest);
    EXPECT_EQ(channel.panEnvTick, largest);
    EXPECT_EQ(module->patternEndCount, largest);
}

}  // namespace
}  // namespace vesk
