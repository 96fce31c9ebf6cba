// The looping output buffer against a device whose play position the test moves: the first filling,
// the catching up segment by segment, the segment under the play position left alone, the position
// reports, the failure paths and the silent sink; the show's two generators, compared with the offline
// render; three tests run a real mixing poller thread (also under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "music/audio_output.h"
#include "music/music.h"
#include "music/xm_writer.h"
#include "platform/crand.h"

namespace vesk {
namespace {

// [fake device]
// One device at a time; the test sets the frames it has "played".
struct FakeDevice {
    std::atomic<uint64_t> framesPlayed{0};
    std::atomic<int> opens{0};
    bool refuseOpen = false;      // no device at all, not even the silent sink
    bool onlySilentSink = false;  // no real device: open gives the silent sink when allowed
    bool silent = false;
    const int16_t* buffer = nullptr;
    size_t bufferFrames = 0;
    bool playing = false;
};

FakeDevice* fake = nullptr;

void* fakeOpen(bool allowSilentSink) {
    fake->opens++;
    if (fake->refuseOpen || (fake->onlySilentSink && !allowSilentSink)) return nullptr;
    fake->silent = fake->onlySilentSink;
    return fake;
}
bool fakeIsSilent(void* device) { return static_cast<FakeDevice*>(device)->silent; }
void fakePlay(void* device, const int16_t* frames, size_t count) {
    auto* d = static_cast<FakeDevice*>(device);
    d->buffer = frames;
    d->bufferFrames = count;
    d->playing = true;
}
uint64_t fakeFrames(void* device) { return static_cast<FakeDevice*>(device)->framesPlayed.load(); }
void fakeReset(void* device) { static_cast<FakeDevice*>(device)->playing = false; }
void fakeClose(void*) {}
// A poller as the native platforms make it: a thread that polls, then sleeps a millisecond.
struct FakePoller {
    std::thread thread;
    std::atomic<bool> stopRequested{false};
};
void* pollerOf(void (*poll)(void*), void* argument) {
    auto* poller = new FakePoller;
    poller->thread = std::thread([poller, poll, argument] {
        while (!poller->stopRequested.load()) {
            poll(argument);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    return poller;
}
void stopPollerOf(void* poller) {
    auto* p = static_cast<FakePoller*>(poller);
    p->stopRequested.store(true);
    p->thread.join();
    delete p;
}

constexpr AudioServices POLLED{fakeOpen, fakeIsSilent, fakePlay, fakeFrames, fakeReset, fakeClose, nullptr, nullptr};
constexpr AudioServices THREADED{fakeOpen, fakeIsSilent, fakePlay, fakeFrames, fakeReset, fakeClose, pollerOf,
                                 stopPollerOf};

// Polls `done` every millisecond until it holds, for up to a minute: the mixing thread is slow under
// ThreadSanitizer on a busy machine, and a thread that never gets there still fails. Prints how long
// it took.
template <typename Condition>
bool waitFor(const std::string& what, Condition done) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    bool held = done();
    while (!held && steady_clock::now() - start < minutes(1)) {
        std::this_thread::sleep_for(milliseconds(1));
        held = done();
    }
    const auto waitedMs = duration_cast<milliseconds>(steady_clock::now() - start).count();
    std::printf("%s: %s after %lld ms\n", what.c_str(), held ? "reached" : "not reached",
                static_cast<long long>(waitedMs));
    return held;
}

// [song]
// One channel, speed 1 (a row per 668-frame tick, so most segments end on a different row), two
// 32-row patterns of notes at changing volumes: every segment's audio and position differ.
std::vector<uint8_t> songBytes() {
    xmw::XmSong song;
    song.channels = 1;
    song.speed = 1;
    song.bpm = 165;
    song.orders = {0, 1};
    xmw::XmSample square = xmw::squareSample(64, 16, 9000);
    square.loopType = 1;
    square.loopLength = 64;
    song.addInstrument(square);
    for (int p = 0; p < 2; ++p) {
        song.addPattern(32);
        for (int row = 0; row < 32; ++row) {
            xmw::Cell& cell = song.cell(p, row, 0);
            cell.note = static_cast<uint8_t>(40 + (row * 5 + p * 3) % 24);
            cell.instrument = 1;
            cell.volume = static_cast<uint8_t>(0x10 + 10 + (row * 7) % 50);
        }
    }
    return xmw::writeXm(song);
}

struct ModuleDeleter {
    void operator()(Module* m) const { destroyModule(m); }
};
using ModulePtr = std::unique_ptr<Module, ModuleDeleter>;

// Loads the song, leaving the in-memory source installed (as loadModule leaves it).
ModulePtr load(const std::vector<uint8_t>& bytes) {
    setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    installResourceFileSource();
    ModulePtr module(createModule("XM"));
    if (module) module->arrangement = ArrangementMode::Plain;
    return module;
}

// The same song mixed segment after segment with no device: what the ring must hold.
struct Reference {
    std::vector<std::vector<int16_t>> segments;
    std::vector<SegmentPosition> positions;
};

Reference reference(const std::vector<uint8_t>& bytes, int segmentCount) {
    ModulePtr module = load(bytes);
    resetPlayback(*module);
    Reference out;
    std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{pcm.data(), &position, 1, 0};
    for (int s = 0; s < segmentCount; ++s) {
        mixSegment(*module, ring);
        out.segments.push_back(pcm);
        out.positions.push_back(position);
    }
    return out;
}

std::vector<int16_t> ringSegment(const AudioOutput& output, int segment) {
    const auto begin = output.pcm().begin() + static_cast<ptrdiff_t>(segment) * SEGMENT_FRAMES * 2;
    return std::vector<int16_t>(begin, begin + SEGMENT_FRAMES * 2);
}

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_unique<FakeDevice>();
        fake = device.get();
        bytes = songBytes();
        expected = reference(bytes, 3 * RING_SEGMENTS);
        module = load(bytes);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { setModuleSource(nullptr, nullptr, nullptr, nullptr, nullptr); }

    std::unique_ptr<FakeDevice> device;
    std::vector<uint8_t> bytes;
    Reference expected;
    ModulePtr module;
};

TEST_F(AudioOutputTest, StartFillsTheWholeRingAndReportsTheFirstSegment) {
    AudioOutput output(POLLED);
    EXPECT_EQ(output.order(module.get()), 0);
    EXPECT_EQ(output.row(module.get()), 0);
    ASSERT_TRUE(output.start(module.get()));

    EXPECT_TRUE(device->playing);
    EXPECT_EQ(device->buffer, output.pcm().data());
    EXPECT_EQ(device->bufferFrames, size_t{RING_FRAMES});
    EXPECT_EQ(output.writeIndex(), 0) << "the first filling wraps the write index back to 0";
    EXPECT_EQ(output.reportIndex(), 0);
    for (int s = 0; s < RING_SEGMENTS; ++s) {
        ASSERT_EQ(ringSegment(output, s), expected.segments[static_cast<size_t>(s)]) << "segment " << s;
    }
    // The position heard at once is the one after the first segment, not two seconds ahead.
    ASSERT_NE(expected.positions[0].row, expected.positions[99].row);
    EXPECT_EQ(output.order(module.get()), expected.positions[0].order);
    EXPECT_EQ(output.row(module.get()), expected.positions[0].row);
    EXPECT_EQ(output.order(nullptr), 0);
    EXPECT_EQ(output.row(nullptr), 0);
    const HeardPosition heard = output.heard(module.get());
    EXPECT_EQ(heard.segment, 0);
    EXPECT_EQ(heard.order, expected.positions[0].order);
    EXPECT_EQ(heard.row, expected.positions[0].row);
}

TEST_F(AudioOutputTest, ThePlayPositionInTheFifthSegmentRefillsTheFirstFour) {
    AudioOutput output(POLLED);
    ASSERT_TRUE(output.start(module.get()));
    device->framesPlayed = 4 * SEGMENT_FRAMES + 100;
    output.pollDevice();

    EXPECT_EQ(output.writeIndex(), 4);
    EXPECT_EQ(output.reportIndex(), 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(ringSegment(output, s), expected.segments[static_cast<size_t>(RING_SEGMENTS + s)])
            << "segment " << s << " holds the next lap";
    }
    for (int s = 4; s < RING_SEGMENTS; ++s) {
        ASSERT_EQ(ringSegment(output, s), expected.segments[static_cast<size_t>(s)]) << "segment " << s;
    }
    EXPECT_EQ(output.row(module.get()), expected.positions[4].row);
    EXPECT_EQ(output.order(module.get()), expected.positions[4].order);
}

TEST_F(AudioOutputTest, TheSegmentUnderThePlayPositionIsNeverRewritten) {
    AudioOutput output(POLLED);
    ASSERT_TRUE(output.start(module.get()));
    struct Step {
        uint64_t framesPlayed;
        int playingSegment;
        int mixedSoFar;  // segments mixed since start, first filling included
    };
    // Frames counted on across laps: boundaries, the last frame of a segment, the wrap of the ring.
    const Step steps[] = {
        {SEGMENT_FRAMES - 1, 0, 100},
        {SEGMENT_FRAMES, 1, 101},
        {37 * SEGMENT_FRAMES + 883, 37, 137},
        {RING_FRAMES - 1, 99, 199},
        {RING_FRAMES, 0, 200},
        {RING_FRAMES + 2 * SEGMENT_FRAMES + 5, 2, 202},
        {2 * uint64_t{RING_FRAMES} + 50 * SEGMENT_FRAMES, 50, 250},
    };
    for (const Step& step : steps) {
        const std::vector<int16_t> before = ringSegment(output, step.playingSegment);
        device->framesPlayed = step.framesPlayed;
        output.pollDevice();
        const std::string where = "at frame " + std::to_string(step.framesPlayed);
        EXPECT_EQ(output.writeIndex(), step.playingSegment) << where;
        EXPECT_EQ(output.reportIndex(), step.playingSegment) << where;
        EXPECT_EQ(ringSegment(output, step.playingSegment), before) << where << ": the played segment changed";
        // The segment just behind the play position holds the newest audio, one lap ahead.
        const int newest = (step.playingSegment + RING_SEGMENTS - 1) % RING_SEGMENTS;
        EXPECT_EQ(ringSegment(output, newest), expected.segments[static_cast<size_t>(step.mixedSoFar - 1)]) << where;
        const SegmentPosition heard = expected.positions[static_cast<size_t>(step.mixedSoFar - RING_SEGMENTS)];
        EXPECT_EQ(output.order(module.get()), heard.order) << where;
        EXPECT_EQ(output.row(module.get()), heard.row) << where;
        // The same record with the segments heard since the start, which go on counting across
        // the ring's wrap: the checking mode's heard position.
        const HeardPosition counted = output.heard(module.get());
        EXPECT_EQ(counted.segment, step.mixedSoFar - RING_SEGMENTS) << where;
        EXPECT_EQ(counted.order, heard.order) << where;
        EXPECT_EQ(counted.row, heard.row) << where;
    }
}

TEST_F(AudioOutputTest, StartRefusesWithoutModuleSourceOrDevice) {
    AudioOutput output(POLLED);
    EXPECT_FALSE(output.start(nullptr));
    EXPECT_FALSE(output.stop(nullptr));

    setModuleSource(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(output.start(module.get()));
    EXPECT_EQ(device->opens.load(), 0) << "no device is opened without a module source";
    EXPECT_FALSE(output.playing());

    installResourceFileSource();
    device->refuseOpen = true;
    EXPECT_FALSE(output.start(module.get()));
    EXPECT_FALSE(output.playing());
    EXPECT_EQ(output.order(module.get()), 0);
    EXPECT_EQ(output.row(module.get()), 0);
}

TEST_F(AudioOutputTest, WithoutASoundDeviceTheSilentSinkKeepsThePositionMoving) {
    device->onlySilentSink = true;
    AudioOutput output(POLLED);
    ASSERT_TRUE(output.start(module.get()));
    EXPECT_TRUE(output.silent());
    device->framesPlayed = 30 * SEGMENT_FRAMES;
    output.pollDevice();
    EXPECT_EQ(output.reportIndex(), 30);
    EXPECT_EQ(output.row(module.get()), expected.positions[30].row);
    EXPECT_EQ(output.order(module.get()), expected.positions[30].order);
    EXPECT_TRUE(output.stop(module.get()));
    EXPECT_FALSE(device->playing);
    EXPECT_EQ(output.reportIndex(), 0);
    EXPECT_EQ(output.order(module.get()), 0) << "no ring after stop";
}

TEST_F(AudioOutputTest, TheMixingThreadFollowsThePlayPosition) {
    AudioOutput output(THREADED);
    ASSERT_TRUE(output.start(module.get()));
    // The device moves on in uneven steps over more than one lap while this thread reads positions.
    const int targets[] = {3, 41, 99, 0, 57, 58, 12};
    uint64_t frames = 0;
    int mixedSoFar = RING_SEGMENTS;
    for (int target : targets) {
        const int current = static_cast<int>((frames % RING_FRAMES) / SEGMENT_FRAMES);
        const int advance = (target - current + RING_SEGMENTS) % RING_SEGMENTS;
        frames += static_cast<uint64_t>(advance) * SEGMENT_FRAMES;
        mixedSoFar += advance;
        device->framesPlayed = frames + 10;
        const bool caughtUp = waitFor("the thread at segment " + std::to_string(target), [&] {
            (void)output.order(module.get());
            (void)output.row(module.get());
            return output.writeIndex() == target && output.reportIndex() == target;
        });
        ASSERT_TRUE(caughtUp) << "segment " << target;
        const SegmentPosition heard = expected.positions[static_cast<size_t>(mixedSoFar - RING_SEGMENTS)];
        EXPECT_EQ(output.row(module.get()), heard.row) << "segment " << target;
        EXPECT_EQ(output.order(module.get()), heard.order) << "segment " << target;
    }
    EXPECT_TRUE(output.stop(module.get()));
    EXPECT_FALSE(device->playing);
}

// [the show's generators]

constexpr int64_t SHOW_SECONDS = 1734000000;

// Six order entries over six 8-row patterns of different notes, speed 3 (so the random vibratos are
// heard on the later ticks of each row): what the show draws changes what is heard.
std::vector<uint8_t> showSongBytes() {
    xmw::XmSong song;
    song.channels = 1;
    song.speed = 3;
    song.bpm = 165;
    song.orders = {0, 1, 2, 3, 4, 5};
    xmw::XmSample square = xmw::squareSample(64, 16, 9000);
    square.loopType = 1;
    square.loopLength = 64;
    song.addInstrument(square);
    for (int p = 0; p < 6; ++p) {
        song.addPattern(8);
        for (int row = 0; row < 8; row += 2) {
            song.cell(p, row, 0) = {static_cast<uint8_t>(37 + p * 4 + row), 1, 0, 0, 0};
        }
    }
    return xmw::writeXm(song);
}

int64_t showCalendar() { return SHOW_SECONDS; }

ModulePtr loadShow(const std::vector<uint8_t>& bytes) {
    ModulePtr module = load(bytes);
    if (module) {
        module->arrangement = ArrangementMode::Show;
        module->calendarSeconds = showCalendar;
    }
    return module;
}

// The show rendered offline for `seconds`, one vector a piece.
std::vector<std::vector<int16_t>> renderedSegments(const std::vector<uint8_t>& bytes, double seconds) {
    std::vector<std::vector<int16_t>> segments;
    ModulePtr module = loadShow(bytes);
    RenderOptions options;
    options.mode = ArrangementMode::Show;
    options.seed = SHOW_SECONDS;
    options.maxSeconds = seconds;
    renderModule(
        *module, options,
        [&](const int16_t* frames, size_t frameCount, SegmentPosition) {
            segments.emplace_back(frames, frames + 2 * frameCount);
            return true;
        },
        [](double, int, int) {});
    return segments;
}

TEST_F(AudioOutputTest, TheMixingThreadDrawsFromItsOwnGeneratorSeededWithTheFirstRowsSeedPlusOne) {
    constexpr int NEXT_LAP = 60;  // segments of the next lap the thread mixes
    const std::vector<uint8_t> showBytes = showSongBytes();
    const auto offline = renderedSegments(showBytes, 3.5);
    ASSERT_GE(offline.size(), size_t{RING_SEGMENTS + NEXT_LAP});

    // The same song with the thread's generator in its fresh state, as every run used to have it.
    ModulePtr freshReference = loadShow(showBytes);
    resetPlayback(*freshReference);
    std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{pcm.data(), &position, 1, 0};
    int differing = 0;
    for (int s = 0; s < RING_SEGMENTS + NEXT_LAP; ++s) {
        if (s == RING_SEGMENTS) csrand(1);
        mixSegment(*freshReference, ring);
        if (s >= RING_SEGMENTS) differing += pcm != offline[static_cast<size_t>(s)];
    }
    ASSERT_GT(differing, NEXT_LAP / 2) << "the song does not tell the generators apart";

    ModulePtr show = loadShow(showBytes);
    AudioOutput output(THREADED);
    ASSERT_TRUE(output.start(show.get()));
    EXPECT_EQ(show->firstRowSeed, static_cast<uint32_t>(SHOW_SECONDS));
    device->framesPlayed = uint64_t{NEXT_LAP} * SEGMENT_FRAMES + 10;
    ASSERT_TRUE(waitFor("the thread at the next lap's segment " + std::to_string(NEXT_LAP),
                        [&] { return output.writeIndex() == NEXT_LAP; }));
    // The thread now waits at the play position: the segments behind it are the next lap's, settled.
    for (int s = 0; s < NEXT_LAP; ++s) {
        ASSERT_EQ(ringSegment(output, s), offline[static_cast<size_t>(RING_SEGMENTS + s)]) << "segment " << s;
    }
    for (int s = NEXT_LAP; s < RING_SEGMENTS; ++s) {
        ASSERT_EQ(ringSegment(output, s), offline[static_cast<size_t>(s)]) << "first filling, segment " << s;
    }
    EXPECT_TRUE(output.stop(show.get()));
}

// The orders the mixer reports starting, from whichever thread mixes.
std::mutex startedOrdersLock;
std::vector<int32_t> startedOrders;
void recordStartedOrder(int32_t order) {
    std::lock_guard<std::mutex> hold(startedOrdersLock);
    startedOrders.push_back(order);
}

TEST_F(AudioOutputTest, EveryOrderTheMixerStartsIsReportedOnceInSequence) {
    constexpr int NEXT_LAP = 120;  // segments of the next laps the thread mixes
    const std::vector<uint8_t> showBytes = showSongBytes();
    // The show's orders, segment by segment, as the offline render (the live show's twin) plays them.
    std::vector<int32_t> segmentOrders;
    ModulePtr reference = loadShow(showBytes);
    RenderOptions options;
    options.mode = ArrangementMode::Show;
    options.seed = SHOW_SECONDS;
    options.maxSeconds = 6.0;
    renderModule(
        *reference, options,
        [&](const int16_t*, size_t, SegmentPosition position) {
            segmentOrders.push_back(position.order);
            return true;
        },
        [](double, int, int) {});
    ASSERT_GE(segmentOrders.size(), size_t{RING_SEGMENTS + NEXT_LAP});
    std::vector<int32_t> expected;
    for (size_t s = 0; s < size_t{RING_SEGMENTS + NEXT_LAP}; ++s)
        if (expected.empty() || expected.back() != segmentOrders[s]) expected.push_back(segmentOrders[s]);
    ASSERT_GT(expected.size(), 4u) << "too few order changes to tell anything";

    startedOrders.clear();
    AudioServices services = THREADED;
    services.orderStarted = recordStartedOrder;
    ModulePtr show = loadShow(showBytes);
    AudioOutput output(services);
    ASSERT_TRUE(output.start(show.get()));
    // Two steps of the play position, the second a lap and more on: the thread mixes every segment
    // between, however far the position jumps.
    for (const int segment : {RING_SEGMENTS / 2, NEXT_LAP}) {
        device->framesPlayed = uint64_t(segment) * SEGMENT_FRAMES + 10;
        ASSERT_TRUE(waitFor("the poller at segment " + std::to_string(segment),
                            [&] { return output.writeIndex() == segment % RING_SEGMENTS; }));
    }
    EXPECT_TRUE(output.stop(show.get()));
    std::lock_guard<std::mutex> hold(startedOrdersLock);
    EXPECT_EQ(startedOrders, expected);
}

TEST_F(AudioOutputTest, TheStartingThreadsGeneratorIsAsTheOfflineRenderLeavesIt) {
    const std::vector<uint8_t> showBytes = showSongBytes();
    // Whether the render stops inside the first filling of the ring or well past it.
    for (const double seconds : {0.5, 2.5, 6.0}) {
        SCOPED_TRACE(std::to_string(seconds) + " s rendered");
        csrand(7);
        ModulePtr started = loadShow(showBytes);
        AudioOutput output(POLLED);
        ASSERT_TRUE(output.start(started.get()));
        const uint32_t afterStart = crandState();
        EXPECT_TRUE(output.stop(started.get()));

        csrand(8);
        renderedSegments(showBytes, seconds);
        EXPECT_EQ(crandState(), afterStart);
    }
}

}  // namespace
}  // namespace vesk
