// One frame of the show, from the song position to the swapped buffer.
#pragma once

namespace vesk {

void drawFrame(int order, int row);

}  // namespace vesk
