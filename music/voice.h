// One mixer voice: a sample being played at a 32.32 position and step, with its gains and ramp,
// and the controls the player calls on it (start, volume, pan, frequency, rewind).
#pragma once

#include <cstdint>

namespace vesk {

struct Sample;

constexpr int OUTPUT_RATE = 44100;                                         // frames per second
constexpr int SEGMENT_FRAMES = ((OUTPUT_RATE * 20 / 1000) + 3) & ~3;       // 884, about 20 ms
constexpr int RING_SEGMENTS = 100;
constexpr int RING_FRAMES = (1000 / 20) * SEGMENT_FRAMES * 2;              // 88400, just over 2 s
constexpr int RAMP_FRAMES = OUTPUT_RATE * 128 / 44100;                     // 128
constexpr float RAMP_RECIPROCAL = 1.0f / RAMP_FRAMES;
constexpr int VOICE_COUNT = 64;
constexpr int PARTNER_OFFSET = 32;  // voice v < 32 pairs with v + 32
constexpr int MIN_VOICE_HZ = 100;
static_assert(SEGMENT_FRAMES == 884 && RING_FRAMES == RING_SEGMENTS * SEGMENT_FRAMES, "ring layout");

enum class Direction : int32_t { Forward = 1, Backward = 2 };

struct Voice {
    int32_t index = 0;          // own slot 0..63
    int32_t volume = 0;         // 0..127 for in-range channel values
    int32_t pan = 0;            // 0..255; 255 is fully left
    uint32_t startOffset = 0;   // samples, for the next start
    const Sample* sample = nullptr;  // null: idle
    int32_t gainLeft = 0;       // volume × pan / 255
    int32_t gainRight = 0;      // volume × (255 − pan) / 255
    uint32_t posInt = 0, posFrac = 0;   // samples, 32.32
    uint32_t stepFrac = 0;
    int32_t stepInt = 1;        // samples per frame, 32.32 with stepFrac
    Direction direction = Direction::Forward;
    int32_t lastGainLeft = 0, lastGainRight = 0;  // gains the running ramp heads for
    int32_t curGainLeft = 0, curGainRight = 0;    // applied gains × 256
    float rampStepLeft = 0, rampStepRight = 0;    // weight change per frame
    int32_t rampFramesLeft = 0;

    uint64_t position() const { return (uint64_t{posInt} << 32) | posFrac; }
    void setPosition(uint64_t pos) {
        posInt = static_cast<uint32_t>(pos >> 32);
        posFrac = static_cast<uint32_t>(pos);
    }
    uint64_t step() const { return (uint64_t{static_cast<uint32_t>(stepInt)} << 32) | stepFrac; }
};

// Every voice idle with its index and a step of 1.
void clearVoices(Voice* voices, int count);

// Starts `sample` on voice `index`, handing a busy voice's sound to its partner to fade out first;
// returns the index of the voice that now plays the new sound.
int startVoice(Voice* voices, int index, const Sample* sample);
void setVoiceVolume(Voice& voice, int32_t volume);
void setVoicePanning(Voice& voice, int32_t pan);
void setVoiceFrequency(Voice& voice, int32_t hz);
void rewindVoice(Voice& voice);

}  // namespace vesk
