// The song's patterns and order table: an opening/finale pattern, a short break, a core groove of
// one-beat patterns and their variations and fills, all in A minor on one sixteenth-note grid.
#pragma once

#include "music/xm_writer.h"

namespace vesk::songgen {

constexpr int CHANNELS = 8;
constexpr int ORDER_COUNT = 78;
constexpr int PATTERN_COUNT = 80;
constexpr int OPENING_ROWS = 112;
constexpr int SPEED = 3;
constexpr int BPM = 165;

// The whole song: settings, instruments, patterns and orders.
xmw::XmSong buildSong();

}  // namespace vesk::songgen
