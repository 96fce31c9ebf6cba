// The Windows entry point: the command line and the show flag are not read.
#include "win32_internal.h"
#include "app/presentation.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return vesk::runPresentation(); }
