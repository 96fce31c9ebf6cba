// Mixing voices: runs between loop boundaries and ramp ends, a boundary-free inner loop per run, and
// the loop handling (forward, ping-pong, one-shot) at each boundary.
#include "music/mixer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vesk {

namespace {

constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;  // 2^-32, exact

// The frames to the next boundary from `position` (32.32) moving by `step`: exact, so the run ends
// on or just past the boundary and never short of it. Computed in 64 bits, so long samples played
// slowly do not overflow.
uint64_t framesToBoundary(const Voice& voice, const Sample& sample) {
    const uint64_t position = voice.position();
    const uint64_t step = voice.step();
    uint64_t distance = 0;
    if (voice.direction == Direction::Forward) {
        uint64_t end = sample.loopEnd();
        if (static_cast<int32_t>(voice.posInt) > static_cast<int32_t>(sample.loopEnd())) end = sample.length;
        end <<= 32;
        distance = end > position ? end - position : 0;
    } else {
        const uint64_t start = uint64_t{sample.loopStart} << 32;
        distance = position > start ? position - start : 0;
    }
    return distance / step + (distance % step != 0 ? 1 : 0);
}

void setUpRamp(Voice& voice) {
    voice.lastGainLeft = voice.gainLeft;
    voice.lastGainRight = voice.gainRight;
    const int32_t appliedLeft = voice.curGainLeft >> 8;  // applied gain, rounded down
    const int32_t appliedRight = voice.curGainRight >> 8;
    voice.rampStepLeft = 0;
    voice.rampStepRight = 0;
    voice.rampFramesLeft = 0;
    if (voice.gainLeft != appliedLeft) {
        voice.rampStepLeft = static_cast<float>(voice.gainLeft - appliedLeft) / 255.0f * RAMP_RECIPROCAL;
        voice.rampFramesLeft = RAMP_FRAMES;
    }
    if (voice.gainRight != appliedRight) {
        voice.rampStepRight = static_cast<float>(voice.gainRight - appliedRight) / 255.0f * RAMP_RECIPROCAL;
        voice.rampFramesLeft = RAMP_FRAMES;
    }
}

// data[i] + (data[i + 1] − data[i]) × t on the float copy of the 16-bit values (exact integers, so the
// difference is exact too).
inline float interpolate(const float* data, uint64_t position) {
    const auto i = static_cast<uint32_t>(position >> 32);
    const float t = static_cast<float>(static_cast<uint32_t>(position)) * FRACTION_SCALE;
    const float a = data[i];
    return a + (data[i + 1] - a) * t;
}

// Constant weights. With SSE, four frames per pass: the same operations element by element as the
// plain loop (the fraction is converted as high and low halves whose sum rounds once, exactly like
// the direct conversion), so both give identical floats; pinned by the reference-mix test.
uint64_t mixRun(const float* data, uint64_t position, uint64_t delta, float* out, int frames, float left,
                float right) {
    int k = 0;
#if defined(__SSE2__)
    const __m128 weights = _mm_setr_ps(left, right, left, right);
    const __m128 halfScale = _mm_set1_ps(65536.0f);
    const __m128 fractionScale = _mm_set1_ps(FRACTION_SCALE);
    const __m128i lowHalf = _mm_set1_epi32(0xFFFF);
    for (; k + 3 < frames; k += 4) {
        const uint64_t p0 = position;
        const uint64_t p1 = p0 + delta;
        const uint64_t p2 = p1 + delta;
        const uint64_t p3 = p2 + delta;
        position = p3 + delta;
        const auto i0 = static_cast<uint32_t>(p0 >> 32), i1 = static_cast<uint32_t>(p1 >> 32);
        const auto i2 = static_cast<uint32_t>(p2 >> 32), i3 = static_cast<uint32_t>(p3 >> 32);
        const __m128 a = _mm_setr_ps(data[i0], data[i1], data[i2], data[i3]);
        const __m128 b = _mm_setr_ps(data[i0 + 1], data[i1 + 1], data[i2 + 1], data[i3 + 1]);
        const __m128i fraction =
            _mm_setr_epi32(static_cast<int32_t>(static_cast<uint32_t>(p0)), static_cast<int32_t>(static_cast<uint32_t>(p1)),
                           static_cast<int32_t>(static_cast<uint32_t>(p2)), static_cast<int32_t>(static_cast<uint32_t>(p3)));
        const __m128 high = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fraction, 16)), halfScale);
        const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(fraction, lowHalf));
        const __m128 t = _mm_mul_ps(_mm_add_ps(high, low), fractionScale);
        const __m128 sampleValues = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
        const __m128 first = _mm_unpacklo_ps(sampleValues, sampleValues);
        const __m128 second = _mm_unpackhi_ps(sampleValues, sampleValues);
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(first, weights)));
        _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(second, weights)));
        out += 8;
    }
