// The PCM device in the browser, 44100 frames per second, 16-bit stereo. The page makes the audio
// context and its output on the Run click (browsers start sound only after one): an AudioWorklet
// where the page is a secure context, a ScriptProcessor otherwise (index.html). When it is not
// running by the time the song starts, there is no device (and the music's silent sink counts frames
// instead).
//
// The output plays a queue of frames the program hands it, never the looping buffer itself: after
// each poll of the mixer (serveSound) the frames from the last one handed over up to 1.5 s past
// the heard position are copied out of the loop and posted. The output reports what it has
// taken about every 23 ms, and each report is a poll, so the mixer runs on the sound's own schedule
// whatever the frames do (a hidden tab, a slow frame). Frames played are the frames the listener
// hears: the output's report carried forward by the context's clocks, less the output latency
// (sound/sound_clock.h).
#include "platform/platform.h"
#include "platform/web/sound/sound_clock.h"
#include "web_internal.h"

#include <algorithm>
#include <emscripten.h>

namespace vesk::platform {

struct PcmDevice {
    const int16_t* loop = nullptr;
    uint64_t loopFrames = 0;
    uint64_t handedOver = 0;  // frames of the song posted to the output so far
    uint64_t heard = 0;       // the largest heard position read so far
    uint64_t lead = 0;        // frames kept queued past the heard position
    bool playing = false;
};

namespace {

// A second and a half queued ahead of the listener: the main thread may be busy that long (a slow
// frame, a scene's first draw in a software renderer) before the output runs dry. The loop holds two
// seconds less a segment (the mixer's) mixed ahead of the heard position, so every frame handed over
// is already mixed and not yet rewritten. (What is queued does not delay the picture: the heard position comes
// from what the output has played.)
constexpr uint64_t kLeadFrames = 66150;

PcmDevice* current = nullptr;  // the device playing, fed after every poll

EM_JS(int, vesk_sound_open, (int framesPerSecond), {
    var audio = Module.veskPage.audio;
    if (!audio || !audio.context || audio.context.state !== 'running') return 0;
    if (audio.context.sampleRate !== framesPerSecond) return 0;
    return 1;
});

// Starts the page's output; each of its reports polls the mixer and feeds it (vesk_serve_sound).
EM_JS(void, vesk_sound_start, (), {
    Module.veskPage.audio.play(function() { _vesk_serve_sound(); });
});

// Copies `count` frames of the loop, from song frame `first` on, out to the output.
EM_JS(void, vesk_sound_hand_over, (const int16_t* loop, double loopFrames, double first, int count), {
    var audio = Module.veskPage.audio;
    var left = new Float32Array(count);
    var right = new Float32Array(count);
    var tapped = Array.isArray(window.veskSoundTap) ? new Int16Array(2 * count) : null;
    var base = loop >> 1;
    var at = first % loopFrames;
    for (var i = 0; i < count; i++) {
        var l = HEAP16[base + 2 * at], r = HEAP16[base + 2 * at + 1];
        left[i] = l / 32768;
        right[i] = r / 32768;
        if (tapped) { tapped[2 * i] = l; tapped[2 * i + 1] = r; }
        if (++at === loopFrames) at = 0;
    }
    if (tapped) window.veskSoundTap.push(tapped);
    audio.push(left, right);
});

// Fills `out` with a SoundClockReading's fields, in their order.
EM_JS(void, vesk_sound_read_clocks, (double* out), {
    var audio = Module.veskPage.audio;
    var context = audio.context;
    var report = audio.report || { played: 0, contextFrame: 0, queued: 0 };
    var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
    var values = [context.sampleRate, report.played, report.contextFrame, report.queued, context.currentTime,
                  stamp && stamp.contextTime || 0, stamp && stamp.performanceTime || 0, performance.now(),
                  context.outputLatency || 0, context.baseLatency || 0];
    for (var i = 0; i < values.length; i++) HEAPF64[(out >> 3) + i] = values[i];
});

EM_JS(void, vesk_sound_show_heard, (double frames), { Module.veskPage.audio.heard = frames; });

EM_JS(void, vesk_sound_stop, (), {
    var audio = Module.veskPage.audio;
    if (audio) audio.stop();
});

uint64_t readHeard(PcmDevice* device) {
    web::SoundClockReading reading;
    static_assert(sizeof(reading) == 10 * sizeof(double), "the reading is filled as ten doubles");
    vesk_sound_read_clocks(&reading.framesPerSecond);
    const uint64_t heard = web::heardSongFrame(reading);
    if (heard > device->heard) device->heard = heard;
    vesk_sound_show_heard(static_cast<double>(device->heard));
    return device->heard;
}

void handOverAhead(PcmDevice* device) {
    const uint64_t until = device->heard + device->lead;
    if (until <= device->handedOver) return;
    const uint64_t count = until - device->handedOver;
    vesk_sound_hand_over(device->loop, static_cast<double>(device->loopFrames),
                         static_cast<double>(device->handedOver), static_cast<int>(count));
    device->handedOver = until;
}

}  // namespace

namespace web {

void serveSound() {
    runPollers();
    if (current && current->playing) handOverAhead(current);
}

}  // namespace web

PcmDevice* pcmOpen(int framesPerSecond) {
    if (vesk_sound_open(framesPerSecond) == 0) return nullptr;
    return new PcmDevice;
}

void pcmPlayLooping(PcmDevice* device, const int16_t* frames, size_t frameCount) {
    device->loop = frames;
    device->loopFrames = frameCount;
    device->handedOver = 0;
    device->heard = 0;
    // Never more than three quarters of the loop, whatever its length: the rest is being rewritten.
    device->lead = std::min<uint64_t>(kLeadFrames, frameCount * 3 / 4);
    device->playing = true;
    current = device;
    vesk_sound_start();
    handOverAhead(device);  // the whole loop is mixed before playback starts
}

uint64_t pcmFramesPlayed(PcmDevice* device) {
    if (!device->playing) return 0;
    return readHeard(device);
}

void pcmReset(PcmDevice* device) {
    vesk_sound_stop();
    device->playing = false;
    if (current == device) current = nullptr;
}

void pcmClose(PcmDevice* device) {
    pcmReset(device);
    delete device;
}

}  // namespace vesk::platform

extern "C" EMSCRIPTEN_KEEPALIVE void vesk_serve_sound() { vesk::platform::web::serveSound(); }
