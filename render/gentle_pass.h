// The gentle pass: the band pass's picture is drawn into a target of its own instead of the window,
// its light measured per cell on the GPU and read back small, and the reversal limiter
// (flash/reversal_limiter.h) decides per cell how much of the previous output frame to keep, so
// that no large area of the window reverses its light more than three times in any second. Off
// unless the viewer asks for it (AppState::gentle); the show without it is drawn as ever.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// Makes the pass's targets, programs and limiter for the window's size; after the loading
// sequence, before the first frame. False, with `failure` set, when the GL cannot do it (the
// framebuffer or a program does not work): the show must then not run without it.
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
