// What the web backend's files share besides the page bridge: the cooperative mixing thread.
#pragma once

namespace vesk::platform::web {

// Lets the thread started by startThread run until it sleeps again; a no-op without one. The page
// has no threads of its own, so the mixing thread is a fiber that runs once a presented frame.
void runBackgroundThread();

}  // namespace vesk::platform::web
