// Synthesis of the song's instruments. Everything is computed in double precision, normalized and then
// rounded to 8 bits; a small fixed-seed noise source keeps the drums identical on every build.
#include "tools/songgen/song_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vesk::songgen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double C4_HZ = 261.6255653;
constexpr double XM_C4_RATE = 8363.0;  // the rate a sample plays at for C-4 with no tuning

// A fixed-seed white noise source in -1..1 (xorshift), so every build writes the same bytes.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ & 0xFFFF) / 32767.5 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

// Scales `wave` so its largest magnitude is `peak` (of 127) and rounds it to 8-bit values.
xmw::XmSample toSample(const std::vector<double>& wave, double peak) {
    double largest = 1e-9;
    for (double v : wave) largest = std::max(largest, std::fabs(v));
    xmw::XmSample sample;
    sample.sixteenBit = false;
    sample.values.reserve(wave.size());
    for (double v : wave) {
        const long q = std::lround(v / largest * peak);
        sample.values.push_back(static_cast<int16_t>(std::clamp(q, -128L, 127L)));
    }
    return sample;
}

// One-pole low-pass with the cut-off moving per value (`cutoffHz(i)`).
template <typename Cutoff>
void lowPass(std::vector<double>& wave, double rate, Cutoff cutoffHz) {
    double y = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double a = 1.0 - std::exp(-2.0 * PI * cutoffHz(i) / rate);
        y += a * (wave[i] - y);
        wave[i] = y;
    }
}

// [drums]

constexpr double DRUM_RATE = 22050;

xmw::XmSample kick() {
    const double rate = DRUM_RATE;
    const int count = static_cast<int>(rate * 0.22);
    std::vector<double> wave(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        const double hz = 45.0 + 110.0 * std::exp(-t * 28.0);  // the pitch drop that makes the thump
        phase += 2 * PI * hz / rate;
        const double body = std::sin(phase) * std::exp(-t * 9.0);
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.5 : 0.0;
        wave[static_cast<size_t>(i)] = std::tanh(1.6 * (body + click));
    }
    // The last values fade to zero so the one-shot ends without a step.
    for (int i = 0; i < 200; ++i) wave[static_cast<size_t>(count - 1 - i)] *= i / 200.0;
    return toSample(wave, 124);
}

// Noise tilted toward the top by subtracting `tilt` times the previous value (1: only the highs),
// decaying by e every 1 / `decayPerSecond` seconds.
std::vector<double> noiseBurst(double seconds, double tilt, double decayPerSecond) {
    std::vector<double> wave(static_cast<size_t>(DRUM_RATE * seconds));
    Noise noise;
    double previous = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double n = noise.next();
        wave[i] = (n - tilt * previous) * std::exp(-static_cast<double>(i) / DRUM_RATE * decayPerSecond);
        previous = n;
    }
    return wave;
}

// A rattle over a short tone body.
xmw::XmSample snare() {
    std::vector<double> wave = noiseBurst(0.18, 0.6, 22.0);
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / DRUM_RATE;
        wave[i] = 0.75 * wave[i] + 0.7 * std::sin(2 * PI * 185.0 * t) * std::exp(-t * 35.0);
    }
    return toSample(wave, 120);
}

xmw::XmSample hat() { return toSample(noiseBurst(0.05, 1.0, 70.0), 110); }

// [tonal]

// A bass with a closing filter: harmonics of a 64-value period fade faster the higher they are, and
// the last period (exactly periodic) loops for as long as the note holds.
xmw::XmSample bass(double rate, int period) {
    const int attack = 2048;
    std::vector<double> wave(static_cast<size_t>(attack + period));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = std::min<double>(static_cast<double>(i), attack) / rate;
        double v = 0;
        for (int k = 1; k <= 20; ++k) {
            const double amplitude = (k % 2 ? 1.0 : 0.55) / k * std::exp(-t * 9.0 * (k - 1) / 3.0);
            v += amplitude * std::sin(2 * PI * k * static_cast<double>(i) / period);
        }
        wave[i] = v;
    }
    xmw::XmSample sample = toSample(wave, 118);
    sample.loopType = 1;
    sample.loopStart = attack;
    sample.loopLength = static_cast<uint32_t>(period);
    return sample;
}

// A minor-ninth chord (root, minor third, fifth, minor seventh, ninth) of soft saws, decaying.
xmw::XmSample stab(double rate, double rootHz) {
    const int count = static_cast<int>(rate * 0.30);
    const double semitones[] = {0, 3, 7, 10, 14};
    std::vector<double> wave(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        double v = 0;
        for (double s : semitones) {
            const double hz = rootHz * std::pow(2.0, s / 12.0);
            for (int k = 1; k <= 6 && hz * k < rate / 2; ++k) v += std::sin(2 * PI * hz * k * t) / k;
        }
        wave[static_cast<size_t>(i)] = v * std::exp(-t * 10.0) * std::min(1.0, t / 0.002);
    }
    lowPass(wave, rate, [&](size_t i) { return 600.0 + 5000.0 * std::exp(-static_cast<double>(i) / rate * 14.0); });
    return toSample(wave, 120);
}

