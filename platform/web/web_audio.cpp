// The PCM device in the browser: a Web Audio ScriptProcessor that reads the caller's looping buffer
// straight from wasm memory, 44100 frames per second, 16-bit stereo. The page makes the audio
// context on the Run click (browsers start sound only after one); when it is not running by the
// time the song starts, there is no device (and the music's silent sink counts frames instead).
//
// Frames played are taken from what the audio output has really reached: each buffer handed to
// Web Audio is stamped with the context time it starts playing at, and the heard frame is the one
// under the context's current time. A callback that comes later than its buffer allowed is a gap in
// the sound; the page counts them (window.veskAudio.underruns).
#include "platform/platform.h"

#include <emscripten.h>

namespace vesk::platform {

struct PcmDevice {
    bool playing = false;
};

namespace {

// 16384 frames a callback (371 ms, the most Web Audio allows): the main thread may be busy with a
// frame for well over 100 ms without starving the output. The heard position does not lag by it:
// it comes from the context's clock, not from what was handed out.
EM_JS(int, vesk_audio_open, (int framesPerSecond), {
    var audio = Module.veskPage.audio;
    if (!audio || !audio.context || audio.context.state !== 'running') return 0;
    if (audio.context.sampleRate !== framesPerSecond) return 0;
    return 1;
});

EM_JS(void, vesk_audio_play, (const int16_t* frames, int frameCount), {
    var audio = Module.veskPage.audio;
    var context = audio.context;
    var bufferFrames = 16384;
    var node = context.createScriptProcessor(bufferFrames, 0, 2);
    var first = frames >> 1;
    audio.fed = 0;          // frames handed to the output since playback started
    audio.stamps = [];      // [context time, first frame] of the buffers handed out, oldest first
    audio.underruns = 0;
    audio.callbacks = 0;
    audio.lastCallbackMs = 0;
    node.onaudioprocess = function(event) {
        var nowMs = performance.now();
        var bufferMs = bufferFrames * 1000 / context.sampleRate;
        if (audio.lastCallbackMs && nowMs - audio.lastCallbackMs > 2 * bufferMs) audio.underruns++;
        audio.lastCallbackMs = nowMs;
        audio.callbacks++;
        var left = event.outputBuffer.getChannelData(0);
        var right = event.outputBuffer.getChannelData(1);
        var n = left.length;
        var pcm = HEAP16;
        var at = audio.fed % frameCount;
        for (var i = 0; i < n; i++) {
            left[i] = pcm[first + 2 * at] / 32768;
            right[i] = pcm[first + 2 * at + 1] / 32768;
            if (++at === frameCount) at = 0;
        }
        audio.stamps.push([event.playbackTime, audio.fed]);
        if (audio.stamps.length > 8) audio.stamps.shift();
        audio.fed += n;
    };
    node.connect(context.destination);
    audio.node = node;
});

EM_JS(double, vesk_audio_played, (), {
    var audio = Module.veskPage.audio;
    if (!audio || !audio.stamps || audio.stamps.length === 0) return 0;
    var now = audio.context.currentTime;
    var rate = audio.context.sampleRate;
    var heard = audio.stamps[0][1];
    for (var i = 0; i < audio.stamps.length; i++) {
        var stamp = audio.stamps[i];
        if (stamp[0] > now) break;
        var next = i + 1 < audio.stamps.length ? audio.stamps[i + 1][1] : audio.fed;
        heard = Math.min(next, stamp[1] + Math.floor((now - stamp[0]) * rate));
    }
    audio.heard = heard;
    return heard;
});

EM_JS(void, vesk_audio_stop, (), {
    var audio = Module.veskPage.audio;
    if (audio && audio.node) {
        audio.node.onaudioprocess = null;
        audio.node.disconnect();
        audio.node = null;
    }
});

}  // namespace

PcmDevice* pcmOpen(int framesPerSecond) {
    if (vesk_audio_open(framesPerSecond) == 0) return nullptr;
    return new PcmDevice;
}

void pcmPlayLooping(PcmDevice* device, const int16_t* frames, size_t frameCount) {
    device->playing = true;
    vesk_audio_play(frames, static_cast<int>(frameCount));
}

uint64_t pcmFramesPlayed(PcmDevice* device) {
    if (!device->playing) return 0;
    return static_cast<uint64_t>(vesk_audio_played());
}

void pcmReset(PcmDevice* device) {
    vesk_audio_stop();
    device->playing = false;
}

void pcmClose(PcmDevice* device) {
    pcmReset(device);
    delete device;
}

}  // namespace vesk::platform
