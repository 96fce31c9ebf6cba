// xmrender as a command: files it cannot load, and whole renders of the embedded song (the show with a
// fixed seed, and the order table once) checked for their exact length, level and gaps.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "music/music.h"
#include "platform/crand.h"
#include "tests/support/scratch_dir.h"

namespace vesk {
namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

struct CommandResult {
    int status;
    std::string err;
};

// Runs xmrender with `args`; its exit status and stderr.
CommandResult xmrender(const std::string& args, const std::string& errPath) {
    const std::string command = std::string(XMRENDER) + " " + args + " 2>" + errPath;
    const int raw = std::system(command.c_str());
    const std::vector<uint8_t> err = readBytes(errPath);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
}

// Every case writes its modules, renders and stderr into a folder of its own.
class Xmrender : public ::testing::Test {
protected:
    const test::ScratchDir scratch{"xmrender"};
    const std::string dir = scratch.file("");
};

TEST_F(Xmrender, AFileItCannotLoadGivesOneLineAndNoOutput) {
    const std::vector<uint8_t> song = readBytes(SONG_XM);
    ASSERT_GT(song.size(), 2000u);
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool create;
    };
    const std::string text = "This is a text file, not a module.\n";
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(song.begin(), song.begin() + 2000), true},
        {"not-xm", std::vector<uint8_t>(text.begin(), text.end()), true},
        {"empty", {}, true},
        {"missing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir + "xmrender_" + c.name + ".xm";
        const std::string out = dir + "xmrender_" + c.name + ".wav";
        std::remove(in.c_str());
        std::remove(out.c_str());
        if (c.create) writeBytes(in, c.bytes);
        const CommandResult run = xmrender(in + " " + out, dir + "xmrender_" + c.name + ".err");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(in + ": cannot load: "), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(exists(out)) << "an output file was left behind";
    }
}

TEST_F(Xmrender, AFileCutInsideItsLastSamplePlaysTheBytesPresent) {
    // Sample data cut short is kept as far as it goes (the sample becomes that long), so such a file
    // renders rather than being refused; a cut inside the headers or patterns is refused above.
    const std::vector<uint8_t> song = readBytes(SONG_XM);
    const std::string in = dir + "xmrender_cut-in-last-sample.xm";
    const std::string out = dir + "xmrender_cut-in-last-sample.wav";
    std::remove(out.c_str());
    writeBytes(in, std::vector<uint8_t>(song.begin(), song.end() - 100));
    const CommandResult run = xmrender(in + " " + out, dir + "xmrender_cut-in-last-sample.err");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(exists(out));
    EXPECT_GT(readBytes(out).size(), 44u + 44100u * 4u) << "at least a second of sound";
}

TEST_F(Xmrender, BadArgumentsShowTheUsage) {
    for (const std::string args : {"", "--seed", "--loud a.xm b.wav", "only-one.xm", "--seed x " SONG_XM " o.wav",
                                   "--seed '' " SONG_XM " o.wav", "--seed 9223372036854775808 " SONG_XM " o.wav"}) {
        const CommandResult run = xmrender(args, dir + "xmrender_usage.err");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("usage: xmrender"), std::string::npos) << args;
    }
}

// [whole renders]

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> values;  // interleaved
};

Wav readWav(const std::string& path) {
    const std::vector<uint8_t> b = readBytes(path);
    auto u16 = [&](size_t at) { return b.at(at) | b.at(at + 1) << 8; };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    Wav wav;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || u32(4) != b.size() - 8) return wav;
    wav.channels = u16(22);
    wav.rate = static_cast<int>(u32(24));
    wav.bits = u16(34);
    const uint32_t dataBytes = u32(40);
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || dataBytes + 44 != b.size()) return Wav{};
    for (size_t at = 44; at + 1 < b.size(); at += 2) wav.values.push_back(static_cast<int16_t>(u16(at)));
    return wav;
}

int64_t walkSeed = 0;
int64_t walkSeconds() { return walkSeed; }

struct Walk {
    uint64_t frames;  // where the render ends: the frame at which the tick reporting the end starts
    int32_t patternEnds;
};

// The song walked tick by tick without mixing: the frame at which each tick starts is the sum of the
// ticks before it, and the render ends where the tick that reports the arrangement's end starts. In
// the show the ticks that start in the first RING_SEGMENTS segments draw from the generator the first
// row seeded with the seed, the later ones from a generator seeded with the seed plus one, as the
// presentation's two threads do.
Walk walkToEnd(ArrangementMode mode, int64_t seed) {
    const std::vector<uint8_t> bytes = readBytes(SONG_XM);
    setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    installResourceFileSource();
    std::unique_ptr<Module, void (*)(Module*)> module(createModule("XM"), destroyModule);
    setResourceBytes(nullptr, 0);
    module->arrangement = mode;
    walkSeed = seed;
    module->calendarSeconds = walkSeconds;
    setArrangementEndHook(nullptr);
    resetPlayback(*module);
    uint64_t frame = 0;
    bool mixingThread = false;
    while (frame < uint64_t{OUTPUT_RATE} * 3600) {
        const uint64_t segment = frame / SEGMENT_FRAMES;
        if (mode == ArrangementMode::Show && segment >= RING_SEGMENTS && !mixingThread) {
            csrand(static_cast<uint32_t>(seed) + 1);
            mixingThread = true;
        }
        processTick(*module);
        if (module->endReached) return {frame, module->patternEndCount};
        frame += static_cast<uint64_t>(std::max(module->samplesPerTick, 1));
    }
    return {0, module->patternEndCount};
}

