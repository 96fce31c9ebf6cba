// The gentle pass: after the band pass has drawn onto the window, the window's light is measured
// per cell and the reversal limiter (flash/reversal_limiter.h) decides per cell how much to blend
// the new picture toward white, black or the previous output, so that no large area of the window
// reverses its light more than three times in any second. Off unless the viewer asks for it
// (AppState::gentle); the show without it is drawn as ever.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// Makes the pass's texture, program and limiter for the window's size; after the loading sequence,
// before the first frame. False, with `failure` set, when the GL cannot do it (the program does not
// work, or the window does not read back): the show must then not run without it.
bool prepareGentlePass(std::string* failure);

// In place of drawBandPass(times): the band pass, then the limited picture onto the window, with
// the state drawBandPass leaves. `nowMs` is the frame's time (the limiter's second is of it).
void drawGentleBandPass(int times, int32_t nowMs);

// What the last frame held: cells given a hold, and their share of the picture.
struct GentleFrame {
    uint32_t heldCells = 0;
    double heldShare = 0;
};
GentleFrame lastGentleFrame();

}  // namespace vesk
