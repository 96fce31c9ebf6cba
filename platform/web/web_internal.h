// What the web backend's files share besides the page bridge: the pollers and the sound they feed.
#pragma once

namespace vesk::platform::web {

// Calls the poller started by startPoller once, with its own generator swapped in; a no-op without
// one or from inside its own call. Never yields.
void runPollers();

// Runs the pollers, then hands the sound output the frames mixed ahead (web_audio.cpp): what the
// sound output's reports, the pollers' timer and every presented frame call.
void serveSound();

}  // namespace vesk::platform::web
