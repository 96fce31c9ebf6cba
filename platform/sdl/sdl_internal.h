// What the SDL backend's files share among themselves.
#pragma once

namespace vesk::platform {

// Starts SDL's video subsystem once, with the hints the presentation relies on.
bool ensureVideo();

}  // namespace vesk::platform
