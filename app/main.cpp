// The Linux entry point: no command line is read.
#include "platform/platform.h"

int main() { return vesk::platform::runPresentation(); }
