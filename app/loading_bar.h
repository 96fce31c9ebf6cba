// The loading bar drawn between loading steps; each call also pumps one window message.
#pragma once

namespace vesk {

// A black line 3 px thick across the middle of a white screen, from the left edge to
// progress x the width (the whole width for 1 or more), then a buffer swap.
void drawLoadingBar(float progress);

}  // namespace vesk
