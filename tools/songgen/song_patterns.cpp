// The song's patterns. Every pattern starts on a half beat (8 rows = one beat at speed 3, 165 BPM) and
// keeps to the same grid, key (A minor pentatonic over an A pedal, stabs on A and E) and mix, so that
// the presentation's random jumps between order entries always land on something that fits.
#include "tools/songgen/song_patterns.h"

#include <array>
#include <cstdint>

#include "tools/songgen/song_samples.h"

namespace vesk::songgen {

namespace {

enum Channel : int { KICK_CH, SNARE_CH, HAT_CH, BASS_CH, STAB_CH, LEAD_CH, PLUCK_CH, GLASS_CH };

enum Effect : uint8_t { PORTA_UP = 1, PORTA_DOWN = 2, OFFSET = 9, RETRIG = 27 };

constexpr uint8_t n(int octave, int semitone) { return xmw::note(octave, semitone); }
// The notes the song uses: A minor pentatonic plus B, and the stab roots A and E.
constexpr uint8_t G1 = n(1, 7), A1 = n(1, 9), C2 = n(2, 0), D2 = n(2, 2), E2 = n(2, 4), G2 = n(2, 7), A2 = n(2, 9);
constexpr uint8_t E3 = n(3, 4), A3 = n(3, 9);
constexpr uint8_t E4 = n(4, 4), G4 = n(4, 7), A4 = n(4, 9), B4 = n(4, 11);
constexpr uint8_t C5 = n(5, 0), D5 = n(5, 2), E5 = n(5, 4), G5 = n(5, 7), A5 = n(5, 9);
constexpr uint8_t DRUM = xmw::C4;  // drums play their recordings at the recorded rate

constexpr std::array<uint8_t, 7> LEAD_NOTES = {A4, C5, D5, E5, G5, A5, E4};
constexpr std::array<uint8_t, 6> PLUCK_NOTES = {A4, C5, E5, G5, B4, D5};
constexpr std::array<uint8_t, 6> BASS_NOTES = {A1, A1, G1, C2, E2, A2};

constexpr uint8_t volume(int v) { return static_cast<uint8_t>(0x10 + v); }
constexpr uint8_t SILENCE = 0x10;  // set volume 0: ends a looping bass or lead note

// A fixed-seed generator for the variations' choices (a plain LCG; the song must be the same every build).
class Choice {
public:
    explicit Choice(uint32_t seed) : state_(seed) {}
    int below(int count) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(count));
    }

private:
    uint32_t state_;
};

// Writes into one pattern; rows past its end are ignored, so layouts can be laid at any offset.
class Pat {
public:
    Pat(xmw::XmSong& song, int pattern) : song_(song), pattern_(pattern) {}

    int rows() const { return song_.patterns[static_cast<size_t>(pattern_)].rows; }

    void play(int ch, int row, uint8_t note, uint8_t instrument, int vol = -1, uint8_t effect = 0, uint8_t param = 0) {
        if (row < 0 || row >= rows()) return;
        xmw::Cell& c = song_.cell(pattern_, row, ch);
        c.note = note;
        c.instrument = instrument;
        c.volume = vol >= 0 ? volume(vol) : 0;
        c.effect = effect;
        c.param = param;
    }
    void effect(int ch, int row, uint8_t effect, uint8_t param) {
        if (row < 0 || row >= rows()) return;
        xmw::Cell& c = song_.cell(pattern_, row, ch);
        c.effect = effect;
        c.param = param;
    }
    void silence(int ch, int row) {
        if (row < 0 || row >= rows()) return;
        song_.cell(pattern_, row, ch).volume = SILENCE;
    }

