// Helpers for the music tests: load a module from bytes, step the player tick by tick with the
// position of every step at hand, and mix without a device.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "music/music.h"
#include "music/xm_writer.h"

namespace vesk::test {

struct ModuleDeleter {
    void operator()(Module* module) const { destroyModule(module); }
};
using ModulePtr = std::unique_ptr<Module, ModuleDeleter>;

inline int64_t fixedCalendar() { return 1234567; }

// Loads `bytes` through the in-memory module source. Null when the loader refuses; `reason` says why.
inline ModulePtr loadBytes(const std::vector<uint8_t>& bytes, std::string* reason = nullptr) {
    setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    installResourceFileSource();
    ModulePtr module(createModule("XM", reason));
    setResourceBytes(nullptr, 0);
    if (module) module->calendarSeconds = fixedCalendar;
    return module;
}

// Loads a written song and resets it for playback in `mode`.
inline ModulePtr playable(const xmw::XmSong& song, ArrangementMode mode = ArrangementMode::Plain) {
    std::string reason;
    ModulePtr module = loadBytes(xmw::writeXm(song), &reason);
    if (!module) throw std::runtime_error("fixture refused: " + reason);
    module->arrangement = mode;
    resetPlayback(*module);
    return module;
}

// "order 0 row 3 tick 2 channel 1": where a player check failed.
inline std::string where(const Module& module, int tick, int channel) {
    std::ostringstream text;
    text << "order " << module.order << " row " << module.row << " tick " << tick << " channel " << channel;
    return text.str();
}

// The state of one channel (and its voice) after one tick.
struct TickState {
    int order, row, tick;
    Channel channel;
    Voice voice;
    std::string location;
};

// Runs `ticks` ticks and records channel `channel` after each one.
inline std::vector<TickState> traceTicks(Module& module, int ticks, int channel = 0) {
    std::vector<TickState> trace;
    for (int i = 0; i < ticks; ++i) {
        const int tick = module.tick;
        processTick(module);
        const Channel& c = module.channels[static_cast<size_t>(channel)];
        trace.push_back({module.order, module.row, tick, c, module.voices[c.voice], where(module, tick, channel)});
    }
    return trace;
}

// A song of `channels` channels, one pattern of `rows` rows, one instrument with a 16-bit square
// sample looping forward, linear table, speed 6, 125 BPM.
inline xmw::XmSong basicSong(int channels = 1, int rows = 8) {
    xmw::XmSong song;
    song.channels = channels;
    song.addPattern(rows);
    xmw::XmSample sample = xmw::squareSample(64, 16, 8000);
    sample.loopType = 1;
    sample.loopStart = 0;
    sample.loopLength = 64;
    song.addInstrument(sample);
    return song;
}

// Frames mixed with a one-segment ring until the arrangement reports its end or `maxSegments` pass.
inline std::vector<int16_t> renderUntilEnd(Module& module, int maxSegments) {
    std::vector<int16_t> pcm;
    std::vector<int16_t> segment(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{segment.data(), &position, 1, 0};
    for (int s = 0; s < maxSegments && !module.endReached; ++s) {
        mixSegment(module, ring);
        pcm.insert(pcm.end(), segment.begin(), segment.end());
    }
    return pcm;
}

}  // namespace vesk::test
