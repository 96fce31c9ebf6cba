// The shell's side of the music: load, start, and read the position being heard.
#pragma once

namespace vesk {

// The order index and row of the segment the sound device is playing; 0, 0 without music.
void readSongPosition(int* order, int* row);

}  // namespace vesk