    void kick(int row, int vol = -1) { play(KICK_CH, row, DRUM, KICK, vol); }
    void snare(int row, int vol = -1) { play(SNARE_CH, row, DRUM, SNARE, vol); }
    void hat(int row, int vol) { play(HAT_CH, row, DRUM, HAT, vol); }
    // A bass note held for `length` rows.
    void bass(int row, uint8_t note, int length, int vol = 48) {
        play(BASS_CH, row, note, BASS, vol);
        silence(BASS_CH, row + length);
    }
    void lead(int row, uint8_t note, int length, int vol = 40) {
        play(LEAD_CH, row, note, LEAD, vol);
        silence(LEAD_CH, row + length);
    }
    void stab(int row, uint8_t root, int vol = 40, uint8_t chop = 0) {
        play(STAB_CH, row, root, STAB, vol, chop ? OFFSET : 0, chop);
    }
    void pluck(int row, uint8_t note, int vol = 40) { play(PLUCK_CH, row, note, PLUCK, vol); }
    void glass(int row, uint8_t note, int vol = 40) { play(GLASS_CH, row, note, GLASS, vol); }
    // Off-beat hats of one beat from `row`: soft sixteenths around a firm eighth.
    void hats(int row) {
        hat(row + 2, 14);
        hat(row + 4, 40);
        hat(row + 6, 20);
    }

private:
    xmw::XmSong& song_;
    int pattern_;
};

// [core]
// The twelve one-beat (or half-beat) layouts of the core groove, orders 2 to 13. Kick beats and snare
// beats alternate, so any sequence of them reads as a broken beat on one pulse.

constexpr std::array<int, 12> CORE_ROWS = {8, 8, 8, 8, 4, 8, 8, 8, 8, 4, 8, 8};

void core(Pat& p, int which, int at) {
    switch (which) {
        case 0:
            p.kick(at);
            p.hats(at);
            p.bass(at, A1, 3);
            p.bass(at + 6, A2, 2, 40);
            p.stab(at + 4, A3, 34);
            break;
        case 1:
            p.snare(at);
            p.hats(at);
            p.bass(at + 2, A1, 3);
            p.lead(at, E5, 5, 36);
            break;
        case 2:
            p.kick(at);
            p.kick(at + 6, 40);
            p.hat(at + 2, 14);
            p.hat(at + 4, 40);
            p.bass(at, G1, 4);
            p.effect(BASS_CH, at + 1, PORTA_UP, 0x04);
            p.effect(BASS_CH, at + 2, PORTA_UP, 0x04);
            p.stab(at + 4, A3, 32, 0x05);
            break;
        case 3:
            p.snare(at);
            p.hat(at + 4, 40);
            p.hat(at + 6, 18);
            p.bass(at + 4, A1, 3);
            p.pluck(at, C5, 40);
            p.pluck(at + 2, E5, 30);
            p.pluck(at + 4, A5, 24);
            break;
        case 4:  // half beat: the bass drops an octave's worth of slide
            p.kick(at);
            p.hat(at + 2, 24);
            p.bass(at, A2, 3, 44);
            p.effect(BASS_CH, at + 1, PORTA_DOWN, 0x08);
            p.effect(BASS_CH, at + 2, PORTA_DOWN, 0x08);
            break;
        case 5:
            p.kick(at);
            p.hats(at);
            p.bass(at, C2, 3);
            p.bass(at + 4, D2, 2);
            p.lead(at, A4, 4, 36);
            p.lead(at + 4, C5, 3, 32);
            break;
        case 6:
            p.snare(at);
            p.hat(at + 2, 14);
            p.play(HAT_CH, at + 4, DRUM, HAT, 36, RETRIG, 0x81);  // a hat stutter, even volume
            p.bass(at + 2, E2, 2);
            p.stab(at, E3, 28);
            break;
        case 7:
            p.kick(at);
            p.kick(at + 3, 32);
            p.hats(at);
            p.bass(at, A1, 2);
            p.bass(at + 3, A1, 2, 40);
            p.bass(at + 6, A2, 2, 36);
            p.glass(at, A4, 30);
            break;
        case 8:
            p.snare(at);
            p.snare(at + 6, 14);
            p.hat(at + 2, 14);
            p.hat(at + 4, 40);
            p.bass(at + 4, G1, 3);
            p.effect(BASS_CH, at + 5, PORTA_UP, 0x06);
            p.effect(BASS_CH, at + 6, PORTA_UP, 0x06);
            p.pluck(at, G5, 36);
            p.pluck(at + 2, E5, 30);
            p.pluck(at + 4, D5, 26);
            p.pluck(at + 6, C5, 22);
            break;
        case 9:  // half beat, off the beat
            p.hat(at, 40);
            p.snare(at + 2, 18);
            p.bass(at, A1, 2, 40);
            break;
        case 10:
            p.kick(at);
            p.hats(at);
            p.stab(at, A3, 36);
            p.stab(at + 2, A3, 26, 0x06);
            p.stab(at + 6, A3, 22, 0x0A);
            p.bass(at, A1, 4);
            break;
        default:
            p.snare(at);
            p.kick(at + 4, 44);
            p.hat(at + 2, 14);
            p.hat(at + 6, 20);
            p.bass(at, E2, 2);
            p.bass(at + 4, G2, 2, 40);
            p.lead(at, G5, 6, 34);
            p.effect(LEAD_CH, at + 2, PORTA_DOWN, 0x02);
            p.effect(LEAD_CH, at + 3, PORTA_DOWN, 0x02);
            break;
    }
}

