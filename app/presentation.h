// The whole run: dialog, window, loading, show. Returns the process's exit status.
#pragma once

namespace vesk {

int runPresentation();

}  // namespace vesk
