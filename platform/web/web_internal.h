// What the web backend's files share: the page's line, and the cooperative mixing thread.
#pragma once

namespace vesk::platform::web {

// Shows `text` as the page's one line under the canvas.
void showPageLine(const char* text);

// Lets the thread started by startThread run until it sleeps again; a no-op without one. The page
// has no threads of its own, so the mixing thread is a fiber that runs once a presented frame.
void runBackgroundThread();

}  // namespace vesk::platform::web