// [opening]
// Order 0 opens the show and returns as its finale: a full hit with a ringing bell, a build over
// four beats, four beats of kick and pulse, then the core groove and a snare run into whatever follows.
void opening(Pat& p) {
    p.kick(0);
    p.snare(0, 40);
    p.stab(0, A3, 44);
    p.bass(0, A1, 12, 52);
    p.glass(0, A4, 44);
    const std::array<uint8_t, 8> arpeggio = {A4, C5, E5, G5, A5, G5, E5, C5};
    for (int row = 4; row < 64; row += 2) p.pluck(row, arpeggio[static_cast<size_t>(row / 2 % 8)], 12 + row / 4);
    p.glass(16, E5, 30);
    p.glass(32, C5, 30);
    p.glass(48, G4, 30);
    for (int beat = 32; beat < 64; beat += 8) {
        p.kick(beat);
        p.hat(beat + 4, 36);
        p.bass(beat, A1, 2, 44);
        p.bass(beat + 6, A2, 2, 36);
    }
    p.stab(56, E3, 30, 0x04);
    for (int i = 0; i < 4; ++i) core(p, i, 64 + 8 * i);
    core(p, 10, 96);
    for (int row = 104; row < 112; row += 2) p.snare(row, 20 + (row - 104) * 4);
    p.play(SNARE_CH, 110, DRUM, SNARE, 40, RETRIG, 0x01);  // stutters into the next entry
    p.bass(104, A1, 8, 44);
    p.effect(BASS_CH, 106, PORTA_UP, 0x08);
    p.effect(BASS_CH, 108, PORTA_UP, 0x08);
    p.glass(104, E5, 26);
}

// [break]
// Order 1: one beat of rising snares over a sliding bass; the presentation plays it five times running.
void breakBeat(Pat& p) {
    for (int row = 0; row < 8; row += 2) p.snare(row, 16 + row * 3);
    p.play(SNARE_CH, 6, DRUM, SNARE, 38, RETRIG, 0x01);
    p.bass(0, A1, 8, 40);
    for (int row = 1; row < 7; ++row) p.effect(BASS_CH, row, PORTA_UP, 0x03);
    p.glass(0, A4, 26);
    p.hat(4, 30);
}

// [variations]

void leadPhrase(Pat& p, Choice& choice, int rows) {
    for (int row = 0; row < rows; row += 4) {
        if (choice.below(3) == 0) continue;
        p.lead(row, LEAD_NOTES[static_cast<size_t>(choice.below(static_cast<int>(LEAD_NOTES.size())))], 3, 30);
    }
}

void pluckRun(Pat& p, Choice& choice, int rows) {
    for (int row = 0; row < rows; row += 2) {
        p.pluck(row, PLUCK_NOTES[static_cast<size_t>(choice.below(static_cast<int>(PLUCK_NOTES.size())))],
                34 - 2 * (row % 8));
    }
}

// A fill: sixteenth snares rising to a stutter, with the hats thinning out.
void snareFill(Pat& p, int rows) {
    for (int row = 0; row < rows; row += 2) p.snare(row, 14 + row * 24 / rows);
    p.play(SNARE_CH, rows - 2, DRUM, SNARE, 36, RETRIG, rows > 4 ? 0x01 : 0x02);
    p.kick(0);
    p.bass(0, A1, rows - 1, 40);
}