#endif
    for (; k + 1 < frames; k += 2) {
        const float s0 = interpolate(data, position);
        position += delta;
        const float s1 = interpolate(data, position);
        position += delta;
        out[0] += s0 * left;
        out[1] += s0 * right;
        out[2] += s1 * left;
        out[3] += s1 * right;
        out += 4;
    }
    if (k < frames) {
        const float s = interpolate(data, position);
        position += delta;
        out[0] += s * left;
        out[1] += s * right;
    }
    return position;
}

uint64_t mixRampedRun(const float* data, uint64_t position, uint64_t delta, float* out, int frames, float& left,
                      float& right, float stepLeft, float stepRight) {
    for (int k = 0; k < frames; ++k) {
        const float s = interpolate(data, position);
        position += delta;
        out[0] += s * left;
        out[1] += s * right;
        left += stepLeft;
        right += stepRight;
        out += 2;
    }
    return position;
}

// Past a boundary: wraps, reflects or ends the voice. `position` is the true position after the run
// (it may lie before 0 when a backward run crossed a loop start near 0). False when the voice ended.
bool crossBoundary(Voice& voice, const Sample& sample, __int128 position) {
    const __int128 loopStart = static_cast<__int128>(sample.loopStart) << 32;
    const __int128 loopEnd = static_cast<__int128>(sample.loopEnd()) << 32;
    const __int128 span = loopEnd - loopStart;
    if (sample.loopMode == LOOP_FORWARD && span > 0) {
        if (position >= loopEnd) {
            const __int128 whole = static_cast<__int128>(sample.loopLength) << 32;
            const __int128 beyond = (position >> 32 << 32) - loopStart;  // subtract whole loop lengths
            position -= beyond / whole * whole;
        }
        voice.setPosition(static_cast<uint64_t>(position));
        return true;
    }
    if (sample.loopMode == LOOP_PINGPONG && span > 0) {
        // A forward then a backward reflection moves the position back by exactly two loop lengths,
        // so far overshoots are first reduced by whole pairs.
        const __int128 pair = 2 * span;
        bool forward = voice.direction == Direction::Forward;
        for (;;) {
            if (forward && position >= loopEnd) {
                if (position - loopEnd >= pair) position -= (position - loopEnd) / pair * pair;
                position = 2 * loopEnd - position - 1;
                forward = false;
            } else if (!forward && position <= loopStart) {
                if (loopStart - position >= pair) position += (loopStart - position) / pair * pair;
                position = 2 * loopStart - position - 1;
                // Landing exactly on the loop start would reflect to just before it; hold it at the
                // start so the next forward frame reads inside the sample.
                if (position < loopStart) position = loopStart;
                forward = true;
            } else {
                break;
            }
        }
        voice.direction = forward ? Direction::Forward : Direction::Backward;
        voice.setPosition(static_cast<uint64_t>(position));
        return true;
    }
    voice.sample = nullptr;
    voice.setPosition(0);
    return false;
}

