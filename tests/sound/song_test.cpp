// The embedded song as the build leaves it: its shape read back by our loader, by the file's own bytes
// and (where installed) by an independent player's parser; its notes in one key.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "music/music.h"

namespace vesk {
namespace {

std::vector<uint8_t> readSong() {
    std::ifstream in(SONG_XM, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ModuleDeleter {
    void operator()(Module* m) const { destroyModule(m); }
};

class EmbeddedSong : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = readSong();
        ASSERT_FALSE(bytes.empty()) << SONG_XM;
        setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        installResourceFileSource();
        std::string reason;
        module.reset(createModule("XM", &reason));
        ASSERT_NE(module, nullptr) << reason;
    }
    void TearDown() override { setResourceBytes(nullptr, 0); }

    std::vector<uint8_t> bytes;
    std::unique_ptr<Module, ModuleDeleter> module;
};

TEST_F(EmbeddedSong, HasTheShapeTheArrangementIsTunedTo) {
    EXPECT_LT(bytes.size(), 64u * 1024u);
    EXPECT_EQ(module->channelCount, 8);
    EXPECT_EQ(module->songLength, 78);
    EXPECT_EQ(module->patternCount, 80);
    EXPECT_EQ(module->instrumentCount, 8);
    EXPECT_TRUE(module->linearFrequencies());
    EXPECT_EQ(module->defaultSpeed, 3);
    EXPECT_EQ(module->defaultBpm, 165);
    EXPECT_EQ(patternRowsAt(*module, 0), 112);
    EXPECT_LE(patternRowsAt(*module, 1), 8);
    int shortPatterns = 0;
    for (const Pattern& p : module->patterns) shortPatterns += p.rows >= 4 && p.rows <= 8;
    EXPECT_GT(shortPatterns * 2, module->patternCount) << "most patterns are 4 to 8 rows";
    for (int i = 0; i < module->instrumentCount; ++i) {
        const Instrument& ins = module->instruments[static_cast<size_t>(i)];
        SCOPED_TRACE("instrument " + std::to_string(i + 1));
        EXPECT_EQ(ins.sampleCount, 1);
        EXPECT_EQ(ins.volumeEnvelopeFlags & ENVELOPE_ON, 0);
        EXPECT_EQ(ins.panningEnvelopeFlags & ENVELOPE_ON, 0);
        EXPECT_EQ(ins.vibratoDepth, 0);
        ASSERT_NE(ins.samples[0], nullptr);
        EXPECT_GT(ins.samples[0]->length, 0u);
    }
}

// The sample headers as the file stores them: every sample 8-bit (type bit 4 clear).
TEST_F(EmbeddedSong, EverySampleIsStoredAsEightBits) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    size_t at = 60 + u32(60);
    for (int p = 0; p < 80; ++p) at += u32(at) + u16(at + 7);
    for (int i = 0; i < 8; ++i) {
        const size_t instrument = at;
        ASSERT_EQ(u16(instrument + 27), 1u) << "instrument " << i + 1;
        const size_t sample = instrument + u32(instrument);
        EXPECT_EQ(bytes.at(sample + 14) & 0x10, 0) << "instrument " << i + 1 << " has a 16-bit sample";
        at = sample + 40 + u32(sample);
    }
    EXPECT_EQ(at, bytes.size()) << "the walk over the file ends at its last byte";
}

// Only portamento up and down, sample offset and multi retrig; the volume column only sets volumes.
// Tonal channels keep to A minor (A B C D E G); the stab, a chord, is rooted on A or E.
TEST_F(EmbeddedSong, UsesOnlyItsEffectsAndOneKey) {
    const std::set<int> effects = {1, 2, 9, 27};
    const std::set<int> scale = {9, 11, 0, 2, 4, 7};  // semitones above C
    const std::set<int> stabRoots = {9, 4};
    std::map<int, int> notesPerChannel;
    for (int p = 0; p < module->patternCount; ++p) {
        const Pattern& pattern = module->patterns[static_cast<size_t>(p)];
        for (int row = 0; row < pattern.rows; ++row) {
            for (int ch = 0; ch < 8; ++ch) {
                const NoteCell& c = pattern.cells[static_cast<size_t>(row * 8 + ch)];
                const std::string where = "pattern " + std::to_string(p) + " row " + std::to_string(row) +
                                          " channel " + std::to_string(ch);
                EXPECT_TRUE(effects.count(c.effect) || (c.effect == 0 && c.param == 0)) << where;
                EXPECT_TRUE(c.volume == 0 || (c.volume >= 0x10 && c.volume <= 0x50)) << where;
                if (c.note == 0) continue;
                ASSERT_LE(c.note, 96) << where;
                ASSERT_NE(c.instrument, 0) << where;
                EXPECT_EQ(c.instrument, ch + 1) << where << ": each channel plays its own instrument";
                notesPerChannel[ch]++;
                const int semitone = (c.note - 1) % 12;
                if (ch == 4) {
                    EXPECT_TRUE(stabRoots.count(semitone)) << where;
                } else if (ch >= 3) {
                    EXPECT_TRUE(scale.count(semitone)) << where;
                }
            }
        }
    }
    for (int ch = 0; ch < 8; ++ch) EXPECT_GT(notesPerChannel[ch], 0) << "channel " << ch << " plays nothing";
}

// The frequency of `wave` (mono, OUTPUT_RATE) from `from` on, by autocorrelation: the shortest lag
// between 0.4 and 1.6 times `expectedPeriod` whose correlation comes within 10 % of the best one
// (so a note an octave off is caught, not taken for its neighbour), refined between frames.
double periodicityHz(const std::vector<int16_t>& wave, size_t from, double expectedPeriod) {
    const auto minLag = static_cast<size_t>(expectedPeriod * 0.4);
    const auto maxLag = static_cast<size_t>(expectedPeriod * 1.6) + 1;
    const size_t length = wave.size() - from - maxLag - 1;
    std::vector<double> correlation(maxLag + 2, 0.0);
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0, energy = 0;
        for (size_t i = from; i < from + length; ++i) {
            sum += static_cast<double>(wave[i]) * wave[i + lag];
            energy += static_cast<double>(wave[i]) * wave[i];
        }
        correlation[lag] = sum / energy;
    }
    const double best = *std::max_element(correlation.begin() + static_cast<ptrdiff_t>(minLag),
                                          correlation.begin() + static_cast<ptrdiff_t>(maxLag));
    size_t lag = minLag;
    while (lag < maxLag && !(correlation[lag] >= 0.9 * best && correlation[lag] >= correlation[lag - 1] &&
                             correlation[lag] >= correlation[lag + 1])) {
        ++lag;
    }
    const double a = correlation[lag - 1], b = correlation[lag], c = correlation[lag + 1];
    const double offset = (a - c) / (2 * (a - 2 * b + c));
    return OUTPUT_RATE / (static_cast<double>(lag) + (std::isfinite(offset) ? offset : 0.0));
}

