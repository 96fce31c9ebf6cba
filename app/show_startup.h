// The show's start-up once its window and GL context exist: the song, the start-up seeds and the
// loading sequence with its bar. The presentation, vesk-capture (the show and the scene lab) and the
// page all start the show through this one function, so its order is written once.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

struct StartupRequest {
    int64_t seedSeconds = 0;  // the calendar seconds the start-up draws are seeded with
    bool withSong = true;     // load the embedded song; the scene lab draws without music
};

// In this order: loads the embedded song (when asked), draws the start-up seeds from
// `seedSeconds`, runs the loading sequence. The song's live first row takes its seed from
// platform::calendarSeconds(), the same clock the presentation reads `seedSeconds` from.
// False, with `failure` set to one line, when the song cannot be loaded.
bool startUpShow(const StartupRequest& request, std::string* failure);

}  // namespace vesk
