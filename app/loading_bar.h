// The loading bar drawn between loading steps; each call also pumps one window message.
#pragma once

namespace vesk {

// A black line 3 px thick across the middle of a white screen, from the left edge to
// progress x the width (the whole width for 1 or more), then a buffer swap.
// A quit request or Escape taken by the pump is remembered, and the quit handler (when one is set)
// is called at once, before anything more is drawn or loaded.
void drawLoadingBar(float progress);

// What ends the run when the viewer asks to quit while loading; the presentation's ends the process
// with status 0. Null (the default) only remembers the request: the capture tool has no viewer.
using LoadingQuitHandler = void (*)();
void setLoadingQuitHandler(LoadingQuitHandler handler);

// Whether a quit request or Escape has been taken by the loading bar's pump.
bool loadingQuitRequested();

}  // namespace vesk
