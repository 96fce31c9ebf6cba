// Voice control: starting sounds (with the partner hand-over), gains and the step from a frequency.
#include "music/voice.h"

#include "music/module.h"

namespace vesk {

namespace {

void setGains(Voice& voice) {
    voice.gainLeft = voice.volume * voice.pan / 255;
    voice.gainRight = voice.volume * (255 - voice.pan) / 255;
}

}  // namespace

void clearVoices(Voice* voices, int count) {
    for (int v = 0; v < count; ++v) {
        voices[v] = Voice{};
        voices[v].index = v;
        voices[v].stepInt = 1;
    }
}

int startVoice(Voice* voices, int index, const Sample* sample) {
    int starting = index;
    Voice& current = voices[index];
    if (current.sample) {
        // The old sound moves on nowhere: it stays on this voice at zero gain and fades over the next
        // ramp; the partner takes the channel's record (pan, volume, step) and starts the new sound.
        starting = index < PARTNER_OFFSET ? index + PARTNER_OFFSET : index - PARTNER_OFFSET;
        voices[starting] = current;
        voices[starting].index = starting;
        current.volume = 0;
        current.gainLeft = 0;
        current.gainRight = 0;
    }
    Voice& voice = voices[starting];
    voice.sample = sample;
    if (voice.startOffset >= sample->loopEnd()) voice.startOffset = 0;
    voice.posInt = voice.startOffset;
    voice.posFrac = 0;
    voice.direction = Direction::Forward;
    voice.startOffset = 0;
    voice.curGainLeft = 0;
    voice.curGainRight = 0;
    voice.rampFramesLeft = 0;
    return starting;
}

void setVoiceVolume(Voice& voice, int32_t volume) {
    voice.volume = volume;
    setGains(voice);
}

void setVoicePanning(Voice& voice, int32_t pan) {
    voice.pan = pan;
    setGains(voice);
}

void setVoiceFrequency(Voice& voice, int32_t hz) {
    const uint32_t f = static_cast<uint32_t>(hz < MIN_VOICE_HZ ? MIN_VOICE_HZ : hz);
    voice.stepInt = static_cast<int32_t>(f / OUTPUT_RATE);
    voice.stepFrac = static_cast<uint32_t>((uint64_t{f % OUTPUT_RATE} << 32) / OUTPUT_RATE);
}

void rewindVoice(Voice& voice) {
    voice.posInt = 0;
    voice.posFrac = 0;
    voice.startOffset = 0;
}

}  // namespace vesk
