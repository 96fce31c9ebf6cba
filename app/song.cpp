// The shell's side of the music until the player lands: no song, position 0, 0.
#include "app/song.h"

namespace vesk {

void readSongPosition(int* order, int* row) {
    *order = 0;
    *row = 0;
}

}  // namespace vesk
