// The mixer: gains and pan, ramps, loop boundaries, the partner hand-over, the frequency floor,
// PCM conversion, and segment timing against the player's ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "music_test_support.h"

namespace vesk {
namespace {

// Drives the mixer with hand-built samples and voices whose output can be worked out on paper.
// Sample data gets its guard values in makeSample, settledVoice points a voice at it with no ramp
// pending, and mix renders that voice into a zeroed stereo buffer. The voice keeps its position,
// gain and direction between calls, so a second mix continues the sound. Voices hold a plain
// pointer to their sample, which must therefore outlive them. Tests about starting notes go
// through clearVoices and startVoice, and the last two play whole songs through mixSegment.
constexpr int32_t STEP_ONE_HZ = OUTPUT_RATE;  // one sample per frame

// A sample whose data the test owns; guard values as the loader would set them.
std::unique_ptr<Sample> makeSample(std::vector<int16_t> values, uint8_t mode = LOOP_NONE, uint32_t loopStart = 0,
                                   uint32_t loopLength = 0) {
    auto sample = std::make_unique<Sample>();
    sample->length = static_cast<uint32_t>(values.size());
    sample->loopMode = mode;
    // Without a loop the span runs from 0 to the length, so the guard index and the mixer's end
    // test work the same way in all modes.
    sample->loopStart = mode == LOOP_NONE ? 0 : loopStart;
    sample->loopLength = mode == LOOP_NONE ? sample->length : loopLength;
    sample->storage = std::move(values);
    // Interpolation reads data[i + 1], so a position in the last sample needs a value past the
    // end. Zeros make a one-shot fade towards silence there.
    sample->storage.resize(sample->length + GUARD_SAMPLES, 0);
    const uint32_t end = sample->loopEnd();
    // The guard is the value heard next after the seam. If the loop ends before the data does,
    // this replaces a real value: with a loop of 1000 to 4000 in 5000 values, element 4000 becomes
    // a copy of element 1000.
    if (mode == LOOP_FORWARD) sample->storage[end] = sample->storage[loopStart];
    // A reflected sound turns back through the last value, so that value is repeated rather than
    // the loop start's.
    if (mode == LOOP_PINGPONG) sample->storage[end] = sample->storage[end - 1];
    // Comes after the resize, because growing the vector may move its buffer and leave an earlier
    // pointer dangling.
    attachSampleData(*sample);
    sample->bits = 16;
    return sample;
}

// At the default scale the output tells the position: 980 means sample 98, and 985 would be
// halfway to 99.
std::vector<int16_t> indexValues(int count, int scale = 10) {
    std::vector<int16_t> values;
    for (int i = 0; i < count; ++i) values.push_back(static_cast<int16_t>(i * scale));
    return values;
}

// A voice already at its gains (no ramp pending).
Voice settledVoice(const Sample& sample, int32_t volume, int32_t pan, int32_t hz, uint32_t posInt = 0,
                   uint32_t posFrac = 0) {
    Voice voice;
    voice.sample = &sample;
    setVoiceVolume(voice, volume);
    setVoicePanning(voice, pan);
    setVoiceFrequency(voice, hz);
    voice.posInt = posInt;
    voice.posFrac = posFrac;
    // Applied gains carry 8 fraction bits, so gain 64 is stored as 16384. Applied and last gains
    // must both match the target, or the first mix would start a ramp and the exact comparisons
    // would fail.
    voice.curGainLeft = voice.gainLeft * 256;
    voice.curGainRight = voice.gainRight * 256;
    voice.lastGainLeft = voice.gainLeft;
    voice.lastGainRight = voice.gainRight;
    return voice;
}

std::vector<float> mix(Voice& voice, int frames) {
    // mixVoices adds to what is already there, so the buffer has to start at zero. Frame f has its
    // left value at 2 * f and its right value at 2 * f + 1.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    mixVoices(&voice, 1, out.data(), frames);
    return out;
}

TEST(Mixer, PanExtremesSoundOnOneSideOnly) {
    // With constant data interpolation changes nothing, so the output depends on the gains alone:
    // 10000 × 127 / 255 is about 4980 on the sounding side.
    auto sample = makeSample(std::vector<int16_t>(64, 10000), LOOP_FORWARD, 0, 64);
    struct Case {
        int32_t pan;
        float left, right;
    };
    for (const Case& c : {Case{255, 10000.0f * (127 / 255.0f), 0.0f}, Case{0, 0.0f, 10000.0f * (127 / 255.0f)}}) {
        Voice voice = settledVoice(*sample, 127, c.pan, STEP_ONE_HZ);
        const auto out = mix(voice, 16);
        for (int f = 0; f < 16; ++f) {
            EXPECT_FLOAT_EQ(out[2 * f], c.left) << "pan " << c.pan << " frame " << f;
            EXPECT_EQ(out[2 * f + 1], c.right) << "pan " << c.pan << " frame " << f;
        }
    }
}

TEST(Mixer, GainRampsLinearlyOver128FramesAndRestartsFromWhereItIs) {
    auto sample = makeSample(std::vector<int16_t>(1024, 25500), LOOP_FORWARD, 0, 1024);
    Voice voices[VOICE_COUNT];
    clearVoices(voices, VOICE_COUNT);
    startVoice(voices, 0, sample.get());
    setVoiceFrequency(voices[0], STEP_ONE_HZ);
    setVoicePanning(voices[0], 255);
    setVoiceVolume(voices[0], 64);  // gain left 64, applied 0
    const auto out = mix(voices[0], 200);
    // Sample value 25500 makes one unit of gain worth 100, so the target level is 6400 and the
    // ramp climbs 50 per frame. Frame 0 is silent and frame 128 is the first at full level.
    const float step = 64 / 255.0f / 128.0f;
    for (int f = 0; f < 128; ++f) {
        EXPECT_NEAR(out[2 * f], 25500.0f * step * f, 0.05f) << "frame " << f;
    }
    for (int f = 128; f < 200; ++f) EXPECT_FLOAT_EQ(out[2 * f], 25500.0f * (64 / 255.0f)) << "frame " << f;
    // Compared exactly: the ramp has to land on the target itself, not on a sum of 128 rounded
    // steps.
    EXPECT_EQ(voices[0].curGainLeft, 64 * 256);
    EXPECT_EQ(voices[0].rampFramesLeft, 0);

    // Half way up, the volume drops to 0: a new ramp of 128 frames runs down from the gain reached.
    Voice voice = settledVoice(*sample, 0, 255, STEP_ONE_HZ);
    setVoiceVolume(voice, 64);
    const auto rising = mix(voice, 64);
    // After 64 of 128 frames the applied gain is 32 × 256 = 8192; dividing by 256 and then 255
    // gives the factor the samples are multiplied by.
    const float reached = static_cast<float>(voice.curGainLeft) / 256.0f / 255.0f;
    EXPECT_NEAR(reached, 32 / 255.0f, 1e-5f);
    const int32_t applied = voice.curGainLeft >> 8;
    setVoiceVolume(voice, 0);
    const auto falling = mix(voice, 160);
    // The new ramp again takes 128 frames although it has half the distance to cover, so it falls
    // 25 per frame from 3200 instead of 50.
    const float down = static_cast<float>(0 - applied) / 255.0f / 128.0f;
    for (int f = 0; f < 128; ++f) {
        EXPECT_NEAR(falling[2 * f], 25500.0f * (reached + down * f), 0.05f) << "frame " << f << " of the new ramp";
    }
    for (int f = 128; f < 160; ++f) EXPECT_EQ(falling[2 * f], 0.0f) << "frame " << f;
    EXPECT_EQ(rising[0], 0.0f) << "a ramp starts from the applied gain";
}

// Every frame is data[i] + (data[i + 1] − data[i]) × t in float, times gain / 255, added to the buffer:
// whatever path the mixer takes (several frames per pass or one), the floats are exactly these.
TEST(Mixer, MatchesTheReferenceInterpolationExactly) {
    std::vector<int16_t> values(5000);
    // A fixed seed gives the same noise-like values on each run, so a mismatch can be reproduced.
    uint32_t state = 12345;
    for (int16_t& value : values) {
        state = state * 1103515245u + 12345u;
        value = static_cast<int16_t>(state >> 16);
    }
    // The longest run, 884 frames at 70001 Hz, covers about 1403 samples from position 17. It
    // stays well below the loop end at 4000, so the reference below needs no wrapping.
    auto sample = makeSample(values, LOOP_FORWARD, 1000, 3000);
    for (int32_t hz : {8363, 22050, 33333, 44100, 70001}) {
        // Long, odd and very short counts make a mixer that takes several frames per pass also
        // deal with leftover frames.
        for (int frames : {884, 883, 3, 1}) {
            Voice voice = settledVoice(*sample, 100, 77, hz, 17, 0x12345678u);
            std::vector<float> expected(static_cast<size_t>(frames) * 2, 0.0f);
            const float left = static_cast<float>(voice.gainLeft) / 255.0f;
            const float right = static_cast<float>(voice.gainRight) / 255.0f;
            // Positions are 32.32 fixed point: the high half is the sample index and the low half
            // the fraction.
            uint64_t position = voice.position();
            for (int f = 0; f < frames; ++f) {
                const auto i = static_cast<uint32_t>(position >> 32);
                const float t = static_cast<float>(static_cast<uint32_t>(position)) / 4294967296.0f;
                // The difference is taken in int, where two 16-bit values cannot overflow, and is
                // converted afterwards. Since the results are compared without tolerance,
                // reordering these float operations may change the last bit and fail the test.
                const float value = static_cast<float>(sample->data[i]) +
                                    static_cast<float>(sample->data[i + 1] - sample->data[i]) * t;
                expected[static_cast<size_t>(2 * f)] = 0.0f + value * left;
                expected[static_cast<size_t>(2 * f + 1)] = 0.0f + value * right;
                position += voice.step();
            }
            const auto out = mix(voice, frames);
            for (size_t v = 0; v < out.size(); ++v) {
                ASSERT_EQ(out[v], expected[v]) << hz << " Hz, " << frames << " frames, value " << v;
            }
            // Output alone would not show a drift in the fraction, so the final position must also
            // equal the sum of the steps.
            EXPECT_EQ(voice.position(), position);
        }
    }
}

TEST(Mixer, OneShotPlaysItsLengthThenFallsIdle) {
    std::vector<int16_t> values(100, 0);
    for (int i = 0; i < 100; ++i) values[static_cast<size_t>(i)] = static_cast<int16_t>(1000 + i);
    auto sample = makeSample(values);
    // Volume 255 panned to 255 gives a left gain of 255 / 255 = 1, and step 1.0 from a whole
    // position has no fraction, so the output equals the sample values.
    Voice voice = settledVoice(*sample, 255, 255, STEP_ONE_HZ);
    const auto out = mix(voice, 150);
    for (int f = 0; f < 100; ++f) EXPECT_EQ(out[2 * f], 1000.0f + f) << "frame " << f;
    for (int f = 100; f < 150; ++f) EXPECT_EQ(out[2 * f], 0.0f) << "frame " << f;
    EXPECT_EQ(voice.sample, nullptr);
    EXPECT_EQ(voice.posInt, 0u);
}

TEST(Mixer, ForwardLoopWrapsByItsLength) {
    auto sample = makeSample(indexValues(100), LOOP_FORWARD, 90, 10);
    // At step 3 the frames read 98, 91, 94 and 97. The step after the last one reaches 100, which
    // is the loop end itself, and so wraps to 90.
    Voice voice = settledVoice(*sample, 255, 255, 3 * STEP_ONE_HZ, 98);
    const auto out = mix(voice, 4);
    EXPECT_EQ(out[0], 980.0f);
    EXPECT_EQ(out[2], 910.0f) << "98 + 3 = 101 wraps to 91";
    EXPECT_EQ(out[4], 940.0f);
    EXPECT_EQ(out[6], 970.0f);
    EXPECT_EQ(voice.posInt, 90u) << "103 wrapped";
}

// 100 units of 2^-32 before a sample boundary at step 1.0: the run must take two frames, not stop
// one frame short a hair before the boundary (where it would find nothing to wrap and stall).
TEST(Mixer, RunsReachTheBoundaryEvenFromJustBelowAWholeSample) {
    auto sample = makeSample(indexValues(10), LOOP_FORWARD, 0, 10);
    // 0xFFFFFFFF − 99 is 2^32 − 100, so the loop end at 10 lies 2^32 + 100 units away. At 2^32
    // units per frame that rounds up to two frames; rounding down would give one.
    Voice voice = settledVoice(*sample, 255, 255, STEP_ONE_HZ, 8, 0xFFFFFFFFu - 99);
    const auto out = mix(voice, 3);
    EXPECT_FLOAT_EQ(out[0], 90.0f) << "8.99999998";
    EXPECT_NEAR(out[2], 0.0f, 1e-4f) << "9.99999998, towards the guard value (the loop start's 0)";
    EXPECT_NEAR(out[4], 10.0f, 1e-4f) << "wrapped to 0.99999998";
    EXPECT_EQ(voice.posInt, 1u);
    EXPECT_EQ(voice.posFrac, 0xFFFFFFFFu - 99);
}

TEST(Mixer, PingPongLoopReflectsJustInsideItsEnds) {
    auto sample = makeSample(indexValues(30), LOOP_PINGPONG, 10, 10);
    // One step from 19.5 reaches 20.5, and reflecting at 20 gives 2 × 20 − 20.5 − 2^-32, hence the
    // fraction 0x7FFFFFFF. The extra unit matters for a landing on exactly 20, which would
    // otherwise reflect onto 20, outside the loop.
    Voice voice = settledVoice(*sample, 255, 255, STEP_ONE_HZ, 19, 0x80000000u);
    struct Expected {
        uint32_t posInt, posFrac;
        Direction direction;
    };
    const Expected expected[] = {
        {19, 0x7FFFFFFFu, Direction::Backward},  // after mixing 19.5: just below 19.5, moving back
        {18, 0x7FFFFFFFu, Direction::Backward},  // just below 18.5
        {17, 0x7FFFFFFFu, Direction::Backward},
    };
    for (const Expected& e : expected) {
        // One frame per call exposes the position and direction after each step.
        mix(voice, 1);
        EXPECT_EQ(voice.posInt, e.posInt);
        EXPECT_EQ(voice.posFrac, e.posFrac);
        EXPECT_EQ(voice.direction, e.direction);
    }
    // Back at the start the direction turns forward again, just inside the loop.
    Voice back = settledVoice(*sample, 255, 255, STEP_ONE_HZ, 10, 0x40000000u);
    back.direction = Direction::Backward;
    mix(back, 1);
    EXPECT_EQ(back.direction, Direction::Forward);
    EXPECT_EQ(back.posInt, 10u);
    EXPECT_EQ(back.posFrac, 0xBFFFFFFFu) << "2 × 10 − 9.25 − 2^-32";

    // Landing exactly on the loop start would reflect to just before it (outside the loop, and before
    // the sample's first value when the loop starts at 0); the position is held at the start instead.
    auto fromZero = makeSample(indexValues(30), LOOP_PINGPONG, 0, 10);
    Voice exact = settledVoice(*fromZero, 255, 255, STEP_ONE_HZ, 2, 0);
    exact.direction = Direction::Backward;
    const auto out = mix(exact, 4);
    // Two frames down and two up lead back to 2 with fraction 0: holding at the start drops the
    // one-unit offset that a reflection adds.
    EXPECT_EQ(exact.posInt, 2u);
    EXPECT_EQ(exact.posFrac, 0u);
    EXPECT_EQ(exact.direction, Direction::Forward);
    EXPECT_EQ(std::vector<float>(out.begin(), out.end()), (std::vector<float>{20, 0, 10, 0, 0, 0, 10, 0}))
        << "2, 1, then 0 and 1 forward";
}

TEST(Mixer, PositionsStayInsideTheSampleForAnyStep) {
    for (uint8_t mode : {LOOP_FORWARD, LOOP_PINGPONG}) {
        for (uint32_t loopStart : {0u, 3u}) {
            // The rates run from the 100 Hz floor to about 48696 samples per frame. With a loop of
            // 5, one step can cross the loop thousands of times, so taking off a single loop
            // length would not bring the position back inside.
            for (int32_t hz : {100, 16317, 44100, 132300, 790000, 44100000, 2147483647}) {
                auto sample = makeSample(indexValues(12), mode, loopStart, 5);
                Voice voice = settledVoice(*sample, 64, 128, hz, loopStart + 1);
                // The voice is carried over from call to call, so a small error at a boundary has
                // 1940 frames in which to build up.
                for (int call = 0; call < 20; ++call) {
                    mix(voice, 97);
                    ASSERT_LE(voice.posInt, sample->loopEnd()) << "mode " << int{mode} << " hz " << hz;
                    ASSERT_GE(voice.posInt, loopStart) << "mode " << int{mode} << " hz " << hz;
                }
            }
        }
    }
}

TEST(Mixer, BusyVoiceHandsItsSoundToThePartnerToFadeOut) {
    auto first = makeSample(std::vector<int16_t>(1000, 5000), LOOP_FORWARD, 0, 1000);
    auto second = makeSample(std::vector<int16_t>(1000, -5000), LOOP_FORWARD, 0, 1000);
    Voice voices[VOICE_COUNT];
    clearVoices(voices, VOICE_COUNT);
    voices[3] = settledVoice(*first, 100, 60, STEP_ONE_HZ, 50);
    // The assignment replaced the whole slot, index included, so the index has to be set again
    // before startVoice.
    voices[3].index = 3;
    const int started = startVoice(voices, 3, second.get());
    EXPECT_EQ(started, 3 + PARTNER_OFFSET);
    EXPECT_EQ(voices[started].index, started);
    EXPECT_EQ(voices[started].sample, second.get());
    EXPECT_EQ(voices[started].posInt, 0u);
    EXPECT_EQ(voices[started].curGainLeft, 0) << "the new sound fades in";
    EXPECT_EQ(voices[started].pan, 60) << "the channel's settings come along";
    EXPECT_EQ(voices[3].sample, first.get()) << "the old sound goes on where it was";
    EXPECT_EQ(voices[3].posInt, 50u);
    EXPECT_EQ(voices[3].volume, 0);
    EXPECT_EQ(voices[3].gainLeft, 0);
    std::vector<float> out(2 * 300, 0.0f);
    mixVoices(&voices[3], 1, out.data(), 300);
    EXPECT_GT(out[0], 0.0f);
    // Frame 0 still has the old applied gain; 128 frames later the ramp has reached zero.
    EXPECT_EQ(out[2 * 128], 0.0f) << "faded out after one ramp";
    EXPECT_EQ(voices[3].sample, first.get()) << "still running, silently";
    // Voice 3 still holds the first sample, yet it is taken: the two slots swap roles, and a
    // partner that has faded out need not be idle to be reused.
    EXPECT_EQ(startVoice(voices, started, first.get()), 3) << "and back again";
}

TEST(Mixer, StartOffsetAtOrBeyondTheLoopEndStartsAtZero) {
    // The loop ends at 300 while the data goes on to 500, which shows that the limit is the loop
    // end: offset 300 has data behind it but still starts at 0.
    auto sample = makeSample(std::vector<int16_t>(500, 1), LOOP_FORWARD, 100, 200);
    struct Case {
        uint32_t offset, expected;
    };
    for (const Case& c : {Case{0, 0}, Case{256, 256}, Case{299, 299}, Case{300, 0}, Case{70000, 0}}) {
        Voice voices[VOICE_COUNT];
        clearVoices(voices, VOICE_COUNT);
        voices[0].startOffset = c.offset;
        startVoice(voices, 0, sample.get());
        EXPECT_EQ(voices[0].posInt, c.expected) << "offset " << c.offset;
        // The offset is used up by the start, even when it was out of range, so it cannot leak
        // into the next note.
        EXPECT_EQ(voices[0].startOffset, 0u);
    }
}

TEST(Mixer, FrequencyFloorAndStep) {
    struct Case {
        int32_t hz;
        int32_t stepInt;
        uint32_t stepFrac;
    };
    // The step is hz × 2^32 / 44100, truncated and split into whole and fraction. 100000 Hz gives
    // 2 whole samples and 11800 / 44100 of another; 50 and −7 get the step of 100 Hz.
    const Case cases[] = {
        {50, 0, static_cast<uint32_t>((uint64_t{100} << 32) / 44100)},
        {-7, 0, static_cast<uint32_t>((uint64_t{100} << 32) / 44100)},
        {100, 0, static_cast<uint32_t>((uint64_t{100} << 32) / 44100)},
        {44100, 1, 0},
        {8363, 0, static_cast<uint32_t>((uint64_t{8363} << 32) / 44100)},
        {100000, 2, static_cast<uint32_t>((uint64_t{100000 - 88200} << 32) / 44100)},
    };
    for (const Case& c : cases) {
        Voice voice;
        setVoiceFrequency(voice, c.hz);
        EXPECT_EQ(voice.stepInt, c.stepInt) << c.hz << " Hz";
        EXPECT_EQ(voice.stepFrac, c.stepFrac) << c.hz << " Hz";
    }
}

TEST(Mixer, EmptySampleEndsTheVoiceWithoutReadingData) {
    // The gains are audible, so a stray non-zero value read from the sample would show in the
    // output.
    Voice voice = settledVoice(emptySample, 127, 128, STEP_ONE_HZ);
    const auto out = mix(voice, 10);
    EXPECT_EQ(voice.sample, nullptr);
    for (float value : out) EXPECT_EQ(value, 0.0f);
}

TEST(Mixer, LongSamplePlayedSlowlyCountsItsRunExactly) {
    // About 2^24 samples from the end at the 100 Hz floor: far more than 2^32 frames away.
    const uint32_t length = (1u << 24) + 8;
    auto sample = makeSample(std::vector<int16_t>(length, 7));
    // At 441 frames per sample the end is about 7.4 × 10^9 frames away, which a 32-bit count would
    // wrap. One segment moves the voice by only about two samples.
    Voice voice = settledVoice(*sample, 255, 255, 100, 2);
    mix(voice, SEGMENT_FRAMES);
    ASSERT_NE(voice.sample, nullptr);
    const uint64_t expected = (uint64_t{2} << 32) + uint64_t{SEGMENT_FRAMES} * voice.step();
    EXPECT_EQ(voice.position(), expected);

    // Three samples before the end at 100 Hz: ceil(3 × 2^32 / step) frames are left (1324: the step
    // is a little below 100 / 44100).
    Voice nearEnd = settledVoice(*sample, 255, 255, 100, length - 3);
    // Adding step − 1 rounds the division up. An exact step would need 3 × 441 = 1323 frames; the
    // truncated one is still a hair short of the end then, so one more frame sounds.
    const uint64_t left = ((uint64_t{3} << 32) + nearEnd.step() - 1) / nearEnd.step();
    ASSERT_EQ(left, 1324u);
    const auto out = mix(nearEnd, 1400);
    EXPECT_GT(out[2 * (left - 1)], 0.0f) << "the last frame, interpolating towards the zero guard";
    EXPECT_EQ(out[2 * left], 0.0f);
    EXPECT_EQ(nearEnd.sample, nullptr);
}

TEST(Mixer, ToPcm16RoundsTiesToEvenAndClamps) {
    struct Case {
        float in;
        int16_t out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 32767.6 would round to 32768,
    // which does not fit in 16 bits and is held at 32767.
    const Case cases[] = {{2.5f, 2},          {3.5f, 4},         {-2.5f, -2},        {0.49f, 0},
                          {-0.51f, -1},       {32767.4f, 32767}, {32767.6f, 32767},  {40000.0f, 32767},
                          {-32768.4f, -32768}, {-1e9f, -32768},  {12345.0f, 12345}, {-32767.5f, -32768}};
    std::vector<float> source;
    for (const Case& c : cases) source.push_back(c.in);
    std::vector<int16_t> pcm(source.size(), 99);
    // The count is in stereo frames, so the table needs an even number of cases; an odd last one
    // would keep its 99.
    toPcm16(pcm.data(), source.data(), static_cast<int>(source.size() / 2));
    for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(pcm[i], cases[i].out) << cases[i].in;
}

// The handler receives just the module, so the count lives outside it and must be zeroed before a
// test uses it.
int ticksSeen = 0;
void countingTick(Module& module) {
    ++ticksSeen;
    // The real tick still has to run, or the song would not advance and the recorded rows would
    // stay put.
    processTick(module);
}

TEST(Mixer, SegmentsRunTicksOnExactFramesAndRecordPositions) {
    xmw::XmSong song = test::basicSong(1, 4);
    // One tick per row, so the recorded row shows directly how many ticks have run.
    song.speed = 1;
    song.cell(0, 0, 0) = {xmw::C4, 1, 0, 0, 0};
    auto module = test::playable(song);
    module->tickHandler = countingTick;
    ticksSeen = 0;
    std::vector<int16_t> pcm(size_t{3} * SEGMENT_FRAMES * 2, 0);
    std::vector<SegmentPosition> positions(3);
    MixRing ring{pcm.data(), positions.data(), 3, 0};
    mixSegment(*module, ring);
    EXPECT_EQ(ticksSeen, 2) << "ticks at frames 0 and 882";
    // A segment is 884 frames and a tick 882, so the second tick has used 2 frames. After the next
    // segment 1768 − 1764 = 4 are used, leaving 878.
    EXPECT_EQ(module->samplesLeftInTick, 880);
    EXPECT_EQ(ring.writeIndex, 1);
    EXPECT_EQ(positions[0].row, 1);
    mixSegment(*module, ring);
    EXPECT_EQ(ticksSeen, 3) << "tick at frame 1764";
    EXPECT_EQ(module->samplesLeftInTick, 878);
    EXPECT_EQ(positions[1].row, 2);
    mixSegment(*module, ring);
    EXPECT_EQ(ring.writeIndex, 0) << "wraps after the last segment";
    // Index 2 is the left value of frame 1; frame 0 is silent because a new note ramps up from
    // gain 0.
    EXPECT_NE(pcm[2], 0) << "the note sounds in segment 0";
    EXPECT_NE(pcm[size_t{2} * SEGMENT_FRAMES * 2 + 100], 0) << "and in segment 2";
}

TEST(Mixer, PlainRendersRepeatExactlyAndEndWithTheSong) {
    xmw::XmSong song = test::basicSong(4, 8);
    song.linear = false;
    song.addInstrument(xmw::squareSample(300, 30, 12000, false));
    song.instruments[1].samples[0].loopType = 2;
    song.instruments[1].samples[0].loopStart = 100;
    song.instruments[1].samples[0].loopLength = 150;
    song.addPattern(8);
    song.orders = {0, 1, 0};
    for (int row = 0; row < 8; row += 2) {
        song.cell(0, row, 0) = {static_cast<uint8_t>(37 + row), 1, 0, 4, 0x46};
        song.cell(0, row, 2) = {static_cast<uint8_t>(49 + row), 2, 0x30, 0, 0x37};
        song.cell(1, row, 1) = {static_cast<uint8_t>(30 + row), 2, 0, 10, 0x04};
        song.cell(1, row, 3) = {61, 1, 0xC4, 9, 0x01};
    }
    auto first = test::playable(song);
    const std::vector<int16_t> once = test::renderUntilEnd(*first, 400);
    // Makes sure the song ended by itself and not at the limit of 400 segments, which would make
    // the length check below meaningless.
    ASSERT_TRUE(first->endReached);
    auto second = test::playable(song);
    EXPECT_EQ(test::renderUntilEnd(*second, 400), once) << "same module, same samples";
    resetPlayback(*first);
    EXPECT_EQ(test::renderUntilEnd(*first, 400), once) << "plain playback leaves the patterns as they were";
    // 3 orders of 8 rows at speed 6 and 882 frames per tick, rounded up to whole segments.
    EXPECT_EQ(once.size() / 2, size_t{(3 * 8 * 6 * 882 + SEGMENT_FRAMES - 1) / SEGMENT_FRAMES} * SEGMENT_FRAMES);
    int loud = 0;
    // Two silent renders would also be equal, so more than a quarter of the values must lie beyond
    // ±1000.
    for (int16_t value : once) loud += value > 1000 || value < -1000;
    EXPECT_GT(loud, static_cast<int>(once.size() / 4)) << "the song is heard";
}

}  // namespace
}  // namespace vesk