// A band-limited pulse-and-saw lead: a bright first stretch, then one exact period looped.
xmw::XmSample lead(int period) {
    const int attack = 8 * period;
    std::vector<double> wave(static_cast<size_t>(attack + period));
    for (size_t i = 0; i < wave.size(); ++i) {
        const double x = static_cast<double>(i) / period;
        const double brightness = i < static_cast<size_t>(attack) ? 1.0 - 0.4 * static_cast<double>(i) / attack : 0.6;
        double v = 0;
        for (int k = 1; k <= 12; ++k) {
            const double saw = 1.0 / k;
            const double pulse = std::sin(PI * k * 0.25) / k;  // 25 % duty
            v += (0.6 * saw + 0.8 * pulse) * std::pow(brightness, (k - 1) * 0.35) * std::sin(2 * PI * k * x);
        }
        wave[i] = v;
    }
    xmw::XmSample sample = toSample(wave, 112);
    sample.loopType = 1;
    sample.loopStart = static_cast<uint32_t>(attack);
    sample.loopLength = static_cast<uint32_t>(period);
    return sample;
}

// A plucked string (Karplus-Strong): a noise burst in a delay line of `period` values with an
// averaging feedback.
xmw::XmSample pluck(double rate, int period) {
    const int count = static_cast<int>(rate * 0.35);
    std::vector<double> line(static_cast<size_t>(period));
    Noise noise;
    for (double& v : line) v = noise.next();
    std::vector<double> wave(static_cast<size_t>(count));
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const size_t next = (at + 1) % line.size();
        const double out = line[at];
        line[at] = 0.497 * (line[at] + line[next]);
        at = next;
        wave[static_cast<size_t>(i)] = out;
    }
    for (int i = 0; i < 300; ++i) wave[static_cast<size_t>(count - 1 - i)] *= i / 300.0;
    return toSample(wave, 116);
}

// A glassy FM bell with an inharmonic modulator and a slowly falling index.
xmw::XmSample glass(double rate, double rootHz) {
    const int count = static_cast<int>(rate * 0.5);
    std::vector<double> wave(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        const double index = 2.2 * std::exp(-t * 6.0) + 0.3;
        const double modulator = std::sin(2 * PI * rootHz * 3.5 * t) * index;
        wave[static_cast<size_t>(i)] = std::sin(2 * PI * rootHz * t + modulator) * std::exp(-t * 5.0) *
                                       std::min(1.0, t / 0.003);
    }
    for (int i = 0; i < 400; ++i) wave[static_cast<size_t>(count - 1 - i)] *= i / 400.0;
    return toSample(wave, 118);
}

xmw::XmInstrument instrument(xmw::XmSample sample, uint8_t volume, uint8_t panning) {
    sample.volume = volume;
    sample.panning = panning;
    xmw::XmInstrument built;
    built.samples.push_back(std::move(sample));
    return built;
}

}  // namespace

void tuneSample(xmw::XmSample& sample, double recordedHz, double rootHz, double wantedHz) {
    const double semitones = 12.0 * std::log2(recordedHz * wantedHz / rootHz / XM_C4_RATE);
    const long whole = std::lround(semitones);
    sample.relativeNote = static_cast<int8_t>(whole);
    sample.finetune = static_cast<int8_t>(std::clamp(std::lround((semitones - whole) * 128.0), -128L, 127L));
}

std::vector<xmw::XmInstrument> buildInstruments() {
    // Drums play their recordings at the recorded rate on C-4.
    xmw::XmSample k = kick(), s = snare(), h = hat();
    tuneSample(k, DRUM_RATE, 1, 1);
    tuneSample(s, DRUM_RATE, 1, 1);
    tuneSample(h, DRUM_RATE, 1, 1);

    // Tonal samples: C-4 sounds as C4; the bass and lead periods give their root exactly.
    xmw::XmSample b = bass(16726, 64);
    tuneSample(b, 16726, 16726.0 / 64, C4_HZ);
    xmw::XmSample st = stab(16000, 220.0);
    tuneSample(st, 16000, 220.0, C4_HZ);
    xmw::XmSample l = lead(32);
    tuneSample(l, 8363, 8363.0 / 32, C4_HZ);
    xmw::XmSample p = pluck(16000, 64);
    // Each value averages the ones 64 and 63 behind it: the loop is 63.5 values long.
    tuneSample(p, 16000, 16000.0 / 63.5, C4_HZ);
    xmw::XmSample g = glass(16000, 440.0);
    tuneSample(g, 16000, 440.0, C4_HZ);

    // Volumes and pans set the mix; their sum at the loudest moments stays below full scale.
    std::vector<xmw::XmInstrument> instruments;
    instruments.push_back(instrument(k, 64, 128));
    instruments.push_back(instrument(s, 46, 118));
    instruments.push_back(instrument(h, 30, 160));
    instruments.push_back(instrument(b, 44, 128));
    instruments.push_back(instrument(st, 30, 96));
    instruments.push_back(instrument(l, 22, 150));
    instruments.push_back(instrument(p, 30, 200));
    instruments.push_back(instrument(g, 24, 70));
    return instruments;
}

}  // namespace vesk::songgen
