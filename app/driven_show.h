// The show driven frame by frame instead of by the sound device and the wall clock, as vesk-capture
// records it and the page's capture mode draws it: after the start-up, the whole song is mixed ahead
// through the show's arrangement, and frame f is drawn at exactly (f + 1) / F s with the song
// position heard at that sample.
#pragma once

#include "app/frame.h"
#include "app/song_track.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

// Longer than any show: mixing this far always reaches the arrangement's end (whole shows measure
// 117 to 122 s).
constexpr double kWholeShowSeconds = 3600;

struct DrivenShowRequest {
    int64_t seedSeconds = 1;        // the calendar seconds of the run, as given to startUpShow
    int fps = 60;                   // frames per second of the driven clock
    std::optional<double> seconds;  // stop after this long; unset: where the arrangement ends
};

struct DrivenShow {
    int fps = 60;
    SongTrack track;           // the song as the device would have played it
    int64_t frameCount = 0;    // the frames whose time lies within the song (and the seconds asked)
    uint64_t sampleCount = 0;  // the samples as long as those frames: what a recording's sound carries
};

// Once startUpShow has run: mixes the song ahead, which leaves this thread's generator as starting
// playback does, and starts the driven frame clock at 0.
DrivenShow startDrivenShow(const DrivenShowRequest& request);

struct DrivenFrame {
    SegmentPosition position;  // the song position heard at the frame's time
    FrameRecord record;        // the frame time and the director's decisions
};

// Everything of frame `frame` before its buffer swap, the heard position checked as the live show's
// is. Frames are drawn in order from 0.
DrivenFrame drawDrivenFrame(const DrivenShow& show, int64_t frame);

// Frame `frame`'s line of the capture log, with its newline.
std::string drivenFrameLogLine(int64_t frame, const DrivenFrame& drawn);

}  // namespace vesk
