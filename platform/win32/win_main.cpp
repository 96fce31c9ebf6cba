// The Windows entry point: the command line and the show flag are not read.
#include "win32_internal.h"
#include "platform/platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return vesk::platform::runPresentation(); }