// The longest run of 10 ms windows whose every value stays within ±16 (about −66 dB), in seconds.
double longestSilenceSeconds(const std::vector<int16_t>& values) {
    const size_t window = 441 * 2;
    int run = 0, longest = 0;
    for (size_t start = 0; start + window <= values.size(); start += window) {
        const auto [lo, hi] = std::minmax_element(values.begin() + static_cast<ptrdiff_t>(start),
                                                  values.begin() + static_cast<ptrdiff_t>(start + window));
        run = (*lo >= -16 && *hi <= 16) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest * 0.01;
}

TEST_F(Xmrender, WholeRendersEndWhereTheArrangementEndsWithoutClippingOrGaps) {
    struct Case {
        const char* mode;
        ArrangementMode arrangement;
        int64_t seed;
        int32_t patternEnds;  // at the end
    };
    const Case cases[] = {
        {"--show", ArrangementMode::Show, 4242, 326},
        {"--show", ArrangementMode::Show, 1734000000, 326},
        {"--plain", ArrangementMode::Plain, 0, 78},
    };
    std::vector<uint64_t> showLengths;
    for (const Case& c : cases) {
        const std::string name = std::string(c.mode) + " --seed " + std::to_string(c.seed);
        SCOPED_TRACE(name);
        const std::string out = dir + "xmrender_whole.wav";
        const CommandResult run = xmrender(name + " " SONG_XM " " + out, dir + "xmrender_whole.err");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("written"), std::string::npos) << "no progress report: " << run.err;
        const Wav wav = readWav(out);
        ASSERT_EQ(wav.channels, 2);
        ASSERT_EQ(wav.rate, 44100);
        ASSERT_EQ(wav.bits, 16);

        const Walk walk = walkToEnd(c.arrangement, c.seed);
        EXPECT_EQ(walk.patternEnds, c.patternEnds);
        EXPECT_EQ(wav.values.size() / 2, walk.frames);
        if (c.arrangement == ArrangementMode::Show) showLengths.push_back(walk.frames);

        const auto [lo, hi] = std::minmax_element(wav.values.begin(), wav.values.end());
        EXPECT_GT(*lo, -32768) << "the mix reaches full scale";
        EXPECT_LT(*hi, 32767) << "the mix reaches full scale";
        EXPECT_GT(*hi, 8000) << "the mix is barely audible";
        EXPECT_LT(longestSilenceSeconds(wav.values), 1.0);
    }
    // Past the first two seconds each seed has its own arrangement, so its own length.
    ASSERT_EQ(showLengths.size(), 2u);
    EXPECT_NE(showLengths[0], showLengths[1]);
}

TEST_F(Xmrender, TheShowWithAFixedSeedRendersTheSameBytesEveryTime) {
    const std::string args = "--show --seed 99 " SONG_XM " ";
    ASSERT_EQ(xmrender(args + dir + "xmrender_a.wav", dir + "xmrender_a.err").status, 0);
    ASSERT_EQ(xmrender(args + dir + "xmrender_b.wav", dir + "xmrender_b.err").status, 0);
    ASSERT_EQ(xmrender("--show --seed 100 " SONG_XM " " + dir + "xmrender_c.wav", dir + "xmrender_c.err").status, 0);
    const std::vector<uint8_t> a = readBytes(dir + "xmrender_a.wav");
    EXPECT_EQ(a, readBytes(dir + "xmrender_b.wav"));
    EXPECT_NE(a, readBytes(dir + "xmrender_c.wav")) << "the seed changes nothing";
}

TEST_F(Xmrender, TheClocksLargestSecondsSeedWithTheirLow31Bits) {
    // Any second of a 64-bit clock is a seed: the first row seeds with its low 32 bits, so 2^32
    // (2106-02-07 06:28:16 UTC) plays the show of second 0. The generator's top state bit never
    // reaches the 15 bits it hands out, so 2^31 (2038-01-19 03:14:08 UTC) plays it too: from 2038
    // on every show is the one of 2^31 seconds before.
    auto render = [&](const std::string& seed) {
        const std::string wav = dir + "xmrender_seed_" + seed + ".wav";
        const CommandResult run = xmrender("--show --seed " + seed + " " SONG_XM " " + wav, wav + ".err");
        EXPECT_EQ(run.status, 0) << seed << ": " << run.err;
        return readBytes(wav);
    };
    const std::vector<uint8_t> zero = render("0");
    ASSERT_GT(zero.size(), 44u + 30u * 44100 * 4);
    EXPECT_EQ(render("4294967296"), zero) << "2^32";
    EXPECT_EQ(render("2147483648"), zero) << "2^31";
    const std::vector<uint8_t> last = render("4294967295");
    EXPECT_GT(last.size(), 44u + 30u * 44100 * 4);
    EXPECT_NE(last, zero);
    EXPECT_EQ(render("2147483647"), last) << "2^32 - 1 and 2^31 - 1";
}

}  // namespace
}  // namespace vesk