// A breakdown: no drums, the bell and the pluck over a long bass.
void breakdown(Pat& p, Choice& choice, int rows) {
    p.bass(0, BASS_NOTES[static_cast<size_t>(choice.below(2))], rows - 1, 40);
    p.glass(0, choice.below(2) ? A4 : E5, 32);
    pluckRun(p, choice, rows);
    p.hat(rows - 4, 20);
}

// A half-beat stutter: a retriggered stab, kick or hat.
void stutter(Pat& p, int which) {
    switch (which % 3) {
        case 0:
            p.play(STAB_CH, 0, A3, STAB, 30, RETRIG, 0x52);  // each repeat 16 quieter
            p.hat(2, 20);
            break;
        case 1:
            p.play(KICK_CH, 0, DRUM, KICK, 44, RETRIG, 0x82);
            p.bass(0, A1, 3, 44);
            break;
        default:
            p.play(HAT_CH, 0, DRUM, HAT, 36, RETRIG, 0x31);
            p.snare(2, 20);
            p.stab(2, E3, 24, 0x08);
            break;
    }
}

void variation(xmw::XmSong& song, int index, Choice& choice) {
    const int base = index % 12;
    const int bucket = index / 12;
    int rows = CORE_ROWS[static_cast<size_t>(base)];
    if (bucket == 2) rows = index % 2 ? 4 : 8;
    if (bucket == 3) rows = 8;
    if (bucket == 4) rows = index % 3 ? 16 : 12;
    if (bucket >= 5) rows = 4;
    const int pattern = song.addPattern(rows);
    Pat p(song, pattern);
    switch (bucket) {
        case 0:
            core(p, base, 0);
            leadPhrase(p, choice, rows);
            break;
        case 1:
            core(p, base, 0);
            pluckRun(p, choice, rows);
            p.stab(rows - 2, A3, 24, static_cast<uint8_t>(0x03 + choice.below(8)));
            break;
        case 2:
            snareFill(p, rows);
            break;
        case 3:
            breakdown(p, choice, rows);
            break;
        case 4:
            core(p, base, 0);
            core(p, (base + 5) % 12, CORE_ROWS[static_cast<size_t>(base)]);
            leadPhrase(p, choice, rows);
            break;
        default:
            stutter(p, index);
            break;
    }
}

// Cells with no effect of their own get a one-unit portamento, up on even rows and down on odd ones:
// inaudible by itself, it keeps the presentation's random vibrato (which takes an overwritten cell's
// parameter as its depth) to a shimmer instead of a swoop of several octaves.
void tameRandomVibrato(xmw::XmSong& song) {
    for (xmw::XmPattern& pattern : song.patterns) {
        for (int row = 0; row < pattern.rows; ++row) {
            for (int ch = 0; ch < song.channels; ++ch) {
                xmw::Cell& c = pattern.at(row, ch, song.channels);
                if (c.effect == 0 && c.param == 0) {
                    c.effect = row % 2 ? PORTA_DOWN : PORTA_UP;
                    c.param = ch == GLASS_CH ? 0x02 : 0x01;
                }
            }
        }
    }
}

}  // namespace

xmw::XmSong buildSong() {
    xmw::XmSong song;
    song.channels = CHANNELS;
    song.linear = true;
    song.speed = SPEED;
    song.bpm = BPM;
    song.instruments = buildInstruments();

    Pat first(song, song.addPattern(OPENING_ROWS));
    opening(first);
    Pat second(song, song.addPattern(8));
    breakBeat(second);
    for (int i = 0; i < 12; ++i) {
        Pat p(song, song.addPattern(CORE_ROWS[static_cast<size_t>(i)]));
        core(p, i, 0);
    }
    Choice choice(165);
    for (int i = 0; song.patterns.size() < PATTERN_COUNT; ++i) variation(song, i, choice);

    // Entries name patterns 0..77 in turn; the last two patterns are spare fills the table leaves out.
    song.orders.clear();
    for (int i = 0; i < ORDER_COUNT; ++i) song.orders.push_back(static_cast<uint8_t>(i));
    tameRandomVibrato(song);
    return song;
}

}  // namespace vesk::songgen
