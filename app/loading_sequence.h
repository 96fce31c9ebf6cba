// The loading sequence: every loading step, with the loading bar drawn between steps.
#pragma once

namespace vesk {

// Runs the steps in their fixed order; the scenes' preparations draw from and reseed the
// C-library-style generator, so the order is part of the behaviour.
void runLoadingSequence();

}  // namespace vesk