void mixVoice(Voice& voice, float* out, int frames) {
    int remaining = frames;
    while (remaining > 0 && voice.sample) {
        const Sample& sample = *voice.sample;
        if (!sample.mixData && sample.loopEnd() != 0) {  // nothing to read: end it as a one-shot would
            voice.sample = nullptr;
            voice.setPosition(0);
            return;
        }
        const uint64_t toBoundary = framesToBoundary(voice, sample);
        bool boundary = toBoundary <= static_cast<uint64_t>(remaining);
        int run = boundary ? static_cast<int>(toBoundary) : remaining;

        if (!(voice.rampFramesLeft > 0 && voice.gainLeft == voice.lastGainLeft &&
              voice.gainRight == voice.lastGainRight)) {
            setUpRamp(voice);
        }
        const bool ramping = voice.rampFramesLeft > 0;
        if (ramping && run > voice.rampFramesLeft) {
            run = voice.rampFramesLeft;
            boundary = false;
        }

        const uint64_t start = voice.position();
        const uint64_t step = voice.step();
        const bool forward = voice.direction == Direction::Forward;
        const uint64_t delta = forward ? step : 0 - step;
        if (ramping) {
            float left = static_cast<float>(voice.curGainLeft) / 256.0f / 255.0f;
            float right = static_cast<float>(voice.curGainRight) / 256.0f / 255.0f;
            voice.setPosition(mixRampedRun(sample.mixData, start, delta, out, run, left, right, voice.rampStepLeft,
                                           voice.rampStepRight));
            voice.curGainLeft = static_cast<int32_t>(std::lrintf(left * 255.0f * 256.0f));
            voice.curGainRight = static_cast<int32_t>(std::lrintf(right * 255.0f * 256.0f));
            voice.rampFramesLeft -= run;
            if (voice.rampFramesLeft == 0) {
                voice.rampStepLeft = 0;
                voice.rampStepRight = 0;
                voice.curGainLeft = voice.gainLeft * 256;
                voice.curGainRight = voice.gainRight * 256;
            }
        } else if (voice.gainLeft == 0 && voice.gainRight == 0) {
            // Silent (a faded-out partner still running its loop): only the position moves.
            voice.setPosition(start + delta * static_cast<uint64_t>(run));
        } else {
            voice.setPosition(mixRun(sample.mixData, start, delta, out, run, static_cast<float>(voice.gainLeft) / 255.0f,
                                     static_cast<float>(voice.gainRight) / 255.0f));
        }
        out += 2 * run;
        remaining -= run;

        if (boundary) {
            const __int128 moved = static_cast<__int128>(step) * run;
            const __int128 reached = forward ? static_cast<__int128>(start) + moved : static_cast<__int128>(start) - moved;
            if (!crossBoundary(voice, sample, reached)) return;
        }
    }
}

}  // namespace

void mixVoices(Voice* voices, int voiceCount, float* destination, int frames) {
    for (int v = 0; v < voiceCount; ++v) {
        if (voices[v].sample) mixVoice(voices[v], destination, frames);
    }
}

void toPcm16(int16_t* destination, const float* source, int frames) {
    for (int i = 0; i < 2 * frames; ++i) {
        const float clamped = std::min(std::max(source[i], -32768.0f), 32767.0f);
        destination[i] = static_cast<int16_t>(std::lrintf(clamped));
    }
}

void mixSegment(Module& module, MixRing& ring) {
    module.mixFrames.resize(size_t{SEGMENT_FRAMES} * 2);
    float* mix = module.mixFrames.data();
    std::fill(mix, mix + SEGMENT_FRAMES * 2, 0.0f);
    int mixed = 0;
    module.endFrameInSegment = -1;
    while (mixed < SEGMENT_FRAMES) {
        if (module.samplesLeftInTick <= 0) {
            const bool endedBefore = module.endReached;
            if (module.tickHandler) module.tickHandler(module);
            // The tick that reports the end is the first one past the song: the frames before it
            // are the song's.
            if (module.endReached && !endedBefore) module.endFrameInSegment = mixed;
            module.samplesLeftInTick = std::max(module.samplesPerTick, 1);
        }
        const int n = std::min(module.samplesLeftInTick, SEGMENT_FRAMES - mixed);
        mixVoices(module.voices.data(), VOICE_COUNT, mix + 2 * mixed, n);
        module.samplesLeftInTick -= n;
        mixed += n;
    }
    const int32_t segment = ring.writeIndex;
    ring.positions[segment] = SegmentPosition{static_cast<uint8_t>(module.order), static_cast<uint8_t>(module.row)};
    toPcm16(ring.pcm + static_cast<size_t>(segment) * SEGMENT_FRAMES * 2, mix, SEGMENT_FRAMES);
    ring.writeIndex = segment + 1 < ring.segmentCount ? segment + 1 : 0;
}

}  // namespace vesk
