// The tracker-behaviour suite beside the source tree (../shared/xm-cases): every module loads and
// plays its whole length in plain mode inside its memory; the files whose behaviour we share with the
// classic tracker are checked for that behaviour, the others are pinned to our own output (reviewed
// once); the hostile files are refused with a reason or play cleanly. Skipped when the suite is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "hostile_support.h"

namespace vesk {
namespace {

std::string casesDir() {
    if (const char* dir = std::getenv("VESK_XM_CASES")) return dir;
    return VESK_XM_CASES_DIR;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

#define LOAD_CASE_OR_SKIP(module, relative)                                                    \
    std::vector<uint8_t> bytes_;                                                               \
    if (!readFile(casesDir() + "/" + (relative), bytes_)) {                                    \
        GTEST_SKIP() << "the XM case suite is not at " << casesDir() << " (" << (relative) << ")"; \
    }                                                                                          \
    std::string reason_;                                                                       \
    test::ModulePtr module = test::loadBytes(bytes_, &reason_);                                \
    ASSERT_TRUE(module) << (relative) << ": " << reason_

// FNV-1a over the 16-bit output of a whole plain-mode render.
uint64_t pcmHash(const std::vector<int16_t>& pcm) {
    uint64_t hash = 1469598103934665603ull;
    for (int16_t value : pcm) {
        hash ^= static_cast<uint16_t>(value);
        hash *= 1099511628211ull;
    }
    return hash;
}

constexpr int MAX_SEGMENTS = 50 * 60 * 5;  // five minutes; every file here ends well before

// The whole song in plain mode, as xmrender --plain would play it.
std::vector<int16_t> renderPlain(Module& module) {
    module.arrangement = ArrangementMode::Plain;
    resetPlayback(module);
    return test::renderUntilEnd(module, MAX_SEGMENTS);
}

// Each channel mixed on its own (its voice and its partner), tick by tick, as float stereo frames;
// `rowOfFrame` (when given) receives the row each frame belongs to.
std::vector<std::vector<float>> renderChannels(Module& module, int ticks, std::vector<int>* rowOfFrame = nullptr) {
    module.arrangement = ArrangementMode::Plain;
    resetPlayback(module);
    std::vector<std::vector<float>> channels(static_cast<size_t>(module.channelCount));
    for (int t = 0; t < ticks && !module.endReached; ++t) {
        processTick(module);
        const int frames = module.samplesPerTick;
        if (rowOfFrame) rowOfFrame->insert(rowOfFrame->end(), static_cast<size_t>(frames), module.row);
        for (int c = 0; c < module.channelCount; ++c) {
            std::vector<float>& out = channels[static_cast<size_t>(c)];
            const size_t start = out.size();
            out.resize(start + 2 * static_cast<size_t>(frames), 0.0f);
            mixVoices(&module.voices[static_cast<size_t>(c)], 1, out.data() + start, frames);
            mixVoices(&module.voices[static_cast<size_t>(c + PARTNER_OFFSET)], 1, out.data() + start, frames);
        }
    }
    return channels;
}

// Our own output of every tracker-behaviour file, reviewed once and pinned. "DIFFERS": we do what our
// player is built to do, not what the classic tracker did; "check": compared with the tracker's own
// recording where the file carries one, settled or marked open; "match": the behaviour is also
// checked directly below where it can be.
struct Pinned {
    const char* file;
    const char* verdict;
    uint64_t hash;
};
const Pinned pinnedRenders[] = {
#include "xm_cases_hashes.inc"
};

TEST(XmCases, EveryBehaviourFileLoadsAndPlaysItsWholeLengthAsPinned) {
    for (const Pinned& pinned : pinnedRenders) {
        SCOPED_TRACE(pinned.file);
        LOAD_CASE_OR_SKIP(module, pinned.file);
        const std::vector<int16_t> pcm = renderPlain(*module);
        EXPECT_TRUE(module->endReached) << "the song ends within " << MAX_SEGMENTS << " segments";
        EXPECT_EQ(pcmHash(pcm), pinned.hash) << pinned.verdict << ", " << pcm.size() / 2 << " frames";
    }
}

// A ping-pong loop of 56 values against the same values unrolled into a 112-value forward loop, one
// on each channel, one of them inverted: a null test. Interpolation reads the two a fraction of a value
// apart after each reflection, so a small residue remains, but the reflection must be exact: the
// residue must not grow as the loops repeat (a reflection off by a fraction per pass would drift
// the channels out of phase, up to twice the level).
TEST(XmCases, PingPongLoopKeepsPhaseWithItsUnrolledForwardLoop) {
    LOAD_CASE_OR_SKIP(module, "openmpt/BidiPrecision.xm");
    const auto channels = renderChannels(*module, 6 * 16);
    ASSERT_EQ(channels.size(), 2u);
    const size_t windowFloats = 2 * 4410;  // 0.1 s
    std::vector<double> differenceRms, levelRms;
    for (size_t start = 0; start + windowFloats <= channels[0].size(); start += windowFloats) {
        double difference = 0, level = 0;
        for (size_t i = start; i < start + windowFloats; ++i) {
            const double d = channels[0][i] + channels[1][i];
            difference += d * d;
            level += double{channels[0][i]} * channels[0][i];
        }
        differenceRms.push_back(std::sqrt(difference / windowFloats));
        levelRms.push_back(std::sqrt(level / windowFloats));
    }
    ASSERT_GE(differenceRms.size(), 10u);
    for (size_t w = 1; w < differenceRms.size(); ++w) {
        EXPECT_GT(levelRms[w], 1000.0) << "window " << w << " is not silent";
        EXPECT_LT(differenceRms[w], 0.1 * levelRms[w]) << "window " << w << ": the channels drifted apart";
        EXPECT_LT(differenceRms[w], 1.01 * differenceRms[1]) << "window " << w << ": the residue grows";
    }
}

// Portamento memories (1xx, 2xx, E1x, E2x, X1x, X2x) are separate: the first channel relies on the
// memories where the second writes every parameter out, so both have the same period on every tick.
TEST(XmCases, PortamentoMemoriesAreSeparate) {
    LOAD_CASE_OR_SKIP(module, "openmpt/Porta-LinkMem.xm");
    module->arrangement = ArrangementMode::Plain;
    resetPlayback(*module);
    for (int t = 0; t < 48 * 6 && !module->endReached; ++t) {
        const int tick = module->tick;
        processTick(*module);
        ASSERT_EQ(module->channels[0].period, module->channels[1].period) << test::where(*module, tick, 0);
    }
}

// Files that play the effect under test on the first channel and the classic tracker's own recording
// of it, as one long sample, on the second: our first channel must follow the recording, window by
// window, in level (volume and envelopes) or in pitch (zero crossings). The correlation of the two
// series is what is checked, so our mixer's gain and the recording's level do not matter.
enum class Measure { Level, Pitch };

// One value per window of `windowFrames` frames lying wholly in rows firstRow..lastRow: the level
// (root mean square) or the number of zero crossings of the channel's mono signal.
std::vector<double> measureWindows(const std::vector<float>& stereo, const std::vector<int>& rowOfFrame,
                                   Measure measure, size_t windowFrames, int firstRow, int lastRow) {
    std::vector<double> values;
    for (size_t start = 0; start + windowFrames <= rowOfFrame.size(); start += windowFrames) {
        if (rowOfFrame[start] < firstRow || rowOfFrame[start + windowFrames - 1] > lastRow) continue;
        double value = 0;
        float previous = stereo[2 * start] + stereo[2 * start + 1];
        for (size_t frame = start; frame < start + windowFrames; ++frame) {
            const float mono = stereo[2 * frame] + stereo[2 * frame + 1];
            if (measure == Measure::Level) {
                value += double{mono} * mono;
            } else if ((mono < 0) != (previous < 0)) {
                value += 1;
            }
            previous = mono;
        }
        values.push_back(measure == Measure::Level ? std::sqrt(value / windowFrames) : value);
    }
    return values;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double meanA = 0, meanB = 0;
    for (size_t i = 0; i < n; ++i) {
        meanA += a[i] / n;
        meanB += b[i] / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(XmCases, EffectsFollowTheTrackersOwnRecording) {
    struct Case {
        const char* file;
        const char* what;
        Measure measure;
        size_t windowFrames;
        int firstRow, lastRow;
        double minimum;
    };
    const Case cases[] = {
        {"openmpt/envretrig.xm", "note delay restarts the envelope", Measure::Level, 441, 0, 255, 0.9},
        {"openmpt/EnvLoops.xm", "sustain and loop combinations", Measure::Level, 441, 0, 255, 0.95},
        {"openmpt/VibratoWaveforms.xm", "the vibrato waveforms", Measure::Pitch, 2205, 0, 255, 0.85},
        // The tremolo's sine and square rows; its ramp follows the vibrato's position in the
        // tracker and differs here on purpose.
        {"openmpt/TremoloWaveforms.xm", "tremolo sine", Measure::Level, 882, 0, 15, 0.8},
        {"openmpt/TremoloWaveforms.xm", "tremolo square", Measure::Level, 882, 32, 47, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        LOAD_CASE_OR_SKIP(module, c.file);
        std::vector<int> rowOfFrame;
        const auto channels = renderChannels(*module, 100000, &rowOfFrame);
        ASSERT_EQ(channels.size(), 2u);
        const auto ours = measureWindows(channels[0], rowOfFrame, c.measure, c.windowFrames, c.firstRow, c.lastRow);
        const auto recording =
            measureWindows(channels[1], rowOfFrame, c.measure, c.windowFrames, c.firstRow, c.lastRow);
        ASSERT_GE(ours.size(), 50u);
        EXPECT_GE(correlation(ours, recording), c.minimum);
    }
}

// 3xx and 5xx share one speed memory: on the rows driven by the effect column (the first channel
// against the recording on the second) the pitch glides exactly as the tracker's does, window by
// window in zero crossings. The rows that glide by the volume column differ on purpose (there the
// note sets the pitch at once), and so does row 3, which starts from where row 2 left the pitch.
TEST(XmCases, TonePortamentoMemoryFollowsTheRecordingOnItsEffectColumnRows) {
    LOAD_CASE_OR_SKIP(module, "openmpt/TonePortamentoMemory.xm");
    std::vector<int> rowOfFrame;
    const auto channels = renderChannels(*module, 100000, &rowOfFrame);
    ASSERT_EQ(channels.size(), 2u);
    constexpr size_t windowFrames = 2205;
    int windows = 0;
    for (size_t start = 0; start + windowFrames <= rowOfFrame.size(); start += windowFrames) {
        const int row = rowOfFrame[start];
        if (row != rowOfFrame[start + windowFrames - 1]) continue;
        if (row != 0 && row != 1 && row != 4 && row != 14 && row != 15) continue;
        int crossings[2] = {0, 0};
        for (size_t c = 0; c < 2; ++c) {
            const std::vector<float>& out = channels[c];
            for (size_t i = start + 1; i < start + windowFrames; ++i) {
                const float previous = out[2 * i - 2] + out[2 * i - 1];
                const float current = out[2 * i] + out[2 * i + 1];
                if ((previous < 0) != (current < 0)) ++crossings[c];
            }
        }
        EXPECT_NEAR(crossings[0], crossings[1], 2) << "row " << row << ", frame " << start;
        ++windows;
    }
    EXPECT_GE(windows, 25);
}

// The (order, row) of every row played in plain mode, in playing order, until the song ends.
std::vector<std::pair<int, int>> playedRows(Module& module, int maxTicks) {
    module.arrangement = ArrangementMode::Plain;
    resetPlayback(module);
    std::vector<std::pair<int, int>> rows;
    for (int t = 0; t < maxTicks && !module.endReached; ++t) {
        const bool rowStart = module.tick == 0;
        processTick(module);
        if (rowStart && !module.endReached) rows.emplace_back(module.order, module.row);
    }
    return rows;
}

// Bxx after Dxx in the same row goes to row 0 of the B order; Dxx after Bxx keeps its row.
TEST(XmCases, PositionJumpAfterPatternBreakResetsTheRow) {
    LOAD_CASE_OR_SKIP(module, "libxmp/pattern_jump_ft2_break.xm");
    const std::vector<std::pair<int, int>> expected = {
        {0, 0}, {0, 1}, {0, 2}, {0, 3},  // B01 on row 3
        {1, 0}, {1, 1}, {1, 2}, {1, 3},  // B02 then D04: order 2, row 4
        {2, 4}, {2, 5}, {2, 6}, {2, 7},  // D04 then B03: order 3, row 0
        {3, 0}, {3, 1}, {3, 2}, {3, 3},  // D00 past the last order: the song ends
    };
    EXPECT_EQ(playedRows(*module, 200), expected);
}

// The loop row outlives a pattern break: E60 on row 12 of the first pattern, D00 on row 15, then
// E62 on row 3 of the second pattern loops back to row 12 of that pattern, whose end ends the song.
// The classic trackers disagree here (OpenMPT plays 56 rows, libxmp 76); loop rows and counts are
// never cleared, so ours plays these 24.
TEST(XmCases, PatternLoopRowOutlivesAPatternBreak) {
    LOAD_CASE_OR_SKIP(module, "openmpt/PatLoop-Break.xm");
    std::vector<std::pair<int, int>> expected;
    for (int row = 0; row < 16; ++row) expected.emplace_back(0, row);
    for (int row : {0, 1, 2, 3, 12, 13, 14, 15}) expected.emplace_back(1, row);
    EXPECT_EQ(playedRows(*module, 1000), expected);
}

// L moves the volume envelope into the middle of its points. Each order of the file plays one
// instrument with L on its first row and a key-off on row 8; envVolume for the 48 ticks before the
// key-off, worked out by hand from each instrument's envelope. The envelope steps before the row's
// effect, so the first tick shows the value L computed and the envelope moves from L's position on
// the second. Landing past the sustain point and the loop end, it moves on from there (0, 0, 1, 1,
// ... towards (84, 36) or (88, 36)); landing on the sustain point it holds that point's 4; landing
// exactly on the loop end point (order 2), the loop fires at the next step and the envelope cycles
// 64 down to 5 every 12 ticks. OpenMPT's render follows the first two; at the loop end it moves on
// instead, one of the differences pinned by checksum above.
TEST(XmCases, SetEnvelopePositionMovesOnHoldsOrLoopsByWhereItLands) {
    LOAD_CASE_OR_SKIP(module, "libxmp/lxx_after_loop.xm");
    // 36 over 72 ticks in 16.16, truncated; -64 over 12 ticks from the top of the loop.
    auto risingFromTheFirstTick = [](int k) { return k / 2; };
    auto risingAfterL = [](int k) { return k == 0 ? 0 : (k - 1) / 2; };
    auto heldAtSustainAfterL = [](int k) { return k == 0 ? 3 : 4; };
    auto loopingAfterL = [](int k) { return k == 0 ? 0 : (64 * 65536 - ((k - 1) % 12) * 349525) / 65536; };
    struct Order {
        const char* what;
        int (*expected)(int);
    };
    const Order orders[] = {
        {"no L; a loop of length 0 on the first point", risingFromTheFirstTick},
        {"L16 past the sustain point and the loop end", risingAfterL},
        {"L12 onto the loop end point", loopingAfterL},
        {"L12 past the sustain point on the loop end", risingAfterL},
        {"L16 past the sustain point", risingAfterL},
        {"L15 onto the sustain point", heldAtSustainAfterL},
    };
    module->arrangement = ArrangementMode::Plain;
    resetPlayback(*module);
    constexpr int TICKS_PER_ORDER = 12 * 6;
    for (int order = 0; order < 6; ++order) {
        for (int k = 0; k < TICKS_PER_ORDER; ++k) {
            processTick(*module);
            ASSERT_EQ(module->order, order);
            if (k >= 48) continue;  // the key-off on row 8 and the fade-out
            EXPECT_EQ(module->channels[0].envVolume, orders[order].expected(k))
                << "order " << order << " (" << orders[order].what << "), tick " << k;
        }
    }
}

// A pattern header of 272 bytes: the cells start where the header says, not nine bytes in.
TEST(XmCases, PatternHeaderLengthIsHonoured) {
    LOAD_CASE_OR_SKIP(module, "openmpt/pathead.xm");
    const Pattern& pattern = module->patterns[0];
    ASSERT_EQ(pattern.rows, 16);
    const int notes[] = {61, 63, 65, 66, 68, 70, 72, 73};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(pattern.cells[static_cast<size_t>(row * module->channelCount)].note, notes[row]) << "row " << row;
    }
    EXPECT_EQ(pattern.cells[static_cast<size_t>(9 * module->channelCount)].note, KEY_OFF);
    EXPECT_EQ(module->instruments[0].samples[0]->length, 32u);
}

// Files that crashed or fooled other players: a clean refusal naming the fault, or a clean play.
TEST(XmCases, HostileFilesAreRefusedOrPlayCleanly) {
    struct Case {
        const char* file;
        const char* error;  // null: it loads and plays
    };
    const Case cases[] = {
        {"hostile/format_xm_pattrunc.xm", nullptr},
        {"hostile/load_xm_invalid_comment_length.xm", nullptr},
        {"hostile/load_xm_invalid_instsize.xm", "instrument 1: header size 4294967183 runs past the end of the file"},
        {"hostile/load_xm_invalid_pattern_length.xm", "pattern 0: header length 2147483648 runs past the end"},
        {"hostile/load_xm_orders_mismatch.xm", "instrument 1: file ends inside its header"},
        {"hostile/load_xm_zero_samples.xm", "song length 0"},
        {"hostile/play_xm_bad_env_sustain.xm", nullptr},
        {"hostile/play_xm_bad_instrument.xm", nullptr},
        {"hostile/play_xm_vol_env_clamp.xm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> bytes;
        if (!readFile(casesDir() + "/" + c.file, bytes)) GTEST_SKIP() << "the XM case suite is not at " << casesDir();
        std::string reason;
        test::ModulePtr module = test::loadBytes(bytes, &reason);
        if (c.error) {
            EXPECT_FALSE(module);
            EXPECT_NE(reason.find(c.error), std::string::npos) << "got \"" << reason << "\"";
            continue;
        }
        ASSERT_TRUE(module) << reason;
        test::playBothModes(*module, 2000, c.file);
    }
}

}  // namespace
}  // namespace vesk
