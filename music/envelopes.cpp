// Envelope stepping with sustain and loop, the envelope jump of effect L, and the auto-vibrato.
#include "music/envelopes.h"

#include "music/pitch_tables.h"

#include <cmath>
#include <limits>

namespace vesk {

EnvelopeShape volumeEnvelopeOf(const Instrument& instrument) {
    return {instrument.volumeEnvelope.data(), instrument.volumePointCount, instrument.volumeSustain,
            instrument.volumeLoopStart, instrument.volumeLoopEnd, instrument.volumeEnvelopeFlags};
}

EnvelopeShape panningEnvelopeOf(const Instrument& instrument) {
    return {instrument.panningEnvelope.data(), instrument.panningPointCount, instrument.panningSustain,
            instrument.panningLoopStart, instrument.panningLoopEnd, instrument.panningEnvelopeFlags};
}

EnvelopeState volumeEnvelopeStateOf(Channel& c) {
    return {c.volEnvTick, c.volEnvPoint, c.volEnvValue, c.volEnvStep, c.envVolume, c.volEnvDone};
}

EnvelopeState panningEnvelopeStateOf(Channel& c) {
    return {c.panEnvTick, c.panEnvPoint, c.panEnvValue, c.panEnvStep, c.envPanning, c.panEnvDone};
}

namespace {

int32_t slopeBetween(const EnvelopePoint& from, const EnvelopePoint& to) {
    if (to.x == from.x) return 0;
    // 64-bit so that out-of-range values from a malformed file wrap instead of overflowing.
    return static_cast<int32_t>((int64_t{to.y - from.y} * 65536) / (to.x - from.x));
}

}  // namespace

void stepEnvelope(const EnvelopeShape& env, EnvelopeState s, bool released) {
    // The loader keeps pointCount <= 12 and the loop's points among them (a loop starting on the last
    // point ends the envelope there), so every index read here stays inside the table.
    const int n = env.pointCount;
    if (s.point < n && s.tick == env.points[s.point].x) {
        if ((env.flags & ENVELOPE_LOOP) && s.point == env.loopEnd) {
            s.point = env.loopStart;
            s.tick = env.points[s.point].x;
        }
        if (s.point == n - 1) {
            s.output = env.points[s.point].y;
            s.done = 1;
            return;
        }
        if ((env.flags & ENVELOPE_SUSTAIN) && s.point == env.sustain && !released) {
            s.output = env.points[s.point].y;
            return;  // holds: tick and point stay
        }
        s.step = slopeBetween(env.points[s.point], env.points[s.point + 1]);
        s.value = static_cast<int32_t>(int64_t{env.points[s.point].y} * 65536);
        s.point += 1;
    } else if (s.point < n) {
        s.value = static_cast<int32_t>(static_cast<uint32_t>(s.value) + static_cast<uint32_t>(s.step));
    }
    s.output = s.value >> 16;
    // An envelope that never reaches its next point (two points on one tick) counts on for as long as
    // the note lasts; it stops at the largest tick instead of overflowing.
    if (s.tick < std::numeric_limits<int32_t>::max()) s.tick += 1;
}

void setVolumeEnvelopePosition(Channel& channel, const Instrument& instrument, int32_t position) {
    const EnvelopePoint* p = instrument.volumeEnvelope.data();
    const int n = instrument.volumePointCount;
    // The first j whose next point lies at or after the position; the search stops at the last point
    // (j = n − 1 and j = n end the same way, so p[n] is never read).
    int j = 0;
    while (j < n - 1 && position > p[j + 1].x) ++j;
    if (j >= n - 1) {
        channel.volEnvPoint = j;
        channel.envVolume = p[n - 1].y;
        channel.volEnvDone = 1;
        return;
    }
    channel.volEnvDone = 0;
    channel.volEnvTick = position;
    channel.volEnvStep = slopeBetween(p[j], p[j + 1]);
    channel.volEnvValue =
        static_cast<int32_t>(int64_t{p[j].y} * 65536 + int64_t{position - p[j].x} * channel.volEnvStep);
    channel.volEnvPoint = j + 1;
    channel.envVolume = channel.volEnvValue >> 16;
}

namespace {

// −64..64 for the four waveforms; types above 3 have no waveform and give 0.
int32_t autoVibratoWave(uint8_t type, int32_t q) {
    switch (type) {
        case 0: return AUTO_VIBRATO_SINE[q & 0xFF];  // sin(q x 0.024543688) x 64
        case 1: return q < 128 ? 64 : -64;
        case 2: return (128 - (q + 128) % 256) >> 1;
        case 3: return (128 - (384 - q) % 256) >> 1;
        default: return 0;
    }
}

}  // namespace

void applyAutoVibrato(Channel& channel, const Instrument& instrument) {
    const int32_t w = autoVibratoWave(instrument.vibratoType, channel.autoVibratoPos);
    int32_t a = instrument.vibratoDepth * w;
    if (instrument.vibratoSweep != 0) a = channel.autoVibratoSweepPos * a / instrument.vibratoSweep;
    channel.periodDelta += a >> 6;
    channel.autoVibratoSweepPos += 1;
    if (channel.autoVibratoSweepPos > instrument.vibratoSweep) channel.autoVibratoSweepPos = instrument.vibratoSweep;
    channel.autoVibratoPos += instrument.vibratoRate;
    if (channel.autoVibratoPos > 255) channel.autoVibratoPos -= 256;
    // Without depth only the positions move: the period update that a note delay or a tone
    // portamento held back stays held back (pinned by the note-delay test).
    if (instrument.vibratoDepth != 0) channel.updateFlags |= PERIOD_CHANGED;
}

}  // namespace vesk
