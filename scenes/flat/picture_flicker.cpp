// The picture scenes' tint and noise re-pick.
#include "scenes/flat/picture_flicker.h"

#include "platform/crand.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"

namespace vesk {

float pictureTint(float threshold) { return randomFloat() >= threshold ? kPictureTint : 0.0f; }

void stepFlickerPick(float& timer, int32_t& pick, float delta) {
    // The test reads the timer as earlier calls left it: with delta 0.005 it runs 0.0125, 0.0075,
    // 0.0025, -0.0025, so the fourth call after a pick picks again.
    if (timer < 0.0f) {
        pick = crand() % 4;
        timer = kFlickerRepickSeconds;
    } else {
        timer -= delta;
    }
}

void stepFlickerPick() { stepFlickerPick(appState.flickerTimer, appState.flickerPick, appState.frameClock.delta); }

}  // namespace vesk
