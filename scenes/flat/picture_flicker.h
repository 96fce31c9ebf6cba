// The flicker shared by the full-screen picture scenes: the grey tint drawn from the scene
// generator each frame, and the noise scenes' re-pick of one of the four noise pictures.
#pragma once

#include <cstdint>

namespace vesk {

constexpr float kPictureTint = 0.45f;
// Seconds a noise pick holds before the next re-pick.
constexpr float kFlickerRepickSeconds = 0.0125f;

// One randomFloat draw: kPictureTint when the draw is at least `threshold`, otherwise 0 (the
// picture is then drawn black).
float pictureTint(float threshold);

// The re-pick step: a negative timer picks crand() mod 4 and restarts the timer at
// kFlickerRepickSeconds; otherwise the timer runs down by `delta`. With delta above the hold time
// (below 80 frames a second) this re-picks on every other frame.
void stepFlickerPick(float& timer, int32_t& pick, float delta);
// The same on appState's flickerTimer and flickerPick with the frame clock's delta.
void stepFlickerPick();

}  // namespace vesk