// Each tonal instrument sounds at the pitch its cells write: a lone note mixed in plain mode.
TEST_F(EmbeddedSong, TonalInstrumentsAreInTune) {
    struct Case {
        const char* name;
        uint8_t instrument;
        uint8_t note;  // as cells write it
        double hz;
    };
    const Case cases[] = {
        {"bass A-1", 4, 22, 55.0},
        {"bass A-2", 4, 34, 110.0},
        {"lead A-4", 6, 58, 440.0},
        {"lead E-5", 6, 65, 659.26},
        {"pluck A-4", 7, 58, 440.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        std::unique_ptr<Module, ModuleDeleter> lone(createModule("XM"));
        ASSERT_NE(lone, nullptr);
        lone->arrangement = ArrangementMode::Plain;
        Pattern& first = lone->patterns[lone->orderTable[0]];
        std::fill(first.cells.begin(), first.cells.end(), NoteCell{});
        first.cells[0] = NoteCell{c.note, c.instrument, 0, 0, 0};
        resetPlayback(*lone);
        std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
        SegmentPosition position{};
        MixRing ring{pcm.data(), &position, 1, 0};
        std::vector<int16_t> left;
        for (int s = 0; s < 15; ++s) {  // about 0.3 s
            mixSegment(*lone, ring);
            for (int f = 0; f < SEGMENT_FRAMES; ++f) left.push_back(pcm[static_cast<size_t>(2 * f)]);
        }
        const double hz = periodicityHz(left, OUTPUT_RATE / 20, OUTPUT_RATE / c.hz);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.01);
    }
}

// An independent parser reads the same shape (skipped where the player is not installed).
TEST_F(EmbeddedSong, AnIndependentParserReadsTheSameShape) {
    if (std::system("command -v openmpt123 >/dev/null 2>&1") != 0) GTEST_SKIP() << "openmpt123 not installed";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("openmpt123 --info " SONG_XM " 2>&1", "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, std::string> info;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        // "Channels...: 8": the name, dots that pad it, then the value.
        const size_t colon = text.find(": ");
        if (colon == std::string::npos) continue;
        std::string name = text.substr(0, colon);
        while (!name.empty() && name.back() == '.') name.pop_back();
        std::string value = text.substr(colon + 2);
        while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
        info[name] = value;
    }
    EXPECT_EQ(info["Type"].rfind("xm", 0), 0u) << info["Type"];
    EXPECT_EQ(info["Channels"], "8");
    EXPECT_EQ(info["Orders"], "78");
    EXPECT_EQ(info["Patterns"], "80");
    EXPECT_EQ(info["Instruments"], "8");
    EXPECT_EQ(info["Samples"], "8");
}

}  // namespace
}  // namespace vesk
